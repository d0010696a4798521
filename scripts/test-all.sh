#!/usr/bin/env bash
# Checks the formatting and the documents, then builds and runs every test
# of every configuration with warnings as errors: native Linux, the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the 32-bit and 64-bit
# Windows builds under Wine on an Xvfb display; last the fuzz targets,
# 64-bit and 32-bit, side by side on the processors, within about four
# minutes of fuzzing (KIVO_FUZZ_SECONDS=60 gives each target a full minute).
# The 64-bit Windows run leaves the tests labelled "portable" to the other
# configurations (KIVO_WIN64_ALL=1 runs them too; docs/ci.md says why).
# Installs what is missing first (--no-install, or KIVO_SKIP_INSTALL=1,
# skips that check).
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

# The portable tests test code whose 64-bit build behaves as the native
# one's: native and asan run them in 64 bits, win32 on Windows.
win64_filter=(-LE portable)
[ "${KIVO_WIN64_ALL:-0}" = 0 ] || win64_filter=()
fuzz_time=(--budget 240)
[ -z "${KIVO_FUZZ_SECONDS:-}" ] || fuzz_time=("$KIVO_FUZZ_SECONDS")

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
    scripts/run-fuzzers.sh "${fuzz_time[@]}" --32
    continue
  fi
  begin "$step build"
  echo "== $step: configure and build"
  cmake --preset "$step" -DKIVO_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build --preset "$step" -j "$jobs"
  begin "$step test"
  echo "== $step: test"
  case "$step" in
    win32) scripts/with-wine-display.sh build/win32 ctest --preset win32 ;;
    win64)
      if [ ${#win64_filter[@]} -gt 0 ]; then
        echo "== win64: leaves to win32, native and asan the tests labelled portable" \
          "(portable code whose 64-bit build they cover; docs/ci.md):" \
          "$(paste -sd' ' build/win64/portable-tests.txt)"
      fi
      scripts/with-wine-display.sh build/win64 ctest --preset win64 "${win64_filter[@]}"
      ;;
    *) ctest --preset "$step" ;;
  esac
done
