#!/usr/bin/python3
"""Reference values for the Navigation (F7) tests, computed with ERFA on the
raw JPL DE200 by the routines of tools/erfa_reference.py.

Usage: /usr/bin/python3 tools/navigation_reference.py > tests/navigation/data/navigation_reference.csv

For every session instant (UT) and assumed position (the first columns), every
entry (1 to 63, the name as the table prints it) of the navigation list (the six bodies and the 57 navigational stars of the built-in
catalog, tools/data/bright_stars.csv slots 1 to 57) gets one row:

  gha, dec   degrees: Greenwich hour angle 15 (GAST - ra) in [0, 360) and the
             declination of the apparent place at TDT = UT + 57.1 s
             (GAST: eraGmst82 plus dpsi cos(eps0 + deps) at the UT date)
  hc, zn     degrees: altitude and azimuth (north through east) of that place
             at the assumed position, by eraHd2ae
  refr, sd, pa, sum  arcminutes, only for hc > -0.5 (empty otherwise):
             pa = HP cos(h) with h = hc - pa solved to convergence, HP =
             8.794148" / d; sd = R / d (R the engine's semidiameter at 1 AU,
             the Sun 1.55" more, the Moon times 1 + sin(hc) / 60.27); refr =
             minus the refraction at the lower limb hc - pa - sd, by Bennett's
             cot(H + 7.31 / (H + 4.4)) at the two-step estimate H of the
             apparent altitude (double precision); d the geometric distance of
             DE200 at the instant. Stars: pa = sd = 0.

The row "ARIES" (entry 0) holds 15 GAST in its gha column. The header says how close the
nearest altitude comes to the limits -0.5 and -12 degrees of the table, so that
the tests can rely on which lines are listed.
"""

import csv
import math
import os
import sys

import erfa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
STARS_CSV = os.path.join(HERE, "data", "bright_stars.csv")

DELTA_T = 57.1  # TDT - UT, seconds
HORIZONTAL_PARALLAX_1AU = 8.794148  # arcseconds
# Semidiameters at 1 AU, arcseconds, of the bodies of the list (the engine's).
RADIUS_1AU = {0: 959.6414, 10: 2.39634584, 2: 8.3445, 4: 4.6788, 5: 98.4432, 6: 82.7277}
BODIES = [("SUN", 0), ("MOON", 10), ("VENUS", 2), ("MARS", 4), ("JUPITER", 5), ("SATURN", 6)]
# The star part of the navigation list, as a user types the names ("_" a blank).
STAR_ENTRIES = ["ACAMAR", "ACHERNAR", "ACRUX", "ADHARA", "ALDEBA", "ALIOTH", "ALKAID", "AL NA", "ALNILAM",
                "ALPHARD", "ALPHECCA", "ALPHER", "ALTAIR", "ANKAA", "ANTARES", "ARCTURUS", "ATRIA", "AVIOR",
                "BELLATR", "BETELG", "CANOPUS", "CAPELLA", "DENEB_", "DENEBOLA", "DIPHDA", "DUBHE", "ELNATH",
                "ELTANI", "ENIF", "FOMALH", "GACRUX", "GIENAH", "HADAR", "HAMAL", "KAUS A", "KOCHAB", "MARKAB",
                "MENKAR", "MENKENT", "MIAPLAC", "MIRFAK", "NUNKI", "PEACOCK", "POLLUX", "PROCYON", "RASALHA",
                "REGULUS", "RIGEL__", "RIGIL K", "SABIK", "SCHEDAR", "SHAULA", "SIRIUS", "SPICA", "SUHAIL",
                "VEGA", "ZUBENE"]

# Sessions: label, UT date (year, month, day, hours), latitude, longitude (degrees).
SESSIONS = [
    ("sun_noon", (1990, 1, 1, 18.0), 40.0, -90.0),       # the Sun near the meridian
    ("moon_day", (1990, 1, 5, 20.0), 40.0, -90.0),       # the Moon up in the afternoon
    ("twilight", (1990, 1, 1, 23.5), 40.0, -90.0),       # the Sun a few degrees down
    ("night", (1990, 1, 1, 0.0), 40.0, -90.0),           # the defaults: the Sun just below -12
    ("south", (1990, 6, 15, 12.0), -33.9, 151.2),        # a southern night, east longitude
]


def load_stars():
    """The 57 navigational stars: slot, proper name, star tuple of erfa_reference."""
    with open(STARS_CSV, newline="") as f:
        rows = list(csv.DictReader(f))[:57]
    stars = []
    for row in rows:
        parallax = float(row["parallax_arcsec"]) if row["parallax_arcsec"].strip() else 0.0
        stars.append((int(row["slot"]), row["proper_name"],
                      (int(row["slot"]), row["proper_name"], float(row["ra_hours"]), float(row["dec_degrees"]),
                       float(row["pm_ra_s_per_century"]), float(row["pm_dec_arcsec_per_century"]), parallax,
                       float(row["radial_velocity_km_s"]), float(row["vmag"]))))
    return stars


