#!/usr/bin/python3
"""Reference sights and fixes for the navigation tests, made backwards from
known positions with ERFA (pyerfa, Debian python3-erfa) and numpy.

Usage: /usr/bin/python3 tools/sight_reference.py --table sights > tests/navigation/data/sight_reference.csv
       /usr/bin/python3 tools/sight_reference.py --table fixes > tests/navigation/data/fix_reference.csv
       /usr/bin/python3 tools/sight_reference.py --table refraction > tests/navigation/data/refraction_reference.csv
       /usr/bin/python3 tools/sight_reference.py --table engine_sights > tests/navigation/data/engine_sight_reference.csv
       /usr/bin/python3 tools/sight_reference.py --table engine_fixes > tests/navigation/data/engine_fix_reference.csv

sights: every sight of every scenario, made from the true position at the
  sight's instant (for a running fix the true position at the fix's instant
  carried back along the rhumb line of the course by speed * time):
  - Ho, the reference observed altitude: eraHd2ae of the body's geocentric
    GHA and Dec at the geodetic latitude (the almanac's Hc at the true
    position); Zn likewise;
  - the topocentric altitude of the centre by vectors, not by the almanac's
    parallax formula: the observer on the IAU 1976 ellipsoid (eraGd2gce,
    a = 6378140 m, f = 1/298.257), the body at d = a / sin(HP) in the
    direction of its GHA and Dec, the altitude of the difference above the
    geodetic horizon;
  - the semidiameter seen from the observer: arcsin(R / topocentric
    distance) with the body's radius R = d sin(SD) (for the Sun SD + 1.55",
    the limb as the almanacs take it); the limb's airless altitude is the
    centre's less (lower limb) or plus (upper) that;
  - the apparent altitude Ha: the root of Ha - f R0(Ha) = airless altitude,
    R0 Bennett's cot(Ha + 7.31 / (Ha + 4.4)) arcminutes, f = (P / 1010)
    (283 / (273 + T)), by bisection;
  - Hs = Ha + dip + IE, dip = 1.76' sqrt(height of eye in metres).
  Where a scenario adds an error to a sight (ho_error_arcmin), the sight is
  made from Ho + error: the fix then does not pass through the true position.
  The bodies' places are invented (stars, planets, the Sun and the Moon with
  realistic parallaxes, semidiameters and hour-angle rates), chosen for the
  geometry of each scenario: the navigation takes them as given numbers.

fixes: per scenario the start (dead-reckoning) position, the run, the true
  position at the fix's instant and the least-squares fix of the sights' Ho
  (Ho + error), computed here by Gauss-Newton with numerical derivatives of
  the residuals Ho - Hc (eraHd2ae) at the positions the run gives, to 1e-7';
  its residuals are in the sights table (residual_arcmin); sigma =
  sqrt(sum r^2 / (n - 2)); the unit ellipse (1' per sight) and the ellipse
  (sigma per sight) from the eigenvectors of (J^T J)^-1 in miles north and
  east (numpy.linalg.eigh).

engine_sights, engine_fixes: the same, for real bodies at real instants of
  2027: the apparent places are ERFA's on the raw JPL DE405 (Debian
  casacore-data-jpl-de405, read with python3-casacore) by the routines of
  tools/erfa_reference.py (light time, deflection by the Sun, aberration,
  IAU 1976 precession and 1980 nutation), at TT = UT + Delta T (the value
  at the instant, interpolated in tools/data/delta_t.csv or extrapolated
  after it, as tools/edition_reference.py computes it);
  the GHA 15 (GAST - RA) with GAST = eraGmst82 + the equation of the
  equinoxes at UT; the horizontal parallax 8.794148" / d and the
  semidiameter R / d (R of tools/navigation_reference.py; both by the
  arcsine within 1.1 AU), d the geometric distance. The stars are the
  navigational stars of the built-in catalog (tools/data/bright_stars.csv).
  Each sight has its target as the command line names it, its UT instant
  (ISO 8601), its Hs in degrees and as "D M.mmmm", and the reference Ho and
  Zn; each fix the start, the run and the true position at the fix's
  instant (the last sight's), and the least-squares fix of the reference
  Ho (the true position, for sights without error).

refraction: ERFA's refraction constants (eraRefco, dry air, 0.55 micrometre)
  for several temperatures and pressures, as the ratio of the refraction
  A tan z + B tan^3 z at each condition to that at 10 C and 1010 hPa, at
  altitudes from 15 to 80 degrees, where that model holds.
"""

