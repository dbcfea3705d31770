# Reference tables of the configuration, data and repository file rule sets,
# read by bench/rules_quality.py after its own.

# systemd units: IniLexer reads them by file name, keys as Name.Attribute and
# every value as String, as it reads INI; the same readings apply to them.
SYSTEMD = ('service', 'socket', 'timer', 'target', 'mount', 'automount',
           'path', 'slice', 'network', 'netdev', 'link', 'swap', 'scope')
LEXERS.update({e: 'ini' for e in SYSTEMD})
# Desktop entries are the format systemd units are modelled on; Pygments has
# no lexer of their own, and IniLexer reads them as they are written.
LEXERS.update({'desktop': 'ini'})
PEER_SYNTAX.update({e: 'ini' for e in SYSTEMD + ('desktop',)})
TOKEN_OVERRIDES.update({e: {Name.Attribute: 'keyword'}
                        for e in SYSTEMD + ('desktop',)})
EXCLUSIONS += [
    (SYSTEMD + ('desktop',), 'unquoted values',
     'IniLexer calls every value String, numbers and booleans too',
     'Restart=no', _ini_plain_values),
]


def _mid_line_comments(text, tokens):
    # Comment tokens that do not begin their line.
    out = []
    for s, t, v in tokens:
        if t in Comment:
            line_start = text.rfind('\n', 0, s) + 1
            if text[line_start:s].strip():
                out.append((s, s + len(v)))
    return out


EXCLUSIONS += [
    (SYSTEMD + ('desktop',), 'a ; or # inside a value read as a comment',
     'IniLexer ends a value at them; systemd and desktop entries take a '
     'comment only at the start of a line, and ; separates list items',
     'MimeType=text/plain;text/x-c;', _mid_line_comments),
]

# Keys of .properties files, as for INI: PropertiesLexer calls them
# Name.Attribute; every value is String, as Java reads it.
TOKEN_OVERRIDES.update({'properties': {Name.Attribute: 'keyword'}})

# pkg-config files hold no strings: PkgConfigLexer calls the ${ and } of a
# reference String.Interpol and the name between them Name.Attribute, as it
# calls the name where it is defined; the whole reference is the variable.
TOKEN_OVERRIDES.update({'pc': {String.Interpol: 'other'}})


def _pc_after_blank_end(text, tokens):
    # Lines read on in a field's value: after a field line (or a line read
    # on) that ends in a blank without a comment on it.
    out, pos, carried = [], 0, False
    for line in text.splitlines(keepends=True):
        body = line.rstrip('\n')
        if carried:
            out.append((pos, pos + len(body)))
        in_value = carried or re.match(r'[\w.]+:', body) is not None
        carried = (in_value and line.endswith('\n') and body[-1:] in (' ', '\t')
                   and '#' not in body)
        pos += len(line)
    return out


EXCLUSIONS += [
    (('pc',), 'the line after a field line that ends in a blank',
     "PkgConfigLexer's blanks in a value take the line end with them, and it "
     'reads the next line as the value of the field before',
     'Requires: (and a blank) / Libs: -lz', _pc_after_blank_end),
]

# Certificates, keys and requests are the armour AsciiArmorLexer reads as
# .pem, under other names.
LEXERS.update({'pem': 'asc', 'crt': 'asc', 'key': 'asc', 'csr': 'asc',
               'cer': 'asc', 'asc': 'asc'})


def _armour_lost(text, tokens):
    # From the first header name that runs over a line end to the end.
    for s, t, v in tokens:
        if t in Name.Attribute and '\n' in v:
            return [(s, len(text))]
    return []


EXCLUSIONS += [
    (('pem', 'crt', 'key', 'csr', 'cer', 'asc'),
     'all after a header name read over line ends',
     "AsciiArmorLexer's header pattern runs over lines to the next colon, "
     'swallowing the END line (a certificate bundle with "# Issuer:" notes '
     'between the blocks); it reads everything after as block text',
     '-----END CERTIFICATE----- / # Issuer: CN=...', _armour_lost),
]

# PostgreSQL extension control files (.control; Debian's control files have
# no extension, so DebianControlLexer never applies) are INI without
# sections: key = 'value' lines and # comments, which IniLexer reads, keys
# as Name.Attribute and every value as String as in INI.
LEXERS.update({'control': 'ini'})
PEER_SYNTAX.update({'control': 'ini'})
TOKEN_OVERRIDES.update({'control': {Name.Attribute: 'keyword'}})
EXCLUSIONS += [
    (('control',), 'unquoted values',
     'IniLexer calls every value String, numbers and booleans too',
     'relocatable = true', _ini_plain_values),
]

