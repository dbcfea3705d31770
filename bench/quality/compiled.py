# Reference tables of the compiled and classic language rule sets (Pascal
# and its project files, Ada, assembly, Fortran, Objective-C, Zig, the C++
# aliases and Kotlin scripts), read by bench/rules_quality.py after its own.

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
# no lexer for .tcc, .ipp and .inl by name. CudaLexer is CLexer with CUDA's
# words, so template, typename and the rest of C++ are names to it, while
# CUDA's sources and headers are C++ (cub and thrust are templates all
# through): CppLexer is the fairer reference, and leaves the qualifiers
# (__global__, __device__) names, as the cpp rules do. ArduinoLexer is
# CppLexer with the sketch library's words.
CPP_ALIASES = ('cxx', 'hxx', 'hh', 'c++', 'h++', 'ipp', 'tcc', 'inl')
LEXERS.update({e: 'cpp' for e in CPP_ALIASES})
LEXERS.update({'cu': 'cpp', 'cuh': 'cpp', 'ino': 'arduino'})
PEER_SYNTAX.update({e: 'c' for e in CPP_ALIASES + ('cu', 'cuh', 'ino')})

# Kotlin scripts (build.gradle.kts and the like) are Kotlin; KotlinLexer
# knows them by name.
PEER_SYNTAX.update({'kts': 'kotlin'})

# Ada. AdaLexer knows .adb and .ads by name; GNAT project files (.gpr) are
# written in Ada's syntax, and read by it too.
ADA = ('adb', 'ads', 'gpr')
LEXERS.update({e: 'ada' for e in ADA})
PEER_SYNTAX.update({e: 'ada' for e in ADA})

_ADA_RESERVED = frozenset((
    'abort abs abstract accept access aliased all and array at begin body '
    'case constant declare delay delta digits do else elsif end entry '
    'exception exit for function generic goto if in interface is limited '
    'loop mod new not null of or others out overriding package pragma '
    'private procedure protected raise range record rem renames requeue '
    'return reverse select separate some subtype synchronized tagged task '
    'terminate then type until use when while with xor').split())


def _ada_reserved_as_names(text, tokens):
    # AdaLexer's parameter lists try \w+ as a variable before the modes, so
    # in, out, access and not null there come out as Name.Variable.
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Name.Variable and v.lower() in _ADA_RESERVED]


def _ada_letters_as_attributes(text, tokens):
    # AdaLexer tries an attribute (X'First) before a character literal, so
    # 'w' is a tick, the attribute w and a tick.
    out = []
    for (s, t, v), (s2, t2, v2) in zip(tokens, tokens[1:]):
        if (t in Token.Punctuation and v == "'" and t2 in Name.Attribute
                and len(v2) == 1 and text[s2 + 1:s2 + 2] == "'"):
            out.append((s, s2 + 2))
    return out


def _ada_keyword_prefixes(text, tokens):
    # Some of AdaLexer's keyword patterns (function|procedure|entry,
    # task|protected, generic|private, package) have no \b after them, so
    # the start of a name such as Task_Id or Generic_Keys is a keyword.
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Keyword and (text[s + len(v):s + len(v) + 1].isalnum()
                                 or text[s + len(v):s + len(v) + 1] == '_')]


EXCLUSIONS += [
    (ADA, 'parameter modes read as names',
     "AdaLexer's parameter lists match a word as a variable before they "
     'look for in, out or access', '(Node : in out Node_Type)',
     _ada_reserved_as_names),
    (ADA, "character literals of a letter read as attributes",
     "AdaLexer tries X'First before 'w'", "Fopstr (1) := 'w';",
     _ada_letters_as_attributes),
    (ADA, 'the start of a name read as a keyword',
     'some of AdaLexer\'s keyword patterns end without \\b', 'Task_Id',
     _ada_keyword_prefixes),
]

# GNU assembler source; .S is the same after the C preprocessor (Pygments
# guesses S for it). GasLexer calls instructions, directives, registers and
# labels names, so only comments, strings and numbers are compared there.
LEXERS.update({'s': 'gas', 'S': 'gas'})
PEER_SYNTAX.update({'s': 'assembler', 'S': 'assembler'})


def _cpp_lines_as_comments(text, tokens):
    # The C preprocessor's lines of a .S file, which GasLexer (knowing no
    # preprocessor) calls comments.
    return [(m.start(), m.end()) for m in re.finditer(
        r'(?m)^[ \t]*#[ \t]*(?:include|define|undef|if|ifdef|ifndef|elif|else'
        r'|endif|error|warning|pragma|line)\b(?:[^\n\\]|\\.|\\\n)*', text)]


EXCLUSIONS += [
    (('S',), 'preprocessor lines read as comments',
     'GasLexer knows no C preprocessor and takes # for a comment',
     '#include <asm/unistd.h>', _cpp_lines_as_comments),
]


def _arm_at_comments(text, tokens):
    # ARM's comments: an @ at a line's start or after a blank, before one.
    return [(m.start(1), m.end()) for m in re.finditer(
        r'(?m)(?:^|[ \t])(@)(?:[ \t][^\n]*)?$', text)]


EXCLUSIONS += [
    (('s', 'S'), "ARM's @ comments",
     'GasLexer knows only the comment characters of x86 (#, ;, //)',
     'ldr r0, =BASE  @ base of the port', _arm_at_comments),
]

