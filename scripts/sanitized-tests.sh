#!/bin/sh
# The data-layer, provider and metadata tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (the "asan" preset, built in build/asan). Each
# test program runs once as a whole, which keeps the stage short.
#
#   sh scripts/sanitized-tests.sh targets   the test programs to build
#   sh scripts/sanitized-tests.sh run       runs them; non-zero when one fails
set -eu
cd "$(dirname "$0")/.."

folders="model persistence providers metadata"

case "${1:-}" in
targets)
  for folder in $folders; do printf 'test_%s ' "$folder"; done
  echo
  ;;
run)
  # Any report fails the program: leaks at exit, undefined behaviour at once.
  # Reports name ten frames of where a block was allocated and freed, not
  # thirty: every allocation records that stack, and the shorter one takes
  # a tenth off the stage's processor time; the checks are the same.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:malloc_context_size=10"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export QT_QPA_PLATFORM=offscreen
  # The programs run side by side. The two long ones (persistence,
  # providers) are split into shards (GoogleTest's own sharding) on larger
  # machines, so that they do not decide the stage's length alone: one
  # shard each per four cores, so that the processes never outnumber the
  # cores (some tests wait on real time). Each shard's output is printed
  # whole once all have ended.
  cores=$(nproc 2>/dev/null || echo 2)
  long_shards=$(( cores / 4 ))
  [ "$long_shards" -lt 1 ] && long_shards=1
  [ "$long_shards" -gt 4 ] && long_shards=4
  shards_of() {
    case "$1" in
    persistence|providers) echo "$long_shards" ;;
    *) echo 1 ;;
    esac
  }
  out=$(mktemp -d "${TMPDIR:-/tmp}/zumli-sanitizers.XXXXXX")
  for folder in $folders; do
    program="build/asan/tests/$folder/test_$folder"
    shards=$(shards_of "$folder")
    shard=0
    while [ "$shard" -lt "$shards" ]; do
      ( GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
          "$program" --gtest_brief=1 >"$out/$folder.$shard.log" 2>&1
        echo $? >"$out/$folder.$shard.status" ) &
      shard=$((shard + 1))
    done
  done
  wait
  status=0
  for folder in $folders; do
    shards=$(shards_of "$folder")
    shard=0
    while [ "$shard" -lt "$shards" ]; do
      echo "sanitizers: build/asan/tests/$folder/test_$folder (shard $((shard + 1)) of $shards)"
      cat "$out/$folder.$shard.log"
      if [ "$(cat "$out/$folder.$shard.status")" != 0 ]; then
        echo "sanitizers: build/asan/tests/$folder/test_$folder shard $((shard + 1)) of $shards FAILED" >&2
        status=1
      fi
      shard=$((shard + 1))
    done
  done
  rm -rf "$out"
  exit $status
  ;;
*)
  echo "usage: $0 targets | run" >&2
  exit 2
  ;;
esac
