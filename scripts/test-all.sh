#!/usr/bin/env bash
# Checks the formatting and the documents, then builds and runs every test
# of every configuration with warnings as errors: native Linux, the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the 32-bit and 64-bit
# Windows builds under Wine on an Xvfb display; last the fuzz targets, a
# minute each (KIVO_FUZZ_SECONDS), 64-bit and 32-bit, side by side on the
# processors. Installs what is missing first (--no-install, or
# KIVO_SKIP_INSTALL=1, skips that check).
# Single steps can be named: scripts/test-all.sh native win32 (or format, docs, fuzz).
# KIVO_JOBS sets the build's parallel jobs (default: every processor).
# Each step prints its time in seconds, and the end (or a failure) a summary.
set -euo pipefail
cd "$(dirname "$0")/.."

steps=()
for argument in "$@"; do
  case "$argument" in
    --no-install) export KIVO_SKIP_INSTALL=1 ;;
    *) steps+=("$argument") ;;
  esac
done
[ ${#steps[@]} -gt 0 ] || steps=(format docs native asan win32 win64 fuzz)

timings=()
run_started=$SECONDS
step_started=$SECONDS
current=""
# begin STEP: closes the step before it and starts timing STEP.
begin() {
  finish
  current=$1
  step_started=$SECONDS
}
finish() {
  [ -n "$current" ] || return 0
  local took=$((SECONDS - step_started))
  timings+=("$current $took")
  echo "== $current: ${took} s"
  current=""
}
summary() {
  local status=$?
  finish
  echo "== times (s) on $(nproc) processors, $((SECONDS - run_started)) s in all$([ "$status" = 0 ] || echo ", stopped by a failure"):"
  printf '   %s\n' "${timings[@]}"
}
trap summary EXIT

begin install
bash scripts/install-deps.sh
jobs=${KIVO_JOBS:-$(nproc)}

for step in "${steps[@]}"; do
  if [ "$step" = format ]; then
    begin format
    echo "== format: check"
    scripts/check-format.sh
    continue
  fi
  if [ "$step" = docs ]; then
    begin docs
    echo "== docs: every path the documents name exists, the API reference builds"
    scripts/check-docs.sh
    scripts/build-api-docs.sh
    continue
  fi
  if [ "$step" = fuzz ]; then
    begin fuzz
    echo "== fuzz: build and run every target"
    scripts/run-fuzzers.sh "${KIVO_FUZZ_SECONDS:-60}" --32
    continue
  fi
  begin "$step build"
  echo "== $step: configure and build"
  cmake --preset "$step" -DKIVO_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build --preset "$step" -j "$jobs"
  begin "$step test"
  echo "== $step: test"
  case "$step" in
    win*) scripts/with-wine-display.sh "build/$step" ctest --preset "$step" ;;
    *) ctest --preset "$step" ;;
  esac
done
