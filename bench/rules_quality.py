#!/usr/bin/python3
"""Measures how well tinct's rule files colour real code.

Every rule set that Pygments has a lexer for is run over real files (by default a
sample of the system's own trees), each coloured by the tinct binary in a raw
pseudo-terminal and decoded back to one colour per character. Pygments' token for
each character, mapped to a small set of classes (comment, string, number,
keyword, preprocessor, other), is the reference; tinct's colour is mapped to the
same classes through the legend that each rule file opens with, since GRAY,
ORANGE or CYAN mean different things in different rule files; a rule file
without a legend is an error. Whitespace is left out of every count.

Debian's `highlight` is scored the same way, on the same files, as a second
column: a peer to tell a hard language from a weak rule file.

Pygments is a reference, not the truth. Where it classifies differently from
what a colourer of this kind can or should do, EXCLUSIONS below says so, and the
characters concerned are left out of the counts (the number is printed).

Usage: bench/rules_quality.py [--rules DIR] [--tinct PATH] [--ext c,py]
                              [--no-peer] [--json OUT] [FILE_OR_TREE...]
Run with Debian's /usr/bin/python3: python3-pygments lives there.
"""

import argparse
import collections
import hashlib
import html
import json
import multiprocessing
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import tty

try:
    import pygments
    import pygments.lexers
    from pygments.token import (Comment, Error, Generic, Keyword, Literal, Name,
                                Number, String, Token)
except ImportError:
    sys.exit('rules_quality: needs Pygments (apt-get install python3-pygments; '
             'run with /usr/bin/python3)')

CLASSES = ('comment', 'string', 'number', 'keyword', 'preprocessor', 'other')
# Classes that only the markup and diff rule sets use; they take part in
# agreement like the others and get recall and precision lines of their own.
EXTRA_CLASSES = ('heading', 'inserted', 'deleted', 'changed', 'emphasis',
                 'link')

DEFAULT_TREES = ('/usr', '/etc', '/var', '/opt')
# Pseudo and volatile file systems, and trees that hold other people's data
# rather than the system's own files.
SKIP_TREES = ('/proc', '/sys', '/dev', '/run', '/tmp', '/var/tmp', '/home',
              '/root', '/var/lib/docker', '/var/cache', '/var/spool',
              '/var/mail', '/lost+found')

# --------------------------------------------------------------------------
# Pygments: which lexer reads which extension.
# The guess by file name is wrong for some: .pl is Prolog to it and .sql is
# T-SQL. The .sql files of a Debian system are PostgreSQL's own extension
# scripts, and tinct's rules know PostgreSQL's $$ bodies and E'' strings, so
# PostgreSQL's lexer is the fair reference (its keyword list is the full one of
# that dialect, so keyword recall there is measured against all of them).
# .h is C, not Objective-C. Extensions missing here are looked up by file name.
LEXERS = {
    'c': 'c', 'h': 'c',
    'cpp': 'cpp', 'cc': 'cpp', 'hpp': 'cpp',
    'cs': 'csharp', 'go': 'go', 'java': 'java', 'kt': 'kotlin',
    'js': 'javascript', 'mjs': 'javascript', 'cjs': 'javascript',
    'jsx': 'jsx', 'ts': 'typescript', 'tsx': 'tsx',
    'lua': 'lua', 'pl': 'perl', 'php': 'php', 'py': 'python', 'rb': 'ruby',
    'rs': 'rust', 'sh': 'bash', 'swift': 'swift', 'sql': 'postgresql',
    'proto': 'protobuf', 'html': 'html', 'xml': 'xml', 'svg': 'xml',
    'css': 'css', 'scss': 'scss', 'json': 'json', 'yaml': 'yaml',
    'yml': 'yaml', 'toml': 'toml', 'ini': 'ini', 'cfg': 'ini',
    'md': 'markdown', 'diff': 'diff', 'patch': 'diff', 'mk': 'make',
    'cmake': 'cmake',
}
# Formats without any grammar for Pygments to read: nothing to compare with.
NO_LEXER = ('csv', 'tsv', 'log', 'txt')

# highlight's language definitions, by tinct extension.
PEER_SYNTAX = {
    'c': 'c', 'h': 'c', 'cpp': 'c', 'cc': 'c', 'hpp': 'c', 'cs': 'csharp',
    'go': 'go', 'java': 'java', 'kt': 'kotlin', 'js': 'js', 'mjs': 'js',
    'cjs': 'js', 'jsx': 'js', 'ts': 'ts', 'tsx': 'ts', 'lua': 'lua',
    'pl': 'perl', 'php': 'php', 'py': 'python', 'rb': 'ruby', 'rs': 'rs',
    'sh': 'sh', 'swift': 'swift', 'sql': 'sql', 'html': 'html',
    'xml': 'xml', 'svg': 'xml', 'css': 'css', 'scss': 'scss', 'json': 'json',
    'yaml': 'yaml', 'yml': 'yaml', 'ini': 'ini', 'cfg': 'ini', 'md': 'md',
    'diff': 'diff', 'patch': 'diff', 'mk': 'make', 'cmake': 'cmake',
}

# Real files whose names do not end in the extension but whose format it is.
# Makefiles are what mk.conf colours, and CMakeLists.txt what cmake.conf
# colours (tinct itself would pick txt.conf for them); they are linked into the
# scratch directory under a name with the extension.
EXTRA_NAMES = {
    'mk': ('Makefile', 'GNUmakefile', 'makefile'),
    'cmake': ('CMakeLists.txt',),
}

# --------------------------------------------------------------------------
# Pygments token type -> class. The most specific type listed wins.
# Decisions beyond the obvious ones, each for the same reason: a class is
# what a reader of the colours would call that text.
#   Comment.Preproc, Comment.PreprocFile -> preprocessor: directive lines.
#   Comment.Hashbang, Comment.Special -> comment.
#   String.* (Char, Doc, Escape, Interpol, Affix, Regex, Symbol, Backtick,
#     Heredoc) -> string: all are literal text, and an interpolation's code is
#     what tinct's rules colour as the string it sits in.
#   Keyword.* (Type, Constant, Pseudo, Namespace, Reserved) -> keyword: the
#     built-in types and the literal words true/false/null are keywords to the
#     reader; Operator.Word (and, or, not) stays other, being an operator.
#   Name.Builtin, Name.Builtin.Pseudo -> other: built-in functions and self
#     are names that can be shadowed; the rule files colour them CYAN, which
#     maps to other or is given alternatives below.
#   Name.Tag -> keyword: the structural name of a markup or data format
#     (HTML/XML tag names, JSON and YAML keys), which the rule files colour as
#     their keywords.
#   Name.Decorator, Name.Attribute, Name.Constant, Name.Variable, Name.Class,
#     Name.Function, Name.Entity, Name.Label, Name.Namespace -> other.
#   Literal.Date -> number.  Error -> excluded (no reading at all).
#   Generic.Heading/Subheading -> heading, Generic.Inserted -> inserted,
#     Generic.Deleted -> deleted, Generic.Emph/Strong -> emphasis.
TOKEN_CLASSES = [
    (Comment.Preproc, 'preprocessor'),
    (Comment.PreprocFile, 'preprocessor'),
    (Comment, 'comment'),
    (String, 'string'),
    (Number, 'number'),
    (Literal.Date, 'number'),
    (Keyword, 'keyword'),
    (Name.Tag, 'keyword'),
    (Generic.Heading, 'heading'),
    (Generic.Subheading, 'heading'),
    (Generic.Inserted, 'inserted'),
    (Generic.Deleted, 'deleted'),
    (Generic.Emph, 'emphasis'),
    (Generic.Strong, 'emphasis'),
]

