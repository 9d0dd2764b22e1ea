#!/usr/bin/env bash
# Fuzzing of the host protocol: every target of tests/comm/fuzz (the client's answer decoders,
# the quote host's sessions without and with the demo market, its server through a socket
# pair) built with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own, then all run side by
# side, each for a bounded time (QEL_FUZZ_SECONDS, default 30), from the corpus kept in that
# folder. A crash, leak or sanitizer report fails the stage; the input is left in the folder.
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
mkdir -p "$build/tmp"
for t in "${targets[@]}"; do mkdir -p "$build/corpus/$t"; done
# The targets run side by side (QEL_JOBS at once), each for the bounded time.
echo "-- ${targets[*]}: ${seconds} s each"
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c '
  cd "$1" || exit 1
  if TMPDIR="$1/tmp" "./$2" -max_total_time="$3" -timeout=20 -rss_limit_mb=4096 \
       -print_final_stats=1 "corpus/$2" 2>"$2.log"; then
    echo "$2: $(grep -E "^stat::number_of_executed_units" "$2.log" | tail -n 1)"
  else
    tail -n 60 "$2.log"
    echo "$2 failed: see $1/$2.log and the crash file beside it" >&2
    exit 1
  fi
' _ "$build" {} "$seconds" || status=1
exit $status
