#!/bin/sh
# The floors of src/ point one way: each folder includes only the folders
# below it. Fails (exit status 1) on an include that points up or sideways.
# Usage: tools/check_layers.sh   (from any directory)

set -u
src=$(cd "$(dirname "$0")/../src" && pwd)
status=0

# allowed FOLDER "FOLDERS IT MAY INCLUDE" (its own always).
allowed() {
  case $1 in
    format) echo "" ;;
    console) echo "format" ;;
    catalog) echo "format console" ;;  # the data part: format only (checked below)
    ephemeris) echo "format catalog" ;;
    reports|physical|riseset|navigation) echo "format console catalog ephemeris physical riseset" ;;
    shell) echo "*" ;;
    *) echo "" ;;
  esac
}

for dir in "$src"/*/; do
  folder=$(basename "$dir")
  may=$(allowed "$folder")
  [ "$may" = "*" ] && continue
  for file in "$dir"*.h "$dir"*.cpp; do
    [ -f "$file" ] || continue
    for included in $(sed -n 's/^#include "\([a-z_]*\)\/.*"/\1/p' "$file" | sort -u); do
      [ "$included" = "$folder" ] && continue
      case " $may " in
        *" $included "*) ;;
        *) echo "check_layers: ${file#$src/} includes $included/" >&2; status=1 ;;
      esac
    done
  done
done

# The catalog's data part writes nothing: it includes no console header.
for file in star_catalog builtin_stars catalog_record catalog_file object_lookup; do
  for ext in h cpp; do
    path="$src/catalog/$file.$ext"
    [ -f "$path" ] || continue
    if grep -q '^#include "console/' "$path"; then
      echo "check_layers: catalog/$file.$ext (catalog data) includes console/" >&2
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

[ $status -eq 0 ] && echo "check_layers: every include points down."
exit $status
