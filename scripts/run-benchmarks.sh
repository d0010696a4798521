#!/usr/bin/env bash
# Builds a native Release configuration with the benchmarks and runs them:
# the toolkit's operations and the demo's pipeline with the built-in code and
# with the performance plug-in on one thread and on many, OpenCV's pipeline
# (libopencv-dev is installed for it), the memory references and the
# plug-in's threads on a busy machine and after an idle period, measured in
# alternating rounds, the whole protocol three times (about ten minutes).
# Before that, the Windows build's probes measure the Win32 window system's
# SetImage and the demo's real frame rate under Wine, in the same rounds;
# their ratios are judged in the same summary (KIVO_SKIP_WINE=1 leaves them
# out). So are the Python package's ratios (python/benchmarks/pipeline_rounds.py)
# when the package is built (pybind11 and NumPy installed; KIVO_SKIP_PYTHON=1
# leaves them out).
# The output ends with a summary in fixed columns: every row's median, every
# ratio per run with its middle half, and every target with its verdict.
# Extra arguments go to the benchmark program (--runs and --rounds to the
# probes too), e.g.
#   scripts/run-benchmarks.sh --benchmark_filter=scene/640x480 --runs=1
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# OpenCV is a benchmark-only dependency; the toolkit never needs it.
KIVO_WITH_OPENCV=1 bash scripts/install-deps.sh

build_dir=build/benchmarks
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target kivo_benchmarks KivoPerformanceLib

# The probes of the 32-bit Windows build, each on a window of its own under
# Wine: SetImage from the program's folder, the frame rate from there (with
# the plug-in beside it) and from a folder without the plug-in.
probe_args=()
for arg in "$@"; do
  case "$arg" in --runs=* | --rounds=*) probe_args+=("$arg") ;; esac
done
rounds_files=()
measure_under_wine() {
  local win_dir=build/benchmarks-win32
  cmake -S . -B "$win_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$win_dir" -j "$(nproc)" --target kivo_set_image_probe kivo_frame_rate_probe KivoPerformanceLib
  local bin="$root/$win_dir/bin" builtin="$root/$win_dir/probe-builtin" out="$root/$win_dir/rounds"
  mkdir -p "$builtin" "$out"
  cp data/tool_scene.bmp "$bin/"
  cp "$bin/kivo_frame_rate_probe.exe" data/tool_scene.bmp "$builtin/"
  # One Wine session for the three, its start-up (Wine's own services)
  # over before the first one measures.
  "$root/scripts/with-wine-display.sh" "$root/$win_dir" bash -c '
    set -e
    bin=$1 builtin=$2 out=$3
    shift 3
    wine cmd /c exit
    sleep 2
    cd "$bin"
    wine kivo_set_image_probe.exe "$@" --rounds-file="$out/set-image.txt"
    wine kivo_frame_rate_probe.exe "$@" --rounds-file="$out/frame-plugin.txt"
    cd "$builtin"
    wine kivo_frame_rate_probe.exe "$@" --rounds-file="$out/frame-builtin.txt"
  ' probes "$bin" "$builtin" "$out" "${probe_args[@]}" || return 1
  rounds_files=("--rounds-file=$out/set-image.txt" "--rounds-file=$out/frame-plugin.txt"
    "--rounds-file=$out/frame-builtin.txt")
}
if [ "${KIVO_SKIP_WINE:-0}" != 1 ] && ! measure_under_wine; then
  echo "note: the Windows probes did not run under Wine; the summary lacks their ratios" >&2
fi

# The Python package against the same C++ calls and against cv2, in the
# benchmark's rounds, from the package staged in the build folder.
measure_python() {
  cmake --build "$build_dir" --target help | grep -q '^kivo_python_package:' || return 1
  cmake --build "$build_dir" -j "$(nproc)" --target kivo_python_package
  local python out="$root/$build_dir/rounds"
  python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  mkdir -p "$out"
  PYTHONPATH="$root/$build_dir/python" "${python:-python3}" python/benchmarks/pipeline_rounds.py \
    "${probe_args[@]}" --rounds-file="$out/python.txt" || return 1
  rounds_files+=("--rounds-file=$out/python.txt")
}
if [ "${KIVO_SKIP_PYTHON:-0}" != 1 ] && ! measure_python; then
  echo "note: the Python package is not built or did not measure; the summary lacks its ratios" >&2
fi

# Whole commands over the same files: kivo-binarize beside vips, ImageMagick's
# convert and OpenCV's C++ loop (bench/probes/CommandProbe.cpp), in the
# benchmark's rounds (KIVO_COMMAND_ROUNDS of them per run, default 3: each
# round takes a few minutes). The inputs are made once, into
# build/benchmarks/command-inputs (KIVO_SKIP_COMMANDS=1 leaves all of it out).
make_command_inputs() {
  local dir=$1 i
  [ -f "$dir/ready" ] && return 0
  mkdir -p "$dir/png640" "$dir/jpeg4096"
  /usr/bin/convert data/tool_scene.bmp -resize '640x480!' "$dir/scene640.png"
  /usr/bin/convert data/tool_scene.bmp -resize '4096x3072!' -quality 90 "$dir/scene4096.jpg"
  for i in $(seq -w 0 199); do cp "$dir/scene640.png" "$dir/png640/scene$i.png"; done
  for i in $(seq -w 0 19); do cp "$dir/scene4096.jpg" "$dir/jpeg4096/scene$i.jpg"; done
  find "$dir/png640" -name '*.png' | sort >"$dir/png640.txt"
  find "$dir/jpeg4096" -name '*.jpg' | sort >"$dir/jpeg4096.txt"
  # 50000x50000 grey: the scene in grey at 5000x5000, ten times across and down.
  /usr/bin/convert data/tool_scene.bmp -resize '5000x5000!' -colorspace Gray "$dir/grey5000.png"
  vips replicate "$dir/grey5000.png" "$dir/grey50000.png" 10 10
  touch "$dir/ready"
}
measure_commands() {
  command -v vips >/dev/null && [ -x /usr/bin/convert ] || return 1
  cmake --build "$build_dir" -j "$(nproc)" --target kivo_command_probe
  local inputs="$root/$build_dir/command-inputs" out="$root/$build_dir/rounds"
  make_command_inputs "$inputs" || return 1
  mkdir -p "$out"
  local runs=()
  for arg in "${probe_args[@]}"; do
    case "$arg" in --runs=*) runs+=("$arg") ;; esac
  done
  "$build_dir/probes/kivo_command_probe" --inputs="$inputs" "${runs[@]}" --rounds="${KIVO_COMMAND_ROUNDS:-3}" \
    --rounds-file="$out/commands.txt" || return 1
  rounds_files+=("--rounds-file=$out/commands.txt")
}
if [ "${KIVO_SKIP_COMMANDS:-0}" != 1 ] && ! measure_commands; then
  echo "note: the command comparisons did not run (vips and ImageMagick are needed); the summary lacks them" >&2
fi

# Colour codes off, so that the output of two runs can be compared as text.
# The GTK window system's rows need an X display: a private one when none is set.
display=()
[ -n "${DISPLAY:-}" ] || display=(scripts/with-xvfb.sh)
exec "${display[@]}" "$build_dir/bin/kivo_benchmarks" --benchmark_color=false "${rounds_files[@]}" "$@"
