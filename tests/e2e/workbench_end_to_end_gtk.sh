#!/usr/bin/env bash
# Runs the native workbench on the current X display, under a window
# manager, and uses it as a person would: opens the picture named on the
# command line, drags the level trackbar, follows the histogram's marker,
# inverts, switches the view, saves through the file dialog, picks a local
# method and moves its window with Tab and the arrow keys, draws the
# histogram logarithmically and of a selected region, zooms a large picture
# and scrolls it at 1:1, and closes with Esc.
#   workbench_end_to_end_gtk.sh WORKBENCH TOOLS_DIR PICTURE ARTEFACT_DIR
# TOOLS_DIR holds ExpectedFrame and LabelReader. Screenshots are kept in
# ARTEFACT_DIR. Where the workbench has live sources, a GStreamer test
# stream is followed to its end as well.
set -euo pipefail
workbench=$1 tools_dir=$2 picture=$3 artefacts=$4
title="Threshold Workbench"
# The file chooser keeps its settings in memory: there is no session bus.
export GSETTINGS_BACKEND=memory
source "$(dirname "$0")/end_to_end_common.sh"

# The workbench's layout in its client area: x y width height.
level_trackbar="160 30 260 40" invert_box="590 30 80 30" histogram="840 8 256 128" status_label="230 153 600 20"
log_box="840 144 80 30"
read -r picture_width picture_height < <(identify -format '%w %h\n' "$picture")
strip_height=186
picture_window="0 $strip_height $picture_width $picture_height"

# Waits for the workbench's window and finds its client area on the screen.
find_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$window" ] || fail "the workbench's window did not appear"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  geometry=$(xwininfo -id "$window")
  client_x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
  client_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")
}
cut() {
  local x y w h
  read -r x y w h <<<"$2"
  convert "$1" -crop "${w}x${h}+$((client_x + x))+$((client_y + y))" +repage "$3"
}
shoot() { import -window root "$artefacts/workbench-$1.png"; }
press() { xdotool windowactivate --sync "$window" key "$1"; }
click() {
  local x y w h
  read -r x y w h <<<"$1"
  xdotool mousemove $((client_x + x + w / 2)) $((client_y + y + h / 2)) click 1
}
# The column of the histogram whose top pixel is pure red: the level.
marker_column() {
  import -window root "$work/histogram-shot.png"
  cut "$work/histogram-shot.png" "$histogram" "$work/histogram.png"
  convert "$work/histogram.png" -crop 256x1+0+0 +repage -depth 8 txt:- |
    awk -F'[,:]' '/#FF0000/ && !found { print $1; found = 1 }'
}
# Whether the status label reads $1, waiting up to 15 s for it.
wait_for_status() {
  for _ in $(seq 30); do
    import -window root "$work/status-shot.png"
    cut "$work/status-shot.png" "$status_label" "$work/status.ppm"
    "$tools_dir/LabelReader" "$work/status.ppm" "$1" >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  fail "the status line never read '$1'"
}
expected_result() { "$tools_dir/ExpectedFrame" "$picture" result "$1" 3 "$work/expected-$1.pgm" >/dev/null; }
# Photographs the picture view and compares it byte for byte with $1.
photograph() {
  import -window root "$artefacts/$1.png"
  cut "$artefacts/$1.png" "$picture_window" "$work/shown.png"
}
expect_picture() { compare_picture photograph "$1" "workbench-$2"; }
# The histogram window cut out of a new screenshot, into $1.
histogram_shot() {
  import -window root "$work/histogram-shot.png"
  cut "$work/histogram-shot.png" "$histogram" "$1"
}
# A left-button drag on the picture view from $1,$2 to $3,$4 (the view's
# pixels), in ten steps, as a rubber band is drawn.
select_region() {
  local x y
  read -r x y _ <<<"$picture_window"
  x=$((client_x + x)) y=$((client_y + y))
  xdotool mousemove $((x + $1)) $((y + $2)) mousedown 1
  for step in $(seq 1 10); do
    xdotool mousemove $((x + $1 + ($3 - $1) * step / 10)) $((y + $2 + ($4 - $2) * step / 10))
    sleep 0.05
  done
  xdotool mouseup 1
}
click_picture() {
  local x y
  read -r x y _ <<<"$picture_window"
  xdotool mousemove $((client_x + x + $1)) $((client_y + y + $2)) click 1
}

