#!/bin/sh
# Installs what is missing, builds ZumliTV and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release -DZUMLI_BUILD_TESTS=OFF -DZUMLI_BUILD_BENCH=OFF
cmake --build --preset release --target zumlitv
exec ./build/release/app/zumlitv "$@"
