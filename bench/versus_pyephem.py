#!/usr/bin/python3
"""Whole-process timings of the menu's tables against PyEphem doing the same
work, in paired runs (each astrotab run next to its PyEphem run, so that both
see the same load on the machine).

Usage: /usr/bin/python3 bench/versus_pyephem.py [BUILD] [--rounds N]

BUILD is a build folder holding astrotab (default: build). Needs python3-ephem.
The cases:
  f3 1000, f3 32000  apparent places of the Moon, 1000 and 32,000 lines of
                     F3 at 15-minute steps, against PyEphem's Moon computed
                     at the same instants in a loop; the marginal cost of a
                     line is (T32000 - T1000) / 31000 for both;
  f7 ALL x 100       the navigation table of every object at 100 instants
                     (F1 then F7 ALL, 100 times), against PyEphem computing
                     the Sun, the Moon, four planets and 57 stars seen from
                     the same place at each instant;
  f8 x 100           the daily configuration at 100 dates, against PyEphem
                     computing the Sun, the Moon and the eight planets with
                     their elongations at each date.
Each ratio printed is the median over the rounds of astrotab's time divided by
PyEphem's in the same round.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

F1, F2, F3, F4 = b"\x1bOP", b"\x1bOQ", b"\x1bOR", b"\x1bOS"
F5, F7, F8, F10 = b"\x1b[15~", b"\x1b[18~", b"\x1b[19~", b"\x1b[21~"


def dialog(start, interval=None, lines=None):
    """The initial values dialog: the answers, accepted, not saved."""
    keys = F1 + F1 + start + b"\n"
    if interval is not None:
        keys += F4 + interval + b"\n"
    if lines is not None:
        keys += F5 + lines + b"\n"
    return keys + F7 + b"N"


def f3_keys(lines):
    return dialog(b"900101", b"0.0015", str(lines).encode()) + F3 + F1 + b"MOON\n\n" + F10


def f7_keys(instants):
    keys = b""
    for k in range(instants):
        keys += dialog(b"%.5f" % (2448057.0 + 0.37 * k)) + F7 + b"ALL\n\n"
    return keys + F10


def f8_keys(dates):
    keys = b""
    for k in range(dates):
        keys += dialog(b"%.5f" % (2447893.5 + 3.0 * k)) + F8 + b"\n"
    return keys + F10


PYEPHEM_F3 = """
import ephem
moon = ephem.Moon()
start = ephem.Date('1990/1/1') - 0.5  # Dublin days: JD 2447892.5
for k in range({n}):
    moon.compute(start + k * 15.0 / 1440.0)
    ra, dec = moon.ra, moon.dec
"""

PYEPHEM_F7 = """
import ephem, ephem.stars
names = sorted(ephem.stars.stars)[:57]
bodies = [ephem.Sun(), ephem.Moon(), ephem.Venus(), ephem.Mars(), ephem.Jupiter(), ephem.Saturn()]
bodies += [ephem.star(name) for name in names]
place = ephem.Observer()
place.lat, place.lon, place.elevation = '40', '-90', 0
for k in range({n}):
    place.date = 2448057.0 + 0.37 * k - 2415020.0
    sidereal = place.sidereal_time()
    for body in bodies:
        body.compute(place)
        hour_angle, dec, alt, az = sidereal - body.g_ra, body.g_dec, body.alt, body.az
"""

PYEPHEM_F8 = """
import ephem
bodies = [ephem.Moon(), ephem.Mercury(), ephem.Venus(), ephem.Mars(), ephem.Jupiter(),
          ephem.Saturn(), ephem.Uranus(), ephem.Neptune(), ephem.Pluto()]
sun = ephem.Sun()
for k in range({n}):
    date = 2447893.5 + 3.0 * k - 2415020.0
    sun.compute(date)
    for body in bodies:
        body.compute(date)
        figures = body.ra, body.dec, body.earth_distance, body.elong, body.mag, body.size, body.phase
"""


def run_astrotab(program, keys, folder):
    start = time.perf_counter()
    subprocess.run([program], input=keys, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder,
                   check=True)
    return time.perf_counter() - start


def run_pyephem(code, n):
    start = time.perf_counter()
    subprocess.run([sys.executable, "-c", code.format(n=n)], check=True)
    return time.perf_counter() - start


def main():
    args = sys.argv[1:]
    rounds = 7
    if "--rounds" in args:
        i = args.index("--rounds")
        rounds = int(args[i + 1])
        del args[i:i + 2]
    build = args[0] if args else "build"
    program = os.path.abspath(os.path.join(build, "astrotab"))
    try:
        import ephem  # noqa: F401
    except ImportError:
        sys.exit("versus_pyephem: needs python3-ephem")

    cases = {
        "f3 1000": (f3_keys(1000), PYEPHEM_F3, 1000),
        "f3 32000": (f3_keys(32000), PYEPHEM_F3, 32000),
        "f7 ALL x 100": (f7_keys(100), PYEPHEM_F7, 100),
        "f8 x 100": (f8_keys(100), PYEPHEM_F8, 100),
    }
    times = {name: [] for name in cases}
    with tempfile.TemporaryDirectory() as folder:
        for catalog in ("STAR1.CAT", "MESSIER.CAT", "RADIO1.CAT"):
            beside = os.path.join(os.path.dirname(program), catalog)
            if os.path.exists(beside):
                shutil.copy(beside, folder)
        for _ in range(rounds):
            for name, (keys, code, n) in cases.items():
                times[name].append((run_astrotab(program, keys, folder), run_pyephem(code, n)))

    print("%-14s %12s %12s %8s" % ("case", "astrotab s", "PyEphem s", "ratio"))
    for name, pairs in times.items():
        ratio = statistics.median(a / p for a, p in pairs)
        print("%-14s %12.4f %12.4f %8.3f" % (name, statistics.median(a for a, _ in pairs),
                                            statistics.median(p for _, p in pairs), ratio))
    marginal = [((a2 - a1) / 31000.0, (p2 - p1) / 31000.0)
                for (a1, p1), (a2, p2) in zip(times["f3 1000"], times["f3 32000"])]
    print("f3 per line: astrotab %.2f us, PyEphem %.2f us, ratio %.3f" % (
        statistics.median(a for a, _ in marginal) * 1e6, statistics.median(p for _, p in marginal) * 1e6,
        statistics.median(a / p for a, p in marginal)))


if __name__ == "__main__":
    main()