# APT's one-line sources; dpkg's lists of installed files share the
# extension, and SourcesListLexer reads their paths as Error, which leaves
# them out.
LEXERS.update({'list': 'sourceslist'})

# HCL files of other tools and Terraform's variable files: TerraformLexer
# reads them, as HCL is its language.
LEXERS.update({'tf': 'terraform', 'hcl': 'terraform', 'tfvars': 'terraform'})
PEER_SYNTAX.update({'tf': 'hcl', 'hcl': 'hcl', 'tfvars': 'hcl'})

# .htaccess files are Apache's configuration, which ApacheConfLexer reads
# (by the name .htaccess, not by the extension alone).
LEXERS.update({'htaccess': 'apacheconf'})
PEER_SYNTAX.update({'htaccess': 'httpd'})

# .def files here are C preprocessor lists (LLVM's, GCC's): macro calls, one
# per entry, between #if lines; Pygments guesses a Singularity recipe.
LEXERS.update({'def': 'c'})
PEER_SYNTAX.update({'def': 'c'})

# .x files here are rpcgen interface definitions, C declarations with
# program blocks, and GNU ld's linker scripts, whose comments, numbers and
# braces are C's: CLexer reads both.
LEXERS.update({'x': 'c'})
PEER_SYNTAX.update({'x': 'c'})

# Where these rule files cannot follow their formats (the comments of each
# rule file say more); counted like any other disagreement.
LIMITS += [
    (SYSTEMD + ('desktop', 'theme'), 'a quoted string ends with its line, even where a '
     'backslash carries the line on', 'strings are kept to one line, so that a quote left '
     'open cannot run on', 'ExecStart=/bin/sh -c "a \\ / b"'),
    (('properties',), 'an escaped backslash at the end of a line carries the value on; '
     'a comment line inside a carried value is grey', "the backslashes before a line's end "
     'cannot be counted', 'path=C:\\\\'),
    (('pem', 'crt', 'key', 'csr', 'cer', 'asc'), 'a header with an unlisted name reads as '
     "block text; a signed message's dash-escaped lines read as notes",
     'the first lines of a block cannot be told from the lines outside it', 'X-Note: 1'),
    (('def', 'x'), 'a quote in a comment after code reads as a string',
     'no look-behind: only a comment that begins a line is known to lie outside a string',
     'X(1) // "a'),
    (('conf', 'cf'), 'a " #" or " ;" inside a quoted string turns grey from there; '
     'booleans and numbers are coloured only as a whole value or after a blank',
     'comments come before strings, and a pattern cannot see that it is inside one',
     'motd = "a # b"'),
    (('env',), 'the first word of each further line of a quoted value that spans lines '
     'reads as a name', 'the name rules come first, so that the value rule can take a '
     'name as its anchor', 'A="x / y z"'),
    (('nix',), 'a " or \'\' inside a comment after code opens a string; a string inside '
     '${ } inside a string ends the outer one', 'strings and comments can step over only '
     'what an earlier rule coloured', 'x = 1; # 12" disk'),
    (('tf', 'hcl', 'tfvars', 'tofu', 'nomad'), 'heredocs with other words than the usual '
     'ones, or holding <<, read as code; a quote in a comment after code opens a string',
     'no back-references: only listed words (EOF, EOT, EOH, ...) are known',
     '<<BANNER ... BANNER'),
    (('td',), 'a nested block comment is read from its inner opener',
     'a pattern cannot count nesting', '/* a /* b */ c */'),
    (('feature',), 'keywords of languages other than English, French, German and Spanish '
     'are plain', 'each language is a list of its own words', '# language: nl'),
]

# deb822 files: DebianControlLexer reads Debian's control files (named
# control, without an extension), whose format these share.
LEXERS.update({'dsc': 'debcontrol', 'changes': 'debcontrol', 'sources': 'debcontrol'})
EXCLUSIONS += [
    (('dsc', 'changes', 'sources'), 'field values',
     'DebianControlLexer calls every value String, as IniLexer does',
     'Urgency: medium', _plain_string_tokens),
]
