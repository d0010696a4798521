# Closing the demo as a person does, and checking that it ends; sourced by
# the tests that start it ($demo_pid: its process, $window: its window,
# $title: its caption, fail: how a test fails).
#
# close_demo_with COMMAND... runs COMMAND, the close request (a key press to
# the focused window or through the window manager), and checks that the
# demo ends with exit status 0. On a busy machine a key can reach the display
# before the window has the focus and go nowhere: a request after which the
# window is still shown 10 s later is made again, three times at most, each
# one named in the output. A demo whose window has gone but which still runs
# 30 s later fails, with what its threads were doing; nothing waits longer.

demo_ended_within() {
  local tenths=$(($1 * 10))
  for _ in $(seq "$tenths"); do
    kill -0 "$demo_pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$demo_pid" 2>/dev/null
}
window_shown() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$window"; }
thread_states() {
  local task
  for task in /proc/"$demo_pid"/task/*; do
    echo "  thread $(cat "$task/comm" 2>/dev/null): $(cat "$task/wchan" 2>/dev/null) ($(cut -d' ' -f3 "$task/stat" 2>/dev/null))"
  done
}

close_demo_with() {
  local attempt status
  for attempt in 1 2 3; do
    timeout 20 "$@" || true
    demo_ended_within 10 && break
    window_shown || break
    echo "note: the window is still shown 10 s after close request $attempt; asking again"
  done
  if ! demo_ended_within 30; then
    echo "the demo's threads:" >&2
    thread_states >&2
    if window_shown; then fail "three close requests left the window shown"; fi
    fail "the demo still runs 30 s after its window closed"
  fi
  set +e
  wait "$demo_pid"
  status=$?
  set -e
  demo_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after closing"
  echo "ok: closed, exit status 0"
}
