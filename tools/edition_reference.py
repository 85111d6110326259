#!/usr/bin/python3
"""Reference values for the sessions of an edition other than 1990, computed
with ERFA on the raw JPL DE405 by the routines of tools/erfa_reference.py
(IAU 1976 precession, 1980 nutation, the program's model of light time,
deflection and aberration) and the exact events of tools/riseset_reference.py.

Usage: /usr/bin/python3 tools/edition_reference.py [--year 2027] > tests/e2e/data/edition_2027_reference.csv
       /usr/bin/python3 tools/edition_reference.py --july-first > tests/e2e/data/editions_july_reference.csv
       /usr/bin/python3 tools/edition_reference.py --one-run > tests/e2e/data/one_run_reference.csv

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
sessions that run every shipped edition; and the same for 1990 on the raw
DE200 (sun_july_de200, moon_july_de200), whose tables are built in and serve
1990 July 1 in a run without options.

With --one-run, the rows are those of the sessions that run through the
years without options (ra, dec, distance as above unless said):
  moon_2031         TDT; the Moon's apparent places from 2031 December 30,
                    0h, every 12 hours for six lines, into 2032
  mars_after_1990   TDT; Mars apparent, 1991 January 19 and 20 (DE405: past
                    the built-in DE200 tables)
  mars_span_end     TDT; Mars apparent, 2060 January 18, the last day of the
                    shipped editions
  earth_heliocentric_span_end  TDB; the Earth's heliocentric ecliptic
                    longitude, latitude (degrees) and radius (AU) of date,
                    2060 January 18 and 19
  delta_t           UT; Delta T (a, seconds), its uncertainty (b, seconds)
                    and kind (c: 1 observed, 2 extrapolated) at instants
                    across the table: tools/data/delta_t.csv interpolated
                    linearly between its months at the instant, after its
                    last month carried on at the rate of the twelve months
                    before it, the uncertainty 0.3 s a Julian year of that
                    extrapolation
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


def july_first_de200(de200):
    jd = fit.julian_date_0h(1990, 7, 1)
    for name, body in (("sun_july_de200", 0), ("moon_july_de200", 10)):
        ara, adec, _, _, dist = ref.body_place(de200, jd, body)
        print(",".join([name] + [repr(float(x)) for x in (jd, ara, adec, dist)]))


DELTA_T_OBSERVED = 1
DELTA_T_EXTRAPOLATED = 2
DELTA_T_UNCERTAINTY_PER_YEAR = 0.3
DAYS_PER_JULIAN_YEAR = 365.25


def delta_t_rows(path):
    """[(JD of 0h UT of the month's first day, seconds)] in date order."""
    rows = []
    with open(path) as f:
        for line in f:
            if line.startswith("#") or line.startswith("month") or not line.strip():
                continue
            month, seconds, _ = line.strip().split(",")
            year, number = (int(x) for x in month.split("-"))
            rows.append((fit.julian_date_0h(year, number, 1), float(seconds)))
    rows.sort()
    return rows


def delta_t_at(rows, jd):
    """(seconds, uncertainty, kind) at a UT Julian date inside or after the table."""
    last_jd, last = rows[-1]
    if jd > last_jd:
        year_before = [r for r in rows if abs(r[0] - (last_jd - 365.0)) < 1.5]
        before_jd, before = year_before[0]
        rate = (last - before) / (last_jd - before_jd)
        days = jd - last_jd
        return last + rate * days, DELTA_T_UNCERTAINTY_PER_YEAR * days / DAYS_PER_JULIAN_YEAR, DELTA_T_EXTRAPOLATED
    for (a_jd, a), (b_jd, b) in zip(rows, rows[1:]):
        if a_jd <= jd <= b_jd:
            return a + (b - a) * (jd - a_jd) / (b_jd - a_jd), 0.0, DELTA_T_OBSERVED
    raise ValueError("no Delta T row for %r" % jd)


def one_run(de):
    print("# made by: /usr/bin/python3 tools/edition_reference.py --one-run")
    print("# ERFA %s (pyerfa %s) on raw JPL DE405 (%s, AU = %r km, EMRAT = %r); Delta T from %s"
          % (ref.erfa.version.erfa_version, ref.erfa.__version__, ref.DE405_PATH, de.au, de.emrat,
             os.path.relpath(fit.DELTA_T_FILE, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))))
    print("session,jd,a,b,c")
    rows = []
    start_2031 = fit.julian_date_0h(2031, 12, 30)
    for k in range(6):
        jd = start_2031 + 0.5 * k
        ara, adec, _, _, dist = ref.body_place(de, jd, 10)
        rows.append(("moon_2031", jd, ara, adec, dist))
    for jd in (fit.julian_date_0h(1991, 1, 19), fit.julian_date_0h(1991, 1, 20)):
        ara, adec, _, _, dist = ref.body_place(de, jd, 4)
        rows.append(("mars_after_1990", jd, ara, adec, dist))
    last = fit.Window(fit.LAST_YEAR).last
    ara, adec, _, _, dist = ref.body_place(de, last - 1.0, 4)
    rows.append(("mars_span_end", last - 1.0, ara, adec, dist))
    for jd in (last - 1.0, last):
        rows.append(("earth_heliocentric_span_end", jd) + ref.ecliptic_of_date(de, jd, 3))
    table = delta_t_rows(fit.DELTA_T_FILE)
    instants = [
        fit.julian_date_0h(1975, 3, 10) + 0.5,    # observed, between two months
        fit.julian_date_0h(2027, 1, 1),           # extrapolated, the 2027 start
        fit.julian_date_0h(2027, 7, 2),
        fit.julian_date_0h(2045, 6, 1) + 0.25,    # 2045-06-01 06:00
        last,                                     # the end of the editions
    ]
    for jd in instants:
        seconds, uncertainty, kind = delta_t_at(table, jd)
        rows.append(("delta_t", jd, seconds, uncertainty, kind))
    for row in rows:
        print(",".join([row[0]] + [repr(float(x)) for x in row[1:]]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--year", type=int, default=2027)
    parser.add_argument("--july-first", action="store_true",
                        help="the Sun and the Moon at July 1 of every year 1961 to 2059")
    parser.add_argument("--one-run", action="store_true",
                        help="the sessions that run through the years without options")
    args = parser.parse_args()
    de = ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405)
    if args.july_first:
        july_first(de)
        july_first_de200(ref.De200(ref.DE200_PATH))
        return
    if args.one_run:
        one_run(de)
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
