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
    'gvy': 'groovy',
    # .fs is Forth to it; F# is what the name holds in the projects that use
    # it (.NET's own tools create .fs, .fsi and .fsx together).
    'fs': 'fsharp',
    # .lsp is newLISP to it; the name's files are Common Lisp (AutoLISP's
    # too, which CommonLispLexer reads as well). EDN is Clojure's data
    # notation.
    'lsp': 'common-lisp', 'edn': 'clojure',
    # ASDF's system definitions, Emacs's init file (.emacs) and R7RS's
    # library definitions, which Pygments knows by no name.
    'asd': 'common-lisp', 'emacs': 'emacs-lisp', 'sld': 'scheme',
})
PEER_SYNTAX.update({
    'hs': 'haskell',
    'scala': 'scala', 'sc': 'scala', 'sbt': 'scala',
    'ex': 'elixir', 'exs': 'elixir', 'erl': 'erlang', 'hrl': 'erlang',
    'escript': 'erlang',
    'r': 'r', 'R': 'r', 'Rprofile': 'r',
    'jl': 'julia', 'dart': 'dart',
    # highlight reads Groovy with its Java definition.
    'groovy': 'java', 'gradle': 'java', 'gvy': 'java',
    'ml': 'ocaml', 'mli': 'ocaml', 'mll': 'ocaml',
    'fs': 'fsharp', 'fsi': 'fsharp', 'fsx': 'fsharp',
    'el': 'lisp', 'lisp': 'lisp', 'lsp': 'lisp', 'scm': 'lisp', 'ss': 'lisp',
    'asd': 'lisp', 'emacs': 'lisp', 'sld': 'lisp',
    'clj': 'clojure', 'cljs': 'clojure', 'cljc': 'clojure', 'edn': 'clojure',
})
# FSharpLexer calls /// doc comments String.Doc; they are comments, which the
# compiler reads as the XML documentation of what follows.
TOKEN_OVERRIDES.update({e: {String.Doc: 'comment'} for e in ('fs', 'fsi', 'fsx')})
# GroovyLexer's only Comment.Preproc is the #! line, a comment to groovy.
TOKEN_OVERRIDES.update({e: {Comment.Preproc: 'comment'}
                        for e in ('groovy', 'gradle', 'gvy')})

