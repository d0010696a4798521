#!/usr/bin/env bash
# Builds the Windows development ZIP, unpacks it and builds the consumer
# project against the unpacked folder with mingw-w64, as a developer who
# downloads it would; the consumer's programs run under Wine.
#   windows_dev_zip.sh CPACK CMAKE BUILD_DIR WORK_DIR INPUT TOOLCHAIN [CMAKE_ARGUMENT...]
set -euo pipefail
cpack=$1 cmake=$2 build=$3 work=$4 input=$5 toolchain=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)
source "$here/consumer_support.sh"

rm -rf "$work"
mkdir -p "$work/unpacked"
"$cpack" --config "$build/CPackConfig.cmake" -G ZIP -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the ZIPs"; }
archive=$(echo "$work"/packages/Kivo-dev-*.zip)
[ -f "$archive" ] || fail "no development ZIP in $work/packages"
unzip -q "$archive" -d "$work/unpacked"
# Its one folder has the programs' ZIP's name, so both unpack into one folder.
folder=$(echo "$work"/unpacked/*)
[ -d "$folder" ] || fail "the development ZIP holds more than one folder"
for file in include/kivo/image/RasterImage.h include/kivo/codecs/ImageCodecs.h lib/libkivo_image.a \
  lib/libkivo_codecs.a lib/libkivo_win32.a lib/cmake/Kivo/KivoConfig.cmake; do
  [ -f "$folder/$file" ] || fail "$file is not in $(basename "$archive")"
done
unexpected=$(unzip -Z1 "$archive" | grep -E '\.(exe|dll|bmp)$' || true)
[ -z "$unexpected" ] || fail "programs in the development ZIP:"$'\n'"$unexpected"
echo "ok: $(basename "$archive") holds the headers, the static libraries and the CMake package"

bash "$here/consume_with_cmake.sh" "$cmake" "$folder" "$work/consumer" "$input" "$toolchain" "$@"
echo "ok: the consumer builds against the unpacked development ZIP and runs"
