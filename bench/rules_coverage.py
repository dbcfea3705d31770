#!/usr/bin/python3
"""Measures how many of a system's text files the rule library colours.

tinct picks its rules by name alone: the extension, from the last dot of the
file's name (`.profile` -> `profile`, `README.MD` -> `MD`), names
`config/<ext>.conf`. This walks some trees, finds the text files (regular,
non-empty, no NUL byte in the first 4 KiB), and reports the share of them whose
name has a rule file in the library, next to the share that Debian's `bat` and
`highlight` would recognise by name, each by its own list: bat by
`--list-languages` (extensions, whole file names and globs), highlight by its
filetypes.conf (extensions and file names) and its language definitions, which
it also finds by extension. Both peers can look at a first line as well (a
shebang); that is left out, tinct having no such guess. Then it lists the most
frequent extensions that have no rule file yet, and the most frequent names
without any extension, with whether the peers know them: what to write next.

Symbolic links are followed, and every file and directory is counted once by
(device, inode); where a file is reached under several names, its own name (not
a link's) is the one judged. Pseudo file systems (/proc, /sys, /dev, /run) are
never entered.

Usage: bench/rules_coverage.py [--rules DIR] [--top N] [--json OUT] [TREE...]
"""

import argparse
import collections
import glob
import json
import os
import re
import shutil
import stat
import subprocess
import sys

DEFAULT_TREES = ('/usr/share', '/usr/include', '/usr/lib/python3', '/etc')
SKIP_TREES = ('/proc', '/sys', '/dev', '/run')
TEXT_PROBE = 4096
# Each peer's language for plain text colours nothing; a file it reads as
# that is not one it colours.
PLAIN_BAT = 'Plain Text'
PLAIN_HIGHLIGHT = 'txt'

HIGHLIGHT_FILETYPES = '/etc/highlight/filetypes.conf'
HIGHLIGHT_LANGDEFS = '/usr/share/highlight/langDefs'

# bat judges a name again without these endings (backups and package
# manager leftovers: a file.conf.dpkg-old is read as file.conf). Its list of
# languages does not print them; these are the ones bat 0.22 was seen to strip
# (x.py<ending> coloured as Python), where .swp and .tmp are not.
BAT_IGNORED_SUFFIXES = ('~', '.bak', '.old', '.orig', '.dpkg-dist', '.dpkg-old',
                        '.ucf-dist', '.ucf-new', '.ucf-old', '.rpmnew',
                        '.rpmorig', '.rpmsave', '.in')


# --------------------------------------------------------------------------
# tinct: the extension as main.cc's extensionOf cuts it, and whether the
# library has a file (or a link to one) for it.
def tinct_extension(name):
    dot = name.rfind('.')
    return None if dot < 0 else name[dot + 1:]


class Tinct:
    def __init__(self, rules):
        self.rules = rules
        self.cache = {}

    def covers(self, name):
        ext = tinct_extension(name)
        if ext is None:
            return False
        if ext not in self.cache:
            # exists() follows links: a dangling alias colours nothing.
            self.cache[ext] = os.path.exists(
                os.path.join(self.rules, ext + '.conf'))
        return self.cache[ext]

    def count(self):
        names = [f for f in os.listdir(self.rules) if f.endswith('.conf')]
        links = sum(1 for f in names
                    if os.path.islink(os.path.join(self.rules, f)))
        return len(names) - links, links


# --------------------------------------------------------------------------
# bat: a glob (an item holding / or *) is matched against the whole path and
# against the file name, case-insensitively, * not crossing a /; any other
# item is compared, ignoring case, with the whole file name and then with the
# extension as Rust's Path cuts it (none for a name whose only dot leads).
def glob_to_regex(pattern):
    out, i = [], 0
    while i < len(pattern):
        c = pattern[i]
        if pattern.startswith('**/', i):
            out.append('(?:.*/)?')
            i += 3
            continue
        if pattern.startswith('**', i):
            out.append('.*')
            i += 2
            continue
        if c == '*':
            out.append('[^/]*')
        elif c == '?':
            out.append('[^/]')
        elif c == '[':
            j = pattern.find(']', i + 1)
            if j < 0:
                out.append(re.escape(c))
            else:
                body = pattern[i + 1:j]
                if body.startswith('!'):
                    body = '^' + body[1:]
                out.append('[' + body.replace('\\', '\\\\') + ']')
                i = j
        else:
            out.append(re.escape(c))
        i += 1
    return re.compile(''.join(out), re.I | re.S)


