#!/usr/bin/python3
"""Fit the twelve coefficient tables of an edition to a JPL ephemeris.

Usage:
  /usr/bin/python3 tools/fit_de200.py [--year YYYY] [--source de200|de405]
      [--edition FILE] [--tables FILE] [--fixture FILE] [--ephemeris-dir DIR]

An edition is one year's tables: the window of 400 days from December 15 of
the year before (1989 December 15 to 1991 January 19 for 1990), the twelve
Chebyshev tables over it, the Delta T of the year, the year and the ephemeris
it was fitted from. Any year from 1961 to 2059 (the span of the Debian
ephemerides, 1960 to 2060, less the margins of the window) can be fitted,
from DE200 (casacore-data-jpl-de200) or DE405 (casacore-data-jpl-de405);
the source is DE200 for 1990 and DE405 for every other year unless --source
says otherwise.

--edition writes an edition file (the format is documented in
src/ephemeris/edition_file.h; astrotab reads it with --edition FILE or finds
it in its cache with --year YYYY). --tables writes the C++ source of the
edition built into the program (1990 from DE200 only; normally
src/ephemeris/coefficient_tables.cpp) and --fixture the test fixture of raw
DE200 positions of that window (normally tests/ephemeris/data/de200_positions.csv).
With none of them nothing is written. In every case the largest difference
between each fit and the ephemeris over its span is printed, full and
reduced, beside the same figure for the 1990 tables; an edition whose error
exceeds ten times that of the 1990 tables in any table is refused.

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

Each component is fitted over its span by interpolation at the N Chebyshev
nodes (the roots of T_N):
  c_j = (2/N) * sum_k f(x_k) T_(j-1)(x_k),  j = 1 .. N,
so that f(t) = c_1/2 + c_2 T_1(t) + ... + c_N T_(N-1)(t) (first coefficient at
half weight), the convention of ChebyshevSum.

The output must be the same bit for bit on every machine (tools/check_tables.sh
and tools/check_editions.sh compare it with committed files), so the
computation uses only IEEE double arithmetic in plain Python (no BLAS, no
vectorised transcendental functions): the cosines of the nodes come from a
40-digit decimal computation, correctly rounded, and the sums of the fit from
math.fsum.

Exit status: 0 done; 1 a usage or other error; 3 the fit is refused (errors
too large); 4 the ephemeris is not installed.
"""

import argparse
import bisect
import decimal
import math
import os
import struct
import sys

EPHEMERIS_DIR = "/usr/share/casacore/data/ephemerides"
DELTA_T_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "delta_t.csv")

FIRST_YEAR = 1961
LAST_YEAR = 2059
BUILT_IN_YEAR = 1990

# Exit statuses the program tells apart.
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
#   (C++ name, quantity, full count N, reduced count Nr, sub-intervals)
TABLES = [
    ("kSunTable", "sun", 40, 16, 1),
    ("kMercuryTable", "mercury", 200, 120, 1),
    ("kVenusTable", "venus", 40, 20, 1),
    ("kEarthTable", "earth", 50, 20, SUB_INTERVALS),
    ("kEarthVelocityTable", "earth_velocity", 120, 10, 1),
    ("kMarsTable", "mars", 24, 14, 1),
    ("kJupiterTable", "jupiter", 10, 6, 1),
    ("kSaturnTable", "saturn", 6, 4, 1),
    ("kUranusTable", "uranus", 6, 4, 1),
    ("kNeptuneTable", "neptune", 6, 4, 1),
    ("kPlutoTable", "pluto", 6, 4, 1),
    ("kMoonTable", "moon", 80, 50, SUB_INTERVALS),
]

# Largest |fit - DE200| of the built-in 1990 tables over their spans (AU; AU/day
# for the velocity), full and reduced, as this tool reports them for
# --year 1990 --source de200. An edition may exceed none of them by more than
# REFUSAL_FACTOR.
BUILT_IN_ERRORS = {
    "kSunTable": (1.572e-09, 1.903e-08),
    "kMercuryTable": (4.904e-10, 9.590e-07),
    "kVenusTable": (4.873e-10, 9.091e-07),
    "kEarthTable": (1.787e-10, 2.743e-07),
    "kEarthVelocityTable": (1.321e-07, 1.591e-05),
    "kMarsTable": (1.203e-09, 1.147e-06),
    "kJupiterTable": (3.866e-10, 1.964e-07),
    "kSaturnTable": (3.267e-10, 5.519e-06),
    "kUranusTable": (1.290e-11, 2.226e-07),
    "kNeptuneTable": (3.482e-12, 2.713e-08),
    "kPlutoTable": (3.240e-12, 4.217e-08),
    "kMoonTable": (1.158e-11, 9.204e-09),
}
REFUSAL_FACTOR = 10.0


