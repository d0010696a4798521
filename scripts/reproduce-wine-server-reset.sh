#!/usr/bin/env bash
# Reproduces a Windows test dying at its start under Wine with "wine client
# error:0: recvmsg: Connection reset by peer", and shows whether
# scripts/with-wine-display.sh prevents it:
#
#   scripts/reproduce-wine-server-reset.sh [--paused N] [--fresh N] [--load L]
#       [--jobs J] [--win64] [--script PATH]
#
# A wine server that Wine starts by itself shuts down when its last program
# (the desktop, about a second after the last test) is gone; a program whose
# connection lands in that moment is reset. Two ways to meet that moment:
# --paused N (10): in one fresh prefix, N times a program ends and the server
#   (found while that program waits) is paused for 0.6 s at the instant it
#   gives up its socket, while the next program starts. The pause is made
#   with gdb, which stops the server as SIGSTOP does but at that exact
#   instant; a SIGSTOP sent from outside lands too late. A server that never
#   gives up its socket is paused so 6 s after the program instead.
# --fresh N (30): N fresh prefixes, J at a time (3), under L busy loops (one
#   per processor); in each, five programs with pauses of 0.8 to 1.6 s
#   between them, so that some start as a server of Wine's own shuts down.
# --script PATH: the with-wine-display.sh to try (this tree's by default; an
#   older copy shows the failure). --win64: 64-bit prefixes (32-bit ones by
#   default, as the 32-bit Windows build's). Needs gdb for --paused.
# Prints what failed and the counts; the exit status is 1 if any program did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-prefix-processes.sh"

# The inner parts run under with-wine-display.sh, in the prefix it made.
# listening_fd PID: the descriptor of the server's listening socket.
listening_fd() {
  local listening fd inode
  listening=$(awk '$6 == "01" { print $7 }' /proc/net/unix)
  for fd in /proc/"$1"/fd/*; do
    inode=$(readlink "$fd" | sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p')
    [ -n "$inode" ] && grep -qxF "$inode" <<<"$listening" && echo "${fd##*/}" && return 0
  done
  return 1
}
if [ "${1:-}" = --inner-paused ]; then
  trials=$2 work=$3
  mkfifo "$work/hold"
  for trial in $(seq "$trials"); do
    # The last program: it waits for a line on the pipe, so that the server
    # is found and watched before the program ends.
    wine cmd /c pause <"$work/hold" >/dev/null 2>&1 &
    last=$!
    exec 9>"$work/hold"
    server="" master=""
    for _ in $(seq 300); do
      server=$(prefix_server)
      [ -z "$server" ] || master=$(listening_fd "$server" 2>/dev/null || true)
      [ -z "$master" ] || break
      sleep 0.1
    done
    if [ -z "$master" ]; then
      exec 9>&-
      wait "$last" || true
      echo "paused $trial: status none: no wine server listened for the prefix within 30 s"
      continue
    fi
    rm -f "$work/rc" "$work/out"
    # epoll_ctl(..., EPOLL_CTL_DEL, listening socket), in the registers of
    # the 64-bit server that both kinds of prefix use: the server stops
    # listening; the program connecting during the pause waits in its queue.
    timeout -s INT 6 gdb -q -batch -p "$server" -ex 'catch syscall epoll_ctl' \
      -ex "condition 1 \$rsi == 2 && \$rdx == $master" -ex continue \
      -ex "shell (wine cmd /c exit </dev/null >'$work/out' 2>&1; echo \$? >'$work/rc') &" \
      -ex 'shell sleep 0.6' -ex detach >"$work/gdb.log" 2>&1 &
    gdb_pid=$!
    for _ in $(seq 200); do
      grep -q '^TracerPid:[[:space:]]*[1-9]' "/proc/$server/status" 2>/dev/null && break
      sleep 0.05
    done
    if ! grep -q '^TracerPid:[[:space:]]*[1-9]' "/proc/$server/status" 2>/dev/null; then
      exec 9>&-
      wait "$last" "$gdb_pid" || true
      echo "paused $trial: status none: gdb could not stop the server (see $work/gdb.log)"
      continue
    fi
    echo >&9
    exec 9>&-
    wait "$last" || true
    wait "$gdb_pid" || true
    for _ in $(seq 300); do [ -s "$work/rc" ] && break; sleep 0.1; done
    echo "paused $trial: status $(cat "$work/rc" 2>/dev/null || echo "hung: no end in 30 s") $(tr -d '\r' <"$work/out" 2>/dev/null | head -n 1)"
  done
  exit 0
