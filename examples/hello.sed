#!/bin/sed -f
# hello.sed: turns a list of names into greetings.
# Run it as: sed -f hello.sed names.txt   (don't mind the apostrophe)

# Comment lines and blank ones go.
/^#/d
/^[ \t]*$/d

# Trim, then greet: s with / and with | as delimiters.
s/^[ \t]*//;s/[ \t]*$//
s|^\([A-Z][a-z]*\) \([A-Z][a-z]*\)$|Hello, \1 (of the \2s)!|g
s,/,\\/,g

# Lines 1 to 3 get a mark; the last one a footer.
1,3s/$/ */
$a\
-- the end --
1i\
Greetings:

# A loop: join lines that end with a backslash.
:join
/\\$/{
    N
    s/\\\n/ /
    b join
}

y/abc/ABC/
/[/]/!p
\%^https\?://%s%%<link>%
2~2{ h; x; G; }
q 0
