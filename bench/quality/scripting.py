# Reference tables of the shell and scripting language rule sets (shell
# dialects, fish, PowerShell, batch files, Tcl, Vim script, awk, sed, m4,
# Rexx, Dockerfiles and the aliases of Perl, Ruby, Python, make and Lua),
# read by bench/rules_quality.py after its own.

# Extensions whose name Pygments does not know, or reads as another language.
LEXERS.update({
    # Shell dialects and dotfiles: bash reads them all.
    'bash': 'bash', 'ksh': 'bash', 'zsh': 'bash', 'bats': 'bash',
    'ebuild': 'bash', 'eclass': 'bash', 'bashrc': 'bash',
    'bash_profile': 'bash', 'bash_logout': 'bash', 'profile': 'bash',
    'zshrc': 'bash', 'zprofile': 'bash', 'zshenv': 'bash', 'zlogin': 'bash',
    'zlogout': 'bash', 'zsh-theme': 'bash', 'envrc': 'bash',
    'bash_aliases': 'bash', 'kshrc': 'bash', 'xinitrc': 'bash',
    'xprofile': 'bash',
    # .t is TADS 3 to Pygments; here it is Perl's test scripts.
    'pm': 'perl', 't': 'perl',
    'gemspec': 'ruby', 'rake': 'ruby', 'ru': 'ruby', 'builder': 'ruby',
    'podspec': 'ruby', 'thor': 'ruby', 'jbuilder': 'ruby', 'rbw': 'ruby',
    'pyi': 'python', 'pyw': 'python', 'gyp': 'python', 'gypi': 'python',
    'mak': 'make', 'make': 'make', 'am': 'make',
    'rockspec': 'lua',
    'vim': 'vim', 'vimrc': 'vim', 'gvimrc': 'vim', 'exrc': 'vim',
    'rexx': 'rexx', 'rex': 'rexx', 'rx': 'rexx',
})
PEER_SYNTAX.update({
    'bash': 'sh', 'ksh': 'sh', 'zsh': 'sh', 'bats': 'sh', 'ebuild': 'sh',
    'eclass': 'sh', 'bashrc': 'sh', 'bash_profile': 'sh',
    'bash_logout': 'sh', 'profile': 'sh', 'zshrc': 'sh', 'zprofile': 'sh',
    'zshenv': 'sh', 'zlogin': 'sh', 'zlogout': 'sh', 'zsh-theme': 'sh',
    'envrc': 'sh', 'bash_aliases': 'sh', 'kshrc': 'sh', 'xinitrc': 'sh',
    'xprofile': 'sh',
    'pm': 'perl', 't': 'perl',
    'gemspec': 'ruby', 'rake': 'ruby', 'ru': 'ruby', 'builder': 'ruby',
    'podspec': 'ruby', 'thor': 'ruby', 'jbuilder': 'ruby', 'rbw': 'ruby',
    'pyi': 'python', 'pyw': 'python', 'gyp': 'python', 'gypi': 'python',
    'mak': 'make', 'make': 'make', 'am': 'make', 'rockspec': 'lua',
    'vim': 'vimscript', 'vimrc': 'vimscript', 'gvimrc': 'vimscript',
    'exrc': 'vimscript',
})
# PerlLexer calls all that follows __END__ Comment.Preproc; it is the
# module's POD or data, text that perl does not run, as the pl rules read it.
PERL = ('pl', 'pm', 't')
TOKEN_OVERRIDES.update({e: {Comment.Preproc: 'comment'} for e in PERL})
def _perl_pod_read_as_code(text, tokens):
    # POD blocks (=head1 ... =cut) and all that follows __END__ or __DATA__
    # are no code to perl; where the lexer has lost its way before them (a
    # prototype such as ($$;$) can do it) it reads them as code.
    spans = [(m.start(), m.end()) for m in re.finditer(
        r'(?ms)^=[a-zA-Z]\w*.*?(?:^=cut\b[^\n]*|\Z)|^__(?:END|DATA)__\n.*', text)]
    out = []
    for s, t, v in tokens:
        if t in Comment or not v.strip():
            continue
        out += [(max(s, a), min(s + len(v), b)) for a, b in spans
                if s < b and a < s + len(v)]
    return out


