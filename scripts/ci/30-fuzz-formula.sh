#!/usr/bin/env bash
# Fuzzes the formula engine (formula file reader, compiler, calculation) for a bounded time under
# the address and undefined-behaviour sanitizers: clang and libFuzzer, a project of its own in
# tests/vandel/fuzz. Seeds are the blocks of the shipped formula file; any finding fails the stage
# and leaves its input in the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${QEL_BUILD_DIR:-build}-fuzz-formula"
seconds="${QEL_FUZZ_SECONDS:-60}"

cxx=""
for c in clang++ clang++-16 clang++-15 clang++-14; do
  if command -v "$c" >/dev/null; then cxx=$(command -v "$c"); break; fi
done
if [ -z "$cxx" ]; then
  echo "30-fuzz-formula: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

cmake -S tests/vandel/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${QEL_JOBS:-4}"

corpus="$build/corpus"
mkdir -p "$corpus" "$build/tmp"
awk -v dir="$corpus" '/^#FORMULA/ { n++; f = sprintf("%s/seed%03d.fml", dir, n); on = 1 }
  on { print > f }
  /^#END/ { if (on) close(f); on = 0 }' extlibs/vandel/formulas/system.fml

TMPDIR="$build/tmp" "$build/fuzz_formulas" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict=tests/vandel/fuzz/formulas.dict -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
rm -rf "$build/tmp"
