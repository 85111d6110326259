#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (-fsanitize=fuzzer,
# address,undefined) in build-fuzz/ and runs each for a bounded time,
# starting from its seed corpus in fuzz/corpus/<target>/ (the seeds are
# copied; new inputs stay in a scratch folder). Fails on any finding: a
# crash, a sanitizer report, a failed property, a timeout or a leak.
# Usage: fuzz/run_all.sh [seconds per target, default 20] [build folder]
# To replay a finding: build-fuzz/fuzz/<target> /absolute/path/of/the/input
# (the targets that write files work in a folder of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${2:-build-fuzz}
jobs=${ASTRO_JOBS:-6}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DASTRO_BUILD_FUZZERS=ON -DASTRO_BUILD_TESTS=OFF -DASTRO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"  # the targets that write files make their folders here

status=0
printf '%-28s %12s %8s %s\n' target executions corpus result
for source in fuzz/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  [ "$target" = fuzz_support ] && continue
  corpus="$scratch/corpus-$target"
  mkdir -p "$corpus"
  cp fuzz/corpus/"$target"/* "$corpus"/
  log="$scratch/$target.log"
  result=ok
  if ! (cd "$scratch" && "$OLDPWD/$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$scratch/$target-" "$corpus") >"$log" 2>&1; then
    result=FINDING
    status=1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%-28s %12s %8s %s\n' "$target" "${executions:-?}" "$(ls "$corpus" | wc -l)" "$result"
  if [ "$result" != ok ]; then
    grep -E 'property failed|ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
    for artifact in "$scratch/$target"-*; do
      [ -f "$artifact" ] || continue
      mkdir -p fuzz/findings && cp "$artifact" fuzz/findings/ && echo "kept fuzz/findings/$(basename "$artifact")" >&2
    done
  fi
done
exit $status
