# hello.zsh: zsh reads as sh here; its own syntax is mostly words and braces.
# Parameter flags, glob qualifiers and prompt escapes sit inside ${...},
# (...) and quotes, which the shell's rules already colour.

setopt extended_glob no_beep
autoload -Uz compinit && compinit -C
zstyle ':completion:*' menu select

typeset -A colours
colours=(hello green bye red)
typeset -a names
names=(${(s:,:)1:-world})

greet() {
  local who=$1 colour=${colours[hello]}
  print -P "%F{$colour}Hello, ${(C)who}!%f"
}

function shout {
  emulate -L zsh
  print -r -- ${(U)1}
}

for f in *.txt(.N); do
  print "found $f (${#f} letters)"
done

for name ($names) greet $name

if [[ ${#names} -gt 2 && $name == w* ]]; then
  shout "many: ${(j:, :)names}"
fi

# A zsh heredoc ends like any other; don't read it as code.
cat <<EOF
Bye, ${names[1]}: # is text here.
EOF

if (( $+commands[git] )); then
  zle -N git-status
fi
repeat 3 print -n '.'
{ print "profile: $HOME/.mozilla/firefox.local" } always { unsetopt xtrace }
coproc cat

bindkey '^R' history-incremental-search-backward
PROMPT='%n@%m %~ %# '
