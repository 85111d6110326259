#!/usr/bin/python3
"""Fit the twelve coefficient tables of an edition to a JPL ephemeris.

Usage:
  /usr/bin/python3 tools/fit_edition.py [--year YYYY] [--source de200|de405]
      [--edition FILE] [--tables FILE] [--fixture FILE] [--ephemeris-dir DIR]
      [--no-report]

An edition is one year's tables: the window of 400 days from December 15 of
the year before (1989 December 15 to 1991 January 19 for 1990), the twelve
Chebyshev tables over it, the Delta T of the year, the year and the ephemeris
it was fitted from. Any year from 1961 to 2059 (the span of the Debian
ephemerides, 1960 to 2060, less the margins of the window) can be fitted,
from DE200 (casacore-data-jpl-de200) or DE405 (casacore-data-jpl-de405);
the source is DE200 for 1990 and DE405 for every other year unless --source
says otherwise.

--edition writes an edition file (the format is documented in
src/ephemeris/edition_file.h; the editions of 1961 to 2059 that astrotab
ships in data/editions were written so). --tables writes the C++ source of
the edition built into the program (1990 from DE200 only; normally
src/ephemeris/coefficient_tables.cpp) and --fixture the test fixture of raw
DE200 positions of that window (normally tests/ephemeris/data/de200_positions.csv).
With none of them nothing is written. Every output is checked before the fit
(its folder exists and is writable, no folder stands at its name) and then
written whole or not at all: an exclusive temporary file in the output's
folder, renamed into place, removed on any failure.

The ephemerides are the casacore tables DE200 and DE405 under
/usr/share/casacore/data/ephemerides (or --ephemeris-dir, or the environment
variable ASTRO_EPHEMERIS_DIR), read with python3-casacore. Each row of their
column x is one 32-day JPL record without its two date words, coefficients in
km; the MJD column is the record's start. Frame: mean equator and equinox of
J2000.0 (DE405 is on the ICRF, which lies within about 0.02" of it, the frame
bias; the tables take it as J2000.0, as the ERFA reference does); time scale:
TDB.

Delta T comes from tools/data/delta_t.csv (monthly values from observations
up to the last measured month): the value of July 1 of the year, the middle of
the window; after the last row an extrapolation with the rate of the last
twelve months, its uncertainty growing by 0.3 s a year.

The fit. Each component is fitted over its span by the discrete Chebyshev
transform at the M roots x_k of T_M:
  c_j = (2/M) * sum_k f(x_k) T_(j-1)(x_k),  j = 1 .. N,
so that f(t) = c_1/2 + c_2 T_1(t) + ... + c_N T_(N-1)(t) (first coefficient at
half weight), the convention of ChebyshevSum. With M = N this is interpolation
at the N nodes, the way the built-in 1990 edition (DE200) was made, and it is
made so again bit for bit. Every other edition takes M = 2N: the first N
terms of the Chebyshev series of the ephemeris, nearly free of the aliasing of
the higher terms, which halves the error of the longest tables (the Moon's,
seen from the Earth at its nearest, from up to 1.4 mas to 0.9 mas).

The output must be the same bit for bit on every machine (tools/check_tables.sh
and tools/check_editions.sh compare it with committed files), so the fit uses
only IEEE double arithmetic in plain Python (no BLAS, no vectorised
transcendental functions): the cosines of the nodes come from a 45-digit
decimal computation, correctly rounded, and the sums of the fit from
math.fsum. The error check, which writes nothing, runs on numpy.

The acceptance rule. After the fit every table is compared with the
ephemeris at 20 N + 1 points of each series (denser towards the ends of the
span, as the nodes are), and an edition is good enough when every table
meets all three limits:
  - full series, seen from the Earth at the body's least distance in the
    window, below 1 mas (a fifteenth of the printed 0.001 s of right
    ascension): the largest length of the error vector divided by the least
    geocentric distance;
  - full series, the distance: the length of the error vector below 1e-8 AU
    (a tenth of the printed digit of distances);
  - reduced series, seen from the Earth, below 1": at each instant the part
    of the error across the line of sight divided by the distance, the
    largest over the window.
Every table but the Moon's is barycentric: the Sun and the planets are seen
along the line from the Earth. The Moon's table is the geocentric Moon itself,
seen at its perigee distance. The Earth's table moves the geocentric place of
every body but the Moon (whose table is geocentric): it is seen at the least
distance of the nearest of them, mostly Venus. The Earth's velocity moves every
place by aberration: a velocity error dv turns a direction by at most dv/c
radians, whatever the distance, and it has no distance limit.
The Moon's reduced series, 50 terms for 80 days, is held to 1.1" instead of
1": near the closest perigees it follows the Moon no better (up to 1.08" in
the editions of 1976, 1977, 1979, 1981, 1992, 2008 and 2023), and the report
says so where it is above 1". The tool prints each table's figures in those
terms and refuses (exit status 3) an edition that misses a limit, naming the
tables.

Exit status: 0 done; 1 a usage or other error (one line on standard error,
nothing written); 3 the fit is refused; 4 the ephemeris is not installed.
"""

