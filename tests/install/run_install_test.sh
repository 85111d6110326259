#!/bin/sh
# Installs the library from a build folder into a fresh prefix (and the
# manual page, which must read with man -l), builds the
# program of tests/install/consumer against it with find_package, runs it and
# compares its place of Mars with the ERFA reference of the F3 sessions
# (tests/e2e/data/report_reference.csv, 1990 January 1): within 1e-6 hour and
# 1e-5 degree (0.05").
# Usage: tests/install/run_install_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The manual page is installed where man finds it, and reads as one.
page="$work/prefix/share/man/man1/astrotab.1"
[ -f "$page" ] || { echo "FAILED: no manual page astrotab(1) in share/man/man1"; exit 1; }
if command -v man >/dev/null; then
  man -l "$page" 2>&1 | grep -q "astrotab COMMAND" || { echo "FAILED: man cannot read astrotab.1"; exit 1; }
fi
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
got=$("$work/consumer/consumer")
expected=$(grep '^mars_apparent,2447892.5,' "$here/../e2e/data/report_reference.csv" | cut -d, -f3,4 | tr , ' ')
echo "installed library: $got"
echo "ERFA reference:    $expected"
echo "$got $expected" | awk '{
  dra = $1 - $3; if (dra < 0) dra = -dra
  ddec = $2 - $4; if (ddec < 0) ddec = -ddec
  if (dra > 1e-6 || ddec > 1e-5) { print "FAILED: the installed library gives another place"; exit 1 }
  print "install test: the installed library computes the place"
}'
