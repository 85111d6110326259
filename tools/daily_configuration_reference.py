#!/usr/bin/python3
"""Reference values for the end-to-end sessions of the Daily Configuration
table (F8), computed with ERFA on the raw JPL DE200 by the routines of
tools/erfa_reference.py.

Usage: /usr/bin/python3 tools/daily_configuration_reference.py > tests/e2e/data/daily_configuration_reference.csv

For each instant (TDT) and each of the nine bodies, in the order Sun, Moon,
Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, one row:
  jd_tdt, body name, rank (1 = farthest west of the Sun in the sorted table),
  apparent ra (hours) and dec (degrees) of date, geometric distance (AU),
  signed elongation (degrees, the true angular distance from the Sun,
  negative east of it), hour-angle difference (hours, body minus Sun),
  direction letter (W or E by the side of the Sun in right ascension; N or S
  within 10 degrees when the body stands mainly north or south of the Sun;
  the letter is given even when the table blanks it for an elongation that
  rounds to 0 or 180), the Moon's longitude difference (degrees, Sun minus
  Moon in apparent ecliptic longitude of date, negative east of the Sun) and
  its phase label, the visual magnitude, the apparent equatorial diameter
  (arcseconds) and the illuminated fraction.

The apparent places are the full-accuracy ones of tools/erfa_reference.py
(ERFA eraLd, eraAb, eraPmat76, eraNut80); the table is made at reduced
accuracy, within 2" of them. The longitude difference comes from the
ecliptic of date (true obliquity eraObl80 + deps), not from the table's
approximation with the J2000.0 obliquity and the Sun on the ecliptic.

The illumination quantities come from the light-time corrected geometry
(body at t - tau, Earth and Sun at t, all from DE200): phase angle i at the
body between the Sun and the Earth, fraction (1 + cos i) / 2, diameter
2 arcsin(R / Delta), and the visual magnitude V0 + 5 log10(r Delta) + the
phase law (Harris 1961, as the Astronomical Almanac of the 1980s gives it),
with Saturn's ring term from the Earth's planetocentric latitude over the
IAU 1985 pole of Saturn. The radii and the magnitude law are the physical
constants of the table's own model (they are what the table means by a
diameter and a magnitude); the geometry they are applied to is independent.
"""

import math
import os
import sys

import numpy as np
import erfa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402

# The table's list order.
BODIES = [(0, "SUN"), (10, "MOON"), (1, "MERCURY"), (2, "VENUS"), (4, "MARS"), (5, "JUPITER"),
          (6, "SATURN"), (7, "URANUS"), (8, "NEPTUNE")]

# Equatorial radii, km, of the table's model.
RADIUS_KM = {10: 1738.0, 1: 2439.0, 2: 6051.0, 4: 3393.4, 5: 71398.0, 6: 60000.0, 7: 25400.0,
             8: 24300.0}

# V(1,0) and the phase law in i (degrees), x = i / 100.
V0 = {1: -0.42, 2: -4.40, 4: -1.52, 5: -9.40, 6: -8.88, 7: -7.19, 8: -6.87}


def phase_term(body, i):
    x = i / 100.0
    if body == 1:
        return 3.80 * x - 2.73 * x * x + 2.00 * x ** 3
    if body == 2:
        return 0.09 * x + 2.39 * x * x - 0.65 * x ** 3
    return {4: 0.016, 5: 0.005, 6: 0.043, 7: 0.002, 8: 0.0}[body] * i


# The instants (TDT Julian dates) and what each shows.
DATES = [
    (2447892.5, "1990 Jan 1 0h: Mars, Uranus, Sun, Neptune, Saturn, Mercury, Venus, Moon (crescent), Jupiter"),
    (2447910.38765, "Moon 90 deg west of the Sun (last quarter); Venus at inferior conjunction, N of the Sun"),
    (2447918.25, "new Moon 0.7 deg in longitude, S of the Sun, elongation about 1 deg"),
    (2447925.27317, "Moon 90 deg east of the Sun (first quarter)"),
    (2447925.42493, "Moon 92 deg east of the Sun (first quarter)"),
    (2447925.57673, "Moon 94 deg east of the Sun (gibbous)"),
    (2447932.30325, "full Moon at the lunar eclipse: elongation rounds to 180, no letter"),
    (2447967.5, "Mercury at superior conjunction, S of the Sun"),
    (2448006.9, "Moon within 10 deg of the Sun and N of it (crescent)"),
    (2448087.5, "Jupiter at conjunction (rounds to 0) and Saturn at opposition (rounds to 180): no letters"),
    (2448183.5, "Mercury N of the Sun and the new Moon S of it"),
    (2448272.5, "new Moon 0.3 deg from the Sun (solar eclipse): no letter"),
]


def wrap(angle):
    """Into -pi .. pi."""
    if angle > math.pi:
        angle -= 2.0 * math.pi
    if angle < -math.pi:
        angle += 2.0 * math.pi
    return angle


def ecliptic_longitude(jd_tdb, ra_h, dec_d):
    """Apparent ecliptic longitude of date (degrees) of an apparent place."""
    dpsi, deps = erfa.nut80(jd_tdb, 0.0)
    v = erfa.s2c(math.radians(ra_h * 15.0), math.radians(dec_d))
    v = erfa.rxp(erfa.rx(erfa.obl80(jd_tdb, 0.0) + deps, np.identity(3)), v)
    return math.degrees(erfa.c2s(v)[0])


