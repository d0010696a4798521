#!/usr/bin/env bash
# Builds the consumer project against an installed tree, found with
# find_package, and runs its programs:
#   consume_with_cmake.sh CMAKE PREFIX WORK_DIR INPUT TOOLCHAIN [CMAKE_ARGUMENT...]
# TOOLCHAIN is the cross build's toolchain file, or - for a native build. A
# cross build runs its programs through $KIVO_RUNNER (wine).
set -euo pipefail
cmake=$1 prefix=$2 work=$3 input=$4 toolchain=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/consumer_support.sh"

rm -rf "$work"
mkdir -p "$work"
arguments=(-DCMAKE_PREFIX_PATH="$prefix")
if [ "$toolchain" != - ]; then
  # A cross toolchain searches packages only below its root folders; the
  # installed tree becomes one of them.
  cat >"$work/toolchain.cmake" <<TOOLCHAIN
include("$toolchain")
list(APPEND CMAKE_FIND_ROOT_PATH "$prefix")
TOOLCHAIN
  arguments+=(-DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake")
fi
"$cmake" -S "$here/consumer" -B "$work/build" "${arguments[@]}" "$@"
"$cmake" --build "$work/build"

run_consumer "$work/build/ConsumeToolkit" "$input" "$work/result.pgm"
run_program "$work/build/ReadmeExample" "$input" "$work/readme-example.pgm"
[ -s "$work/readme-example.pgm" ] || fail "the README's example wrote no image"
if [ -e "$work/build/ConsumeCodecs" ] || [ -e "$work/build/ConsumeCodecs.exe" ]; then
  run_program "$work/build/ConsumeCodecs" "$input" "$work/codecs.ppm"
fi
for program in "$work"/build/ConsumeWindowSystem_*; do
  [ -e "$program" ] || continue
  if [ -n "${DISPLAY:-}" ]; then
    run_program "$program"
  else
    echo "built $(basename "$program"); no display to run it on"
  fi
done
