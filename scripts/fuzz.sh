#!/usr/bin/env bash
# Fuzzes the program's readers of typed and stored text (numbers, dates, TAB-joined lists,
# pasted blocks, the stored plant period and year) with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [SECONDS]   each harness SECONDS long (default 60)
# The seeds in fuzz/corpus/NAME are read, not written; what the fuzzer finds is kept in
# build-fuzz/found/NAME, an input that breaks a harness in build-fuzz/crashes (add it to
# fuzz/corpus/NAME once mended). Exits non-zero when a harness broke.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
fi
cmake --build build-fuzz -j "$(nproc)" >/dev/null
mkdir -p build-fuzz/crashes
status=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "build-fuzz/found/$name"
  if build-fuzz/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="build-fuzz/crashes/$name-" "build-fuzz/found/$name" "$corpus" \
       >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$name.log" | grep -o '[0-9]*$') inputs, no fault"
  else
    echo "fuzz $name: FAULT, see build-fuzz/$name.log and build-fuzz/crashes/"
    status=1
  fi
done
exit $status
