#!/usr/bin/python3
"""Independent horizon coordinates for the tests of `astrotab horizon`, from
ERFA's observed-place reduction on the raw JPL ephemerides (DE200 for the
dates of the built-in 1990 edition, DE405 for the others).

Usage: /usr/bin/python3 tools/horizon_reference.py [--out tests/e2e/data]

Writes
  horizon_cases.csv      case, object, from (the zone time of the first line),
                         zone (hours), step_minutes, count, latitude,
                         longitude (degrees), delta_t (seconds, TT - UT1,
                         given to the program with --delta-t), temperature
                         (C) and pressure (hPa) of the refraction
  horizon_reference.csv  case, jd_ut, altitude_deg (airless), azimuth_deg,
                         hour_angle_hours, apparent_altitude_deg,
                         refraction_arcmin, air_mass, parallactic_angle_deg

The reduction is ERFA's, not the program's:
- eraApco13 prepares the observer (UTC with UT1 - UTC chosen so that TT - UT1
  is the case's Delta T; no polar motion, sea level, no air: phpa = 0), the
  IAU 2006/2000A precession-nutation and the Earth rotation angle;
- the observer's barycentric position is the JPL Earth plus the geocentric
  vector eraApco13 forms for the site (WGS84), the Sun's direction from the
  JPL Sun;
- the body's direction from the observer is found with the light time
  iterated to 1e-12 day on the JPL tables (a star moves linearly in space
  from its FK5 J2000.0 catalog values, as in tools/erfa_reference.py);
- eraAtciq (deflection by the Sun, aberration with the observer's velocity,
  diurnal aberration included) and eraAtioq (CIRS to the observer's horizon)
  give the airless azimuth, zenith distance and hour angle; eraHd2pa the
  parallactic angle;
- the refraction is Bennett's formula R = cot(H + 7.31 / (H + 4.4)) arcmin
  with the factor (P / 1010) (283 / (273 + T)), solved by bisection for the
  apparent altitude H with H - R(H) / 60 = h; none below an apparent altitude
  of -1 degree;
- the air mass is Pickering's (2002), 1 / sin(H + 244 / (165 + 47 H^1.1)),
  at the apparent altitude H, none below the horizon.
The models differ from the program's (IAU 1976/1980 precession and nutation,
1982 sidereal time, the geocentric place moved to the observer without
diurnal aberration) by well under an arcsecond; the tests allow 0.01 degree.
"""

import argparse
import math
import os
import sys
import warnings

import numpy as np
import erfa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402

SECONDS_PER_DAY = 86400.0
TT_MINUS_TAI = 32.184
LIGHT_AU_PER_DAY = ref.C_AU_PER_DAY
LOWEST_REFRACTED = -1.0  # degrees of apparent altitude
BUILT_IN_WINDOW = (2447875.5, 2448275.5)

BODIES = {"SUN": 0, "MOON": 10, "VENUS": 2, "MARS": 4, "JUPITER": 5, "SATURN": 6}

# (case, object, first zone time, zone, step minutes, count, latitude,
#  longitude, Delta T, temperature, pressure)
CASES = [
    ("jupiter_2027", "JUPITER", "2027-01-10 18:00", -6.0, 30, 24, 40.0, -90.0, 69.184, 10.0, 1010.0),
    ("moon_london_2027", "MOON", "2027-03-20 17:00", 0.0, 60, 24, 51.5, -0.1, 69.184, 10.0, 1010.0),
    ("moon_sydney_1990", "MOON", "1990-01-05 19:00", 10.0, 30, 24, -33.9, 151.2, 57.1, 10.0, 1010.0),
    ("sun_midnight_2027", "SUN", "2027-06-21 00:00", 2.0, 60, 25, 70.0, 25.0, 69.184, -5.0, 980.0),
    ("sirius_1990", "SIRIUS", "1990-02-01 18:00", -6.0, 60, 12, 40.0, -90.0, 57.1, 10.0, 1010.0),
    ("venus_rising_nepal_2027", "VENUS", "2027-01-20 02:45", 5.75, 15, 12, 27.7, 85.3, 69.184, 20.0, 1000.0),
]


def zone_time_to_ut(text, zone):
    date, time = text.split(" ")
    y, m, d = (int(x) for x in date.split("-"))
    hh, mm = (int(x) for x in time.split(":"))
    jd0, jd1 = erfa.cal2jd(y, m, d)
    return jd0 + jd1 + (hh + mm / 60.0 - zone) / 24.0


def utc_for(jd_ut, delta_t):
    """UTC (two parts) and UT1 - UTC (s) for which TT - UT1 = delta_t."""
    utc = jd_ut
    for _ in range(3):
        y, m, d, f = erfa.jd2cal(utc, 0.0)
        dat = erfa.dat(y, m, d, f)
        # TT = UTC + dat + 32.184 s and TT = UT1 + delta_t.
        utc = jd_ut + (delta_t - dat - TT_MINUS_TAI) / SECONDS_PER_DAY
    dut1 = (jd_ut - utc) * SECONDS_PER_DAY
    return utc, dut1


def bennett_arcmin(h):
    if h >= 89.92:
        return 0.0
    r = 1.0 / math.tan(math.radians(h + 7.31 / (h + 4.4)))
    return max(r, 0.0)


