# Reference tables of the markup, documentation, template and web front-end
# rule sets, read by bench/rules_quality.py after its own.

# XML dialects under names of their own, read by the xml rules: Pygments
# guesses only some of them (.xsl, .xsd, .rss, .wsdl) by file name.
XML_DIALECTS = ('pom', 'xsl', 'xslt', 'xsd', 'its', 'rss', 'atom', 'plist',
                'csproj', 'vbproj', 'props', 'targets', 'xaml', 'wsdl',
                'kml', 'glade', 'ui')
LEXERS.update({e: 'xml' for e in XML_DIALECTS})
PEER_SYNTAX.update({e: 'xml' for e in XML_DIALECTS})

# reStructuredText: RstLexer calls the text after .. (a comment)
# Comment.Preproc; it is the language's comment.
TOKEN_OVERRIDES.update({'rst': {Comment.Preproc: 'comment'}})
# Name.Tag is what it calls hyperlink targets (.. _name:), footnote and
# citation labels and <...> URIs: all of them link markup.
TOKEN_OVERRIDES['rst'][Name.Tag] = 'link'

_RST_CODE = re.compile(
    r'^( *\.\.)(\s*)((?:source)?code(?:-block)?)(::)([ \t]*)([^\n]+)'
    r'(\n[ \t]*\n)([ \t]+)(.*)(\n)((?:(?:\8.*)?\n)+)', re.M)


def _rst_lexed_code(text, tokens):
    # The bodies of code directives whose language Pygments has a lexer for
    # (its own pattern for them, so that the same bodies are left out).
    out = []
    for m in _RST_CODE.finditer(text):
        try:
            pygments.lexers.get_lexer_by_name(m.group(6).strip())
        except pygments.util.ClassNotFound:
            continue
        out.append((m.start(8), m.end(11)))
    return out


def _rst_references(text, tokens):
    # `text <uri>`_, `name`_, `name`__ and [label]_ references.
    return [(m.start(), m.end()) for m in re.finditer(
        r'`[^`\n]+`__?|\[[^\]\n]+\]_', text)]


EXCLUSIONS += [
    (('rst',), 'code in code directives that name a language',
     'RstLexer colours it as that language; the rules show it as code',
     '.. code-block:: python', _rst_lexed_code),
    (('rst',), 'hyperlink references read as literal text',
     'RstLexer gives `name <uri>`_ and [1]_ the String of ``literals``',
     '`docs <https://example.org>`_', _rst_references, 'string'),
]
# Number is what it calls bullets and enumerators (-, *, 1., #.): list
# markers, which MarkdownLexer calls Keyword.
TOKEN_OVERRIDES['rst'][Number] = 'keyword'

LIMITS += [
    (('rst',), 'a literal block indented more than 24 columns reads as text',
     'an indentation cannot be matched back: one alternative per depth',
     'text:: / (25 spaces)code'),
    (('rst',), 'the line that opens a literal block is plain, its inline markup too',
     'a pattern cannot leave the line to the later rules and colour only the block',
     'Run ``x`` like this::'),
    (('rst',), 'a comment in an indented block runs to the end of that block',
     "one line's indentation cannot be compared with another's", '   .. note / more'),
]

# troff: man pages and macro files. GroffLexer reads every name the dot
# starts as Keyword, the arguments after it as String and Number, escapes as
# String.Escape.
ROFF = ('roff', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'man', '1p', '3p',
        '3pm', 'tmac', 'ms', 'mom', 'mdoc', 'nroff', 'troff', 'groff')
LEXERS.update({e: 'groff' for e in ROFF})


def _roff_long_escapes(text, tokens):
    # What GroffLexer's \x[...] escape takes past its first ]: its .* runs
    # to the last ] of the line (\f[CR]code\f[R] is read as one escape).
    out = []
    for s, t, v in tokens:
        if t in String.Escape and len(v) > 3 and v[2] == '[':
            end = v.find(']')
            if end + 1 < len(v):
                out.append((s + end + 1, s + len(v)))
    return out


EXCLUSIONS += [
    (ROFF, 'text after an escape with a bracketed name, to the last ] of the line',
     'GroffLexer reads \\f[CR]code\\f[R] as one escape: its \\x[...] pattern is greedy',
     '\\f[CR]keytool \\-list\\f[R]', _roff_long_escapes),
]


def _roff_glyphs(text, tokens):
    # The name and ] of a \[name] glyph.
    return [(m.start() + 2, m.end()) for m in re.finditer(
        r'\\\[[^\]\n]*\]', text)]


EXCLUSIONS += [
    (ROFF, 'the name of a \\[name] glyph',
     'GroffLexer takes only the \\[ for the escape and the name for text',
     '\\[lB]option\\[rB]', _roff_glyphs, 'other'),
]


def _roff_spaced_requests(text, tokens):
    # The name of a request written with blanks after its dot.
    return [(m.start(1), m.end(1)) for m in re.finditer(
        r'(?m)^[.\'][ \t]+([A-Za-z0-9_][^\s\\]*)', text)]


EXCLUSIONS += [
    (ROFF, 'request names after blanks',
     'GroffLexer takes a name only straight after the dot, and reads .  if as '
     'an argument; troff allows blanks there, and macro files indent with them',
     '.  if \\n[x] .tm ok', _roff_spaced_requests, 'string'),
]


def _roff_long_names(text, tokens):
    # What follows the letters, digits and _ of a request's name.
    return [(m.start(1), m.end(1)) for m in re.finditer(
        r'(?m)^[.\'][ \t]*[A-Za-z0-9_]+([^\s\\A-Za-z0-9_][^\s\\]*)', text)]