def _perl_heredocs_read_as_code(text, tokens):
    # PerlLexer knows a heredoc only where the word is followed by ;? and the
    # line's end (print <<EOF;), and where no blank follows the <<. Perl
    # reads is($x, <<EOF, 'name');, print F << "EOM"; and the indented <<~EOF
    # as heredocs too; the lexer reads their text as code.
    out = []
    for m in re.finditer(r'<<(~?)([ \t]*)(["\']?)([A-Za-z_]\w*)\3([^\n]*)\n', text):
        if not m.group(1) + m.group(2) and re.fullmatch(r';?', m.group(5)):
            continue
        if m.group(2) and not m.group(3):
            continue  # << WORD with a blank is a shift
        end = re.compile(r'(?m)^[ \t]*%s$' % re.escape(m.group(4)))
        close = end.search(text, m.end())
        if close:
            out.append((m.end(), close.end()))
    return out


EXCLUSIONS += [
    (PERL, 'POD and the text after __END__ read as code',
     'PerlLexer reads them as code where it has lost its way before them',
     'sub substr ($$;$); ... __END__ / =head1 NAME', _perl_pod_read_as_code),
    (PERL, 'the text of a heredoc whose opening line goes on, read as code',
     'PerlLexer takes <<WORD for a heredoc only where ;? and the end of the '
     'line follow the word, and no blank the <<',
     "is($conf, <<EOF, 'name'); / print F << \"EOM\";",
     _perl_heredocs_read_as_code),
]

# The shell and its dialects, all read by BashLexer.
SHELL = ('sh',) + tuple(e for e, lexer in LEXERS.items()
                       if lexer == 'bash' and e != 'sh')


def _shell_double_quoted_heredocs(text, tokens):
    # BashLexer takes a heredoc's word bare, escaped or in single quotes
    # only: after <<"EOF" or <<- "_end_of_file_" it reads the heredoc's text
    # as commands (a #include line in it as a comment).
    out = []
    for m in re.finditer(r'<<-?[ \t]*"(\w+)"[^\n]*\n', text):
        close = re.compile(r'(?m)^[ \t]*%s$' % re.escape(m.group(1))).search(
            text, m.end())
        if close:
            out.append((m.end(), close.end()))
    return out


EXCLUSIONS += [
    (SHELL, 'the text of a heredoc opened with a double-quoted word, read as commands',
     'BashLexer knows the word of a heredoc bare, escaped or in single quotes only',
     'cat <<- "_end_of_file_" | cc -xc -', _shell_double_quoted_heredocs),
]

LIMITS += [
    (PERL, 'a heredoc with a word in lower case reads as code; one in capitals that is '
     'not listed ends at the first line holding only a word in capitals',
     'no back-references: only listed words (EOF, END, EOT, ...) close on their own '
     'word', 'print <<foo; ... foo'),
    (PERL, 'the rest of the line that opens a heredoc takes its colour, but for a '
     'comment at its end', 'the heredoc is one match from << to its closing word',
     "is($conf, <<EOF, 'name');"),
    (PERL, 'a # after a blank inside a string turns the rest of the line grey',
     'no look-behind: the comment rule, listed first, cannot see the quote before it',
     'print "a = 1 # one\\n";'),
    (PERL, 'a pattern after a word other than and, or, not, if, unless, split, grep, '
     'return reads as division; brackets nest one level deep',
     'no look-behind, and a pattern cannot count brackets', 'join /,/, @x / q{a{b{c}}}'),
]
LIMITS += [
    (SHELL, 'a # line inside a quoted string that spans lines reads as a comment',
     'a comment that begins a line cannot see the quote it stands in',
     "test_expect_success 'x' ' / # step one / '"),
    (SHELL, "a variable in a word in single quotes inside double quotes takes the "
     "string colour", 'no look-behind: the single-quote rule cannot see the double '
     'quote before it', '"no \'$opt\' flag"'),
    (SHELL, 'the ) that closes $( and $(( is plain',
     'a pattern cannot count the parentheses of the command inside',
     'x=$(date)'),
]