def refraction(true_alt, temperature, pressure):
    """Degrees: the apparent altitude less the true one, by bisection."""
    f = pressure / 1010.0 * 283.0 / (273.0 + temperature)
    if true_alt + f * bennett_arcmin(LOWEST_REFRACTED) / 60.0 < LOWEST_REFRACTED:
        return 0.0
    lo = max(true_alt, LOWEST_REFRACTED)
    hi = true_alt + 2.0
    g = lambda h: h - f * bennett_arcmin(h) / 60.0 - true_alt  # noqa: E731
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if g(mid) < 0.0:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi) - true_alt


def air_mass(apparent):
    if apparent < 0.0:
        return float("nan")
    return 1.0 / math.sin(math.radians(apparent + 244.0 / (165.0 + 47.0 * apparent ** 1.1)))


class Target:
    def __init__(self, de, name):
        self.de = de
        self.body = BODIES.get(name)
        self.star = next((s for s in ref.STARS if s[1] == name), None)

    def position(self, tdb):
        """Barycentric position, AU, at tdb."""
        if self.body is not None:
            return self.de.body(self.body, tdb) if self.body != 0 else self.de.sun(tdb)
        _, _, ra_h, dec_d, pm_ra, pm_dec, parallax, rv, _ = self.star
        p0, v0 = ref.star_vectors(ra_h, dec_d, pm_ra, pm_dec, ref.f32(parallax), ref.f32(rv))
        return p0 + v0 * (tdb - ref.J2000)


def observe(de, target, jd_ut, latitude, longitude, delta_t):
    """Airless azimuth, altitude, hour angle (degrees, hours) and the
    parallactic angle at jd_ut."""
    utc, dut1 = utc_for(jd_ut, delta_t)
    tt = jd_ut + delta_t / SECONDS_PER_DAY
    tdb = tt + erfa.dtdb(tt, 0.0, 0.0, 0.0, 0.0, 0.0) / SECONDS_PER_DAY
    astrom, _ = erfa.apco13(utc, 0.0, dut1, math.radians(longitude), math.radians(latitude), 0.0,
                            0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
    _, pvb = erfa.epv00(tdb, 0.0)
    site = astrom["eb"] - pvb[0]  # the observer from the Earth's centre, AU
    eb = de.earth(tdb)[0] + site
    sun_to_observer = eb - de.sun(tdb)
    em = np.linalg.norm(sun_to_observer)
    astrom["eb"] = eb
    astrom["eh"] = sun_to_observer / em
    astrom["em"] = em
    # The light left the body tau days ago.
    tau = 0.0
    for _ in range(20):
        p = target.position(tdb - tau) - eb
        new_tau = np.linalg.norm(p) / LIGHT_AU_PER_DAY if target.body is not None else 0.0
        if abs(new_tau - tau) < 1e-12:
            break
        tau = new_tau
    ra, dec = erfa.c2s(p)
    ri, di = erfa.atciq(ra, dec, 0.0, 0.0, 0.0, 0.0, astrom)
    aob, zob, hob, dob, _ = erfa.atioq(ri, di, astrom)
    altitude = 90.0 - math.degrees(zob)
    azimuth = math.degrees(erfa.anp(aob))
    hour_angle = math.degrees(erfa.anpm(hob)) / 15.0
    parallactic = math.degrees(erfa.hd2pa(hob, dob, math.radians(latitude)))
    return azimuth, altitude, hour_angle, parallactic


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "tests", "e2e", "data"))
    args = parser.parse_args()
    warnings.simplefilter("ignore")  # ERFA calls years after its leap second table "dubious"
    de200 = ref.De200(ref.DE200_PATH)
    de405 = ref.De200(ref.DE405_PATH, ref.LAYOUT_DE405)
    command = "/usr/bin/python3 tools/horizon_reference.py"

    with open(os.path.join(args.out, "horizon_cases.csv"), "w") as f:
        f.write("# Written by %s: the horizon tables the reference covers.\n" % command)
        f.write("case,object,from,zone,step_minutes,count,latitude,longitude,delta_t,temperature,pressure\n")
        for case in CASES:
            f.write("%s,%s,%s,%r,%d,%d,%r,%r,%r,%r,%r\n" % case)

    with open(os.path.join(args.out, "horizon_reference.csv"), "w") as f:
        f.write("# Written by %s: ERFA's observed places (eraApco13, eraAtciq, eraAtioq)\n" % command)
        f.write("# on JPL DE200 (1990) and DE405, Bennett's refraction solved, Pickering's air mass.\n")
        f.write("case,jd_ut,altitude_deg,azimuth_deg,hour_angle_hours,apparent_altitude_deg,"
                "refraction_arcmin,air_mass,parallactic_angle_deg\n")
        for case in CASES:
            name, obj, first, zone, step, count, lat, lon, delta_t, temperature, pressure = case
            start = zone_time_to_ut(first, zone)
            de = de200 if BUILT_IN_WINDOW[0] <= start <= BUILT_IN_WINDOW[1] else de405
            target = Target(de, obj)
            for k in range(count):
                jd = start + k * step / 1440.0
                az, alt, ha, pa = observe(de, target, jd, lat, lon, delta_t)
                r = refraction(alt, temperature, pressure)
                x = air_mass(alt + r)
                f.write("%s,%.10f,%.9f,%.9f,%.11f,%.9f,%.6f,%s,%.7f\n" % (
                    name, jd, alt, az, ha, alt + r, r * 60.0, "" if math.isnan(x) else "%.7f" % x, pa))
    return 0


if __name__ == "__main__":
    sys.exit(main())