import argparse
import bisect
import decimal
import math
import os
import signal
import struct
import sys
import tempfile

TOOL = "tools/fit_edition.py"
EPHEMERIS_DIR = "/usr/share/casacore/data/ephemerides"
DELTA_T_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "delta_t.csv")

FIRST_YEAR = 1961
LAST_YEAR = 2059
BUILT_IN_YEAR = 1990

# Exit statuses the program tells apart.
EXIT_ERROR = 1
EXIT_REFUSED = 3
EXIT_NOT_INSTALLED = 4

# Shape of every window: 400 days, five sub-intervals of 80 days for the
# Earth and the Moon.
WINDOW_DAYS = 400.0
WINDOW_HALF = WINDOW_DAYS / 2.0
SUB_INTERVALS = 5
SUB_HALF = WINDOW_HALF / SUB_INTERVALS  # L = 40 days

MJD_OFFSET = 2400000.5
RECORD_DAYS = 32.0

# Nodes of the fit per coefficient: interpolation for the built-in edition,
# which must come out as it was made; twice as many (the Chebyshev series
# itself) for every other.
BUILT_IN_NODES_PER_COEFFICIENT = 1
NODES_PER_COEFFICIENT = 2


class ToolError(Exception):
    """A failure reported in one line, with the exit status."""

    def __init__(self, message, status=EXIT_ERROR):
        super().__init__(message)
        self.status = status


