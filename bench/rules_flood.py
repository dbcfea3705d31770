#!/usr/bin/python3
"""Flood every rule set with hostile text and time it: a pass must stay linear.

A rule whose short matches each have to read to the end of the text to be settled makes
a pass quadratic (docs/matching.md, "What a pass costs"): an opener without its closer,
in a rule that also has a short alternative, is retried from every later opener. For
every rule set in a rule directory this builds a table of such texts, each grown from the
smallest to the largest size, and times tinct colouring them, colour on, into a
pseudo-terminal (colour off never runs the rules):

  opener     each opener the set's patterns know (quotes, comment openers, heredocs, raw
             strings, long brackets: read from the patterns, plus a list per extension
             below), without its closer, one per line: `--[[a` lines for Lua
  between    the same, each line followed by a line of short whole matches of the set's
             patterns (`--[[]]`, `""`, keywords, numbers), for a rule whose long
             alternative fails only to let a short one match
  opener-run the same opener repeated on one long line
  mixed      every opener of the set in turn, one per line, and all on one line
  nest       brackets opened and never closed, in lines and as one long line
  sample     the set's own sample (examples/hello.<ext>) repeated, and the same with its
             newlines turned into blanks: one long line of ordinary code

A case FAILS when its time grows more than 1.25 times as fast as its size (5x for 100 KB
to 400 KB), or when it takes more than --limit seconds per 100 KB at any size. Times are
tinct's CPU seconds (user and system), the best of --runs, which a shared machine
disturbs less than wall time; a run still going at --timeout wall seconds per 100 KB is
stopped and shown as >T. The growth is not judged below --floor seconds at the largest
size, where the start-up of the process is most of what is measured.

A text is cut at a line end, but a one-line text anywhere, and a rule may go wrong only
where the text ends inside a construct (a raw string's body that cannot end on the last
character): sizes that are not round (--sizes 101,203,397) cut it elsewhere.

Every *.conf of the directory is a rule set; links are followed and each file is run
once, under the name of the first link or file that reaches it (its own name first).

Usage: bench/rules_flood.py [--rules DIR] [--tinct BIN] [--ext c,lua] [--jobs N]
                            [--sizes 100,200,400] [--cases opener,nest] [--json OUT]
                            [--all] [--runs N] [--limit S] [--timeout S] [--floor S]
Exit status 1 when a case fails, 2 when a run could not be made.
"""
import argparse
import concurrent.futures
import json
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

try:
    import re._parser as sre_parse  # Python 3.11 and later
    from re import _constants as sre_constants
