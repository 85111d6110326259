#!/usr/bin/python3
"""Each question stands on standard output before the program waits for its
answer, when the keys come one at a time through a pipe (a program driving
this one answers what it has read): the menu before the first key, the
initial values after F1, the date's question after F1 again, the new date in
the box after the answer.

    prompt_before_wait_test.py ASTROTAB

Exit status 0 when every step shows its text.
"""

import os
import select
import subprocess
import sys
import tempfile
import time

F1 = b"\x1bOP"
F10 = b"\x1b[21~"
# Long enough for a loaded machine; the program answers in milliseconds.
PATIENCE = 30.0


def read_until(process, wanted):
    """What the program writes until `wanted` appears, or None when it stops
    writing for PATIENCE seconds without it."""
    seen = b""
    deadline = time.monotonic() + PATIENCE
    while wanted not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        ready, _, _ = select.select([process.stdout], [], [], left)
        if ready:
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                return None
            seen += chunk
    return seen


def main():
    program = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=folder)
        steps = [
            (b"", b"Quit"),
            (F1, b"Initial Values"),
            (F1, b"Enter starting date [JD or yymmdd.hhmmss]: "),
            (b"900619\n", b"900619.000000"),
        ]
        for keys, wanted in steps:
            if keys:
                process.stdin.write(keys)
                process.stdin.flush()
            if read_until(process, wanted) is None:
                failures.append("after %r the program waited without showing %r" % (keys, wanted))
                break
        process.stdin.write(F10)
        process.stdin.close()
        process.stdout.read()
        process.wait(timeout=PATIENCE)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
