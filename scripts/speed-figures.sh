#!/usr/bin/env bash
# Builds the release benchmarks of the guide and playlist parsers, the film
# index and start-up, runs each of them three times and prints the median of
# each figure beside its target, with the machine's load before and after.
#
#   scripts/speed-figures.sh            # all cores, 3 runs each
#   RUNS=5 scripts/speed-figures.sh     # more runs
#   CPUS=6,7 scripts/speed-figures.sh   # pin the runs to these cores
#   JOBS=3 scripts/speed-figures.sh     # parallel jobs of the build
#   NO_BUILD=1 scripts/speed-figures.sh # run what is built
#
# The catalogues are written into bench-data/ on the first run (a few
# seconds; the benchmarks then read them). Exits 1 when a median misses its
# target, 2 when a benchmark did not give its figure.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-3}
# Its own folder (the "demo" preset: release, with the tests' helpers that
# some benchmarks use).
build=build/demo
data=bench-data
pin=()
if [ -n "${CPUS:-}" ]; then
  pin=(taskset -c "$CPUS")
fi

if [ -z "${NO_BUILD:-}" ]; then
  cmake --preset demo >/dev/null
  cmake --build "$build" -j "${JOBS:-3}" --target \
    bench_xmltv_parse bench_m3u_parse bench_index_stores bench_startup zumlitv >/dev/null
fi

bench="$build/bench"
mkdir -p "$data"
# Written once (a benchmark that writes its input exits without measuring).
for file in xmltv.xml xmltv.xml.gz; do
  [ -f "$data/$file" ] || "$bench/bench_xmltv_parse" "$data/$file" >/dev/null
done
[ -f "$data/m3u_series_315k.m3u" ] || "$bench/bench_m3u_parse" --series-heavy >/dev/null
[ -f "$data/m3u_315k.m3u" ] || "$bench/bench_m3u_parse" >/dev/null

log=$(mktemp -d "${TMPDIR:-/tmp}/speed-figures.XXXXXX")
trap 'rm -rf "$log"' EXIT

echo "load before: $(uptime)"
echo "cores: $(nproc)${CPUS:+ (runs pinned to $CPUS)}; runs of each benchmark: $runs"

# run NAME COMMAND...: runs COMMAND $runs times, each output in $log/NAME.N.
run() {
  local name=$1
  shift
  for i in $(seq 1 "$runs"); do
    "${pin[@]}" "$@" >"$log/$name.$i" 2>&1 || true
  done
}

run xmltv_plain "$bench/bench_xmltv_parse" --runs 1 "$data/xmltv.xml"
run xmltv_gzip "$bench/bench_xmltv_parse" --runs 1 "$data/xmltv.xml.gz"
run m3u_series "$bench/bench_m3u_parse" --series-heavy
run m3u_plain "$bench/bench_m3u_parse"
run index "$bench/bench_index_stores" --builds-only
run startup "$bench/bench_startup" --runs 3

status=0
# figure NAME PATTERN SED TARGET UNIT LABEL: the median of the value that SED
# takes from the line matching PATTERN in each run of NAME; a miss when it
# is above TARGET.
figure() {
  local name=$1 pattern=$2 expression=$3 target=$4 unit=$5 label=$6
  local values=()
  for i in $(seq 1 "$runs"); do
    local value
    value=$(grep -m1 -E "$pattern" "$log/$name.$i" | sed -E "$expression" || true)
    if [[ "$value" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
      values+=("$value")
    fi
  done
  if [ "${#values[@]}" -eq 0 ]; then
    printf '%-46s %10s %8s   target <= %s %s   NO FIGURE (see below)\n' "$label" "-" "" "$target" "$unit"
    sed 's/^/    | /' "$log/$name.1" | tail -n 15
    status=2
    return
  fi
  local median
  median=$(printf '%s\n' "${values[@]}" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}')
  local verdict=met
  if awk -v m="$median" -v t="$target" 'BEGIN {exit !(m > t)}'; then
    verdict=MISSED
    [ "$status" -ne 0 ] || status=1
  fi
  printf '%-46s %10s %-8s target <= %-6s %-6s %-6s (runs: %s)\n' "$label" "$median" "$unit" "$target" "$unit" \
    "$verdict" "${values[*]}"
}

echo
echo "figure                                             median          target"
figure xmltv_plain '^median parse:' 's/^median parse: ([0-9.]+) s.*/\1/' 0.5 s "guide parse, plain (506k programmes)"
figure xmltv_plain '^median parse:' 's/.*peak resident: ([0-9.]+) MB.*/\1/' 250 MB "guide parse, plain: peak resident"
figure xmltv_gzip '^median parse:' 's/^median parse: ([0-9.]+) s.*/\1/' 0.5 s "guide parse, gzip"
figure xmltv_gzip '^median parse:' 's/.*peak resident: ([0-9.]+) MB.*/\1/' 250 MB "guide parse, gzip: peak resident"
figure m3u_series '^stream parse:' 's/^stream parse: ([0-9.]+) s.*/\1/' 0.25 s "M3U parse, series-heavy shape"
figure m3u_series '^peak resident:' 's/.*= ([0-9.]+) x file size.*/\1/' 2 "x file" "M3U parse, series-heavy shape: peak"
figure m3u_plain '^stream parse:' 's/^stream parse: ([0-9.]+) s.*/\1/' 0.25 s "M3U parse, generator's shape"
figure m3u_plain '^peak resident:' 's/.*= ([0-9.]+) x file size.*/\1/' 2 "x file" "M3U parse, generator's shape: peak"
figure index 'films: first build' 's/.*films: first build \([0-9]+\) +([0-9.]+) ms.*/\1/' 400 ms "film index first build (150k)"
figure startup '^cold start to first frame' 's/.*: ([0-9.]+) ms, target.*/\1/' 400 ms "cold start to the first frame"
figure startup '^cold at idle on the login screen' 's/.*private anonymous ([0-9.]+) MB.*/\1/' 85 MB "idle private anonymous memory (login screen)"
if grep -q '^cold network before the first frame: yes' "$log"/startup.*; then
  echo "network before the first frame: yes in a run (target no)"
  [ "$status" -ne 0 ] || status=1
fi
echo
echo "load after: $(uptime)"
exit "$status"