EXCLUSIONS += [
    (ROFF, 'request and macro names past their letters and digits',
     'GroffLexer ends a name at the first other character and reads the rest '
     'as an argument; troff names run to a blank', '.www:url', _roff_long_names,
     'string'),
]

LIMITS += [
    (ROFF, 'an .ig block reads as a request and its text, not as a comment',
     'its end (.. or the .ig argument) cannot be matched back', '.ig / text / ..'),
]

# POD: Pygments has no lexer of its own for it (PerlLexer reads a whole
# .pod file as one comment) and highlight no definition.
NO_LEXER += ('pod',)

# TeX: TexLexer reads .tex by name; classes, packages and docstrip sources
# are the same language.
TEX = ('tex', 'sty', 'cls', 'dtx', 'ltx', 'ins')
LEXERS.update({e: 'tex' for e in TEX})
PEER_SYNTAX.update({e: 'tex' for e in TEX})


def _tex_verbatim(text, tokens):
    # The text of verbatim environments and \verb.
    return [(m.start(), m.end()) for m in re.finditer(
        r'(?s)\\begin\{(verbatim|lstlisting|minted|Verbatim)\}.*?\\end\{\1\}'
        r'|\\verb\*?([^A-Za-z\s*]).*?\2', text)]


EXCLUSIONS += [
    (TEX, 'verbatim text', 'TexLexer reads it as TeX, % lines as comments',
     '\\begin{verbatim} % shown as typed', _tex_verbatim),
]

# BibTeX: BibTeXLexer reads .bib by name; highlight calls it bibtex.
PEER_SYNTAX.update({'bib': 'bibtex'})

# gettext catalogues: GettextLexer calls msgid, msgstr and the like
# Name.Variable; they are the format's only keywords.
TOKEN_OVERRIDES.update({e: {Name.Variable: 'keyword'} for e in ('po', 'pot')})
PEER_SYNTAX.update({'po': 'po', 'pot': 'po'})

# Templates: HTML with the tags of a template language. Pygments reads ERB
# as RHTML, Jinja and Django as HTML+Django and Handlebars as
# HTML+Handlebars; it has no lexer for EJS, Mustache, Vue or Svelte.
LEXERS.update({'erb': 'rhtml', 'rhtml': 'rhtml', 'tt': 'rhtml',
               'jinja': 'html+django', 'j2': 'html+django',
               'jinja2': 'html+django', 'njk': 'html+django',
               'hbs': 'html+handlebars', 'handlebars': 'html+handlebars'})
NO_LEXER += ('ejs', 'mustache', 'vue', 'svelte')

# Less and Sass: LessCssLexer and SassLexer read them by name; highlight has
# less and styl definitions. Pygments has no lexer for Stylus.
PEER_SYNTAX.update({'less': 'less', 'styl': 'styl'})
TOKEN_OVERRIDES.update({e: dict(TOKEN_OVERRIDES['scss']) for e in ('less', 'sass')})
# SassLexer calls property names Name.Attribute, where CssLexer has Keyword.
TOKEN_OVERRIDES['sass'][Name.Attribute] = 'keyword'
NO_LEXER += ('styl',)

# CoffeeScript: CoffeeScriptLexer reads it by name; highlight calls it coffee.
PEER_SYNTAX.update({'coffee': 'coffee'})

# GraphQL: Pygments 2.14 has no lexer for it, highlight no definition.
NO_LEXER += ('graphql', 'gql')

# AsciiDoc and RDoc: neither Pygments nor highlight has a reader for them.
NO_LEXER += ('adoc', 'asciidoc', 'rdoc')

# Markdown under its other names reads as md does, with md's readings.
MD_NAMES = ('markdown', 'mdown', 'mkd')
LEXERS.update({e: 'markdown' for e in MD_NAMES})
PEER_SYNTAX.update({e: PEER_SYNTAX['md'] for e in MD_NAMES})
TOKEN_OVERRIDES.update({e: dict(TOKEN_OVERRIDES['md']) for e in MD_NAMES})
EXCLUSIONS += [(MD_NAMES,) + tuple(e[1:]) for e in EXCLUSIONS if e[0] == ('md',)]
LIMITS += [(MD_NAMES,) + tuple(e[1:]) for e in LIMITS if e[0] == ('md',)]

LIMITS += [
    (('erb', 'rhtml', 'tt', 'jinja', 'j2', 'jinja2', 'njk', 'hbs', 'handlebars'),
     "a template tag's code is one colour but for its first string (all of it "
     'in Handlebars)',
     'a string is told from the code around it only by a rule that takes the '
     "tag's text before it, and one rule a string would cost a pass each",
     '<%= f "a", "b" %>'),
    (('coffee',), 'a # after a blank inside a string starts a comment',
     'no look-behind: a pattern cannot see that a quote is still open',
     '"issue #3"'),
    (('tex', 'sty', 'cls', 'dtx', 'ltx', 'ins'),
     '\\verb with an unusual delimiter reads as TeX',
     'no back-references: only the usual delimiters are listed', '\\verb;x;'),
    (('pug', 'jade'), 'lines indented under a comment or a dot block read as template lines',
     "one line's indentation cannot be compared with another's", '//- / (indented text)'),
    (('sass',), 'an indented comment reads as a comment only on its first line',
     "one line's indentation cannot be compared with another's", '/* / (indented text)'),
]