def phase_label(dl):
    label = "FULL"
    if abs(dl) < 177.0:
        label = "GIBBOUS"
    if abs(dl) < 90.0:
        label = "CRESCENT"
    if abs(dl) <= 3.0:
        label = "NEW"
    if abs(dl - 90.0) <= 3.0:
        label = "LAST QTR"
    if abs(dl + 90.0) <= 3.0:
        label = "FIRST QTR"
    return label


def saturn_pole(jd_tdb):
    t = (jd_tdb - ref.J2000) / 36525.0
    return erfa.s2c(math.radians(40.6609 - 0.0366 * t), math.radians(83.5225 - 0.004 * t))


def illumination(de, jd_tdb, body):
    """(magnitude, diameter arcsec, illuminated fraction) of a body."""
    eb = de.earth(jd_tdb)[0]
    t1 = jd_tdb
    for _ in range(10):  # light time
        p = de.body(body, t1) - eb
        t1 = jd_tdb - np.linalg.norm(p) / ref.C_AU_PER_DAY
    p = de.body(body, t1) - eb  # Earth to body, AU
    h = de.body(body, t1) - de.sun(t1)  # Sun to body, AU
    delta = float(np.linalg.norm(p))
    r = float(np.linalg.norm(h))
    cos_i = float(h @ p) / (r * delta)
    i = math.degrees(math.acos(max(-1.0, min(1.0, cos_i))))
    fraction = (1.0 + cos_i) / 2.0
    diameter = 2.0 * math.asin(RADIUS_KM[body] / (delta * ref.AU_KM)) * ref.ARCSEC_PER_RAD
    if body == 10:
        return None, diameter, fraction
    magnitude = V0[body] + 5.0 * math.log10(r * delta) + phase_term(body, i)
    if body == 6:
        sin_b = abs(float(-(p / delta) @ saturn_pole(jd_tdb)))
        magnitude += -2.60 * sin_b + 1.25 * sin_b * sin_b
    return magnitude, diameter, fraction


def configuration(de, jd):
    """The rows of one instant, in list order."""
    jd_tdb = jd + ref.tdb_minus_tdt(jd) / 86400.0
    places = {b: ref.body_place(de, jd, b) for b, _ in BODIES}
    sun_ra, sun_dec = places[0][0], places[0][1]
    a_sun, d_sun = math.radians(sun_ra * 15.0), math.radians(sun_dec)
    rows = []
    for body, name in BODIES:
        ra, dec, _, _, dist = places[body]
        row = {"body": body, "name": name, "ra": ra, "dec": dec, "distance": dist, "elongation": 0.0,
               "ha": 0.0, "letter": "", "dl": 0.0, "label": "", "magnitude": 0.0, "diameter": 0.0,
               "fraction": 0.0}
        if body != 0:
            a, d = math.radians(ra * 15.0), math.radians(dec)
            da = wrap(a_sun - a)  # positive: west of the Sun
            e = math.degrees(erfa.seps(a_sun, d_sun, a, d))
            letter = "W" if da >= 0.0 else "E"
            if e < 10.0 and abs(d_sun - d) > abs(da) * math.cos(d_sun):
                letter = "S" if d_sun - d >= 0.0 else "N"
            row.update(elongation=e if da >= 0.0 else -e, ha=math.degrees(da) / 15.0, letter=letter)
            if body == 10:
                dl = ecliptic_longitude(jd_tdb, sun_ra, sun_dec) - ecliptic_longitude(jd_tdb, ra, dec)
                dl = (dl + 180.0) % 360.0 - 180.0
                row.update(dl=dl, label=phase_label(dl))
            magnitude, diameter, fraction = illumination(de, jd_tdb, body)
            row.update(magnitude=magnitude if magnitude is not None else 0.0, diameter=diameter,
                       fraction=fraction)
        rows.append(row)
    # Farthest west first; a stable sort keeps list order for equal elongations.
    for rank, row in enumerate(sorted(rows, key=lambda r: -r["elongation"]), start=1):
        row["rank"] = rank
    return rows


def main():
    de = ref.De200(ref.DE200_PATH)
    print("# made by: /usr/bin/python3 tools/daily_configuration_reference.py"
          " > tests/e2e/data/daily_configuration_reference.csv")
    print("# ERFA %s (pyerfa %s) on raw JPL DE200 (%s)" % (erfa.version.erfa_version, erfa.__version__,
                                                          ref.DE200_PATH))
    for jd, why in DATES:
        print("# %r: %s" % (jd, why))
    print("jd_tdt,name,rank,ra,dec,distance,elongation,ha_difference,letter,longitude_difference,label,"
          "magnitude,diameter,fraction")
    for jd, _ in DATES:
        for row in configuration(de, jd):
            print(",".join([repr(jd), row["name"], str(row["rank"])]
                           + [repr(float(row[k])) for k in ("ra", "dec", "distance", "elongation", "ha")]
                           + [row["letter"], repr(float(row["dl"])), row["label"]]
                           + [repr(float(row[k])) for k in ("magnitude", "diameter", "fraction")]))


if __name__ == "__main__":
    main()
