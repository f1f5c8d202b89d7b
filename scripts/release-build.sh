#!/bin/sh
# Builds targets in build/release (the "release" preset), the folder that
# scripts/run-app.sh and scripts/run-demo.sh share:
#
#   sh scripts/release-build.sh TARGET...
#
# The folder is configured only when it has no build files yet (also after
# a configure that stopped halfway) or the presets changed since: the build
# step runs CMake again by itself when a CMakeLists.txt changed, so a start
# with nothing changed goes straight to the program. One compile job per
# core (CMAKE_BUILD_PARALLEL_LEVEL asks for another number).
set -eu
cd "$(dirname "$0")/.."
build=build/release
if [ ! -f "$build/build.ninja" ] || [ -n "$(find CMakePresets.json -newer "$build/build.ninja")" ]; then
  cmake --preset release >/dev/null
fi
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}" \
  --target "$@"