# Intel syntax as NASM reads it. NasmLexer calls instructions and labels
# names, registers built-ins; its directives and declarations are keywords.
LEXERS.update({'asm': 'nasm'})
PEER_SYNTAX.update({'asm': 'assembler'})

# Fortran: free form (.f90 and later) and fixed form (.f, .for, .F), each
# with its own lexer.
FORTRAN_FREE = ('f90', 'f95', 'f03', 'f08', 'F90')
FORTRAN_FIXED = ('f', 'for', 'F')
LEXERS.update({e: 'fortran' for e in FORTRAN_FREE})
LEXERS.update({e: 'fortranfixed' for e in FORTRAN_FIXED})
PEER_SYNTAX.update({e: 'fortran90' for e in FORTRAN_FREE})
PEER_SYNTAX.update({e: 'fortran77' for e in FORTRAN_FIXED})
# FortranFixedLexer calls the mark of a continuation line Generic.Strong.
TOKEN_OVERRIDES.update({e: {Generic.Strong: 'other'} for e in FORTRAN_FIXED})
# FortranFixedLexer calls the mark of a continuation line Generic.Strong.
TOKEN_OVERRIDES.update({e: {Generic.Strong: 'other'} for e in FORTRAN_FIXED})


def _fortran_tab_lines(text, tokens):
    # Tab form: a tab among the first six columns ends the label field, and
    # the statement follows it; FortranFixedLexer counts the tab as one
    # column and reads the statement's first letters as label and mark.
    return [(m.start(), m.end()) for m in re.finditer(
        r'(?m)^[0-9 ]{0,5}\t[^\n]*', text)]


EXCLUSIONS += [
    (FORTRAN_FIXED, 'lines in tab form',
     'FortranFixedLexer counts a leading tab as one column; compilers read '
     'the statement after it', '\\tSUBROUTINE FOO', _fortran_tab_lines),
]

# Objective-C and Objective-C++: ObjectiveCLexer and ObjectiveCppLexer, which
# are CLexer and CppLexer with Objective-C's words; highlight's objc.
LEXERS.update({'m': 'objective-c', 'mm': 'objective-c++'})
PEER_SYNTAX.update({'m': 'objc', 'mm': 'objc'})
PEER_KEYWORDS.update({'objc': {'kwa': 'keyword', 'kwb': 'keyword'}})

# Zig: ZigLexer knows .zig by name; highlight has no definition for it.

# Makefile.fpc, the input of fpcmake: sections of key=value lines, read as
# INI by fpcmake and by IniLexer, with INI's readings of keys and unquoted
# values. Its [rules] section is make text that fpcmake copies into the
# Makefile as it stands, which IniLexer reads as keys.
LEXERS.update({'fpc': 'ini'})
PEER_SYNTAX.update({'fpc': 'ini'})
TOKEN_OVERRIDES.update({'fpc': {Name.Attribute: 'keyword'}})
EXTRA_NAMES.update({'fpc': ('Makefile.fpc',)})


def _fpcmake_rules(text, tokens):
    # From a [rules] header to the next section header or the end.
    return [(m.start(1), m.end(1)) for m in re.finditer(
        r'(?ms)^\[rules\][^\n]*\n(.*?)(?=^\[|\Z)', text)]


EXCLUSIONS += [
    (('fpc',), 'unquoted values',
     'IniLexer calls every value String, numbers and booleans too',
     'fpcpackage=y', _ini_plain_values),
    (('fpc',), 'the make text of [rules]',
     'IniLexer reads make rules and recipes as keys; fpcmake copies them '
     'into the Makefile as they stand', '[rules] / all: fpc_all',
     _fpcmake_rules),
]

# Where the rules cannot follow these languages (see each rule file's notes).
MIDLINE = 'no look-behind: only a comment that begins a line is known to lie outside a string'
LIMITS += [
    (PASCAL, 'two apostrophes in a comment after code read as a string between them',
     MIDLINE, "x := 1; // don't, won't"),
    (PASCAL, 'comments do not nest', 'a pattern cannot count braces', '{ a { b } c }'),
    (PASCAL, 'instructions and registers in asm blocks are plain',
     'an asm block is told from Pascal only by the begin/end nesting around it',
     'asm mov eax, 1 end;'),
    (ADA, 'two quotes in a comment after code read as a string', MIDLINE,
     'X := 1; -- say "hi"'),
    (ADA, "a qualified character reads as a character at the attribute's tick",
     "a tick after a name cannot be told from an opening one", "Character'('a')"),
    (('s', 'S', 'asm'), 'two quotes in a comment after code read as a string',
     MIDLINE, 'movl $1, %eax  # say "hi"'),
    (('s', 'S', 'asm'), 'a macro invoked at the start of a line reads as an instruction',
     'the names a file defines cannot be told from the mnemonics', 'ENTRY(name)'),
    (FORTRAN_FREE + FORTRAN_FIXED, 'a string continued with & is coloured on its first line only',
     'a string is kept to its line, so that a quote left open colours no more',
     "'abc&' / '&def'"),
    (FORTRAN_FIXED, 'text past column 72 reads as code',
     'a pattern that found column 73 would colour the whole line', 'cols 73-80'),
    (('m', 'mm'), "the C and C++ rules' limits",
     'the same patterns', 'x; // "a"'),
    (('zig',), 'two quotes in a comment after code read as a string', MIDLINE,
     'x = 1; // say "hi"'),
]