class Ephemeris:
    """The JPL records of DE200 or DE405 around a window, and their evaluation
    (positions in AU)."""

    def __init__(self, path, source, window):
        import casacore.tables as ct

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
            raise SystemExit("%s does not cover JD %.1f .. %.1f" % (source, window.first, window.last))
        for a, b in zip(self.starts, self.starts[1:]):
            if b - a != RECORD_DAYS:
                raise SystemExit("%s: records not contiguous" % source)
        if any(len(r) != JPL_RECORD_LENGTH[source] for r in self.records):
            raise SystemExit("%s: records of an unexpected length" % source)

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


# ---------------------------------------------------------------- Chebyshev


def _decimal_cos_table(n):
    """cos(pi*m/(2n)) for m = 0 .. 4n-1, correctly rounded to double."""
    decimal.getcontext().prec = 45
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

    table = []
    for m in range(4 * n):
        # angle = q*pi/2 + r*pi/(2n), 0 <= r < n: reduce exactly by quadrant.
        q, r = divmod(m, n)
        if r == 0:
            table.append([1.0, 0.0, -1.0, 0.0][q])
            continue
        a = pi * r / (2 * n)
        value = [series(a, 0), -series(a, 1), -series(a, 0), series(a, 1)][q]
        table.append(float(value))
    return table


class ChebyshevBasis:
    """Nodes x_k = cos(pi (k + 1/2) / n) and T_j(x_k) = cos(pi j (2k+1) / (2n))."""

    def __init__(self, n):
        self.n = n
        cos_table = _decimal_cos_table(n)
        period = 4 * n
        self.nodes = [cos_table[(2 * k + 1) % period] for k in range(n)]
        self.basis = [[cos_table[(j * (2 * k + 1)) % period] for k in range(n)] for j in range(n)]

    def fit(self, values):
        n = self.n
        return [2.0 * math.fsum(b * v for b, v in zip(self.basis[j], values)) / n for j in range(n)]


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


def fit_table(de, window, quantity, n, subs, basis):
    """Blocks X, Y, Z, each subs*n coefficients in date order."""
    blocks = [[], [], []]
    for mid, half in spans(window, subs):
        samples = [de.state(quantity, mid + half * x) for x in basis.nodes]
        for c in range(3):
            blocks[c].extend(basis.fit([s[c] for s in samples]))
    return blocks


def max_difference(de, window, quantity, blocks, n, count, subs, points_per_series):
    """Largest |fit - ephemeris| over the span (per component, max over all)."""
    worst = 0.0
    for k, (mid, half) in enumerate(spans(window, subs)):
        for i in range(points_per_series + 1):
            t = -1.0 + 2.0 * i / points_per_series
            jd = mid + half * t
            truth = de.state(quantity, jd)
            for c in range(3):
                value = chebyshev_sum(blocks[c][k * n:(k + 1) * n], count, t)
                worst = max(worst, abs(value - truth[c]))
    return worst


def format_double(v):
    text = repr(float(v)) if v == 0.0 else "%.17g" % v
    if float(text) != v:
        raise SystemExit("round trip failed for %r" % v)
    return text


def write_tables(path, fits, source_note):
    lines = []
    lines.append("// Generated by tools/fit_de200.py from JPL DE200 (%s, Debian package "
                 "casacore-data-jpl-de200); do not edit, run tools/check_tables.sh." % source_note)
    lines.append("// Chebyshev fits (interpolation at the roots of T_N, first coefficient at half")
    lines.append("// weight) of the barycentric positions (geocentric Moon) and of the Earth's")
    lines.append("// barycentric velocity, AU and AU/day, mean equator and equinox of J2000.0, TDB,")
    lines.append("// over the window JD 2447875.5 .. 2448275.5.")
    lines.append('#include "ephemeris/coefficient_tables.h"')
    lines.append("")
    lines.append("namespace astrotab {")
    lines.append("")
    for name, quantity, n, nr, subs in TABLES:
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
    with open(path, "w") as f:
        f.write("\n".join(lines))


# ---------------------------------------------------------------- Delta T

DELTA_T_OBSERVED = 1
DELTA_T_EXTRAPOLATED = 2
# Growth of the uncertainty of an extrapolated Delta T, seconds a year.
DELTA_T_UNCERTAINTY_RATE = 0.3


def read_delta_t(path):
    """{(year, month): seconds} of the monthly table, in file order."""
    values = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or line.startswith("month") or not line.strip():
                continue
            month, seconds, _ = line.strip().split(",")
            year, number = month.split("-")
            values[(int(year), int(number))] = float(seconds)
    return values


