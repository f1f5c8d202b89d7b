#!/bin/sh
# Runs CTest inside a D-Bus session with a Secret Service and a virtual display.
set -u
cd "$(dirname "$0")/.."

# An unlocked login keyring (an empty password creates none).
printf 'zumli-test-keyring' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true

# A virtual display for the GUI tests.
display=99
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":${display}" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export ZUMLI_TEST_DISPLAY=":${display}"
i=0
while [ ! -e "/tmp/.X11-unix/X${display}" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done

status=0
ctest --preset debug -j 2 || status=$?
kill "$xvfb_pid" 2>/dev/null || true
exit $status
