#!/usr/bin/python3
"""Independent reference values for the place reduction and sidereal time.

Computes, with ERFA (pyerfa, Debian python3-erfa) on the raw JPL DE200
ephemeris (Debian casacore-data-jpl-de200, read with python3-casacore), the
quantities that tests/ephemeris compares the engine against:

  erfa_body_places.csv    apparent and astrometric places of the Sun, Moon and
                          planets (not the Earth) over the whole window
  erfa_star_places.csv    apparent and astrometric places of a few catalog stars
  erfa_sidereal_time.csv  Greenwich mean and apparent sidereal time
  erfa_nutation.csv       IAU 1980 nutation angles and mean obliquity
  erfa_ecliptic.csv       heliocentric ecliptic coordinates of date

Usage: /usr/bin/python3 tools/erfa_reference.py [--out tests/ephemeris/data]

The reference follows the engine's model, not a newer one:
- TDB from TDT by the same two-term periodic formula (its largest difference
  from eraDtdb over the window is written into the header of the body file);
- the light time is iterated until two retarded dates agree to 1e-8 day;
- deflection by the Sun only (eraLd with bm scaled so that its Schwarzschild
  radius is 2 GM/c^2 of the IAU 1976 constants, the Earth-Sun distance);
  none for the Sun itself;
- relativistic aberration eraAb with the Earth's barycentric velocity in units
  of c, the Earth-Sun distance and sqrt(1 - v^2);
- precession eraPmat76, nutation eraNut80 with eraObl80 and eraNumat, all at
  TDB (stars: at the TDT date, which also serves as the date of the Earth);
- the equation of the equinoxes dpsi cos(eps0 + deps), without the
  complementary terms of eraEqeq94;
- stars move linearly in space from J2000.0 (position plus velocity times
  time), as the engine does; the header of the star file gives the largest
  difference of that model from eraPmsafe over the window.
"""

import argparse
import math
import os
import sys

import numpy as np
import erfa
from casacore.tables import table

DE200_PATH = "/usr/share/casacore/data/ephemerides/DE200"
DE405_PATH = "/usr/share/casacore/data/ephemerides/DE405"

JD_FIRST = 2447875.5
JD_LAST = 2448275.5
J2000 = 2451545.0
SUB_INTERVAL_BOUNDARIES = [2447955.5, 2448035.5, 2448115.5, 2448195.5]

# IAU 1976 constants of the engine.
C_AU_PER_DAY = 173.1446333
C_M_PER_S = 299792458.0
AU_M = 1.4959787e11
AU_KM = 149597870.0
GM_SUN = 1.32712438e20
ARCSEC_PER_RAD = 206264.8062470964

# ERFA's Schwarzschild radius of the Sun (AU), used by eraLd; the engine's
# 2 GM / c^2 differs from it in the ninth digit.
ERFA_SRS = 1.97412574336e-8
ENGINE_SRS = 2.0 * GM_SUN / (C_M_PER_S * C_M_PER_S * AU_M)

# DE200 record layout (classic JPL header order): first coefficient (1-based,
# counting the two date words), coefficients per component, sub-intervals.
LAYOUT = {
    "mercury": (3, 12, 4),
    "venus": (147, 12, 1),
    "emb": (183, 15, 2),
    "mars": (273, 10, 1),
    "jupiter": (303, 9, 1),
    "saturn": (330, 8, 1),
    "uranus": (354, 8, 1),
    "neptune": (378, 6, 1),
    "pluto": (396, 6, 1),
    "moon": (414, 12, 8),
    "sun": (702, 15, 1),
}
# DE405 record layout, the same way (JPL header pointers of DE405).
LAYOUT_DE405 = {
    "mercury": (3, 14, 4),
    "venus": (171, 10, 2),
    "emb": (231, 13, 2),
    "mars": (309, 11, 1),
    "jupiter": (342, 8, 1),
    "saturn": (366, 7, 1),
    "uranus": (387, 6, 1),
    "neptune": (405, 6, 1),
    "pluto": (423, 6, 1),
    "moon": (441, 13, 8),
    "sun": (753, 11, 2),
}
BODY_NAMES = {0: "sun", 1: "mercury", 2: "venus", 4: "mars", 5: "jupiter", 6: "saturn",
              7: "uranus", 8: "neptune", 9: "pluto"}


