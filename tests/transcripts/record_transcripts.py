#!/usr/bin/env python3
"""Scripted sessions of every menu command, recorded for comparison.

    record_transcripts.py BINARY OUTDIR

runs each session below through BINARY in scripted mode (standard input the
key bytes) in a fresh folder holding the catalog files found beside BINARY,
and writes OUTDIR/NAME.screen (standard output), OUTDIR/NAME.status (exit
status and standard error) and OUTDIR/NAME.file (the output file, when the
session opened one). Two binaries' folders compared with `diff -r` show
whether a change kept every table byte for byte.

    record_transcripts.py --compare OLD_BINARY NEW_BINARY

records both into temporary folders and prints the sessions that differ
(exit status 1 when any does).
"""

import os
import shutil
import subprocess
import sys
import tempfile

F1, F2, F3, F4 = b"\x1bOP", b"\x1bOQ", b"\x1bOR", b"\x1bOS"
F5, F6, F7, F8 = b"\x1b[15~", b"\x1b[17~", b"\x1b[18~", b"\x1b[19~"
F9, F10 = b"\x1b[20~", b"\x1b[21~"
ALT_F1 = b"\x1b[1;3P"

HERE = os.path.dirname(os.path.abspath(__file__))
EDITION_2027 = os.path.join(HERE, "..", "..", "data", "editions", "edition-2027.ate")


def values(start=b"", lat=b"", lon=b"", interval=b"", lines=b"", zone=b""):
    """The F1 dialog with the given answers, then leave it."""
    keys = F1
    for value, key in ((start, F1), (lat, F2), (lon, F3), (interval, F4), (lines, F5), (zone, F6)):
        if value:
            keys += key + value + b"\n"
    return keys + F7


OUT = F2 + b"out.txt\n\n"

# name -> (keys, arguments)
SESSIONS = {
    "f1_dialog": (values(b"900315.12", b"51.5", b"-0.1", b"0.06", b"3", b"1") + ALT_F1, []),
    "f2_open_close": (OUT + F2 + b"\n", []),
    "f3_mars_apparent": (OUT + F3 + F1 + b"MARS\n\n", []),
    "f3_moon_astrometric": (OUT + values(b"900105.12", interval=b"0.1", lines=b"12") + F3 + F2 + b"MOON\n\n", []),
    "f3_sirius": (OUT + values(lines=b"8", interval=b"30") + F3 + F1 + b"SIRIUS\n\n" + F3 + F2 + b"SIRIUS\n\n", []),
    "f3_helio_bary": (OUT + F3 + F3 + b"EARTH\n\n" + F3 + F4 + b"JUPITER\n\n" + F3 + F3 + b"SUN\n\n", []),
    "f3_window_end": (values(b"910115.0", lines=b"8") + F3 + F1 + b"PLUTO\n\n" + F3 + F4 + b"MOON\n\n", []),
    "f3_window_start": (values(b"2447875.5", interval=b"-1", lines=b"3") + F3 + F1 + b"MOON\n\n", []),
    "f3_not_found": (F3 + F1 + b"XYZZY\nVEGA\n\n", []),
    "f4_illumination": (OUT + values(lines=b"4", interval=b"7") + F4 + b"MARS\nI\n\n" + F4 + b"MOON\nI\n\n", []),
    "f4_rotation": (OUT + values(lines=b"4", interval=b"7") + F4 + b"JUPITER\nR\n\n" + F4 + b"MOON\nR\n\n"
                    + F4 + b"SATURN\nR\n\n", []),
    "f4_window": (values(b"2447875.5", lines=b"3") + F4 + b"VENUS\nI\n\n" + F4 + b"SUN\n", []),
    "f5_sidereal": (OUT + values(interval=b"0.25", lines=b"6", lon=b"270") + F5 + b"\n", []),
    "f6_sun_twilight": (OUT + values(lines=b"10") + F6 + b"SUN\n" + F1 + b"\n", []),
    "f6_moon": (OUT + values(lines=b"15", lat=b"60") + F6 + b"MOON\n\n", []),
    "f6_polar": (values(b"900601.0", lat=b"75", lines=b"8", zone=b"0") + F6 + b"SUN\n" + F1 + b"\n"
                 + F6 + b"MOON\n\n", []),
    "f6_star_east": (values(lon=b"120", lat=b"-35", lines=b"6", zone=b"8") + F6 + b"ARCTURUS\n\n"
                     + F6 + b"VENUS\n\n", []),
    "f6_window": (values(b"910110.0", lines=b"15") + F6 + b"MERCURY\n\n", []),
    "f7_sun": (OUT + values(b"900101.18") + F7 + b"SUN\n\n", []),
    "f7_all": (OUT + values(b"900615.12", b"-33.9", b"151.2") + F7 + b"ALL\n\n", []),
    "f7_moon_star": (values(b"900105.20") + F7 + b"moon\n\n" + F7 + b"CANOPUS\n\n" + F7 + b"EARTH\n\n", []),
    "f7_window": (values(b"2448276.0") + F7 + b"MARS\n\n", []),
    "f8_config": (OUT + F8 + b"\n" + values(b"900704.06") + F8 + b"\n", []),
    "f8_window": (values(b"2448275.5") + F8 + b"\n", []),
    "f9_catalogs": (F9 + b"3\nY\n" + F3 + F1 + b"J1229+02\n\n" + F9 + b"4\nN" + F3 + F2 + b"M 42\n\n"
                    + F9 + b"1\nN", []),
    "pause_command": (F3 + F1 + b"VENUS\necho hello from the pause\n", []),
    "absurd_values": (values(b"1e300", lines=b"3") + F3 + F1 + b"MARS\n\n" + F6 + b"SUN\n\n"
                      + F7 + b"SUN\n\n" + F8 + b"\n", []),
    "year_2027": (OUT + F3 + F1 + b"MOON\n\n" + F5 + b"\n" + F6 + b"SUN\n" + F2 + F7 + b"ALL\n\n" + F8 + b"\n"
                  + F4 + b"MARS\nI\n\n", ["--edition", EDITION_2027]),
    "year_1990": (F3 + F1 + b"MARS\n\n" + F7 + b"SUN\n\n", ["--year", "1990"]),
    "utf8_file": (OUT + F3 + F1 + b"SIRIUS\n\n" + F7 + b"SUN\n\n", ["--utf8"]),
}


