#!/usr/bin/env bash
# Fuzzes the layout-file loader (the ".sp" header and steps into the area tree, the area keys,
# the layout and the flattening for saving), and the raw outside inputs of the views and the frame
# (the data-copy block, the switch-bar value, the local link's frames), for a bounded time under the address and
# undefined-behaviour sanitizers: clang and libFuzzer, a project of its own in tests/units/fuzz.
# Seeds are a few small layouts written here; any finding fails the stage and leaves its input in
# the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${QEL_BUILD_DIR:-build}-fuzz-layout"
seconds="${QEL_FUZZ_SECONDS:-30}"
clangxx=$(command -v clang++ || command -v clang++-16 || command -v clang++-15 || command -v clang++-14 || true)
if [ -z "$clangxx" ]; then
  echo "32-fuzz-layout: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

cmake -S tests/units/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clangxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${QEL_JOBS:-4}"

corpus="$build/corpus"
mkdir -p "$corpus" "$build/tmp"
printf '[DEAFULTGP]\r\nName=a\r\n' >"$corpus/only-header.sp"
printf '[DEAFULTGP]\r\nUnitNum=3\r\nAutoSize=1\r\n[STEP0]\r\nUnitType=F10_UNIT\r\nUnitStr=A\r\n[STEP1]\r\nSplitWhich=0\r\nHowToSplit=1\r\nSplitRatio=40\r\nShowGpNo=3\r\n[STEP2]\r\nSplitWhich=-2\r\nHowToSplit=-1\r\nSplitRatio=nan\r\nFixedHeight=300\r\nIsCurrent=1\r\n' \
  >"$corpus/three-steps.sp"
printf '[DEAFULTGP]\r\nUnitNum=500\r\n[STEP1]\r\nSplitWhich=5000\r\n[STEP2]\r\nSplitWhich=-7\r\nSplitRa' \
  >"$corpus/truncated.sp"

(cd "$build" && TMPDIR="$build/tmp" ./fuzz_layout -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="./" -print_final_stats=1 corpus 2>fuzz_layout.log) || {
  tail -n 60 "$build/fuzz_layout.log"
  echo "32-fuzz-layout failed: see $build/fuzz_layout.log and the crash file beside it" >&2
  exit 1
}
grep -E "^stat::number_of_executed_units" "$build/fuzz_layout.log" | tail -n 1

inputs="$build/corpus-inputs"
mkdir -p "$inputs"
printf '1234567Command=ChangeCode;Market=1;CodeList=600000;                          ' >"$inputs/change.bin"
printf '1234567Command=ChangeCode;                                       CodeList=' >"$inputs/key-at-end.bin"
# A local-link frame: "Stock" 7600000, then the start of a data-copy block.
printf 'QELO\x01\x00\x00\x00\x80\xf7\x73\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00StockQELO\x02\x00' \
  >"$inputs/link-frames.bin"
(cd "$build" && TMPDIR="$build/tmp" ./fuzz_inputs -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 -artifact_prefix="./" -print_final_stats=1 corpus-inputs 2>fuzz_inputs.log) || {
  tail -n 60 "$build/fuzz_inputs.log"
  echo "32-fuzz-layout failed: see $build/fuzz_inputs.log and the crash file beside it" >&2
  exit 1
}
grep -E "^stat::number_of_executed_units" "$build/fuzz_inputs.log" | tail -n 1
