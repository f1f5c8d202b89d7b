#!/bin/sh
# Tries ZumliTV without a provider: installs what is missing, builds the
# application and the demo provider, starts the provider on 127.0.0.1 and
# then the application. Closing the application stops the provider.
#
#   sh scripts/run-demo.sh [provider options, e.g. --scale 1 or --misbehave 503@api]
#
# The port is ZUMLI_DEMO_PORT (default 18080). The first start makes the
# test media and the catalogue (a few seconds); later starts reuse them.
# The application meets the provider's stand-ins for TMDB and OpenSubtitles
# (film facts, cast, people, online subtitles) unless ZUMLI_DEMO_REAL_SERVICES
# is set, when it uses what the build names.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
# The application and the provider (which uses the tests' helpers) build
# in one go in build/release, the folder scripts/run-app.sh uses too: the
# provider adds only its own sources and the helpers' to the application's
# build.
if [ ! -f build/release/app/zumlitv ]; then
  echo "run-demo: the first build compiles the whole program (see the README for how long it takes)"
elif [ ! -f build/release/tools/demo-provider/zumli-demo-provider ]; then
  echo "run-demo: building the demo provider beside the application"
fi
sh scripts/release-build.sh zumlitv zumli-demo-provider

port=${ZUMLI_DEMO_PORT:-18080}
log=$(mktemp "${TMPDIR:-/tmp}/zumli-demo.XXXXXX")
./build/release/tools/demo-provider/zumli-demo-provider --port "$port" "$@" >"$log" 2>&1 &
provider=$!
cleanup() {
  kill "$provider" 2>/dev/null || true
  wait "$provider" 2>/dev/null || true
  rm -f "$log"
}
trap cleanup EXIT INT TERM

# Wait (up to three minutes: the first start makes media and catalogue)
# until it serves.
i=0
until grep -q "^Serving on" "$log"; do
  if ! kill -0 "$provider" 2>/dev/null || [ $i -ge 1800 ]; then
    cat "$log" >&2
    echo "run-demo: the demo provider did not start" >&2
    exit 1
  fi
  sleep 0.1
  i=$((i + 1))
done
cat "$log"
echo
if [ -z "${ZUMLI_DEMO_REAL_SERVICES:-}" ]; then
  # The provider prints them as "  NAME=value" lines.
  for pair in $(sed -n 's/^  \(ZUMLI_[A-Z_]*=[^ ]*\)$/\1/p' "$log"); do
    export "$pair"
  done
fi
./build/release/app/zumlitv
