#!/usr/bin/python3
"""Independent reference for the physical ephemeris of the planets and the Moon.

Computes with ERFA (pyerfa, Debian python3-erfa) on the raw JPL DE200
(Debian casacore-data-jpl-de200, read by tools/erfa_reference.py) the
quantities that tests/physical compares the engine against, by another road
than the engine's:

- the light time is iterated to convergence (1e-10 day) between the body at
  the retarded date and the Earth at the instant, with barycentric vectors;
- the apparent direction is the astrometric one with eraAb (relativistic
  aberration, the Earth's barycentric velocity), no deflection;
- phase angle between the Sun-body vector at the retarded date and that
  apparent direction (eraSepp); illuminated fraction (1 + cos i) / 2;
- apparent sizes on the sky as the moving observer sees them: the limb, the
  pole's point and the sub-solar point of the surface placed in space at
  the retarded date, each direction from the Earth aberrated by eraAb, and
  the angles between the aberrated directions measured (eraSepp); the
  diameter is the angle between two opposite limb points, 2 arcsin(Req /
  distance) along the light's path before aberration;
- sub-Earth and sub-solar points: the body-fixed frame by the IAU matrix
  Rz(W) Rx(90 - dec0) Rz(90 + ra0) (eraRz, eraRx) applied to J2000.0
  directions, with the same rotation elements (pole, meridian, radii of the
  working group's tables of the 1980s, typed in again below) at the retarded
  date; planetographic latitude atan(tan psi / (1 - f)^2); west longitudes for
  the bodies whose W grows, east longitudes for Venus, Uranus and Pluto;
- north pole position angle from the pole and the apparent direction carried
  to the true equator and equinox of date (eraPmat76, eraNut80, eraNumat) by
  the spherical-triangle formula, and the angle of the pole's point of the
  surface from the centre of the disk; the same angle for the sub-solar
  point, the surface point (1 - f sin^2 of the Sun's planetocentric
  latitude) Req from the centre towards the Sun;
- the visual magnitude by the formulas the program uses (V0, the phase
  laws, Saturn's ring term) on these independent inputs.

The engine takes the instant as TDB: so does this tool. Distances in km are
the DE200 values in AU times 149597870.0 km.

Usage: /usr/bin/python3 tools/physical_reference.py > tests/physical/data/physical_reference.csv
       /usr/bin/python3 tools/physical_reference.py --session > tests/e2e/data/physical_reference.csv
(--session: the instants of the end-to-end sessions: 1990 January 1 to 5 at 0h
for every body, Mercury on January 24 and 25, whose pole stands just west
of north, and the Moon on December 2 and 3, whose pole stands 1000" from the
centre of the disk.)
"""

import math
import os
import sys

import numpy as np
import erfa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import erfa_reference as ref  # noqa: E402

AU_KM = 149597870.0
C_KM_S = 299792.458
C_AU_PER_DAY = C_KM_S * 86400.0 / AU_KM
J2000 = 2451545.0

# body: (ra0, ra0 per century, dec0, dec0 per century, W0, W per day, Req km, f)
ELEMENTS = {
    1: (281.0225, -0.0326, 61.4505, -0.0052, 329.7132, 6.1385025, 2439.0, 0.0),
    2: (272.7791, 0.0, 67.2135, 0.0, 159.9058, -1.4814205, 6051.0, 0.0),
    4: (317.681, -0.1075, 52.8858, -0.0615, 176.6505, 350.891983, 3393.4, 0.0051865),
    5: (268.0536, -0.0078, 64.4919, 0.003, 284.9461, 870.536, 71398.0, 0.0648088),
    6: (40.6609, -0.0366, 83.5225, -0.004, 38.9016, 810.7939023635, 60000.0, 0.1076209),
    7: (257.4338, 0.0, -15.1023, 0.0, 261.6185, -554.913, 25400.0, 0.03),
    8: (295.3348, 0.0, 40.6482, 0.0, 107.2069, 468.75, 24300.0, 0.0259),
    9: (311.6257, 0.0, 4.1838, 0.0, 252.6596, -56.364, 1500.0, 0.0),
}
MOON_RADIUS = 1738.0

# V0 and the phase law of each planet (i in degrees).
MAGNITUDE = {
    1: (-0.42, lambda i: 3.80 * (i / 100) - 2.73 * (i / 100) ** 2 + 2.00 * (i / 100) ** 3),
    2: (-4.40, lambda i: 0.09 * (i / 100) + 2.39 * (i / 100) ** 2 - 0.65 * (i / 100) ** 3),
    4: (-1.52, lambda i: 0.016 * i),
    5: (-9.40, lambda i: 0.005 * i),
    6: (-8.88, lambda i: 0.043 * i),
    7: (-7.19, lambda i: 0.002 * i),
    8: (-6.87, lambda i: 0.0),
    9: (-1.00, lambda i: 0.0),
}


