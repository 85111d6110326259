#!/bin/sh
# Regeneration check of the built-in ephemeris tables.
#
# Regenerates src/ephemeris/coefficient_tables.cpp and the test fixture
# tests/ephemeris/data/de200_positions.csv from JPL DE200 into temporary files
# and fails (exit status 1) if either differs from the committed file.
# Needs the Debian packages python3-casacore and casacore-data-jpl-de200.
# Usage: tools/check_tables.sh   (from any directory)

set -u
root=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM

if ! "$python" "$root/tools/fit_de200.py" --tables "$tmp/coefficient_tables.cpp" \
     --fixture "$tmp/de200_positions.csv"; then
  echo "check_tables: FAILED: tools/fit_de200.py did not run (are python3-casacore and casacore-data-jpl-de200 installed?)" >&2
  exit 1
fi

status=0
for pair in "coefficient_tables.cpp:src/ephemeris/coefficient_tables.cpp" \
            "de200_positions.csv:tests/ephemeris/data/de200_positions.csv"; do
  generated=$tmp/${pair%%:*}
  committed=${pair#*:}
  if cmp -s "$generated" "$root/$committed"; then
    echo "check_tables: $committed matches its regeneration."
  else
    echo "check_tables: FAILED: $committed differs from what tools/fit_de200.py generates:" >&2
    diff -u "$root/$committed" "$generated" | head -n 40 >&2
    echo "check_tables: regenerate it with: python3 tools/fit_de200.py --tables src/ephemeris/coefficient_tables.cpp --fixture tests/ephemeris/data/de200_positions.csv" >&2
    status=1
  fi
done
exit $status
