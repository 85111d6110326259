#!/bin/sh
# Regeneration check of the built-in tables.
#
# Regenerates src/ephemeris/coefficient_tables.cpp and the test fixture
# tests/ephemeris/data/de200_positions.csv from JPL DE200
# (tools/fit_edition.py, in the mode that makes the built-in 1990 tables), and
# src/ephemeris/delta_t_table.cpp from tools/data/delta_t.csv
# (tools/make_delta_t_table.py), into temporary files, and fails (exit
# status 1) if any differs from the committed file.
# Needs the Debian packages python3-casacore, python3-numpy and
# casacore-data-jpl-de200.
# Usage: tools/check_tables.sh   (from any directory)

set -u
root=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM

if ! "$python" "$root/tools/fit_edition.py" --tables "$tmp/coefficient_tables.cpp" \
     --fixture "$tmp/de200_positions.csv"; then
  echo "check_tables: FAILED: tools/fit_edition.py did not run (are python3-casacore and casacore-data-jpl-de200 installed?)" >&2
  exit 1
fi
if ! "$python" "$root/tools/make_delta_t_table.py" "$tmp/delta_t_table.cpp"; then
  echo "check_tables: FAILED: tools/make_delta_t_table.py did not run" >&2
  exit 1
fi

status=0
for pair in "coefficient_tables.cpp:src/ephemeris/coefficient_tables.cpp:tools/fit_edition.py --tables src/ephemeris/coefficient_tables.cpp --fixture tests/ephemeris/data/de200_positions.csv" \
            "de200_positions.csv:tests/ephemeris/data/de200_positions.csv:tools/fit_edition.py --tables src/ephemeris/coefficient_tables.cpp --fixture tests/ephemeris/data/de200_positions.csv" \
            "delta_t_table.cpp:src/ephemeris/delta_t_table.cpp:tools/make_delta_t_table.py"; do
  generated=$tmp/${pair%%:*}
  rest=${pair#*:}
  committed=${rest%%:*}
  command=${rest#*:}
  if cmp -s "$generated" "$root/$committed"; then
    echo "check_tables: $committed matches its regeneration."
  else
    echo "check_tables: FAILED: $committed differs from what ${command%% *} generates:" >&2
    diff -u "$root/$committed" "$generated" | head -n 40 >&2
    echo "check_tables: regenerate it with: /usr/bin/python3 $command" >&2
    status=1
  fi
done
exit $status
