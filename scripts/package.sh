#!/usr/bin/env bash
# Builds every package into build/packages/: the Debian packages kivo (the
# programs, the plug-in, the scene) and kivo-dev (headers, static libraries,
# CMake and pkg-config files) for Linux, and the ZIP for 32-bit Windows.
# Each comes from a Release build of its own without tests (the CMake
# workflow presets package-linux and package-win32). Installs what it needs
# first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
for workflow in package-linux package-win32; do
  echo "== $workflow"
  cmake --workflow --preset "$workflow"
done
echo "== packages"
ls -1 build/packages/*.deb build/packages/*.zip
