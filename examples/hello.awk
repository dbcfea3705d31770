#!/usr/bin/awk -f
# hello.awk: greets the name in each line's first field and counts them.
# Run it as: awk -f hello.awk names.txt   (don't mind the apostrophe)

BEGIN {
    FS = ":"
    greeting = "Hello"
    if (ENVIRON["GREETING"] != "") greeting = ENVIRON["GREETING"]
}

# Comment lines and blank ones are skipped; a regular expression matches.
/^#/ || /^[ \t]*$/ { next }

$1 ~ /^[A-Z][a-z]+$/ {
    names[$1]++
    printf "%s, %s! (\"%d\" so far)\n", greeting, $1, names[$1]
    next
}

{
    half = NF / 2          # a slash between blanks divides
    rate = $2/$3 * 100
    gsub(/[\/:]+/, "-", $0)   # a slash in a bracket expression
    print "odd line " NR ": " $0 > "/dev/stderr"
}

function shout(s,    n) {
    n = length(s)
    return toupper(substr(s, 1, n)) "!"
}

END {
    for (name in names)
        print shout(name), names[name] | "sort -k2 -n"
    close("sort -k2 -n")
    printf "%d names, %.1f%% of %d lines, 0x1F\n", length(names), 12.5, NR
    exit 0
}
