#!/usr/bin/env bash
# valgrind memcheck of one scripted session that runs every command of the
# program: the initial values dialog (with an answer that is no number),
# the output file opened and closed, the four kinds of positions (and a
# request that is impossible), sidereal time, both tables of the physical
# ephemeris, navigation data of one star and of the whole list, the daily
# configuration, rise and set of the Sun (with its twilight table) and of
# the Moon, Change Catalog with its
# listing and a lookup by number, a command at the pause, the redraw key
# and F10. Fails unless memcheck reports zero errors (definite and indirect
# leaks count as errors) and every table was written.
# Linked dynamically: valgrind sees into the C library's allocator only then.
# Usage: tests/memcheck/run_memcheck.sh [build folder, default build-memcheck]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-memcheck}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASTRO_BUILD_TESTS=OFF -DASTRO_BUILD_BENCHMARKS=OFF \
  -DASTRO_STATIC_PROGRAM=OFF >/dev/null
cmake --build "$build" -j "${ASTRO_JOBS:-6}" --target astrotab star1_cat >/dev/null

F1=$'\eOP' F2=$'\eOQ' F3=$'\eOR' F4=$'\eOS' F5=$'\e[15~' F6=$'\e[17~' F7=$'\e[18~' F8=$'\e[19~' F9=$'\e[20~' F10=$'\e[21~' ALT_F1=$'\e[1;3P'
keys="${F1}${F1}2447892.5
${F2}abc

${F2}52.5
${F3}-1.5
${F4}0.5
${F5}3
${F6}+1
${F7}"
keys+="${F2}memcheck.txt

${F3}${F1}MARS
echo memcheck pause
${F3}${F2}sirius

${F3}${F3}MOON

${F3}${F4}JUPITER

${F3}${F1}EARTH

${F5}${F5}
${F4}MARS
I

${F4}jupiter
R

${F7}SIRIUS

${F7}ALL

${F8}
${F6}SUN
${F1}
${F6}moon

${F9}1
Y
${F3}${F1}150

${F9}nosuch.cat
${ALT_F1}${F2}${F10}"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/STAR1.CAT" "$folder/"
printf '%s' "$keys" > "$folder/keys"
(cd "$folder" && valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
   --errors-for-leak-kinds=definite,indirect --log-file="$folder/memcheck.log" \
   "$OLDPWD/$build/astrotab" < keys > screen 2> errors) || true
summary=$(grep 'ERROR SUMMARY' "$folder/memcheck.log" | tail -1)
echo "memcheck: ${summary#*== }"
status=0
for title in "Initial Values" "Output file memcheck.txt created." "Apparent Places of MARS" \
             "Astrometric Places of SIRIUS" "Heliocentric Coordinates of MOON" \
             "Barycentric Coordinates of JUPITER" "Impossible coordinate request" "Sidereal Times for Longitude" \
             "Physical Ephemeris of MARS" "Physical Ephemeris of JUPITER" "Celestial Navigation Data for" \
             "Geocentric Configurations for" "Topocentric Ephemeris of SUN" "Times of Twilight" "Topocentric Ephemeris of MOON" "Catalog File STAR1.CAT" "Apparent Places of DEL  CRU" "Error opening catalog file: nosuch.cat" \
             "Output file memcheck.txt closed." "memcheck pause" "End of Astrotabulator"; do
  if ! grep -qF "$title" "$folder/screen"; then
    echo "memcheck: the session did not show [$title]" >&2
    status=1
  fi
done
case $summary in
  *"ERROR SUMMARY: 0 errors"*) ;;
  *) cat "$folder/memcheck.log" >&2; status=1 ;;
esac
exit $status