import argparse
import math
import os
import sys

import numpy as np
import erfa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

A_METRES = 6378140.0
FLATTENING = 1.0 / 298.257
SUN_LIMB_EXCESS = 1.55  # arcseconds
MOON_RADIUS_RATIO = 0.2725076  # the Moon's radius in equatorial Earth radii (IAU)
ARCSEC = math.pi / (180.0 * 3600.0)
DEG = math.pi / 180.0

# Rates of the Greenwich hour angle, degrees an hour.
RATE = {"star": 15.0410686, "planet": 15.03, "sun": 15.0, "moon": 14.49}


# --- positions -----------------------------------------------------------

def rhumb(lat, lon, course, distance_nm):
    """Mercator sailing on the sphere (degrees, nautical miles)."""
    d = distance_nm / 60.0 * DEG
    c = course * DEG
    p1 = lat * DEG
    dlat = d * math.cos(c)
    p2 = p1 + dlat
    dpsi = math.log(math.tan(math.pi / 4 + p2 / 2) / math.tan(math.pi / 4 + p1 / 2))
    q = dlat / dpsi if abs(dpsi) > 1e-12 else math.cos(p1)
    dlon = d * math.sin(c) / q
    lon2 = (lon + dlon / DEG + 180.0) % 360.0 - 180.0
    return p2 / DEG, lon2


def hc_zn(gha, dec, lat, lon):
    """Geocentric altitude and azimuth above the geodetic horizon, degrees."""
    az, el = erfa.hd2ae((gha + lon) * DEG, dec * DEG, lat * DEG)
    return el / DEG, (az / DEG) % 360.0


def topocentric(gha, dec, lat, lon, hp_arcsec, sd_arcsec):
    """Altitude of the centre and semidiameter seen from the observer, degrees."""
    if hp_arcsec == 0.0:
        return hc_zn(gha, dec, lat, lon)[0], sd_arcsec / 3600.0
    observer = np.array(erfa.gd2gce(A_METRES, FLATTENING, lon * DEG, lat * DEG, 0.0))
    d = A_METRES / math.sin(hp_arcsec * ARCSEC)
    g, dd = -gha * DEG, dec * DEG
    body = d * np.array([math.cos(dd) * math.cos(g), math.cos(dd) * math.sin(g), math.sin(dd)])
    r = body - observer
    p, l = lat * DEG, lon * DEG
    up = np.array([math.cos(p) * math.cos(l), math.cos(p) * math.sin(l), math.sin(p)])
    distance = np.linalg.norm(r)
    altitude = math.asin(np.dot(r, up) / distance) / DEG
    radius = d * math.sin(sd_arcsec * ARCSEC)
    return altitude, math.asin(radius / distance) / DEG


# --- the corrections in reverse -------------------------------------------

def bennett(ha):
    r = 1.0 / math.tan((ha + 7.31 / (ha + 4.4)) * DEG)
    return max(r, 0.0)


def factor(t, p):
    return (p / 1010.0) * (283.0 / (273.0 + t))


def apparent_from_airless(airless, t, p):
    lo, hi = airless, airless + 1.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if mid - factor(t, p) * bennett(mid) / 60.0 < airless:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def sextant_altitude(sight, lat, lon, ho_error):
    """Hs for a sight whose body lies at the sight's GHA and Dec."""
    sd = sight["sd"] + (SUN_LIMB_EXCESS if sight["kind"] == "sun" else 0.0)
    centre, semidiameter = topocentric(sight["gha"], sight["dec"], lat, lon, sight["hp"], sd)
    centre += ho_error / 60.0
    sign = {"lower": -1.0, "upper": 1.0, "center": 0.0}[sight["limb"]]
    if sight["kind"] in ("star", "planet"):
        sign = 0.0
    airless = centre + sign * semidiameter
    ha = apparent_from_airless(airless, sight["temperature"], sight["pressure"])
    return ha + (1.76 * math.sqrt(sight["height_of_eye"]) + sight["ie"]) / 60.0


# --- scenarios ------------------------------------------------------------

def moon(hp_arcmin):
    hp = hp_arcmin * 60.0
    return {"kind": "moon", "hp": hp, "sd": math.asin(MOON_RADIUS_RATIO * math.sin(hp * ARCSEC)) / ARCSEC}


def sun(r_au):
    return {"kind": "sun", "hp": 8.794148 / r_au, "sd": 959.63 / r_au}


