#!/usr/bin/env bash
# Builds a native Release configuration with the benchmarks and runs them:
# the toolkit's operations and the demo's pipeline with the built-in code and
# with the performance plug-in on one thread and on many, OpenCV's pipeline
# (libopencv-dev is installed for it), the memory references and the
# plug-in's threads on a busy machine and after an idle period, measured in
# alternating rounds, the whole protocol three times (about ten minutes).
# The output ends with a summary in fixed columns: every row's median, every
# ratio per run with its middle half, and every target with its verdict.
# Extra arguments go to the benchmark program, e.g.
#   scripts/run-benchmarks.sh --benchmark_filter=scene/640x480 --runs=1
set -euo pipefail
cd "$(dirname "$0")/.."

# OpenCV is a benchmark-only dependency; the toolkit never needs it.
KIVO_WITH_OPENCV=1 bash scripts/install-deps.sh

build_dir=build/benchmarks
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target kivo_benchmarks KivoPerformanceLib
# Colour codes off, so that the output of two runs can be compared as text.
# The GTK window system's rows need an X display: a private one when none is set.
display=()
[ -n "${DISPLAY:-}" ] || display=(scripts/with-xvfb.sh)
exec "${display[@]}" "$build_dir/bin/kivo_benchmarks" --benchmark_color=false "$@"
