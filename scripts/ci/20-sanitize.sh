#!/usr/bin/env bash
# The suite built with the address and undefined-behaviour sanitizers (QEL_ASAN) in a folder of
# its own ($QEL_BUILD_DIR-asan), leak checking on. Any report fails the test that made it; the
# only leaks let pass are those inside outside libraries (sanitize.supp says which and why).
# The tests labelled "load" (the host under hundreds of clients) are left out: under the
# sanitizers they alone would take longer than the rest of the stage, and they test throughput,
# which the main build's run covers.
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$(pwd)
build="${QEL_BUILD_DIR:-build}-asan"
jobs="${QEL_JOBS:-$(nproc)}"

# The compiler cache of the main build (cmake/Ccache.cmake) serves this one too.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_ASAN=ON \
  -DQEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/scripts/ci/sanitize.supp:print_suppressions=0"
cd "$build"
ctest -j "$jobs" -LE 'load|webengine' --output-on-failure
# The web engine's library deletes some of its own objects through a type of another size
# (new-delete-type-mismatch inside it, never in this program's code): the tests that run the
# engine have that one check off.
ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" ctest -j "$jobs" -L webengine --output-on-failure
