# Reference tables of the compiled and classic language rule sets (Pascal,
# Ada, assembly, Fortran, the C and C++ aliases and Kotlin scripts), read by
# bench/rules_quality.py after its own.

# Pascal. DelphiLexer reads Free Pascal too; it knows .pas and .dpr by name
# only. On a Debian system .pp files are Free Pascal units (Pygments takes
# them for Puppet manifests) and .inc files the include files of the Free
# Pascal sources (Pygments guesses POV-Ray).
PASCAL = ('pas', 'pp', 'inc', 'lpr', 'dpr')
LEXERS.update({e: 'delphi' for e in PASCAL})
PEER_SYNTAX.update({e: 'pas' for e in PASCAL})


def _pascal_directives(text, tokens):
    # DelphiLexer means to call {$...} Comment.Preproc, but tests the $ on
    # the brace ('{$I x}'.startswith('$')), so every directive comes out
    # as a comment.
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Comment and v.startswith(('{$', '(*$'))]


EXCLUSIONS += [
    (PASCAL, 'compiler directives read as comments',
     "DelphiLexer's test for the $ of {$...} looks at the brace, so no "
     'directive is ever Comment.Preproc', '{$mode objfpc}', _pascal_directives),
]

# Lazarus project files are XML.
LEXERS.update({'lpi': 'xml'})
PEER_SYNTAX.update({'lpi': 'xml'})

# C++ under other names: template bodies (.tcc, .ipp, .inl), CUDA (.cu,
# .cuh) and Arduino sketches (.ino), read by the cpp rules. Pygments knows
# no lexer for .tcc, .ipp and .inl by name; CudaLexer and ArduinoLexer are
# CppLexer with those dialects' words.
CPP_ALIASES = ('cxx', 'hxx', 'hh', 'c++', 'h++', 'ipp', 'tcc', 'inl')
LEXERS.update({e: 'cpp' for e in CPP_ALIASES})
LEXERS.update({'cu': 'cpp', 'cuh': 'cpp', 'ino': 'arduino'})
PEER_SYNTAX.update({e: 'c' for e in CPP_ALIASES + ('cu', 'cuh', 'ino')})

# Kotlin scripts (build.gradle.kts and the like) are Kotlin; KotlinLexer
# knows them by name.
PEER_SYNTAX.update({'kts': 'kotlin'})
