# Reference tables of the functional, JVM and data-science language rule sets
# (Haskell, Scala, Elixir, Erlang, R, Julia, Dart, Groovy, OCaml, F#, Elm and
# the Lisp family), read by bench/rules_quality.py after its own.

# Extensions whose name Pygments does not know, or reads as another language:
# .sc is SuperCollider to it, but Scala worksheets and Ammonite scripts are
# what the name holds in the projects that use it.
LEXERS.update({
    'sc': 'scala', 'sbt': 'scala',
    # .r is REBOL to it; R's own files are read by SLexer under either case.
    'r': 'r', 'R': 'r', 'Rprofile': 'r',
})
PEER_SYNTAX.update({
    'hs': 'haskell',
    'scala': 'scala', 'sc': 'scala', 'sbt': 'scala',
    'ex': 'elixir', 'exs': 'elixir', 'erl': 'erlang', 'hrl': 'erlang',
    'r': 'r', 'R': 'r', 'Rprofile': 'r',
})


def _haskell_pragmas(text, tokens):
    # {-# LANGUAGE ... #-} is a compiler directive; HaskellLexer reads it as a
    # block comment.
    return [(m.start(), m.end()) for m in re.finditer(r'(?s)\{-#.*?#-\}', text)]


def _r_reserved_words(text, tokens):
    # SLexer tries its name rule before its keyword rule, so if, function,
    # return and the other reserved words always come out as names.
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Name and v.strip() in ('if', 'else', 'for', 'while', 'repeat', 'in',
                                   'next', 'break', 'return', 'switch',
                                   'function')]


EXCLUSIONS += [
    (('r', 'R', 'Rprofile'), 'reserved words read as names',
     "SLexer's name rule comes before its keyword rule, so no keyword is ever "
     'Keyword', 'function(x) if (x) return(1)', _r_reserved_words),
    (('hs',), 'pragmas read as comments',
     'HaskellLexer reads {-# ... #-} as a block comment; the rules colour it as '
     'the directive it is', '{-# LANGUAGE OverloadedStrings #-}', _haskell_pragmas),
]

LIMITS += [
    (('hs',), 'a block comment ends at its first -}',
     'a pattern cannot count nesting', '{- a {- b -} c -}'),
    (('hs',), 'a quote in a comment after code reads as a string',
     'no look-behind: only a comment that begins a line is known to lie outside a string',
     'x = 1 -- "a'),
]