class Bat:
    def __init__(self, program):
        proc = subprocess.run([program, '--list-languages'], check=True,
                              capture_output=True, text=True)
        self.version = subprocess.run(
            [program, '--version'], capture_output=True,
            text=True).stdout.split()[1:2] or ['?']
        self.version = self.version[0]
        self.names = set()
        self.globs = []
        self.languages = 0
        for line in proc.stdout.splitlines():
            language, sep, items = line.rpartition(':')
            if not sep:
                continue
            if language == PLAIN_BAT:
                continue
            self.languages += 1
            for item in items.split(','):
                item = item.strip()
                if not item:
                    continue
                if '/' in item or '*' in item or '?' in item:
                    self.globs.append(glob_to_regex(item))
                else:
                    self.names.add(item.lower())
        self.cache = {}

    def _by_name(self, name):
        if name.lower() in self.names:
            return True
        dot = name.rfind('.')
        if dot > 0 and name[dot + 1:].lower() in self.names:
            return True
        for suffix in BAT_IGNORED_SUFFIXES:
            if name.endswith(suffix) and len(name) > len(suffix):
                return self._by_name(name[:-len(suffix)])
        return False

    def covers(self, path, name):
        for g in self.globs:
            if g.fullmatch(path) or g.fullmatch(name):
                return True
        if name not in self.cache:
            self.cache[name] = self._by_name(name)
        return self.cache[name]


# --------------------------------------------------------------------------
# highlight: the suffix is what follows the last dot, or the whole name when
# there is none (so `makefile` can be listed as an extension); a listed file
# name wins, then the suffix in lower case as a listed extension, then as the
# name of a language definition.
class Highlight:
    LIST = re.compile(r'(Extensions|Filenames)\s*=\s*\{([^}]*)\}', re.S)

    def __init__(self, program, filetypes, langdefs):
        self.version = '?'
        out = subprocess.run([program, '--version'], capture_output=True,
                             text=True).stdout
        m = re.search(r'version\s+(\S+)', out)
        if m:
            self.version = m.group(1)
        self.extensions = set()
        self.filenames = set()
        with open(filetypes, encoding='utf-8', errors='replace') as f:
            text = re.sub(r'--[^\n]*', '', f.read())
        for entry in re.split(r'\bLang\s*=\s*', text)[1:]:
            if entry.startswith('"%s"' % PLAIN_HIGHLIGHT):
                continue
            for kind, items in self.LIST.findall(entry):
                words = re.findall(r'"([^"]*)"', items)
                if kind == 'Extensions':
                    self.extensions.update(words)
                else:
                    self.filenames.update(words)
        self.langdefs = {os.path.basename(p)[:-5] for p in
                         glob.glob(os.path.join(langdefs, '*.lang'))}
        self.langdefs.discard(PLAIN_HIGHLIGHT)
        self.cache = {}

    def covers(self, name):
        if name not in self.cache:
            dot = name.rfind('.')
            suffix = (name if dot < 0 else name[dot + 1:]).lower()
            self.cache[name] = (name in self.filenames
                                or suffix in self.extensions
                                or suffix in self.langdefs)
        return self.cache[name]


# --------------------------------------------------------------------------
# Walking the trees.
def inside(path, trees):
    return any(path == t or path.startswith(t + os.sep) for t in trees)


def walk(root, seen_dirs):
    """Yields (path, name, via_link, stat) for every regular non-empty file
    under root, links followed, each directory entered once."""
    root = os.path.abspath(root)
    try:
        st = os.stat(root)
    except OSError:
        return
    if stat.S_ISREG(st.st_mode):
        if st.st_size:
            yield root, os.path.basename(root), os.path.islink(root), st
        return
    if inside(os.path.realpath(root), SKIP_TREES):
        return
    seen_dirs.add((st.st_dev, st.st_ino))
    stack = [root]
    while stack:
        d = stack.pop()
        try:
            entries = sorted(os.scandir(d), key=lambda e: e.name)
        except OSError:
            continue
        subdirs = []
        for e in entries:
            try:
                link = e.is_symlink()
                st = os.stat(e.path) if link else e.stat(follow_symlinks=False)
            except OSError:
                continue
            if stat.S_ISDIR(st.st_mode):
                key = (st.st_dev, st.st_ino)
                if key in seen_dirs:
                    continue
                real = os.path.realpath(e.path) if link else e.path
                if inside(real, SKIP_TREES):
                    continue
                seen_dirs.add(key)
                subdirs.append(e.path)
            elif stat.S_ISREG(st.st_mode) and st.st_size:
                yield e.path, e.name, link, st
        stack.extend(reversed(subdirs))


_text_cache = {}


def is_text(path, key):
    if key not in _text_cache:
        try:
            with open(path, 'rb') as f:
                _text_cache[key] = b'\0' not in f.read(TEXT_PROBE)
        except OSError:
            _text_cache[key] = None  # unreadable: neither text nor not
    return _text_cache[key]


def collect(root):
    """The text files under root, one (path, name, via_link) per (device,
    inode), and the number of files that could not be read."""
    files = {}
    for path, name, link, st in walk(root, set()):
        key = (st.st_dev, st.st_ino)
        old = files.get(key)
        # A file's own name before a link's; otherwise the first in walk order.
        if old is None or (old[2] and not link):
            files[key] = (path, name, link)
    text, unreadable = {}, 0
    for key, (path, name, link) in files.items():
        ok = is_text(path, key)
        if ok is None:
            unreadable += 1
        elif ok:
            text[key] = (path, name, link)
    return text, unreadable


