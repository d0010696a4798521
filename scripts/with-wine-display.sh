#!/usr/bin/env bash
# Runs a command with a quiet, headless Wine of the build's own and an Xvfb
# display: scripts/with-wine-display.sh BUILD_DIR COMMAND...
# A persistent wine server is started first, detached from every pipe, and
# holds the prefix for the whole command: CTest then neither waits for Wine's
# background processes nor pays Wine's start-up in every test, and no program
# meets a server that is shutting down. If the server cannot start, nothing
# runs and the exit status is 1.
# The architecture is the build's (its CMakeCache.txt); for a folder without
# one, an exported WINEARCH, else win64.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -e "$build_dir/CMakeCache.txt" ]; then
  if grep -q 'toolchain-mingw-i686' "$build_dir/CMakeCache.txt"; then
    export WINEARCH=win32
  else
    export WINEARCH=win64
  fi
else
  export WINEARCH=${WINEARCH:-win64}
fi

# The 64-bit Wine loader has no preloader here to keep its memory layout free:
# with address randomisation its heap lands anywhere in the gigabyte above
# it, and about one start in 4000 it covers the page where Wine maps the
# shared user data ("failed to map the shared user data"), so the program
# never starts. Without randomisation the heap sits right behind the loader.
# Where randomisation cannot be turned off, everything runs as it is.
fixed_layout=()
if setarch -R true 2>/dev/null; then fixed_layout=(setarch -R); fi

# Xvfb picks a free display itself and writes its number to the pipe once the
# server accepts clients, so no number is guessed and nothing races.
xvfb_log=$(mktemp)
server_log=$(mktemp) wine_log=$(mktemp)
server_started=0
exec {display_pipe}< <(exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>&1 </dev/null >/dev/null 2>"$xvfb_log")
xvfb_pid=$!

cleanup() {
  [ "$server_started" = 0 ] || wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -f "$xvfb_log" "$server_log" "$wine_log"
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

# Without a persistent server, each program runs on one that Wine starts by
# itself, which closes its socket as soon as its last program is gone; a
# program connecting at that moment is reset before its first thread runs.
# The server starts in the prefix's folder, so that must exist first.
mkdir -p "$WINEPREFIX"
server_status=0
setsid --wait wineserver -p </dev/null >"$server_log" 2>&1 || server_status=$?
if [ "$server_status" -ne 0 ]; then
  if [ "$server_status" -eq 2 ]; then
    echo "with-wine-display.sh: a wine server already runs for $WINEPREFIX (another command on this build" \
      "folder?), so it cannot be made persistent; end it with: WINEPREFIX=$WINEPREFIX wineserver -k" >&2
  else
    echo "with-wine-display.sh: the wine server for $WINEPREFIX did not start (status $server_status);" \
      "the command was not run: $*" >&2
  fi
  sed 's/^/  wineserver: /' "$server_log" >&2
  exit 1
fi
server_started=1
# The first program creates a fresh prefix (12-20 s), once, before the command.
if ! "${fixed_layout[@]}" wine cmd /c exit </dev/null >"$wine_log" 2>&1; then
  echo "with-wine-display.sh: Wine could not run a program in $WINEPREFIX; the command was not run: $*" >&2
  sed 's/^/  wine: /' "$wine_log" >&2
  exit 1
fi

"${fixed_layout[@]}" "$@"
