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
nutation in obliquity of eraNut80). UT = TDT - Delta T with the Delta T of
the edition that serves the date: the year's value of July 1 (from
tools/data/delta_t.csv, tools/fit_edition.py), the edition being the one
whose 400-day window holds the date with the nearest middle (the earlier
one on a tie), as the program chooses it.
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

PHASES = ["new", "first_quarter", "full", "last_quarter"]
PLANETS = [("MERCURY", 1), ("VENUS", 2), ("MARS", 4), ("JUPITER", 5), ("SATURN", 6)]
GRID = 0.25  # days
TOLERANCE = 1e-8  # days


def wrap180(x):
    return (x + 180.0) % 360.0 - 180.0


class Sky:
    def __init__(self, de):
        self.de = de
        self.delta_t = {}

    def ecliptic_longitude(self, body, tt):
        """Apparent longitude of date (degrees) and distance (AU)."""
        ra, dec, _, _, distance = ref.body_place(self.de, tt, body)
        dpsi, deps = erfa.nut80(tt, 0.0)
        eps = erfa.obl80(tt, 0.0) + deps
        p = erfa.s2c(math.radians(15.0 * ra), math.radians(dec))
        q = erfa.rxp(erfa.rx(eps, np.identity(3)), p)
        lon, _ = erfa.c2s(q)
        return math.degrees(erfa.anp(lon)), distance

    def year_delta_t(self, year):
        if year not in self.delta_t:
            self.delta_t[year] = fit.delta_t_of_year(year)[0]
        return self.delta_t[year]

    def serving_year(self, jd):
        """The year of the edition that serves a date."""
        candidates = []
        calendar_year = int(erfa.jd2cal(jd, 0.0)[0])
        for y in (calendar_year - 1, calendar_year, calendar_year + 1):
            window = fit.Window(y)
            if window.first <= jd <= window.last:
                candidates.append((abs(jd - window.middle), y))
        return min(candidates)[1]

    def ut(self, tt):
        first = tt - self.year_delta_t(self.serving_year(tt)) / 86400.0
        return tt - self.year_delta_t(self.serving_year(first)) / 86400.0

    def tt(self, ut):
        return ut + self.year_delta_t(self.serving_year(ut)) / 86400.0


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
    for year in sorted(sky.delta_t):
        print("# delta_t %d %r" % (year, sky.delta_t[year]))
    print("kind,body,event,jd_ut,jd_tdt")
    for ut, tt, kind, body, event in rows:
        if first_ut <= ut < last_ut:
            print("%s,%s,%s,%r,%r" % (kind, body, event, ut, tt))


if __name__ == "__main__":
    main()
