#!/usr/bin/python3
"""Reference places of objects of the catalog files MESSIER.CAT and
RADIO1.CAT, computed with ERFA on the raw JPL DE200 by the star routine of
tools/erfa_reference.py, from the catalogs' sources rather than from the files:
the Messier objects from tools/data/messier.csv (OpenNGC, CC BY-SA 4.0), the
radio sources from the casacore table of ICRF2 sources itself.

Usage: /usr/bin/python3 tools/catalog_reference.py > tests/catalog/data/catalog_places.csv

The same for the stars of tests/catalog/data/user_catalog.csv, a user's CSV
for the catalog builder (decimal or sexagesimal positions, mas and mas/yr).

Each row: object (the Messier designation or the ICRF J2000 name), its
catalog number (its row in the source), the TDT date, and the apparent (true
equator and equinox of date) and astrometric (J2000.0) right ascension
(hours) and declination (degrees).
"""

import csv
import math
import os
import sys

from casacore.tables import table

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MESSIER = os.path.join(HERE, "data", "messier.csv")
USER_CATALOG = os.path.join(HERE, "..", "tests", "catalog", "data", "user_catalog.csv")
SOURCES = "/usr/share/casacore/data/ephemerides/Sources"

MESSIER_OBJECTS = [31, 42, 44, 45, 82]
# The window's ends, the five days of the default table (1990 January 1 to 5) and two more.
DATES = [2447875.5, 2447892.5, 2447893.5, 2447894.5, 2447895.5, 2447896.5, 2448000.3, 2448181.0, 2448275.5]


def angle(text):
    """Decimal, or d:m:s with an optional sign."""
    if ":" not in text:
        return float(text)
    sign = -1.0 if text.startswith("-") else 1.0
    parts = [float(p) for p in text.lstrip("+-").split(":")]
    return sign * (parts[0] + parts[1] / 60.0 + (parts[2] if len(parts) > 2 else 0.0) / 3600.0)


def number(text):
    return float(text) if text.strip() else 0.0


def messier_star(row):
    """(number, name, ra h, dec deg, pm ra s/cy, pm dec "/cy, parallax ", rv, mag)."""
    return from_mas("M %s" % row["messier"], int(row["messier"]), angle(row["ra_j2000"]), angle(row["dec_j2000"]),
                    number(row["pm_ra_mas_yr"]), number(row["pm_dec_mas_yr"]), number(row["parallax_mas"]),
                    number(row["radial_velocity_km_s"]), number(row["v_mag"]))


def from_mas(name, number_, ra_h, dec, pm_ra_mas, pm_dec_mas, parallax_mas, rv, mag):
    """Catalog units from mas and mas/yr (the RA rate along the great circle)."""
    pm_ra = pm_ra_mas / 1000.0 * 100.0 / 15.0 / math.cos(math.radians(dec))
    return (number_, name, ra_h, dec, pm_ra, pm_dec_mas / 1000.0 * 100.0, parallax_mas / 1000.0, rv, mag)


def user_stars():
    with open(USER_CATALOG, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
    return [from_mas(r["name"].upper(), k + 1, angle(r["ra"]), angle(r["dec"]), number(r["pm_ra_mas_per_year"]),
                     number(r["pm_dec_mas_per_year"]), number(r["parallax_mas"]),
                     number(r["radial_velocity_km_s"]), number(r["magnitude"]))
            for k, r in enumerate(rows)]


def radio_sources():
    t = table(SOURCES, ack=False)
    names, lon, lat = t.getcol("Name"), t.getcol("Long"), t.getcol("Lat")
    t.close()
    return [(k + 1, names[k], (float(lon[k]) % 360.0) / 15.0, float(lat[k]), 0.0, 0.0, 0.0, 0.0, 0.0)
            for k in range(len(names))]


def main():
    with open(MESSIER, newline="", encoding="utf-8") as f:
        rows = {int(r["messier"]): r for r in csv.DictReader(f)}
    stars = [messier_star(rows[m]) for m in MESSIER_OBJECTS]
    sources = radio_sources()
    northmost = max(sources, key=lambda s: s[3])
    # The first source, 3C 273, the northernmost and the last (the last page).
    picked = [sources[0], next(s for s in sources if s[1] == "J122906.6+020308"), northmost, sources[-1]]

    de = ref.De200(ref.DE200_PATH)
    print("# made by: /usr/bin/python3 tools/catalog_reference.py > tests/catalog/data/catalog_places.csv")
    print("# ERFA star places (tools/erfa_reference.py star_place) on raw JPL DE200; Messier values from")
    print("# tools/data/messier.csv, radio sources from %s (no motion, no parallax)," % SOURCES)
    print("# user stars from tests/catalog/data/user_catalog.csv.")
    print("object,number,jd_tdt,apparent_ra,apparent_dec,astrometric_ra,astrometric_dec")
    for star in stars + picked + user_stars():
        for jd in DATES:
            place = ref.star_place(de, jd, star)
            print(",".join([star[1], str(star[0]), repr(jd)] + [repr(float(x)) for x in place]))


if __name__ == "__main__":
    main()