# highlight's keyword groups, per language definition.
PEER_KEYWORDS.update({
    # kwa an odd list of words, kwb types, kwc Prelude functions, kwd keywords
    'haskell': {'kwb': ('keyword', 'other'), 'kwd': 'keyword'},
    'scala': {'kwa': 'keyword', 'kwb': ('keyword', 'other')},
    # kwc atoms and attributes, kwd calls
    'elixir': {'kwa': 'keyword', 'kwb': 'keyword', 'kwc': ('string', 'other')},
    'erlang': {'kwa': 'keyword'},                 # kwb built-ins, kwc modules
    'r': {'kwa': 'keyword', 'kwb': 'keyword'},    # kwb TRUE, NULL, NA, ...
    'julia': {'kwa': 'keyword', 'kwb': ('keyword', 'other')},  # kwc macros
    'dart': {'kwa': 'keyword', 'kwb': ('keyword', 'other')},
    'ocaml': {'kwa': 'keyword', 'kwb': 'keyword'},  # kwc modules
    'fsharp': {'kwa': 'keyword', 'kwb': 'keyword'},  # kwd capitalised names
    'lisp': {'kwa': ('keyword', 'other')},        # the word after (; kwb defun's name
    'clojure': {'kwa': 'keyword', 'kwb': 'keyword', 'kwc': 'keyword'},  # kwd core functions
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


def _groovy_division_as_slashy(text, tokens):
    # GroovyLexer takes every / for the opening of a slashy string; one that
    # follows an operand (a name, a number, a closing bracket) divides, and
    # the "string" it opens runs on to the next slash, often lines later.
    out = []
    for s, t, v in tokens:
        if t in String and v.startswith('/'):
            before = text[:s].rstrip(' \t')
            if before and (before[-1].isalnum() or before[-1] in '_)]'):
                out.append((s, s + len(v)))
    return out


def _ocaml_value_keyword(text, tokens):
    # OcamlLexer's keyword list holds value, a keyword of camlp4's revised
    # syntax only; in OCaml it is a name, and a common one for a field.
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Keyword and v == 'value']


EXCLUSIONS += [
    (('ml', 'mli', 'mll'), 'the name value read as a keyword',
     "OcamlLexer takes value for a keyword, as camlp4's revised syntax had it",
     '{ key : string; value : int }', _ocaml_value_keyword),
    (('groovy', 'gradle', 'gvy'), 'a dividing slash read as a slashy string',
     'GroovyLexer opens a slashy string at every /, also after an operand',
     'def half = total / 2', _groovy_division_as_slashy),
    (('r', 'R', 'Rprofile'), 'reserved words read as names',
     "SLexer's name rule comes before its keyword rule, so no keyword is ever "
     'Keyword', 'function(x) if (x) return(1)', _r_reserved_words),
    (('hs',), 'pragmas read as comments',
     'HaskellLexer reads {-# ... #-} as a block comment; the rules colour it as '
     'the directive it is', '{-# LANGUAGE OverloadedStrings #-}', _haskell_pragmas),
]

SCALA = ('scala', 'sc', 'sbt')
GROOVY = ('groovy', 'gradle', 'gvy')
OCAML = ('ml', 'mli', 'mll')
FSHARP = ('fs', 'fsi', 'fsx')
LISPS = ('el', 'emacs', 'lisp', 'lsp', 'asd', 'scm', 'ss', 'sld', 'rkt', 'clj', 'cljs',
         'cljc', 'edn', 'fnl')
LIMITS += [
    (('hs', 'elm'), 'a block comment ends at its first -}',
     'a pattern cannot count nesting', '{- a {- b -} c -}'),
    (('hs', 'elm') + OCAML, 'a quote in a comment after code reads as a string',
     'no look-behind: only a comment that begins a line is known to lie outside a string',
     'x = 1 -- "a'),
    (SCALA + ('dart',) + GROOVY + FSHARP, 'a string holding " //" turns grey from there',
     'a comment is known only by the blank before it; the string it may sit in cannot be '
     'seen', '"see a // b"'),
    (SCALA + ('dart',) + OCAML + FSHARP, 'a block comment ends at its first close',
     'a pattern cannot count nesting', '/* a /* b */ c */'),
    (SCALA + ('dart', 'ex', 'exs') + GROOVY + FSHARP + ('jl',),
     'code in an interpolation is coloured as the string', 'a string cannot hold a '
     'pattern that counts braces', 's"${a.b}"'),
    (('ex', 'exs', 'erl', 'hrl', 'escript', 'r', 'R', 'Rprofile', 'jl'),
     'a quoted string that goes on over lines is coloured on its first line only',
     'a quote in a comment after code cannot be told from one that opens a string',
     '"line one / line two"'),
    (('jl', 'lisp', 'lsp', 'asd', 'scm', 'ss', 'sld', 'rkt'), 'a block comment ends at its first close',
     'a pattern cannot count nesting', '#= a #= b =# c =#'),
    (('scm', 'ss', 'sld', 'rkt'), 'a datum comment (#;) greys only its first line',
     'where the datum ends needs its brackets counted', '#;(display "x")'),
    (LISPS, 'a ; after a blank inside a string turns the rest of its line grey',
     'a comment is known only by the blank before it; the string it may sit in cannot be '
     'seen', '"a ; b"'),
    (LISPS, 'a float with an exponent reads as a name', 'a number is told from a symbol '
     'only by the letters it holds', '1e3'),
    (GROOVY, 'a slashy string after anything but ~ reads as division',
     'a dividing slash cannot be told from an opening one', 'split(/,/)'),
    (OCAML, "a quoted string ends at the first |} that closes any id",
     "the opening id cannot be matched back", '{id|a |} b|id}'),
]
