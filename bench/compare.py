#!/usr/bin/env python3
"""Side-by-side timings of tinct, cat and other colourisers; driven by bench/compare.sh.

Every measured command runs under GNU time (`-f '%e %U %S %M'`, written to a file of its
own with -o), so that its peak RSS is that of the measured process itself. Its standard
output is either a pipe or a pseudo-terminal in raw mode, and this process reads and
discards everything that arrives, as a terminal or a pager would, until end of file (pipe)
or EIO (terminal, once every writer has closed it).

Wall time is taken here, from the fork to the reaping, at microsecond resolution. GNU time
prints CPU in hundredths of a second, too coarse for runs of a few tens of milliseconds, so
the CPU columns come from wait4() on the GNU time process instead: the measured process
plus GNU time's own startup, about a millisecond, which only ever counts against the
measured tool. Every run's raw figures from both sources go to runs.tsv.

Tools are alternated within a round, and the order is reversed every other round, so that
a slow phase of a noisy machine hits every tool alike. Ratios are medians over rounds of
the ratio within each round, which cancels most drift; the raw medians stand beside them.
"""

import argparse
import errno
import fcntl
import math
import os
import pty
import random
import shutil
import statistics
import struct
import subprocess
import sys
import termios
import time
import tty

MIB = 1024 * 1024

# ---------------------------------------------------------------------------------------
# Sizes


def parse_size(text):
    """'1GiB', '200MB', '512K', '4096' -> bytes. Decimal units for kB/MB/GB, binary for KiB/MiB/GiB."""
    t = text.strip()
    units = [("KiB", 1 << 10), ("MiB", 1 << 20), ("GiB", 1 << 30),
             ("kB", 10**3), ("KB", 10**3), ("MB", 10**6), ("GB", 10**9),
             ("K", 10**3), ("M", 10**6), ("G", 10**9), ("B", 1)]
    for suffix, factor in units:
        if t.endswith(suffix):
            return int(float(t[: -len(suffix)]) * factor)
    return int(t)


def size_name(n):
    for factor, unit in ((1 << 30, "GiB"), (10**9, "GB"), (1 << 20, "MiB"), (10**6, "MB"),
                         (10**3, "kB")):
        if n >= factor and n % factor == 0:
            return f"{n // factor}{unit}"
    if n >= 10**6:
        return f"{n / 10**6:.1f}MB"
    return f"{n}B"


# ---------------------------------------------------------------------------------------
# Inputs: C-like text from a seeded generator. A pool of distinct chunks is made token by
# token, then large files are assembled from chunks picked by the same generator, which
# keeps a gigabyte affordable in Python while no two neighbouring stretches need agree.

KEYWORDS = ["if", "else", "for", "while", "do", "switch", "case", "default", "break",
            "continue", "return", "goto", "sizeof", "static", "extern", "const", "volatile",
            "inline", "struct", "union", "enum", "typedef", "register", "restrict"]
TYPES = ["int", "char", "long", "short", "unsigned", "signed", "double", "float", "void",
         "bool", "size_t", "uint8_t", "int64_t", "ssize_t", "FILE", "va_list"]
SYLLABLES = ["buf", "len", "pos", "node", "count", "item", "next", "prev", "head", "tail",
             "key", "val", "ptr", "idx", "str", "tmp", "res", "err", "ctx", "opt", "map",
             "list", "hash", "line", "byte", "word", "cur", "out", "in", "fd", "src", "dst"]
WORDS = ["the", "buffer", "is", "grown", "when", "full", "returns", "zero", "on", "success",
         "caller", "owns", "result", "see", "below", "for", "why", "this", "must", "not",
         "overflow", "while", "return", "int", "static", "keeps", "order", "of", "entries"]
ACCENTED = ["café", "naïve", "größe", "déjà", "señal"]  # a little UTF-8, as real comments have
HEADERS = ["stdio.h", "stdlib.h", "string.h", "stdint.h", "errno.h", "unistd.h", "assert.h"]
ESCAPES = ["\\n", "\\t", "\\\\", "\\\"", "\\0", "\\x41", "\\r"]
CHARS = ["'a'", "'z'", "'\\n'", "'\\0'", "'\\''", "'\\\\'", "'\"'", "'\\x7f'", "' '", "'#'"]


