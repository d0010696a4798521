#!/usr/bin/env bash
# The main job: installs what the demo needs, builds the native demo with its
# performance plug-in (nothing else: no tests), and starts it on the user's
# display.
#   scripts/run-demo.sh          the native demo (GTK)
#   scripts/run-demo.sh --wine   the 32-bit Windows demo under Wine instead
set -euo pipefail
cd "$(dirname "$0")/.."

target=native
case "${1:-}" in
  "") ;;
  --wine) target=wine ;;
  *) echo "usage: $0 [--wine]" >&2; exit 2 ;;
esac

jobs=$(nproc)
if [ "$target" = native ]; then
  bash scripts/install-deps.sh demo
  build_dir=build/demo
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build_dir" -j "$jobs" --target BinarizeDemo
  # The demo opens "tool_scene.bmp" from its working directory; the build puts
  # a copy beside the executable, and the plug-in too. Without a display the
  # demo says so and ends with a nonzero status.
  cd "$build_dir/bin"
  exec ./BinarizeDemo
fi

bash scripts/install-deps.sh wine
build_dir=build/demo-win32
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build "$build_dir" -j "$jobs" --target BinarizeDemo
if [ -z "${DISPLAY:-}" ]; then
  echo "error: no DISPLAY is set, so the Windows demo cannot be shown (run it on an X display, or under xvfb-run)" >&2
  exit 1
fi
export WINEPREFIX="$PWD/$build_dir/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cd "$build_dir/bin"
exec wine BinarizeDemo.exe
