#!/usr/bin/python3
"""Reference figures of the almanac's daily pages, computed with ERFA on the
raw JPL DE200 (the 1990 pages) and DE405 (the 2027 pages) by the routines of
tools/erfa_reference.py.

Usage: /usr/bin/python3 tools/almanac_reference.py > tests/navigation/data/almanac_reference.csv
       /usr/bin/python3 tools/almanac_reference.py --events > tests/navigation/data/almanac_events_reference.csv

For every page (three days from its first day, 0h UT) the rows are
  hour    page, index 0 .. 72 (72: 0h of the day after), object (ARIES, SUN,
          MOON, VENUS, MARS, JUPITER, SATURN), a = GHA and b = declination
          (degrees), c = the Moon's horizontal parallax (arcminutes)
  star    page, slot of the built-in catalog, name, a = SHA, b = declination
          (degrees) at 12h UT of the middle day
  passage page, day (0 .. 2), object, kind (upper, lower), a = UT hours after
          0h of the day of the first passage that day (the root of the
          hour angle, found by bisection on the continuous places)
  eot     page, day, a = equation of time at 0h, b = at 12h (minutes of time,
          apparent minus mean: GHA of the Sun - 180 deg, and GHA at 12h)
  moon    page, day, a = age at 12h (days since the root of the Moon's minus
          the Sun's apparent longitude of date before it, bisection), b =
          illuminated percentage at 12h ((1 + cos i) / 2, i the angle Sun -
          Moon - Earth of the light-time corrected vectors)

With --events the rows are instead the exact events of the event columns
at the 31 latitudes of the pages (longitude 0), for EVENT_PAGES:
  event   page, latitude index (0: 72 N .. 30: 60 S), object "NAME DAY KIND"
          with NAME sunrise, sunset, civil_dawn, civil_dusk, nautical_dawn,
          nautical_dusk (the middle day, DAY 1), moonrise, moonset (DAY 0 .. 2);
          KIND at (a = UT hours after 0h of the day), above (all day),
          below (all day), all_night (twilight: the Sun sets but never
          sinks to the depression), none (the Moon: not on this UT day)
A rise or set is a crossing of the geocentric altitude of the centre with
(HP - SD - 34') (HP and SD of the engine's constants at the distance of the
instant), a twilight of the Sun's centre with -6 and -12 degrees; the first
crossing of the day counts. Crossings are bracketed on a grid of five
minutes and refined by bisection.

The model is the program's: the apparent place at TT = UT + Delta T (the
value of the edition: 57.1 s for 1990, July 1 of the year for 2027, both
written in the header), the hour angle from the apparent sidereal time
(eraGmst82 plus the equation of the equinoxes) at UT; IAU 1976 precession
and 1980 nutation; the light time iterated, deflection by the Sun,
aberration; the parallax as the engine forms it (8.794148" at 1 AU, by the
arcsine within 1.1 AU).
"""

import math
import os
import sys

import numpy as np
import erfa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402
import fit_edition as fit  # noqa: E402
import navigation_reference as nav  # noqa: E402

PARALLAX_AT_1AU = 8.794148  # arcseconds
NEAR_BODY = 1.1  # AU: the arcsine forms within it
BODIES = [("SUN", 0), ("MOON", 10), ("VENUS", 2), ("MARS", 4), ("JUPITER", 5), ("SATURN", 6)]
DELTA_T_1990 = 57.1
# Pages: (label, year, month, day of the first day, ephemeris)
PAGES = [
    ("1990-01-01", 1990, 1, 1, "DE200"),
    ("1990-03-19", 1990, 3, 19, "DE200"),   # the equinox; a new Moon on the 26th
    ("1990-06-20", 1990, 6, 20, "DE200"),   # the solstice, the Moon near full
    ("1990-10-17", 1990, 10, 17, "DE200"),  # Venus near superior conjunction
    ("2027-01-01", 2027, 1, 1, "DE405"),
    ("2027-08-01", 2027, 8, 1, "DE405"),    # a total solar eclipse on the 2nd
    ("2027-12-30", 2027, 12, 30, "DE405"),  # the last page runs into 2028
]
HOURS = 72
EVENT_PAGES = [("1990-06-20", 1990, 6, 20, "DE200"), ("1990-12-20", 1990, 12, 20, "DE200"),
               ("2027-03-19", 2027, 3, 19, "DE405")]
