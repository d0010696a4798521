#!/usr/bin/env bash
# The installed kivo-demo launcher, as a user meets it: started from another
# folder through a link of the user's own, with the scene moved away, and
# with a picture the demo cannot show. Runs on a copy of the installed
# tree's programs, without a display, so the demo ends right after opening
# its scene (or failing to).
#   demo_launcher.sh PREFIX BIN_DIR PROGRAM_DIR WORK_DIR
set -euo pipefail
prefix=$1 bin_dir=$2 program_dir=$3 work=$4
source "$(dirname "$0")/consumer_support.sh"

rm -rf "$work"
mkdir -p "$work/tree/$bin_dir" "$work/tree/$program_dir" "$work/elsewhere"
cp -a "$prefix/$bin_dir/." "$work/tree/$bin_dir/"
cp -a "$prefix/$program_dir/." "$work/tree/$program_dir/"
programs=$(cd "$work/tree/$program_dir" && pwd -P)
scene=$programs/tool_scene.bmp
ln -s "$work/tree/$bin_dir/kivo-demo" "$work/elsewhere/kivo-demo"

# run_launcher ARGUMENT...: the launcher through the link, from the other
# folder, without a display; sets status, out and err.
run_launcher() {
  status=0
  (cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY ./kivo-demo "$@" \
    >"$work/stdout.txt" 2>"$work/stderr.txt") || status=$?
  out=$(cat "$work/stdout.txt")
  err=$(cat "$work/stderr.txt")
}
show() { echo "status $status"$'\n'"stdout: $out"$'\n'"stderr: $err"; }

echo "== from another folder, the scene in place"
run_launcher
show
! grep -q 'could not open camera' <<<"$out" || fail "the demo did not find its scene from another folder"
! grep -q '^kivo-demo:' <<<"$err" || fail "the launcher complained with the scene in place"
# The scene was opened: what ends the demo is the missing display.
grep -q 'display' <<<"$err" || fail "the demo did not go on to its window"
echo "ok: the demo runs in its own folder and opens its scene"

echo "== the scene moved away"
mv "$scene" "$work/scene-moved-away.bmp"
run_launcher
show
[ "$status" -eq 1 ] || fail "status $status, expected the demo's 1"
grep -qxF "kivo-demo: the demo's scene is missing: $scene" <<<"$err" || fail "the launcher did not name the missing scene"
grep -qx 'error: could not open camera' <<<"$out" || fail "the demo's own line is gone"
mv "$work/scene-moved-away.bmp" "$scene"
echo "ok: the missing file is named, then the demo answers as always"

echo "== a picture named on the command line"
for picture in photo.png "my photo's copy.png"; do
  run_launcher "$picture"
  show
  [ "$status" -eq 2 ] || fail "status $status for '$picture', expected 2"
  [ -z "$out" ] || fail "the demo was started for '$picture'"
  grep -qF "the demo shows only its own scene, $scene" <<<"$err" || fail "no word of the demo's own scene"
  hint=$(grep -F 'run:' <<<"$err" | sed 's/.*run: //')
  # The hint is a command line: the shell splits it back into the workbench and the picture.
  eval "set -- $hint"
  [ $# -eq 2 ] && [ "$(basename "$1")" = kivo-workbench ] && [ "$2" = "$picture" ] ||
    fail "the hint '$hint' does not run the workbench on '$picture'"
  usage=$("$1" --help) && grep -q '^usage: kivo-workbench' <<<"$usage" ||
    fail "the hint's $1 is not the installed workbench"
done
echo "ok: a picture is sent to the workbench, the demo is not started"

echo "== --help and an unknown option"
run_launcher --help
[ "$status" -eq 0 ] && grep -qx 'usage: kivo-demo' <<<"$out" || { show; fail "--help"; }
run_launcher --threshold
[ "$status" -eq 2 ] && grep -q 'unknown option --threshold' <<<"$err" || { show; fail "an unknown option"; }
echo "ok"