# The shell rules read the dotfiles by their extension (.bashrc is "bashrc"
# to tinct); the copies that skeleton directories keep are named dot.bashrc.
EXTRA_NAMES.update({
    'bashrc': ('.bashrc', 'dot.bashrc', 'bash.bashrc'),
    'bash_profile': ('.bash_profile', 'dot.bash_profile'),
    'bash_logout': ('.bash_logout', 'dot.bash_logout'),
    'profile': ('.profile', 'dot.profile'),
    'vimrc': ('.vimrc', 'vimrc', '_vimrc'),
    'gvimrc': ('.gvimrc', 'gvimrc', '_gvimrc'),
    'bash_aliases': ('.bash_aliases',),
    'xinitrc': ('.xinitrc', 'xinitrc'),
})

# --------------------------------------------------------------------------
# Vim script: scripts, and the startup files of Vim, gVim and vi.
VIM = ('vim', 'vimrc', 'gvimrc', 'exrc')
# highlight: kwa :call, :let, :set and the like, kwb :filetype
# and :syntax, kwc map commands and &options, kwd function calls.
PEER_KEYWORDS.update({'vimscript': {'kwa': 'keyword', 'kwb': 'keyword',
                                    'kwc': ('keyword', 'other')}})

# Commands that VimLexer's table lacks, so that it calls them text where
# they begin a statement: each with the shortest form Vim accepts.
_VIM_MISSING = {
    'echo': 'ec', 'echoerr': 'echoe', 'echohl': 'echoh', 'echomsg': 'echom',
    'echon': 'echon', 'echoconsole': 'echoc', 'echowindow': 'echow',
    'execute': 'exe', 'normal': 'norm', 'let': 'let', 'unlet': 'unl',
    'const': 'cons', 'eval': 'ev', 'highlight': 'hi', 'syntax': 'sy',
    'autocmd': 'au', 'augroup': 'aug', 'command': 'com',
    'delcommand': 'delc', 'nnoremap': 'nn', 'noremap': 'no',
    'substitute': 's', 'global': 'g', 'packadd': 'pa', 'doautocmd': 'do',
    'doautoall': 'doautoa', 'cnoremap': 'cno', 'vnoremap': 'vn',
    'xnoremap': 'xn', 'onoremap': 'ono', 'inoremap': 'ino',
    'tnoremap': 'tno', 'snoremap': 'snor', 'lnoremap': 'ln', 'nmap': 'nm',
    'vmap': 'vm', 'xmap': 'xm', 'imap': 'im', 'omap': 'om', 'cmap': 'cm',
    'smap': 'smap', 'lmap': 'lm', 'tmap': 'tma', 'unmap': 'unm',
    'nunmap': 'nun', 'vunmap': 'vu', 'xunmap': 'xu', 'iunmap': 'iu',
    'ounmap': 'ou', 'cunmap': 'cu', 'sunmap': 'sunm', 'mapclear': 'mapc',
    'iabbrev': 'ia', 'cabbrev': 'ca', 'unabbreviate': 'una',
    'lockvar': 'lockv', 'unlockvar': 'unlo', 'def': 'def', 'enddef': 'enddef',
    'var': 'var', 'vim9script': 'vim9s', 'export': 'export',
    'import': 'import',
}


def _vim_command_words():
    # Every form Vim accepts of each command in VimLexer's own table (its
    # lookup misses some of them), and of those it lacks.
    from pygments.lexers._vim_builtins import command
    pairs = [(full, short) for short, full in command if full.startswith(short)]
    pairs += list(_VIM_MISSING.items())
    return {full[:k] for full, short in pairs
            for k in range(len(short), len(full) + 1)}


_VIM_COMMANDS = _vim_command_words()


def _vim_missing_commands(text, tokens):
    out = []
    for s, t, v in tokens:
        if t is not Token.Text:
            continue
        for m in re.finditer(r'[A-Za-z0-9]+', v):
            word = m.group()
            if word not in _VIM_COMMANDS:
                continue
            at = s + m.start()
            before = text[text.rfind('\n', 0, at) + 1:at]
            if re.fullmatch(r'(?:[ \t:]*|.*\|[ \t:]*)', before):
                out.append((at, at + len(word)))
    return out


def _vim_scopes(text, tokens):
    return [(s, s + 1) for s, t, v in tokens
            if t in Keyword and len(v) == 1 and text[s + 1:s + 2] == ':']