LATITUDES = [72, 70, 68, 66, 64, 62, 60, 58, 56, 54, 52, 50, 45, 40, 35, 30, 20, 10, 0,
             -10, -20, -30, -35, -40, -45, -50, -52, -54, -56, -58, -60]
RADIUS_AT_1AU = {0: 959.6414, 10: 2.39634584}  # arcsec, the engine's
HORIZON_REFRACTION = 34.0 / 60.0  # degrees
GRID_STEPS = 288  # five minutes
PASSAGE_TOLERANCE = 1e-7  # days


class Sky:
    def __init__(self, de, delta_t):
        self.de = de
        self.delta_t = delta_t
        self.cache = {}

    def tt(self, ut):
        return ut + self.delta_t / 86400.0

    def gast(self, ut):
        high = math.floor(ut)
        return ref.sidereal(float(high), ut - high)[1]

    def place(self, body, ut):
        key = (body, ut)
        if key not in self.cache:
            self.cache[key] = ref.body_place(self.de, self.tt(ut), body)
        return self.cache[key]

    def gha(self, body, ut):
        ra = self.place(body, ut)[0]
        return (15.0 * (self.gast(ut) - ra)) % 360.0

    def aries(self, ut):
        return (15.0 * self.gast(ut)) % 360.0


def horizontal_parallax(distance):
    if distance < NEAR_BODY:
        return math.degrees(math.asin(math.radians(PARALLAX_AT_1AU / 3600.0) / distance)) * 60.0
    return PARALLAX_AT_1AU / distance / 60.0


def wrap180(x):
    return (x + 180.0) % 360.0 - 180.0


def bisect(f, a, b):
    fa = f(a)
    for _ in range(60):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm > 0.0) == (fa > 0.0):
            a, fa = m, fm
        else:
            b = m
        if b - a < PASSAGE_TOLERANCE:
            break
    return 0.5 * (a + b)


def passage(hour_angle, day0):
    """The first time in [day0, day0 + 1) at which the wrapped hour angle
    passes from negative to positive, in hours after day0; None if none."""
    f0 = hour_angle(day0)
    for k in range(24):
        t, t1 = day0 + k / 24.0, day0 + (k + 1) / 24.0
        f1 = hour_angle(t1)
        if f0 <= 0.0 < f1 and f1 - f0 < 90.0:
            return (bisect(hour_angle, t, t1) - day0) * 24.0
        f0 = f1
    return None


def true_obliquity(jd_tt):
    dpsi, deps = erfa.nut80(jd_tt, 0.0)
    return erfa.obl80(jd_tt, 0.0) + deps


def apparent_longitude(ra_hours, dec_deg, eps):
    p = erfa.s2c(math.radians(15.0 * ra_hours), math.radians(dec_deg))
    q = erfa.rxp(erfa.rx(eps, np.identity(3)), p)
    lon, _ = erfa.c2s(q)
    return math.degrees(erfa.anp(lon))


def elongation(sky, tt):
    moon = ref.body_place(sky.de, tt, 10)
    sun = ref.body_place(sky.de, tt, 0)
    eps = true_obliquity(tt)
    return (apparent_longitude(moon[0], moon[1], eps) - apparent_longitude(sun[0], sun[1], eps)) % 360.0


def moon_age(sky, ut):
    """Days since the last new Moon: step back a day at a time until the
    elongation wraps, then bisect."""
    tt = sky.tt(ut)
    t1, e1 = tt, elongation(sky, tt)
    while True:
        t0 = t1 - 1.0
        e0 = elongation(sky, t0)
        if e0 > e1:  # wrapped through 360: the new Moon lies between
            root = bisect(lambda t: wrap180(elongation(sky, t)), t0, t1)
            return tt - root
        t1, e1 = t0, e0


