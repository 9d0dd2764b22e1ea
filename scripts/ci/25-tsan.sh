#!/usr/bin/env bash
# The tests that start threads or servers built with ThreadSanitizer (QEL_TSAN) in a folder of its
# own ($QEL_BUILD_DIR-tsan): the quote host and its HTTP server, the connections, the login road,
# the alerts' workers, the broker simulator, the store's synchronisation, the history indicator
# sort's workers and the platform's threads and main-window handle. Only these programs are
# built, so the stage stays short; any data race or lock-order report fails the test that made it.
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$(pwd)
build="${QEL_BUILD_DIR:-build}-tsan"
jobs="${QEL_JOBS:-$(nproc)}"

tests=(
  test_comm_quotehost test_comm_hostlimits test_quotehost_hostile
  test_quotehost_f10 test_quotes_host
  test_comm_connect test_ext_host test_comm_probe test_comm_proxy test_comm_reconnect
  test_quotes_client test_series_host test_reconnect_live test_refresh_live
  test_login_road
  test_alerts_calcworker test_alerts_manager test_alerts_radar
  test_brokersim test_brokerlink
  test_storesync test_sectors_download test_datastore_exdaypkg test_grid_hissort
  test_platform_sync test_platform_docview
)

# The compiler cache of the main build (cmake/Ccache.cmake) serves this one too.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_TSAN=ON \
  -DQEL_BUILD_BENCH=OFF >/dev/null
# With the program folder's files (the demo configuration and base data the live tests copy).
cmake --build "$build" -j "$jobs" --target "${tests[@]}" qel_progdir quorvel

# Qt's and GLib's own threads are outside this program: their reports are let pass by name only
# (tsan.supp says which).
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/scripts/ci/tsan.supp"
cd "$build"
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
ctest -j "$jobs" -R "$regex" --output-on-failure
