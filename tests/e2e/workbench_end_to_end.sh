#!/usr/bin/env bash
# Runs the Windows workbench under Wine on the current X display and uses it
# as a person would: opens the picture named on the command line, drags the
# level trackbar, follows the histogram's marker, inverts, switches the view,
# saves through the file dialog, picks a local method and moves its window
# with Tab and the arrow keys, draws the histogram logarithmically and of a
# selected region, scrolls a large picture at 1:1 and closes with Esc.
#   workbench_end_to_end.sh WORKBENCH TOOLS_DIR PICTURE ARTEFACT_DIR
# WORKBENCH is kivo-workbench.exe, TOOLS_DIR holds WindowReadout.exe and
# ExpectedFrame.exe. Screenshots are kept in ARTEFACT_DIR.
set -euo pipefail
workbench=$1 tools_dir=$2 picture=$3 artefacts=$4
title="Threshold Workbench"
source "$(dirname "$0")/end_to_end_common.sh"
read_window() { { wine "$tools_dir/WindowReadout.exe" "$title" 2>/dev/null || true; } | tr -d '\r'; }
# Control identifiers follow the widget list; image windows take none.
level_trackbar=4 invert_box=7 status_label=12 window_trackbar=16 log_box=25

shoot() { import -window root "$artefacts/workbench-win32-$1.png"; }
# The screen rectangle WxH+X+Y of the image window of size $2 (or of any
# other size when $2 starts with "!"), from the readout $1.
image_window() {
  awk -v size="$2" '$1 == "child" && $3 == "ImageWindow" {
    s = $6 "x" $7
    if ((substr(size, 1, 1) == "!" && s != substr(size, 2)) || s == size) { printf "%s+%s+%s", s, $4, $5; exit }
  }' <<<"$1"
}
marker_column() {
  import -window root "$work/histogram-shot.png"
  convert "$work/histogram-shot.png" -crop "$histogram" +repage -crop 256x1+0+0 +repage -depth 8 txt:- |
    awk -F'[,:]' '/#FF0000/ && !found { print $1; found = 1 }'
}
expected_result() { wine "$tools_dir/ExpectedFrame.exe" "$picture" result "$1" 3 "$work/expected-$1.pgm" >/dev/null; }
photograph() {
  import -window root "$artefacts/$1.png"
  convert "$artefacts/$1.png" -crop "$picture_window" +repage "$work/shown.png"
}
expect_picture() { compare_picture photograph "$1" "workbench-win32-$2"; }
press() { xdotool windowfocus --sync "$window" key "$1"; }
trackbar_position() { awk -v id="$1" '$1 == "trackbar" && $2 == id { print $3 }' <<<"$(read_window)"; }
# Waits up to 15 s for the status label to read $1.
wait_for_status() {
  local text=""
  for _ in $(seq 30); do
    text=$(awk -v id=$status_label '$1 == "child" && $2 == id { $1 = $2 = $3 = $4 = $5 = $6 = $7 = ""; sub(/^ +/, ""); print }' <<<"$(read_window)")
    [ "$text" = "$1" ] && return 0
    sleep 0.5
  done
  fail "the status line reads '$text', not '$1'"
}
# The picture view's top left corner on the screen.
picture_origin() { read -r picture_x picture_y < <(tr '+' ' ' <<<"${picture_window#*+}"); }
click_picture() {
  picture_origin
  xdotool mousemove $((picture_x + $1)) $((picture_y + $2)) click 1
}
# A left-button drag on the picture view from $1,$2 to $3,$4, in ten steps.
select_region() {
  picture_origin
  xdotool mousemove $((picture_x + $1)) $((picture_y + $2)) mousedown 1
  for step in $(seq 1 10); do
    xdotool mousemove $((picture_x + $1 + ($3 - $1) * step / 10)) $((picture_y + $2 + ($4 - $2) * step / 10))
    sleep 0.05
  done
  xdotool mouseup 1
}
histogram_shot() {
  import -window root "$work/histogram-shot.png"
  convert "$work/histogram-shot.png" -crop "$histogram" +repage "$1"
}
click() {
  read -r bx by bw bh < <(awk -v id="$1" '$1 == "child" && $2 == id { print $4, $5, $6, $7 }' <<<"$state")
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
}

# Starts the workbench on the picture $1 and finds its window, the picture
# view and the histogram on the screen.
open_workbench() {
  wine "$workbench" "$(winepath -w "$1")" >"$work/stdout.txt" 2>/dev/null &
  demo_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$window" ] || fail "the workbench's window did not appear"
  sleep 1
  state=$(read_window)
  picture_window=$(image_window "$state" '!256x128')
  histogram=$(image_window "$state" 256x128)
  [ -n "$picture_window" ] && [ -n "$histogram" ] || fail "no picture or histogram window in:"$'\n'"$state"
}

