#!/usr/bin/env python3
"""Time to the first output byte and peak anonymous memory of one coloured run.

Runs tinct on FILE in a pseudo-terminal (so colour is on), from a scratch directory whose
config/ holds the bundled rule file for FILE's extension, and prints: seconds to the first
byte, seconds in all, peak RssAnon (sampled every millisecond from /proc), and, for
comparison, the wall time of `grep -c` for a word absent from the file.

Usage: bench/first_output.py TINCT FILE [RULEFILE]   (FIRST_ONLY=1: stop at the first byte)
       bench/first_output.py TINCT --generate KIND SIZE FILE
KIND is c, random, latin1 or cyrillic (made up), syslog (one sshd line over and over), or
system-c, system-md, system-yaml, system-json, system-sh: this machine's own files of that
kind (C: the headers under /usr/include and the C sources under /usr/share), in the order of
their paths, those that are not UTF-8 left out, concatenated and repeated up to SIZE.
"""
import os
import pty
import random
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)


# Where each kind of this machine's files is looked for, and by which endings.
SYSTEM_FILES = {
    "c": [("/usr/include", (".h",)), ("/usr/share", (".c",))],
    "md": [("/usr", (".md",)), ("/etc", (".md",))],
    "yaml": [("/usr", (".yaml", ".yml")), ("/etc", (".yaml", ".yml"))],
    "json": [("/usr", (".json",)), ("/etc", (".json",))],
    "sh": [("/usr", (".sh",)), ("/etc", (".sh",))],
}

SYSLOG_LINE = (b"Dec 25 03:00:00 host sshd[1234]: Accepted publickey for root from host7 "
               b"port 5555 ssh2\n")


def system_text(kind):
    paths = []
    for root, endings in SYSTEM_FILES[kind]:
        for folder, _, names in os.walk(root):
            for name in names:
                p = os.path.join(folder, name)
                if name.endswith(endings) and os.path.isfile(p) and not os.path.islink(p):
                    paths.append(p)
    parts = []
    for p in sorted(paths):
        try:
            with open(p, "rb") as f:
                b = f.read()
            b.decode("utf-8")
        except (OSError, UnicodeDecodeError):
            continue
        parts.append(b)
    return b"".join(parts)


def generate(kind, size, path):
    sys.path.insert(0, HERE)
    if kind == "syslog" or kind.startswith("system-"):
        text = SYSLOG_LINE if kind == "syslog" else system_text(kind[len("system-"):])
        with open(path, "wb") as f:
            left = size
            while left > 0:
                piece = text[:left]
                f.write(piece)
                left -= len(piece)
        return
    if kind == "c":
        import compare
        compare.generate("c", path, size, 1)
        return
    rng = random.Random(1)
    with open(path, "wb") as f:
        left = size
        while left > 0:
            n = min(left, 1 << 20)
            if kind == "random":
                block = rng.randbytes(n)
            elif kind == "latin1":
                # Mostly valid text, a Latin-1 byte every 4 KiB.
                line = b"int x = 1; /* cafe */\n"
                block = bytearray(line * (n // len(line) + 1))[:n]
                for k in range(0, n, 4096):
                    block[k] = 0xE9
            elif kind == "cyrillic":
                # Whole lines, so that no character is cut; the last line is padded.
                line = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n".encode()
                block = line * (n // len(line))
                block += b"." * (n - len(block))
            else:
                raise ValueError(kind)
            f.write(block)
            left -= n


def rss_anon_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("RssAnon:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run(tinct, path, rules):
    ext = os.path.splitext(path)[1][1:]
    work = tempfile.mkdtemp(prefix="tinct-first-")
    try:
        os.mkdir(os.path.join(work, "config"))
        shutil.copy(rules, os.path.join(work, "config", ext + ".conf"))
        master, slave = pty.openpty()
        import tty
        tty.setraw(slave)
        env = dict(os.environ, TERM="xterm")
        env.pop("NO_COLOR", None)
        start = time.monotonic()
        proc = subprocess.Popen([tinct, os.path.abspath(path)], cwd=work, stdout=slave,
                                stderr=subprocess.PIPE, env=env)
        os.close(slave)
        first = None
        peak = 0
        total = 0
        last_sample = 0.0
        while True:
            now = time.monotonic()
            if now - last_sample >= 0.001:
                peak = max(peak, rss_anon_kib(proc.pid))
                last_sample = now
            r, _, _ = select.select([master], [], [], 0.001)
            if r:
                try:
                    chunk = os.read(master, 1 << 20)
                except OSError:
                    chunk = b""
                if not chunk:
                    break
                if first is None:
                    first = time.monotonic() - start
                    if os.environ.get("FIRST_ONLY") == "1":
                        proc.kill()
                total += len(chunk)
            elif proc.poll() is not None:
                # Drain what is left.
                try:
                    while True:
                        r, _, _ = select.select([master], [], [], 0.05)
                        if not r:
                            break
                        chunk = os.read(master, 1 << 20)
                        if not chunk:
                            break
                        total += len(chunk)
                except OSError:
                    pass
                break
        proc.wait()
        wall = time.monotonic() - start
        err = proc.stderr.read().decode(errors="replace")
        os.close(master)
        return first, wall, peak, total, proc.returncode, err
    finally:
        shutil.rmtree(work)


def grep_time(path):
    best = None
    for _ in range(3):
        start = time.monotonic()
        subprocess.run(["grep", "-c", "qzxjvwkq", path], stdout=subprocess.DEVNULL)
        t = time.monotonic() - start
        best = t if best is None else min(best, t)
    return best


def main():
    args = sys.argv[1:]
    if len(args) >= 4 and args[1] == "--generate":
        tinct, _, kind, size, path = args[:5]
        units = {"KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}
        n = next((int(size[:-3]) * f for u, f in units.items() if size.endswith(u)), None)
        generate(kind, n if n else int(size), path)
        print(f"wrote {path}")
        return
    tinct, path = args[0], args[1]
    ext = os.path.splitext(path)[1][1:]
    rules = args[2] if len(args) > 2 else os.path.join(REPO, "examples", "config", ext + ".conf")
    with open(path, "rb") as f:  # warm the cache
        while f.read(1 << 24):
            pass
    first, wall, peak, total, status, err = run(tinct, path, rules)
    g = grep_time(path)
    size = os.path.getsize(path)
    print(f"input {size} bytes; status {status}; output {total} bytes")
    if err:
        print("stderr: " + err.splitlines()[0])
    print(f"first byte after {first:.4f} s; all done after {wall:.2f} s")
    print(f"peak RssAnon {peak / 1024:.1f} MiB ({peak * 1024 / max(size, 1):.2f} bytes per input byte)")
    print(f"grep -c over the file: {g:.4f} s; first byte / grep = {first / g:.2f}")


if __name__ == "__main__":
    main()
