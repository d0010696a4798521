#!/usr/bin/env bash
# Runs a test under AddressSanitizer once more when its first run failed only
# because LeakSanitizer's own tracer crashed at exit ("LeakSanitizer has
# encountered a fatal error"): the tracer stops every thread to scan them,
# and a window system's worker thread that ends at that moment can make it
# fault. A leak report, a failed check or any other failure is final; the
# second run's result is the test's result.
#   scripts/rerun-after-leak-checker-crash.sh COMMAND...
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$output" &&
  ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$output" && grep -q '^\[  PASSED  \]' "$output"; then
  echo "note: the leak checker itself crashed after the test passed; running the test once more"
  "$@"
  exit $?
fi
exit "$status"