# --------------------------------------------------------------------------
def share(n, total):
    return '-' if not total else '%.1f%%' % (100.0 * n / total)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap.add_argument('--rules', default=os.path.join(top, 'examples', 'config'),
                    help='rule directory (default: the bundled library)')
    ap.add_argument('--top', type=int, default=30,
                    help='extensions and names listed (default 30)')
    ap.add_argument('--json', help='write the figures here')
    ap.add_argument('trees', nargs='*',
                    help='trees to count (default: %s)' % ' '.join(DEFAULT_TREES))
    opts = ap.parse_args()
    trees = opts.trees or list(DEFAULT_TREES)
    if not os.path.isdir(opts.rules):
        sys.exit('rules_coverage: no rule directory %s' % opts.rules)
    bat_program = shutil.which('batcat') or shutil.which('bat')
    if not bat_program or not shutil.which('highlight'):
        sys.exit('rules_coverage: needs bat and highlight (apt-get install bat '
                 'highlight)')
    if not os.path.isfile(HIGHLIGHT_FILETYPES):
        sys.exit('rules_coverage: no %s' % HIGHLIGHT_FILETYPES)

    tinct = Tinct(opts.rules)
    bat = Bat(bat_program)
    hl = Highlight('highlight', HIGHLIGHT_FILETYPES, HIGHLIGHT_LANGDEFS)

    rows = []
    everything = {}
    for tree in trees:
        text, unreadable = collect(tree)
        text_links = {k: v[2] for k, v in text.items()}
        counts = collections.Counter()
        for key, (path, name, _) in text.items():
            counts['tinct'] += tinct.covers(name)
            counts['bat'] += bat.covers(path, name)
            counts['highlight'] += hl.covers(name)
            old = everything.get(key)
            link = text_links[key]
            if old is None or (old[2] and not link):
                everything[key] = (path, name, link)
        rows.append({'tree': tree, 'files': len(text),
                     'unreadable': unreadable, **counts})

    missing = collections.defaultdict(list)
    bare = collections.defaultdict(list)
    total = collections.Counter()
    for path, name, _ in everything.values():
        t, b, h = (tinct.covers(name), bat.covers(path, name), hl.covers(name))
        total['tinct'] += t
        total['bat'] += b
        total['highlight'] += h
        ext = tinct_extension(name)
        if ext is None:
            total['bare'] += 1
            bare[name].append((path, b, h))
        elif not t:
            missing[ext].append((path, b, h))
    rows.append({'tree': 'all (each file once)', 'files': len(everything),
                 'unreadable': sum(r['unreadable'] for r in rows), **total})

    def ranked(groups):
        out = []
        for key, items in sorted(groups.items(),
                                 key=lambda kv: (-len(kv[1]), kv[0]))[:opts.top]:
            out.append({'name': key, 'files': len(items),
                        'bat': sum(1 for i in items if i[1]),
                        'highlight': sum(1 for i in items if i[2]),
                        'example': min(i[0] for i in items)})
        return out

    top_missing = ranked(missing)
    top_bare = ranked(bare)

    w = sys.stdout.write
    w('Text files by name: tinct with %s (%d rule files and %d links to '
      'them), bat %s (%d languages), highlight %s\n\n'
      % ((os.path.relpath(opts.rules),) + tinct.count()
         + (bat.version, bat.languages, hl.version)))
    w('| tree | text files | tinct | bat | highlight |\n')
    w('|---|---:|---:|---:|---:|\n')
    for r in rows:
        w('| %s | %s | %s | %s | %s |\n' % (
            r['tree'], format(r['files'], ','), share(r['tinct'], r['files']),
            share(r['bat'], r['files']), share(r['highlight'], r['files'])))
    unreadable = rows[-1]['unreadable']
    w('\n%s of the %s text files have no extension (no dot in the name)%s.\n'
      % (format(total['bare'], ','), format(len(everything), ','),
         '; %d files could not be read' % unreadable if unreadable else ''))

    def table(title, what, items):
        w('\n%s\n\n| %s | files | bat | highlight | e.g. |\n'
          '|---|---:|---|---|---|\n' % (title, what))
        for i in items:
            def peer(n):
                return ('yes' if n == i['files'] else
                        'no' if n == 0 else '%d of them' % n)
            w('| `%s` | %d | %s | %s | %s |\n' % (
                i['name'], i['files'], peer(i['bat']), peer(i['highlight']),
                i['example']))

    table('Most frequent extensions without a rule set:', 'extension',
          top_missing)
    table('Most frequent names without an extension:', 'name', top_bare)

    if opts.json:
        with open(opts.json, 'w') as f:
            json.dump({'rules': os.path.relpath(opts.rules), 'trees': rows,
                       'missing_extensions': top_missing,
                       'names_without_extension': top_bare,
                       'bat': bat.version, 'highlight': hl.version},
                      f, indent=1)
            f.write('\n')


if __name__ == '__main__':
    main()