def planet(hp_arcsec, sd_arcsec):
    return {"kind": "planet", "hp": hp_arcsec, "sd": sd_arcsec}


STAR = {"kind": "star", "hp": 0.0, "sd": 0.0}
JD0 = 2461480.25  # 2027 March 15, 18h

# Each sight: body, minutes from the fix's instant, and either the azimuth
# and altitude it has at the true position ("azel") or its GHA and Dec at
# the fix's instant ("place", moving at its hour-angle rate); the limb and
# the conditions; an error added to its Ho.
SCENARIOS = [
    {
        "name": "stars_and_venus", "true": (35.3333, -45.6667), "start": (35.75, -46.2),
        "sights": [
            (STAR, 0.0, ("azel", 42.0, 38.5), {}),
            (STAR, 0.0, ("azel", 161.0, 27.25), {}),
            (STAR, 0.0, ("azel", 283.0, 52.1), {}),
            (planet(31.0, 16.0), 0.0, ("azel", 240.0, 18.6), {}),
        ],
    },
    {
        "name": "sun_and_moon", "true": (-33.9, 151.2), "start": (-33.6, 151.65),
        "sights": [
            (sun(0.9947), 0.0, ("azel", 48.0, 41.2), {"limb": "lower"}),
            (moon(58.9), 0.0, ("azel", 297.0, 33.7), {"limb": "upper"}),
        ],
    },
    {
        "name": "moon_high_mixed", "true": (48.5, -5.05), "start": (48.2, -4.55),
        "sights": [
            (moon(60.8), 0.0, ("azel", 175.0, 71.3), {"limb": "lower"}),
            (moon(60.8), 0.0, ("azel", 175.0, 71.3), {"limb": "center"}),
            (planet(2.3, 22.4), 0.0, ("azel", 95.0, 24.0), {}),
            (STAR, 0.0, ("azel", 232.0, 14.2), {}),
            (STAR, 0.0, ("azel", 331.0, 45.9), {}),
        ],
        "conditions": {"temperature": -5.0, "pressure": 1031.0, "height_of_eye": 12.0, "ie": -1.8},
    },
    {
        "name": "moon_low_equator", "true": (4.2, 73.5), "start": (4.0, 73.9),
        "sights": [
            (moon(54.3), 0.0, ("azel", 268.0, 6.3), {"limb": "lower"}),
            (STAR, 0.0, ("azel", 10.0, 30.8), {}),
            (STAR, 0.0, ("azel", 128.0, 55.0), {}),
        ],
        "conditions": {"temperature": 31.0, "pressure": 1006.0, "height_of_eye": 2.5, "ie": 0.7},
    },
    {
        "name": "running_sun", "true": (20.0, -30.0), "start": (20.35, -30.5),
        "run": (60.0, 12.0),
        "sights": [
            (sun(0.9951), -180.0, ("place", 15.0, -2.1), {"limb": "lower"}),
            (sun(0.9951), 0.0, ("place", 15.0, -2.1), {"limb": "upper"}),
        ],
        "conditions": {"height_of_eye": 4.0},
    },
    {
        "name": "running_stars_moon", "true": (-41.2, -12.3), "start": (-41.5, -12.0),
        "run": (225.0, 20.0),
        "sights": [
            (STAR, -40.0, ("place", 101.0, -16.7), {}),
            (moon(57.2), -27.0, ("place", 352.0, 8.4), {"limb": "lower"}),
            (STAR, -13.0, ("place", 218.0, -60.8), {}),
            (STAR, 0.0, ("place", 52.0, -52.7), {}),
        ],
        "conditions": {"temperature": 14.0, "pressure": 1018.0, "height_of_eye": 8.0},
    },
    {
        "name": "stars_with_errors", "true": (51.0, -20.0), "start": (51.3, -19.4),
        "sights": [
            (STAR, 0.0, ("azel", 20.0, 44.0), {"ho_error": 0.6}),
            (STAR, 0.0, ("azel", 115.0, 33.0), {"ho_error": -0.4}),
            (STAR, 0.0, ("azel", 200.0, 28.0), {"ho_error": 0.3}),
            (STAR, 0.0, ("azel", 290.0, 51.0), {"ho_error": -0.5}),
        ],
        "conditions": {"height_of_eye": 6.0},
    },
    {
        "name": "running_with_errors", "true": (12.0, 140.0), "start": (11.7, 140.2),
        "run": (300.0, 15.0),
        "sights": [
            (sun(0.9861), -150.0, ("place", 190.0, 9.5), {"limb": "lower", "ho_error": -0.7}),
            (planet(30.0, 25.0), -40.0, ("place", 300.0, 28.8), {"ho_error": 0.4}),
            (sun(0.9861), 0.0, ("place", 190.0, 9.5), {"limb": "lower", "ho_error": 0.5}),
        ],
        "conditions": {"height_of_eye": 10.0},
    },
    {
        "name": "far_start", "true": (-10.0, -170.0), "start": (-12.0, -172.0),
        "sights": [
            (STAR, 0.0, ("azel", 70.0, 40.0), {}),
            (STAR, 0.0, ("azel", 190.0, 35.0), {}),
            (STAR, 0.0, ("azel", 310.0, 48.0), {}),
        ],
    },
    {
        # Across the antimeridian: the true position and the start lie on
        # both sides of 180 degrees.
        "name": "date_line", "true": (30.0, 179.9), "start": (30.2, -179.6),
        "sights": [
            (STAR, 0.0, ("azel", 10.0, 35.0), {}),
            (STAR, 0.0, ("azel", 130.0, 50.0), {}),
            (STAR, 0.0, ("azel", 250.0, 30.0), {}),
        ],
    },
]

