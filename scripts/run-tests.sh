#!/bin/sh
# Installs what is missing, builds everything and runs every test, then a
# part of them again under the address and undefined-behaviour sanitizers.
# GUI tests get a virtual display (Xvfb) and keychain tests a private
# D-Bus session with an unlocked Secret Service, both started here.
# Exits non-zero when the build or any test fails.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
JOBS=$(nproc 2>/dev/null || echo 2)
cmake --preset debug
cmake --build --preset debug -j "$JOBS"
# The data-layer, provider and metadata tests again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in their own folder
# (build/asan): scripts/test-session.sh builds them at low priority while the
# other tests run, and runs them after those.
cmake --preset asan
exec dbus-run-session -- sh scripts/test-session.sh
