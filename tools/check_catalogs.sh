#!/bin/sh
# Regeneration check of the catalog files and their inputs.
#
# Regenerates into a temporary folder, and fails (exit status 1) on any byte
# difference from what is committed:
#   tools/data/radio_sources.csv      tools/extract_radio_sources.py (casacore table)
#   tools/data/messier_catalog.csv    tools/make_messier_csv.py (tools/data/messier.csv)
#   tests/catalog/data/catalog_places.csv  tools/catalog_reference.py (ERFA on DE200)
# then builds STAR1.CAT, RADIO1.CAT and MESSIER.CAT in a fresh build folder
# and compares their SHA-256 with tools/data/catalog_files.sha256.
# Needs cmake and g++, and the Debian packages python3-casacore,
# casacore-data-sources, casacore-data-jpl-de200 and python3-erfa.
# Usage: tools/check_catalogs.sh           (from any directory)
#        tools/check_catalogs.sh --update  (rewrites the SHA-256 list from a fresh build)

set -u
root=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
jobs=${JOBS:-6}
manifest=$root/tools/data/catalog_files.sha256
catalogs="STAR1.CAT RADIO1.CAT MESSIER.CAT"
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM
status=0

# compare GENERATED COMMITTED COMMAND
compare() {
  if cmp -s "$1" "$root/$2"; then
    echo "check_catalogs: $2 matches its regeneration."
  else
    echo "check_catalogs: FAILED: $2 differs from what $3 generates:" >&2
    diff -u "$root/$2" "$1" | head -n 40 >&2
    echo "check_catalogs: regenerate it with: $3" >&2
    status=1
  fi
}

if [ "${1:-}" != "--update" ]; then
  if "$python" "$root/tools/extract_radio_sources.py" "$tmp/radio_sources.csv"; then
    compare "$tmp/radio_sources.csv" tools/data/radio_sources.csv "/usr/bin/python3 tools/extract_radio_sources.py"
  else
    echo "check_catalogs: FAILED: tools/extract_radio_sources.py did not run (are python3-casacore and casacore-data-sources installed?)" >&2
    status=1
  fi
  if "$python" "$root/tools/make_messier_csv.py" "$tmp/messier_catalog.csv"; then
    compare "$tmp/messier_catalog.csv" tools/data/messier_catalog.csv "/usr/bin/python3 tools/make_messier_csv.py"
  else
    echo "check_catalogs: FAILED: tools/make_messier_csv.py did not run" >&2
    status=1
  fi
  if "$python" "$root/tools/catalog_reference.py" >"$tmp/catalog_places.csv"; then
    compare "$tmp/catalog_places.csv" tests/catalog/data/catalog_places.csv \
      "/usr/bin/python3 tools/catalog_reference.py > tests/catalog/data/catalog_places.csv"
  else
    echo "check_catalogs: FAILED: tools/catalog_reference.py did not run (python3-erfa, casacore-data-jpl-de200?)" >&2
    status=1
  fi
fi

# The catalog files from a fresh build of the committed inputs.
if ! cmake -S "$root" -B "$tmp/build" -DASTRO_BUILD_TESTS=OFF -DASTRO_BUILD_BENCHMARKS=OFF >"$tmp/cmake.log" 2>&1 ||
   ! cmake --build "$tmp/build" --target catalog_files -j "$jobs" >>"$tmp/cmake.log" 2>&1; then
  cat "$tmp/cmake.log" >&2
  echo "check_catalogs: FAILED: the catalog files could not be built" >&2
  exit 1
fi

if [ "${1:-}" = "--update" ]; then
  {
    echo "# Made by tools/check_catalogs.sh --update: SHA-256 of the catalog files the build writes"
    echo "# (STAR1.CAT from src/catalog/builtin_stars.cpp, the others from tools/data/*.csv)."
    for file in $catalogs; do
      (cd "$tmp/build" && sha256sum "$file")
    done
  } >"$manifest"
  echo "check_catalogs: wrote tools/data/catalog_files.sha256"
  exit 0
fi

for file in $catalogs; do
  expected=$(grep -v '^#' "$manifest" | awk -v f="$file" '$2 == f { print $1 }')
  actual=$(cd "$tmp/build" && sha256sum "$file" | awk '{ print $1 }')
  if [ -n "$expected" ] && [ "$expected" = "$actual" ]; then
    echo "check_catalogs: $file matches tools/data/catalog_files.sha256."
  else
    echo "check_catalogs: FAILED: $file from a fresh build has SHA-256 $actual, tools/data/catalog_files.sha256 says ${expected:-nothing}" >&2
    echo "check_catalogs: if the change is meant, run: tools/check_catalogs.sh --update" >&2
    status=1
  fi
done
exit $status
