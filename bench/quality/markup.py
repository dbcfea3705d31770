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
