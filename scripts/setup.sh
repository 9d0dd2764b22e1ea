#!/usr/bin/env bash
# Sets up a Debian machine for QelW and then builds and runs it (`run`) or its tests (`test`).
# Installs only what is missing; needs root or sudo for that.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

packages=(
  g++ cmake ninja-build pkg-config ccache git
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev zlib1g-dev libjsoncpp-dev libopencc-dev libopencc-data
  libpugixml-dev libminizip-dev libdeflate-dev libcurl4-openssl-dev nettle-dev libshp-dev python3-dbfread
  fonts-wqy-microhei xvfb xauth clang libclang-rt-14-dev libsqlite3-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

build=${QEL_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

case "$mode" in
  test)
    (cd "$build" && ctest -j "$jobs" --output-on-failure)
    # Further checks, one file each (sanitizer build, fuzzing, tests under a real X server), in
    # name order; each builds in a folder of its own beside "$build".
    for stage in scripts/ci/*.sh; do
      [ -e "$stage" ] || continue
      echo "== $stage"
      QEL_BUILD_DIR="$build" bash "$stage"
    done
    ;;
  run)
    bin="$build/bin"
    if [ -x "$bin/quotehost" ]; then
      "$bin/quotehost" --demo &
      host_pid=$!
      trap 'kill $host_pid 2>/dev/null || true' EXIT
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a -s "-screen 0 1600x1000x24" "$bin/QelW"
    fi
    (cd "$bin" && ./QelW)
    ;;
  build) ;;
  *) echo "usage: $0 [run|test|build]" >&2; exit 2 ;;
esac