DEFAULTS = {"temperature": 10.0, "pressure": 1010.0, "height_of_eye": 0.0, "ie": 0.0, "limb": "lower"}


def build(scenario):
    """The sights of a scenario, each with its true position and place."""
    fix_jd = JD0
    lat_t, lon_t = scenario["true"]
    course, speed = scenario.get("run", (0.0, 0.0))
    conditions = dict(DEFAULTS, **scenario.get("conditions", {}))
    sights = []
    for body, minutes, where, extra in scenario["sights"]:
        hours = minutes / 60.0
        lat, lon = rhumb(lat_t, lon_t, course, speed * hours) if speed else (lat_t, lon_t)
        sight = dict(body, **conditions)
        sight.update({k: v for k, v in extra.items() if k != "ho_error"})
        sight["jd"] = fix_jd + minutes / 1440.0
        if where[0] == "azel":
            ha, dec = erfa.ae2hd(where[1] * DEG, where[2] * DEG, lat * DEG)
            sight["gha"] = (ha / DEG - lon) % 360.0
            sight["dec"] = dec / DEG
        else:
            sight["gha"] = (where[1] + RATE[body["kind"]] * hours) % 360.0
            sight["dec"] = where[2]
        sight["lat"], sight["lon"] = lat, lon
        sight["ho_error"] = extra.get("ho_error", 0.0)
        sight["ho"], sight["zn"] = hc_zn(sight["gha"], sight["dec"], lat, lon)
        sight["hs"] = sextant_altitude(sight, lat, lon, sight["ho_error"])
        sights.append(sight)
    return fix_jd, sights


# --- the least-squares fix ---------------------------------------------

def residuals(position, sights, fix_jd, course, speed):
    lat, lon = position
    out = []
    for s in sights:
        run = speed * (fix_jd - s["jd"]) * 24.0
        la, lo = rhumb(lat, lon, course, -run) if run else (lat, lon)
        hc, _ = hc_zn(s["gha"], s["dec"], la, lo)
        out.append((s["ho"] + s["ho_error"] / 60.0 - hc) * 60.0)
    return np.array(out)


def jacobian(position, sights, fix_jd, course, speed):
    """d(residual)/d(miles north, miles east), by central differences."""
    lat, lon = position
    h = 0.01  # miles
    dlat = h / 60.0
    dlon = h / (60.0 * math.cos(lat * DEG))
    north = residuals((lat + dlat, lon), sights, fix_jd, course, speed)
    south = residuals((lat - dlat, lon), sights, fix_jd, course, speed)
    east = residuals((lat, lon + dlon), sights, fix_jd, course, speed)
    west = residuals((lat, lon - dlon), sights, fix_jd, course, speed)
    # The residual falls as Hc rises: the gradient of Hc is minus these.
    return -np.column_stack(((north - south) / (2 * h), (east - west) / (2 * h)))