LIMITS += [
    (VIM, 'a " after code is a comment only when no other " follows on its line',
     'whether it opens a string depends on the command before it', 'set nu " the "nu" option'),
    (VIM, 'a path between two slashes reads as a pattern',
     'a slash that opens a pattern cannot be told from one in a path',
     'set rtp+=~/.vim/after'),
    (VIM, 'a command in a continuation line reads as an argument',
     'a statement is known to begin only at the start of a line or after a |',
     '\\ | echo "x"'),
]
LIMITS += [
    (VIM, 'code after python3 << and lua <<, and text after =<<, that ends with '
     'another word than the usual ones reads as Vim script',
     'no back-references: only listed end words (EOF, END, PYEOF, ...) are known',
     'lua << LUACODE ... LUACODE'),
]
EXCLUSIONS += [
    (VIM, 'commands read as text where a statement begins',
     "VimLexer's list of commands lacks :echo, :execute, :normal, :autocmd, "
     ':highlight, the map commands and others, and its lookup of an '
     'abbreviation misses some that it has', 'echohl Error | echo "x"',
     _vim_missing_commands),
    (VIM, "a variable's scope read as a command",
     'VimLexer looks every word up in its list of commands, and g, s, b, '
     'w, t, l, a and v are abbreviations of some', 'let g:loaded = 1',
     _vim_scopes),
]

# --------------------------------------------------------------------------
# Tcl: modules (.tm), Tk programs (.tk) and Expect scripts (.exp) are Tcl.
TCL = ('tcl', 'tm', 'tk', 'exp')
LEXERS.update({e: 'tcl' for e in TCL})
PEER_SYNTAX.update({e: 'tcl' for e in TCL})
# highlight: kwa commands of Tcl and Tk, kwb $variables, kwc -options, kwd
# the names after ::.
PEER_KEYWORDS.update({'tcl': {'kwa': ('keyword', 'other')}})


def _tcl_brackets(text, tokens):
    # Brackets, braces, parentheses and the ; between commands.
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Keyword and v in ('{', '}', '[', ']', '(', ')', ';')]


def _tcl_escaped_quote_strings(text, tokens):
    # Where the lexer opens a string at the quote of \" outside one, it
    # reads on to the next quote, and from there on takes every opening
    # quote for a closing one and the other way round: the rest of the file
    # is no reading of Tcl.
    inside = False
    for s, t, v in tokens:
        if t in String:
            if not inside and v.startswith('"') and text[s - 1:s] == '\\':
                return [(s, len(text))]
            inside = True
        else:
            inside = False
    return []


def _tcl_numbers_as_names(text, tokens):
    return [(s, s + len(v)) for s, t, v in tokens
            if t in Name.Variable and re.fullmatch(r'[0-9]+(?:\.[0-9]+)?', v)]


LIMITS += [
    (TCL, 'a quote inside braces opens a string; a # after { in a braced list of data '
     'opens a comment', 'braces quote without a mark, and a pattern cannot count them',
     'regsub {"} $s {\\"} s'),
]
EXCLUSIONS += [
    (TCL, 'numbers read as names',
     'TclLexer reads every word inside parentheses, and the first of a '
     'bracket, as the name of a command', 'expr {wide(86400) % 60}',
     _tcl_numbers_as_names),
    (TCL, 'all that follows a string opened at an escaped quote',
     'TclLexer takes the quote of \\" outside a string for an opening one, '
     'and pairs every later quote the wrong way', 'regexp {=\\"([^"]*)\\"} $x',
     _tcl_escaped_quote_strings),
    (TCL, 'brackets and ; read as keywords',
     'TclLexer calls every bracket, brace and parenthesis that opens or '
     'closes a word, and the ; between commands, Keyword',
     'if {$x} { puts [f] }', _tcl_brackets),
]

# --------------------------------------------------------------------------
# Batch files. highlight: kwa control words, kwb commands, kwc %variables%,
# kwd :labels.
LEXERS.update({'bat': 'batch', 'cmd': 'batch'})
PEER_SYNTAX.update({'bat': 'bat', 'cmd': 'bat'})
PEER_KEYWORDS.update({'bat': {'kwa': 'keyword', 'kwb': 'keyword'}})
LIMITS += [
    (('bat', 'cmd'), "an if right after an if's condition takes no condition of its own: "
     'the command after the second reads as text',
     'no look-behind: a command is known only where one may begin, and an if '
     'with its condition is one match', 'if defined X if defined Y echo both'),
]

