#!/usr/bin/env bash
# Installs the Debian packages that building and testing every configuration needs.
# Installs only what is missing, and names it; with everything present it
# changes nothing and asks no package server. KIVO_SKIP_INSTALL=1 skips even
# the check (for a machine set up by hand).
set -euo pipefail

if [ "${KIVO_SKIP_INSTALL:-0}" = 1 ]; then
  exit 0
fi

packages=(
  cmake ninja-build g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine32:i386 wine64
  libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
  xvfb xauth xdotool imagemagick x11-utils
  dpkg-dev file unzip
  clang-format-14
)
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
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