def least_squares_fix(scenario, fix_jd, sights):
    course, speed = scenario.get("run", (0.0, 0.0))
    lat, lon = scenario["start"]
    for _ in range(50):
        r = residuals((lat, lon), sights, fix_jd, course, speed)
        j = jacobian((lat, lon), sights, fix_jd, course, speed)
        step, *_ = np.linalg.lstsq(j, r, rcond=None)
        lat += step[0] / 60.0
        lon += step[1] / (60.0 * math.cos(lat * DEG))
        lon = (lon + 180.0) % 360.0 - 180.0
        if math.hypot(*step) < 1e-7:
            break
    r = residuals((lat, lon), sights, fix_jd, course, speed)
    j = jacobian((lat, lon), sights, fix_jd, course, speed)
    cov = np.linalg.inv(j.T @ j)
    values, vectors = np.linalg.eigh(cov)
    major = vectors[:, 1]
    axis = math.degrees(math.atan2(major[1], major[0])) % 180.0
    if values[1] - values[0] < 1e-9:
        axis = float("nan")  # a circle has no major axis
    n = len(sights)
    sigma = math.sqrt(float(r @ r) / (n - 2)) if n > 2 else float("nan")
    return (lat, lon), r, math.sqrt(values[1]), math.sqrt(values[0]), axis, sigma


# --- sights of real bodies (2027, DE405) -------------------------------------

ENGINE_YEAR = 2027
# The bodies by number, as the command line names them.
BODY_NUMBERS = {"SUN": 0, "MERCURY": 1, "VENUS": 2, "MARS": 4, "JUPITER": 5, "SATURN": 6, "MOON": 10}

# Each sight: target, UT (year, month, day, hour, minute, second), limb and
# any conditions of its own; the true position is that of the fix's instant
# (the last sight's), carried back along the run for earlier sights.
ENGINE_SCENARIOS = [
    {
        # Off New England at dusk: two stars, a planet and the Moon high in
        # the south-west, in cold dense air from a bridge 5.2 m up.
        "name": "evening_stars_planet_moon", "true": (40.5, -70.0), "start": (40.8, -69.6),
        "sights": [
            ("SIRIUS", (2027, 3, 15, 23, 40, 0), "center", {}),
            ("CAPELLA", (2027, 3, 15, 23, 42, 30), "center", {}),
            ("MARS", (2027, 3, 15, 23, 44, 10), "center", {}),
            ("MOON", (2027, 3, 15, 23, 46, 5), "lower", {}),
        ],
        "conditions": {"temperature": 2.0, "pressure": 1024.0, "height_of_eye": 5.2, "ie": -1.2},
    },
    {
        # Mid-Atlantic by day: the Sun, the Moon by its upper limb, Venus.
        "name": "day_sun_moon_venus", "true": (20.0, -30.0), "start": (19.7, -30.4),
        "sights": [
            ("SUN", (2027, 4, 1, 10, 0, 0), "lower", {}),
            ("VENUS", (2027, 4, 1, 10, 3, 20), "center", {}),
            ("MOON", (2027, 4, 1, 10, 6, 40), "upper", {}),
        ],
        "conditions": {"temperature": 24.0, "pressure": 1015.0, "height_of_eye": 3.5, "ie": 0.8},
    },
    {
        # A running fix: the morning Sun, the Moon and the Sun near noon,
        # 12 knots on 250 degrees.
        "name": "running_sun_moon", "true": (20.0, -30.0), "start": (20.25, -29.7), "run": (250.0, 12.0),
        "sights": [
            ("SUN", (2027, 4, 1, 9, 30, 0), "lower", {}),
            ("MOON", (2027, 4, 1, 12, 0, 0), "lower", {}),
            ("SUN", (2027, 4, 1, 14, 10, 0), "lower", {"ie": -0.6}),
        ],
        "conditions": {"height_of_eye": 6.0},
    },
    {
        # Off Sydney before dawn: four sights in 24 minutes at 20 knots.
        "name": "running_southern_stars", "true": (-33.9, 151.6), "start": (-34.2, 151.3), "run": (135.0, 20.0),
        "sights": [
            ("ANTARES", (2027, 3, 15, 14, 36, 0), "center", {}),
            ("CANOPUS", (2027, 3, 15, 14, 44, 0), "center", {}),
            ("JUPITER", (2027, 3, 15, 14, 52, 0), "center", {}),
            ("ARCTURUS", (2027, 3, 15, 15, 0, 0), "center", {}),
        ],
        "conditions": {"temperature": 18.0, "pressure": 1008.0, "height_of_eye": 9.0, "ie": 1.5},
    },
    {
        # Two stars of the Plough 2.4 degrees apart in azimuth: no fix.
        "name": "parallel_dubhe_alkaid", "true": (40.5, -70.0), "start": (40.8, -69.6),
        "sights": [
            ("DUBHE", (2027, 3, 15, 23, 40, 0), "center", {}),
            ("ALKAID", (2027, 3, 15, 23, 41, 0), "center", {}),
        ],
        "conditions": {"height_of_eye": 5.2},
    },
]


