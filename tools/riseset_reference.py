#!/usr/bin/python3
"""Exact transits, rises, sets and twilights for the rise and set tests, from
ERFA on the raw JPL DE200 (the places of tools/erfa_reference.py), and on
DE405 for the 2027 edition.

Usage: /usr/bin/python3 tools/riseset_reference.py --out tests/riseset/data

Writes
  riseset_cases.csv   case, object (body number or -slot), latitude and
                      longitude (degrees), zone (hours), start_jd (the start
                      date), lines (days tabulated)
  riseset_events.csv  case, kind, jd, value for every event from two days
                      before the start date to two days after the last one:
                      kind 1 Greenwich transit (value 0), 2 local transit
                      (value: the true geocentric altitude, degrees), 3 rise
                      and 4 set (value: azimuth from north through east,
                      degrees)
  riseset_table_cases.csv, riseset_table_lines.csv, riseset_table_events.csv
                      the lines of the rise and set table (F6) formed from
                      exact events, for the Sun, the Moon, Venus and stars
                      from the poles to 70 degrees and the cases of the
                      table's known faults (below, "The table's events")

The events are those the day step approximates, solved exactly:
- one number t serves as the TDT of the apparent place and as the UT of
  Greenwich apparent sidereal time (eraGmst82 plus the equation of the
  equinoxes), as in the program;
- a transit is a zero of the hour angle, at Greenwich or at the observer's
  longitude;
- a rise or set is a crossing of the geocentric altitude of the centre with
  the standard altitude (horizontal parallax - semidiameter - 34') / 3600
  degrees, both from the geometric distance at t by the engine's constants
  (8.794148" and the radii of BodyRadiusTable at 1 AU; 0 for stars); in the
  first two files the altitude is compared through its sine with the
  standard altitude itself, as the program compares them;
- a twilight is a crossing of the geocentric altitude of the Sun's centre
  with -6, -12 or -18 degrees.
Roots are bracketed on a grid of 1/48 day and refined by bisection (the
first two files) or Brent's method to the resolution of the Julian date; a
pair of crossings between two samples is found from the turning point of
the altitude. The output depends only on ERFA and the JPL tables, so it
regenerates byte for byte.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402

PARALLAX_AT_1AU = 8.794148  # arcsec
RADIUS_AT_1AU = {0: 959.6414, 2: 8.3445, 10: 2.39634584}  # arcsec at 1 AU
HORIZON_REFRACTION = 2040.0  # arcsec

GRID = 1.0 / 48.0
SIRIUS = -18

# (object, latitude, longitude, zone, start date as a Julian date, lines)
CASES = []
for _obj, _start in ((0, 2447951.5), (2, 2447951.5), (SIRIUS, 2447951.5), (10, 2447951.5)):
    for _lat in (0.0, 20.0, 40.0, 60.0):
        CASES.append((_obj, _lat, -90.0, -6, _start, 30))
CASES += [
    (0, 40.0, -90.0, -6, 2447892.5, 5),     # the defaults: 1990 January 1
    (10, 40.0, 120.0, 8, 2447951.5, 30),    # an east longitude
    (0, -35.0, 150.0, 10, 2448120.5, 20),   # the southern winter
    (0, 60.0, -90.0, -6, 2448060.5, 10),    # June at 60 degrees north
]


class Object:
    def __init__(self, de, number):
        self.de = de
        self.number = number
        self.star = next(s for s in ref.STARS if s[0] == -number) if number < 0 else None
        self.cache = {}

    def place(self, t):
        """Apparent ra (hours), dec (degrees) and standard altitude (degrees) at t."""
        if t in self.cache:
            return self.cache[t]
        if self.star is not None:
            ra, dec, _, _ = ref.star_place(self.de, t, self.star)
            h0 = -HORIZON_REFRACTION / 3600.0
        else:
            ra, dec, _, _, distance = ref.body_place(self.de, t, self.number)
            hp = PARALLAX_AT_1AU / distance
            sd = RADIUS_AT_1AU[self.number] / distance
            h0 = (hp - sd - HORIZON_REFRACTION) / 3600.0
        self.cache[t] = (ra, dec, h0)
        return self.cache[t]


def gast(t):
    high = math.floor(t)
    return ref.sidereal(float(high), t - high)[1]


def wrap(hours):
    return (hours + 12.0) % 24.0 - 12.0


def hour_angle(obj, t, longitude):
    ra, _, _ = obj.place(t)
    return wrap(gast(t) + longitude / 15.0 - ra)


def altitude_sine_excess(obj, t, latitude, longitude):
    """sin(altitude) - h0 (h0 in radians, the program's stand-in for its sine)."""
    ra, dec, h0 = obj.place(t)
    h = math.radians(15.0 * (gast(t) + longitude / 15.0 - ra))
    p, d = math.radians(latitude), math.radians(dec)
    return math.sin(p) * math.sin(d) + math.cos(p) * math.cos(d) * math.cos(h) - math.radians(h0)


def bisect(f, a, b):
    """Halves [a, b] 30 times: from 1/48 day to 2e-11 day (2 microseconds),
    near the spacing of Julian dates around 2.4e6 (5e-10 day)."""
    fa = f(a)
    for _ in range(30):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0.0) == (fa < 0.0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def roots(f, first, last, rising):
    """Zeros of f in [first, last] where it goes up (rising) or down."""
    found = []
    t0, f0 = first, f(first)
    n = int(round((last - first) / GRID))
    for k in range(1, n + 1):
        t1 = first + k * GRID
        f1 = f(t1)
        # A zero of a wrapped hour angle is a small step through 0, not the jump at 12 h.
        if (f0 < 0.0 <= f1 if rising else f0 >= 0.0 > f1) and abs(f1 - f0) < 6.0:
            found.append(bisect(f, t0, t1))
        t0, f0 = t1, f1
    return found


def azimuth(obj, t, latitude, longitude):
    ra, dec, _ = obj.place(t)
    h = math.radians(15.0 * (gast(t) + longitude / 15.0 - ra))
    p, d = math.radians(latitude), math.radians(dec)
    a = math.degrees(math.atan2(-math.cos(d) * math.sin(h),
                                math.sin(d) * math.cos(p) - math.cos(d) * math.cos(h) * math.sin(p)))
    return a % 360.0


def true_altitude(obj, t, latitude):
    _, dec, _ = obj.place(t)
    return 90.0 - abs(latitude - dec)


# ---------------------------------------------------------------------------
# The table's events, line by line (riseset_table_*.csv).
#
# For each case the lines of the rise and set table are formed as the table
# forms them, from exact events only:
# - the lines are the Greenwich transits G1 .. Gn, G1 the first on or after
#   the start date (0h TDT); a date on which the object does not cross the
#   Greenwich meridian (the Moon, once a month) has no line;
# - the date of a line is the calendar date of its transit, and the line's
#   local midnight is 0h zone time of that date;
# - the local transit of a line is the exact transit over the observer's
#   meridian nearest (1 - f) G(k) + f G(k+1) west of Greenwich (f <= 1/2) or
#   (1 - f) G(k-1) + f G(k) east of it, f = -longitude / 360 (plus 1 when
#   negative): the transit the line reports;
# - the line owns the time from the lower transit before its local transit
#   to the one after it; its rise is an upward crossing of the standard
#   altitude in that time (the one before the local transit when there is
#   one), its set a downward crossing (the one after the local transit when
#   there is one), and the same for the twilights at -6, -12 and -18 degrees.
#   Where there is none the line says whether the object stands above or
#   below that altitude where its time begins (for a rise: it was up
#   already, or it stays down) or ends (for a set: it is still up, or it
#   did not come up).
#
# The altitude at the local transit is the topocentric one (a spherical
# Earth of the equatorial radius: the horizontal parallax hp taken off along
# the vertical) with Bennett's refraction solved at the apparent altitude,
# added at 30 degrees and below as the table does. Rise and set are the
# crossings of the geocentric altitude of the centre with hp - sd - 34',
# which is the apparent upper limb at the horizon with 34' of refraction.

TABLE_GRID = 1.0 / 48.0          # days between the samples that bracket events
ROOT_TOLERANCE = 2e-9            # days (0.2 ms), near the spacing of Julian dates
TWILIGHT_ALTITUDES = (-6.0, -12.0, -18.0)
REFRACTED_LIMIT = 30.0           # degrees: the table adds refraction at and below
TRANSIT_RATE_SLACK = 6.0         # hours: a jump of the wrapped hour angle, not a zero

# Earth radius over the AU as an angle, radians: the engine's 8.794148".
EARTH_RADIUS_AU = math.radians(PARALLAX_AT_1AU / 3600.0)

# States of a line's event.
EVENT = 0         # the event happens (its instant in the row)
STAYS_ABOVE = 1   # no crossing: above the altitude (where the line's time begins going up, ends going down)
STAYS_BELOW = 2   # no crossing: below it
NO_TWILIGHT = -1  # not the Sun

# Event kinds of riseset_table_events.csv.
KIND_GREENWICH = 1
KIND_TRANSIT = 2
KIND_RISE = 3
KIND_SET = 4
KIND_LOWER_TRANSIT = 5
KIND_TWILIGHT = {(-6.0, True): 6, (-6.0, False): 7, (-12.0, True): 8, (-12.0, False): 9,
                 (-18.0, True): 10, (-18.0, False): 11}

SUN, VENUS, MOON = 0, 2, 10
ACHERNAR, SIRIUS, ARCTURUS, VEGA, POLARIS = -5, -18, -37, -49, -66
DE405_WINDOW_YEAR = 2027  # the shipped edition data/editions/edition-2027.ate


def jd0(year, month, day):
    high, low = ref.erfa.cal2jd(year, month, day)
    return float(high + low)


# (name, object, latitude, longitude, zone, start (y, m, d) or (y, m, d, hour), lines, ephemeris)
TABLE_CASES = [
    # Cases of the issues the table had, as they were typed.
    ("moon_grazing_70n", MOON, 70.0, -150.0, -10, (1990, 1, 25), 10, 200),
    ("sun_south_pole_september", SUN, -89.9999, 15.0, 0, (1990, 9, 14), 31, 200),
    ("moon_89n_january", MOON, 89.0, -90.0, -6, (1990, 1, 1), 31, 200),
    ("sun_70n_polar_night", SUN, 70.0, -90.0, -6, (1990, 11, 26), 5, 200),
    ("sun_2027_first_line", SUN, 40.0, -90.0, -6, (2027, 3, 15), 3, 405),
    ("arcturus_first_line", ARCTURUS, 40.0, -90.0, -6, (1990, 6, 19), 3, 200),
    # The poles and near them.
    ("sun_north_near_pole_march", SUN, 89.9999, 15.0, 0, (1990, 3, 10), 20, 200),
    ("sun_north_pole_september", SUN, 90.0, -90.0, -6, (1990, 9, 14), 20, 200),
    ("sun_south_pole_march", SUN, -90.0, 60.0, 4, (1990, 3, 10), 20, 200),
    ("moon_north_pole", MOON, 90.0, 0.0, 0, (1990, 7, 1), 15, 200),
    ("moon_south_near_pole", MOON, -89.9999, -45.0, -3, (1990, 10, 1), 15, 200),
    ("venus_south_pole", VENUS, -90.0, 30.0, 2, (1990, 3, 1), 8, 200),
    ("vega_north_pole", VEGA, 90.0, 0.0, 0, (1990, 5, 1), 4, 200),
    ("arcturus_south_near_pole", ARCTURUS, -89.9999, 0.0, 0, (1990, 5, 1), 4, 200),
    # The Moon where one estimate step is not enough.
    ("moon_64n", MOON, 64.0, 25.0, 2, (1990, 2, 1), 15, 200),
    ("moon_68n", MOON, 68.0, -20.0, 0, (1990, 3, 10), 15, 200),
    ("moon_72n", MOON, 72.0, 100.0, 7, (1990, 4, 20), 15, 200),
    ("moon_76n", MOON, 76.0, -75.0, -5, (1990, 6, 1), 15, 200),
    ("moon_80n", MOON, 80.0, 15.0, 1, (1990, 8, 5), 15, 200),
    ("moon_86n", MOON, 86.0, -120.0, -8, (1990, 10, 10), 15, 200),
    ("moon_66s", MOON, -66.0, 140.0, 10, (1990, 11, 1), 15, 200),
    ("moon_78s", MOON, -78.0, -60.0, -3, (1990, 12, 1), 15, 200),
    # From 70 south to 70 north.
    ("sun_70s_june", SUN, -70.0, -68.0, -4, (1990, 6, 1), 10, 200),
    ("sun_50s", SUN, -50.0, -70.0, -5, (1990, 1, 10), 10, 200),
    ("sun_30s", SUN, -30.0, 150.0, 10, (1990, 4, 5), 10, 200),
    ("sun_equator", SUN, 0.0, -45.0, -3, (1990, 9, 20), 10, 200),
    ("sun_25n", SUN, 25.0, 80.0, 5, (1990, 2, 14), 10, 200),
    ("sun_50n", SUN, 50.0, 10.0, 1, (1990, 10, 28), 10, 200),
    ("sun_62n", SUN, 62.0, -150.0, -10, (1990, 7, 15), 10, 200),
    ("sun_70n_may", SUN, 70.0, 20.0, 1, (1990, 5, 1), 10, 200),
    ("moon_70s", MOON, -70.0, 30.0, 2, (1990, 1, 15), 10, 200),
    ("moon_45s", MOON, -45.0, 170.0, 12, (1990, 3, 20), 10, 200),
    ("moon_20s", MOON, -20.0, -60.0, -4, (1990, 5, 10), 10, 200),
    ("moon_5n", MOON, 5.0, 0.0, 0, (1990, 7, 1), 10, 200),
    ("moon_35n", MOON, 35.0, -120.0, -8, (1990, 8, 25), 10, 200),
    ("moon_55n", MOON, 55.0, 135.0, 9, (1990, 11, 5), 10, 200),
    ("venus_60s", VENUS, -60.0, -30.0, -2, (1990, 2, 1), 10, 200),
    ("venus_25s", VENUS, -25.0, 120.0, 8, (1990, 4, 15), 10, 200),
    ("venus_10n", VENUS, 10.0, -80.0, -5, (1990, 6, 10), 10, 200),
    ("venus_45n", VENUS, 45.0, 0.0, 0, (1990, 8, 20), 10, 200),
    ("venus_65n", VENUS, 65.0, 60.0, 4, (1990, 10, 1), 10, 200),
    ("venus_70n", VENUS, 70.0, -100.0, -7, (1990, 12, 15), 10, 200),
    ("sirius_70s", SIRIUS, -70.0, 0.0, 0, (1990, 1, 20), 10, 200),
    ("arcturus_50n", ARCTURUS, 50.0, -30.0, -2, (1990, 4, 1), 10, 200),
    ("arcturus_70s_grazing", ARCTURUS, -70.0, 150.0, 10, (1990, 5, 1), 5, 200),
    ("vega_60n", VEGA, 60.0, 100.0, 7, (1990, 7, 20), 5, 200),
    ("achernar_45n", ACHERNAR, 45.0, 10.0, 1, (1990, 10, 1), 5, 200),
    ("polaris_20s", POLARIS, -20.0, -60.0, -4, (1990, 3, 1), 5, 200),
    # A start with a time of day, the date line, the zones farthest out,
    # the Sun grazing the horizon at the solstice, Venus at its inferior
    # conjunction far south, a star that just comes up.
    ("sun_start_at_18h", SUN, 40.0, -90.0, -6, (1990, 6, 19, 18.0), 4, 200),
    ("moon_date_line_east", MOON, -30.0, 180.0, 12, (1990, 4, 10), 8, 200),
    ("moon_date_line_west", MOON, 30.0, -180.0, -12, (1990, 9, 3), 8, 200),
    ("sun_66n_solstice", SUN, 66.0, 25.0, 2, (1990, 6, 12), 14, 200),
    ("venus_70s_conjunction", VENUS, -70.0, 10.0, 1, (1990, 1, 8), 14, 200),
    ("vega_51s_just_up", VEGA, -51.0, -60.0, -4, (1990, 8, 1), 4, 200),
]


class Sky:
    """One object seen from one place: apparent places at t (TDT) and
    Greenwich apparent sidereal time at t (UT), cached by t."""

    def __init__(self, de, number, latitude, longitude):
        self.de = de
        self.number = number
        self.star = next(s for s in ref.STARS if s[0] == -number) if number < 0 else None
        self.latitude = latitude
        self.longitude = longitude
        self.sin_lat = math.sin(math.radians(latitude))
        self.cos_lat = math.cos(math.radians(latitude))
        self.cache = {}

    def place(self, t):
        """ra (hours), dec (degrees), sin hp and sd (degrees) at t."""
        if t not in self.cache:
            if self.star is not None:
                ra, dec, _, _ = ref.star_place(self.de, t, self.star)
                sin_hp, sd = 0.0, 0.0
            else:
                ra, dec, _, _, distance = ref.body_place(self.de, t, self.number)
                sin_hp = EARTH_RADIUS_AU / distance
                sd = RADIUS_AT_1AU[self.number] / distance / 3600.0
            self.cache[t] = (ra, dec, sin_hp, sd, gast(t))
        return self.cache[t]

    def hour_angle(self, t):
        """Local apparent hour angle, hours in -12 .. 12."""
        ra, _, _, _, st = self.place(t)
        return wrap(st + self.longitude / 15.0 - ra)

    def greenwich_hour_angle(self, t):
        ra, _, _, _, st = self.place(t)
        return wrap(st - ra)

    def altitude(self, t):
        """Geocentric altitude of the centre, degrees."""
        ra, dec, _, _, st = self.place(t)
        h = math.radians(15.0 * (st + self.longitude / 15.0 - ra))
        d = math.radians(dec)
        s = self.sin_lat * math.sin(d) + self.cos_lat * math.cos(d) * math.cos(h)
        return math.degrees(math.asin(max(-1.0, min(1.0, s))))

    def standard_altitude(self, t):
        """hp - sd - 34', degrees."""
        _, _, sin_hp, sd, _ = self.place(t)
        return math.degrees(math.asin(sin_hp)) - sd - HORIZON_REFRACTION / 3600.0

    def azimuth(self, t):
        ra, dec, _, _, st = self.place(t)
        h = math.radians(15.0 * (st + self.longitude / 15.0 - ra))
        d = math.radians(dec)
        a = math.degrees(math.atan2(-math.cos(d) * math.sin(h),
                                    math.sin(d) * self.cos_lat - math.cos(d) * math.cos(h) * self.sin_lat))
        return a % 360.0

    def topocentric_meridian_altitude(self, t):
        """Geocentric altitude on the meridian, and the topocentric one."""
        _, dec, sin_hp, _, _ = self.place(t)
        geocentric = 90.0 - abs(self.latitude - dec)
        a = math.radians(geocentric)
        # The observer one Earth radius up the vertical, the object 1 / sin hp away.
        return geocentric, math.degrees(math.atan2(math.sin(a) - sin_hp, math.cos(a)))

    def side(self, t):
        """0 south of the zenith ('s'), 1 north of it ('n'), as the table folds it."""
        _, dec, _, _, _ = self.place(t)
        return 1 if dec - self.latitude + 90.0 > 90.0 else 0


def brent(f, a, b, fa, fb):
    """A zero of f in [a, b] where fa and fb differ in sign (Brent's method)."""
    if fa == 0.0:
        return a
    if fb == 0.0:
        return b
    c, fc = a, fa
    d = e = b - a
    for _ in range(100):
        if (fb > 0.0) == (fc > 0.0):
            c, fc = a, fa
            d = e = b - a
        if abs(fc) < abs(fb):
            a, b, c = b, c, b
            fa, fb, fc = fb, fc, fb
        m = 0.5 * (c - b)
        if abs(m) <= ROOT_TOLERANCE or fb == 0.0:
            return b
        if abs(e) >= ROOT_TOLERANCE and abs(fa) > abs(fb):
            s = fb / fa
            if a == c:
                p, q = 2.0 * m * s, 1.0 - s
            else:
                q, r = fa / fc, fb / fc
                p = s * (2.0 * m * q * (q - r) - (b - a) * (r - 1.0))
                q = (q - 1.0) * (r - 1.0) * (s - 1.0)
            if p > 0.0:
                q = -q
            p = abs(p)
            if 2.0 * p < min(3.0 * m * q - abs(ROOT_TOLERANCE * q), abs(e * q)):
                e, d = d, p / q
            else:
                d = e = m
        else:
            d = e = m
        a, fa = b, fb
        b += d if abs(d) > ROOT_TOLERANCE else math.copysign(ROOT_TOLERANCE, m)
        fb = f(b)
    return b


def extremum(f, a, b, lowest):
    """The instant of the lowest (or highest) value of f in [a, b], golden section."""
    g = (math.sqrt(5.0) - 1.0) / 2.0
    sign = 1.0 if lowest else -1.0
    x1, x2 = b - g * (b - a), a + g * (b - a)
    f1, f2 = sign * f(x1), sign * f(x2)
    while b - a > 1e-7:
        if f1 < f2:
            b, x2, f2 = x2, x1, f1
            x1 = b - g * (b - a)
            f1 = sign * f(x1)
        else:
            a, x1, f1 = x1, x2, f2
            x2 = a + g * (b - a)
            f2 = sign * f(x2)
    return 0.5 * (a + b)


def altitude_crossings(f, first, last):
    """Zeros of a smooth f in [first, last]: (instant, True going up / False
    going down). A pair of zeros between two samples, where f turns back
    just beyond zero, is found from the turning point."""
    n = int(math.ceil((last - first) / TABLE_GRID))
    ts = [first + k * TABLE_GRID for k in range(n + 1)]
    fs = [f(t) for t in ts]
    found = []
    for k in range(n):
        if (fs[k] < 0.0) != (fs[k + 1] < 0.0):
            found.append((brent(f, ts[k], ts[k + 1], fs[k], fs[k + 1]), fs[k] < 0.0))
    for k in range(1, n):
        a, m, b = fs[k - 1], fs[k], fs[k + 1]
        if not ((a < 0.0) == (m < 0.0) == (b < 0.0)):
            continue
        lowest = m >= 0.0
        if not ((m <= a and m <= b) if lowest else (m >= a and m >= b)):
            continue
        t = extremum(f, ts[k - 1], ts[k + 1], lowest)
        ft = f(t)
        if (ft < 0.0) != (m < 0.0):
            found.append((brent(f, ts[k - 1], t, a, ft), not lowest))
            found.append((brent(f, t, ts[k + 1], ft, b), lowest))
    return sorted(found)


def hour_angle_zeros(f, first, last):
    """Instants in [first, last] at which a wrapped hour angle f passes 0
    going up (not its jump from 12 to -12)."""
    n = int(math.ceil((last - first) / TABLE_GRID))
    ts = [first + k * TABLE_GRID for k in range(n + 1)]
    fs = [f(t) for t in ts]
    return [brent(f, ts[k], ts[k + 1], fs[k], fs[k + 1]) for k in range(n)
            if fs[k] < 0.0 <= fs[k + 1] and fs[k + 1] - fs[k] < TRANSIT_RATE_SLACK]


def bennett_apparent(h):
    """The apparent altitude H of a true altitude h, degrees: H - R(H) = h with
    Bennett's R(H) = cot(H + 7.31 / (H + 4.4)) arcmin. Below -3 degrees (where
    the table shows no altitude) h itself."""
    if h < -3.0:
        return h
    apparent = h
    for _ in range(50):
        refraction = 1.0 / math.tan(math.radians(apparent + 7.31 / (apparent + 4.4))) / 60.0
        apparent, before = h + refraction, apparent
        if abs(apparent - before) < 1e-12:
            break
    return apparent


def shown_altitude(topocentric):
    return bennett_apparent(topocentric) if topocentric <= REFRACTED_LIMIT else topocentric


def nearest(instants, t):
    return min(instants, key=lambda x: abs(x - t))


def slot(crossings, going_up, day_start, day_end, transit, excess):
    """(state, count, instant) of a line's event: the crossings of one
    direction (up: a rise or a morning twilight) in [day_start, day_end),
    the one before the transit preferred going up and the one after it going
    down. Without one, whether the object is above the altitude (excess, the
    altitude minus it, of an instant) where the line's time begins (going up:
    it was up already) or where it ends (going down: it is still up)."""
    mine = [t for t, up in crossings if up == going_up and day_start <= t < day_end]
    prefer_before = going_up
    if not mine:
        above = excess(day_start if going_up else day_end) > 0.0
        return (STAYS_ABOVE if above else STAYS_BELOW), 0, float("nan")
    before = [t for t in mine if t <= transit]
    after = [t for t in mine if t > transit]
    if prefer_before:
        chosen = before[-1] if before else after[0]
    else:
        chosen = after[0] if after else before[-1]
    return EVENT, len(mine), chosen


def table_case(de405, de200, case_number, case):
    name, number, lat, lon, zone, start_date, lines, ephemeris = case
    sky = Sky(de405 if ephemeris == 405 else de200, number, lat, lon)
    start = jd0(*start_date[:3])
    typed = start + (start_date[3] / 24.0 if len(start_date) > 3 else 0.0)
    if lon > 180.0:
        lon_in_range = lon - 360.0
    elif lon < -180.0:
        lon_in_range = lon + 360.0
    else:
        lon_in_range = lon
    f = -lon_in_range / 360.0
    if f < 0.0:
        f += 1.0
    # Days enough for n transits of the Moon and two more on either side.
    first, last = start - 3.0, start + 1.04 * lines + 4.0
    greenwich = hour_angle_zeros(sky.greenwich_hour_angle, first, last)
    transits = hour_angle_zeros(sky.hour_angle, first, last)
    lower = hour_angle_zeros(lambda t: wrap(sky.hour_angle(t) + 12.0), first, last)
    horizon = altitude_crossings(lambda t: sky.altitude(t) - sky.standard_altitude(t), first, last)
    twilights = {}
    if number == SUN:
        for depression in TWILIGHT_ALTITUDES:
            twilights[depression] = altitude_crossings(lambda t, d=depression: sky.altitude(t) - d, first, last)

    events = [(case_number, KIND_GREENWICH, t, 0.0) for t in greenwich]
    events += [(case_number, KIND_TRANSIT, t, shown_altitude(sky.topocentric_meridian_altitude(t)[1]))
               for t in transits]
    events += [(case_number, KIND_LOWER_TRANSIT, t, sky.altitude(t)) for t in lower]
    events += [(case_number, KIND_RISE if up else KIND_SET, t, sky.azimuth(t)) for t, up in horizon]
    for depression, crossings in twilights.items():
        events += [(case_number, KIND_TWILIGHT[(depression, up)], t, sky.azimuth(t)) for t, up in crossings]

    k0 = next(k for k, g in enumerate(greenwich) if g >= start)
    rows = []
    for line in range(1, lines + 1):
        k = k0 + line - 1
        g = greenwich[k]
        if f <= 0.5:
            estimate = (1.0 - f) * g + f * greenwich[k + 1]
        else:
            estimate = (1.0 - f) * greenwich[k - 1] + f * g
        transit = nearest(transits, estimate)
        day_start = max(t for t in lower if t <= transit)
        day_end = min(t for t in lower if t > transit)
        midnight = math.floor(g - 0.5) - zone / 24.0 + 0.5
        geocentric, topocentric = sky.topocentric_meridian_altitude(transit)
        def excess(t):
            return sky.altitude(t) - sky.standard_altitude(t)
        rise = slot(horizon, True, day_start, day_end, transit, excess)
        set_ = slot(horizon, False, day_start, day_end, transit, excess)
        row = [case_number, line, g, midnight, transit, sky.side(transit), topocentric, shown_altitude(topocentric),
               rise[0], rise[1], rise[2], sky.azimuth(rise[2]) if rise[0] == EVENT else float("nan"),
               set_[0], set_[1], set_[2], sky.azimuth(set_[2]) if set_[0] == EVENT else float("nan")]
        for depression in TWILIGHT_ALTITUDES:
            for going_up in (True, False):
                if number != SUN:
                    row += [NO_TWILIGHT, float("nan")]
                    continue
                state, _, instant = slot(twilights[depression], going_up, day_start, day_end, transit,
                                         lambda t, d=depression: sky.altitude(t) - d)
                row += [state, instant]
        row += [sum(1 for t, up in horizon if up and midnight <= t < midnight + 1.0),
                sum(1 for t, up in horizon if not up and midnight <= t < midnight + 1.0)]
        rows.append(row)
    case_row = (case_number, name, number, lat, lon, zone, typed, lines, ephemeris)
    return case_row, rows, sorted(events)


TABLE_LINE_COLUMNS = [
    "case", "line", "greenwich", "local_midnight", "local_transit", "side", "altitude", "shown_altitude",
    "rise_state", "rise_count", "rise", "rise_azimuth", "set_state", "set_count", "set", "set_azimuth",
    "civil_morning_state", "civil_morning", "civil_evening_state", "civil_evening",
    "nautical_morning_state", "nautical_morning", "nautical_evening_state", "nautical_evening",
    "astronomical_morning_state", "astronomical_morning", "astronomical_evening_state", "astronomical_evening",
    "rises_on_date", "sets_on_date",
]


def write_table_reference(out, command, de200):
    de405 = ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405)
    source = "ERFA %s (pyerfa %s) on raw JPL DE200 (%s) and, for the year %d, DE405 (%s)" % (
        erfa_version(), ref.erfa.__version__, ref.DE200_PATH, DE405_WINDOW_YEAR, ref.DE405_PATH)
    cases, lines, events = [], [], []
    for number, case in enumerate(TABLE_CASES, 1):
        case_row, rows, case_events = table_case(de405, de200, number, case)
        cases.append(case_row)
        lines += rows
        events += case_events
        print("table case %d %s: %d lines, %d events" % (number, case[0], len(rows), len(case_events)),
              file=sys.stderr)
    ref.write(os.path.join(out, "riseset_table_cases.csv"), command,
              [source,
               "Cases of the rise and set table: object (body number, or -slot of the built-in catalog),",
               "latitude and longitude (degrees), zone (hours), start_jd (0h TDT of the start date), lines,",
               "ephemeris (200: the built-in tables; 405: data/editions/edition-2027.ate).",
               "start_jd is the start as typed: a start with a time of day begins with its date's 0h."],
              ["case", "name", "object", "latitude", "longitude", "zone", "start_jd", "lines", "ephemeris"],
              cases)
    ref.write(os.path.join(out, "riseset_table_lines.csv"), command,
              [source,
               "The lines of the table from exact events (tools/riseset_reference.py says how they are formed).",
               "greenwich: the line's Greenwich transit; local_midnight: 0h zone time of its date; local_transit:",
               "the exact transit the line reports; side 0 's', 1 'n'; altitude: topocentric at the local transit;",
               "shown_altitude: with Bennett's refraction at 30 degrees and below. States: 0 the event happens (its",
               "instant follows; count: how many of that direction the line's time holds), 1 none (above that",
               "altitude where the line's time begins for a rise, ends for a set), 2 none (below), -1 not the Sun.",
               "Rise and set at hp - sd - 34'; twilights at -6, -12, -18 degrees; rises_on_date, sets_on_date:",
               "crossings in 0h .. 24h zone time of the line's date."],
              TABLE_LINE_COLUMNS, lines)
    ref.write(os.path.join(out, "riseset_table_events.csv"), command,
              [source,
               "Every exact event of the cases' spans: kind 1 Greenwich transit, 2 local transit (value: the",
               "altitude as shown), 3 rise, 4 set (value: azimuth), 5 lower transit (value: geocentric altitude),",
               "6 and 7 civil, 8 and 9 nautical, 10 and 11 astronomical twilight, morning and evening (value:",
               "azimuth). One number t serves as TDT for places and as UT for sidereal time."],
              ["case", "kind", "jd", "value"], events)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default="tests/riseset/data")
    args = parser.parse_args()
    command = "/usr/bin/python3 tools/riseset_reference.py --out " + args.out
    de = ref.De200(ref.DE200_PATH)
    source = "ERFA %s (pyerfa %s) on raw JPL DE200 (%s)" % (
        erfa_version(), ref.erfa.__version__, ref.DE200_PATH)
    objects = {}
    case_rows = []
    event_rows = []
    for number, (obj_code, lat, lon, zone, start, lines) in enumerate(CASES, 1):
        obj = objects.setdefault(obj_code, Object(de, obj_code))
        case_rows.append((number, obj_code, lat, lon, zone, start, lines))
        first = start - 2.0
        last = start + lines + 2.0
        for t in roots(lambda t: hour_angle(obj, t, 0.0), first, last, True):
            event_rows.append((number, 1, t, 0.0))
        for t in roots(lambda t: hour_angle(obj, t, lon), first, last, True):
            event_rows.append((number, 2, t, true_altitude(obj, t, lat)))
        for kind, rising in ((3, True), (4, False)):
            for t in roots(lambda t: altitude_sine_excess(obj, t, lat, lon), first, last, rising):
                event_rows.append((number, kind, t, azimuth(obj, t, lat, lon)))
        print("case %d: %d events" % (number, sum(1 for r in event_rows if r[0] == number)), file=sys.stderr)
    ref.write(os.path.join(args.out, "riseset_cases.csv"), command,
              [source, "Cases of the rise and set tests (object: body number, or -slot of the built-in catalog)."],
              ["case", "object", "latitude", "longitude", "zone", "start_jd", "lines"],
              [tuple(float(x) for x in row) for row in case_rows])
    ref.write(os.path.join(args.out, "riseset_events.csv"), command,
              [source,
               "Exact events: kind 1 Greenwich transit, 2 local transit (value: true altitude, degrees),",
               "3 rise, 4 set (value: azimuth, degrees); t is TDT for places and UT for sidereal time;",
               "rise and set at the standard altitude hp - sd - 34' (engine constants)."],
              ["case", "kind", "jd", "value"],
              [tuple(float(x) for x in row) for row in sorted(event_rows)])
    write_table_reference(args.out, command, de)


def erfa_version():
    return ref.erfa.version.erfa_version


if __name__ == "__main__":
    main()