# Per rule set: token types read differently, with the reason.
TOKEN_OVERRIDES = {
    # Element selectors are names; tinct's CSS rules leave them plain, as
    # every colourer does that cannot see whether a word is a tag name.
    'css': {Name.Tag: 'other', Keyword.Type: 'number'},
    'scss': {Name.Tag: 'other', Keyword.Type: 'number'},
    # Bare keys have no token of their own in TOMLLexer, only Name, and
    # nothing else in TOML is a bare name.
    'toml': {Name: 'keyword'},
    # Keys, which every INI reader treats as the format's names.
    'ini': {Name.Attribute: 'keyword'},
    'cfg': {Name.Attribute: 'keyword'},
    # Commands are CMake's only words with a role of their own.
    'cmake': {Name.Builtin: 'keyword'},
    # Targets head make's rules.
    'mk': {Name.Function: 'keyword'},
    # The text of a block scalar (| or >) is a string.
    'yaml': {Name.Constant: 'string', Name.Namespace: 'preprocessor'},
    'yml': {Name.Constant: 'string', Name.Namespace: 'preprocessor'},
    # PhpLexer calls /** */ doc blocks String.Doc; in PHP they are comments,
    # unlike Python's docstrings.
    'php': {String.Doc: 'comment'},
    # Links: Pygments calls the text Name.Tag and the target Name.Attribute;
    # inline code is String.Backtick, list markers and > Keyword. Name.Label
    # is the reference of a link, in [text][ref] and in a definition
    # [ref]: https://..., link markup as much as the target is.
    'md': {Name.Tag: 'link', Name.Attribute: 'link', Name.Label: 'link'},
    # The ! of a context diff's changed lines.
    'diff': {Generic.Strong: 'changed'},
    'patch': {Generic.Strong: 'changed'},
}

# YAML's plain scalars are one token type whatever they hold; the loader reads
# some as numbers, booleans and nulls, and those are what is compared.
YAML_NUMBER = re.compile(r'[+-]?(?:0x[0-9A-Fa-f_]+|0o[0-7_]+|[0-9][0-9_]*'
                         r'(?:\.[0-9_]*)?(?:[eE][+-]?[0-9]+)?|\.[0-9]+'
                         r'(?:[eE][+-]?[0-9]+)?|\.(?:inf|Inf|INF|nan|NaN|NAN))')
YAML_WORD = re.compile(r'(?:[Tt]rue|TRUE|[Ff]alse|FALSE|[Yy]es|YES|[Nn]o|NO|'
                       r'[Oo]n|ON|[Oo]ff|OFF|[Nn]ull|NULL|~)')


def token_class(ext, ttype, value):
    if ttype in Error:
        return None
    overrides = TOKEN_OVERRIDES.get(ext, {})
    t = ttype
    while t is not Token:
        if t in overrides:
            return overrides[t]
        t = t.parent
    if (ext in ('html',) and ttype in Token.Punctuation
            and value.strip() in ('<', '</', '>', '/>', '/')):
        # XmlLexer puts the brackets of a tag into its Name.Tag token,
        # HtmlLexer makes them Punctuation; both mean the tag. HtmlLexer
        # gives the / of </p> and <br/> a token of its own, and makes no
        # other / Punctuation (a script's or style sheet's is an Operator).
        return 'keyword'
    if ext in ('yaml', 'yml') and ttype in Literal.Scalar.Plain:
        if YAML_NUMBER.fullmatch(value):
            return 'number'
        if YAML_WORD.fullmatch(value):
            return 'keyword'
        return 'other'
    for base, cls in TOKEN_CLASSES:
        if ttype in base:
            return cls
    return 'other'


# --------------------------------------------------------------------------
# tinct colour -> class, per rule set, read off the rule file's legend: its
# first comment line says what each colour means in that language, in one
# vocabulary shared by every set,
#   # legend: GRAY comment, GREEN string, YELLOW number, BLUE keyword, ...
# with two meanings of one colour joined by / (ORANGE char/constant). Each
# word maps to the classes below. Where a word maps to a tuple, tinct's colour
# agrees with the lexer when the lexer's class is any of them, and counts as
# the first otherwise; a colour with several words maps to the union of their
# tuples, first word first. A colour the legend does not name, and NONE, map
# to other.
# Decisions beyond the obvious ones, each from how Pygments' lexers file such
# text (see TOKEN_CLASSES above):
#   char, regex, escape, symbol, code -> string: all are literal text to the
#     lexers (String.Char, String.Regex, String.Symbol, a Markdown code span's
#     String.Backtick).
#   tag, key, section -> keyword: the structural names of markup and data
#     (Name.Tag, INI's and TOML's keys and sections as read above).
#   type, constant -> keyword or other: built-in types and true/false/null
#     are Keyword.Type and Keyword.Constant, user types (CamelCase) and named
#     constants (CAPITALS) Name.Class, Name.Constant or plain Name.
#   builtin, variable -> other or keyword: Name.Builtin and Name.Variable in
#     most lexers, Keyword in some (CMake's commands as read above, the $( )
#     of make's references, Perl's built-in words that are operators).
#   annotation, macro -> other or preprocessor: decorators are Name.Decorator,
#     but Rust's attributes, Swift's directives and CSS's !important are
#     Comment.Preproc.
#   list -> keyword or other: Markdown's list markers are Keyword, YAML's
#     dashes Punctuation.
#   quote -> keyword or emphasis: MarkdownLexer makes the > Keyword and the
#     text after it Generic.Emph.
#   header -> heading: a diff's file and hunk headers are Generic.Heading and
#     Generic.Subheading.
#   function, label, operator, attribute, entity, option, meta, error,
#     warning, info -> other: names and marks without a class of their own.
LEGEND_WORDS = {
    'comment': 'comment',
    'string': 'string', 'char': 'string', 'regex': 'string',
    'escape': 'string', 'symbol': 'string', 'code': 'string',
    'number': 'number', 'date': 'number',
    'keyword': 'keyword', 'tag': 'keyword', 'key': 'keyword',
    'section': 'keyword',
    'type': ('keyword', 'other'), 'constant': ('keyword', 'other'),
    'builtin': ('other', 'keyword'), 'variable': ('other', 'keyword'),
    'preprocessor': 'preprocessor',
    'annotation': ('other', 'preprocessor'),
    'macro': ('other', 'preprocessor'),
    'list': ('keyword', 'other'),
    'quote': ('keyword', 'emphasis'),
    'function': 'other', 'label': 'other', 'operator': 'other',
    'attribute': 'other', 'entity': 'other', 'option': 'other',
    'meta': 'other', 'error': 'other', 'warning': 'other', 'info': 'other',
    'heading': 'heading', 'header': 'heading',
    'emphasis': 'emphasis', 'strong': 'emphasis',
    'link': 'link', 'inserted': 'inserted', 'deleted': 'deleted',
    'changed': 'changed',
}
PALETTE = ('BLACK', 'RED', 'GREEN', 'YELLOW', 'BLUE', 'MAGENTA', 'CYAN',
           'WHITE', 'GRAY', 'ORANGE')
