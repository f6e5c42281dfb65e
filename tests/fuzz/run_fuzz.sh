#!/bin/sh
# Builds the fuzz targets with clang and the fuzzing engine, then fuzzes each
# pass for a while from seeds gathered from the tests, with its dictionary.
# Usage: tests/fuzz/run_fuzz.sh [seconds per target] [build folder] [work folder]
# The growing corpora stay in the work folder (so a long campaign can go on
# where the last left off); findings are written there as TOOL-crash-*,
# TOOL-timeout-*, TOOL-leak-*: keep each, once mended, in regressions/TOOL/.
# The status is 1 when any target found something. With KZ_FUZZ_RUNS set,
# each target stops after that many runs too, from the fixed seed 1.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${2:-$root/build-fuzz}
work=${3:-$build/fuzz-work}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKZ_FUZZ=ON -DKZ_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" >/dev/null
cmake --build "$build" --target fuzz_cp8 fuzz_cg8 fuzz_co8 fuzz_ca8
mkdir -p "$work"
python3 "$here/make_seeds.py" "$root" "$work/seeds"

runs=""
[ -n "${KZ_FUZZ_RUNS:-}" ] && runs="-runs=$KZ_FUZZ_RUNS -seed=1"

found=0
for tool in cp8 cg8 co8 ca8; do
  mkdir -p "$work/corpus/$tool"
  echo "fuzzing $tool for $seconds s"
  # -close_fd_mask=3: the tools' messages on bad input are their normal
  # answer; the engine's own report still goes to the log.
  if ! "$build/bin/fuzz_$tool" $runs -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -max_len=8192 -close_fd_mask=3 -dict="$here/dict/$tool.dict" \
      -artifact_prefix="$work/$tool-" "$work/corpus/$tool" "$work/seeds/$tool" \
      "$here/regressions/$tool" >"$work/$tool.log" 2>&1; then
    found=1
    echo "fuzz_$tool found something:"
    tail -n 40 "$work/$tool.log"
  fi
  grep -E '^(#[0-9]+\s+DONE|Done [0-9]+ runs)' "$work/$tool.log" | tail -n 1 || true
done
exit $found