def rotation(body, jd):
    """(ra0, dec0, W) in degrees, Req, f of a body at jd (TDB)."""
    d = jd - J2000
    if body == 10:
        e = [math.radians(x) for x in (125.045 - 0.052992 * d, 249.39 - 0.105984 * d,
                                       196.694 + 13.012 * d, 176.63 + 13.340716 * d,
                                       358.219 + 0.9856 * d)]
        ra0 = 270.0 - 3.878 * math.sin(e[0]) - 0.12 * math.sin(e[1]) + 0.07 * math.sin(e[2]) \
            - 0.017 * math.sin(e[3])
        dec0 = 66.534 + 1.543 * math.cos(e[0]) + 0.024 * math.cos(e[1]) - 0.028 * math.cos(e[2]) \
            + 0.007 * math.cos(e[3])
        w = 38.314 + 13.1763581 * d + 3.558 * math.sin(e[0]) + 0.121 * math.sin(e[1]) \
            - 0.064 * math.sin(e[2]) + 0.016 * math.sin(e[3]) + 0.025 * math.sin(e[4])
        return ra0, dec0, w, MOON_RADIUS, 0.0, 1.0
    a, ar, b, br, w0, wr, req, f = ELEMENTS[body]
    t = d / 36525.0
    return a + ar * t, b + br * t, w0 + wr * d, req, f, 1.0 if wr > 0 else -1.0


def body_fixed_matrix(ra0, dec0, w):
    r = np.identity(3)
    r = erfa.rz(math.radians(90.0 + ra0), r)
    r = erfa.rx(math.radians(90.0 - dec0), r)
    return erfa.rz(math.radians(w % 360.0), r)


def sub_point(matrix, direction, f, sense):
    """Planetographic longitude (west for sense +1, east for -1) and latitude."""
    x, y, z = matrix @ (direction / np.linalg.norm(direction))
    east = math.degrees(math.atan2(y, x)) % 360.0
    psi = math.asin(z)
    latitude = math.degrees(math.atan(math.tan(psi) / (1.0 - f) ** 2))
    return ((360.0 - east) % 360.0 if sense > 0 else east), latitude, psi


def position_angle(pole, towards):
    """Position angle (degrees, 0 .. 360) of the direction pole seen at towards."""
    a, d = erfa.c2s(towards)
    a0, d0 = erfa.c2s(pole)
    return math.degrees(erfa.anp(math.atan2(math.cos(d0) * math.sin(a0 - a),
                                            math.sin(d0) * math.cos(d) - math.cos(d0) * math.sin(d)
                                            * math.cos(a0 - a))))


RETARDED_EARTH = {}