class Sky2027:
    """ERFA on DE405 as the program's model takes it (see the module notes)."""

    def __init__(self):
        import erfa_reference as ref
        import fit_edition as fit
        import navigation_reference as nav
        import almanac_reference as alm
        import edition_reference as editions
        self.ref, self.nav, self.alm, self.editions = ref, nav, alm, editions
        self.de = ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405)
        self.delta_t_rows = editions.delta_t_rows(fit.DELTA_T_FILE)
        self.stars = nav.load_stars()

    def delta_t(self, jd_ut):
        return self.editions.delta_t_at(self.delta_t_rows, jd_ut)[0]

    def gast_hours(self, jd_ut):
        high = math.floor(jd_ut)
        return self.ref.sidereal(float(high), jd_ut - high)[1]

    def body_at(self, target, jd_ut):
        """kind, GHA, Dec (degrees), HP and SD (arcseconds) at a UT instant."""
        jd_tt = jd_ut + self.delta_t(jd_ut) / 86400.0
        if target in BODY_NUMBERS:
            number = BODY_NUMBERS[target]
            ra, dec, _, _, distance = self.ref.body_place(self.de, jd_tt, number)
            hp = self.alm.horizontal_parallax(distance) * 60.0
            radius = self.nav.RADIUS_1AU[number]
            if distance < self.alm.NEAR_BODY:
                sd = math.degrees(math.asin(math.radians(radius / 3600.0) / distance)) * 3600.0
            else:
                sd = radius / distance
            kind = {0: "sun", 10: "moon"}.get(number, "planet")
        else:
            _, star = self.nav.star_of_entry(target, self.stars)
            ra, dec, _, _ = self.ref.star_place(self.de, jd_tt, star)
            hp = sd = 0.0
            kind = "star"
        gha = (15.0 * (self.gast_hours(jd_ut) - ra)) % 360.0
        return kind, gha, dec, hp, sd


def jd_of(when):
    year, month, day, hour, minute, second = when
    jd0, jd1 = erfa.cal2jd(year, month, day)
    return jd0 + jd1 + (hour + (minute + second / 60.0) / 60.0) / 24.0


def iso_of(when):
    return "%04d-%02d-%02dT%02d:%02d:%02dZ" % when


