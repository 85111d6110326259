#!/bin/sh
# Regeneration check of the committed 2027 edition and its reference.
#
# 1. Fits the 2027 edition to JPL DE405 (tools/fit_de200.py, which prints the
#    fit error of every table beside the 1990 tables') and fails if it differs
#    by one byte from tests/ephemeris/data/edition-2027.ate.
# 2. Regenerates tests/e2e/data/edition_2027_reference.csv (ERFA on the raw
#    DE405, tools/edition_reference.py) and fails on any difference.
# 3. Checks that the tool refuses a fit worse than ten times the 1990 one
#    (2030) and a year without an ephemeris (2060).
# 4. Builds the program in a fresh folder with the edition generated at build
#    time (-DASTRO_EDITION_YEARS=2027), checks that file against the committed
#    one too, and runs the edition tests: the 2027 sessions against the
#    reference, the edition file checks, and --year 2027 with that build's
#    edition in a cache, then with an empty cache (fitted on first use).
# Needs python3-casacore, python3-erfa and casacore-data-jpl-de405.
# Usage: tools/check_editions.sh   (from any directory)

set -u
root=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM
status=0
edition=tests/ephemeris/data/edition-2027.ate
reference=tests/e2e/data/edition_2027_reference.csv

same() {  # GENERATED COMMITTED
  if cmp -s "$1" "$root/$2"; then
    echo "check_editions: $2 matches its regeneration."
  else
    echo "check_editions: FAILED: $2 differs from its regeneration." >&2
    status=1
  fi
}

if "$python" "$root/tools/fit_de200.py" --year 2027 --edition "$tmp/edition-2027.ate"; then
  same "$tmp/edition-2027.ate" "$edition"
else
  echo "check_editions: FAILED: tools/fit_de200.py --year 2027 did not run or refused the edition" >&2
  status=1
fi

if "$python" "$root/tools/edition_reference.py" --year 2027 > "$tmp/reference.csv"; then
  same "$tmp/reference.csv" "$reference"
else
  echo "check_editions: FAILED: tools/edition_reference.py did not run" >&2
  status=1
fi

# The refusal: 2030's Saturn table misses ten times the 1990 error (exit 3,
# with the figures); a year outside 1961 .. 2059 is no edition (exit 1).
"$python" "$root/tools/fit_de200.py" --year 2030 --edition "$tmp/edition-2030.ate" >/dev/null 2>"$tmp/refused.txt"
refused=$?
if [ "$refused" -eq 3 ] && grep -q 'kSaturnTable full' "$tmp/refused.txt" && [ ! -e "$tmp/edition-2030.ate" ]; then
  echo "check_editions: the 2030 edition is refused with its figures."
else
  echo "check_editions: FAILED: tools/fit_de200.py --year 2030 gave status $refused without the refusal" >&2
  status=1
fi
if "$python" "$root/tools/fit_de200.py" --year 2060 --edition "$tmp/edition-2060.ate" 2>/dev/null; then
  echo "check_editions: FAILED: tools/fit_de200.py accepted the year 2060" >&2
  status=1
fi

build=$tmp/build
if cmake -S "$root" -B "$build" -DASTRO_EDITION_YEARS=2027 -DASTRO_BUILD_BENCHMARKS=OFF >/dev/null &&
   cmake --build "$build" -j6 --target editions astrotab star1_cat test_e2e test_ephemeris >/dev/null; then
  same "$build/editions/edition-2027.ate" "$edition"
  mkdir -p "$tmp/cache/astrotabulator"
  cp "$build/editions/edition-2027.ate" "$tmp/cache/astrotabulator/"
  if ! "$build/tests/e2e/test_e2e" --gtest_brief=1 --gtest_filter='EditionSession.*' ||
     ! "$build/tests/ephemeris/test_ephemeris" --gtest_brief=1 --gtest_filter='Edition*'; then
    echo "check_editions: FAILED: the edition tests" >&2
    status=1
  fi
  # The program itself finds the build's edition by --year.
  out=$(printf '\033[21~' | XDG_CACHE_HOME="$tmp/cache" "$build/astrotab" --year 2027) &&
    echo "$out" | grep -q 'Astrotabulator for the year 2027' &&
    echo "check_editions: astrotab --year 2027 runs with the generated edition." || {
      echo "check_editions: FAILED: astrotab --year 2027 with the generated edition" >&2
      status=1
    }
  # And fits it on first use into an empty cache, saying so on standard error.
  out=$(printf '\033[21~' | XDG_CACHE_HOME="$tmp/fresh" "$build/astrotab" --year 2027 2>"$tmp/progress.txt") &&
    echo "$out" | grep -q 'Astrotabulator for the year 2027' &&
    grep -q 'fitting the edition for 2027 to JPL DE405' "$tmp/progress.txt" &&
    cmp -s "$tmp/fresh/astrotabulator/edition-2027.ate" "$root/$edition" &&
    echo "check_editions: astrotab --year 2027 fits the edition on first use, the same bytes." || {
      echo "check_editions: FAILED: astrotab --year 2027 fitting on first use" >&2
      cat "$tmp/progress.txt" >&2
      status=1
    }
else
  echo "check_editions: FAILED: the build with -DASTRO_EDITION_YEARS=2027" >&2
  status=1
fi
exit $status
