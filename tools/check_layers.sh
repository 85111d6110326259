#!/bin/sh
# The floors of src/ point one way: each folder includes only the folders
# below it. Fails (exit status 1) on an include that points up or sideways.
# Usage: tools/check_layers.sh   (from any directory)
#
#   format/                        texts, dates, constants
#   console/                       the screen, keys, records, output file
#   ephemeris/ catalog/ physical/  the library: never the console, never a
#   riseset/ navigation/           front end; its public headers are
#                                  include/astrotab/, which include only
#                                  each other
#   tables/                        the tables the menu and the command line
#                                  share: the library and format, never
#                                  the console
#   drawing/                       cairo's SVG, PDF and PNG and the fonts
#                                  (format at most), for the front ends
#   menu/ cli/ almanac/ charts/    the library, the tables, the console,
#   (and the other front ends)     format; almanac/ and charts/ also drawing/
#   shell/                         everything

set -u
root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/src"
status=0

library="ephemeris catalog physical riseset navigation"

# allowed FOLDER "FOLDERS IT MAY INCLUDE" (its own always; "astrotab" is
# include/astrotab, the library's public headers).
allowed() {
  case $1 in
    format) echo "" ;;
    console) echo "format" ;;
    ephemeris|catalog|physical|riseset|navigation) echo "astrotab format $library" ;;
    tables) echo "astrotab format $library" ;;
    drawing) echo "format" ;;
    menu|cli) echo "astrotab format console tables $library" ;;
    almanac|charts) echo "astrotab format console tables drawing $library" ;;
    shell) echo "*" ;;
    *) echo "astrotab format console $library" ;;  # any other front end
  esac
}

includes() {
  sed -n 's/^#include "\([a-z_]*\)\/.*"/\1/p' "$1" | sort -u
}

for dir in "$src"/*/; do
  folder=$(basename "$dir")
  may=$(allowed "$folder")
  [ "$may" = "*" ] && continue
  for file in "$dir"*.h "$dir"*.cpp; do
    [ -f "$file" ] || continue
    for included in $(includes "$file"); do
      [ "$included" = "$folder" ] && continue
      case " $may " in
        *" $included "*) ;;
        *) echo "check_layers: ${file#$src/} includes $included/" >&2; status=1 ;;
      esac
    done
  done
done

# The public headers stand alone: they include each other and the standard
# library, nothing of src/.
for file in "$root"/include/astrotab/*.h; do
  [ -f "$file" ] || continue
  for included in $(includes "$file"); do
    if [ "$included" != "astrotab" ]; then
      echo "check_layers: include/astrotab/$(basename "$file") includes $included/" >&2
      status=1
    fi
  done
done

# The library keeps no process-wide mutable state: no namespace-scope
# variable that is not const (constexpr, constinit const) in its sources.
for folder in $library; do
  for file in "$src/$folder"/*.cpp "$src/$folder"/*.h; do
    [ -f "$file" ] || continue
    # A line at the left margin (namespace scope) that declares a variable:
    # a type, a name and "=" or ";" or "{", and no parenthesis of a function.
    found=$(grep -nE '^(static |inline |extern )?[A-Za-z_][A-Za-z0-9_:<>, ]* [A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])*( *=.*| *\{.*|;)$' "$file" |
            grep -vE '^[0-9]+:(const |constexpr |static constexpr |inline constexpr |static const |extern const |constinit const |using |typedef |namespace |struct |class |enum |return |template)' |
            grep -v '(' || true)
    if [ -n "$found" ]; then
      echo "$found" | sed "s|^|check_layers: ${file#$src/}:|; s|\$| (a mutable variable at namespace scope)|" >&2
      status=1
    fi
  done
done

# The library writes nothing: no console header, no standard output or error.
for folder in $library; do
  for file in "$src/$folder"/*.cpp "$src/$folder"/*.h; do
    [ -f "$file" ] || continue
    if grep -nE 'std::(cout|cerr|printf|puts)|[^a-z_](printf|fprintf|puts|fputs) *\(' "$file" >/dev/null; then
      echo "check_layers: ${file#$src/} writes to a stream" >&2
      status=1
    fi
  done
done

# No command uses another command's report, only its astronomy.
for file in "$src"/*/*.h "$src"/*/*.cpp; do
  case $file in "$src"/shell/*) continue ;; esac
  own=$(basename "$file" | sed 's/\.\(h\|cpp\)$//')
  if grep -n '^#include "[a-z_]*/[a-z_]*_report\.h"' "$file" | grep -v "/${own}\.h\"" >/dev/null; then
    echo "check_layers: ${file#$src/} includes another command's report" >&2
    status=1
  fi
done

[ $status -eq 0 ] && echo "check_layers: every include points down; the library holds no mutable state and writes nothing."
exit $status