class De200:
    """Raw DE200 (or, with its layout, DE405): 32-day records of Chebyshev
    coefficients (km), TDB."""

    def __init__(self, path, layout=None):
        self.layout = layout or LAYOUT
        t = table(path, ack=False)
        self.au = float(t.getkeyword("AU"))
        self.emrat = float(t.getkeyword("EMRAT"))
        self.record_start = t.getcol("MJD") + 2400000.5  # JD of each record's start
        self.records = t.getcol("x")
        self.record_days = float(t.getkeyword("dMJD"))
        t.close()

    def _series(self, name, jd):
        """Position (km) and velocity (km/day) of one series at jd."""
        i = int(np.searchsorted(self.record_start, jd, side="right")) - 1
        start, n, k = self.layout[name]
        span = self.record_days / k
        offset = jd - self.record_start[i]
        j = min(int(offset // span), k - 1)
        tau = 2.0 * (offset - j * span) / span - 1.0
        base = start - 3 + j * n * 3
        pos = np.empty(3)
        vel = np.empty(3)
        for c in range(3):
            coef = self.records[i][base + c * n: base + (c + 1) * n]
            pos[c] = np.polynomial.chebyshev.chebval(tau, coef)
            vel[c] = np.polynomial.chebyshev.chebval(tau, np.polynomial.chebyshev.chebder(coef)) * 2.0 / span
        return pos, vel

    def earth(self, jd):
        """Barycentric Earth, AU and AU/day."""
        emb, embv = self._series("emb", jd)
        moon, moonv = self._series("moon", jd)
        f = 1.0 / (1.0 + self.emrat)
        return (emb - moon * f) / self.au, (embv - moonv * f) / self.au

    def body(self, number, jd):
        """Barycentric position of body number (0 .. 10 except 3), AU."""
        if number == 10:
            moon, _ = self._series("moon", jd)
            return self.earth(jd)[0] + moon / self.au
        pos, _ = self._series(BODY_NAMES[number], jd)
        return pos / self.au

    def sun(self, jd):
        return self._series("sun", jd)[0] / self.au


def tdb_minus_tdt(jd):
    """The engine's two-term formula, seconds."""
    t = (jd - 2433282.5) / 36525.0
    m = 628.3019415 * t + 6.248291
    l2 = 575.3380832 * t + 5.652593
    e = m + 0.01671 * math.sin(m)
    return 0.001658 * math.sin(e) + 0.00002073 * math.sin(l2)


def ra_dec(p):
    theta, phi = erfa.c2s(p)
    return math.degrees(erfa.anp(theta)) / 15.0, math.degrees(phi)


def true_of_date(jd, p):
    """J2000.0 mean to the true equator and equinox of jd (IAU 1976/1980)."""
    pm = erfa.pmat76(jd, 0.0)
    dpsi, deps = erfa.nut80(jd, 0.0)
    nm = erfa.numat(erfa.obl80(jd, 0.0), dpsi, deps)
    return erfa.rxp(nm, erfa.rxp(pm, p))


def deflect_and_aberrate(p, eb_velocity, eh, deflect):
    """Solar deflection (unless the target is the Sun) and aberration."""
    em = np.linalg.norm(eh)
    u = p / np.linalg.norm(p)
    if deflect:
        q = p + eh
        u = erfa.ld(ENGINE_SRS / ERFA_SRS, u, q / np.linalg.norm(q), eh / em, em, 1e-10)
    v = eb_velocity / C_AU_PER_DAY
    return erfa.ab(u, v, em, math.sqrt(1.0 - v @ v))


def body_place(de, jd_tdt, body):
    """(apparent ra, dec, astrometric ra, dec, distance) of a body."""
    jd = jd_tdt + tdb_minus_tdt(jd_tdt) / 86400.0
    eb, vb = de.earth(jd)
    eh = eb - de.sun(jd)
    p = de.body(body, jd) - eb
    distance = np.linalg.norm(p)
    t1 = jd - distance / C_AU_PER_DAY
    while True:
        p = de.body(body, t1) - eb
        t2 = jd - np.linalg.norm(p) / C_AU_PER_DAY
        if abs(t2 - t1) < 1e-8:
            break
        t1 = t2
    astrometric = ra_dec(p)
    apparent = ra_dec(true_of_date(jd, deflect_and_aberrate(p, vb, eh, body != 0)))
    return apparent + astrometric + (distance,)


# Catalog stars (slot, name, ra h, dec deg, pm ra s/cy, pm dec "/cy, parallax ",
# radial velocity km/s, magnitude), FK5 J2000.0 values of the built-in slots;
# the last star (labelled slot 200) is made up: no parallax, near the ecliptic,
# passed by the Sun in August 1990.
STARS = [
    (1, "ALPHERAT", 0.1397958333, 29.0904388889, 1.039, -16.33, 0.024, -12.0, 2.06),
    (5, "ACHERNAR", 1.6285700000, -57.2367166667, 1.173, -3.47, 0.026, 16.0, 0.46),
    (18, "SIRIUS", 6.7524641667, -16.7161083333, -3.847, -120.53, 0.375, -7.6, -1.46),
    (26, "REGULUS", 10.1395319444, 11.9671916667, -1.693, 0.64, 0.045, 6.0, 1.35),
    (33, "SPICA", 13.4198852778, -11.1613083333, -0.278, -2.83, 0.023, 1.0, 0.98),
    (37, "ARCTURUS", 14.2610213889, 19.1824194444, -7.714, -199.84, 0.090, -5.0, -0.04),
    (38, "RIGIL KE", 14.6599680556, -60.8354000000, -49.826, 69.93, 0.751, -22.0, 0.00),
    (49, "VEGA", 18.6156477778, 38.7836583333, 1.726, 28.61, 0.123, -14.0, 0.03),
    (66, "POLARIS", 2.5301955556, 89.2640888889, 19.877, -1.52, 0.007, -17.0, 2.02),
    (141, "-56 2270", 9.5203669444, -57.0344027778, -0.387, 0.39, 0.015, -14.0, 3.13),
    (200, "TEST", 9.8, 13.0, 0.5, -1.0, 0.0, 20.0, 5.0),
]


def f32(x):
    """A catalog float as the engine widens it."""
    return float(np.float32(x))


def star_vectors(ra_h, dec_d, pm_ra, pm_dec, parallax, rv):
    """Linear space motion model: J2000.0 position (AU) and velocity (AU/day)."""
    if parallax <= 0.0:
        parallax = 1e-7
    dist = ARCSEC_PER_RAD / parallax
    a = math.radians(ra_h * 15.0)
    d = math.radians(dec_d)
    ca, sa, cd, sd = math.cos(a), math.sin(a), math.cos(d), math.sin(d)
    pos = dist * np.array([cd * ca, cd * sa, sd])
    # Unit vectors towards increasing ra and dec, and the radial direction.
    e_ra = np.array([-sa, ca, 0.0])
    e_dec = np.array([-sd * ca, -sd * sa, cd])
    mu_ra = pm_ra * 15.0 * cd / ARCSEC_PER_RAD / 36525.0 * dist  # AU/day
    mu_dec = pm_dec / ARCSEC_PER_RAD / 36525.0 * dist
    v = rv * 86400.0 / AU_KM
    return pos, mu_ra * e_ra + mu_dec * e_dec + v * pos / dist


def star_place(de, jd, star):
    _, _, ra_h, dec_d, pm_ra, pm_dec, parallax, rv, _ = star
    eb, vb = de.earth(jd)  # the TDT date serves as TDB
    eh = eb - de.sun(jd)
    p0, v0 = star_vectors(ra_h, dec_d, pm_ra, pm_dec, f32(parallax), f32(rv))
    p = p0 + v0 * (jd - J2000) - eb
    astrometric = ra_dec(p)
    apparent = ra_dec(true_of_date(jd, deflect_and_aberrate(p, vb, eh, True)))
    return apparent + astrometric


def pmsafe_difference(star, jd):
    """Angle (arcsec) between the linear model's and eraPmsafe's barycentric
    directions of the star at jd."""
    _, _, ra_h, dec_d, pm_ra, pm_dec, parallax, rv, _ = star
    p0, v0 = star_vectors(ra_h, dec_d, pm_ra, pm_dec, f32(parallax), f32(rv))
    p = p0 + v0 * (jd - J2000)
    px = f32(parallax)
    ra2, dec2, _, _, _, _ = erfa.pmsafe(math.radians(ra_h * 15.0), math.radians(dec_d),
                                        math.radians(pm_ra * 15.0 / 3600.0) / 100.0,
                                        math.radians(pm_dec / 3600.0) / 100.0, px, f32(rv),
                                        J2000, 0.0, jd, 0.0)
    return math.degrees(erfa.sepp(p, erfa.s2c(ra2, dec2))) * 3600.0


def sidereal(jd_high, jd_low):
    """Greenwich mean and apparent sidereal time, hours."""
    gmst = erfa.gmst82(jd_high, jd_low)
    dpsi, deps = erfa.nut80(jd_high, jd_low)
    gast = erfa.anp(gmst + dpsi * math.cos(erfa.obl80(jd_high, jd_low) + deps))
    return math.degrees(gmst) / 15.0, math.degrees(gast) / 15.0


def ecliptic_of_date(de, jd_tdb, body):
    """Heliocentric ecliptic longitude, latitude (degrees) and r (AU), mean
    ecliptic and equinox of date."""
    p = (de.earth(jd_tdb)[0] if body == 3 else de.body(body, jd_tdb)) - de.sun(jd_tdb)
    p = erfa.rxp(erfa.pmat76(jd_tdb, 0.0), p)
    r1 = np.identity(3)
    r1 = erfa.rx(erfa.obl80(jd_tdb, 0.0), r1)
    p = erfa.rxp(r1, p)
    lon, lat = erfa.c2s(p)
    return math.degrees(erfa.anp(lon)), math.degrees(lat), float(np.linalg.norm(p))


def body_dates():
    """TDT dates: every 4.7 days from half a day into the window, the last
    allowed TDT date, and the sub-interval boundaries with a second after."""
    dates = list(np.arange(JD_FIRST + 0.5, JD_LAST, 4.7))
    dates.append(JD_LAST - 1e-6)
    for b in SUB_INTERVAL_BOUNDARIES:
        dates += [b, b + 1.0 / 86400.0, b + 0.37]
    return sorted(dates)


def write(path, command, header, columns, rows):
    with open(path, "w") as f:
        f.write("# made by: %s\n" % command)
        for line in header:
            f.write("# %s\n" % line)
        f.write(",".join(columns) + "\n")
        for row in rows:
            f.write(",".join(r if isinstance(r, str) else repr(float(r)) if isinstance(r, float)
                             else str(r) for r in row) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default="tests/ephemeris/data")
    args = parser.parse_args()
    command = "/usr/bin/python3 tools/erfa_reference.py --out " + args.out
    de = De200(DE200_PATH)
    source = "ERFA %s (pyerfa %s) on raw JPL DE200 (%s, AU = %r km, EMRAT = %r)" % (
        erfa.version.erfa_version, erfa.__version__, DE200_PATH, de.au, de.emrat)

    # Bodies.
    dtdb_max = 0.0
    rows = []
    for jd in body_dates():
        jd_tdb = jd + tdb_minus_tdt(jd) / 86400.0
        dtdb_max = max(dtdb_max, abs(tdb_minus_tdt(jd) - erfa.dtdb(jd, 0.0, (jd + 0.5) % 1.0, 0.0, 0.0, 0.0)))
        for body in (0, 1, 2, 4, 5, 6, 7, 8, 9, 10):
            ara, adec, mra, mdec, dist = body_place(de, jd, body)
            rows.append((body, float(jd), ara, adec, mra, mdec, dist))
            assert JD_FIRST <= jd_tdb <= JD_LAST
    write(os.path.join(args.out, "erfa_body_places.csv"), command,
          [source,
           "Geocentric places: apparent (true equator and equinox of date) and astrometric (J2000.0);",
           "ra hours, dec degrees, distance AU (geometric, at the instant). TDB = TDT + the two-term",
           "formula; its largest difference from eraDtdb at the geocentre over these dates is %.3g s"
           % dtdb_max,
           "(%.2g arcsec of the Moon's motion)." % (dtdb_max * 0.55)],
          ["body", "jd_tdt", "apparent_ra", "apparent_dec", "astrometric_ra", "astrometric_dec",
           "distance"], rows)

    # Stars.
    star_dates = list(np.arange(JD_FIRST, JD_LAST, 9.3)) + [JD_LAST, 2448126.3, 2448181.0]
    pm_max = 0.0
    rows = []
    for jd in sorted(star_dates):
        for star in STARS:
            if star[6] > 0.0:  # eraPmsafe overrides a zero parallax
                pm_max = max(pm_max, pmsafe_difference(star, jd))
            rows.append((star[0], float(jd)) + star_place(de, jd, star))
    write(os.path.join(args.out, "erfa_star_places.csv"), command,
          [source,
           "Star places; the TDT date is also the date of the Earth, precession and nutation.",
           "Catalog values (J2000.0, FK5; parallax and radial velocity rounded to float as the catalog",
           "holds them):"] +
          ["  slot %d %s: ra %r h, dec %r deg, pm %r s/cy, %r \"/cy, parallax %r \", rv %r km/s, mag %r"
           % s for s in STARS] +
          ["Linear space motion; largest difference from eraPmsafe (stars with a parallax) over the",
           "window %.2g arcsec." % pm_max],
          ["slot", "jd_tdt", "apparent_ra", "apparent_dec", "astrometric_ra", "astrometric_dec"], rows)

    # Sidereal time: the UT date in two parts and whole.
    rows = []
    for jd in list(np.arange(JD_FIRST - 30.0, JD_LAST + 30.0, 13.37)) + [J2000, 2448000.0]:
        high = math.floor(jd)
        low = float(jd - high)
        for h, l in ((float(high), low), (float(jd), 0.0)):
            gmst, gast = sidereal(h, l)
            rows.append((h, l, gmst, gast))
    write(os.path.join(args.out, "erfa_sidereal_time.csv"), command,
          [source,
           "Greenwich sidereal time, hours, for the UT date jd_high + jd_low: eraGmst82, and",
           "eraGmst82 + dpsi cos(eps0 + deps) (eraNut80, eraObl80 at the same date; no",
           "complementary terms)."],
          ["jd_high", "jd_low", "gmst_hours", "gast_hours"], rows)

    # Nutation angles and the mean obliquity.
    rows = []
    for jd in list(np.arange(JD_FIRST - 40.0, JD_LAST + 40.0, 3.1)) + [J2000]:
        t = (jd - J2000) / 36525.0
        dpsi, deps = erfa.nut80(float(jd), 0.0)
        rows.append((float(t), dpsi * ARCSEC_PER_RAD, deps * ARCSEC_PER_RAD,
                     erfa.obl80(float(jd), 0.0) * ARCSEC_PER_RAD))
    write(os.path.join(args.out, "erfa_nutation.csv"), command,
          [source, "eraNut80 and eraObl80, arcseconds, for t Julian centuries from J2000.0."],
          ["t", "delta_psi", "delta_eps", "mean_obliquity"], rows)

    # Precession and nutation matrices.
    rows = []
    for jd in (JD_FIRST, 2447892.5, 2448000.3, 2448075.5, JD_LAST, J2000 - 3652.5, J2000 + 36525.0):
        pm = erfa.pmat76(jd, 0.0)
        dpsi, deps = erfa.nut80(jd, 0.0)
        nm = erfa.numat(erfa.obl80(jd, 0.0), dpsi, deps)
        rows.append((float(jd),) + tuple(float(x) for x in pm.ravel()) + tuple(float(x) for x in nm.ravel()))
    write(os.path.join(args.out, "erfa_matrices.csv"), command,
          [source, "eraPmat76 (J2000.0 -> date) and eraNumat(eraObl80, eraNut80) at the TDB date, row by row."],
          ["jd_tdb"] + ["p%d%d" % (i, j) for i in (1, 2, 3) for j in (1, 2, 3)]
          + ["n%d%d" % (i, j) for i in (1, 2, 3) for j in (1, 2, 3)], rows)

    # Heliocentric ecliptic coordinates of date.
    rows = []
    for jd in (JD_FIRST, 2447892.5, 2448000.25, 2448075.5, 2448195.5, JD_LAST):
        for body in (1, 2, 3, 4, 5, 9, 10):
            rows.append((body, float(jd)) + ecliptic_of_date(de, jd, body))
    write(os.path.join(args.out, "erfa_ecliptic.csv"), command,
          [source,
           "Heliocentric geometric position at the TDB date (body minus Sun; body 3 the Earth, 10 the",
           "Moon), precessed J2000.0 -> date (eraPmat76), rotated by the mean obliquity of date",
           "(eraObl80) about x: longitude and latitude in degrees, r in AU."],
          ["body", "jd_tdb", "longitude", "latitude", "r"], rows)
    print("dtdb difference %.3g s, space-motion difference %.3g arcsec" % (dtdb_max, pm_max),
          file=sys.stderr)


if __name__ == "__main__":
    main()
