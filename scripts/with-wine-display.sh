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

# Xvfb picks a free display itself and writes its number to the pipe once the
# server accepts clients, so no number is guessed and nothing races.
xvfb_log=$(mktemp)
exec {display_pipe}< <(exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>&1 </dev/null >/dev/null 2>"$xvfb_log")
xvfb_pid=$!

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -f "$xvfb_log"
}
trap cleanup EXIT

display_number=""
read -r -t 30 -u "$display_pipe" display_number || true
exec {display_pipe}<&-
if ! [[ "$display_number" =~ ^[0-9]+$ ]]; then
  echo "with-wine-display.sh: no Xvfb display came up (Xvfb ended, or named no display within 30 s);" \
    "the command was not run: $*" >&2
  sed 's/^/  Xvfb: /' "$xvfb_log" >&2
  exit 1
fi
export DISPLAY=":$display_number"

setsid wineserver -p </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

"$@"
