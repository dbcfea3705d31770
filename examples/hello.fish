#!/usr/bin/env fish
# hello.fish: greets each name given on the command line.
# Don't mind the apostrophe: comments never open a string.

set -l greeting (set -q GREETING; and echo $GREETING; or echo Hello)
set -g count 0

function greet --argument-names who --description 'Greet one person'
    set -l name (string trim -- $who)
    if test -z "$name"
        echo "nothing to greet" >&2
        return 1
    else if string match -qr '^[A-Z]' -- $name
        set count (math $count + 1)
    end
    echo "$greeting, $name! ($count so far)"
end

if test (count $argv) -eq 0
    echo 'usage: hello.fish NAME...' >&2
    exit 2
end

for name in $argv
    switch $name
        case '-*'
            echo "skipping option $name"
        case '*'
            greet $name; or break
    end
end

set -l banner "Greeted $count
of $argv[1..-1]: it's done"
while read -l line
    echo \$line is $line
end < /dev/null
echo $banner | string upper
