#!/bin/sh
# Regeneration check of the shipped editions and their references.
#
# 1. Fits the editions of 1961 to 2059 to JPL DE405 again, several at a time
#    (tools/fit_edition.py, which prints every table's error and refuses an
#    edition that misses a limit), and fails if any is refused or differs by
#    one byte from data/editions/edition-YYYY.ate.
# 2. Regenerates the ERFA references of the edition sessions
#    (tests/e2e/data/edition_2027_reference.csv, editions_july_reference.csv
#    and one_run_reference.csv, tools/edition_reference.py on the raw DE405
#    and DE200) and fails on any difference.
# 3. Checks that the tool refuses a year without an ephemeris (2060).
# 4. Runs a copy of the program without the shipped editions beside it: with
#    an empty cache, astrotab --year 2027 fits the edition on first use, and
#    the file is the shipped one, byte for byte.
# Needs python3-casacore, python3-numpy, python3-erfa and casacore-data-jpl-de405.
# Usage: tools/check_editions.sh [BUILD]   (from any directory; BUILD is a
#        build folder holding astrotab, default: a fresh build of it)
#        JOBS=N sets how many fits run at once (default 6).

set -u
root=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
jobs=${JOBS:-6}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM
status=0

same() {  # GENERATED COMMITTED
  if cmp -s "$1" "$root/$2"; then
    echo "check_editions: $2 matches its regeneration."
  else
    echo "check_editions: FAILED: $2 differs from its regeneration." >&2
    status=1
  fi
}

# 1. Every edition, in parallel; each fit's report in its own log.
mkdir "$tmp/editions" "$tmp/logs"
years=$(seq 1961 2059)
echo "$years" | xargs -P "$jobs" -I YEAR sh -c \
  '"$1" "$2/tools/fit_edition.py" --year YEAR --source de405 --edition "$3/editions/edition-YEAR.ate" \
     > "$3/logs/YEAR.log" 2>&1 || echo "exit $?" >> "$3/logs/YEAR.log"' sh "$python" "$root" "$tmp"
differing=""
for year in $years; do
  file=edition-$year.ate
  if grep -q '^exit ' "$tmp/logs/$year.log"; then
    echo "check_editions: FAILED: the edition of $year was not fitted:" >&2
    tail -n 3 "$tmp/logs/$year.log" >&2
    status=1
  elif ! cmp -s "$tmp/editions/$file" "$root/data/editions/$file"; then
    differing="$differing $year"
  fi
done
if [ -n "$differing" ]; then
  echo "check_editions: FAILED: these editions differ from data/editions:$differing" >&2
  status=1
else
  echo "check_editions: the 99 editions in data/editions match their regeneration."
fi
# The worst figures of all the fits (seen from the Earth), for the record.
noted=$(grep -l '(\*)' "$tmp"/logs/*.log 2>/dev/null | sed 's|.*/||; s|\.log$||' | tr '\n' ' ')
[ -n "$noted" ] && echo "check_editions: the Moon's reduced series is above 1\" (below 1.1\") in: $noted"

# 2. The references.
if "$python" "$root/tools/edition_reference.py" --year 2027 > "$tmp/reference.csv"; then
  same "$tmp/reference.csv" tests/e2e/data/edition_2027_reference.csv
else
  echo "check_editions: FAILED: tools/edition_reference.py did not run" >&2
  status=1
fi
if "$python" "$root/tools/edition_reference.py" --july-first > "$tmp/july.csv"; then
  same "$tmp/july.csv" tests/e2e/data/editions_july_reference.csv
else
  echo "check_editions: FAILED: tools/edition_reference.py --july-first did not run" >&2
  status=1
fi
if "$python" "$root/tools/edition_reference.py" --one-run > "$tmp/one_run.csv"; then
  same "$tmp/one_run.csv" tests/e2e/data/one_run_reference.csv
else
  echo "check_editions: FAILED: tools/edition_reference.py --one-run did not run" >&2
  status=1
fi

# 3. A year outside 1961 .. 2059 is no edition (exit 1, one line, no file).
"$python" "$root/tools/fit_edition.py" --year 2060 --edition "$tmp/edition-2060.ate" 2>"$tmp/2060.txt"
refused=$?
if [ "$refused" -eq 1 ] && [ "$(wc -l < "$tmp/2060.txt")" -eq 1 ] && [ ! -e "$tmp/edition-2060.ate" ]; then
  echo "check_editions: the year 2060 is refused in one line."
else
  echo "check_editions: FAILED: tools/fit_edition.py --year 2060 gave status $refused" >&2
  status=1
fi

# 4. The program's own fit on first use, by a copy without the editions.
build=${1:-}
if [ -z "$build" ]; then
  build=$tmp/build
  if ! { cmake -S "$root" -B "$build" -DASTRO_BUILD_TESTS=OFF -DASTRO_BUILD_BENCHMARKS=OFF >/dev/null &&
         cmake --build "$build" -j"$jobs" --target astrotab >/dev/null; }; then
    echo "check_editions: FAILED: the build of astrotab" >&2
    exit 1
  fi
fi
mkdir -p "$tmp/bin"
cp "$build/astrotab" "$tmp/bin/astrotab"
out=$(printf '\033[21~' | XDG_CACHE_HOME="$tmp/fresh" "$tmp/bin/astrotab" --year 2027 2>"$tmp/progress.txt") &&
  echo "$out" | grep -q 'Astrotabulator for the year 2027' &&
  grep -q 'fitting the edition for 2027 to JPL DE405' "$tmp/progress.txt" &&
  cmp -s "$tmp/fresh/astrotabulator/edition-2027.ate" "$root/data/editions/edition-2027.ate" &&
  [ "$(ls -A "$tmp/fresh/astrotabulator")" = "edition-2027.ate" ] &&
  echo "check_editions: astrotab --year 2027 without the shipped editions fits the same bytes on first use." || {
    echo "check_editions: FAILED: astrotab --year 2027 fitting on first use" >&2
    cat "$tmp/progress.txt" >&2
    status=1
  }
exit $status
