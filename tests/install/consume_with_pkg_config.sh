#!/usr/bin/env bash
# Compiles the consumer program against an installed tree with the flags
# that pkg-config gives for "kivo", and runs it:
#   consume_with_pkg_config.sh PKGCONFIG_DIR WORK_DIR INPUT CXX [FLAG...]
set -euo pipefail
pc_dir=$1 work=$2 input=$3 cxx=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/consumer_support.sh"

rm -rf "$work"
mkdir -p "$work"
export PKG_CONFIG_PATH="$pc_dir${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
read -ra cflags < <(pkg-config --cflags kivo)
read -ra libs < <(pkg-config --libs kivo)
echo "pkg-config: ${cflags[*]} ${libs[*]}"
"$cxx" -std=c++20 "$@" "${cflags[@]}" "$here/consumer/ConsumeToolkit.cpp" "${libs[@]}" -o "$work/ConsumeToolkit"
run_consumer "$work/ConsumeToolkit" "$input" "$work/result.pgm"

# The codecs layer through its own module, in trees that have it.
if pkg-config --exists kivo-codecs; then
  read -ra cflags < <(pkg-config --cflags kivo-codecs)
  read -ra libs < <(pkg-config --libs kivo-codecs)
  "$cxx" -std=c++20 "$@" "${cflags[@]}" "$here/consumer/ConsumeCodecs.cpp" "${libs[@]}" -o "$work/ConsumeCodecs"
  run_program "$work/ConsumeCodecs" "$input" "$work/codecs.ppm"
fi
