# hello.sh: greets each name given on the command line.
# Run it as: sh hello.sh NAME...   (if, then and echo are just words here)
# Don't worry about the apostrophe: comments never open a string.

greeting=${GREETING:-Hello}
count=0

usage() {
  printf '%s\n' "usage: sh hello.sh [-q] [--shout] NAME...
  Each NAME is greeted; while and done in here are only text."
}

if [ $# -eq 0 ]; then
  usage >&2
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
echo "${#total} digit(s) in ${total}, last exit status $?"
