#!/usr/bin/env bash
# Runs a command with a quiet, headless Wine of the build's own and an Xvfb
# display: scripts/with-wine-display.sh BUILD_DIR COMMAND...
# The wine server is started detached from every pipe first, so that CTest
# neither waits for Wine's background processes nor pays Wine's start-up in
# every test.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if grep -q 'toolchain-mingw-i686' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  export WINEARCH=win32
else
  export WINEARCH=win64
fi

# The 64-bit Wine loader has no preloader here to keep its memory layout free:
# with address randomisation its heap lands anywhere in the gigabyte above
# it, and about one start in 4000 it covers the page where Wine maps the
# shared user data ("failed to map the shared user data"), so the program
# never starts. Without randomisation the heap sits right behind the loader.
# Where randomisation cannot be turned off, everything runs as it is.
fixed_layout=()
if setarch -R true 2>/dev/null; then fixed_layout=(setarch -R); fi

display_number=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$(( display_number + 1 )); done
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT

for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display_number}" ] && break; sleep 0.1; done
setsid wineserver -p </dev/null >/dev/null 2>&1 || true
"${fixed_layout[@]}" wine cmd /c exit </dev/null >/dev/null 2>&1 || true

"${fixed_layout[@]}" "$@"
