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
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export QT_QPA_PLATFORM=offscreen
  # The programs run side by side (each mostly on one core); each one's
  # output is printed whole once all have ended.
  out=$(mktemp -d "${TMPDIR:-/tmp}/zumli-sanitizers.XXXXXX")
  for folder in $folders; do
    program="build/asan/tests/$folder/test_$folder"
    ( "$program" --gtest_brief=1 >"$out/$folder.log" 2>&1; echo $? >"$out/$folder.status" ) &
  done
  wait
  status=0
  for folder in $folders; do
    echo "sanitizers: build/asan/tests/$folder/test_$folder"
    cat "$out/$folder.log"
    if [ "$(cat "$out/$folder.status")" != 0 ]; then
      echo "sanitizers: build/asan/tests/$folder/test_$folder FAILED" >&2
      status=1
    fi
  done
  rm -rf "$out"
  exit $status
  ;;
*)
  echo "usage: $0 targets | run" >&2
  exit 2
  ;;
esac
