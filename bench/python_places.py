#!/usr/bin/env python3
"""Apparent places of Mars from Python: one million from one array call of
the astrotab module, and beside it, when PyEphem (Debian python3-ephem) is
installed, the same apparent places of 100,000 dates in a Python loop.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_places.py [--count N]

Prints the seconds and the microseconds per place of each, and the ratio.
"""

import argparse
import time

import numpy as np

import astrotab


def astrotab_seconds(dates):
    engine = astrotab.Engine()
    engine.place("Mars", dates[:10])  # the editions read once, before the clock starts
    start = time.perf_counter()
    places = engine.place("Mars", dates)
    seconds = time.perf_counter() - start
    assert places.shape == dates.shape
    return seconds


def pyephem_seconds(dates):
    import ephem
    mars = ephem.Mars()
    # ephem counts days from 1899 December 31, 12h.
    offsets = dates - 2415020.0
    start = time.perf_counter()
    out = []
    for d in offsets:
        mars.compute(ephem.Date(d))
        out.append((mars.ra, mars.dec))
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--peer-count", type=int, default=100_000)
    args = parser.parse_args()
    # 2026 January 1 to 2028 December 31 (TDT).
    dates = np.linspace(2461041.5, 2462136.5, args.count)
    seconds = astrotab_seconds(dates)
    print("astrotab: %d places in %.3f s, %.3f us each" % (args.count, seconds, seconds / args.count * 1e6))
    try:
        import ephem  # noqa: F401
    except ImportError:
        print("PyEphem is not installed (python3-ephem): no peer")
        return
    peer_dates = np.linspace(2461041.5, 2462136.5, args.peer_count)
    ours = astrotab_seconds(peer_dates)
    theirs = pyephem_seconds(peer_dates)
    print("same %d dates: astrotab %.4f s, PyEphem loop %.3f s, ratio %.4f"
          % (args.peer_count, ours, theirs, ours / theirs))


if __name__ == "__main__":
    main()