class CText:
    def __init__(self, rng):
        self.r = rng

    def ident(self):
        r = self.r
        parts = [r.choice(SYLLABLES) for _ in range(r.randint(1, 3))]
        name = "_".join(parts) if r.random() < 0.6 else parts[0] + "".join(p.title() for p in parts[1:])
        return name + (str(r.randint(0, 99)) if r.random() < 0.15 else "")

    def const(self):
        r = self.r
        return "_".join(r.choice(SYLLABLES).upper() for _ in range(r.randint(1, 3)))

    def number(self):
        r = self.r
        k = r.randrange(7)
        if k == 0:
            return f"0x{r.getrandbits(32):X}u"
        if k == 1:
            return f"{r.uniform(0, 1000):.3f}"
        if k == 2:
            return f"{r.randint(1, 9)}.{r.randint(0, 99)}e-{r.randint(1, 12)}f"
        if k == 3:
            return f"{r.randint(0, 100000)}UL"
        if k == 4:
            return "0b" + "".join(r.choice("01") for _ in range(r.randint(2, 12)))
        return str(r.randint(0, 4096))

    def string(self):
        r = self.r
        body = []
        for _ in range(r.randint(0, 8)):
            body.append(r.choice(WORDS) if r.random() < 0.7 else r.choice(ESCAPES))
            if r.random() < 0.2:
                body.append("%d" if r.random() < 0.5 else "%s")
        return '"' + " ".join(body) + '"'

    def words(self, lo, hi):
        r = self.r
        out = [r.choice(WORDS) for _ in range(r.randint(lo, hi))]
        if r.random() < 0.03:
            out.insert(r.randrange(len(out) + 1), r.choice(ACCENTED))
        return " ".join(out)

    def operand(self):
        r = self.r
        k = r.randrange(10)
        if k < 4:
            return self.ident()
        if k < 6:
            return self.number()
        if k < 7:
            return self.const()
        if k < 8:
            return r.choice(CHARS)
        if k < 9:
            return f"{self.ident()}[{self.operand()}]"
        return f"sizeof({r.choice(TYPES)})"

    def expr(self, depth=0):
        r = self.r
        e = self.operand()
        for _ in range(r.randint(0, 2 if depth == 0 else 1)):
            op = r.choice(["+", "-", "*", "/", "&", "|", "<<", "==", "!=", "<", ">=", "&&", "||"])
            rhs = self.expr(depth + 1) if depth < 2 and r.random() < 0.2 else self.operand()
            e = f"{e} {op} {rhs}"
        if depth and r.random() < 0.3:
            e = f"({e})"
        return e

    def statement(self, ind):
        r = self.r
        k = r.randrange(14)
        pad = "  " * ind
        if k == 0:
            return f"{pad}{r.choice(TYPES)} {self.ident()} = {self.expr()};\n"
        if k == 1:
            return f"{pad}if ({self.expr()}) return {self.operand()};\n"
        if k == 2:
            return f"{pad}printf({self.string()}, {self.ident()});\n"
        if k == 3:
            return f"{pad}{self.ident()} = {self.expr()};  // {self.words(2, 8)}\n"
        if k == 4:
            return f"{pad}for (int {self.ident()} = 0; i < {self.const()}; ++i) {self.ident()}++;\n"
        if k == 5:
            return f"{pad}/* {self.words(3, 10)} */\n"
        if k == 6:
            return f"{pad}while ({self.expr()}) {{ {self.ident()}--; }}\n"
        if k == 7:
            return f"{pad}char {self.ident()} = {r.choice(CHARS)};\n"
        if k == 8:
            return f"{pad}{self.ident()}({self.expr()}, {self.string()});\n"
        if k == 9:
            return f"{pad}switch ({self.ident()}) {{ case {self.const()}: break; default: return {self.number()}; }}\n"
        if k == 10:
            return f"{pad}const {r.choice(TYPES)} *{self.ident()} = &{self.ident()}->{self.ident()};\n"
        if k == 11:
            return "\n"
        if k == 12:
            return f"{pad}return {self.expr()};\n"
        return f"{pad}{self.ident()} += {self.number()};\n"

    def toplevel(self):
        r = self.r
        k = r.randrange(10)
        if k == 0:
            return f"#include <{r.choice(HEADERS)}>\n"
        if k == 1:
            return f"#define {self.const()} {self.number()}\n"
        if k == 2:
            return (f"#define {self.const()}({self.ident()}) \\\n"
                    f"  do {{ {self.ident()}({self.expr()}); }} while (0)\n")
        if k == 3:
            return f"#if defined({self.const()}) && {self.const()} > {self.number()}\n#endif\n"
        if k == 4:
            lines = [f" * {self.words(4, 12)}\n" for _ in range(r.randint(1, 5))]
            return "/*\n" + "".join(lines) + " */\n"
        if k == 5:
            return f"// {self.words(3, 12)}\n"
        if k == 6:
            fields = "".join(f"  {r.choice(TYPES)} {self.ident()};\n" for _ in range(r.randint(1, 6)))
            return f"struct {self.ident()} {{\n{fields}}};\n\n"
        if k == 7:
            return f"static const char *{self.ident()} = {self.string()};\n"
        params = ", ".join(f"{r.choice(TYPES)} {self.ident()}" for _ in range(r.randint(0, 4)))
        body = "".join(self.statement(1) for _ in range(r.randint(2, 14)))
        return f"static {r.choice(TYPES)} {self.ident()}({params or 'void'}) {{\n{body}}}\n\n"

    def chunk(self, size):
        parts, n = [], 0
        while n < size:
            p = self.toplevel()
            parts.append(p)
            n += len(p.encode())
        return "".join(parts).encode()


