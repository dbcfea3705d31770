# Reference tables of the markup, documentation, template and web front-end
# rule sets, read by bench/rules_quality.py after its own.

# XML dialects under names of their own, read by the xml rules: Pygments
# guesses only some of them (.xsl, .xsd, .rss, .wsdl) by file name.
XML_DIALECTS = ('pom', 'xsl', 'xslt', 'xsd', 'its', 'rss', 'atom', 'plist',
                'csproj', 'vbproj', 'props', 'targets', 'xaml', 'wsdl',
                'kml', 'glade', 'ui')
LEXERS.update({e: 'xml' for e in XML_DIALECTS})
PEER_SYNTAX.update({e: 'xml' for e in XML_DIALECTS})