def physical(de, jd, body):
    eb, vb = de.earth(jd)
    tau = np.linalg.norm(de.body(body, jd) - eb) / C_AU_PER_DAY
    for _ in range(20):
        p = de.body(body, jd - tau) - eb
        new = np.linalg.norm(p) / C_AU_PER_DAY
        if abs(new - tau) < 1e-10:
            tau = new
            break
        tau = new
    retarded = jd - tau
    p = de.body(body, retarded) - eb
    delta = np.linalg.norm(p)
    sun = de.sun(retarded)
    helio = de.body(body, retarded) - sun
    v = vb / C_AU_PER_DAY
    sun_distance_au = np.linalg.norm(eb - de.sun(jd))

    def apparent(direction):
        """The aberrated unit vector of a direction from the Earth."""
        return erfa.ab(direction / np.linalg.norm(direction), v, sun_distance_au, math.sqrt(1.0 - v @ v))

    def angle_from_centre(point_km):
        """The angle (arcsec) between the centre and a point of the body seen
        from the Earth, negative when the point lies beyond the centre."""
        centre = p * AU_KM
        angle = math.degrees(erfa.sepp(apparent(centre), apparent(centre + point_km))) * 3600.0
        return -angle if point_km @ p > 0.0 else angle

    u = apparent(p)

    phase = math.degrees(erfa.sepp(helio, u))
    fraction = (1.0 + math.cos(math.radians(phase))) / 2.0
    ra0, dec0, w, req, f, sense = rotation(body, retarded)
    # Two opposite points of the limb, the disk's radius arcsin(Req / distance)
    # from the centre along the light's path, seen after aberration.
    limb_radius = math.asin(req / (delta * AU_KM))
    across = np.cross(p, [0.0, 0.0, 1.0])
    across /= np.linalg.norm(across)
    centre_unit = p / delta
    limb = [math.cos(limb_radius) * centre_unit + s * math.sin(limb_radius) * across for s in (1.0, -1.0)]
    diameter = math.degrees(erfa.sepp(apparent(limb[0]), apparent(limb[1]))) * 3600.0

    matrix = body_fixed_matrix(ra0, dec0, w)
    earth_lon, earth_lat, earth_psi = sub_point(matrix, -u, f, sense)
    sun_lon, sun_lat, _ = sub_point(matrix, -helio, f, sense)

    pn = erfa.numat(erfa.obl80(jd, 0.0), *erfa.nut80(jd, 0.0)) @ erfa.pmat76(jd, 0.0)
    pole = erfa.s2c(math.radians(ra0), math.radians(dec0))
    pole_pa = position_angle(pn @ pole, pn @ u)
    # The pole's point of the surface and the sub-solar point: their angles
    # from the centre of the disk.
    pole_distance = angle_from_centre(pole * req * (1.0 - f))
    towards_sun = -helio / np.linalg.norm(helio)
    sun_radius = (1.0 - (towards_sun @ pole) ** 2 * f) * req
    sun_distance = angle_from_centre(towards_sun * sun_radius)

    if body == 10:
        magnitude = surface = 100000000.0
    else:
        v0, law = MAGNITUDE[body]
        r = np.linalg.norm(helio)
        magnitude = 5.0 * math.log10(r * delta) + v0 + law(phase)
        # Over the lit part of the projected ellipse, whose semi-minor axis
        # is a sqrt(1 - e^2 cos^2 psi) seen from the planetocentric latitude psi.
        semi = diameter / 2.0
        minor = semi * math.sqrt(1.0 - (2.0 * f - f * f) * math.cos(earth_psi) ** 2)
        surface = magnitude + 2.5 * math.log10(semi * minor * fraction * math.pi)
        if body == 6:
            # The Earth's planetocentric latitude above the ring plane.
            b = abs(earth_psi)
            magnitude += -2.60 * math.sin(b) + 1.25 * math.sin(b) ** 2
    # The light time to the Earth where it stood when the light left the body,
    # for the header's comparison.
    retarded_earth = np.linalg.norm(de.body(body, retarded) - de.earth(retarded)[0]) / C_AU_PER_DAY
    RETARDED_EARTH[body] = max(RETARDED_EARTH.get(body, 0.0), abs(retarded_earth - tau) * 1440.0)
    return (tau * 1440.0, magnitude, surface, diameter, fraction, phase, earth_lon, earth_lat, sun_lon, sun_lat,
            pole_pa, pole_distance, sun_distance)


def main():
    session = "--session" in sys.argv[1:]
    de = ref.De200(ref.DE200_PATH)
    bodies = (1, 2, 4, 5, 6, 7, 8, 9, 10)
    if session:
        days = [2447892.5 + k for k in range(5)]
        pairs = [(body, jd) for body in bodies for jd in days] + [(1, 2447915.5), (1, 2447916.5)]
        pairs += [(10, 2448227.5), (10, 2448228.5)]
        command = "/usr/bin/python3 tools/physical_reference.py --session > tests/e2e/data/physical_reference.csv"
    else:
        # From a day into the window (beyond every light time) to its last date.
        dates = [float(x) for x in np.arange(ref.JD_FIRST + 1.0, ref.JD_LAST, 6.3)] + [ref.JD_LAST]
        pairs = [(body, jd) for jd in dates for body in bodies]
        command = "/usr/bin/python3 tools/physical_reference.py > tests/physical/data/physical_reference.csv"
    rows = [[body, jd] + list(physical(de, jd, body)) for body, jd in pairs]
    print("# made by: " + command)
    print("# ERFA %s (pyerfa %s) on raw JPL DE200 (%s); jd is TDB. Light time minutes, diameter"
          % (erfa.version.erfa_version, erfa.__version__, ref.DE200_PATH))
    print("# arcseconds, angles degrees; longitudes west (Mercury, Mars, Jupiter, Saturn, Neptune, Moon)")
    print("# or east (Venus, Uranus, Pluto); latitudes planetographic; diameter, pole_distance and sun_distance")
    print("# (the pole's and the sub-solar point's distances from the centre of the disk, negative beyond it)")
    print("# arcseconds as seen after aberration.")
    print("# Light time to the Earth at the retarded date instead of the instant: largest difference, minutes,")
    print("# " + ", ".join("%d: %.4f" % (b, RETARDED_EARTH[b]) for b in sorted(RETARDED_EARTH)))
    print("body,jd,light_time,magnitude,surface_brightness,diameter,fraction,phase,earth_longitude,earth_latitude,"
          "sun_longitude,sun_latitude,pole_position_angle,pole_distance,sun_distance")
    for row in rows:
        print(",".join([str(row[0]), repr(row[1])] + [repr(float(x)) for x in row[2:]]))


if __name__ == "__main__":
    main()
