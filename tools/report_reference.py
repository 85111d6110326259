#!/usr/bin/python3
"""Reference values for the end-to-end sessions of the Positions and
Sidereal Time tables, computed with ERFA on the raw JPL DE200 by the same
routines as tools/erfa_reference.py.

Usage: /usr/bin/python3 tools/report_reference.py > tests/e2e/data/report_reference.csv

Each row: session, jd (the tabulated instant), and the quantities the table
prints (hours, degrees, AU):
  mars_apparent     TDT; apparent ra, dec, distance
  sirius_astrometric TDT; astrometric ra, dec
  moon_heliocentric, earth_heliocentric  TDB; ecliptic longitude, latitude, r of date
  jupiter_barycentric  TDB; x, y, z (J2000.0)
  sidereal          UT; apparent and mean Greenwich sidereal time (hours)
  mars_last_days    TDT; apparent ra, dec, distance a day before the last allowed date
  earth_heliocentric_last  TDB; as above, the last two allowed days
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402


def main():
    de = ref.De200(ref.DE200_PATH)
    sirius = next(s for s in ref.STARS if s[0] == 18)
    print("# made by: /usr/bin/python3 tools/report_reference.py > tests/e2e/data/report_reference.csv")
    print("session,jd,a,b,c")
    rows = []
    days = [2447892.5 + k for k in range(5)]  # 1990 January 1 to 5, 0h
    for jd in days:
        ara, adec, _, _, dist = ref.body_place(de, jd, 4)
        rows.append(("mars_apparent", jd, ara, adec, dist))
    for jd in days:
        _, _, mra, mdec = ref.star_place(de, jd, sirius)
        rows.append(("sirius_astrometric", jd, mra, mdec, 0.0))
    for jd in days:
        rows.append(("moon_heliocentric", jd) + ref.ecliptic_of_date(de, jd, 10))
        rows.append(("earth_heliocentric", jd) + ref.ecliptic_of_date(de, jd, 3))
        rows.append(("jupiter_barycentric", jd) + tuple(float(x) for x in de.body(5, jd)))
        high = math.trunc(jd)
        gmst, gast = ref.sidereal(float(high), jd - high)
        rows.append(("sidereal", jd, gast, gmst, 0.0))
    ara, adec, _, _, dist = ref.body_place(de, 2448274.5, 4)
    rows.append(("mars_last_days", 2448274.5, ara, adec, dist))
    for jd in (2448274.5, 2448275.5):
        rows.append(("earth_heliocentric_last", jd) + ref.ecliptic_of_date(de, jd, 3))
    for row in rows:
        print(",".join([row[0]] + [repr(float(x)) for x in row[1:]]))


if __name__ == "__main__":
    main()