echo "== a file that cannot be read: one line, exit status 1, no window"
set +e
errors=$(timeout 60 "$workbench" "$work/missing.pgm" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status for a missing file"
[ "$errors" = "error: cannot open $work/missing.pgm: No such file or directory" ] || fail "unexpected standard error: '$errors'"
echo "ok: missing file"

echo "== the picture named on the command line"
"$workbench" "$picture" >"$work/stdout.txt" 2>"$work/stderr.txt" &
demo_pid=$!
find_window
echo "ok: window $window at $client_x,$client_y"
expected_result 128
expect_picture "$work/expected-128.pgm" level-128
[ "$(marker_column)" = 128 ] || fail "the histogram's marker is at column '$(marker_column)', not 128"
echo "ok: the marker stands at 128"

echo "== at rest the workbench waits"
ticks() { awk '{ print $14 + $15 }' "/proc/$demo_pid/stat"; }
before=$(ticks)
sleep 2
after=$(ticks)
[ $((after - before)) -le 5 ] || fail "$((after - before)) processor ticks in 2 s at rest"
echo "ok: $((after - before)) processor ticks in 2 s at rest"

echo "== dragging the level trackbar"
read -r tx ty tw th <<<"$level_trackbar"
x=$((client_x + tx + 12 + 128 * (tw - 24) / 255)) y=$((client_y + ty + th / 2 - 2))
xdotool mousemove $x $y mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((x - 6 * step)) $y; sleep 0.05; done
xdotool mouseup 1
level=$(settled_marker_column)
[ -n "$level" ] && [ "$level" -lt 128 ] || fail "the drag did not move the marker below 128 (it is at '$level')"
echo "ok: the marker moved to $level"
expected_result "$level"
expect_picture "$work/expected-$level.pgm" "level-$level"

echo "== invert"
click "$invert_box"
convert "$work/expected-$level.pgm" -negate "$work/inverted.pgm"
expect_picture "$work/inverted.pgm" inverted
click "$invert_box"
expect_picture "$work/expected-$level.pgm" "level-$level-again"

echo "== the views: original, then the result's ink red over the original"
"$tools_dir/ExpectedFrame" "$picture" frame "$work/frame.ppm" >/dev/null
expect_views "$work/frame.ppm" "$work/expected-$level.pgm" "${picture_width}x${picture_height}"

echo "== saving through the dialog"
for saved in saved.png saved.pbm saved.pgm; do
  xdotool windowactivate --sync "$window" key ctrl+s
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Save Result$' | head -n 1)
  [ -n "$dialog" ] || fail "no save dialog"
  sleep 0.5
  shoot "save-dialog-$saved"
  xdotool windowactivate --sync "$dialog" key ctrl+a type --delay 20 "$work/$saved"
  xdotool key Return
  expect_saved_picture "$work/$saved" "$work/expected-$level.pgm"
  # The next save must not find this dialog while it is still going away.
  for _ in $(seq 100); do xdotool search --onlyvisible --name '^Save Result$' >/dev/null 2>&1 || break; sleep 0.1; done
done
ls "$work" | grep -q '^\.\?saved.*tmp' && fail "a temporary file was left behind"
shoot saved

echo "== a local method (key m), its window moved with Tab and the arrow keys"
for _ in $(seq 11); do press m; done # Fixed level, seven automatic levels, Mean-C, Gaussian-C, Niblack: Sauvola
"$tools_dir/ExpectedFrame" "$picture" local sauvola 51 3 "$work/sauvola-51.pgm" >/dev/null
expect_picture "$work/sauvola-51.pgm" sauvola-51
# From the picture view Tab goes around to the method list, past the hidden
# level, to the mask size, invert, the view list and the window's trackbar.
click_picture 5 5
for _ in $(seq 5); do press Tab; done
for _ in $(seq 5); do press Left; done
"$tools_dir/ExpectedFrame" "$picture" local sauvola 41 3 "$work/sauvola-41.pgm" >/dev/null
expect_picture "$work/sauvola-41.pgm" sauvola-41

echo "== Log: the logarithmic bars are taller"
expect_log_bars "$log_box"

echo "== the histogram of a region selected on the picture"
expect_region_histogram

echo "== Esc closes"
close_demo_with xdotool windowactivate --sync "$window" key Escape
[ ! -s "$work/stderr.txt" ] || fail "the workbench wrote to standard error: '$(cat "$work/stderr.txt")'"
echo "ok: the workbench closed cleanly"

echo "== a picture larger than the screen: fitted, then 1:1 with key 1, fitted again with 0"
convert "$picture" -scale 300% "BMP3:$work/large.bmp"
"$workbench" "$work/large.bmp" >"$work/stdout.txt" 2>"$work/stderr.txt" &
demo_pid=$!
find_window
read -r client_width client_height < <(awk '/^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print w, h }' <<<"$geometry")
# The view is the picture fitted into the work area, here to its height
# (the window is no narrower than its strip of controls).
view_height=$((client_height - strip_height))
view_width=$(((2 * picture_width * view_height + picture_height) / (2 * picture_height)))
[ "$view_height" -lt $((picture_height * 3)) ] && [ "$client_width" -ge "$view_width" ] ||
  fail "the view ${view_width}x${view_height} does not fit a 3x picture in ${client_width}x${client_height}"
picture_window="0 $strip_height $view_width $view_height"
"$tools_dir/ExpectedFrame" "$work/large.bmp" result 128 3 "$work/large-128.pgm" >/dev/null
"$tools_dir/ExpectedFrame" "$work/large.bmp" result 128 3 "$work/large-fitted.pgm" "$view_width" "$view_height" >/dev/null
convert "$work/large-128.pgm" -crop "${view_width}x${view_height}+0+0" +repage "$work/large-actual.pgm"
expect_picture "$work/large-fitted.pgm" large-fitted
# A region selected on the fitted view: each view pixel stands for a cell
# of the picture's, so the region covers the cells of its corners.
scaled_first() { echo $(($1 * $2 / $3)); }
scaled_last() { echo $(((($1 + 1) * $2 + $3 - 1) / $3 - 1)); }
large_width=$((picture_width * 3)) large_height=$((picture_height * 3))
select_region 100 100 200 150
x0=$(scaled_first 100 $large_width $view_width) x1=$(scaled_last 200 $large_width $view_width)
y0=$(scaled_first 100 $large_height $view_height) y1=$(scaled_last 150 $large_height $view_height)
wait_for_status "Histogram of $x0,$y0 to $x1,$y1 ($((x1 - x0 + 1)) x $((y1 - y0 + 1)))"
echo "ok: the region maps back to $x0,$y0 to $x1,$y1"
press 1
expect_picture "$work/large-actual.pgm" large-one-to-one
echo "== at 1:1 a drag with the right button scrolls the picture"
expect_right_drag_scroll $((client_x + view_width / 2)) $((client_y + strip_height + view_height / 2)) \
  "$view_width" "$view_height"
press 0
expect_picture "$work/large-fitted.pgm" large-fitted-again
close_demo_with xdotool windowactivate --sync "$window" key Escape

"$workbench" --help | grep -q -- '--pipeline' || { echo "no live sources in this build: skipped"; exit 0; }
echo "== a live source that cannot be opened: one line, exit status 1"
set +e
errors=$(timeout 60 "$workbench" --video "$work/missing.avi" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] && grep -q "^error: cannot open --video $work/missing.avi: " <<<"$errors" ||
  fail "status $status, standard error '$errors' for a missing video"
echo "ok: missing video"

echo "== a GStreamer test stream, followed to its end"
stream="videotestsrc pattern=ball num-buffers=45 ! video/x-raw,width=320,height=240,framerate=30/1"
"$workbench" --pipeline "$stream" >"$work/stdout.txt" 2>"$work/stderr.txt" &
demo_pid=$!
find_window
shoot live
wait_for_status "pipeline: the stream ended"
shoot live-ended
before=$(ticks)
sleep 2
after=$(ticks)
[ $((after - before)) -le 5 ] || fail "$((after - before)) processor ticks in 2 s after the stream ended"
echo "ok: the stream ended; $((after - before)) processor ticks in 2 s afterwards"
close_demo_with xdotool windowactivate --sync "$window" key Escape
