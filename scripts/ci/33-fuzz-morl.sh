#!/usr/bin/env bash
# Fuzzes the grid presets' reader of morl_qs.xml (groups, tabs and entries into a preset row
# within its capacities, codes that must be plain digits, names cut to their fields) for a
# bounded time under the address and undefined-behaviour sanitizers: clang and libFuzzer, a
# project of its own in tests/extlibs/fuzz. Seeds are a few small files written here; any finding
# fails the stage and leaves its input in the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${QEL_BUILD_DIR:-build}-fuzz-morl"
seconds="${QEL_FUZZ_SECONDS:-30}"
clangxx=$(command -v clang++ || command -v clang++-16 || command -v clang++-15 || command -v clang++-14 || true)
if [ -z "$clangxx" ]; then
  echo "33-fuzz-morl: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

cmake -S tests/extlibs/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clangxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${QEL_JOBS:-4}"

corpus="$build/corpus"
mkdir -p "$corpus" "$build/tmp"
printf '<morl><group code="200001" name="a"><tab code="300001" name="b"><entry code="400001" name="c" title="d"/></tab></group></morl>' \
  >"$corpus/one.xml"
printf '<?xml version="1.0" encoding="GBK"?><morl><group code="12a"><tab code="1"><entry code="../x"/></tab></group><group code="9"><tab code="99999999999"/></group></morl>' \
  >"$corpus/bad-codes.xml"
printf '<morl><group code="1" name="%0100d"><tab code="2"><entry code="3" name="\xb0' 0 >"$corpus/truncated.xml"

(cd "$build" && TMPDIR="$build/tmp" ./fuzz_morl -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="./" -print_final_stats=1 corpus 2>fuzz_morl.log) || {
  tail -n 60 "$build/fuzz_morl.log"
  echo "33-fuzz-morl failed: see $build/fuzz_morl.log and the crash file beside it" >&2
  exit 1
}
grep -E "^stat::number_of_executed_units" "$build/fuzz_morl.log" | tail -n 1