except ImportError:  # pragma: no cover - older Pythons
    import sre_constants
    import sre_parse

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# Constructs of each language that the patterns may not show as a plain prefix, or that
# hurt most often: quote-like operators with a bracket, heredocs with a quoted word,
# raw strings. Each is an opener; the flood never closes it.
OPENERS = {
    'c': ['/*', '"', "'", 'R"(', 'R"x(', '#if 0', '//', '#include <'],
    'cpp': ['/*', '"', "'", 'R"(', 'R"x(', 'u8R"(', '#if 0', '//'],
    'cs': ['/*', '"', '@"', '$"', '$@"', '"""', "'", '#region', '//'],
    'go': ['/*', '`', '"', "'", '//'],
    'java': ['/*', '/**', '"', '"""', "'", '//', '@'],
    'kt': ['/*', '"', '"""', "'", '${', '//'],
    'js': ['/*', '//', '"', "'", '`', '`${', '${', '/a', '= /a', '{/*', '#!'],
    'ts': ['/*', '//', '"', "'", '`', '`${', '${', '/a', '= /a', '{/*', '<T'],
    'lua': ['--[[', '--[=[', '--[==[', '[[', '[=[', '[==[', '--', '"', "'"],
    'pl': ['q{', "q{'a'", 'qq{', 'qw(', 'm{', 's{', 'qr{', 'tr{', 'y/', 'q|', '<<"EOF"',
           '<<EOF', "<<'END'", '<<~EOT', '=pod', '"', "'", '`', '=~ /', '# '],
    'rb': ['%q{', "%q{'a'", '%w[', '%Q(', '%i<', '%|', '<<"EOF"', '<<EOS', '<<~EOS',
           '<<-SQL', '=begin', '"', "'", '#{', '"#{', '= /', '# '],
    'sh': ['<<"EOF"', '<<EOF', "<<'END'", '<<-EOT', '<<\\EOF', "$'", "$'\\'", '"', "'",
           '`', '$(', '$((', '${', '# '],
    'py': ['"""', "'''", 'r"""', "f'''", 'b"', '"', "'", '# ', '@'],
    'rs': ['r"', 'r#"', 'r##"', 'r###"', 'br#"', '/*', '//', '"', "'", "b'", '#[', "'a"],
    'swift': ['"""', '#"""', '##"""', '#"', '##"', '/*', '//', '"', '@', '#if'],
    'cmake': ['#[[', '#[=[', '#[==[', '#[=====[', '[[', '[=[', '[==[', '"', '#', '${',
              '$<', '\\"'],
    'php': ['<?php', '/*', '//', '#', '"', "'", '<<<EOT', "<<<'EOT'", '<<<"EOT"', '`'],
    'sql': ['/*', '--', "'", '"', '$$', '$body$', "E'", '[', '`'],
    'html': ['<!--', '<![CDATA[', '<script>', '<style>', '<?', '<a href="', "<a b='",
             '<!DOCTYPE', '<', '&'],
    'xml': ['<!--', '<![CDATA[', '<?', '<!DOCTYPE', '<a b="', "<a b='", '<', '&'],
    'css': ['/*', '"', "'", 'url(', '{', '@media', '['],
    'scss': ['/*', '//', '"', "'", 'url(', '#{', '{', '@mixin', '$'],
    'md': ['```', '~~~', '````', '<!--', '[a](', '[a]', '<', '`', '**', '*', '_', '> ',
           '# ', '    '],
    'yaml': ['"', "'", 'a: |', 'a: >', 'a: "', "a: '", '# ', '- ', '{', '[', '&a', '!!'],
    'json': ['"', '{', '[', '"a":"', '\\'],
    'toml': ['"""', "'''", '"', "'", '[', '[[', '# ', 'a = """', "a = '''", 'a = ['],
    'ini': ['[', '"', "'", ';', '#', 'a = "', 'a = \\'],
    'diff': ['@@', '+++ ', '--- ', 'diff --git ', '+', '-', 'Index: ', '\\ '],
    'csv': ['"', 'a,"', '"a""'],
    'tsv': ['"', 'a\t"'],
    'log': ['"', "'", '[', '{', '(', 'ERROR '],
    'mk': ['define a', '$(', '${', '#', '"', "'", '\t', 'ifeq ('],
    'proto': ['/*', '//', '"', "'", 'option ('],
    'service': ['"', "'", '[', '#', ';', 'a=\\'],
}

BRACKETS = ['(', '[', '{', '<']
FILLER = 'a'
MAX_OPENERS = 40     # per set, so that a set of thirty heredoc words stays quick
MAX_PER_FAMILY = 3   # openers alike but for their letters (<<EOF, <<END): the first few


# --------------------------------------------------------------------------
# Reading the rule file.

def read_patterns(path):
    """The patterns of a rule file, in order; empty when it cannot be read."""
    try:
        with open(path, encoding='utf-8') as f:
            text = f.read()
    except (OSError, UnicodeDecodeError):
        return []
    try:
        import yaml
        data = yaml.safe_load(text)
        if isinstance(data, dict):
            return [k for k in data if isinstance(k, str)]
        if isinstance(data, list):
            return [e.get('key') for e in data if isinstance(e, dict) and isinstance(e.get('key'), str)]
    except Exception:  # a rule file being edited, or no yaml module: read the quoted keys
        pass
    keys = re.findall(r"^(?:\? |- key: )?'((?:[^']|'')*)'", text, re.M)
    return [k.replace("''", "'") for k in keys]


# --------------------------------------------------------------------------
# Openers from patterns: walk each pattern's parse and follow it from its start, one
# representative character for each item, forking at alternatives, until the walk
# reaches a repetition that would take the filler (the body of a string or comment).
# What was emitted up to there opens something that the filler keeps open. Walks that
# end without such a body (keywords, numbers) open nothing.

def _clean(pattern):
    p = re.sub(r'\(\?[imsU]+\)', '', pattern)       # flags do not change what opens
    p = p.replace('\\z', '\\Z').replace('\\C', '.')
    p = re.sub(r'\\[pP](?:\{\w+\}|\w)', 'a', p)
    p = re.sub(r'\[:\^?(\w+):\]', 'a-z', p)
    return p


