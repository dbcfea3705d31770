# hello.sh: greets each name given on the command line.
# Run it as: sh hello.sh NAME...   (if, then and echo are just words here)
# Don't worry about the apostrophe: comments never open a string.

greeting=${GREETING:-Hello}
count=0

usage() {
  printf '%s\n' "usage: sh hello.sh [-q] [--shout] NAME...
  Each NAME is greeted; while and done in here are only text."
}

card() {
  local who=$(printf '%s' "$1" | tr -d '\n') || return 1
  cat > "hello-$who.txt" <<EOF
Dear $who, don't forget: "if" and # here are only text.
EOF
  cat <<-'END' | sed 's/^/  /'
	A quoted delimiter: $who stays as written.
	END
}

# A C program written out in a quoted string: its #include is no comment.
program="
#include <stdio.h>
int main(void) { puts(\"hello\"); return 0; }"

if [ $# -eq 0 ]; then
  usage 2>&1 >&2
  exit 2
fi

shout=false
quiet=false
while [ "$#" -gt 0 ]; do
  case $1 in
    -q) quiet=true ;;
    --shout) shout=true ;;
    --) shift; break ;;
    *) break ;;
  esac
  shift
done

for name in "$@"; do
  if $shout; then
    name=$(printf '%s' "$name" | tr 'a-z' 'A-Z')
  fi
  count=$((count + 1))
  $quiet || echo "$greeting, $name!" \"quoted\" with\ a\ space  # $count so far
done

readonly total=$count
started=`date +%s`    # backticks quote a command, as $( does
cp "$0" ~/.local/bin/hello-test && ls /usr/bin/test \
  /etc/hello.local 2>/dev/null
echo $'it\'s' here, $'back\\' there  # $'...' ends at its first quote not escaped
echo "${#total} digit(s) in ${total}, last exit status $?"
