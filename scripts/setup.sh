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
  xvfb xauth libx11-dev libxtst-dev clang libclang-rt-14-dev
  libsqlite3-dev qt6-webengine-dev qt6-webchannel-dev libgnutls28-dev libcpp-httplib-dev
  qt6-multimedia-dev
  # The families the drawing layer's face table prefers: Latin faces (Arial, Times New Roman,
  # Courier New: Liberation; Tahoma, Verdana: DejaVu Sans), the CJK faces (宋体, 黑体, 細明體,
  # 微软雅黑, System, ...: WenQuanYi Micro Hei; 楷体, 標楷體: AR PL UKai).
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei fonts-arphic-ukai
)
# The test command also runs the picture tests with more families present (scripts/ci/15-fonts.sh,
# which lists them with fontconfig's fc-list).
[ "$mode" = test ] && packages+=(fonts-urw-base35 fonts-noto-cjk fonts-dejavu-extra fontconfig)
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
# Build and test jobs: QEL_JOBS, else one per core; the CI stages take the same.
export QEL_JOBS="${QEL_JOBS:-$(nproc)}"
jobs=$QEL_JOBS

started=$SECONDS
timings=()
timed() {   # timed NAME COMMAND...: runs it and notes its minutes
  local t0=$SECONDS rc=0
  "${@:2}" || rc=$?
  timings+=("$(awk -v n="$1" -v s=$((SECONDS - t0)) 'BEGIN { printf "%-22s %5.1f min", n, s / 60 }')")
  return $rc
}
report() {
  echo "== minutes ($QEL_JOBS jobs)"
  printf '%s\n' "${timings[@]}"
  awk -v s=$((SECONDS - started)) 'BEGIN { printf "%-22s %5.1f min\n", "total", s / 60 }'
}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
timed build cmake --build "$build" -j "$jobs"

case "$mode" in
  test)
    trap report EXIT
    timed tests bash -c 'cd "$1" && ctest -j "$2" --output-on-failure' _ "$build" "$jobs"
    # Further checks, one file each (sanitizer build, fuzzing, tests under a real X server), in
    # name order; each builds in a folder of its own beside "$build".
    for stage in scripts/ci/*.sh; do
      [ -e "$stage" ] || continue
      echo "== $stage"
      timed "$(basename "$stage" .sh)" env QEL_BUILD_DIR="$build" bash "$stage"
    done
    ;;
  run)
    bin="$(cd "$build/bin" && pwd)"
    # "/hq": started as by the quote companion, QelW logs in by itself for quotes only.
    args=(/hq)
    if [ -x "$bin/quotehost" ]; then
      # QelW would log in to whatever answers on the port: it must be this quote host.
      if (exec 3<>/dev/tcp/127.0.0.1/7709) 2>/dev/null; then
        echo "Port 7709 is taken by another program: stop it first (QelW is not run)." >&2
        exit 1
      fi
      # QEL_RUN_HOST_ARGS: more quote-host options, e.g. "--clock 14:30" for a fixed demo time.
      # shellcheck disable=SC2086
      "$bin/quotehost" --demo --bind 127.0.0.1 ${QEL_RUN_HOST_ARGS:-} &
      host_pid=$!
      trap 'kill $host_pid 2>/dev/null || true' EXIT
      # The demo market listens on 7709 once it is written; QelW connects to it at once.
      for _ in $(seq 1 100); do
        kill -0 "$host_pid" 2>/dev/null || break
        (exec 3<>/dev/tcp/127.0.0.1/7709) 2>/dev/null && break
        sleep 0.2
      done
      if ! kill -0 "$host_pid" 2>/dev/null; then
        echo "The quote host did not start (is port 7709, 7719, 7721 or 7722 taken?): QelW is not run." >&2
        exit 1
      fi
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      shot="$(cd "$build" && pwd)/qelw-screenshot.png"
      echo "No display here: QelW runs under Xvfb, and a screenshot of its main window is saved."
      # QEL_RUN_RESTART_KEYS: QelW is then closed in order after the first picture (the stop
      # signal, which it takes as a close from outside: no questions, everything saved), started
      # again and given these keys; the first picture is kept as qelw-screenshot-1.png.
      [ -n "${QEL_RUN_RESTART_KEYS:-}" ] && echo "Restart: the picture before it is ${shot%.png}-1.png."
      rm -f "$shot" "${shot%.png}-1.png"
      rc=0
      xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
        cd "$1" || exit 3
        shoot() {   # shoot KEYS QELSHOT OUT: a picture of the main window, after the keys if any
          if [ -n "$1" ]; then "$2" --keys "$1" --after "${QEL_RUN_AFTER:-8}" "$3"; else "$2" "$3"; fi
        }
        stop() {    # stop PID: the stop signal, then at most 120 s for the orderly close
          kill "$1" 2>/dev/null || return 0
          for _ in $(seq 1 240); do
            kill -0 "$1" 2>/dev/null || break
            sleep 0.5
          done
          if kill -0 "$1" 2>/dev/null; then
            echo "QelW did not close within 120 s: killed." >&2
            kill -9 "$1" 2>/dev/null
            wait "$1" 2>/dev/null
            return 1
          fi
          wait "$1" 2>/dev/null
          echo "QelW closed (exit code $?)."
        }
        ./QelW "${@:4}" &
        app=$!
        if [ -n "${QEL_RUN_RESTART_KEYS:-}" ]; then
          shoot "${QEL_RUN_KEYS:-}" "$2" "${3%.png}-1.png"
          rc=$?
          stop $app || rc=4
          [ "$rc" -eq 0 ] || exit $rc
          ./QelW "${@:4}" &
          app=$!
          shoot "$QEL_RUN_RESTART_KEYS" "$2" "$3"
        else
          shoot "${QEL_RUN_KEYS:-}" "$2" "$3"
        fi
        rc=$?
        stop $app
        exit $rc' _ "$bin" "$(cd "$build/tools" && pwd)/qelshot" "$shot" "${args[@]}" || rc=$?
      if [ "$rc" -eq 0 ]; then
        echo "Screenshot of the main window: $shot"
      else
        echo "No screenshot: the main window did not show or did not close (ended with $rc)." >&2
      fi
      exit "$rc"
    fi
    (cd "$bin" && ./QelW "${args[@]}")
    ;;
  build) ;;
  *) echo "usage: $0 [run|test|build]" >&2; exit 2 ;;
esac