echo "== the picture named on the command line"
open_workbench "$picture"
echo "ok: window $window, picture $picture_window, histogram $histogram"
expected_result 128
expect_picture "$work/expected-128.pgm" level-128
[ "$(marker_column)" = 128 ] || fail "the histogram's marker is at column '$(marker_column)', not 128"
echo "ok: the marker stands at 128"

echo "== dragging the level trackbar"
read -r position left top right bottom < <(awk -v id=$level_trackbar '$1 == "trackbar" && $2 == id { print $3, $4, $5, $6, $7 }' <<<"$state")
[ "$position" = 128 ] || fail "level trackbar at $position"
x=$(((left + right) / 2)) y=$(((top + bottom) / 2))
xdotool mousemove $x $y mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((x - 6 * step)) $y; sleep 0.05; done
xdotool mouseup 1
level=$(settled_marker_column)
moved=$(awk -v id=$level_trackbar '$1 == "trackbar" && $2 == id { print $3 }' <<<"$(read_window)")
[ -n "$level" ] && [ "$level" -lt 128 ] && [ "$level" = "$moved" ] ||
  fail "the marker stands at '$level', the trackbar at '$moved'"
echo "ok: the marker and the trackbar moved to $level"
expected_result "$level"
expect_picture "$work/expected-$level.pgm" "level-$level"

echo "== invert"
click $invert_box
convert "$work/expected-$level.pgm" -negate "$work/inverted.pgm"
expect_picture "$work/inverted.pgm" inverted
click $invert_box
expect_picture "$work/expected-$level.pgm" "level-$level-again"

echo "== the views: original, then the result's ink red over the original"
wine "$tools_dir/ExpectedFrame.exe" "$picture" frame "$work/frame.ppm" >/dev/null
expect_views "$work/frame.ppm" "$work/expected-$level.pgm" "${picture_window%%+*}"

echo "== saving through the dialog"
for saved in saved.png saved.pbm saved.pgm; do
  xdotool windowfocus --sync "$window" key ctrl+s
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Save Result$' | head -n 1)
  [ -n "$dialog" ] || fail "no save dialog"
  sleep 1
  shoot "save-dialog-$saved"
  xdotool windowfocus --sync "$dialog" key End shift+Home
  xdotool type --delay 20 "$(winepath -w "$work/$saved")"
  xdotool key Return
  expect_saved_picture "$work/$saved" "$work/expected-$level.pgm"
  # The next save must not find this dialog while it is still going away.
  for _ in $(seq 100); do xdotool search --onlyvisible --name '^Save Result$' >/dev/null 2>&1 || break; sleep 0.1; done
done
shoot saved

echo "== a local method (key m), its window moved with Tab and the arrow keys"
for _ in $(seq 11); do press m; done # Fixed level, seven automatic levels, Mean-C, Gaussian-C, Niblack: Sauvola
wine "$tools_dir/ExpectedFrame.exe" "$picture" local sauvola 51 3 "$work/sauvola-51.pgm" >/dev/null
expect_picture "$work/sauvola-51.pgm" sauvola-51
# From the picture view Tab goes around to the method list, past the hidden
# level, to the mask size, invert, the view list and the window's trackbar.
click_picture 5 5
for _ in $(seq 5); do press Tab; done
for _ in $(seq 5); do press Left; done
wine "$tools_dir/ExpectedFrame.exe" "$picture" local sauvola 41 3 "$work/sauvola-41.pgm" >/dev/null
expect_picture "$work/sauvola-41.pgm" sauvola-41
[ "$(trackbar_position $window_trackbar)" = 20 ] || fail "the window's trackbar is at $(trackbar_position $window_trackbar)"
state=$(read_window)

echo "== Log: the logarithmic bars are taller"
expect_log_bars $log_box

echo "== the histogram of a region selected on the picture"
expect_region_histogram

echo "== Esc closes"
close_demo_with xdotool windowfocus --sync "$window" key Escape

echo "== a picture larger than the screen: fitted, 1:1 with key 1 and scrolled with the right button"
convert "$picture" -scale 300% "BMP3:$work/large.bmp"
open_workbench "$work/large.bmp"
view_size=${picture_window%%+*} view_width=${view_size%x*} view_height=${view_size#*x}
echo "ok: the view is $view_size"
wine "$tools_dir/ExpectedFrame.exe" "$work/large.bmp" result 128 3 "$work/large-128.pgm" >/dev/null
wine "$tools_dir/ExpectedFrame.exe" "$work/large.bmp" result 128 3 "$work/large-fitted.pgm" "$view_width" "$view_height" >/dev/null
expect_picture "$work/large-fitted.pgm" large-fitted
press 1
convert "$work/large-128.pgm" -crop "${view_width}x${view_height}+0+0" +repage "$work/large-actual.pgm"
expect_picture "$work/large-actual.pgm" large-one-to-one
picture_origin
expect_right_drag_scroll $((picture_x + view_width / 2)) $((picture_y + view_height / 2)) "$view_width" "$view_height"
press 0
expect_picture "$work/large-fitted.pgm" large-fitted-again
close_demo_with xdotool windowfocus --sync "$window" key Escape
