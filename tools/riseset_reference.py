#!/usr/bin/python3
"""Exact transits, rises and sets for the rise and set tests, from ERFA on the
raw JPL DE200 (the places of tools/erfa_reference.py).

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

The events are those the day step approximates, solved exactly:
- one number t serves as the TDT of the apparent place and as the UT of
  Greenwich apparent sidereal time (eraGmst82 plus the equation of the
  equinoxes), as in the program;
- a transit is a zero of the hour angle, at Greenwich or at the observer's
  longitude;
- a rise or set is a crossing of the geocentric altitude of the centre with
  the standard altitude (horizontal parallax - semidiameter - 34') / 3600
  degrees, both from the geometric distance at t by the engine's constants
  (8.794148" and the radii of BodyRadiusTable at 1 AU; 0 for stars); the
  altitude is compared through its sine with the standard altitude itself,
  as the program compares them.
Roots are bracketed on a grid of 1/48 day and refined by bisection to the
resolution of the Julian date. The output depends only on ERFA and DE200, so it regenerates byte for
byte.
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


def erfa_version():
    return ref.erfa.version.erfa_version


if __name__ == "__main__":
    main()
