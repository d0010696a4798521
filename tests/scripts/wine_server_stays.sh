#!/usr/bin/env bash
# On a fresh, empty build folder, scripts/with-wine-display.sh keeps one wine
# server for the whole command: seconds after the last Windows program and the
# desktop have ended (the moment a server that Wine starts by itself shuts
# down), the same server still runs, and the next program runs on it.
#   wine_server_stays.sh SOURCE_DIR FOLDER
# FOLDER is made afresh and removed again; WINEARCH chooses the prefix's kind.
set -euo pipefail
source_dir=$1 folder=$2
rm -rf "$folder"
mkdir -p "$folder"
trap 'rm -rf "$folder"' EXIT

"$source_dir/scripts/with-wine-display.sh" "$folder" bash -c '
  set -euo pipefail
  source "$1/scripts/wine-prefix-processes.sh"
  fail() { echo "FAIL: $*" >&2; exit 1; }
  server=$(prefix_server)
  [ -n "$server" ] || fail "no wine server runs for the fresh prefix $WINEPREFIX"
  wine cmd /c exit </dev/null
  for _ in $(seq 100); do prefix_has explorer.exe || break; sleep 0.1; done
  prefix_has explorer.exe && fail "the desktop still runs 10 s after the last program"
  sleep 3
  [ "$(prefix_server)" = "$server" ] ||
    fail "3 s after the last program the wine server $server is gone (now: \"$(prefix_server)\")"
  output=$(wine cmd /c exit </dev/null 2>&1) || fail "a program after the pause failed: $output"
  [ "$(prefix_server)" = "$server" ] || fail "the next program ran on another server"
  echo "ok: the wine server $server held the fresh prefix after its last program, and ran the next one"
' check "$source_dir"