def _matches(item, ch):
    """Whether one item of a parse can match the character ch (approximately)."""
    op, av = item
    c = ord(ch)
    if op is sre_constants.LITERAL:
        return av == c
    if op is sre_constants.NOT_LITERAL:
        return av != c
    if op is sre_constants.ANY:
        return ch != '\n'
    if op is sre_constants.IN:
        negate = False
        hit = False
        for sop, sav in av:
            if sop is sre_constants.NEGATE:
                negate = True
            elif sop is sre_constants.LITERAL and sav == c:
                hit = True
            elif sop is sre_constants.RANGE and sav[0] <= c <= sav[1]:
                hit = True
            elif sop is sre_constants.CATEGORY and _category(sav, ch):
                hit = True
        return hit != negate
    if op is sre_constants.CATEGORY:
        return _category(av, ch)
    if op is sre_constants.SUBPATTERN:
        seq = list(av[-1])
        return bool(seq) and _matches(seq[0], ch)
    if op is sre_constants.BRANCH:
        return any(alt and _matches(list(alt)[0], ch) for alt in av[1])
    if op in (sre_constants.MAX_REPEAT, sre_constants.MIN_REPEAT):
        seq = list(av[2])
        return bool(seq) and _matches(seq[0], ch)
    return False


def _category(cat, ch):
    name = str(cat)
    if 'DIGIT' in name:
        return ch.isdigit() != ('NOT' in name)
    if 'SPACE' in name:
        return ch.isspace() != ('NOT' in name)
    if 'WORD' in name:
        return (ch.isalnum() or ch == '_') != ('NOT' in name)
    return False


def _representative(item):
    op, av = item
    if op is sre_constants.LITERAL:
        return chr(av)
    for ch in 'a"\' x0(':
        if _matches(item, ch):
            return ch
    return None


def _walk(seq, i, prefix, out, budget, openers=True):
    """Follows seq from item i, each repetition taken the fewest times it allows. For
    openers (`openers`), appends each prefix that reached a body of filler and stops
    there; otherwise appends each whole short match, walked to its end."""
    if len(out) >= budget or len(prefix) > 24:
        return  # enough, or no opener is this long
    while i < len(seq):
        op, av = seq[i]
        if op is sre_constants.AT:
            i += 1
            continue
        if op is sre_constants.SUBPATTERN:
            seq = seq[:i] + list(av[-1]) + seq[i + 1:]
            continue
        if op is sre_constants.BRANCH:
            for alt in av[1]:
                _walk(list(alt) + seq[i + 1:], 0, prefix, out, budget, openers)
            return
        if op in (sre_constants.MAX_REPEAT, sre_constants.MIN_REPEAT):
            lo, body = av[0], list(av[2])
            if openers and body and _matches(body[0], FILLER):
                if prefix.strip():
                    out.append(prefix)
                return
            prefix += ''.join(_representative(x) or '' for x in body) * min(lo, 4)
            i += 1
            continue
        rep = _representative((op, av))
        if rep is None:
            return
        prefix += rep
        i += 1
    if not openers:
        out.append(prefix)


def openers_from_pattern(pattern):
    try:
        parsed = sre_parse.parse(_clean(pattern))
    except Exception:
        return []
    out = []
    _walk(list(parsed), 0, '', out, 64)
    return out


# Short whole matches of a pattern: the same walk, taking every repetition the fewest
# times it allows, to its end. An opener left open between such matches is what a rule
# with a long alternative merged with short ones reads to the end from, once per opener.

def matches_for(patterns, openers=(), limit=48):
    """Short whole matches, those with punctuation first; none that is an opener itself
    (an alternative that runs to the end of the text gives one)."""
    seen, result = set(openers), []
    for p in patterns:
        try:
            parsed = sre_parse.parse(_clean(p))
        except Exception:
            continue
        out = []
        _walk(list(parsed), 0, '', out, 16, openers=False)
        for m in out:
            if m.strip() and '\n' not in m and m not in seen:
                seen.add(m)
                result.append(m)
    # A match that another one extends (--[[ of --[[]]) came from an alternative that
    # runs to the end of the text: it opens, and would swallow what follows it.
    result = [m for m in result if not any(o != m and o.startswith(m) for o in result)]
    result.sort(key=lambda m: bool(re.fullmatch(r'\w+', m)))
    return result[:limit]


