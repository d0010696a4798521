#!/usr/bin/env bash
# Runs the Windows demo under Wine on the current X display and uses it as a
# person would: finds its window, photographs it, clicks the button, drags a
# trackbar, reads the labels, and closes it with the keyboard.
#   demo_end_to_end.sh DEMO_DIR TOOLS_DIR SCENE ARTEFACT_DIR
# DEMO_DIR holds BinarizeDemo.exe and the plug-in beside it, TOOLS_DIR the
# WindowReadout.exe and ExpectedFrame.exe helpers. Screenshots are kept in
# ARTEFACT_DIR.
set -euo pipefail
demo_dir=$1 tools_dir=$2 scene=$3 artefacts=$4
title="Binarize Demo"
source "$(dirname "$0")/end_to_end_common.sh"
read_window() { { wine "$tools_dir/WindowReadout.exe" "$title" 2>/dev/null || true; } | tr -d '\r'; }
# Text of the child control with identifier $1, from a readout in $2.
control_text() { awk -v id="$1" '$1 == "child" && $2 == id { $1=$2=$3=$4=$5=$6=$7=""; sub(/^ +/, ""); print }' <<<"$2"; }
# Waits until the control with identifier $1 reads $2.
wait_for_text() {
  local state=""
  for _ in $(seq 150); do
    state=$(read_window)
    [ "$(control_text "$1" "$state")" = "$2" ] && return 0
    sleep 0.2
  done
  fail "control $1 never read '$2'; last readout:"$'\n'"$state"
}
# Photographs the screen into $artefacts/$1.png, the image window into $work/shown.png.
photograph() {
  local state geometry
  state=$(read_window)
  geometry=$(awk '$1 == "child" && $3 == "ImageWindow" { printf "%sx%s+%s+%s", $6, $7, $4, $5 }' <<<"$state")
  [ -n "$geometry" ] || fail "no image window in:"$'\n'"$state"
  import -window root "$artefacts/$1.png"
  convert "$artefacts/$1.png" -crop "$geometry" +repage "$work/shown.png"
}
# Waits until the image window shows the picture $1, byte for byte.
expect_picture() { compare_picture photograph "$1" "$2"; }
expected_result() { wine "$tools_dir/ExpectedFrame.exe" "$scene" result "$1" 3 "$work/expected-$1.pgm" >/dev/null; }

# Control identifiers follow the widget list; the image window, the first
# widget, takes none.
threshold_label=2 threshold_trackbar=3 open_size_label=4 toggle_button=6 time_label=7 rate_label=8

echo "== without the scene: message, no window, exit status 1"
mkdir "$work/empty"
cp "$demo_dir/BinarizeDemo.exe" "$work/empty/"
set +e
output=$(cd "$work/empty" && timeout 60 wine BinarizeDemo.exe 2>/dev/null | tr -d '\r')
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status without the scene"
[ "$output" = "error: could not open camera" ] || fail "unexpected output without the scene: '$output'"
[ "$(read_window)" = "no window" ] || fail "a window is shown without the scene"
echo "ok: missing scene"

echo "== with the scene"
cp "$demo_dir/BinarizeDemo.exe" "$demo_dir/KivoPerformanceLib.dll" "$work/"
cp "$scene" "$work/tool_scene.bmp"
(cd "$work" && exec wine BinarizeDemo.exe >"$work/stdout.txt" 2>/dev/null) &
demo_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "the demo's window did not appear"

wait_for_text $threshold_label "Threshold = 39"
state=$(read_window)
[ "$(control_text $open_size_label "$state")" = "Open Size = 3" ] || fail "open size label: $(control_text $open_size_label "$state")"
control_text $time_label "$state" | grep -Eq '^[0-9]+\.[0-9]{2} ms$' || fail "time label: $(control_text $time_label "$state")"
control_text $rate_label "$state" | grep -Eq '^([0-9]+\.[0-9]{2}|inf) fps$' || fail "rate label: $(control_text $rate_label "$state")"
echo "ok: labels $(control_text $time_label "$state"), $(control_text $rate_label "$state")"
expected_result 39
expect_picture "$work/expected-39.pgm" result-threshold-39

echo "== the button shows the captured frame"
read -r bx by bw bh < <(awk -v id=$toggle_button '$1 == "child" && $2 == id { print $4, $5, $6, $7 }' <<<"$state")
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
wait_for_text $toggle_button "Show Result"
wine "$tools_dir/ExpectedFrame.exe" "$scene" frame "$work/frame.ppm" >/dev/null
expect_picture "$work/frame.ppm" captured-frame
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
wait_for_text $toggle_button "Show Original"

echo "== dragging the threshold trackbar"
read -r position left top right bottom < <(awk -v id=$threshold_trackbar '$1 == "trackbar" && $2 == id { print $3, $4, $5, $6, $7 }' <<<"$state")
[ "$position" = 39 ] || fail "threshold trackbar at $position"
x=$(( (left + right) / 2 )) y=$(( (top + bottom) / 2 ))
xdotool mousemove $x $y mousedown 1
for step in $(seq 1 8); do xdotool mousemove $((x + 4 * step)) $y; sleep 0.05; done
xdotool mouseup 1
state=$(read_window)
moved=$(awk -v id=$threshold_trackbar '$1 == "trackbar" && $2 == id { print $3 }' <<<"$state")
[ "$moved" -gt 39 ] || fail "the drag did not move the trackbar (position $moved)"
wait_for_text $threshold_label "Threshold = $moved"
expected_result "$moved"
expect_picture "$work/expected-$moved.pgm" "result-threshold-$moved"

echo "== closing with the keyboard"
close_demo_with bash -c 'xdotool windowfocus "$1" && xdotool key alt+F4' focus "$window"

# The plug-in installed beside the demo was found, with every entry.
printed=$(tr -d '\r' <"$work/stdout.txt")
[ "$printed" = "info: loaded Kivo performance library" ] || fail "the demo printed: '$printed'"
echo "ok: the demo ran with the performance plug-in"
