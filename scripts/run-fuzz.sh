#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a while,
# starting from its seeds in fuzz/corpus/<target>/.
#   scripts/run-fuzz.sh [seconds per target, default 20] [target ...]
# Exits non-zero when a target finds a crash, a hang (over 10 s for one
# input) or a sanitizer report; the input lies in build-fuzz/fuzz-artifacts/.
# Installs nothing: scripts/install-deps.sh brings clang and libFuzzer.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-20}
[ $# -gt 0 ] && shift
build=${VANTREL_FUZZ_BUILD:-build-fuzz}

launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVANTREL_FUZZ=ON -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher >/dev/null
targets=${*:-$(cat "$build/fuzz-targets.txt")}
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets

status=0
for t in $targets; do
  found="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t"
  mkdir -p "$found" "$artifacts"
  echo "== $t: $seconds s"
  # New inputs go to the first folder; the seeds in the repository stay as they are.
  if ! QT_QPA_PLATFORM=offscreen "$build/bin/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$found" "fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1; then
    echo "!! $t failed; input and log: $artifacts/ $build/fuzz-$t.log"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$build/fuzz-$t.log" | head -5 || true
    status=1
  else
    grep -E "^stat::number_of_executed_units" "$build/fuzz-$t.log" || true
  fi
done
exit $status
