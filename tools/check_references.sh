#!/bin/sh
# Regeneration check of the committed ERFA reference fixtures.
#
# Runs every reference tool into a temporary folder and fails (exit status 1)
# if a fixture differs from the committed one. Needs the Debian packages
# python3-erfa, python3-casacore, casacore-data-jpl-de200 and casacore-data-jpl-de405.
# Usage: tools/check_references.sh   (from any directory)

set -u
root=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM
status=0

# compare GENERATED COMMITTED: one fixture against its regeneration. The
# "made by" line names the folder it was written to, so it is left out.
compare() {
  grep -v '^# made by:' "$1" > "$1.body"
  grep -v '^# made by:' "$root/$2" > "$tmp/committed.body"
  if cmp -s "$1.body" "$tmp/committed.body"; then
    echo "check_references: $2 matches its regeneration."
  else
    echo "check_references: FAILED: $2 differs from its regeneration:" >&2
    diff -u "$tmp/committed.body" "$1.body" | head -n 20 >&2
    status=1
  fi
}

# The place reduction and sidereal time references (one tool, several files).
mkdir "$tmp/ephemeris"
if "$python" "$root/tools/erfa_reference.py" --out "$tmp/ephemeris" >/dev/null 2>&1; then
  for file in "$root"/tests/ephemeris/data/erfa_*.csv; do
    name=$(basename "$file")
    compare "$tmp/ephemeris/$name" "tests/ephemeris/data/$name"
  done
else
  echo "check_references: FAILED: tools/erfa_reference.py did not run" >&2
  status=1
fi

# The exact transits, rises and sets of the rise and set tests.
mkdir "$tmp/riseset"
if "$python" "$root/tools/riseset_reference.py" --out "$tmp/riseset" >/dev/null 2>&1; then
  for name in riseset_cases.csv riseset_events.csv riseset_table_cases.csv riseset_table_lines.csv \
      riseset_table_events.csv; do
    compare "$tmp/riseset/$name" "tests/riseset/data/$name"
  done
else
  echo "check_references: FAILED: tools/riseset_reference.py did not run" >&2
  status=1
fi

# The observed places of the horizon table's tests.
mkdir "$tmp/horizon"
if "$python" "$root/tools/horizon_reference.py" --out "$tmp/horizon" >/dev/null 2>&1; then
  for name in horizon_cases.csv horizon_reference.csv; do
    compare "$tmp/horizon/$name" "tests/e2e/data/$name"
  done
else
  echo "check_references: FAILED: tools/horizon_reference.py did not run" >&2
  status=1
fi

# Tools that write one fixture to standard output: "tool fixture [options]"
# per line; fixtures of the same name go to folders of their own.
while read -r tool fixture options; do
  [ -z "$tool" ] && continue
  mkdir -p "$tmp/$(dirname "$fixture")"
  out="$tmp/$fixture"
  # shellcheck disable=SC2086  # the options are words
  if "$python" "$root/$tool" $options > "$out"; then
    compare "$out" "$fixture"
  else
    echo "check_references: FAILED: $tool did not run" >&2
    status=1
  fi
done <<LIST
tools/report_reference.py tests/e2e/data/report_reference.csv
tools/daily_configuration_reference.py tests/e2e/data/daily_configuration_reference.csv
tools/navigation_reference.py tests/navigation/data/navigation_reference.csv
tools/sight_reference.py tests/navigation/data/sight_reference.csv --table sights
tools/sight_reference.py tests/navigation/data/fix_reference.csv --table fixes
tools/sight_reference.py tests/navigation/data/refraction_reference.csv --table refraction
tools/sight_reference.py tests/navigation/data/engine_sight_reference.csv --table engine_sights
tools/sight_reference.py tests/navigation/data/engine_fix_reference.csv --table engine_fixes
tools/physical_reference.py tests/physical/data/physical_reference.csv
tools/physical_reference.py tests/e2e/data/physical_reference.csv --session
tools/phases_reference.py tests/physical/data/phases_reference.csv --year 2027
LIST

exit $status
