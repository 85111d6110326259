#!/usr/bin/env bash
# The soak test: a few thousand random sessions through the sanitizer build
# of the program (tests/soak/soak.py says what each run gets and must show).
# Usage: tests/soak/run_soak.sh [runs, default 6000] [build folder, default build-sanitize]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-6000}
build=${2:-build-sanitize}
if [ ! -x "$build/astrotab" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DASTRO_SANITIZE=ON -DCMAKE_CXX_FLAGS=-Werror >/dev/null
fi
cmake --build "$build" -j "${ASTRO_JOBS:-6}" --target astrotab star1_cat >/dev/null
exec python3 tests/soak/soak.py --binary "$build/astrotab" --catalog "$build/STAR1.CAT" --runs "$runs" \
  --jobs "${ASTRO_SOAK_JOBS:-4}" --seed "${ASTRO_SOAK_SEED:-1}"