LEGEND_PREFIX = '# legend: '
RULE_COLOUR = re.compile(r'(?m)^[^#\n].*:[ \t]*(%s)[ \t]*$|^:[ \t]*(%s)[ \t]*$'
                         % ('|'.join(PALETTE), '|'.join(PALETTE)))


class LegendError(Exception):
    pass


def parse_legend(line):
    """colour -> the words a legend line gives it; LegendError if the line is
    not a legend in the vocabulary."""
    if not line.startswith(LEGEND_PREFIX):
        raise LegendError('the first comment line is not "%s..."'
                          % LEGEND_PREFIX.strip())
    meanings = {}
    for item in line[len(LEGEND_PREFIX):].split(','):
        parts = item.split()
        if len(parts) != 2:
            raise LegendError('"%s" is not COLOUR word[/word]' % item.strip())
        colour, words = parts
        if colour not in PALETTE:
            raise LegendError('%s is no colour of the palette' % colour)
        if colour in meanings:
            raise LegendError('%s is given twice' % colour)
        words = words.split('/')
        unknown = [w for w in words if w not in LEGEND_WORDS]
        if unknown:
            raise LegendError('%s is not in the vocabulary' % ', '.join(unknown))
        meanings[colour] = words
    return meanings


def read_legend(path):
    """The legend of a rule file (through a link, the file linked to), and
    the colours its rules use that the legend leaves out."""
    try:
        with open(path, encoding='utf-8') as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        raise LegendError(str(e))
    first = next((l for l in text.split('\n') if l.startswith('#')), None)
    if first is None:
        raise LegendError('no comment line')
    meanings = parse_legend(first.rstrip())
    used = {a or b for a, b in RULE_COLOUR.findall(text)}
    return meanings, sorted(used - set(meanings))


def legend_classes(meanings):
    """colour -> class or tuple of classes, from a legend's words."""
    table = {}
    for colour, words in meanings.items():
        classes = []
        for w in words:
            mapped = LEGEND_WORDS[w]
            for c in mapped if isinstance(mapped, tuple) else (mapped,):
                if c not in classes:
                    classes.append(c)
        table[colour] = classes[0] if len(classes) == 1 else tuple(classes)
    return table


# Filled from the legends before the files are measured.
COLOUR_CLASSES = {}

# highlight's span classes. com/slc comments, str/esc/pps strings, num, ppc;
# the keyword groups kwa, kwb, ... mean different things in every language
# definition (/usr/share/highlight/langDefs/*.lang), so each is mapped here.
PEER_DEFAULT = {'com': 'comment', 'slc': 'comment', 'str': 'string',
                'esc': 'string', 'ipl': 'string',
                'pps': ('string', 'preprocessor'),  # <file> of #include
                'num': 'number', 'ppc': 'preprocessor'}
PEER_KEYWORDS = {
    # kwa keywords, kwb types, kwc storage words and Name:: prefixes, kwd calls
    'c': {'kwa': 'keyword', 'kwb': 'keyword', 'kwc': ('keyword', 'other')},
    'csharp': {'kwa': 'keyword', 'kwb': 'keyword'},
    'go': {'kwa': 'keyword', 'kwb': 'keyword'},
    'java': {'kwa': 'keyword', 'kwb': 'keyword'},      # kwc annotations
    'js': {'kwa': 'keyword', 'kwb': 'keyword', 'kwc': 'string'},  # regexps
    'kotlin': {'kwa': 'keyword', 'kwb': ('keyword', 'other')},
    'lua': {'kwa': 'keyword'},                         # kwb built-ins
    'perl': {'kwa': 'keyword', 'kwc': ('keyword', 'other'),
             'kwd': ('other', 'string')},              # methods; patterns
    'php': {'kwa': 'keyword', 'kwb': 'keyword'},       # kwc variables
    'python': {'kwa': 'keyword'},                      # kwb built-ins
    'ruby': {'kwa': 'keyword', 'kwc': ('other', 'string', 'keyword')},
    'rs': {'kwa': 'keyword', 'kwb': 'keyword'},
    'sh': {'kwa': 'keyword'},                # kwb built-ins, options; kwc
    'swift': {'kwa': 'keyword', 'kwb': 'keyword'},
    'ts': {'kwa': 'keyword', 'kwb': ('keyword', 'other')},
    'sql': {'kwa': 'keyword', 'kwb': 'keyword'},
    'html': {'kwa': 'keyword'},              # kwb attributes, kwd entities
    'xml': {'kwa': 'keyword'},
    'css': {'kwa': 'keyword', 'kwb': 'keyword'},      # properties; @rules
    'scss': {'kwa': 'keyword', 'kwc': 'keyword'},     # kwb $variables
    'json': {'kwc': 'keyword', 'kwd': 'keyword'},     # keys
    'yaml': {'kwa': ('keyword', 'other'), 'kwb': ('keyword', 'other'),
             'kwc': ('keyword', 'other')},            # Ansible's key names
    'ini': {'kwa': 'keyword', 'kwb': 'keyword'},      # sections; keys
    'md': {'kwa': 'heading', 'kwb': 'link', 'kwc': 'link', 'kwd': 'keyword'},
    'diff': {'kwa': 'inserted', 'kwb': 'deleted', 'kwd': 'heading'},
    'make': {'kwb': ('preprocessor', 'keyword')},     # directives, export
    'cmake': {'kwa': 'keyword', 'kwd': 'keyword'},    # kwb CAPITALS
}
# highlight's markdown has no comment class; its diff knows no file headers.
PEER_OVERRIDES = {'diff': {'com': ('comment', 'other')}}


# --------------------------------------------------------------------------
# Where Pygments is wrong or reads differently: (rule sets, what, reason,
# example, predicate[, only]). A predicate gets the text and the lexer's
# tokens as (start, type, value) and returns the character ranges to leave
# out; with `only`, just the characters there that the lexer gives that class.
# Error tokens (no reading at all) are left out everywhere.
def _diff_headers(text, tokens):
    # A ---/+++ pair of lines is a file header; Pygments' DiffLexer reads it as
    # a deleted and an inserted line.
    return [(m.start(), m.end()) for m in re.finditer(
        r'(?m)^--- [^\n]*\n\+\+\+ [^\n]*|^\*\*\* [^\n]*\n--- [^\n]*', text)]


def _plain_string_tokens(text, tokens):
    # Exact String, not String.Double: an unquoted argument or value.
    return [(s, s + len(v)) for s, t, v in tokens if t is String]


