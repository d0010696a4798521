# The processes of the Wine prefix $WINEPREFIX, told apart by their
# environment; sourced by the scripts that watch Wine's server.
#   prefix_server      the process id of the prefix's wine server, if one runs
#   prefix_programs    the process ids of its Windows programs, one a line
#   prefix_has NAME    whether a program NAME (e.g. explorer.exe) runs in it
# A process that has ended but not yet been reaped does not count.

# prefix_processes PATTERN: the live processes of the prefix whose executable
# matches the glob PATTERN.
prefix_processes() {
  local folder pid state
  for folder in /proc/[0-9]*; do
    pid=${folder#/proc/}
    [[ "$(readlink "$folder/exe" 2>/dev/null)" == $1 ]] || continue
    state=$(sed 's/.*) \(.\).*/\1/' "$folder/stat" 2>/dev/null) || continue
    [[ "$state" == [ZX] ]] && continue
    tr '\0' '\n' <"$folder/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
prefix_server() { prefix_processes '*/wineserver*' | head -n 1; }
prefix_programs() { prefix_processes '*/lib/wine/wine*' | grep -vxF "$(prefix_server)" || true; }
prefix_has() {
  local pid
  for pid in $(prefix_programs); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] && return 0
  done
  return 1
}