def delta_t_of_year(year, path=DELTA_T_FILE):
    """(Delta T, kind, uncertainty) for the middle of the year, seconds.

    The observed value of July 1, or after the last measured month that
    month's value carried on at the rate of the twelve months before it."""
    values = read_delta_t(path)
    if (year, 7) in values:
        return values[(year, 7)], DELTA_T_OBSERVED, 0.0
    last_year, last_month = max(values)
    if year < last_year:
        raise SystemExit("tools/data/delta_t.csv has no value for July %d" % year)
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
    for _, _, n, nr, subs in TABLES:
        out += struct.pack("<4h", n, nr, subs, 0)
    for name, _, n, _, subs in TABLES:
        for block in fits[name]:
            assert len(block) == subs * n
            out += struct.pack("<%dd" % len(block), *block)
    out += struct.pack("<Q", fnv1a64(out))
    return bytes(out)


def write_atomically(path, data):
    """The whole file or nothing: a program may be waiting to read it."""
    tmp = "%s.part%d" % (path, os.getpid())
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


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


def write_fixture(path, de, window, command):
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
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------- main


def fail(status, message):
    print("fit_de200: %s" % message, file=sys.stderr)
    sys.exit(status)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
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
    parser.add_argument("--no-report", action="store_true", help="skip the fit differences (no refusal check)")
    args = parser.parse_args()

    if not FIRST_YEAR <= args.year <= LAST_YEAR:
        fail(1, "no edition for %d: the years are %d to %d" % (args.year, FIRST_YEAR, LAST_YEAR))
    source = (args.source or ("de200" if args.year == BUILT_IN_YEAR else "de405")).upper()
    built_in = args.year == BUILT_IN_YEAR and source == "DE200"
    if (args.tables or args.fixture) and not built_in:
        fail(1, "--tables and --fixture are for the built-in edition (1990, DE200) only")
    path = args.de200 if args.de200 and source == "DE200" else os.path.join(args.ephemeris_dir, source)
    if not os.path.isfile(os.path.join(path, "table.dat")):
        fail(EXIT_NOT_INSTALLED, "JPL %s is not installed (no casacore table %s; Debian package %s)"
             % (source, path, DEBIAN_PACKAGE[source]))

    window = Window(args.year)
    de = Ephemeris(path, source, window)
    bases = {}
    fits = {}
    for name, quantity, n, nr, subs in TABLES:
        if n not in bases:
            bases[n] = ChebyshevBasis(n)
        fits[name] = fit_table(de, window, quantity, n, subs, bases[n])

    if not args.no_report:
        refused = []
        print("Edition %d: largest |fit - %s| over the span (AU; AU/day for the velocity),"
              % (args.year, source))
        print("beside the 1990 tables' (DE200):")
        print("%-22s %4s %4s %12s %12s %12s %12s" % ("table", "N", "Nr", "full", "reduced", "1990 full",
                                                     "1990 reduced"))
        for name, quantity, n, nr, subs in TABLES:
            points = 4000 if subs == 1 else 800
            full = max_difference(de, window, quantity, fits[name], n, n, subs, points)
            reduced = max_difference(de, window, quantity, fits[name], n, nr, subs, points)
            limit_full, limit_reduced = BUILT_IN_ERRORS[name]
            print("%-22s %4d %4d %12.3e %12.3e %12.3e %12.3e" % (name, n, nr, full, reduced, limit_full,
                                                                 limit_reduced))
            for kind, value, limit in (("full", full, limit_full), ("reduced", reduced, limit_reduced)):
                if value > REFUSAL_FACTOR * limit:
                    refused.append("%s %s %.3e > %g x %.3e" % (name, kind, value, REFUSAL_FACTOR, limit))
        sys.stdout.flush()
        if refused:
            fail(EXIT_REFUSED, "edition %d refused, fit errors above ten times those of 1990: %s"
                 % (args.year, "; ".join(refused)))

    if args.tables:
        write_tables(args.tables, fits, path)
    if args.fixture:
        write_fixture(args.fixture, de, window,
                      "python3 tools/fit_de200.py --fixture tests/ephemeris/data/de200_positions.csv")
    if args.edition:
        delta_t = delta_t_of_year(args.year)
        write_atomically(args.edition, edition_bytes(window, source, delta_t, fits))
        print("Delta T %.3f s (%s%s); edition written to %s" % (
            delta_t[0], "observed" if delta_t[1] == DELTA_T_OBSERVED else "extrapolated",
            "" if delta_t[2] == 0.0 else ", +/- %.1f s" % delta_t[2], args.edition))


if __name__ == "__main__":
    main()