def _ini_plain_values(text, tokens):
    return [(s, s + len(v)) for s, t, v in tokens
            if t is String and not v.lstrip()[:1] in ('"', "'")]


def _sql_lone_dots(text, tokens):
    # PostgresLexer's float pattern takes a dot with no digit (nr.nspname).
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Number and not any(c.isdigit() for c in v)]


def _ini_continuations(text, tokens):
    # configparser carries a value on over indented lines; IniLexer reads each
    # such line as a new key.
    out, pos, in_value = [], 0, False
    for line in text.splitlines(keepends=True):
        stripped = line.strip()
        if not stripped:
            pass  # blank lines may lie inside a value
        elif line[0] in ' \t' and in_value:
            if not stripped.startswith(('#', ';')):
                out.append((pos, pos + len(line)))
        elif stripped.startswith(('[', '#', ';')):
            in_value = stripped.startswith(('#', ';')) and in_value
        else:
            in_value = line[0] not in ' \t' and ('=' in line or ':' in line)
        pos += len(line)
    return out


def _md_html_comments(text, tokens):
    return [(m.start(), m.end()) for m in re.finditer(r'(?s)<!--.*?-->', text)]


def _md_code_label_definitions(text, tokens):
    return [(m.start(), m.end()) for m in re.finditer(
        r'(?m)^[ ]{0,3}\[`[^\]\n]*`\]:[^\n]*', text)]


def _md_other_fences(text, tokens):
    # Fences of four or more backticks, and ```{directive} ones: the code
    # between them only, as for the fences that name a language.
    return [(m.start(2), m.end(2)) for m in re.finditer(
        r'(?ms)^[ \t]{0,3}(````+|```\{)[^\n]*\n(.*?)^[ \t]{0,3}```+[ \t]*$',
        text)]


def _md_text_blocks(text, tokens):
    return [(m.start(), m.end()) for m in re.finditer(
        r'(?ms)^[ \t]{0,3}~~~.*?^[ \t]{0,3}~~~[^\n]*|<!--.*?-->', text)]


def _md_fenced_code(text, tokens):
    # The code between the fences only, which MarkdownLexer hands to the
    # named language's lexer; the fences themselves stay in.
    return [(m.start(1), m.end(1)) for m in re.finditer(
        r'(?ms)^[ \t]{0,3}```[ \t]*\w[^\n]*\n(.*?)^[ \t]{0,3}```', text)]


def _md_autolinks(text, tokens):
    return [(m.start(), m.end()) for m in re.finditer(
        r'<(?:https?|mailto):[^>\s]+>', text)]


def _md_inline_links(text, tokens):
    return [(m.start(), m.end()) for m in re.finditer(
        r'!?\[[^\]\n]*\]\([^)\n]*\)', text)]


EXCLUSIONS = [
    (('diff', 'patch'), 'file headers (---/+++ and ***/--- pairs)',
     'DiffLexer calls them a deleted and an inserted line',
     '--- a/hello.c / +++ b/hello.c', _diff_headers),
    (('cmake',), 'unquoted arguments',
     'CMakeLexer calls every plain argument String, keywords and variable '
     'names alike', 'target_link_libraries(hello PUBLIC Threads::Threads)',
     _plain_string_tokens),
    (('ini', 'cfg'), 'unquoted values',
     'IniLexer calls every value String, numbers and booleans too',
     'enabled = true', _ini_plain_values),
    (('sql',), 'a dot alone taken as a number',
     'PostgresLexer reads the dot of a qualified name as Number.Float',
     'nr.nspname', _sql_lone_dots),
    (('md',), '~~~ fences and HTML comments',
     'MarkdownLexer knows only ``` fences, and reads <!-- --> as text',
     '~~~ / <!-- note -->', _md_text_blocks, 'other'),
    (('md',), 'code in ``` fences that name a language',
     'MarkdownLexer colours it as that language; a Markdown view shows it as '
     'code', '```js / const x = 1; / ```', _md_fenced_code),
    (('ini', 'cfg'), 'continuation lines read as keys',
     'IniLexer reads an indented line after a key as a new key; configparser '
     'carries the value on over it', 'commands = / \tpytest {posargs}',
     _ini_continuations, 'keyword'),
    (('md',), 'markup inside HTML comments',
     'MarkdownLexer reads list markers and code spans inside <!-- -->',
     '<!-- YAML / - version: v1 -->', _md_html_comments),
    (('md',), 'link definitions whose label is code',
     'MarkdownLexer reads the whole line as text',
     '[`Object.keys`]: https://...', _md_code_label_definitions, 'other'),
    (('md',), 'code in fences of four backticks and in ```{name} fences',
     'MarkdownLexer knows neither as a fence', '```` / ```{note}',
     _md_other_fences),
    (('md',), 'autolinks',
     'MarkdownLexer reads <https://...> as text', '<https://example.org>',
     _md_autolinks, 'other'),
    (('md',), 'inline links it does not see',
     'MarkdownLexer reads a link as text after a bracket or when its text '
     'is code', '([`f()`](api.md#f))', _md_inline_links, 'other'),
]


