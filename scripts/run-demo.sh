#!/usr/bin/env bash
# The main job: installs what is needed, builds everything (the toolkit, the
# demo and the performance plug-in for 32-bit Windows, and the native
# toolkit), and starts the demo under Wine on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
for preset in native win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done

if [ -z "${DISPLAY:-}" ]; then
  echo "Built. No DISPLAY is set, so the demo was not started (run it on an X display, or under xvfb-run)." >&2
  exit 0
fi
export WINEPREFIX="$PWD/build/win32/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The demo opens "tool_scene.bmp" from its working directory; the build puts a
# copy beside the executable.
cd build/win32/bin
exec wine BinarizeDemo.exe