def record(binary, outdir):
    binary = os.path.abspath(binary)
    bindir = os.path.dirname(binary)
    os.makedirs(outdir, exist_ok=True)
    for name, (keys, arguments) in SESSIONS.items():
        with tempfile.TemporaryDirectory() as work:
            for catalog in ("STAR1.CAT", "RADIO1.CAT", "MESSIER.CAT"):
                source = os.path.join(bindir, catalog)
                if os.path.exists(source):
                    shutil.copy(source, work)
            env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
            env.pop("ASTRO_EPHEMERIS_DIR", None)
            done = subprocess.run([binary] + arguments, input=keys + F10, cwd=work, env=env,
                                  capture_output=True, timeout=120)
            with open(os.path.join(outdir, name + ".screen"), "wb") as f:
                f.write(done.stdout)
            with open(os.path.join(outdir, name + ".status"), "wb") as f:
                f.write(b"exit %d\n" % done.returncode + done.stderr)
            produced = os.path.join(work, "out.txt")
            if os.path.exists(produced):
                shutil.copy(produced, os.path.join(outdir, name + ".file"))


def compare(old, new):
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        record(old, a)
        record(new, b)
        differing = []
        for entry in sorted(set(os.listdir(a)) | set(os.listdir(b))):
            pa, pb = os.path.join(a, entry), os.path.join(b, entry)
            same = os.path.exists(pa) and os.path.exists(pb) and open(pa, "rb").read() == open(pb, "rb").read()
            if not same:
                differing.append(entry)
        for entry in differing:
            print("differs:", entry)
        print("%d sessions, %d files differ" % (len(SESSIONS), len(differing)))
        return 1 if differing else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "--compare":
        return compare(argv[2], argv[3])
    if len(argv) == 3:
        record(argv[1], argv[2])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