# Where a rule file cannot follow the language (RE2 has no look-behind and no
# back-references, and cannot count): (rule sets, what, reason, example).
# These are counted like any other disagreement; the report lists them so
# that a reader knows which misses are the patterns' own.
LIMITS = [
    (('c', 'h', 'cpp', 'cc', 'hpp'), 'a quote in a comment after code reads as a string',
     'no look-behind: only a comment that begins a line is known to lie outside a string',
     'x; // "a"'),
    (('c', 'h', 'cpp', 'cc', 'hpp'), 'a string holding */ is left plain',
     'strings are kept from pairing quotes across the end of a comment', 's = "a */ b";'),
    (('c', 'h', 'cpp', 'cc', 'hpp'), '#if 0 is grey two levels deep only',
     'a pattern cannot count nesting', 'a third #ifdef inside #if 0'),
    (('c', 'h', 'cpp', 'cc', 'hpp'), 'a /* below the first line of a block comment starts it '
     'there', 'a match that may hold its own opener is read back to the match before, '
     'which makes the pass slow', '/* see / src/*.c */'),
    (('cpp', 'cc', 'hpp'), 'a raw string holding a word-initial R" is not shielded',
     'same reason', 'R"({"R": 1})"'),
    (('cpp', 'cc', 'hpp'), 'a raw string ends at the first )" of a short delimiter',
     'no back-references', 'R"x()")x"'),
    (('js', 'cjs', 'mjs', 'jsx'), 'a regular expression after return reads as division',
     'no look-behind', 'return /^9\\./.test(x)'),
    (('js', 'cjs', 'mjs', 'jsx'), 'code in ${...} is not coloured word by word; nesting is bounded',
     'a pattern cannot count braces', '`${`${x}`}`'),
    (('sh',), 'heredocs with other delimiters than the usual ones read as commands',
     'no back-references: only listed delimiters (EOF, END, EOT, ...) are known',
     'cat <<BANNER ... BANNER'),
    (('sh',), '$ and # inside single-quoted strings that start mid-word',
     'a quote is known only at the start of a word', "x'$1'"),
    (('sql',), 'dollar-quoted text that is not code reads as code',
     'the tag cannot be matched back', '$x$it\'s$x$'),
    (('cmake',), '# lines in several-line strings; brackets with more than ten =',
     'each count of = is its own alternative; quotes cannot be seen', '#[===========['),
    (('yaml', 'yml'), 'a block scalar whose first text line is indented more than 40 columns '
     "reads as YAML; an empty one takes a following line at its key's indentation as text",
     'one alternative per indentation up to 40; indentation cannot be matched back',
     'key: | then other: 1'),
    (('yaml', 'yml'), 'a quote after ": " inside a comment opens a string',
     "a key's colon cannot be told from one inside text", "# e.g. key: 'x"),
    (('css', 'scss'), 'a comment holding /* begins at the second one',
     "the comment's text may not hold /*, so that no match is read back to the one before",
     '/* see a/*.css */'),
    (('css', 'scss'), 'an unlisted pseudo-class at the start of a line reads as a property',
     'a colon cannot tell a:hover from color:red', 'a:left'),
    (('ini', 'cfg'), 'only a key at column 0 opens a continuation',
     "one line's indentation cannot be compared with another's", '  key = / more'),
    (('md',), 'a fence of six or more backticks closes at the first of five or more',
     "the opening's length cannot be matched back", '``````'),
    (('json',), 'a key holding a colon takes the key colour up to it; a value starting '
     'with a blank, comma or bracket shows its colon plain',
     'a closing quote cannot be told from an opening one', '"test:unit": 1'),
    (('html',), 'tags inside script text read as tags; name=value in running text as an '
     'attribute', 'the markup rules come first and cannot see where they stand',
     '// a <b> here'),
    (('html',), 'a comment is read from the last <!-- before its -->',
     'a comment body may not hold another opener, so that no match is read back '
     'to the one before and the pass stays linear', '<!-- a <!-- b -->'),
    (('html',), 'element selectors in a style sheet are plain',
     'a selector is told from a value only by the brace depth', 'body { ... }'),
]


# The tables of each family of languages (bench/quality/*.py), read in name
# order after the ones above: each file extends LEXERS, PEER_SYNTAX,
# PEER_KEYWORDS, TOKEN_OVERRIDES, EXTRA_NAMES, EXCLUSIONS, LIMITS or NO_LEXER
# for its own rule sets, so that a family's reference, peer and known limits
# sit in one place beside its rules. What a colour means is the rule file's
# own legend, not a table here.
_FAMILY_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'quality')
for _name in sorted(os.listdir(_FAMILY_DIR)) if os.path.isdir(_FAMILY_DIR) else ():
    if _name.endswith('.py'):
        with open(os.path.join(_FAMILY_DIR, _name), encoding='utf-8') as _f:
            exec(compile(_f.read(), os.path.join(_FAMILY_DIR, _name), 'exec'), globals())


def exclusion_key(entry):
    return '%s: %s' % (','.join(entry[0]), entry[1])


def exclusions_for(ext):
    return [e for e in EXCLUSIONS if ext in e[0]]


# --------------------------------------------------------------------------
# Decoding tinct's output.
SGR_COLOURS = {
    '30': 'BLACK', '31': 'RED', '32': 'GREEN', '33': 'YELLOW', '34': 'BLUE',
    '38;2;254;141;255': 'MAGENTA', '36': 'CYAN', '37': 'WHITE',
    '37;2': 'GRAY', '38;2;255;153;28': 'ORANGE', '': 'NONE',
}
FRAME = re.compile(rb'\x1b\[([0-9;]*)m(.*?)\x1b\[0m', re.S)


def decode_frames(out):
    """Returns one colour name per character, or None if the output is not
    one frame per character."""
    colours = []
    chars = []
    pos = 0
    for m in FRAME.finditer(out):
        if m.start() != pos:
            # Unframed characters are NONE.
            gap = out[pos:m.start()].decode('utf-8', 'strict')
            colours.extend(['NONE'] * len(gap))
            chars.append(gap)
        body = m.group(2).decode('utf-8', 'strict')
        if len(body) != 1:
            return None, None
        colours.append(SGR_COLOURS.get(m.group(1).decode(), 'NONE'))
        chars.append(body)
        pos = m.end()
    tail = out[pos:].decode('utf-8', 'strict')
    colours.extend(['NONE'] * len(tail))
    chars.append(tail)
    return colours, ''.join(chars)


def run_in_pty(argv, cwd, env, timeout=120):
    master, slave = pty.openpty()
    # Raw, so that the terminal driver does not turn \n into \r\n.
    tty.setraw(slave)
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                stdout=slave, stderr=err, close_fds=True)
        os.close(slave)
        chunks = []
        deadline = time.monotonic() + timeout
        try:
            while True:
                try:
                    data = os.read(master, 1 << 16)
                except OSError:  # EIO: every writer has closed the slave
                    break
                if not data:
                    break
                chunks.append(data)
                if time.monotonic() > deadline:
                    proc.kill()
                    break
        finally:
            os.close(master)
        rc = proc.wait()
        err.seek(0)
        message = err.read().decode('utf-8', 'replace')
    return rc, b''.join(chunks), message


# --------------------------------------------------------------------------
# Decoding highlight's HTML.
SPAN = re.compile(r'<span class="hl ([a-z]+)">|</span>|<[^>]*>')


def decode_peer(out):
    classes = []
    chars = []
    stack = []
    pos = 0
    for m in SPAN.finditer(out):
        piece = html.unescape(out[pos:m.start()])
        chars.append(piece)
        classes.extend([stack[-1] if stack else ''] * len(piece))
        if m.group(1):
            stack.append(m.group(1))
        elif m.group(0) == '</span>' and stack:
            stack.pop()
        pos = m.end()
    piece = html.unescape(out[pos:])
    chars.append(piece)
    classes.extend([stack[-1] if stack else ''] * len(piece))
    return classes, ''.join(chars)


def peer_class(ext, syntax, span):
    table = dict(PEER_DEFAULT)
    table.update(PEER_KEYWORDS.get(syntax, {}))
    table.update(PEER_OVERRIDES.get(syntax, {}))
    return table.get(span, 'other')


# --------------------------------------------------------------------------
# Finding files.
def is_private(path, home):
    # Under the home directory, dot-files and dot-directories are its private
    # parts (.ssh, .gnupg, .config, shell histories).
    if not home or not (path == home or path.startswith(home + os.sep)):
        return False
    return any(p.startswith('.') for p in path[len(home):].split(os.sep) if p)


def wanted_ext(name, exts):
    for ext, names in EXTRA_NAMES.items():
        if ext in exts and name in names:
            return ext
    dot = name.rfind('.')
    if dot < 0:
        return None
    ext = name[dot + 1:]
    return ext if ext in exts else None


