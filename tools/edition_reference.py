#!/usr/bin/python3
"""Reference values for the sessions of an edition other than 1990, computed
with ERFA on the raw JPL DE405 by the routines of tools/erfa_reference.py
(IAU 1976 precession, 1980 nutation, the program's model of light time,
deflection and aberration) and the exact events of tools/riseset_reference.py.

Usage: /usr/bin/python3 tools/edition_reference.py [--year 2027] > tests/e2e/data/edition_2027_reference.csv
       /usr/bin/python3 tools/edition_reference.py --july-first > tests/e2e/data/editions_july_reference.csv

Rows: session, jd (the tabulated instant), a, b, c:
  sun_apparent, mars_apparent, moon_apparent  TDT; apparent ra (hours), dec
                    (degrees), distance (AU), January 1 to 5 of the year, 0h
  sidereal          UT; apparent and mean Greenwich sidereal time (hours)
  sun_transit       the Sun's Greenwich transit (jd; a = 0)
  sun_rise, sun_set at latitude 40 N, longitude 90 W (jd; a = azimuth, degrees)
The events run from two days before January 1 to two days after January 5;
one number serves as TDT for the places and as UT for sidereal time, as in
the program.

With --july-first, the rows are instead the apparent places of the Sun and
the Moon at July 1 of every year 1961 to 2059, 0h TDT (session sun_july or
moon_july; a = ra in hours, b = dec in degrees, c = distance in AU), for the
sessions that run every shipped edition.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402
import riseset_reference as rs  # noqa: E402
import fit_edition as fit  # noqa: E402

LATITUDE = 40.0
LONGITUDE = -90.0
DAYS = 5


def july_first(de):
    print("# made by: /usr/bin/python3 tools/edition_reference.py --july-first")
    print("# ERFA %s (pyerfa %s) on raw JPL DE405 (%s, AU = %r km, EMRAT = %r)"
          % (ref.erfa.version.erfa_version, ref.erfa.__version__, ref.DE405_PATH, de.au, de.emrat))
    print("session,jd,a,b,c")
    for year in range(fit.FIRST_YEAR, fit.LAST_YEAR + 1):
        jd = fit.julian_date_0h(year, 7, 1)
        for name, body in (("sun_july", 0), ("moon_july", 10)):
            ara, adec, _, _, dist = ref.body_place(de, jd, body)
            print(",".join([name] + [repr(float(x)) for x in (jd, ara, adec, dist)]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--year", type=int, default=2027)
    parser.add_argument("--july-first", action="store_true",
                        help="the Sun and the Moon at July 1 of every year 1961 to 2059")
    args = parser.parse_args()
    de = ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405)
    if args.july_first:
        july_first(de)
        return
    window = fit.Window(args.year)
    january_first = window.first + 17.0
    print("# made by: /usr/bin/python3 tools/edition_reference.py --year %d" % args.year)
    print("# ERFA %s (pyerfa %s) on raw JPL DE405 (%s, AU = %r km, EMRAT = %r); window JD %r .. %r"
          % (ref.erfa.version.erfa_version, ref.erfa.__version__, ref.DE405_PATH, de.au, de.emrat,
             window.first, window.last))
    print("session,jd,a,b,c")
    rows = []
    days = [january_first + k for k in range(DAYS)]
    for name, body in (("sun_apparent", 0), ("mars_apparent", 4), ("moon_apparent", 10)):
        for jd in days:
            ara, adec, _, _, dist = ref.body_place(de, jd, body)
            rows.append((name, jd, ara, adec, dist))
    for jd in days:
        high = math.trunc(jd)
        gmst, gast = ref.sidereal(float(high), jd - high)
        rows.append(("sidereal", jd, gast, gmst, 0.0))
    sun = rs.Object(de, 0)
    first, last = january_first - 2.0, january_first + DAYS + 2.0
    for t in rs.roots(lambda t: rs.hour_angle(sun, t, 0.0), first, last, True):
        rows.append(("sun_transit", t, 0.0, 0.0, 0.0))
    for name, rising in (("sun_rise", True), ("sun_set", False)):
        for t in rs.roots(lambda t: rs.altitude_sine_excess(sun, t, LATITUDE, LONGITUDE), first, last, rising):
            rows.append((name, t, rs.azimuth(sun, t, LATITUDE, LONGITUDE), 0.0, 0.0))
    for row in rows:
        print(",".join([row[0]] + [repr(float(x)) for x in row[1:]]))


if __name__ == "__main__":
    main()
