#!/bin/sh
# The screenshot gallery: builds the application, the demo provider and the
# style guard, then walks every screen, sheet, menu and popup of the
# application (started against the demo provider on a 1280×800 virtual
# display, driven through its automation channel) in light and dark,
# English and Turkish, and writes a picture of each stop and an index page:
#
#   sh scripts/screens.sh [output folder]     (default: build/screens)
#
# The build folder is ZUMLI_BUILD_DIR (default build/debug, configured
# with the debug preset when it is missing); ZUMLI_SCREENS_DISPLAY is the
# first virtual display number tried (default 140). The walk is also the style
# guard's check; its findings are printed and kept in the folder's
# guard.log, and the pictures are made either way.
set -u
cd "$(dirname "$0")/.."
root=$(pwd)
build=${ZUMLI_BUILD_DIR:-build/debug}
out=${1:-build/screens}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset debug -DZUMLI_BUILD_TESTS=ON >/dev/null || exit 1
fi
cmake --build "$build" --target test_style_guard zumlitv zumli-demo-provider -j "${ZUMLI_JOBS:-4}" || exit 1
guard="$build/tests/style/test_style_guard"
[ -x "$guard" ] || { echo "screens: no $guard (a build without tests?)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zumli-screens.XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A virtual display of the window's own size.
display=${ZUMLI_SCREENS_DISPLAY:-140}
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":${display}" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
i=0
while [ ! -e "/tmp/.X11-unix/X${display}" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -e "/tmp/.X11-unix/X${display}" ] || { cat "$work/xvfb.log" >&2; exit 1; }
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export ZUMLI_TEST_DISPLAY=":${display}"
export ZUMLI_GALLERY_DIR="$out"

status=0
for look in dark-en dark-tr light-en light-tr; do rm -rf "$out/$look"; done
echo "screens: walking every stop in every look"
QT_QPA_PLATFORM=offscreen "$guard" >"$out/guard.log" 2>&1 || {
  status=1
  echo "screens: the style guard found faults (see $out/guard.log):" >&2
  grep -E "drawn by a stock style|popup outside|not reached|did not settle|went away|Failure" "$out/guard.log" | head -20 >&2
}

# The index: one row per stop, one column per look.
{
  echo '<!doctype html><meta charset="utf-8"><title>ZumliTV screens</title>'
  echo '<style>body{font:13px sans-serif;background:#222;color:#eee}td{vertical-align:top;padding:4px}'
  echo 'img{width:320px;border:1px solid #444}th{text-align:left}</style>'
  echo '<table><tr><th>stop</th><th>dark · English</th><th>dark · Türkçe</th><th>light · English</th><th>light · Türkçe</th></tr>'
  for stop in $(ls "$out"/*-*/ 2>/dev/null | grep '\.png$' | sed 's/^[0-9]*-//; s/\.png$//' | awk '!seen[$0]++'); do
    printf '<tr><td>%s</td>' "$stop"
    for look in dark-en dark-tr light-en light-tr; do
      file=$(ls "$out/$look" 2>/dev/null | grep -E "^[0-9]+-$stop\.png$" | head -1)
      if [ -n "$file" ]; then
        printf '<td><a href="%s/%s"><img src="%s/%s"></a></td>' "$look" "$file" "$look" "$file"
      else
        printf '<td>—</td>'
      fi
    done
    echo '</tr>'
  done
  echo '</table>'
} >"$out/index.html"
echo "screens: $out/index.html"
exit $status