def write_generated(path, size, make_pool, seed):
    rng = random.Random(seed)
    pool = make_pool(rng)
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        left = size
        while left > 0:
            piece = pool[rng.randrange(len(pool))]
            if len(piece) >= left:
                # End on a newline so the file is a complete last line, as source files are.
                piece = piece[: left - 1] + b"\n" if left > 1 else b"\n"
            f.write(piece)
            left -= len(piece)
    os.replace(tmp, path)


def c_pool(rng, chunks=16, chunk_size=256 * 1024):
    g = CText(rng)
    return [g.chunk(chunk_size) for _ in range(chunks)]


def generate(kind, path, size, seed):
    """Writes the input unless an identical one (same kind, size, seed) is already there."""
    stamp = path + ".stamp"
    want = f"{kind} {size} {seed}\n"
    if os.path.exists(path) and os.path.exists(stamp) and open(stamp).read() == want:
        return
    if kind == "c":
        write_generated(path, size, c_pool, seed)
    elif kind == "a":
        with open(path, "wb") as f:
            f.write(b"a" * size)
    else:
        raise ValueError(kind)
    with open(stamp, "w") as f:
        f.write(want)


# ---------------------------------------------------------------------------------------
# Running one measured command.


class Sample:
    __slots__ = ("wall", "user", "sys", "rss_kib", "gnu_wall", "gnu_user", "gnu_sys", "out_bytes",
                 "status")

    @property
    def cpu(self):
        return self.user + self.sys