fi
if [ "${1:-}" = --inner-fresh ]; then
  for gap in 0.8 1.0 1.2 1.4 1.6; do
    status=0
    output=$(wine cmd /c exit </dev/null 2>&1) || status=$?
    echo "fresh $2 gap $gap: status $status $(tr -d '\r' <<<"$output" | head -n 1)"
    sleep "$gap"
  done
  exit 0
fi

paused=10 fresh=30 load=$(nproc) jobs=3 toolchain=toolchain-mingw-i686.cmake
script="$root/scripts/with-wine-display.sh"
while [ $# -gt 0 ]; do
  case "$1" in
    --paused) paused=$2; shift ;;
    --fresh) fresh=$2; shift ;;
    --load) load=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --win64) toolchain=toolchain-mingw-x86_64.cmake ;;
    --script) script=$(realpath "$2"); shift ;;
    *) echo "usage: $0 [--paused N] [--fresh N] [--load L] [--jobs J] [--win64] [--script PATH]" >&2; exit 2 ;;
  esac
  shift
done
if [ "$paused" -gt 0 ] && ! command -v gdb >/dev/null; then
  echo "reproduce-wine-server-reset.sh: --paused needs gdb (apt-get install gdb)" >&2
  exit 2
fi

work=$(mktemp -d)
busy=()
cleanup() {
  [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# fresh_folder NAME: a build folder of the chosen kind with no prefix yet.
fresh_folder() {
  mkdir -p "$work/$1"
  echo "CMAKE_TOOLCHAIN_FILE:FILEPATH=$root/cmake/$toolchain" >"$work/$1/CMakeCache.txt"
  echo "$work/$1"
}

echo "== $script, $(sed 's/.*mingw-\(.*\)\.cmake/\1/' <<<"$toolchain") prefixes"
if [ "$paused" -gt 0 ]; then
  folder=$(fresh_folder paused)
  "$script" "$folder" bash "$0" --inner-paused "$paused" "$folder" >"$work/paused.log" 2>&1 || true
fi
if [ "$fresh" -gt 0 ]; then
  for _ in $(seq "$load"); do
    bash -c 'while :; do :; done' &
    busy+=($!)
  done
  for n in $(seq "$fresh"); do
    while [ "$(jobs -rp | wc -l)" -ge "$((jobs + load))" ]; do wait -n || true; done
    folder=$(fresh_folder "fresh$n")
    ("$script" "$folder" bash "$0" --inner-fresh "$n" >"$work/fresh$n.log" 2>&1 || echo "fresh $n: status $? of $script" >>"$work/fresh$n.log") &
  done
  while [ "$(jobs -rp | wc -l)" -gt "$load" ]; do wait -n || true; done
fi

# A trial that found no server to pause ran no program and is counted apart.
cat "$work"/*.log 2>/dev/null | grep -E '^(paused|fresh) ' >"$work/all" || true
grep -v ': status 0 *$' "$work/all" | grep -v ': status none' | sed 's/^/  failed: /' || true
failed=0
for kind in paused fresh; do
  grep "^$kind " "$work/all" | grep -v ': status none' >"$work/$kind.lines" || true
  total=$(wc -l <"$work/$kind.lines")
  skipped=$(grep "^$kind " "$work/all" | grep -c ': status none' || true)
  [ "$total" -gt 0 ] || [ "$skipped" -gt 0 ] || continue
  bad=$(grep -vc ': status 0 *$' "$work/$kind.lines" || true)
  reset=$(grep -c 'recvmsg: Connection reset by peer' "$work/$kind.lines" || true)
  echo "$kind: $bad of $total programs failed, $reset of them with 'recvmsg: Connection reset by peer'" \
    "$([ "$skipped" -eq 0 ] || echo "($skipped trials could not pause the server and ran none)")"
  failed=$((failed + bad))
done
[ "$failed" -eq 0 ]