def illuminated_percent(sky, ut):
    """(1 + cos i) / 2 of the Moon: i between the Moon-Sun and Moon-Earth
    directions, the Moon and the Sun taken at their light-time dates."""
    tt = sky.tt(ut)
    jd = tt + ref.tdb_minus_tdt(tt) / 86400.0
    eb, _ = sky.de.earth(jd)
    moon = sky.de.body(10, jd)
    t1 = jd - np.linalg.norm(moon - eb) / ref.C_AU_PER_DAY
    moon = sky.de.body(10, t1)
    sun = sky.de.sun(t1 - np.linalg.norm(sky.de.sun(t1) - moon) / ref.C_AU_PER_DAY)
    to_earth = eb - moon
    to_sun = sun - moon
    cos_i = to_earth @ to_sun / (np.linalg.norm(to_earth) * np.linalg.norm(to_sun))
    return 50.0 * (1.0 + cos_i)


def semidiameter(body, distance):
    if distance < NEAR_BODY:
        return math.degrees(math.asin(math.radians(RADIUS_AT_1AU[body] / 3600.0) / distance))
    return RADIUS_AT_1AU[body] / distance / 3600.0


def altitude_excess(sky, body, latitude, ut, depression):
    """Geocentric altitude of the centre at longitude 0 less the altitude of
    the event (degrees): the standard altitude, or the twilight's depression."""
    ra, dec, _, _, distance = sky.place(body, ut)
    gha = math.radians(sky.gha(body, ut))
    phi, d = math.radians(latitude), math.radians(dec)
    h = math.degrees(math.asin(math.sin(phi) * math.sin(d) + math.cos(phi) * math.cos(d) * math.cos(gha)))
    if depression is not None:
        return h - depression
    return h - (horizontal_parallax(distance) / 60.0 - semidiameter(body, distance) - HORIZON_REFRACTION)


def crossing(sky, body, latitude, day0, depression, rising):
    """(kind, hours) of the first crossing of the UT day upward (rising) or
    downward, or the reason there is none: above or below all day."""
    f = lambda t: altitude_excess(sky, body, latitude, t, depression)
    samples = [day0 + k / GRID_STEPS for k in range(GRID_STEPS + 1)]
    values = [f(t) for t in samples]
    for k in range(GRID_STEPS):
        a, b = values[k], values[k + 1]
        if (rising and a <= 0.0 < b) or (not rising and a > 0.0 >= b):
            g = f if rising else (lambda t: -f(t))
            return "at", (bisect(g, samples[k], samples[k + 1]) - day0) * 24.0
    if all(v > 0.0 for v in values):
        return "above", None
    if all(v <= 0.0 for v in values):
        return "below", None
    return "none", None


def events(ephemerides, delta_t):
    rows = []
    for label, year, month, day, source in EVENT_PAGES:
        sky = Sky(ephemerides[source], delta_t[year])
        first = fit.julian_date_0h(year, month, day)
        for index, latitude in enumerate(LATITUDES):
            middle = first + 1.0
            sun_rise = crossing(sky, 0, latitude, middle, None, True)
            sun_set = crossing(sky, 0, latitude, middle, None, False)
            for name, rising in (("sunrise", True), ("sunset", False)):
                kind, hours = sun_rise if rising else sun_set
                rows.append((label, index, "%s 1 %s" % (name, kind), hours))
            for depression, prefix in ((-6.0, "civil"), (-12.0, "nautical")):
                for name, rising in (("dawn", True), ("dusk", False)):
                    kind, hours = crossing(sky, 0, latitude, middle, depression, rising)
                    if kind == "above":
                        # the Sun never sinks to the depression: all night if it sets
                        kind = "all_night" if sun_set[0] == "at" or sun_rise[0] == "at" else "above"
                    rows.append((label, index, "%s_%s 1 %s" % (prefix, name, kind), hours))
            for d in range(3):
                for name, rising in (("moonrise", True), ("moonset", False)):
                    kind, hours = crossing(sky, 10, latitude, first + d, None, rising)
                    rows.append((label, index, "%s %d %s" % (name, d, kind), hours))
    return rows


