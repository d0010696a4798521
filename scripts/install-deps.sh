#!/usr/bin/env bash
# Installs the Debian packages that building and testing need.
#   scripts/install-deps.sh          everything: every configuration and its tests
#   scripts/install-deps.sh demo     only what building the native demo needs
#   scripts/install-deps.sh wine     only what building the Windows demo and running it under Wine needs
#   scripts/install-deps.sh python   only what building the Python package (pip install ./python) needs
# Installs only what is missing, and names it; with everything present it
# changes nothing and asks no package server. KIVO_SKIP_INSTALL=1 skips even
# the check (for a machine set up by hand).
set -euo pipefail

if [ "${KIVO_SKIP_INSTALL:-0}" = 1 ]; then
  exit 0
fi

# Configuring the native build looks for the codecs' libraries too.
native=(cmake ninja-build g++ make pkg-config libgtk-3-dev libcli11-dev libpng-dev libjpeg62-turbo-dev libtiff-dev)
# The Python package and its tests: Debian's NumPy, Dask and OpenCV, seen
# from a virtual environment.
python=(python3-dev pybind11-dev python3-numpy python3-venv python3-wheel)
python_tests=(python3-pytest python3-mypy python3-opencv python3-distributed)
windows=(cmake ninja-build make g++-mingw-w64-i686-posix libz-mingw-w64-dev wine wine32:i386
  libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386)
case "${1:-all}" in
  demo) packages=("${native[@]}") ;;
  wine) packages=("${windows[@]}") ;;
  python) packages=("${native[@]}" "${python[@]}") ;;
  all)
    packages=("${native[@]}" "${windows[@]}"
      googletest libgtest-dev libgmock-dev libbenchmark-dev
      g++-mingw-w64-x86-64-posix wine64
      xvfb xauth xdotool imagemagick x11-utils openbox
      libtiff-tools pngcheck netpbm libjpeg-turbo-progs libvips-tools
      dpkg-dev file unzip lintian desktop-file-utils
      clang-format-14 parallel doxygen gdb
      "${python[@]}" "${python_tests[@]}"
      clang-14 libclang-rt-14-dev llvm-14
      libc6-dev-i386 lib32gcc-12-dev lib32stdc++-12-dev
      libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
    ;;
  *) echo "usage: $0 [demo|wine|python|all]" >&2; exit 2 ;;
esac
# The benchmark compares against OpenCV; the toolkit itself never needs it.
if [ "${KIVO_WITH_OPENCV:-0}" = 1 ]; then
  packages+=(libopencv-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-deps: installing what is missing: ${missing[*]}" >&2

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