def degrees_minutes(x):
    """Degrees and minutes as a navigator writes them, the minutes to 0.0001'."""
    tenths = int(round(x * 600000.0))
    return "%d %07.4f" % (tenths // 600000, (tenths % 600000) / 10000.0)


def build_engine(scenario, sky):
    lat_t, lon_t = scenario["true"]
    course, speed = scenario.get("run", (0.0, 0.0))
    conditions = dict(DEFAULTS, **scenario.get("conditions", {}))
    fix_jd = max(jd_of(when) for _, when, _, _ in scenario["sights"])
    sights = []
    for target, when, limb, extra in scenario["sights"]:
        jd = jd_of(when)
        hours = (jd - fix_jd) * 24.0
        lat, lon = rhumb(lat_t, lon_t, course, speed * hours) if speed else (lat_t, lon_t)
        kind, gha, dec, hp, sd = sky.body_at(target, jd)
        sight = dict(conditions, kind=kind, gha=gha, dec=dec, hp=hp, sd=sd, limb=limb, jd=jd,
                     target=target, iso=iso_of(when), lat=lat, lon=lon, ho_error=0.0)
        sight.update(extra)
        sight["ho"], sight["zn"] = hc_zn(gha, dec, lat, lon)
        sight["hs"] = sextant_altitude(sight, lat, lon, 0.0)
        sights.append(sight)
    return fix_jd, sights


def engine_sights_table():
    sky = Sky2027()
    print("# made by: /usr/bin/python3 tools/sight_reference.py --table engine_sights"
          " > tests/navigation/data/engine_sight_reference.csv")
    print("# ERFA %s (pyerfa %s) on raw JPL DE405 (%s); Delta T at each instant (delta_t_s); see the tool." % (
        erfa.version.erfa_version, erfa.__version__, sky.ref.DE405_PATH))
    print("# Sights made backwards from the true position of each sight's instant (true_lat, true_lon).")
    print("# Angles in degrees, hp and sd in arcseconds (geocentric), ie in arcminutes, height of eye in")
    print("# metres, T in C, P in hPa; hs_dm the same Hs in degrees and minutes; ho and zn the reference;")
    print("# residual_arcmin: Ho - Hc at the least-squares fix (empty where the lines give none).")
    print("scenario,index,target,kind,time,jd_ut,limb,ie_arcmin,height_of_eye_m,temperature_c,pressure_hpa,"
          "delta_t_s,hs,hs_dm,gha,dec,hp_arcsec,sd_arcsec,ho,zn,true_lat,true_lon,residual_arcmin")
    for scenario in ENGINE_SCENARIOS:
        fix_jd, sights = build_engine(scenario, sky)
        residual = [float("nan")] * len(sights)
        if not scenario["name"].startswith("parallel"):
            _, residual, *_ = least_squares_fix(scenario, fix_jd, sights)
        for i, s in enumerate(sights):
            print(",".join([scenario["name"], str(i), s["target"], s["kind"], s["iso"], fmt(s["jd"], 8), s["limb"],
                            fmt(s["ie"], 2), fmt(s["height_of_eye"], 2), fmt(s["temperature"], 2),
                            fmt(s["pressure"], 2), fmt(sky.delta_t(s["jd"]), 4), fmt(s["hs"]),
                            degrees_minutes(s["hs"]), fmt(s["gha"]),
                            fmt(s["dec"]), fmt(s["hp"], 6), fmt(s["sd"], 6), fmt(s["ho"]), fmt(s["zn"]),
                            fmt(s["lat"]), fmt(s["lon"]), fmt(float(residual[i]), 6)]))


def engine_fixes_table():
    sky = Sky2027()
    print("# made by: /usr/bin/python3 tools/sight_reference.py --table engine_fixes"
          " > tests/navigation/data/engine_fix_reference.csv")
    print("# Per scenario of engine_sight_reference.csv: the start (dead reckoning at the fix's instant, the")
    print("# last sight's), the run (course degrees, speed knots; 0 0 none), the true position there, the")
    print("# least-squares fix, sigma (arcminutes; empty for two sights), the unit ellipse (miles; the major")
    print("# axis degrees from north) and the crossing angle 2 atan(sqrt(lmin / lmax)) of the lines (degrees).")
    print("scenario,fix_time,fix_jd,start_lat,start_lon,course,speed,true_lat,true_lon,fix_lat,fix_lon,"
          "sigma_arcmin,unit_major_nm,unit_minor_nm,major_axis_deg,crossing_angle_deg")
    for scenario in ENGINE_SCENARIOS:
        fix_jd, sights = build_engine(scenario, sky)
        course, speed = scenario.get("run", (0.0, 0.0))
        last = max(scenario["sights"], key=lambda s: jd_of(s[1]))[1]
        j = jacobian(scenario["true"], sights, fix_jd, course, speed)
        values = np.linalg.eigvalsh(j.T @ j)
        crossing = math.degrees(2.0 * math.atan(math.sqrt(max(values[0], 0.0) / values[1])))
        if scenario["name"].startswith("parallel"):
            fix = (float("nan"),) * 6
            lat = lon = float("nan")
        else:
            (lat, lon), _, major, minor, axis, sigma = least_squares_fix(scenario, fix_jd, sights)
            fix = (sigma, major, minor, axis)
        print(",".join([scenario["name"], iso_of(last), fmt(fix_jd, 8), fmt(scenario["start"][0], 6),
                        fmt(scenario["start"][1], 6), fmt(course, 2), fmt(speed, 2), fmt(scenario["true"][0], 6),
                        fmt(scenario["true"][1], 6), fmt(lat), fmt(lon)] +
                       [fmt(x, 6) for x in fix[:4]] + [fmt(crossing, 6)]))


# --- the tables ----------------------------------------------------------

def fmt(x, digits=10):
    """Fixed decimals; NaN empty; a value that rounds to zero is 0 (never -0)."""
    if isinstance(x, float) and math.isnan(x):
        return ""
    if abs(x) < 0.5 * 10.0 ** -digits:
        x = 0.0
    return ("%." + str(digits) + "f") % x


def sights_table():
    print("# made by: /usr/bin/python3 tools/sight_reference.py --table sights"
          " > tests/navigation/data/sight_reference.csv")
    print("# Sights made backwards from known positions (see the tool). Angles in degrees, hp and sd in")
    print("# arcseconds (geocentric), ie and the errors in arcminutes, height of eye in metres, T in C, P in hPa;")
    print("# ho and zn: the reference observed altitude and azimuth at the true position at the sight's")
    print("# instant (true_lat, true_lon); residual_arcmin: Ho + error - Hc at the least-squares fix.")
    print("scenario,index,kind,jd,gha,dec,hp_arcsec,sd_arcsec,limb,ie_arcmin,height_of_eye_m,temperature_c,"
          "pressure_hpa,hs,ho,zn,true_lat,true_lon,ho_error_arcmin,residual_arcmin")
    for scenario in SCENARIOS:
        fix_jd, sights = build(scenario)
        _, r, *_ = least_squares_fix(scenario, fix_jd, sights)
        for i, s in enumerate(sights):
            limb = s["limb"] if s["kind"] in ("sun", "moon") else "center"
            print(",".join([scenario["name"], str(i), s["kind"], fmt(s["jd"], 8), fmt(s["gha"]), fmt(s["dec"]),
                            fmt(s["hp"], 6), fmt(s["sd"], 6), limb, fmt(s["ie"], 2), fmt(s["height_of_eye"], 2),
                            fmt(s["temperature"], 2), fmt(s["pressure"], 2), fmt(s["hs"]), fmt(s["ho"]),
                            fmt(s["zn"]), fmt(s["lat"]), fmt(s["lon"]), fmt(s["ho_error"], 2), fmt(r[i], 6)]))


def fixes_table():
    print("# made by: /usr/bin/python3 tools/sight_reference.py --table fixes"
          " > tests/navigation/data/fix_reference.csv")
    print("# Per scenario of sight_reference.csv: the start (dead reckoning at the fix's instant), the run")
    print("# (course degrees, speed knots; 0 0 none), the true position, the least-squares fix, sigma")
    print("# (arcminutes; empty for two sights) and the ellipses (miles; the major axis degrees from north).")
    print("scenario,fix_jd,start_lat,start_lon,course,speed,true_lat,true_lon,fix_lat,fix_lon,sigma_arcmin,"
          "unit_major_nm,unit_minor_nm,major_axis_deg")
    for scenario in SCENARIOS:
        fix_jd, sights = build(scenario)
        (lat, lon), _, major, minor, axis, sigma = least_squares_fix(scenario, fix_jd, sights)
        course, speed = scenario.get("run", (0.0, 0.0))
        print(",".join([scenario["name"], fmt(fix_jd, 8), fmt(scenario["start"][0], 6), fmt(scenario["start"][1], 6),
                        fmt(course, 2), fmt(speed, 2), fmt(scenario["true"][0], 6), fmt(scenario["true"][1], 6),
                        fmt(lat), fmt(lon), fmt(sigma, 6), fmt(major, 6), fmt(minor, 6), fmt(axis, 6)]))


def refraction_table():
    print("# made by: /usr/bin/python3 tools/sight_reference.py --table refraction"
          " > tests/navigation/data/refraction_reference.csv")
    print("# ERFA's refraction (eraRefco, dry air, 0.55 um: A tan z + B tan^3 z) at temperature_c and")
    print("# pressure_hpa over that at 10 C and 1010 hPa, at the altitude (degrees).")
    print("temperature_c,pressure_hpa,altitude,ratio")
    a0, b0 = erfa.refco(1010.0, 10.0, 0.0, 0.55)
    for t, p in [(-20.0, 1040.0), (0.0, 1013.25), (10.0, 970.0), (25.0, 1010.0), (35.0, 995.0)]:
        a, b = erfa.refco(p, t, 0.0, 0.55)
        for altitude in (15.0, 30.0, 50.0, 80.0):
            z = math.tan((90.0 - altitude) * DEG)
            ratio = (a * z + b * z ** 3) / (a0 * z + b0 * z ** 3)
            print("%.2f,%.2f,%.1f,%.8f" % (t, p, altitude, ratio))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    tables = {"sights": sights_table, "fixes": fixes_table, "refraction": refraction_table,
              "engine_sights": engine_sights_table, "engine_fixes": engine_fixes_table}
    parser.add_argument("--table", choices=list(tables), required=True)
    args = parser.parse_args()
    tables[args.table]()


if __name__ == "__main__":
    sys.exit(main())