class Runner:
    def __init__(self, out_dir, gnu_time, log):
        self.out_dir = out_dir
        self.gnu_time = gnu_time
        self.log = log
        self.timefile = os.path.join(out_dir, "time.out")
        self.errfile = os.path.join(out_dir, "stderr.out")
        self.buf = bytearray(1 << 20)

    def run(self, label, argv, cwd, sink, env, save=None):
        if sink == "pty":
            rfd, wfd = pty.openpty()
            tty.setraw(wfd)
            # A plausible window, for tools that ask how wide the terminal is.
            fcntl.ioctl(wfd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
        else:
            rfd, wfd = os.pipe()
        cmd = [self.gnu_time, "-o", self.timefile, "-f", "%e %U %S %M", *argv]
        t0 = time.perf_counter()
        pid = os.fork()
        if pid == 0:  # child: nothing here may raise past this point
            try:
                os.chdir(cwd)
                null = os.open(os.devnull, os.O_RDONLY)
                err = os.open(self.errfile, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
                os.dup2(null, 0)
                os.dup2(wfd, 1)
                os.dup2(err, 2)
                os.closerange(3, 65536)
                os.execve(cmd[0], cmd, env)
            finally:
                os._exit(127)
        os.close(wfd)
        total = 0
        sink_file = open(save, "wb") if save else None
        buf, view = self.buf, memoryview(self.buf)
        try:
            while True:
                try:
                    n = os.readv(rfd, [buf])
                except OSError as e:
                    if e.errno == errno.EINTR:
                        continue
                    if e.errno == errno.EIO:
                        break
                    raise
                if n == 0:
                    break
                total += n
                if sink_file:
                    sink_file.write(view[:n])
        finally:
            os.close(rfd)
            if sink_file:
                sink_file.close()
        _, status, usage = os.wait4(pid, 0)
        t1 = time.perf_counter()
        s = Sample()
        s.wall = t1 - t0
        s.user, s.sys = usage.ru_utime, usage.ru_stime
        s.out_bytes = total
        s.status = os.waitstatus_to_exitcode(status)
        fields = open(self.timefile).read().split()
        # GNU time prefixes a note when the command exits non-zero; the figures are last.
        s.gnu_wall, s.gnu_user, s.gnu_sys = map(float, fields[-4:-1])
        s.rss_kib = int(fields[-1])
        self.log.write(f"{label}\t{sink}\t{s.wall:.6f}\t{s.user:.6f}\t{s.sys:.6f}\t"
                       f"{s.gnu_wall:.2f}\t{s.gnu_user:.2f}\t{s.gnu_sys:.2f}\t{s.rss_kib}\t"
                       f"{s.out_bytes}\t{s.status}\n")
        self.log.flush()
        if s.status != 0:
            err = open(self.errfile, errors="replace").read()[:2000]
            raise RuntimeError(f"{label}: {' '.join(argv)} exited {s.status}: {err}")
        return s


# ---------------------------------------------------------------------------------------
# Tables


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def ratio_median(a, b, key):
    """Median over rounds of a/b within each round."""
    rs = [key(x) / key(y) for x, y in zip(a, b) if key(y) > 0]
    return median(rs) if rs else float("nan")


def fmt(x, digits=3):
    if x is None or (isinstance(x, float) and math.isnan(x)):
        return "n/a"
    return f"{x:.{digits}f}"


def mib(kib):
    return kib / 1024


class Report:
    def __init__(self):
        self.rows = []       # the main table
        self.scaling = []    # the scaling table
        self.targets = []    # (what, measured, limit, met)
        self.notes = []

    def add(self, scen, inp, tool, samples, ref=None, ref_name=""):
        self.rows.append(dict(scen=scen, inp=inp, tool=tool, s=samples, ref=ref, ref_name=ref_name))

    def target(self, what, measured, limit, met):
        self.targets.append((what, measured, limit, "yes" if met else "**no**"))
        return met

    def note(self, text):
        self.notes.append(text)
        print(f"compare: {text}", file=sys.stderr)

    def render(self, header):
        lines = [header, ""]
        lines += ["| Scenario | Input | Tool | Wall s | CPU s | User s | Sys s | Peak RSS MiB | Wall ÷ ref | CPU ÷ ref | Ref |",
                  "|---|---|---|---:|---:|---:|---:|---:|---:|---:|---|"]
        for r in self.rows:
            s = r["s"]
            wr = cr = None
            if r["ref"] is not None:
                wr = ratio_median(s, r["ref"], lambda x: x.wall)
                cr = ratio_median(s, r["ref"], lambda x: x.cpu)
            lines.append(
                f"| {r['scen']} | {r['inp']} | {r['tool']} | {fmt(median([x.wall for x in s]))} | "
                f"{fmt(median([x.cpu for x in s]))} | {fmt(median([x.user for x in s]))} | "
                f"{fmt(median([x.sys for x in s]))} | {fmt(median([mib(x.rss_kib) for x in s]), 1)} | "
                f"{fmt(wr, 2) if wr is not None else '1'} | {fmt(cr, 2) if cr is not None else '1'} | "
                f"{r['ref_name']} |")
        if self.scaling:
            lines += ["", "| Scaling | Input | Wall s | CPU s | Peak RSS MiB | Wall ms/MB | CPU ms/MB | RSS ÷ size | Wall growth exp. | CPU growth exp. |",
                      "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
            lines += self.scaling
        if self.targets:
            lines += ["", "| Target | Measured | Limit | Met |", "|---|---:|---:|---|"]
            lines += [f"| {a} | {b} | {c} | {d} |" for a, b, c, d in self.targets]
        if self.notes:
            lines += [""] + [f"- {n}" for n in self.notes]
        return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------
# Scenarios


class Bench:
    def __init__(self, args):
        self.a = args
        self.out = args.out
        self.runs = args.runs
        self.report = Report()
        self.log = open(os.path.join(self.out, "runs.tsv"), "w")
        self.log.write("label\tsink\twall\tuser\tsys\tgnu_wall\tgnu_user\tgnu_sys\trss_kib\tout_bytes\tstatus\n")
        self.runner = Runner(self.out, args.time, self.log)
        self.tinct = args.tinct
        self.big = []  # files removed at the end unless kept
        env = dict(os.environ)
        env.pop("NO_COLOR", None)
        if env.get("TERM", "dumb") == "dumb":
            env["TERM"] = "xterm-256color"
        self.env = env
        self.dirs = {}

    # Working directories: one without config/ at all, one with the bundled C rules, one
    # with the pathological rule.
    def rundir(self, name):
        if name in self.dirs:
            return self.dirs[name]
        d = os.path.join(self.out, f"run-{name}")
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        if name == "c":
            os.makedirs(os.path.join(d, "config"))
            shutil.copy(os.path.join(self.a.repo, "examples", "config", "c.conf"),
                        os.path.join(d, "config", "c.conf"))
        elif name == "c-floor":
            os.makedirs(os.path.join(d, "config"))
            with open(os.path.join(d, "config", "c.conf"), "w") as f:
                f.write("# One match over the whole text: printing, with the least matching.\n"
                        "'(?s).+': RED\n")
        elif name == "patho":
            os.makedirs(os.path.join(d, "config"))
            with open(os.path.join(d, "config", "aaa.conf"), "w") as f:
                f.write("# Nested repetition: exponential for a backtracking engine.\n'(a+)+$': RED\n")
        self.dirs[name] = d
        return d

    def c_input(self, size):
        path = os.path.join(self.out, f"c-{size_name(size)}.c")
        if self.a.c_file:
            # Real C instead of generated: the first `size` bytes of the given file, repeated
            # where it is shorter.
            with open(self.a.c_file, "rb") as f:
                text = f.read(size)
            with open(path, "wb") as f:
                left = size
                while left > 0:
                    f.write(text[:left])
                    left -= min(left, len(text))
        else:
            generate("c", path, size, self.a.seed)
        if size >= 16 * MIB:
            self.big.append(path)
        return path

    def rounds(self, tools, sink, label_prefix):
        """tools: list of (name, argv, cwd). One unrecorded warm-up each, then alternating rounds."""
        samples = {name: [] for name, _, _ in tools}
        if self.a.warmup:
            for name, argv, cwd in tools:
                self.runner.run(f"{label_prefix}/{name}/warmup", argv, cwd, sink, self.env)
        for r in range(self.runs):
            order = tools if r % 2 == 0 else list(reversed(tools))
            for name, argv, cwd in order:
                samples[name].append(self.runner.run(f"{label_prefix}/{name}/{r}", argv, cwd, sink, self.env))
        return samples

    def progress(self, text):
        print(f"compare: {text}", file=sys.stderr, flush=True)

    def baseline(self):
        """What the harness itself costs: GNU time running `true`, into a terminal."""
        s = self.rounds([("true", ["true"], self.out)], "pty", "baseline")["true"]
        self.report.note(f"harness floor (GNU time running `true` into a terminal): wall "
                         f"{median([x.wall for x in s]) * 1000:.1f} ms, CPU {median([x.cpu for x in s]) * 1000:.1f} ms, "
                         "included in every figure")

    def against_cat_in_pipe(self, key, label, path, rundir, inp, what, limit):
        """Times tinct and cat on one file into a pipe; adds the rows and the targets."""
        s = self.rounds([("cat", ["cat", path], rundir), ("tinct", [self.tinct, path], rundir)],
                        "pipe", key)
        self.report.add(label, inp, "cat", s["cat"])
        self.report.add(label, inp, "tinct", s["tinct"], s["cat"], "cat")
        wr = ratio_median(s["tinct"], s["cat"], lambda x: x.wall)
        rss = median([mib(x.rss_kib) for x in s["tinct"]])
        self.report.target(f"{key}: tinct wall ÷ cat, {inp}{what}", f"{wr:.2f}×",
                           f"≤ {limit:.2f}×", wr <= limit)
        self.report.target(f"{key}: tinct peak RSS{what}", f"{rss:.1f} MiB", "≤ 16 MiB", rss <= 16)

    def scenario_a(self):
        size = self.a.plain_size
        path = os.path.join(self.out, f"plain-{size_name(size)}.txt")
        self.progress(f"a: generating {size_name(size)} of text")
        generate("c", path, size, self.a.seed)
        self.big.append(path)
        self.progress("a: plain copy to a pipe")
        self.against_cat_in_pipe("a", "a plain copy → pipe", path, self.rundir("plain"),
                                 f"{size_name(size)} .txt", " to a pipe", 1.10)

    def scenario_b(self):
        size = self.a.off_size
        self.progress(f"b: generating {size_name(size)} of C")
        path = self.c_input(size)
        self.progress("b: rules loaded, colour off (pipe)")
        self.against_cat_in_pipe("b", "b rules, colour off → pipe", path, self.rundir("c"),
                                 f"{size_name(size)} .c", ", colour off", 1.50)

    def scenario_c(self):
        d = self.rundir("c")
        for size in self.a.on_sizes:
            self.progress(f"c: {size_name(size)} of C, colour on into a terminal")
            path = self.c_input(size)
            saved = path + ".tty"
            self.big.append(saved)
            # tinct's own output, kept from a terminal run, so that cat writes the very
            # same bytes into the same kind of terminal.
            first = self.runner.run(f"c/{size_name(size)}/tinct/save", [self.tinct, path], d, "pty",
                                    self.env, save=saved)
            # The floor under that ratio: the same text painted by one rule that matches it
            # whole, so that tinct does little but print, beside cat writing that output.
            fd = self.rundir("c-floor")
            floor_saved = path + ".floor.tty"
            self.big.append(floor_saved)
            floor_first = self.runner.run(f"c/{size_name(size)}/floor/save", [self.tinct, path], fd,
                                          "pty", self.env, save=floor_saved)
            inp = f"{size_name(size)} .c"
            tools = [("cat", ["cat", saved], d), ("tinct", [self.tinct, path], d)]
            if self.a.before:
                # An earlier build in the same rounds: a change measured against what it
                # changed, on the machine as it is at that moment.
                tools.append(("tinct before", [self.a.before, path], d))
            floor_tools = [("cat, one rule", ["cat", floor_saved], d),
                           ("tinct, one rule", [self.tinct, path], fd)]
            s = self.rounds(tools + floor_tools, "pty", f"c/{size_name(size)}")
            bad = [x.out_bytes for name, _, _ in tools for x in s[name] if x.out_bytes != first.out_bytes]
            bad += [x.out_bytes for name, _, _ in floor_tools for x in s[name]
                    if x.out_bytes != floor_first.out_bytes]
            if bad:
                self.report.note(f"c {size_name(size)}: byte counts differ between runs ({first.out_bytes} vs {bad[:3]})")
            scen = "c rules, colour on → terminal"
            self.report.add(scen, f"{size_name(size)} .c ({first.out_bytes / size:.1f} B out per B in)",
                            "cat of tinct's output", s["cat"])
            self.report.add(scen, inp, "tinct", s["tinct"], s["cat"], "cat")
            if self.a.before:
                self.report.add(scen, inp, "tinct before", s["tinct before"], s["cat"], "cat")
            floor_inp = f"{inp}, one rule matching it whole ({floor_first.out_bytes / size:.1f} B out per B in)"
            self.report.add(scen, floor_inp, "cat of that output", s["cat, one rule"])
            self.report.add(scen, floor_inp, "tinct", s["tinct, one rule"], s["cat, one rule"], "cat")
            fr = ratio_median(s["tinct, one rule"], s["cat, one rule"], lambda x: x.cpu)
            extra = median([x.cpu for x in s["tinct"]]) - median([x.cpu for x in s["cat"]])
            self.report.note(f"c {size_name(size)}: printing alone (one rule matching the text whole) "
                             f"takes {fr:.2f}× cat's CPU; with the bundled rules tinct takes "
                             f"{extra:.2f} s of CPU more than cat")
            wr = ratio_median(s["tinct"], s["cat"], lambda x: x.wall)
            cr = ratio_median(s["tinct"], s["cat"], lambda x: x.cpu)
            rss = median([mib(x.rss_kib) for x in s["tinct"]])
            limit = 2.2 * size / MIB + 16
            self.report.target(f"c: tinct wall ÷ cat, {inp}", f"{wr:.2f}×", "≤ 1.30×", wr <= 1.30)
            self.report.target(f"c: tinct CPU ÷ cat, {inp}", f"{cr:.2f}×", "≤ 2.00×", cr <= 2.00)
            self.report.target(f"c: tinct peak RSS, {inp}", f"{rss:.1f} MiB ({rss * MIB / size:.2f}× size)",
                               f"≤ {limit:.1f} MiB", rss <= limit)

    def peers(self):
        found = []
        bat = shutil.which("bat") or shutil.which("batcat")
        cands = [
            # Wrapping off: it is work tinct never does, and the comparison should not gain from it.
            ("bat", bat, lambda p: [bat, "--color=always", "--paging=never", "--style=plain",
                                    "--wrap=never", "-l", "c", p]),
            ("highlight", shutil.which("highlight"),
             lambda p: [shutil.which("highlight"), "-O", "ansi", "--syntax=c", p]),
            ("source-highlight", shutil.which("source-highlight"),
             lambda p: [shutil.which("source-highlight"), "-f", "esc", "-s", "c", "-i", p, "-o", "STDOUT"]),
            ("pygmentize", shutil.which("pygmentize"),
             lambda p: [shutil.which("pygmentize"), "-f", "terminal", "-l", "c", p]),
            # It has no colour switch to force: it colours whatever its output is.
            ("supercat", shutil.which("spc"), lambda p: [shutil.which("spc"), "-t", "c", p]),
        ]
        wanted = self.a.peers
        for name, exe, make in cands:
            if name not in wanted:
                continue
            if not exe:
                self.report.note(f"d: {name} is not installed; left out")
                continue
            found.append((name, make))
        return found

    def scenario_d(self):
        d = self.rundir("c")
        peers = self.peers()
        # A tiny run first: a peer that fails, or writes no colour into a terminal, is left out.
        probe = self.c_input(20000)
        usable = []
        for name, make in peers:
            saved = os.path.join(self.out, f"probe-{name}.tty")
            try:
                self.runner.run(f"d/probe/{name}", make(probe), d, "pty", self.env, save=saved)
            except RuntimeError as e:
                self.report.note(f"d: {name} failed on a small C file, left out ({str(e)[:200]})")
                continue
            if b"\x1b[" not in open(saved, "rb").read():
                self.report.note(f"d: {name} wrote no colour into a terminal, left out")
                continue
            usable.append((name, make))
        for size in self.a.peer_sizes:
            path = self.c_input(size)
            inp = f"{size_name(size)} .c"
            self.progress(f"d: {inp} against {', '.join(n for n, _ in usable) or 'no peer'}")
            tools = [("tinct", [self.tinct, path], d)] + [(n, m(path), d) for n, m in usable]
            s = self.rounds(tools, "pty", f"d/{size_name(size)}")
            scen = "d colour on → terminal, peers"
            self.report.add(scen, inp, "tinct", s["tinct"])
            cpu_x = {}
            for n, _ in usable:
                self.report.add(scen, inp, n, s[n], s["tinct"], "tinct")
                cpu_x[n] = ratio_median(s[n], s["tinct"], lambda x: x.cpu)
                wall_x = ratio_median(s[n], s["tinct"], lambda x: x.wall)
                self.report.target(f"d: {n} wall ÷ tinct wall, {inp}", f"{wall_x:.1f}×", "> 1×", wall_x > 1)
            if cpu_x:
                fastest = min(cpu_x, key=cpu_x.get)
                self.report.target(f"d: fastest peer's CPU ÷ tinct's ({fastest}), {inp}",
                                   f"{cpu_x[fastest]:.1f}×", "≥ 8×", cpu_x[fastest] >= 8)
                for n in ("highlight", "bat"):
                    if n in cpu_x:
                        self.report.target(f"d: {n} CPU ÷ tinct CPU, {inp}", f"{cpu_x[n]:.1f}×", "≥ 30×",
                                           cpu_x[n] >= 30)

    def scenario_e(self):
        d = self.rundir("c")
        pts = []
        for size in self.a.scale_sizes:
            self.progress(f"e: scaling, {size_name(size)} of C, colour on")
            path = self.c_input(size)
            s = self.rounds([("tinct", [self.tinct, path], d)], "pty", f"e/{size_name(size)}")["tinct"]
            pts.append((size, s))
        self.scaling_rows(pts, ".c, bundled C rules")
        if pts and len(pts) >= 2:
            (s1, a), (s2, b) = pts[-2], pts[-1]
            exp = self.exponent(s1, s2, a, b, lambda x: x.cpu)
            self.report.target(f"e: CPU growth exponent {size_name(s1)} → {size_name(s2)} (1 = linear)",
                               f"{exp:.2f}", "≤ 1.10", exp <= 1.10)
            rexp = self.exponent(s1, s2, a, b, lambda x: x.rss_kib)
            self.report.target(f"e: peak RSS growth exponent {size_name(s1)} → {size_name(s2)}",
                               f"{rexp:.2f}", "≤ 1.10", rexp <= 1.10)
        pd = self.rundir("patho")
        ppts = []
        for size in self.a.patho_sizes:
            self.progress(f"e: '(a+)+$' against {size_name(size)} of 'a'")
            path = os.path.join(self.out, f"patho-{size_name(size)}.aaa")
            generate("a", path, size, 0)
            s = self.rounds([("tinct", [self.tinct, path], pd)], "pty", f"e/patho/{size_name(size)}")["tinct"]
            ppts.append((size, s))
        self.scaling_rows(ppts, "of 'a', rule '(a+)+$'")
        if ppts:
            size, s = ppts[0]
            w = median([x.wall for x in s])
            self.report.target(f"e: '(a+)+$' against {size_name(size)} of 'a', wall", f"{w:.3f} s", "≤ 1 s",
                               w <= 1)
        if len(ppts) >= 2:
            (s1, a), (s2, b) = ppts[0], ppts[-1]
            exp = self.exponent(s1, s2, a, b, lambda x: x.cpu)
            self.report.target(f"e: '(a+)+$' CPU growth exponent {size_name(s1)} → {size_name(s2)}",
                               f"{exp:.2f}", "≤ 1.20", exp <= 1.20)

    @staticmethod
    def exponent(s1, s2, a, b, key):
        t1, t2 = median([key(x) for x in a]), median([key(x) for x in b])
        if t1 <= 0 or t2 <= 0:
            return float("nan")
        return math.log(t2 / t1) / math.log(s2 / s1)

    def scaling_rows(self, pts, what):
        prev = None
        for size, s in pts:
            w = median([x.wall for x in s])
            c = median([x.cpu for x in s])
            r = median([x.rss_kib for x in s])
            mb = size / 10**6
            we = ce = None
            if prev:
                ps, pw, pc = prev
                we = math.log(w / pw) / math.log(size / ps) if pw > 0 else None
                ce = math.log(c / pc) / math.log(size / ps) if pc > 0 and c > 0 else None
            self.report.scaling.append(
                f"| e | {size_name(size)} {what} | {fmt(w)} | {fmt(c)} | {fmt(mib(r), 1)} | {fmt(1000 * w / mb, 2)} | "
                f"{fmt(1000 * c / mb, 2)} | {fmt(r * 1024 / size, 2)} | {fmt(we, 2) if we is not None else '–'} | "
                f"{fmt(ce, 2) if ce is not None else '–'} |")
            prev = (size, w, c)

    def cleanup(self):
        if self.a.keep:
            return
        for p in self.big:
            for q in (p, p + ".stamp"):
                try:
                    os.remove(q)
                except FileNotFoundError:
                    pass


def tool_versions(args):
    out = []
    def first_line(cmd):
        try:
            r = subprocess.run(cmd, capture_output=True, text=True, timeout=20)
            text = (r.stdout or r.stderr).strip().splitlines()
            return text[0].strip() if text else "?"
        except (OSError, subprocess.TimeoutExpired):
            return None
    for name, cmd in [("cat", ["cat", "--version"]),
                      ("bat", [shutil.which("bat") or shutil.which("batcat") or "bat", "--version"]),
                      ("highlight", ["highlight", "--version"]),
                      ("source-highlight", ["source-highlight", "--version"]),
                      ("pygmentize", ["pygmentize", "-V"]),
                      ("supercat", ["spc", "-v"])]:
        v = first_line(cmd)
        if v:
            out.append(f"{name}: {v}")
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tinct", required=True)
    p.add_argument("--repo", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--time", required=True, help="GNU time")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--warmup", type=int, default=1)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--scenarios", default="a b c d e")
    p.add_argument("--plain-size", default="1GiB")
    p.add_argument("--off-size", default="200MB")
    p.add_argument("--on-sizes", default="20MB 100MB")
    p.add_argument("--peer-sizes", default="2MB 5MB")
    p.add_argument("--scale-sizes", default="1MB 10MB 100MB")
    p.add_argument("--patho-sizes", default="1MB 4MB")
    p.add_argument("--peers", default="bat highlight source-highlight pygmentize supercat")
    p.add_argument("--c-file", default="",
                   help="C input to take instead of generating it (see bench/first_output.py)")
    p.add_argument("--keep", type=int, default=0)
    p.add_argument("--before", default="", help="an earlier tinct, run in scenario c's rounds too")
    p.add_argument("--free-margin", default="1GiB")
    a = p.parse_args()
    a.plain_size = parse_size(a.plain_size)
    a.off_size = parse_size(a.off_size)
    for k in ("on_sizes", "peer_sizes", "scale_sizes", "patho_sizes"):
        setattr(a, k, [parse_size(x) for x in getattr(a, k).split()])
    a.peers = a.peers.split()
    scen = a.scenarios.split()
    os.makedirs(a.out, exist_ok=True)

    # Room for every input, and for tinct's saved terminal output (about eleven bytes per
    # byte of C), before anything large is written.
    need = 0
    if "a" in scen:
        need += a.plain_size
    sizes = set()
    if "b" in scen:
        sizes.add(a.off_size)
    if "c" in scen:
        sizes.update(a.on_sizes)
        need += sum(12 * s for s in a.on_sizes)
    if "d" in scen:
        sizes.update(a.peer_sizes)
    if "e" in scen:
        sizes.update(a.scale_sizes)
        need += sum(a.patho_sizes)
    need += sum(sizes)
    free = shutil.disk_usage(a.out).free
    margin = parse_size(a.free_margin)
    if free < need + margin:
        sys.exit(f"compare: {need / 2**30:.1f} GiB needed under {a.out} plus a margin of "
                 f"{margin / 2**30:.1f} GiB, {free / 2**30:.1f} GiB free; set smaller sizes")

    b = Bench(a)
    started = time.strftime("%Y-%m-%d %H:%M:%S")
    try:
        b.baseline()
        for s in scen:
            getattr(b, f"scenario_{s}")()
    except KeyboardInterrupt:
        b.report.note("interrupted; the table holds what was measured so far")
    finally:
        b.cleanup()
    header = [f"## tinct side by side ({started}, {os.cpu_count()} CPUs, {a.runs} runs each, medians)", ""]
    header.append(f"tinct: {os.path.relpath(a.tinct, a.repo)}; inputs seeded with {a.seed}; CPU = user + sys from wait4, "
                  "peak RSS from GNU time %M; ratios are medians of per-round ratios.")
    header.append("")
    header += [f"- {v}" for v in tool_versions(a)]
    text = b.report.render("\n".join(header))
    with open(os.path.join(a.out, "results.md"), "w") as f:
        f.write(text)
    sys.stdout.write(text)
    missed = [t for t in b.report.targets if t[3] != "yes"]
    print(f"\ncompare: {len(b.report.targets) - len(missed)} of {len(b.report.targets)} targets met; "
          f"per-run figures in {os.path.relpath(os.path.join(a.out, 'runs.tsv'))}", file=sys.stderr)


if __name__ == "__main__":
    main()