def find_files(roots, exts, default_trees):
    home = os.path.realpath(os.path.expanduser('~'))
    found = collections.defaultdict(list)
    for root in roots:
        root = os.path.abspath(root)
        if os.path.isfile(root):
            ext = wanted_ext(os.path.basename(root), exts)
            if ext:
                found[ext].append(root)
            continue
        for dirpath, dirnames, filenames in os.walk(root):
            if default_trees:
                dirnames[:] = [d for d in dirnames
                               if os.path.join(dirpath, d) not in SKIP_TREES]
            dirnames[:] = [d for d in dirnames
                           if not is_private(os.path.join(dirpath, d), home)]
            for name in filenames:
                ext = wanted_ext(name, exts)
                if not ext:
                    continue
                path = os.path.join(dirpath, name)
                if is_private(path, home) or os.path.islink(path):
                    continue
                found[ext].append(path)
    return found


def stable_key(path):
    return hashlib.sha1(path.encode('utf-8', 'surrogateescape')).hexdigest()


def read_sample(path, max_bytes):
    """The file's text, cut at a line end to max_bytes, or None when it is not
    text this measure can use (binary, not UTF-8, empty, control characters
    that a terminal would act on)."""
    try:
        if not os.path.isfile(path):
            return None
        with open(path, 'rb') as f:
            data = f.read(max_bytes + 1)
    except OSError:
        return None
    truncated = len(data) > max_bytes
    if truncated:
        cut = data.rfind(b'\n', 0, max_bytes)
        if cut <= 0:
            return None
        data = data[:cut + 1]
    if not data.strip() or b'\0' in data or b'\x1b' in data:
        return None
    try:
        text = data.decode('utf-8', 'strict')
    except UnicodeDecodeError:
        return None
    # Carriage returns and other C0 controls but tab and newline change how
    # both tools cut lines; files holding them are left out.
    if re.search('[\x00-\x08\x0b-\x1f\x7f]', text):
        return None
    return text, truncated


# Files under an extension that are in another format altogether: cppcheck's
# library files are XML named .cfg.
def other_format(ext, text):
    if ext in ('ini', 'cfg'):
        # XML (cppcheck's library files) and YAML (a %YAML directive, as
        # python3-yaml's example highlighter configuration has) named .cfg.
        head = text.lstrip()
        return head.startswith('<') or head.startswith('%YAML')
    return False


def choose_samples(found, max_files, max_bytes):
    samples = {}
    for ext, paths in found.items():
        picked = []
        seen = set()
        for path in sorted(set(paths), key=stable_key):
            if len(picked) >= max_files:
                break
            got = read_sample(path, max_bytes)
            if got is None or other_format(ext, got[0]):
                continue
            digest = hashlib.sha1(got[0].encode()).hexdigest()
            if digest in seen:  # the same file installed twice
                continue
            seen.add(digest)
            picked.append((path, got[1]))
        samples[ext] = sorted(picked)
    return samples


# --------------------------------------------------------------------------
# Measuring one file.
_scratch = None


def _worker_init(scratch_root, rules, colour_classes):
    global _scratch
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    COLOUR_CLASSES.update(colour_classes)
    _scratch = tempfile.mkdtemp(dir=scratch_root)
    os.symlink(rules, os.path.join(_scratch, 'config'))


def colour_class(ext, colour):
    return COLOUR_CLASSES[ext].get(colour, 'other')


def resolve(mapped, ref):
    """A mapped class or tuple of classes, seen against the lexer's class."""
    if isinstance(mapped, tuple):
        return ref if ref in mapped else mapped[0]
    return mapped


def measure_file(job):
    ext, path, truncated, tinct, max_bytes, peer = job
    text, _ = read_sample(path, max_bytes)
    result = {'path': path, 'ext': ext, 'error': None}
    name = os.path.basename(path)
    if truncated or not name.endswith('.' + ext):
        # tinct picks rules by the name's extension, and reads the whole file.
        target = os.path.join(_scratch, 'sample.' + ext)
        if os.path.lexists(target):
            os.unlink(target)
        if truncated:
            with open(target, 'w', encoding='utf-8') as f:
                f.write(text)
        else:
            os.symlink(path, target)
    else:
        target = path
    env = {k: v for k, v in os.environ.items() if k != 'NO_COLOR'}
    env['TERM'] = 'xterm'
    rc, out, err = run_in_pty([tinct, target], _scratch, env)
    if rc != 0:
        result['error'] = 'tinct exit %d: %s' % (rc, err.strip()[:200])
        return result
    try:
        colours, echoed = decode_frames(out)
    except UnicodeDecodeError:
        colours = None
    if colours is None or echoed != text:
        result['error'] = 'tinct output does not decode to the file'
        return result

    # The offsets Pygments reports are not always right (PostgreSQL's lexer
    # counts those inside a $$ body from the body's start), but the values
    # always add up to the text, so positions are counted from them.
    tokens = []
    pos = 0
    for _, ttype, value in make_lexer(ext).get_tokens_unprocessed(text):
        tokens.append((pos, ttype, value))
        pos += len(value)
    if ''.join(t[2] for t in tokens) != text:
        result['error'] = 'the lexer\'s tokens do not add up to the file'
        return result
    ref = [None] * len(text)
    for start, ttype, value in tokens:
        cls = token_class(ext, ttype, value)
        for i in range(start, min(start + len(value), len(text))):
            ref[i] = cls
    excluded = collections.Counter()
    errors = sum(1 for i, c in enumerate(ref)
                 if c is None and not text[i].isspace())
    for entry in exclusions_for(ext):
        only = entry[5] if len(entry) > 5 else None
        for a, b in entry[4](text, tokens):
            for i in range(a, b):
                if ref[i] is None or (only and ref[i] != only):
                    continue
                if not text[i].isspace():
                    excluded[exclusion_key(entry)] += 1
                ref[i] = None

    peer_classes = None
    if peer:
        syntax = PEER_SYNTAX.get(ext)
        if syntax:
            peer_classes = run_peer(target, syntax, text, ext)
            if peer_classes is None:
                result['peer_error'] = True

    line_starts = [0] + [m.end() for m in re.finditer('\n', text)]
    pairs = collections.Counter()
    peer_pairs = collections.Counter()
    # per (ref, tinct) disagreement: the line with most such characters
    per_line = collections.defaultdict(collections.Counter)
    runaway = collections.Counter()
    line = 0
    chars = 0
    for i, ch in enumerate(text):
        while line + 1 < len(line_starts) and line_starts[line + 1] <= i:
            line += 1
        r = ref[i]
        if r is None or ch.isspace():
            continue
        chars += 1
        t = resolve(colour_class(ext, colours[i]), r)
        pairs[(r, t)] += 1
        if r != t:
            per_line[(r, t)][line] += 1
            if t in ('string', 'comment'):
                runaway[t] += 1
        if peer_classes is not None:
            p = resolve(peer_class(ext, PEER_SYNTAX[ext], peer_classes[i]), r)
            peer_pairs[(r, p)] += 1
    samples = {}
    for key, lines in per_line.items():
        n, count = max(lines.items(), key=lambda kv: (kv[1], -kv[0]))
        end = line_starts[n + 1] if n + 1 < len(line_starts) else len(text)
        samples['%s>%s' % key] = (count, n + 1, text[line_starts[n]:end]
                                  .rstrip('\n')[:160])
    result.update({
        'chars': chars, 'excluded': sum(excluded.values()),
        'excluded_by': dict(excluded), 'lexer_errors': errors,
        'pairs': {'%s>%s' % k: v for k, v in pairs.items()},
        'peer_pairs': ({'%s>%s' % k: v for k, v in peer_pairs.items()}
                       if peer_classes is not None else None),
        'samples': samples,
        'runaway': dict(runaway),
    })
    return result


