#!/bin/sh
# Installs what is missing, builds ZumliTV and starts it. The build has its
# own folder (build/release, the "release" preset: the application, and the
# demo provider when scripts/run-demo.sh asks for it), which the other
# scripts never reconfigure; the first build takes a while (see the README),
# later ones only what changed.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
if [ ! -f build/release/app/zumlitv ]; then
  echo "run-app: the first build compiles the whole program (see the README for how long it takes)"
fi
sh scripts/release-build.sh zumlitv
exec ./build/release/app/zumlitv "$@"
