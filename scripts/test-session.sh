#!/bin/sh
# Runs CTest inside the private D-Bus session that scripts/run-tests.sh
# starts, with an unlocked Secret Service (gnome-keyring) and a virtual X
# display for the GUI tests. Exits with CTest's status.
set -u
cd "$(dirname "$0")/.."

work=$(mktemp -d "${TMPDIR:-/tmp}/zumli-test-session.XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A private runtime folder (Qt and D-Bus clients look for one).
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# A login keyring of its own, unlocked (an empty password creates none), so
# the user's real keyrings are never touched.
mkdir -p "$work/keyrings"
if printf 'zumli-test-keyring' | XDG_DATA_HOME="$work/keyrings" \
     gnome-keyring-daemon --unlock --components=secrets >"$work/keyring.log" 2>&1; then
  echo "test-session: Secret Service (gnome-keyring) running"
else
  echo "test-session: gnome-keyring did not start; the keychain test will fail:" >&2
  cat "$work/keyring.log" >&2
fi

# A virtual display for the GUI tests.
display=99
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":${display}" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
i=0
while [ ! -e "/tmp/.X11-unix/X${display}" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if [ -e "/tmp/.X11-unix/X${display}" ]; then
  export ZUMLI_TEST_DISPLAY=":${display}"
  echo "test-session: virtual display $ZUMLI_TEST_DISPLAY"
else
  echo "test-session: Xvfb did not start; GUI tests start their own display" >&2
  cat "$work/xvfb.log" >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
status=0
ctest --preset debug -j "$jobs" || status=$?
# The sanitizer stage, when scripts/run-tests.sh built it.
if [ -d build/asan ]; then
  echo "test-session: tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  sh scripts/sanitized-tests.sh run || status=$?
fi
exit $status
