#!/usr/bin/python3
"""Reference instants of the phases of the Moon and of the planets'
conjunctions and oppositions of a year, computed with ERFA on the raw JPL
DE405 (read with python3-casacore) by the routines of tools/erfa_reference.py,
with a root finding of their own.

Usage: /usr/bin/python3 tools/phases_reference.py [--year 2027] > tests/physical/data/phases_reference.csv

Rows: kind, body, event, jd_ut, jd_tdt
  phase  MOON  new, first_quarter, full, last_quarter: the instants at which
               the Moon's apparent geocentric ecliptic longitude of date less
               the Sun's is 0, 90, 180, 270 degrees
  event  MERCURY .. SATURN  conjunction, inferior_conjunction,
               superior_conjunction, opposition: the planet's apparent
               longitude less the Sun's is 0 (inferior when the planet is
               nearer than the Sun) or 180 degrees
for every instant from January 1, 0h UT of the year to January 1 of the
next. Each function is sampled every six hours and its sign changes are
bisected to 1e-8 day.

The model is the program's: apparent places at TDT (light time iterated,
deflection by the Sun, aberration, IAU 1976 precession, IAU 1980 nutation),
ecliptic longitudes on the true obliquity of date (eraObl80 plus the
nutation in obliquity of eraNut80). UT = TDT - Delta T(UT), Delta T of the
instant as the program takes it: the monthly values of tools/data/delta_t.csv
(read by tools/make_delta_t_table.py) interpolated linearly between their
months, and after the last month carried on at the rate of the twelve months
before it.
"""

import argparse
import math
import os
import sys

import numpy as np
import erfa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402
import fit_edition as fit  # noqa: E402
import make_delta_t_table as delta_t_table  # noqa: E402

PHASES = ["new", "first_quarter", "full", "last_quarter"]
PLANETS = [("MERCURY", 1), ("VENUS", 2), ("MARS", 4), ("JUPITER", 5), ("SATURN", 6)]
GRID = 0.25  # days
TOLERANCE = 1e-8  # days


def wrap180(x):
    return (x + 180.0) % 360.0 - 180.0


class DeltaT:
    """Delta T (seconds) at a UT Julian date from the monthly table."""

    def __init__(self):
        self.rows = [(delta_t_table.julian_date_0h(y, m, 1), float(seconds), y, m)
                     for y, m, seconds in delta_t_table.read_rows(delta_t_table.CSV)]

    def year_away(self, row, direction):
        for other in self.rows:
            if other[2] == row[2] + direction and other[3] == row[3]:
                return other
        raise ValueError("no row a year away from %d-%02d" % (row[2], row[3]))

    @staticmethod
    def carried(row, other, jd):
        rate = (other[1] - row[1]) / (other[0] - row[0])
        return row[1] + rate * (jd - row[0])

    def at(self, jd):
        first, last = self.rows[0], self.rows[-1]
        if jd < first[0]:
            return self.carried(first, self.year_away(first, 1), jd)
        if jd > last[0]:
            return self.carried(last, self.year_away(last, -1), jd)
        for before, after in zip(self.rows, self.rows[1:]):
            if before[0] <= jd < after[0]:
                return before[1] + (after[1] - before[1]) * (jd - before[0]) / (after[0] - before[0])
        return last[1]


class Sky:
    def __init__(self, de):
        self.de = de
        self.delta_t = DeltaT()

    def ecliptic_longitude(self, body, tt):
        """Apparent longitude of date (degrees) and distance (AU)."""
        ra, dec, _, _, distance = ref.body_place(self.de, tt, body)
        dpsi, deps = erfa.nut80(tt, 0.0)
        eps = erfa.obl80(tt, 0.0) + deps
        p = erfa.s2c(math.radians(15.0 * ra), math.radians(dec))
        q = erfa.rxp(erfa.rx(eps, np.identity(3)), p)
        lon, _ = erfa.c2s(q)
        return math.degrees(erfa.anp(lon)), distance

    def ut(self, tt):
        ut = tt
        for _ in range(4):
            ut = tt - self.delta_t.at(ut) / 86400.0
        return ut

    def tt(self, ut):
        return ut + self.delta_t.at(ut) / 86400.0


def bisect(f, a, b):
    fa = f(a)
    while b - a > TOLERANCE:
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0.0) == (fa < 0.0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def crossings(f, first, last):
    """The roots of f in [first, last): sign changes on the grid (not the
    wraps from +180 to -180), bisected."""
    roots = []
    t0, f0 = first, f(first)
    while t0 < last:
        t1 = min(t0 + GRID, last)
        f1 = f(t1)
        if (f0 < 0.0) != (f1 < 0.0) and abs(f1 - f0) < 90.0:
            roots.append(bisect(f, t0, t1))
        t0, f0 = t1, f1
    return roots


def phases(sky, first, last):
    def difference(tt):
        return (sky.ecliptic_longitude(10, tt)[0] - sky.ecliptic_longitude(0, tt)[0]) % 360.0

    rows = []
    for k, name in enumerate(PHASES):
        angle = 90.0 * k
        for tt in crossings(lambda t: wrap180(difference(t) - angle), first, last):
            rows.append((tt, "phase", "MOON", name))
    return rows


def planet_events(sky, first, last):
    rows = []
    for name, body in PLANETS:
        def difference(tt, target):
            return wrap180(sky.ecliptic_longitude(body, tt)[0] - sky.ecliptic_longitude(0, tt)[0] - target)

        for target in (0.0, 180.0):
            for tt in crossings(lambda t: difference(t, target), first, last):
                if target == 180.0:
                    kind = "opposition"
                elif body in (1, 2):
                    nearer = sky.ecliptic_longitude(body, tt)[1] < sky.ecliptic_longitude(0, tt)[1]
                    kind = "inferior_conjunction" if nearer else "superior_conjunction"
                else:
                    kind = "conjunction"
                rows.append((tt, "event", name, kind))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--year", type=int, default=2027)
    args = parser.parse_args()
    sky = Sky(ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405))
    first_ut = fit.julian_date_0h(args.year, 1, 1)
    last_ut = fit.julian_date_0h(args.year + 1, 1, 1)
    # A little beyond the year in TDT; the rows are kept by their UT.
    first, last = sky.tt(first_ut) - 1.0, sky.tt(last_ut) + 1.0
    rows = [(sky.ut(tt), tt, kind, body, event)
            for tt, kind, body, event in sorted(phases(sky, first, last) + planet_events(sky, first, last))]
    print("# made by: /usr/bin/python3 tools/phases_reference.py --year %d > tests/physical/data/phases_reference.csv"
          % args.year)
    print("# ERFA %s (pyerfa %s) on raw JPL DE405 (%s); see the tool for the model." % (
        erfa.version.erfa_version, erfa.__version__, ref.DE405_PATH))
    print("# delta_t at the year's first and last UT: %r %r" % (sky.delta_t.at(first_ut), sky.delta_t.at(last_ut)))
    print("kind,body,event,jd_ut,jd_tdt")
    for ut, tt, kind, body, event in rows:
        if first_ut <= ut < last_ut:
            print("%s,%s,%s,%r,%r" % (kind, body, event, ut, tt))


if __name__ == "__main__":
    main()
