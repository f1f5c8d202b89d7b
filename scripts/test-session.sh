#!/bin/sh
# Runs CTest inside the private D-Bus session that scripts/run-tests.sh
# starts, with an unlocked Secret Service (gnome-keyring); GUI tests start
# their own virtual X displays. Exits with CTest's status.
set -u
cd "$(dirname "$0")/.."

work=$(mktemp -d "${TMPDIR:-/tmp}/zumli-test-session.XXXXXX")
cleanup() {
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

# GUI tests start an Xvfb each (tests/gui/VirtualDisplay) and run in two
# lanes (see zumli_test's SCREEN in cmake/Zumli.cmake), so at most two of
# them run at the same time.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
unset ZUMLI_TEST_DISPLAY
status=0
ctest --preset debug -j "$jobs" || status=$?
# The sanitizer stage, when scripts/run-tests.sh built it.
if [ -d build/asan ]; then
  echo "test-session: tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  sh scripts/sanitized-tests.sh run || status=$?
fi
exit $status