# --------------------------------------------------------------------------
# PowerShell. Data files (.psd1) are PowerShell hash tables.
PS = ('ps1', 'psm1', 'psd1')
LEXERS.update({e: 'powershell' for e in PS})
PEER_SYNTAX.update({e: 'ps1' for e in PS})
# highlight: kwa keywords, kwb cmdlets, kwc $variables, kwd -parameters.
PEER_KEYWORDS.update({'ps1': {'kwa': 'keyword'}})


def _ps_numbers(text, tokens):
    return [(s, s + len(v)) for s, t, v in tokens
            if t is Name and re.fullmatch(r'[0-9]+', v)]


def _ps_help_keywords(text, tokens):
    return [(s, s + len(v)) for s, t, v in tokens if t in String.Doc]


EXCLUSIONS += [
    (PS, 'numbers read as names',
     'PowerShellLexer has no rule for numbers and calls them Name',
     '$retries = 3', _ps_numbers),
    (PS, 'the keywords of comment-based help read as strings',
     'PowerShellLexer calls .SYNOPSIS and the like String.Doc; they are '
     'words of the comment they stand in', '<# .SYNOPSIS ... #>',
     _ps_help_keywords),
]
LIMITS += [
    (PS, 'code in $(...) inside a double-quoted string takes the string colour',
     'a pattern cannot count the parentheses of the code inside',
     '"at $(Get-Date -Format s)"'),
    (PS, 'a # after a blank inside a string turns the rest of the line grey',
     'no look-behind: the comment rule cannot see the quote before it',
     '"# of items: $n"'),
]

# --------------------------------------------------------------------------
# awk. highlight: kwa keywords, kwb built-in functions and variables.
PEER_SYNTAX.update({'awk': 'awk'})
PEER_KEYWORDS.update({'awk': {'kwa': 'keyword', 'kwb': ('keyword', 'other')}})
LIMITS += [
    (('awk',), 'a slash after a blank opens a regular expression when no blank '
     'follows it', 'no look-behind: what came before the slash is not known',
     'n = a /2/ 1'),
]

# --------------------------------------------------------------------------
# sed. highlight has no definition for it.
LEXERS.update({'sed': 'sed'})
LIMITS += [
    (('sed',), 'an s or y command with an unusual delimiter reads as letters; the '
     'closing delimiters and flags take the pattern colour',
     'no back-references: each delimiter is an alternative of its own, and the '
     'command is one match', 's{a{b{ / s/a/b/g'),
]

# --------------------------------------------------------------------------
# Rexx. highlight: kwa instructions, kwb built-in functions.
PEER_SYNTAX.update({'rexx': 'rexx', 'rex': 'rexx', 'rx': 'rexx'})
PEER_KEYWORDS.update({'rexx': {'kwa': 'keyword'}})
LIMITS += [
    (('rexx', 'rex', 'rx'), 'a comment inside a comment ends the outer one',
     'a pattern cannot count nesting', '/* a /* b */ c */'),
]

# --------------------------------------------------------------------------
# fish. highlight has no definition for it.
LEXERS.update({'fish': 'fish'})
LIMITS += [
    (('fish',), '$ inside single-quoted strings that start mid-word',
     'a quote is known only at the start of a word', "x'$1'"),
]

# --------------------------------------------------------------------------
# m4 and autoconf: Pygments has no lexer for m4, nor highlight a definition.
NO_LEXER += ('m4', 'ac')
LIMITS += [
    (('m4', 'ac'), "the shell's words inside quoted text (a message's if) read as keywords",
     "m4's [ ] quotes nest, which a pattern cannot count", 'AC_DEFINE([X], [1], [Define if found.])'),
]

# --------------------------------------------------------------------------
# Dockerfiles named *.dockerfile. highlight: kwa instructions.
LEXERS.update({'dockerfile': 'docker'})
PEER_SYNTAX.update({'dockerfile': 'docker'})
PEER_KEYWORDS.update({'docker': {'kwa': 'keyword'}})
EXTRA_NAMES.update({'dockerfile': ('Dockerfile', 'Containerfile')})
LIMITS += [
    (('dockerfile',), 'heredocs with other words than the usual ones read as instructions',
     'no back-references: only listed words (EOF, EOT, END, ...) are known',
     'RUN <<BUILD ... BUILD'),
]