def main():
    if "--events" in sys.argv[1:]:
        ephemerides = {"DE200": ref.De200(ref.DE200_PATH), "DE405": ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405)}
        delta_t = {1990: DELTA_T_1990, 2027: fit.delta_t_of_year(2027)[0]}
        print("# made by: /usr/bin/python3 tools/almanac_reference.py --events > "
              "tests/navigation/data/almanac_events_reference.csv")
        print("# ERFA %s (pyerfa %s) on raw JPL DE200 and DE405; see the tool for the events." % (
            erfa.version.erfa_version, erfa.__version__))
        for year in sorted(delta_t):
            print("# delta_t %d %r" % (year, delta_t[year]))
        print("kind,page,index,object,a,b,c")
        for label, index, name, hours in events(ephemerides, delta_t):
            print(",".join(["event", label, str(index), name, "" if hours is None else repr(float(hours)), "", ""]))
        return
    ephemerides = {"DE200": ref.De200(ref.DE200_PATH), "DE405": ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405)}
    stars = nav.load_stars()
    delta_t = {1990: DELTA_T_1990, 2027: fit.delta_t_of_year(2027)[0]}
    rows = []
    for label, year, month, day, source in PAGES:
        sky = Sky(ephemerides[source], delta_t[year])
        first = fit.julian_date_0h(year, month, day)
        for h in range(HOURS + 1):
            ut = first + h / 24.0
            rows.append(("hour", label, h, "ARIES", sky.aries(ut), "", ""))
            for name, body in BODIES:
                ra, dec, _, _, distance = sky.place(body, ut)
                hp = horizontal_parallax(distance) if body == 10 else ""
                rows.append(("hour", label, h, name, sky.gha(body, ut), dec, hp))
        middle = first + 1.5
        for slot, name, star in stars:
            ra, dec, _, _ = ref.star_place(sky.de, sky.tt(middle), star)
            rows.append(("star", label, slot, name.strip(), (360.0 - 15.0 * ra) % 360.0, dec, ""))
        for d in range(3):
            day0 = first + d
            objects = [("ARIES", lambda t: wrap180(sky.aries(t)), "upper")]
            for name, body in BODIES:
                objects.append((name, (lambda b: lambda t: wrap180(sky.gha(b, t)))(body), "upper"))
            objects.append(("MOON", lambda t: wrap180(sky.gha(10, t) - 180.0), "lower"))
            for name, hour_angle, kind in objects:
                hours = passage(hour_angle, day0)
                rows.append(("passage", label, d, name + " " + kind, "" if hours is None else hours, "", ""))
            eot0 = wrap180(sky.gha(0, day0) - 180.0) * 4.0
            eot12 = wrap180(sky.gha(0, day0 + 0.5)) * 4.0
            rows.append(("eot", label, d, "SUN", eot0, eot12, ""))
            rows.append(("moon", label, d, "MOON", moon_age(sky, day0 + 0.5), illuminated_percent(sky, day0 + 0.5), ""))
    print("# made by: /usr/bin/python3 tools/almanac_reference.py > tests/navigation/data/almanac_reference.csv")
    print("# ERFA %s (pyerfa %s) on raw JPL DE200 (%s) and DE405 (%s); see the tool for the model." % (
        erfa.version.erfa_version, erfa.__version__, ref.DE200_PATH, ref.DE405_PATH))
    for year in sorted(delta_t):
        print("# delta_t %d %r" % (year, delta_t[year]))
    print("kind,page,index,object,a,b,c")
    for row in rows:
        fields = [row[0], row[1], str(row[2]), row[3]]
        fields += ["" if x == "" else repr(float(x)) for x in row[4:]]
        print(",".join(fields))


if __name__ == "__main__":
    main()
