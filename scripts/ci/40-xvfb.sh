#!/usr/bin/env bash
# The window tests on a real X server (Xvfb, the xcb platform) instead of the offscreen one, with
# the screenshot tests that read back what the display shows. Runs the main build's test programs;
# its own folder ($QEL_BUILD_DIR-xvfb) holds the run's files (pictures of failed comparisons).
# test_road drives the running program (QelW against the quote host's demo market) with real keys
# and clicks through its main road; test_road_frame its Ctrl+Tab and the local link of other
# programs; test_road_relogin the program started again by 重新登录; test_road_trade the trading
# login against the broker simulator and F12 on the order page; test_road_options the option
# strategy order box's "下单" reaching the broker simulator; test_road_zst the intraday indicator
# window's menu picking an intraday indicator; test_road_zstorder an intraday order mark cancelled,
# offered again and placed at a price typed with the keys.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${QEL_BUILD_DIR:-build}")
here="$build-xvfb"
mkdir -p "$here"
tests=(
  platform_gdi_tests
  test_platform_wnd
  test_platform_docview
  test_platform_ctl_dlg
  test_platform_ctl_menu
  test_platform_ctl_list
  test_platform_ctl_common
  test_platform_bars
  test_platform_modules
  test_platform_xvfb
  test_platform_xvfb_hotkeys
  test_xinput
  test_xinput_login
  test_units
  test_road
  test_road_frame
  test_road_relogin
  test_road_trade
  test_road_options
  test_road_zst
  test_road_zstorder
)
for t in "${tests[@]}"; do
  [ -x "$build/tests/$t" ] || { echo "missing $build/tests/$t" >&2; exit 1; }
done
cd "$here"
mkdir -p runtime && chmod 700 runtime
# The tests' own font configuration, as ctest gives it.
export TMPDIR="$here" XDG_RUNTIME_DIR="$here/runtime" QT_QPA_PLATFORM=xcb \
  FONTCONFIG_FILE="$build/tests/fonts.conf"
# One server for all: a fixed screen, a black root, no network.
xvfb-run -a -s "-screen 0 1600x1000x24 -br -nolisten tcp" bash -c '
  status=0
  for t in "$@"; do
    echo "-- $t"
    "'"$build"'/tests/$t" --gtest_brief=1 || status=1
  done
  exit $status
' _ "${tests[@]}"