def star_of_entry(entry, stars):
    """The first star whose proper name begins with the entry ("_" a blank)."""
    prefix = entry.replace("_", " ")
    for slot, name, star in stars:
        if name.startswith(prefix):
            return name, star
    sys.exit("no star for " + entry)


def refraction(h):
    """Refraction in degrees for the true altitude h (degrees): Bennett's formula
    at an estimate of the apparent altitude made in up to two steps."""
    estimate = h
    r = 0.0
    if estimate < 4.0:
        r = 32.5 - 6.5 * estimate
        estimate = h + r / 60.0
    if estimate < 16.0:
        r = 1.0 / ((estimate + 7.31 / (estimate + 4.4)) * 0.01745329)
        estimate = h + r / 60.0
    if estimate < 87.0:
        r = 1.0 / math.tan((estimate + 7.31 / (estimate + 4.4)) * 0.01745329)
    return r / 60.0


def corrections(hc, body, distance):
    """refr, sd, pa, sum (arcminutes) for the centre's altitude hc (degrees)."""
    if body is None:
        hp = semidiameter = 0.0
    else:
        hp = HORIZONTAL_PARALLAX_1AU / distance
        semidiameter = RADIUS_1AU[body] / distance
    pa = hp / 60.0 * math.cos(math.radians(hc))
    for _ in range(30):
        pa = hp / 60.0 * math.cos(math.radians(hc - pa / 60.0))
    sd = semidiameter
    if body == 0:
        sd += 1.55
    sd /= 60.0
    if body == 10:
        sd *= 1.0 + math.sin(math.radians(hc)) / 60.27
    refr = -60.0 * refraction(hc - pa / 60.0 - sd / 60.0)
    return refr, sd, pa, refr + sd + pa


def main():
    de = ref.De200(ref.DE200_PATH)
    stars = load_stars()
    entries = [(name, body, None) for name, body in BODIES]
    entries += [(name, None, star) for name, star in (star_of_entry(e, stars) for e in STAR_ENTRIES)]
    margin_horizon = margin_twilight = 90.0
    rows = []
    for label, (year, month, day, hours), latitude, longitude in SESSIONS:
        jd0, jd1 = erfa.cal2jd(year, month, day)
        jd_ut = jd0 + jd1 + hours / 24.0
        jd_tdt = jd_ut + DELTA_T / 86400.0
        high = math.floor(jd_ut)
        _, gast = ref.sidereal(float(high), jd_ut - high)
        place = (label, repr(jd_ut), repr(float(latitude)), repr(float(longitude)))
        rows.append(place + ("0", "ARIES", 15.0 * gast, "", "", "", None))
        phi = math.radians(latitude)
        for entry, (name, body, star) in enumerate(entries, start=1):
            if body is not None:
                ra, dec, _, _, distance = ref.body_place(de, jd_tdt, body)
            else:
                ra, dec, _, _ = ref.star_place(de, jd_tdt, star)
                distance = 0.0
            gha = (15.0 * (gast - ra)) % 360.0
            zn, el = erfa.hd2ae(math.radians(gha + longitude), math.radians(dec), phi)
            hc = math.degrees(el)
            margin_horizon = min(margin_horizon, abs(hc + 0.5))
            if body == 0:
                margin_twilight = min(margin_twilight, abs(hc + 12.0))
            fixes = corrections(hc, body, distance) if hc > -0.5 else None
            rows.append(place + (str(entry), name.strip(), gha, dec, hc, math.degrees(zn), fixes))
    print("# made by: /usr/bin/python3 tools/navigation_reference.py > tests/navigation/data/navigation_reference.csv")
    print("# ERFA %s (pyerfa %s) on raw JPL DE200 (%s); see the tool for the model." % (
        erfa.version.erfa_version, erfa.__version__, ref.DE200_PATH))
    for label, (year, month, day, hours), latitude, longitude in SESSIONS:
        print("# session %s: %04d-%02d-%02d %gh UT, latitude %g, longitude %g" % (
            label, year, month, day, hours, latitude, longitude))
    print("# nearest altitude to -0.5 deg: %.4f deg away; of the Sun to -12 deg: %.4f deg away" % (
        margin_horizon, margin_twilight))
    print("session,jd_ut,latitude,longitude,entry,name,gha,dec,hc,zn,refr,sd,pa,sum")
    for row in rows:
        values = [repr(float(x)) if x != "" else "" for x in row[6:10]]
        values += [repr(float(x)) for x in row[10]] if row[10] else ["", "", "", ""]
        print(",".join(list(row[:6]) + values))


if __name__ == "__main__":
    main()