def family(opener):
    return re.sub(r'[A-Za-z0-9_]+', 'w', opener.strip())


def openers_for(ext, patterns):
    seen, families, result = set(), {}, []
    candidates = list(OPENERS.get(ext, []))
    for p in patterns:
        candidates.extend(openers_from_pattern(p))
    for o in candidates:
        o = o.lstrip(' \t\n') or o
        if '\n' in o or not o.strip() or o in seen or re.fullmatch(r'\w', o):
            continue
        fam = family(o)
        if families.get(fam, 0) >= MAX_PER_FAMILY and o not in OPENERS.get(ext, []):
            continue
        seen.add(o)
        families[fam] = families.get(fam, 0) + 1
        result.append(o)
        if len(result) >= MAX_OPENERS:
            break
    return result


# --------------------------------------------------------------------------
# The cases: each is a name and a function from a size in bytes to the text.

def grow(unit, size, whole_lines=True):
    """unit repeated up to size bytes; cut at a line end where the unit has one."""
    if not unit:
        unit = FILLER
    data = (unit * (size // len(unit) + 1))[:size]
    if whole_lines and '\n' in unit:
        cut = data.rfind('\n')
        if cut > 0:
            data = data[:cut + 1]
    return data


def one_line(unit, size):
    return grow(unit.replace('\n', ' '), size, whole_lines=False)


def cases_for(ext, patterns, sample, kinds):
    openers = openers_for(ext, patterns)
    cases = []
    if 'opener' in kinds:
        for o in openers:
            cases.append(('opener %s' % show(o), lambda n, o=o: grow(o + FILLER + '\n', n)))
    if 'between' in kinds:
        shorts = matches_for(patterns, openers)
        for o in openers:
            # None that shares punctuation with the opener, which could close it.
            marks = set(c for c in o if not c.isalnum())
            line = ' '.join(m for m in shorts if not marks & set(m))
            cases.append(('between %s' % show(o),
                          lambda n, o=o, line=line: grow(o + FILLER + '\n' + line + '\n', n)))
    if 'opener-run' in kinds:
        for o in openers:
            cases.append(('run %s' % show(o), lambda n, o=o: one_line(o + FILLER + ' ', n)))
    if 'mixed' in kinds and openers:
        mix = ''.join(o + FILLER + '\n' for o in openers)
        cases.append(('mixed lines', lambda n, m=mix: grow(m, n)))
        cases.append(('mixed one line', lambda n, m=mix: one_line(m, n)))
    if 'nest' in kinds:
        opening = ''.join(BRACKETS) + ''.join(o for o in openers if o[-1:] in '([{<' and len(o) > 1)
        cases.append(('nest lines', lambda n, b=opening: grow((b * 80)[:80] + '\n', n)))
        cases.append(('nest one line', lambda n, b=opening: one_line(b, n)))
        for b in BRACKETS:
            cases.append(('nest %s' % b, lambda n, b=b: one_line(b * 64 + FILLER, n)))
    if 'sample' in kinds and sample:
        cases.append(('sample', lambda n, s=sample: grow(s if s.endswith('\n') else s + '\n', n)))
        cases.append(('sample one line', lambda n, s=sample: one_line(s, n)))
    return cases


def show(opener):
    text = opener.encode('unicode_escape').decode('ascii')
    return repr(text) if text != text.strip() else text


# --------------------------------------------------------------------------
# Timing one run: tinct in a raw pseudo-terminal, its output read and dropped.

def timed_run(tinct, cwd, path, timeout):
    master, slave = pty.openpty()
    tty.setraw(slave)
    env = {k: v for k, v in os.environ.items() if k != 'NO_COLOR'}
    env['TERM'] = 'xterm'
    start = time.monotonic()
    proc = subprocess.Popen([tinct, path], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=slave, stderr=subprocess.PIPE, close_fds=True)
    os.close(slave)
    killed = False
    try:
        os.set_blocking(master, False)
        while True:
            left = start + timeout - time.monotonic()
            if left <= 0:
                proc.kill()
                killed = True
                break
            ready, _, _ = select.select([master], [], [], min(left, 0.5))
            if not ready:
                if proc.poll() is not None:
                    break
                continue
            try:
                if not os.read(master, 1 << 16):
                    break
            except BlockingIOError:
                continue
            except OSError:  # EIO: every writer closed the terminal
                break
    finally:
        os.close(master)
    err = proc.stderr.read().decode('utf-8', 'replace')
    # CPU time rather than wall time: the machine is shared, and a pass that is
    # quadratic spends its time computing, not waiting for the terminal.
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = rc = os.waitstatus_to_exitcode(status)
    elapsed = usage.ru_utime + usage.ru_stime
    if killed:
        return None, ''
    if rc != 0:
        return None, 'exit %d: %s' % (rc, err.strip().splitlines()[0] if err.strip() else '')
    return elapsed, ''


# --------------------------------------------------------------------------

def rule_sets(rules, exts):
    """(name, file) for each distinct rule file: its own name first, then the links'."""
    names = sorted(f[:-5] for f in os.listdir(rules) if f.endswith('.conf'))
    by_file = {}
    for name in sorted(names, key=lambda n: os.path.islink(os.path.join(rules, n + '.conf'))):
        path = os.path.join(rules, name + '.conf')
        real = os.path.realpath(path)
        if not os.path.isfile(real):
            continue
        by_file.setdefault(real, []).append(name)
    sets = []
    for real, aliases in by_file.items():
        if exts and not (set(aliases) & exts):
            continue
        # Under --ext, the name asked for; otherwise the file's own.
        name = next((a for a in aliases if a in exts), aliases[0]) if exts else aliases[0]
        sets.append((name, real, [a for a in aliases if a != name]))
    return sorted(sets)


def read_sample(rules, name):
    for d in (os.path.dirname(os.path.abspath(rules)), os.path.join(REPO, 'examples')):
        path = os.path.join(d, 'hello.' + name)
        try:
            with open(path, encoding='utf-8') as f:
                return f.read()
        except (OSError, UnicodeDecodeError):
            continue
    return ''


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--rules', default=os.path.join(REPO, 'examples', 'config'),
                    help='rule directory (default: the bundled library)')
    ap.add_argument('--tinct', default=os.path.join(REPO, 'build', 'tinct'),
                    help='tinct binary (default: build/tinct)')
    ap.add_argument('--ext', default='', help='only these rule sets, e.g. lua,rs')
    ap.add_argument('--jobs', type=int, default=4, help='runs side by side (default 4)')
    ap.add_argument('--sizes', default='100,400', help='sizes in KB, smallest first (default 100,400)')
    ap.add_argument('--cases', default='opener,between,opener-run,mixed,nest,sample',
                    help='kinds of case (default: all): opener,between,opener-run,mixed,nest,sample')
    ap.add_argument('--limit', type=float, default=1.0, help='seconds per 100 KB (default 1)')
    ap.add_argument('--timeout', type=float, default=3.0,
                    help='a run is stopped after this many seconds per 100 KB (default 3)')
    ap.add_argument('--floor', type=float, default=0.1,
                    help='growth is not judged below this many seconds at the largest size')
    ap.add_argument('--runs', type=int, default=1, help='runs per case and size; the best counts')
    ap.add_argument('--all', action='store_true', help='print every case, not only the slowest and failing')
    ap.add_argument('--json', help='write every figure here')
    args = ap.parse_args()

    tinct = os.path.abspath(args.tinct)
    rules = os.path.abspath(args.rules)
    if not os.access(tinct, os.X_OK):
        sys.exit('rules_flood: no tinct at %s (build it, or give --tinct)' % tinct)
    sizes = [int(s) * 1000 for s in args.sizes.split(',') if s]
    exts = set(e for e in args.ext.split(',') if e)
    kinds = set(args.cases.split(','))
    sets = rule_sets(rules, exts)
    if not sets:
        sys.exit('rules_flood: no rule set in %s%s' % (rules, ' for ' + args.ext if exts else ''))

    scratch = tempfile.mkdtemp(prefix='rules_flood.')
    os.symlink(rules, os.path.join(scratch, 'config'))
    growth_limit = 1.25 * sizes[-1] / sizes[0]

    jobs = []  # (set index, case name, size, function)
    tables = []
    for name, real, aliases in sets:
        cases = cases_for(name, read_patterns(real), read_sample(rules, name), kinds)
        tables.append({'set': name, 'aliases': aliases, 'cases': [c for c, _ in cases]})
        for case, make in cases:
            for size in sizes:
                jobs.append((name, case, size, make))

    def run(job):
        name, case, size, make = job
        fd, path = tempfile.mkstemp(dir=scratch, suffix='.' + name)
        try:
            with os.fdopen(fd, 'w', encoding='utf-8') as f:
                f.write(make(size))
            best, error = None, ''
            for _ in range(args.runs):
                t, error = timed_run(tinct, scratch, path, args.timeout * size / 100000)
                if t is None:
                    break
                best = t if best is None else min(best, t)
            return job, best, error
        finally:
            os.unlink(path)

    results = {}
    started = time.monotonic()
    try:
        with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
            for job, t, error in pool.map(run, jobs):
                results[(job[0], job[1], job[2])] = (t, error)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    def fmt(t, size):
        return '>%.1f' % (args.timeout * size / 100000) if t is None else '%.2f' % t

    failures, broken, report = [], [], []
    head = '%-8s %-28s ' % ('set', 'case') + ' '.join('%8s' % ('%d KB' % (s // 1000)) for s in sizes) + \
        '   ratio  verdict'
    print(head)
    print('-' * len(head))
    for table in tables:
        name = table['set']
        rows = []
        for case in table['cases']:
            times = [results[(name, case, s)] for s in sizes]
            errors = [e for _, e in times if e]
            if errors:
                broken.append((name, case, errors[0]))
                rows.append((float('inf'), case, times, None, 'ERROR ' + errors[0][:60]))
                continue
            ts = [t for t, _ in times]
            verdict, why = 'ok', []
            over = [s for (t, _), s in zip(times, sizes) if t is None or t > args.limit * s / 100000]
            if over:
                why.append('over %.1f s per 100 KB' % args.limit)
            ratio = None
            if ts[0] is not None and ts[-1] is not None:
                ratio = ts[-1] / max(ts[0], 1e-3)
                if ratio > growth_limit and ts[-1] >= args.floor:
                    why.append('grows %.1fx' % ratio)
            elif ts[-1] is None:
                why.append('stopped')
            if why:
                verdict = 'FAIL (%s)' % ', '.join(why)
                failures.append((name, case))
            worst = max((t if t is not None else float('inf')) for t in ts)
            rows.append((worst, case, times, ratio, verdict))
            report.append({'set': name, 'case': case, 'verdict': 'ok' if verdict == 'ok' else 'FAIL',
                           'seconds': {str(s // 1000): t for (t, _), s in zip(times, sizes)},
                           'ratio': ratio})
        shown = rows if args.all else sorted(rows, key=lambda r: -r[0])[:3] + \
            [r for r in sorted(rows, key=lambda r: -r[0])[3:] if r[4] != 'ok']
        label = name + (' (%s)' % ','.join(table['aliases']) if table['aliases'] and args.all else '')
        for worst, case, times, ratio, verdict in shown:
            print('%-8s %-28s ' % (label, case[:28]) +
                  ' '.join('%8s' % fmt(t, s) for (t, _), s in zip(times, sizes)) +
                  '  %6s  %s' % ('-' if ratio is None else '%.1fx' % ratio, verdict))
            label = ''
        if not args.all:
            print('%-8s %d cases%s' % ('', len(rows), ', aliases ' + ','.join(table['aliases'])
                                       if table['aliases'] else ''))
    print()
    print('%d rule sets, %d cases, %d runs in %.0f s; %d failing, %d not run' % (
        len(tables), sum(len(t['cases']) for t in tables), len(jobs),
        time.monotonic() - started, len(failures), len(broken)))
    for name, case in failures:
        print('FAIL %s: %s' % (name, case))
    for name, case, error in broken:
        print('ERROR %s: %s: %s' % (name, case, error))
    if args.json:
        with open(args.json, 'w') as f:
            json.dump({'sizes_kb': [s // 1000 for s in sizes], 'cases': report,
                       'errors': [{'set': n, 'case': c, 'error': e} for n, c, e in broken]}, f, indent=1)
    sys.exit(2 if broken else 1 if failures else 0)


if __name__ == '__main__':
    main()
