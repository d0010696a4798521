#!/usr/bin/env bash
# On a machine without GTK, find_package(Kivo COMPONENTS image processing
# codecs) configures and builds a program against the installed tree, and
# asking for the gtk component fails with a message that names GTK. GTK is
# hidden from pkg-config: its search path holds every module file of this
# machine but GTK's and GDK's.
#   consume_without_gtk.sh CMAKE PREFIX WORK_DIR INPUT [CMAKE_ARGUMENT...]
set -euo pipefail
cmake=$1 prefix=$2 work=$3 input=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/consumer_support.sh"

rm -rf "$work"
mkdir -p "$work/pkgconfig" "$work/project"
for folder in $(pkg-config --variable pc_path pkg-config | tr ':' ' '); do
  [ -d "$folder" ] || continue
  for file in "$folder"/*.pc; do
    case $(basename "$file") in gtk*|gdk-3*|gail*) continue ;; esac
    [ -e "$work/pkgconfig/$(basename "$file")" ] || ln -s "$file" "$work/pkgconfig/"
  done
done
export PKG_CONFIG_LIBDIR=$work/pkgconfig PKG_CONFIG_PATH=
pkg-config --exists gtk+-3.0 && fail "GTK is still visible to pkg-config"

cat >"$work/project/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.25)
project(PortableConsumer LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Kivo 1.0 REQUIRED COMPONENTS \${KIVO_COMPONENTS})
add_executable(ConsumeCodecs "$here/consumer/ConsumeCodecs.cpp")
target_link_libraries(ConsumeCodecs PRIVATE Kivo::codecs Kivo::processing Kivo::image)
PROJECT
"$cmake" -S "$work/project" -B "$work/portable" -DCMAKE_PREFIX_PATH="$prefix" \
  "-DKIVO_COMPONENTS=image;processing;codecs" "$@"
"$cmake" --build "$work/portable"
run_program "$work/portable/ConsumeCodecs" "$input" "$work/codecs.ppm"
echo "ok: image, processing and codecs found and used without GTK"

if "$cmake" -S "$work/project" -B "$work/gtk" -DCMAKE_PREFIX_PATH="$prefix" \
  "-DKIVO_COMPONENTS=image;gtk" "$@" >"$work/gtk.log" 2>&1; then
  fail "find_package(Kivo COMPONENTS gtk) succeeded without GTK"
fi
grep -q "Kivo::gtk needs gtk+-3.0" "$work/gtk.log" || { cat "$work/gtk.log"; fail "no message naming GTK"; }
echo "ok: the gtk component fails without GTK:"
grep "Kivo::gtk needs" "$work/gtk.log"
