#!/usr/bin/env bash
# The picture tests (ctest label "pictures") of the main build a second time, with more families
# than setup's: the font files of fonts-urw-base35, fonts-noto-cjk and fonts-dejavu-extra (which a
# user's machine may well have; the test command installs them) linked into one extra folder and
# added to the tests' font configuration through fontconfig's <dir>. Nothing may change: every
# picture and measured text must come out as without them. Runs the test programs themselves, in
# parallel; its own folder ($QEL_BUILD_DIR-fonts) holds the configuration and the logs.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${QEL_BUILD_DIR:-build}")
here="$build-fonts"
jobs="${QEL_JOBS:-$(nproc)}"
base="$build/tests/fonts.conf"
[ -f "$base" ] || { echo "15-fonts: $base is missing (configure the main build first)" >&2; exit 1; }

rm -rf "$here"
mkdir -p "$here/fonts" "$here/cache" "$here/logs" "$here/tmp"
for p in fonts-urw-base35 fonts-noto-cjk fonts-dejavu-extra; do
  dpkg-query -L "$p" 2>/dev/null | grep -E '\.(ttf|ttc|otf|pfb|t1)$' | while read -r f; do
    [ -f "$f" ] && ln -sf "$f" "$here/fonts/"
  done
done
cat >"$here/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$here/cache</cachedir>
  <include>$base</include>
  <dir>$here/fonts</dir>
</fontconfig>
EOF
# The stage is only worth its time when the extra families are really seen.
for family in "Nimbus Sans" "Noto Sans CJK SC" "DejaVu Sans Condensed"; do
  FONTCONFIG_FILE="$here/fonts.conf" fc-list : family | grep -q "$family" || {
    echo "15-fonts: \"$family\" is not in the extra folder (scripts/setup.sh test installs it)" >&2
    exit 1
  }
done

mapfile -t tests < <(cd "$build" && ctest -N -L pictures | sed -n 's/^ *Test *#[0-9]*: *//p')
[ ${#tests[@]} -gt 0 ] || { echo "15-fonts: no test is labelled \"pictures\"" >&2; exit 1; }
echo "${#tests[@]} picture tests with $(ls "$here/fonts" | wc -l) more font files"
export FONTCONFIG_FILE="$here/fonts.conf" QT_QPA_PLATFORM=offscreen TMPDIR="$here/tmp"
status=0
printf '%s\n' "${tests[@]}" | xargs -P "$jobs" -I{} bash -c '
  if "$1/tests/$2" --gtest_brief=1 >"$3/logs/$2.log" 2>&1; then echo "ok      $2"
  else echo "FAILED  $2 (log: $3/logs/$2.log)"; tail -n 40 "$3/logs/$2.log"; exit 1; fi
' _ "$build" {} "$here" || status=1
exit $status