def julian_date_0h(year, month, day):
    """JD of 0h of a Gregorian date (no century rule: 1901 .. 2099)."""
    return (367 * year - (7 * (year + (month + 9) // 12)) // 4 + (275 * month) // 9 + day
            + 1721013 + 0.5)


class Window:
    """The 400 days from December 15 of the year before, TDB."""

    def __init__(self, year):
        self.year = year
        self.first = julian_date_0h(year - 1, 12, 15)
        self.last = self.first + WINDOW_DAYS
        self.middle = self.first + WINDOW_HALF
        self.half = WINDOW_HALF


# JPL record layouts (header pointers, 1-based with the two date words); here
# 0-based offsets into the row without the date words.
#   name: (offset, coefficients per component, sub-intervals per record)
JPL_LAYOUTS = {
    # DE200: pointers 3, 147, 183, 273, 303, 330, 354, 378, 396, 414, 702.
    "DE200": {
        "mercury": (0, 12, 4),
        "venus": (144, 12, 1),
        "emb": (180, 15, 2),
        "mars": (270, 10, 1),
        "jupiter": (300, 9, 1),
        "saturn": (327, 8, 1),
        "uranus": (351, 8, 1),
        "neptune": (375, 6, 1),
        "pluto": (393, 6, 1),
        "moon": (411, 12, 8),   # geocentric
        "sun": (699, 15, 1),
    },
    # DE405: pointers 3, 171, 231, 309, 342, 366, 387, 405, 423, 441, 753.
    "DE405": {
        "mercury": (0, 14, 4),
        "venus": (168, 10, 2),
        "emb": (228, 13, 2),
        "mars": (306, 11, 1),
        "jupiter": (339, 8, 1),
        "saturn": (363, 7, 1),
        "uranus": (384, 6, 1),
        "neptune": (402, 6, 1),
        "pluto": (420, 6, 1),
        "moon": (438, 13, 8),   # geocentric
        "sun": (750, 11, 2),
    },
}
# Values per row of the casacore column x.
JPL_RECORD_LENGTH = {"DE200": 826, "DE405": 1018}
DEBIAN_PACKAGE = {"DE200": "casacore-data-jpl-de200", "DE405": "casacore-data-jpl-de405"}

# The twelve tables, in body order:
#   (C++ name, quantity, name a user knows, full count N, reduced count Nr,
#    sub-intervals)
TABLES = [
    ("kSunTable", "sun", "Sun", 40, 16, 1),
    ("kMercuryTable", "mercury", "Mercury", 200, 120, 1),
    ("kVenusTable", "venus", "Venus", 40, 20, 1),
    ("kEarthTable", "earth", "Earth", 50, 20, SUB_INTERVALS),
    ("kEarthVelocityTable", "earth_velocity", "Earth's velocity", 120, 10, 1),
    ("kMarsTable", "mars", "Mars", 24, 14, 1),
    ("kJupiterTable", "jupiter", "Jupiter", 10, 6, 1),
    ("kSaturnTable", "saturn", "Saturn", 6, 4, 1),
    ("kUranusTable", "uranus", "Uranus", 6, 4, 1),
    ("kNeptuneTable", "neptune", "Neptune", 6, 4, 1),
    ("kPlutoTable", "pluto", "Pluto", 6, 4, 1),
    ("kMoonTable", "moon", "Moon", 80, 50, SUB_INTERVALS),
]
# The barycentric bodies whose geocentric places the Earth's table moves.
BARYCENTRIC_BODIES = ["sun", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "pluto"]
BODY_NAMES = {quantity: name for _, quantity, name, _, _, _ in TABLES}

# The acceptance rule (see the module's description).
LIMIT_FULL_MAS = 1.0
LIMIT_FULL_AU = 1e-8
LIMIT_REDUCED_ARCSEC = 1.0
# The speed of light of the IAU 1976 system (AU a day), for the aberration.
LIGHT_AU_PER_DAY = 173.1446333
MAS_PER_RADIAN = 180.0 / math.pi * 3600.0 * 1000.0
# The Moon's reduced series, 50 terms for 80 days, cannot follow the Moon to
# 1" near the closest perigees (about 357 000 km, near a new or full Moon in
# December or January): up to 1.078" in the 1976, 1977, 1979, 1981, 1992,
# 2008 and 2023 editions. The reduced series serve the reports that print to
# a tenth of a minute of arc or less finely, so it is held to 1.1" instead.
REDUCED_LIMITS_ARCSEC = {"moon": 1.1}
REDUCED_LIMIT_NOTES = {
    "Moon": ['(*) Moon, reduced series above 1" but below 1.1": its 50 terms for 80 days',
             "    follow the Moon near its closest perigees no better."],
}
# Points of the error check per coefficient of a series.
CHECK_POINTS_PER_COEFFICIENT = 20
# Step of the grid on which the least distances are found, days.
DISTANCE_STEP_DAYS = 0.05


class Ephemeris:
    """The JPL records of DE200 or DE405 around a window, and their evaluation
    (positions in AU)."""

    def __init__(self, path, source, window):
        try:
            import casacore.tables as ct
        except ImportError:
            raise ToolError("python3-casacore is not installed (the Debian package python3-casacore)")

        self.source = source
        self.layout = JPL_LAYOUTS[source]
        table = ct.table(path, ack=False)
        self.au = float(table.getkeyword("AU"))
        self.emrat = float(table.getkeyword("EMRAT"))
        mjd = [float(v) for v in table.getcol("MJD")]
        # Only the records that touch the window (with a margin of one record).
        first_mjd = window.first - MJD_OFFSET - RECORD_DAYS
        last_mjd = window.last - MJD_OFFSET + RECORD_DAYS
        rows = [i for i, m in enumerate(mjd) if first_mjd <= m <= last_mjd]
        self.starts = [mjd[i] + MJD_OFFSET for i in rows]
        self.records = [[float(v) for v in table.getcell("x", i)] for i in rows]
        table.close()
        if not self.starts or self.starts[0] > window.first or self.starts[-1] + RECORD_DAYS < window.last:
            raise ToolError("%s does not cover JD %.1f .. %.1f" % (source, window.first, window.last))
        for a, b in zip(self.starts, self.starts[1:]):
            if b - a != RECORD_DAYS:
                raise ToolError("%s: records not contiguous" % source)
        if any(len(r) != JPL_RECORD_LENGTH[source] for r in self.records):
            raise ToolError("%s: records of an unexpected length" % source)
        self._arrays = None

    # ------------------------------------------------ exact, one date (the fit)

    def _record(self, jd):
        i = bisect.bisect_right(self.starts, jd) - 1
        i = max(0, min(i, len(self.starts) - 1))
        return self.starts[i], self.records[i]

    def _series(self, name, jd, derivative):
        """Raw JPL series of one body, km (or km/day), three components."""
        offset, n, subs = self.layout[name]
        start, record = self._record(jd)
        length = RECORD_DAYS / subs
        k = int((jd - start) // length)
        k = max(0, min(k, subs - 1))
        tc = 2.0 * (jd - (start + k * length)) / length - 1.0
        # Chebyshev polynomials (JPL: first coefficient at full weight).
        p = [1.0, tc]
        for j in range(2, n):
            p.append(2.0 * tc * p[j - 1] - p[j - 2])
        if derivative:
            v = [0.0, 1.0]
            if n > 2:
                v.append(4.0 * tc)
            for j in range(3, n):
                v.append(2.0 * tc * v[j - 1] + 2.0 * p[j - 1] - v[j - 2])
            basis = v
            scale = 2.0 / length
        else:
            basis = p
            scale = 1.0
        out = []
        for c in range(3):
            base = offset + (k * 3 + c) * n
            coef = record[base:base + n]
            out.append(math.fsum(a * b for a, b in zip(coef, basis)) * scale)
        return out

    def state(self, quantity, jd):
        """Three components, AU (AU/day for the Earth's velocity).

        Barycentric except 'moon', which is geocentric."""
        if quantity in ("earth", "earth_velocity"):
            derivative = quantity == "earth_velocity"
            emb = self._series("emb", jd, derivative)
            moon = self._series("moon", jd, derivative)
            return [(e - m / (1.0 + self.emrat)) / self.au for e, m in zip(emb, moon)]
        return [v / self.au for v in self._series(quantity, jd, False)]

    # ------------------------------------------------ many dates (the check)

    def _series_many(self, name, jds, derivative):
        import numpy as np

        if self._arrays is None:
            self._arrays = (np.array(self.starts), np.array(self.records))
        starts, records = self._arrays
        offset, n, subs = self.layout[name]
        i = np.clip(np.searchsorted(starts, jds, side="right") - 1, 0, len(starts) - 1)
        length = RECORD_DAYS / subs
        k = np.clip(np.floor((jds - starts[i]) / length).astype(int), 0, subs - 1)
        tc = 2.0 * (jds - (starts[i] + k * length)) / length - 1.0
        p = np.empty((len(jds), n))
        p[:, 0] = 1.0
        p[:, 1] = tc
        for j in range(2, n):
            p[:, j] = 2.0 * tc * p[:, j - 1] - p[:, j - 2]
        basis, scale = p, 1.0
        if derivative:
            v = np.zeros((len(jds), n))
            v[:, 1] = 1.0
            if n > 2:
                v[:, 2] = 4.0 * tc
            for j in range(3, n):
                v[:, j] = 2.0 * tc * v[:, j - 1] + 2.0 * p[:, j - 1] - v[:, j - 2]
            basis, scale = v, 2.0 / length
        columns = np.arange(n)
        out = np.empty((len(jds), 3))
        for c in range(3):
            base = offset + (k * 3 + c) * n
            coefficients = records[i[:, None], base[:, None] + columns[None, :]]
            out[:, c] = (coefficients * basis).sum(axis=1) * scale
        return out

    def states(self, quantity, jds):
        """state() at an array of dates: an array of shape (dates, 3)."""
        if quantity in ("earth", "earth_velocity"):
            derivative = quantity == "earth_velocity"
            emb = self._series_many("emb", jds, derivative)
            moon = self._series_many("moon", jds, derivative)
            return (emb - moon / (1.0 + self.emrat)) / self.au
        return self._series_many(quantity, jds, False) / self.au


# ---------------------------------------------------------------- Chebyshev


def _decimal_cos_table(m):
    """cos(pi*i/(2m)) for i = 0 .. 4m-1, correctly rounded to double."""
    with decimal.localcontext() as context:
        context.prec = 45
        D = decimal.Decimal

        # pi by the Machin formula.
        def arctan_inv(x):
            x = D(x)
            term = 1 / x
            total = term
            x2 = x * x
            k = 1
            while True:
                term /= -x2
                add = term / (2 * k + 1)
                if abs(add) < D(10) ** -44:
                    break
                total += add
                k += 1
            return total
        pi = 16 * arctan_inv(5) - 4 * arctan_inv(239)

        def series(a, k0):
            # cos (k0 = 0) or sin (k0 = 1) by its Taylor series, |a| <= pi/2.
            term = D(1) if k0 == 0 else a
            total = term
            a2 = a * a
            k = k0
            while True:
                term = -term * a2 / ((k + 1) * (k + 2))
                if abs(term) < D(10) ** -44:
                    break
                total += term
                k += 2
            return total

        # angle = q*pi/2 + r*pi/(2m), 0 <= r < m: reduced exactly by quadrant;
        # the cosine and sine of each r are computed once.
        cos_sin = {}
        table = []
        for i in range(4 * m):
            q, r = divmod(i, m)
            if r == 0:
                table.append([1.0, 0.0, -1.0, 0.0][q])
                continue
            if r not in cos_sin:
                a = pi * r / (2 * m)
                cos_sin[r] = (series(a, 0), series(a, 1))
            cos_a, sin_a = cos_sin[r]
            table.append(float([cos_a, -sin_a, -cos_a, sin_a][q]))
        return table


class ChebyshevBasis:
    """Nodes x_k = cos(pi (k + 1/2) / m) and T_j(x_k) = cos(pi j (2k+1) / (2m))
    for j < n."""

    def __init__(self, n, m):
        self.n = n
        self.m = m
        cos_table = _decimal_cos_table(m)
        period = 4 * m
        self.nodes = [cos_table[(2 * k + 1) % period] for k in range(m)]
        self.basis = [[cos_table[(j * (2 * k + 1)) % period] for k in range(m)] for j in range(n)]

    def fit(self, values):
        m = self.m
        return [2.0 * math.fsum(b * v for b, v in zip(self.basis[j], values)) / m for j in range(self.n)]


def chebyshev_sum(c, count, t):
    """Clenshaw sum: c1/2 + c2 T1(t) + ... (as ChebyshevSum)."""
    b = c[count - 1]
    b1 = 0.0
    b2 = 0.0
    for j in range(count - 2, -1, -1):
        b2 = b1
        b1 = b
        b = c[j] + 2.0 * t * b1 - b2
    return (b - b2) / 2.0


# ---------------------------------------------------------------- fitting


def spans(window, subs):
    """(midpoint, half length) of each series of a table."""
    if subs == 1:
        return [(window.middle, window.half)]
    return [(window.first + k * 2.0 * SUB_HALF + SUB_HALF, SUB_HALF) for k in range(subs)]


def fit_table(de, window, quantity, subs, basis):
    """Blocks X, Y, Z, each subs*n coefficients in date order."""
    blocks = [[], [], []]
    for mid, half in spans(window, subs):
        samples = [de.state(quantity, mid + half * x) for x in basis.nodes]
        for c in range(3):
            blocks[c].extend(basis.fit([s[c] for s in samples]))
    return blocks


def fit_all(de, window, nodes_per_coefficient):
    bases = {}
    fits = {}
    for name, quantity, _, n, _, subs in TABLES:
        if n not in bases:
            bases[n] = ChebyshevBasis(n, n * nodes_per_coefficient)
        fits[name] = fit_table(de, window, quantity, subs, bases[n])
    return fits


# ---------------------------------------------------------------- the check


class TableErrors:
    """What the check found for one table."""

    def __init__(self, label, n, nr, reduced_limit):
        self.label = label
        self.n = n
        self.nr = nr
        self.reduced_limit = reduced_limit  # seconds of arc
        self.full = 0.0           # largest length of the full series' error, AU (AU/day)
        self.full_angle = 0.0     # full, across the sight line at the least distance, radians
        self.reduced_angle = 0.0  # reduced, seen from the Earth, radians
        self.least = None         # the least distance of the full figure, AU (None: the velocity)
        self.seen_at = None       # the body seen at it, for the Earth's table

    def full_mas(self):
        return self.full_angle * MAS_PER_RADIAN

    def reduced_arcsec(self):
        return self.reduced_angle * MAS_PER_RADIAN / 1000.0

    def misses(self):
        """The limits missed, as texts."""
        out = []
        if not self.full_mas() < LIMIT_FULL_MAS:
            out.append("full %.3f mas" % self.full_mas())
        if self.least is not None and not self.full < LIMIT_FULL_AU:
            out.append("full %.2e AU" % self.full)
        if not self.reduced_arcsec() < self.reduced_limit:
            out.append('reduced %.3f"' % self.reduced_arcsec())
        return out


def least_distances(de, window):
    """Least geocentric distance of every body in the window, AU."""
    import numpy as np

    steps = int(round(WINDOW_DAYS / DISTANCE_STEP_DAYS))
    grid = window.first + DISTANCE_STEP_DAYS * np.arange(steps + 1)
    earth = de.states("earth", grid)
    least = {q: float(np.min(np.linalg.norm(de.states(q, grid) - earth, axis=1))) for q in BARYCENTRIC_BODIES}
    least["moon"] = float(np.min(np.linalg.norm(de.states("moon", grid), axis=1)))
    return least


def series_errors(de, quantity, coefficients, n, nr, mid, half):
    """Full and reduced error vectors of one series at its check points, and
    the lines of sight from the Earth there, {body: vectors} ({} for the
    velocity)."""
    import numpy as np
    from numpy.polynomial import chebyshev

    points = CHECK_POINTS_PER_COEFFICIENT * n
    t = np.cos(np.pi * np.arange(points + 1) / points)
    jds = mid + half * t
    truth = de.states(quantity, jds)  # once, for the full and the reduced series
    values = chebyshev.chebvander(t, n - 1)
    full = np.array(coefficients).T  # (n, 3)
    reduced = full.copy()
    reduced[nr:, :] = 0.0
    errors = [values @ c - c[0] / 2.0 - truth for c in (full, reduced)]
    if quantity == "moon":
        sights = {"moon": truth}
    elif quantity == "earth":
        sights = {q: de.states(q, jds) - truth for q in BARYCENTRIC_BODIES}
    elif quantity == "earth_velocity":
        sights = {}
    else:
        sights = {quantity: truth - de.states("earth", jds)}
    return errors, sights


def across(error, sight):
    """The error's part across the line of sight, and the distance, at each
    point."""
    import numpy as np

    distance = np.linalg.norm(sight, axis=1)
    unit = sight / distance[:, None]
    part = error - (error * unit).sum(axis=1)[:, None] * unit
    return np.linalg.norm(part, axis=1), distance


def check_fits(de, window, fits):
    """TableErrors of every table, in table order."""
    import numpy as np

    least = least_distances(de, window)
    results = []
    for name, quantity, label, n, nr, subs in TABLES:
        blocks = fits[name]
        result = TableErrors(label, n, nr, REDUCED_LIMITS_ARCSEC.get(quantity, LIMIT_REDUCED_ARCSEC))
        for k, (mid, half) in enumerate(spans(window, subs)):
            series = [blocks[c][k * n:(k + 1) * n] for c in range(3)]
            (full, reduced), sights = series_errors(de, quantity, series, n, nr, mid, half)
            result.full = max(result.full, float(np.max(np.linalg.norm(full, axis=1))))
            if not sights:  # aberration: dv/c, at any distance
                reduced_length = float(np.max(np.linalg.norm(reduced, axis=1)))
                result.full_angle = result.full / LIGHT_AU_PER_DAY
                result.reduced_angle = max(result.reduced_angle, reduced_length / LIGHT_AU_PER_DAY)
                continue
            for body, sight in sights.items():
                full_across, _ = across(full, sight)
                angle = float(np.max(full_across)) / least[body]
                if angle >= result.full_angle:
                    result.full_angle, result.least = angle, least[body]
                    result.seen_at = BODY_NAMES[body] if quantity == "earth" else None
                reduced_across, distance = across(reduced, sight)
                result.reduced_angle = max(result.reduced_angle, float(np.max(reduced_across / distance)))
        results.append(result)
    return results


def print_report(year, source, nodes_per_coefficient, results):
    """The figures of every table, at most 80 columns."""
    how = "interpolation at the N nodes" if nodes_per_coefficient == 1 else \
        "the series at %d N nodes" % nodes_per_coefficient
    lines = [
        "Edition %d from JPL %s, fitted by %s." % (year, source, how),
        "The largest error of each table seen from the Earth, with the limits: the full",
        "series across the line of sight at the least distance (1 mas), its length",
        '(1e-8 AU); the reduced series at each instant (1"). The Earth\'s table is seen',
        "at every body, its velocity as the aberration dv/c.",
        "%-17s %4s %4s %13s %9s %10s %9s" % ("", "N", "Nr", "least", "full", "full", "reduced"),
        "%-17s %4s %4s %13s %9s %10s %9s" % ("table", "", "", "distance AU", "mas", "AU", '"'),
    ]
    notes = []
    for r in results:
        if r.least is None:
            distance, au = "(dv/c)", "%8.1e/d" % r.full
        else:
            distance = "%.5f" % r.least if r.seen_at is None else "%s %.3f" % (r.seen_at, r.least)
            au = "%10.2e" % r.full
        verdict = "ok"
        if r.misses():
            verdict = "MISSED"
        elif not r.reduced_arcsec() < LIMIT_REDUCED_ARCSEC:
            verdict = "ok (*)"
            notes += REDUCED_LIMIT_NOTES[r.label]
        lines.append("%-17s %4d %4d %13s %9.3f %10s %9.4f  %s" % (
            r.label, r.n, r.nr, distance, r.full_mas(), au, r.reduced_arcsec(), verdict))
    lines += notes
    for line in lines:
        assert len(line) <= 80, line
        print(line)
    sys.stdout.flush()


# ---------------------------------------------------------------- output files


def check_output_path(path, what):
    """Before the fit: the file can be written where it is asked for."""
    if os.path.isdir(path):
        raise ToolError("%s %s is a folder" % (what, path))
    if os.path.lexists(path) and not os.path.isfile(path):
        raise ToolError("%s %s is not a regular file" % (what, path))
    folder = os.path.dirname(path) or "."
    if not os.path.isdir(folder):
        raise ToolError("%s %s: there is no folder %s" % (what, path, folder))
    if not os.access(folder, os.W_OK | os.X_OK):
        raise ToolError("%s %s: the folder %s is not writable" % (what, path, folder))


def current_umask():
    mask = os.umask(0o022)
    os.umask(mask)
    return mask


def write_atomically(path, data):
    """The whole file or nothing, at once: an exclusive temporary file in the
    same folder, renamed over the name; removed on every failure (a full disk,
    a folder in the way, a folder made read-only meanwhile)."""
    folder = os.path.dirname(path) or "."
    fd, temporary = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", suffix=".part", dir=folder)
    done = False
    try:
        with os.fdopen(fd, "wb") as f:
            os.fchmod(f.fileno(), 0o666 & ~current_umask())
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, path)
        done = True
    finally:
        if not done:
            try:
                os.unlink(temporary)
            except OSError:
                pass


def format_double(v):
    text = repr(float(v)) if v == 0.0 else "%.17g" % v
    if float(text) != v:
        raise ToolError("round trip failed for %r" % v)
    return text


def tables_text(fits, source_note):
    lines = []
    lines.append("// Generated by %s from JPL DE200 (%s, Debian package "
                 "casacore-data-jpl-de200); do not edit, run tools/check_tables.sh." % (TOOL, source_note))
    lines.append("// Chebyshev fits (interpolation at the roots of T_N, first coefficient at half")
    lines.append("// weight) of the barycentric positions (geocentric Moon) and of the Earth's")
    lines.append("// barycentric velocity, AU and AU/day, mean equator and equinox of J2000.0, TDB,")
    lines.append("// over the window JD 2447875.5 .. 2448275.5.")
    lines.append('#include "ephemeris/coefficient_tables.h"')
    lines.append("")
    lines.append("namespace astrotab {")
    lines.append("")
    for name, quantity, _, n, nr, subs in TABLES:
        blocks = fits[name]
        size = 3 * subs * n
        lines.append("// %s: %s, %d per component (reduced %d)%s." % (
            name, quantity.replace("_", " "), n, nr,
            ", five sub-intervals" if subs > 1 else ", whole window"))
        lines.append("const EphemerisTable<%d> %s = {" % (size, name))
        lines.append("    {{")
        for c, axis in enumerate("XYZ"):
            lines.append("        // %s" % axis)
            values = blocks[c]
            for i in range(0, len(values), 3):
                lines.append("        " + " ".join(format_double(v) + "," for v in values[i:i + 3]))
        lines.append("    }},")
        lines.append("    %d," % n)
        lines.append("    %d," % nr)
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace astrotab")
    lines.append("")
    return "\n".join(lines)


# ---------------------------------------------------------------- Delta T

DELTA_T_OBSERVED = 1
DELTA_T_EXTRAPOLATED = 2
# Growth of the uncertainty of an extrapolated Delta T, seconds a year.
DELTA_T_UNCERTAINTY_RATE = 0.3


def read_delta_t(path):
    """{(year, month): seconds} of the monthly table, in file order."""
    values = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#") or line.startswith("month") or not line.strip():
                continue
            try:
                month, seconds, _ = line.strip().split(",")
                year, month_number = month.split("-")
                values[(int(year), int(month_number))] = float(seconds)
            except ValueError:
                raise ToolError("%s:%d: not a row of month, seconds, source" % (path, number))
    if not values:
        raise ToolError("%s holds no Delta T" % path)
    return values


def delta_t_of_year(year, path=DELTA_T_FILE):
    """(Delta T, kind, uncertainty) for the middle of the year, seconds.

    The observed value of July 1, or after the last measured month that
    month's value carried on at the rate of the twelve months before it."""
    values = read_delta_t(path)
    if (year, 7) in values:
        return values[(year, 7)], DELTA_T_OBSERVED, 0.0
    last_year, last_month = max(values)
    if year < last_year or (last_year - 1, last_month) not in values:
        raise ToolError("%s has no value for July %d" % (path, year))
    last = values[(last_year, last_month)]
    rate = last - values[(last_year - 1, last_month)]  # seconds a year
    years_after = (year + 0.5) - (last_year + (last_month - 1) / 12.0)
    seconds = round(last + rate * years_after, 3)
    uncertainty = round(DELTA_T_UNCERTAINTY_RATE * years_after, 3)
    return seconds, DELTA_T_EXTRAPOLATED, uncertainty


# ---------------------------------------------------------------- edition file

# The layout is documented in src/ephemeris/edition_file.h; all numbers
# little-endian.
EDITION_MAGIC = b"ASTEDIT\x1a"
EDITION_VERSION = 1
FNV_OFFSET = 0xcbf29ce484222325
FNV_PRIME = 0x100000001b3


def fnv1a64(data):
    h = FNV_OFFSET
    for byte in data:
        h = ((h ^ byte) * FNV_PRIME) & 0xffffffffffffffff
    return h


def edition_bytes(window, source, delta_t, fits):
    seconds, kind, uncertainty = delta_t
    out = bytearray()
    out += EDITION_MAGIC
    out += struct.pack("<Ii16s", EDITION_VERSION, window.year, source.encode("ascii"))
    out += struct.pack("<6d", window.last, window.first, window.middle, window.half, seconds, uncertainty)
    out += struct.pack("<iI", kind, len(TABLES))
    for _, _, _, n, nr, subs in TABLES:
        out += struct.pack("<4h", n, nr, subs, 0)
    for name, _, _, n, _, subs in TABLES:
        for block in fits[name]:
            assert len(block) == subs * n
            out += struct.pack("<%dd" % len(block), *block)
    out += struct.pack("<Q", fnv1a64(out))
    return bytes(out)


# ---------------------------------------------------------------- fixture

BODY_QUANTITIES = ["sun", "mercury", "venus", "earth", "mars", "jupiter", "saturn",
                   "uranus", "neptune", "pluto", "moon"]


def fixture_dates(window):
    dates = [window.first, window.last]
    # Sub-interval boundaries and the points just either side of them.
    for k in range(1, SUB_INTERVALS):
        b = window.first + k * 2.0 * SUB_HALF
        dates += [b - 0.25, b, b + 0.25]
    # Every 13.3 days or so across the window, off the grid of the records.
    for i in range(31):
        dates.append(window.first + 0.125 + i * 13.0625)
    dates += [window.first + 0.001, window.last - 0.001, window.middle]
    return sorted(set(d for d in dates if window.first <= d <= window.last))


def fixture_text(de, window, command):
    lines = ["# Generated by: %s" % command,
             "# Raw JPL DE200 (casacore-data-jpl-de200), evaluated directly from the 32-day records:",
             "# barycentric positions in AU (the Moon barycentric: Earth + geocentric Moon) and, for",
             "# body 3 only, the Earth's barycentric velocity in AU/day (else 0); J2000.0, TDB.",
             "jd_tdb,body,x,y,z,vx,vy,vz"]
    for jd in fixture_dates(window):
        for body, quantity in enumerate(BODY_QUANTITIES):
            if quantity == "moon":
                earth = de.state("earth", jd)
                geo = de.state("moon", jd)
                pos = [e + g for e, g in zip(earth, geo)]
            else:
                pos = de.state(quantity, jd)
            vel = de.state("earth_velocity", jd) if quantity == "earth" else [0.0, 0.0, 0.0]
            lines.append(",".join([format_double(jd), str(body)] + [format_double(v) for v in pos + vel]))
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- main


class Parser(argparse.ArgumentParser):
    """Usage errors in one line, with exit status 1."""

    def error(self, message):
        raise ToolError("%s (--help lists the options)" % message)


def parse_arguments(argv):
    parser = Parser(prog="fit_edition.py", description=__doc__.split("\n")[0])
    parser.add_argument("--year", type=int, default=BUILT_IN_YEAR,
                        help="the edition's year, %d .. %d (default %d)" % (FIRST_YEAR, LAST_YEAR, BUILT_IN_YEAR))
    parser.add_argument("--source", choices=["de200", "de405"],
                        help="the ephemeris (default DE200 for 1990, DE405 for other years)")
    parser.add_argument("--edition", help="write the edition file to this path")
    parser.add_argument("--tables", help="write the C++ tables of the built-in edition to this file")
    parser.add_argument("--fixture", help="write the DE200 test fixture to this file")
    parser.add_argument("--ephemeris-dir", default=os.environ.get("ASTRO_EPHEMERIS_DIR", EPHEMERIS_DIR),
                        help="folder of the casacore tables DE200 and DE405 (default %s)" % EPHEMERIS_DIR)
    parser.add_argument("--de200", help=argparse.SUPPRESS)  # the DE200 table itself, as before
    parser.add_argument("--no-report", action="store_true", help="skip the error check (no refusal)")
    return parser.parse_args(argv)


def run(args):
    if not FIRST_YEAR <= args.year <= LAST_YEAR:
        raise ToolError("no edition for %d: the years are %d to %d" % (args.year, FIRST_YEAR, LAST_YEAR))
    source = (args.source or ("de200" if args.year == BUILT_IN_YEAR else "de405")).upper()
    built_in = args.year == BUILT_IN_YEAR and source == "DE200"
    if (args.tables or args.fixture) and not built_in:
        raise ToolError("--tables and --fixture are for the built-in edition (1990, DE200) only")
    outputs = [(args.edition, "the edition file"), (args.tables, "the tables file"),
               (args.fixture, "the fixture file")]
    for path, what in outputs:
        if path:
            check_output_path(path, what)
    path = args.de200 if args.de200 and source == "DE200" else os.path.join(args.ephemeris_dir, source)
    if not os.path.isfile(os.path.join(path, "table.dat")):
        raise ToolError("JPL %s is not installed (no casacore table %s; Debian package %s)"
                        % (source, path, DEBIAN_PACKAGE[source]), EXIT_NOT_INSTALLED)
    delta_t = delta_t_of_year(args.year) if args.edition else None

    window = Window(args.year)
    de = Ephemeris(path, source, window)
    nodes = BUILT_IN_NODES_PER_COEFFICIENT if built_in else NODES_PER_COEFFICIENT
    fits = fit_all(de, window, nodes)

    if not args.no_report:
        results = check_fits(de, window, fits)
        print_report(args.year, source, nodes, results)
        missed = ["%s %s" % (r.label, ", ".join(r.misses())) for r in results if r.misses()]
        if missed:
            raise ToolError("edition %d refused: %s" % (args.year, "; ".join(missed)), EXIT_REFUSED)

    if args.tables:
        write_atomically(args.tables, tables_text(fits, path).encode("ascii"))
    if args.fixture:
        command = "python3 %s --fixture tests/ephemeris/data/de200_positions.csv" % TOOL
        write_atomically(args.fixture, fixture_text(de, window, command).encode("ascii"))
    if args.edition:
        write_atomically(args.edition, edition_bytes(window, source, delta_t, fits))
        print("Delta T %.3f s (%s%s); edition written to %s" % (
            delta_t[0], "observed" if delta_t[1] == DELTA_T_OBSERVED else "extrapolated",
            "" if delta_t[2] == 0.0 else ", +/- %.1f s" % delta_t[2], args.edition))
    return 0


def one_line(text):
    return " ".join(str(text).split())


def stop(signum, frame):
    """SIGTERM and SIGHUP end the tool as Ctrl+C does: through the clean-up."""
    raise KeyboardInterrupt


def main(argv=None):
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)
    try:
        return run(parse_arguments(argv))
    except ToolError as e:
        message, status = str(e), e.status
    except OSError as e:
        where = " ".join(str(name) for name in (e.filename, e.filename2) if name)
        message, status = "%s%s" % (where + ": " if where else "", e.strerror or e), EXIT_ERROR
    except KeyboardInterrupt:
        message, status = "interrupted", EXIT_ERROR
    except Exception as e:  # casacore and numpy raise their own kinds
        message, status = "%s: %s" % (type(e).__name__, e), EXIT_ERROR
    sys.stdout.flush()
    print("fit_edition: %s" % one_line(message), file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
