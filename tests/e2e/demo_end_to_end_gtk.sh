#!/usr/bin/env bash
# Runs the native demo on the current X display, under a window manager, and
# uses it as a person would: finds its window, photographs it, reads its
# labels, clicks the button, drags the threshold trackbar, and closes it with
# the keyboard through the window manager.
#   demo_end_to_end_gtk.sh DEMO_DIR TOOLS_DIR SCENE ARTEFACT_DIR
# DEMO_DIR holds BinarizeDemo and the plug-in beside it, TOOLS_DIR the
# ExpectedFrame and LabelReader helpers. Screenshots are kept in ARTEFACT_DIR.
set -euo pipefail
demo_dir=$1 tools_dir=$2 scene=$3 artefacts=$4
title="Binarize Demo"
source "$(dirname "$0")/end_to_end_common.sh"

# The demo's layout in its client area: x y width height.
threshold_label="10 10 150 30" threshold_trackbar="10 50 150 40" open_size_label="170 10 150 30"
toggle_button="330 30 150 40" time_label="520 20 120 20" rate_label="520 50 120 20" image_window="0 100 640 480"

# Cuts the rectangle "$2" of the client area out of the screenshot $1 into the PPM $3.
cut() {
  local x y w h
  read -r x y w h <<<"$2"
  convert "$1" -crop "${w}x${h}+$((client_x + x))+$((client_y + y))" +repage "$3"
}
shoot() { import -window root "$artefacts/$1.png"; }
# Which of the texts "$2"... the label at rectangle "$1" shows, from a fresh screenshot.
label_text() {
  local rectangle=$1
  shift
  import -window root "$work/labels.png"
  cut "$work/labels.png" "$rectangle" "$work/label.ppm"
  "$tools_dir/LabelReader" "$work/label.ppm" "$@" 2>/dev/null || true
}
# Waits, 20 s at most, until the label at rectangle "$1" shows one of the
# texts "$2"... and prints which.
wait_for_label_text() {
  local rectangle=$1 shown
  shift
  for _ in $(seq 100); do
    shown=$(label_text "$rectangle" "$@")
    [ -n "$shown" ] && echo "$shown" && return 0
    sleep 0.2
  done
  return 1
}
wait_for_label() { wait_for_label_text "$1" "$2" >/dev/null || fail "the label at $1 never read '$2'"; }
# Photographs the screen into $artefacts/$1.png, the image window into $work/shown.png.
photograph() {
  shoot "$1"
  cut "$artefacts/$1.png" "$image_window" "$work/shown.png"
}
# Waits until the image window shows the picture $1, byte for byte.
expect_picture() { compare_picture photograph "$1" "$2"; }
expected_result() { "$tools_dir/ExpectedFrame" "$scene" result "$1" 3 "$work/expected-$1.pgm" >/dev/null; }
click() {
  local x y w h
  read -r x y w h <<<"$1"
  xdotool mousemove $((client_x + x + w / 2)) $((client_y + y + h / 2)) click 1
}

echo "== without the scene: message, no window, exit status 1"
mkdir "$work/empty"
cp "$demo_dir/BinarizeDemo" "$work/empty/"
set +e
output=$(cd "$work/empty" && timeout 60 ./BinarizeDemo 2>/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status without the scene"
[ "$output" = "error: could not open camera" ] || fail "unexpected output without the scene: '$output'"
xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && fail "a window is shown without the scene"
echo "ok: missing scene"

echo "== without a display: one line on standard error, exit status 1"
cp "$scene" "$work/empty/tool_scene.bmp"
set +e
errors=$(cd "$work/empty" && env -u DISPLAY timeout 60 ./BinarizeDemo 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status without a display"
[ "$(wc -l <<<"$errors")" -eq 1 ] && grep -q '^error: cannot open the X display' <<<"$errors" ||
  fail "unexpected standard error without a display: '$errors'"
echo "ok: no display ($errors)"

echo "== with the scene"
cp "$demo_dir/BinarizeDemo" "$demo_dir/libKivoPerformanceLib.so" "$work/"
cp "$scene" "$work/tool_scene.bmp"
(cd "$work" && exec ./BinarizeDemo >"$work/stdout.txt" 2>"$work/stderr.txt") &
demo_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "the demo's window did not appear"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
geometry=$(xwininfo -id "$window")
client_x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
client_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")
client_size=$(awk '/^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print w "x" h }' <<<"$geometry")
[ "$client_size" = 640x580 ] || fail "client area $client_size, not 640x580"
echo "ok: window $window, client area 640x580 at $client_x,$client_y"

wait_for_label "$threshold_label" "Threshold = 39"
wait_for_label "$open_size_label" "Open Size = 3"
[ -z "$(label_text "$time_label" "666 ms")" ] || fail "the time label still shows its placeholder"
[ -z "$(label_text "$rate_label" "666 fps")" ] || fail "the rate label still shows its placeholder"
echo "ok: labels Threshold = 39, Open Size = 3, time and rate measured"
expected_result 39
expect_picture "$work/expected-39.pgm" result-threshold-39

echo "== the button shows the captured frame"
click "$toggle_button"
"$tools_dir/ExpectedFrame" "$scene" frame "$work/frame.ppm" >/dev/null
expect_picture "$work/frame.ppm" captured-frame
click "$toggle_button"
expect_picture "$work/expected-39.pgm" result-again

echo "== dragging the threshold trackbar"
read -r tx ty tw th <<<"$threshold_trackbar"
# The slider's thumb at position 39 of 0..255, in the middle of its height.
x=$((client_x + tx + 12 + 39 * (tw - 24) / 255)) y=$((client_y + ty + th / 2 - 2))
xdotool mousemove $x $y mousedown 1
for step in $(seq 1 8); do xdotool mousemove $((x + 4 * step)) $y; sleep 0.05; done
xdotool mouseup 1
candidates=()
for n in $(seq 40 255); do candidates+=("Threshold = $n"); done
moved=$(wait_for_label_text "$threshold_label" "${candidates[@]}") || fail "the drag did not move the threshold above 39"
# The label follows the last motions of the drag as the demo takes them.
for _ in $(seq 40); do
  sleep 0.5
  now=$(wait_for_label_text "$threshold_label" "${candidates[@]}") || fail "the threshold label went back to 39 or below"
  [ "$now" = "$moved" ] && break
  moved=$now
done
moved=${moved#Threshold = }
echo "ok: the label reads Threshold = $moved"
expected_result "$moved"
expect_picture "$work/expected-$moved.pgm" "result-threshold-$moved"

echo "== closing through the window manager"
close_demo_with xdotool windowactivate --sync "$window" key alt+F4

# The plug-in installed beside the demo was found, with every entry, and
# the window system printed nothing.
[ "$(cat "$work/stdout.txt")" = "info: loaded Kivo performance library" ] || fail "the demo printed: '$(cat "$work/stdout.txt")'"
[ ! -s "$work/stderr.txt" ] || fail "the demo wrote to standard error: '$(cat "$work/stderr.txt")'"
echo "ok: the demo ran with the performance plug-in"
