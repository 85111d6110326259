#!/usr/bin/python3
"""Fit the twelve built-in coefficient tables to the JPL ephemeris DE200.

Usage:
  python3 tools/fit_de200.py [--tables FILE] [--fixture FILE] [--de200 PATH]

--tables writes the C++ source of the twelve EphemerisTables (normally
src/ephemeris/coefficient_tables.cpp); --fixture writes the test fixture of raw
DE200 positions (normally tests/ephemeris/data/de200_positions.csv). With
neither option nothing is written. In every case the largest difference between
each fit and the ephemeris over its span is printed, full and reduced.

The ephemeris is the casacore table of the Debian package
casacore-data-jpl-de200, read with python3-casacore. Each row of its column x is
one 32-day JPL record without its two date words, coefficients in km; its MJD
column is the record's start. Frame: mean equator and equinox of J2000.0; time
scale: TDB.

Each component is fitted over its span by interpolation at the N Chebyshev
nodes (the roots of T_N):
  c_j = (2/N) * sum_k f(x_k) T_(j-1)(x_k),  j = 1 .. N,
so that f(t) = c_1/2 + c_2 T_1(t) + ... + c_N T_(N-1)(t) (first coefficient at
half weight), the convention of ChebyshevSum.

The output must be the same bit for bit on every machine (tools/check_tables.sh
compares it with the committed file), so the computation uses only IEEE double
arithmetic in plain Python (no BLAS, no vectorised transcendental functions):
the cosines of the nodes come from a 40-digit decimal computation, correctly
rounded, and the sums of the fit from math.fsum.
"""

import argparse
import bisect
import decimal
import math
import sys

DE200_PATH = "/usr/share/casacore/data/ephemerides/DE200"

# Window of the tables.
WINDOW_FIRST = 2447875.5
WINDOW_LAST = 2448275.5
WINDOW_MIDDLE = 2448075.5
WINDOW_HALF = 200.0
SUB_INTERVALS = 5
SUB_HALF = WINDOW_HALF / SUB_INTERVALS  # L = 40 days

MJD_OFFSET = 2400000.5
RECORD_DAYS = 32.0

# Classic DE200 record layout (JPL header pointers, 1-based with the two date
# words: 3, 147, 183, 273, 303, 330, 354, 378, 396, 414, 702, 747 for the
# nutations); here 0-based offsets into the row without the date words.
#   name: (offset, coefficients per component, sub-intervals per record)
JPL_LAYOUT = {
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
}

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


class De200:
    """The JPL records of DE200 and their evaluation (positions in AU)."""

    def __init__(self, path):
        import casacore.tables as ct

        table = ct.table(path, ack=False)
        self.au = float(table.getkeyword("AU"))
        self.emrat = float(table.getkeyword("EMRAT"))
        mjd = [float(v) for v in table.getcol("MJD")]
        # Only the records that touch the window (with a margin of one record).
        first_mjd = WINDOW_FIRST - MJD_OFFSET - RECORD_DAYS
        last_mjd = WINDOW_LAST - MJD_OFFSET + RECORD_DAYS
        rows = [i for i, m in enumerate(mjd) if first_mjd <= m <= last_mjd]
        self.starts = [mjd[i] + MJD_OFFSET for i in rows]
        self.records = [[float(v) for v in table.getcell("x", i)] for i in rows]
        table.close()
        for a, b in zip(self.starts, self.starts[1:]):
            if b - a != RECORD_DAYS:
                raise SystemExit("DE200: records not contiguous")

    def _record(self, jd):
        i = bisect.bisect_right(self.starts, jd) - 1
        i = max(0, min(i, len(self.starts) - 1))
        return self.starts[i], self.records[i]

    def _series(self, name, jd, derivative):
        """Raw JPL series of one body, km (or km/day), three components."""
        offset, n, subs = JPL_LAYOUT[name]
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