_lexers = {}


def make_lexer(ext):
    if ext not in _lexers:
        opts = {'stripnl': False, 'stripall': False, 'ensurenl': False}
        name = LEXERS.get(ext)
        if name:
            _lexers[ext] = pygments.lexers.get_lexer_by_name(name, **opts)
        else:
            _lexers[ext] = pygments.lexers.get_lexer_for_filename(
                'x.' + ext, **opts)
    return _lexers[ext]


def lexer_available(ext):
    if ext in NO_LEXER:
        return False
    try:
        make_lexer(ext)
        return True
    except pygments.util.ClassNotFound:
        return False


def run_peer(target, syntax, text, ext):
    try:
        proc = subprocess.run(
            ['highlight', '--out-format=html', '--fragment', '--syntax=' +
             syntax, '--encoding=none', '-i', target],
            stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    except (OSError, subprocess.TimeoutExpired):
        return None
    if proc.returncode != 0:
        return None
    try:
        classes, echoed = decode_peer(proc.stdout.decode('utf-8', 'strict'))
    except UnicodeDecodeError:
        return None
    if echoed != text:
        # highlight adds a final newline to a file without one.
        if echoed == text + '\n':
            return classes[:len(text)]
        return None
    return classes


# --------------------------------------------------------------------------
# Adding up and reporting.
def split_key(key):
    r, t = key.split('>')
    return r, t


class Tally:
    def __init__(self):
        self.files = 0
        self.chars = 0
        self.excluded = 0
        self.excluded_by = collections.Counter()
        self.lexer_errors = 0
        self.pairs = collections.Counter()
        self.peer_pairs = collections.Counter()
        self.peer_files = 0
        self.peer_chars = 0

    def add(self, res):
        self.files += 1
        self.chars += res['chars']
        self.excluded += res['excluded']
        self.excluded_by.update(res['excluded_by'])
        self.lexer_errors += res['lexer_errors']
        self.pairs.update(res['pairs'])
        if res.get('peer_pairs') is not None:
            self.peer_files += 1
            self.peer_chars += res['chars']
            self.peer_pairs.update(res['peer_pairs'])


def agreement(pairs):
    total = sum(pairs.values())
    same = sum(v for k, v in pairs.items() if split_key(k)[0] == split_key(k)[1])
    return (100.0 * same / total) if total else None


def recall_precision(pairs):
    out = {}
    classes = {split_key(k)[0] for k in pairs} | {split_key(k)[1] for k in pairs}
    for c in CLASSES + EXTRA_CLASSES:
        if c not in classes or c == 'other':
            continue
        hit = pairs.get('%s>%s' % (c, c), 0)
        ref = sum(v for k, v in pairs.items() if split_key(k)[0] == c)
        got = sum(v for k, v in pairs.items() if split_key(k)[1] == c)
        out[c] = (100.0 * hit / ref if ref else None,
                  100.0 * hit / got if got else None, ref)
    return out


def pct(x):
    return '   -  ' if x is None else '%5.1f%%' % x


def report(results, samples, opts, elapsed, out):
    by_ext = collections.OrderedDict()
    for ext in sorted(samples):
        by_ext[ext] = [r for r in results if r['ext'] == ext]
    w = out.write
    w('Rule quality: tinct %s, rules %s; Pygments %s as the reference%s\n'
      % (opts.tinct, opts.rules, pygments.__version__,
         '' if opts.no_peer else '; peer: highlight'))
    w('Sample: up to %d files per extension, %d bytes per file (cut at a line '
      'end)\n\n' % (opts.max_files, opts.max_bytes))
    hdr = '%-6s %6s %10s %8s %8s %9s  %s\n'
    w(hdr % ('set', 'files', 'chars', 'tinct', 'peer', 'excluded',
             'recall/precision per class (tinct)'))
    total = Tally()
    figures = {}
    failures = []
    for ext, res in by_ext.items():
        tally = Tally()
        for r in res:
            if r['error']:
                failures.append(r)
                continue
            tally.add(r)
            total.add(r)
        rp = recall_precision(tally.pairs)
        cls = '  '.join('%s %s/%s' % (c[:4], pct(v[0]).strip(), pct(v[1]).strip())
                        for c, v in rp.items())
        w(hdr % (ext, tally.files, tally.chars, pct(agreement(tally.pairs)),
                 pct(agreement(tally.peer_pairs)), tally.excluded, cls))
        figures[ext] = {
            'files': tally.files, 'chars': tally.chars,
            'tinct': agreement(tally.pairs),
            'peer': agreement(tally.peer_pairs),
            'peer_files': tally.peer_files,
            'excluded': tally.excluded,
            'classes': {c: {'recall': v[0], 'precision': v[1], 'chars': v[2]}
                        for c, v in rp.items()},
            'pairs': dict(tally.pairs),
        }
    w(hdr % ('all', total.files, total.chars, pct(agreement(total.pairs)),
             pct(agreement(total.peer_pairs)), total.excluded, ''))
    if not opts.no_peer:
        w('(peer column over the %d files, %d characters, that highlight '
          'reads back exactly and has a language for)\n'
          % (total.peer_files, total.peer_chars))

    w('\nWorst file per rule set (at least 200 characters):\n')
    for ext, res in by_ext.items():
        ok = [r for r in res if not r['error'] and r['chars'] >= 200]
        if not ok:
            continue
        worst = min(ok, key=lambda r: (agreement(r['pairs']), r['path']))
        w('  %-6s %s  %s of %d\n' % (ext, pct(agreement(worst['pairs'])),
                                      worst['path'], worst['chars']))

    w('\nMost frequent disagreements per rule set (lexer class > tinct class, '
      'characters, a line of input):\n')
    for ext, res in by_ext.items():
        ok = [r for r in res if not r['error']]
        counts = collections.Counter()
        best = {}
        for r in ok:
            for k, v in r['pairs'].items():
                a, b = split_key(k)
                if a == b:
                    continue
                counts[k] += v
                s = r['samples'].get(k)
                if s and (k not in best or s[0] > best[k][0]):
                    best[k] = (s[0], r['path'], s[1], s[2])
        if not counts:
            continue
        w('  %s\n' % ext)
        for k, v in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[
                :opts.top]:
            s = best.get(k)
            w('    %-22s %8d  %s:%d\n' % (k.replace('>', ' > '), v, s[1], s[2]))
            w('    %22s %8s    %s\n' % ('', '', s[3].replace('\t', ' ')))
        figures[ext]['disagreements'] = [
            {'kind': k, 'chars': v, 'path': best[k][1], 'line': best[k][2],
             'text': best[k][3]}
            for k, v in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[
                :opts.top]]

    w('\nRunaways (a string or comment colour over more than 20% of the '
      'characters the lexer gives another class):\n')
    any_runaway = False
    for ext, res in by_ext.items():
        for r in res:
            if r['error'] or not r['chars']:
                continue
            for cls, n in sorted(r['runaway'].items()):
                if n > 0.2 * r['chars']:
                    any_runaway = True
                    w('  %-6s %-7s %5.1f%%  %s\n' % (
                        ext, cls, 100.0 * n / r['chars'], r['path']))
                    figures[ext].setdefault('runaways', []).append(
                        {'path': r['path'], 'class': cls,
                         'share': 100.0 * n / r['chars']})
    if not any_runaway:
        w('  none\n')

    w('\nExclusions (left out of every count):\n')
    for entry in EXCLUSIONS:
        sets, what, reason, example = entry[:4]
        if not any(e in figures for e in sets):
            continue
        n = total.excluded_by[exclusion_key(entry)]
        w('  %-12s %-40s %9d chars: %s (e.g. %s)\n'
          % (','.join(sets), what, n, reason, example))
    errs = total.lexer_errors
    w('  %-12s %-40s %9d chars: the lexer found no reading\n'
      % ('all', 'Pygments Error tokens', errs))
    peer_failed = sum(1 for r in results if r.get('peer_error'))
    if peer_failed:
        w('  highlight did not read back %d files exactly; the peer column '
          'leaves them out\n' % peer_failed)
    w('\nKnown limits of the rules (counted as disagreements, not left out):\n')
    for sets, what, reason, example in LIMITS:
        if any(e in figures for e in sets):
            w('  %-12s %s: %s (e.g. %s)\n' % (','.join(sets), what, reason, example))
    if failures:
        w('\nFiles tinct could not be measured on (left out):\n')
        for r in failures:
            w('  %s: %s\n' % (r['path'], r['error']))
    w('\n%d files in %.0f s with %d jobs\n' % (total.files, elapsed, opts.jobs))
    figures['_all'] = {'files': total.files, 'chars': total.chars,
                       'tinct': agreement(total.pairs),
                       'peer': agreement(total.peer_pairs),
                       'peer_files': total.peer_files,
                       'seconds': round(elapsed, 1)}
    return figures


def report_legends(errors, unnamed, rules, out):
    w = out.write
    if unnamed:
        w('\nColours used by rules but not named by the legend (scored as '
          'other):\n')
        for ext, colours in sorted(unnamed.items()):
            w('  %-6s %s\n' % (ext, ', '.join(colours)))
    if errors:
        w('\nERROR: rule files without a usable legend (not measured):\n')
        for ext, why in sorted(errors.items()):
            w('  %s: %s\n' % (os.path.join(rules, ext + '.conf'), why))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.dirname(here)
    ap.add_argument('--rules', default=os.path.join(top, 'examples', 'config'),
                    help='rule directory (default: the bundled library)')
    ap.add_argument('--tinct', default=os.path.join(top, 'build', 'tinct'),
                    help='tinct binary (default: build/tinct)')
    ap.add_argument('--ext', default='',
                    help='measure only these rule sets, e.g. sql,sh')
    ap.add_argument('--no-peer', action='store_true',
                    help='skip highlight')
    ap.add_argument('--max-files', type=int, default=100,
                    help='files per extension (default 100)')
    ap.add_argument('--max-bytes', type=int, default=128 * 1024,
                    help='bytes per file; longer ones are cut at a line end '
                    '(default 131072)')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    ap.add_argument('--top', type=int, default=5,
                    help='disagreement kinds shown per rule set (default 5)')
    ap.add_argument('--json', help='write the per-rule-set figures here')
    ap.add_argument('paths', nargs='*',
                    help='files or trees to measure on (default: %s)'
                    % ' '.join(DEFAULT_TREES))
    opts = ap.parse_args()

    opts.rules = os.path.abspath(opts.rules)
    opts.tinct = os.path.abspath(opts.tinct)
    if not os.access(opts.tinct, os.X_OK):
        sys.exit('rules_quality: no tinct binary at %s (make build)' % opts.tinct)
    if not opts.no_peer and not shutil.which('highlight'):
        sys.exit('rules_quality: highlight is missing (apt-get install '
                 'highlight), or pass --no-peer')
    exts = sorted(f[:-5] for f in os.listdir(opts.rules) if f.endswith('.conf'))
    if opts.ext:
        wanted = set(opts.ext.split(','))
        unknown = wanted - set(exts)
        if unknown:
            sys.exit('rules_quality: no rule file for %s in %s'
                     % (', '.join(sorted(unknown)), opts.rules))
        exts = [e for e in exts if e in wanted]
    legend_errors, unnamed = {}, {}
    for ext in exts:
        try:
            meanings, missing = read_legend(
                os.path.join(opts.rules, ext + '.conf'))
        except LegendError as e:
            legend_errors[ext] = str(e)
            continue
        COLOUR_CLASSES[ext] = legend_classes(meanings)
        if missing:
            unnamed[ext] = missing
    exts = [e for e in exts if e not in legend_errors and lexer_available(e)]

    started = time.monotonic()
    default_trees = not opts.paths
    found = find_files(opts.paths or DEFAULT_TREES, set(exts), default_trees)
    samples = choose_samples(found, opts.max_files, opts.max_bytes)
    for ext in exts:
        samples.setdefault(ext, [])
    jobs = [(ext, path, truncated, opts.tinct, opts.max_bytes, not opts.no_peer)
            for ext in sorted(samples) for path, truncated in samples[ext]]
    # Large files first, so that the pool does not wait on one at the end.
    jobs.sort(key=lambda j: -os.path.getsize(j[1]))

    scratch_root = tempfile.mkdtemp(prefix='tinct-rules-quality-')
    try:
        with multiprocessing.Pool(opts.jobs, _worker_init,
                                  (scratch_root, opts.rules,
                                   COLOUR_CLASSES)) as pool:
            results = pool.map(measure_file, jobs, chunksize=1)
    finally:
        shutil.rmtree(scratch_root, ignore_errors=True)
    results.sort(key=lambda r: (r['ext'], r['path']))
    elapsed = time.monotonic() - started
    figures = report(results, samples, opts, elapsed, sys.stdout)
    report_legends(legend_errors, unnamed, opts.rules, sys.stdout)
    figures['_legend_errors'] = legend_errors
    if opts.json:
        os.makedirs(os.path.dirname(os.path.abspath(opts.json)), exist_ok=True)
        with open(opts.json, 'w') as f:
            json.dump(figures, f, indent=1, sort_keys=True)
            f.write('\n')
    if legend_errors:
        sys.exit('rules_quality: %d rule files without a usable legend (listed '
                 'at the end of the report)' % len(legend_errors))


if __name__ == '__main__':
    main()
