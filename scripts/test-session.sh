#!/bin/sh
# Runs CTest inside the private D-Bus session that scripts/run-tests.sh
# starts, with an unlocked Secret Service (gnome-keyring); GUI tests start
# their own virtual X displays. Then the sanitizer stage, when its folder is
# configured. Exits non-zero when a test or the sanitizer stage fails.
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
cores=$(nproc 2>/dev/null || echo 2)
# Two jobs per core: many tests spend much of their time waiting (on a
# server, a player, a timer), and on a small machine one job per core left
# the processor idle half the time (CTest took 1,521 s with two jobs on two
# cores, 668 s with four). Display and playback tests run two at a time at
# most (their lanes), so more jobs than six only add load.
jobs=$((cores * 2))
[ "$jobs" -gt 6 ] && jobs=6

# The sanitizer stage's programs, when scripts/run-tests.sh configured their
# folder: built beside the tests at the lowest priority, so they take only
# the time the tests leave idle (GUI tests spend much of theirs waiting).
# The build runs in a process group of its own: once the tests have ended
# it is stopped and finished at normal priority, since other work on the
# machine could otherwise starve a build at the lowest one.
sanitizer_targets=$(sh scripts/sanitized-tests.sh targets)
sanitizer_build=
if [ -d build/asan ]; then
  echo "test-session: building the sanitizer stage's programs beside the tests"
  setsid nice -n 19 cmake --build --preset asan -j "$cores" \
    --target $sanitizer_targets >"$work/asan-build.log" 2>&1 &
  sanitizer_build=$!
fi

unset ZUMLI_TEST_DISPLAY
status=0
ctest --preset debug -j "$jobs" || status=$?

if [ -n "$sanitizer_build" ]; then
  # Ninja removes what an interrupted compile left and goes on from there.
  kill -TERM "-$sanitizer_build" 2>/dev/null
  wait "$sanitizer_build" 2>/dev/null
  asan_status=0
  cmake --build --preset asan -j "$cores" --target $sanitizer_targets \
    >>"$work/asan-build.log" 2>&1 || asan_status=$?
  if [ "$asan_status" != 0 ]; then
    cat "$work/asan-build.log"
    echo "test-session: the sanitizer stage's programs did not build" >&2
    exit 1
  fi
  tail -n 1 "$work/asan-build.log"
  echo "test-session: tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  sh scripts/sanitized-tests.sh run || status=$?
fi
exit $status