def spans(subs):
    """(midpoint, half length) of each series of a table."""
    if subs == 1:
        return [(WINDOW_MIDDLE, WINDOW_HALF)]
    return [(WINDOW_FIRST + k * 2.0 * SUB_HALF + SUB_HALF, SUB_HALF) for k in range(subs)]


def fit_table(de, quantity, n, subs, basis):
    """Blocks X, Y, Z, each subs*n coefficients in date order."""
    blocks = [[], [], []]
    for mid, half in spans(subs):
        samples = [de.state(quantity, mid + half * x) for x in basis.nodes]
        for c in range(3):
            blocks[c].extend(basis.fit([s[c] for s in samples]))
    return blocks


def max_difference(de, quantity, blocks, n, count, subs, points_per_series):
    """Largest |fit - ephemeris| over the span (per component, max over all)."""
    worst = 0.0
    for k, (mid, half) in enumerate(spans(subs)):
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
    with open(path, "w") as f:
        f.write("\n".join(lines))


# ---------------------------------------------------------------- fixture

BODY_QUANTITIES = ["sun", "mercury", "venus", "earth", "mars", "jupiter", "saturn",
                   "uranus", "neptune", "pluto", "moon"]


def fixture_dates():
    dates = [WINDOW_FIRST, WINDOW_LAST]
    # Sub-interval boundaries and the points just either side of them.
    for k in range(1, SUB_INTERVALS):
        b = WINDOW_FIRST + k * 2.0 * SUB_HALF
        dates += [b - 0.25, b, b + 0.25]
    # Every 13.3 days or so across the window, off the grid of the records.
    for i in range(31):
        dates.append(WINDOW_FIRST + 0.125 + i * 13.0625)
    dates += [WINDOW_FIRST + 0.001, WINDOW_LAST - 0.001, WINDOW_MIDDLE]
    return sorted(set(d for d in dates if WINDOW_FIRST <= d <= WINDOW_LAST))


def write_fixture(path, de, command):
    lines = ["# Generated by: %s" % command,
             "# Raw JPL DE200 (casacore-data-jpl-de200), evaluated directly from the 32-day records:",
             "# barycentric positions in AU (the Moon barycentric: Earth + geocentric Moon) and, for",
             "# body 3 only, the Earth's barycentric velocity in AU/day (else 0); J2000.0, TDB.",
             "jd_tdb,body,x,y,z,vx,vy,vz"]
    for jd in fixture_dates():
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--tables", help="write the C++ tables to this file")
    parser.add_argument("--fixture", help="write the test fixture to this file")
    parser.add_argument("--de200", default=DE200_PATH, help="casacore table of DE200")
    parser.add_argument("--no-report", action="store_true", help="skip the fit differences")
    args = parser.parse_args()

    de = De200(args.de200)
    bases = {}
    fits = {}
    for name, quantity, n, nr, subs in TABLES:
        if n not in bases:
            bases[n] = ChebyshevBasis(n)
        fits[name] = fit_table(de, quantity, n, subs, bases[n])

    if not args.no_report:
        print("Largest |fit - DE200| over the span (AU; AU/day for the velocity):")
        print("%-22s %4s %4s %12s %12s" % ("table", "N", "Nr", "full", "reduced"))
        for name, quantity, n, nr, subs in TABLES:
            points = 4000 if subs == 1 else 800
            full = max_difference(de, quantity, fits[name], n, n, subs, points)
            reduced = max_difference(de, quantity, fits[name], n, nr, subs, points)
            print("%-22s %4d %4d %12.3e %12.3e" % (name, n, nr, full, reduced))
        sys.stdout.flush()

    if args.tables:
        write_tables(args.tables, fits, args.de200)
    if args.fixture:
        write_fixture(args.fixture, de, "python3 tools/fit_de200.py --fixture tests/ephemeris/data/de200_positions.csv")


if __name__ == "__main__":
    main()
