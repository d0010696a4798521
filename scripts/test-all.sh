#!/usr/bin/env bash
# Builds and runs every test of every configuration: native Linux, the same
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the 32-bit
# and 64-bit Windows builds under Wine on an Xvfb display, then the fuzz
# targets for a minute each, 64-bit and 32-bit (the pseudo-preset "fuzz";
# KIVO_FUZZ_SECONDS sets the time per target). Installs what it needs first.
# Single configurations can be named: scripts/test-all.sh native win32
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native asan win32 win64 fuzz)
jobs=$(nproc)

for preset in "${presets[@]}"; do
  if [ "$preset" = fuzz ]; then
    echo "== fuzz: build and run every target"
    scripts/run-fuzzers.sh "${KIVO_FUZZ_SECONDS:-60}" --32
    continue
  fi
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  case "$preset" in
    win*) scripts/with-wine-display.sh "build/$preset" ctest --preset "$preset" ;;
    *) ctest --preset "$preset" ;;
  esac
done
