#!/usr/bin/env python3
"""Random sessions through the real program, each in a fresh folder.

Every run gets random defaults and catalog files (sound ones, damaged ones,
and names that are FIFOs, devices or directories) and a random key script:
function keys, answers that are garbage, huge or not finite numbers, long
lines, NUL bytes, lone and partial escape sequences, commands at the pause,
and often a sudden end of the input instead of F10. The program runs with
PATH pointing at an empty folder and a time bound. Each run must end with
the end box and exit status 0, with no sanitizer report, and every output
file must hold whole records only (a few runs are killed mid-way to check
that too).

Usage: soak.py --binary PATH [--runs N] [--jobs N] [--seed N] [--catalog STAR1.CAT]
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

F = {1: b"\x1bOP", 2: b"\x1bOQ", 3: b"\x1bOR", 4: b"\x1bOS", 5: b"\x1b[15~", 6: b"\x1b[17~",
     7: b"\x1b[18~", 8: b"\x1b[19~", 9: b"\x1b[20~", 10: b"\x1b[21~"}
ALT_F1 = b"\x1b[1;3P"
END_BOX = "║ End of Astrotabulator ║"
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")
TIME_BOUND = 60.0   # seconds for one run, far beyond what any takes
KILLED_SHARE = 0.03  # runs killed at a random moment, to check the output file

OUTPUT_NAMES = [b"out.txt", b"OUT.TXT", b"r\xe9s.txt", "résultat.txt".encode(), b"x" * 40, b"pipe.out",
                b"dir.out", b"zero.out", b"null.out", b"  spaced.txt  "]
CATALOG_NAMES = [b"A.CAT", b"A.CAT", b"$USER.CAT", b"12", b"RADIO1.CAT", b"MESSIER.CAT", b"$USER.CAT", b"pipe.cat", b"dir.cat", b"zero.cat",
                 "é.cat".encode(), b"nosuch.cat", b"averyverylongcatalogname.cat"]
OBJECT_NAMES = [b"MARS", b"mars", b"NANRA", b"HUGE", b"jupiter", b"Venus", b"SUN", b"MOON", b"EARTH", b"sirius", b"?IRIUS", b"DENEB_", b"ALDEBARAN", b"18",
                b"0", b"201", b"-5", b"+28 4", b"32767", b"99999", "ÉTOILE".encode(), b"\x90TOILE", b"S0003",
                b"NANRA", b"HUGE", b"NOSUCH", b"", b" ", b"\x00\x01", b"\xff\xfe"]
NUMBERS = [b"900101.0", b"2447892.5", b"1.0", b"0.5", b"-6", b"5", b"0", b"-1", b"32767", b"-32768", b"40000",
           b"1e308", b"-1e308", b"1e300", b"1e-300", b"nan", b"inf", b"-inf", b"NaN", b"1D5", b".5", b"+", b"-",
           b"abc", b"12abc", b"", b"   ", b"9" * 400, b"1e99999", b"491231.235959", b"991231.5", b"0.00001",
           b"2448275.5", b"2447875.4"]
COMMANDS = [b"", b"", b"", b"   ", b"echo soak", b"nosuchcommand", b"exit 3", b"echo a > made.txt",
            b"printf '\\033[2J'", b": " + b"x" * 200, b"\xff\xfe", b"cd /", b"true"]


def random_bytes(rng, n):
    return bytes(rng.randrange(256) for _ in range(n))


def defaults_line(label, value, last):
    return label.ljust(last - len(value))[: last - len(value)].encode() + value + b"\n"


def defaults_file(rng):
    kind = rng.random()
    if kind < 0.1:
        return random_bytes(rng, rng.randrange(400))
    if kind < 0.15:
        return b"x" * rng.randrange(5000, 20000)
    lines = rng.choice([b"5", b"3", b"12", b"", b"0", b"-1", b"99"]) if rng.random() < 0.97 else b"999"
    values = [rng.choice([b"900101.0", b"2447892.5", b"891215.0", b"910119.0", b"1e300", b"4000000"]),
              rng.choice([b"40.0", b"-33.5", b"89.999", b"100"]), rng.choice([b"-90.0", b"190", b"-0.001", b"540"]),
              rng.choice([b"1.0", b"0.5", b"10", b"0.000001", b"1D1"])]
    text = b"".join(defaults_line(label, v, 32) for label, v in zip(["Start", "Lat", "Lon", "Interval"], values))
    text += defaults_line("Lines", lines, 26) + defaults_line("Zone", rng.choice([b"-6", b"+1", b"0", b"x"]), 26)
    if rng.random() < 0.1:
        text = text[: rng.randrange(len(text))]
    return text


def name8(b):
    return (b + b" " * 8)[:8]


def star_record(rng, n):
    if rng.random() < 0.05:
        return random_bytes(rng, 68)
    special = rng.random()
    ra, dec, mag = rng.uniform(0, 24), rng.uniform(-90, 90), rng.uniform(-1, 6)
    proper = rng.choice([b"N%04d" % n, b"\x90TOILE", b"\x00\x0a\x1b[2J"])
    if special < 0.2:
        ra, proper = float("nan"), b"NANRA"
    elif special < 0.3:
        ra, proper = 1e308, b"HUGE"
    elif special < 0.35:
        mag = float("nan")
    names = [b"S%04d" % n, proper, b"+01 %04d" % n]
    return b"".join(name8(x) for x in names) + struct.pack("<4d3f", ra, dec, rng.uniform(-5, 5), rng.uniform(-50, 50),
                                                           rng.uniform(0, 0.5), rng.uniform(-50, 50), mag)


def catalog_file(rng):
    records = rng.choice([0, 1, 3, 10, 150, 201, 250])
    count = str(records).encode() if rng.random() < 0.6 else \
        rng.choice([b"500", b"30000", b"+ 25", b"0", b"-3", b"x", str(records + 1).encode()])
    ident = rng.choice([b"SOAK CATALOG", b"SOAK CATALOG", b"", b"\xc9\xcd\xbb CP437"])
    data = name8(count) + (ident + b" " * 60)[:60]
    data += b"".join(star_record(rng, n) for n in range(1, records + 1))
    if rng.random() < 0.2:
        data = data[: rng.randrange(len(data) + 1)]
    return data


def answer_line(rng, choices):
    if rng.random() < 0.08:
        return random_bytes(rng, rng.randrange(1, 300)).replace(b"\n", b"") + b"\n"
    return rng.choice(choices) + rng.choice([b"\n", b"\n", b"\r\n", b"\r"])


def garbage(rng):
    return rng.choice([b"\x00", b"\x1b", b"\x1b[", b"\x1b[1", b"\x1b[15", b"\x1bO", b"\x1b\x1b", b"\x1b[99~",
                       b"\x7f\x08", b"\x15", b"\x04", random_bytes(rng, rng.randrange(1, 20)), b"q", b"\n",
                       b"\x1b[[A", b"\x1b[23$", b"\x1b[15;5~", b"\x1bO5P"])


def key_script(rng):
    keys = b""
    for _ in range(rng.randrange(1, 12)):
        action = rng.random()
        if action < 0.15:
            keys += F[1]
            for _ in range(rng.randrange(0, 5)):
                keys += F[rng.randrange(1, 7)] + answer_line(rng, NUMBERS)
                if rng.random() < 0.3:
                    keys += answer_line(rng, COMMANDS)  # the pause after an invalid answer
            keys += F[7] if rng.random() < 0.9 else b""
        elif action < 0.27:
            keys += F[2] + answer_line(rng, OUTPUT_NAMES) + answer_line(rng, COMMANDS)
        elif action < 0.55:
            keys += F[3] + F[rng.randrange(1, 6)] + answer_line(rng, OBJECT_NAMES)
            keys += answer_line(rng, COMMANDS) + answer_line(rng, COMMANDS)
        elif action < 0.65:
            keys += F[5] + answer_line(rng, COMMANDS)
        elif action < 0.7:
            keys += F[4] + answer_line(rng, OBJECT_NAMES) + answer_line(rng, [b"I", b"i", b"R", b"", b"\x00"])
            keys += answer_line(rng, COMMANDS) + answer_line(rng, COMMANDS)
        elif action < 0.75:
            keys += F[7] + answer_line(rng, OBJECT_NAMES + [b"ALL", b"all"]) + answer_line(rng, COMMANDS)
            keys += answer_line(rng, COMMANDS)
        elif action < 0.78:
            keys += F[8] + answer_line(rng, COMMANDS)
        elif action < 0.83:
            keys += F[6] + answer_line(rng, OBJECT_NAMES) + rng.choice([F[1], F[2], b"", b"x"])
            keys += answer_line(rng, COMMANDS) + answer_line(rng, COMMANDS)
        elif action < 0.91:
            keys += F[9] + answer_line(rng, CATALOG_NAMES + [b"1", b"2", b"3", b"12", b""])
            keys += rng.choice([b"Y", b"y", b"N", b"\n", b"\x1b"]) + answer_line(rng, COMMANDS)
        elif action < 0.93:
            keys += ALT_F1
        elif action < 0.97:
            # A catalog file of the folder, then a star of it: its values may give no place.
            keys += F[9] + rng.choice([b"A.CAT", b"$USER.CAT", b"12"]) + b"\n" + rng.choice([b"N", b"Y\n"])
            keys += F[3] + F[rng.randrange(1, 3)] + answer_line(rng, [b"NANRA", b"HUGE", b"S0003", b"?", b"150", b"NOSUCH"])
            keys += answer_line(rng, COMMANDS) + answer_line(rng, COMMANDS)
        else:
            keys += garbage(rng)
    if rng.random() < 0.5:
        keys += F[10]
    elif rng.random() < 0.5:
        keys = keys[: rng.randrange(len(keys) + 1)]  # the input stops anywhere, mid-sequence too
    return keys


def make_special(path, kind):
    if kind == "fifo":
        os.mkfifo(path)
    elif kind == "dir":
        os.mkdir(path)
    else:
        os.symlink(kind, path)


def prepare_folder(rng, folder, star1):
    if rng.random() < 0.7:
        if rng.random() < 0.9:
            with open(os.path.join(folder, "EP.DFT"), "wb") as f:
                f.write(defaults_file(rng))
        else:
            make_special(os.path.join(folder, "EP.DFT"), rng.choice(["fifo", "dir", "/dev/zero"]))
    if star1 and rng.random() < 0.5:
        shutil.copy(star1, os.path.join(folder, "STAR1.CAT"))
    for name in [b"A.CAT", b"RADIO1.CAT", b"$USER.CAT", "é.cat".encode()]:
        if rng.random() < 0.7:
            with open(os.path.join(folder.encode(), name), "wb") as f:
                f.write(catalog_file(rng))
    make_special(os.path.join(folder, "pipe.cat"), "fifo")
    make_special(os.path.join(folder, "dir.cat"), "dir")
    make_special(os.path.join(folder, "zero.cat"), "/dev/zero")
    make_special(os.path.join(folder, "pipe.out"), "fifo")
    make_special(os.path.join(folder, "dir.out"), "dir")
    make_special(os.path.join(folder, "zero.out"), "/dev/zero")
    make_special(os.path.join(folder, "null.out"), "/dev/null")
    if rng.random() < 0.3:
        with open(os.path.join(folder, "out.txt"), "wb") as f:
            f.write(b"earlier table\n")


def whole_records(folder):
    """Names of output files whose last record is cut short."""
    cut = []
    for name in OUTPUT_NAMES:
        path = os.path.join(folder.encode(), name.rstrip(b" "))
        if os.path.islink(path) or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if data and not data.endswith(b"\n"):
            cut.append(name)
    return cut


def one_run(binary, star1, seed, root, empty_path):
    rng = random.Random(seed)
    folder = tempfile.mkdtemp(prefix="run-%d-" % seed, dir=root)
    try:
        prepare_folder(rng, folder, star1)
        keys = key_script(rng)
        killed = rng.random() < KILLED_SHARE
        env = {"PATH": empty_path, "HOME": folder, "LC_ALL": "C",
               "ASAN_OPTIONS": "detect_leaks=1:halt_on_error=1", "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1"}
        with open(os.path.join(folder, ".keys"), "wb") as f:
            f.write(keys)
        with open(os.path.join(folder, ".keys"), "rb") as stdin, \
                open(os.path.join(folder, ".screen"), "wb") as stdout, \
                open(os.path.join(folder, ".errors"), "wb") as stderr:
            process = subprocess.Popen([binary], stdin=stdin, stdout=stdout, stderr=stderr, cwd=folder, env=env,
                                       start_new_session=True)
            try:
                if killed:
                    time.sleep(rng.uniform(0.0, 0.3))
                    os.killpg(process.pid, signal.SIGKILL)
                status = process.wait(timeout=TIME_BOUND)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                return seed, "did not end within %d s" % TIME_BOUND, keys
        with open(os.path.join(folder, ".screen"), "rb") as f:
            screen = f.read().decode("utf-8", "replace")
        with open(os.path.join(folder, ".errors"), "rb") as f:
            errors = f.read().decode("utf-8", "replace")
        problems = []
        if any(mark in errors for mark in SANITIZER_MARKS):
            problems.append("sanitizer report:\n" + errors[-3000:])
        if not killed:
            if status != 0:
                problems.append("exit status %d" % status)
            tail = [line for line in screen.splitlines() if line.strip()][-2:]
            if not tail or END_BOX not in tail[0]:
                problems.append("no end box at the end; last lines: %r" % tail)
        cut = whole_records(folder)
        if cut:
            problems.append("output files cut inside a record: %r" % cut)
        return seed, "; ".join(problems), keys
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--runs", type=int, default=3000)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--catalog", help="STAR1.CAT to copy into some folders")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    star1 = os.path.abspath(args.catalog) if args.catalog else None
    root = tempfile.mkdtemp(prefix="astrotab-soak-")
    empty_path = os.path.join(root, "empty-path")
    os.mkdir(empty_path)
    started = time.time()
    failures = 0
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            runs = [pool.submit(one_run, binary, star1, args.seed + k, root, empty_path) for k in range(args.runs)]
            for run in concurrent.futures.as_completed(runs):
                seed, problem, keys = run.result()
                if problem:
                    failures += 1
                    print("run %d FAILED: %s\n  keys: %r" % (seed, problem, keys[:400]), file=sys.stderr)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("soak: %d runs (seeds %d to %d), %d failed, %.0f s" %
          (args.runs, args.seed, args.seed + args.runs - 1, failures, time.time() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
