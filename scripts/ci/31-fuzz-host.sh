#!/usr/bin/env bash
# Fuzzing of the host protocol: every target of tests/comm/fuzz (the client's answer decoders,
# the quote host's sessions without and with the demo market, its server through a socket
# pair) built with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own, then each run for a
# bounded time (QEL_FUZZ_SECONDS, default 30) from the corpus kept in that folder. A crash,
# leak or sanitizer report fails the stage; the input is left in the folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${QEL_BUILD_DIR:-build}-fuzz-host"
seconds="${QEL_FUZZ_SECONDS:-30}"
jobs="${QEL_JOBS:-$(nproc)}"
clangxx=$(command -v clang++ || command -v clang++-16 || command -v clang++-15 || command -v clang++-14)

cmake -S tests/comm/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clangxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

targets=(fuzz_answers fuzz_market_answers fuzz_host_requests fuzz_host_market fuzz_host_server)
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  echo "-- $t: ${seconds} s"
  (cd "$build" && "./$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 "corpus/$t" 2>"$t.log") || {
    tail -n 60 "$build/$t.log"
    echo "$t failed: see $build/$t.log and the crash file beside it" >&2
    exit 1
  }
  grep -E "^stat::number_of_executed_units|^#.*DONE" "$build/$t.log" | tail -n 2
done
