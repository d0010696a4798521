#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, which the server picks
# itself (-displayfd), so that commands run side by side never share a
# display and nothing waits for a guessed display to appear:
#   scripts/with-xvfb.sh [--window-manager] COMMAND...
# With --window-manager, openbox runs on the display too, for commands that
# need a user's close request delivered as a window manager delivers it.
set -euo pipefail
window_manager=0
if [ "${1:-}" = --window-manager ]; then window_manager=1; shift; fi

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" >/dev/null 2>&1
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -rf "$fifo_dir"
}
trap cleanup EXIT
# A server that cannot start writes nothing: give up after 30 s.
read -r -t 30 display_number <"$fifo_dir/display" || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number" NO_AT_BRIDGE=1 GDK_BACKEND=x11
if [ "$window_manager" = 1 ]; then
  openbox --sm-disable </dev/null >/dev/null 2>&1 &
  wm_pid=$!
  # openbox owns the screen's window-manager selection once it is ready; on a
  # busy machine that can take seconds, and a command started before would
  # meet a screen without one.
  wm_ready=0
  for _ in $(seq 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then wm_ready=1; break; fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ "$wm_ready" = 1 ] || { echo "with-xvfb: the window manager (openbox) did not start" >&2; exit 1; }
fi
"$@"
