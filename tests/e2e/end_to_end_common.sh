# Pieces shared by the end-to-end tests of both demos and both workbenches;
# sourced, not run.
# Sets up a scratch folder ($work) that goes at exit together with the demo
# whose process id is in $demo_pid, and keeps screenshots in $artefacts.

mkdir -p "$artefacts"
work=$(mktemp -d)
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Photographs the image window with the function $1 (which writes the
# screenshot $artefacts/$3.png and the image window cut out of it,
# $work/shown.png) and compares that byte for byte with the picture file $2.
# The demo shows a change within a frame or two, a busy machine takes longer:
# the photograph is taken again every half second, for 20 s at most, until
# it matches.
compare_picture() {
  local photograph=$1 expected=$2 name=$3 differing
  convert "$expected" -depth 8 "rgb:$work/expected.rgb"
  for _ in $(seq 40); do
    sleep 0.5
    "$photograph" "$name"
    convert "$work/shown.png" -depth 8 "rgb:$work/shown.rgb"
    if cmp -s "$work/shown.rgb" "$work/expected.rgb"; then
      echo "ok: $name matches"
      return 0
    fi
  done
  differing=$(cmp -l "$work/shown.rgb" "$work/expected.rgb" 2>/dev/null | wc -l || true)
  fail "$name: the image window differs from $expected in $differing bytes (screenshot $artefacts/$name.png)"
}

source "$(dirname "${BASH_SOURCE[0]}")/demo_closing.sh"

# Waits up to 10 s for the file $1 to be written and checks that it reads
# back as the grey picture $2, byte for byte.
expect_saved_picture() {
  local saved=$1 expected=$2
  for _ in $(seq 100); do [ -s "$saved" ] && break; sleep 0.1; done
  [ -s "$saved" ] || fail "$saved was not written"
  convert "$saved" -depth 8 "gray:$work/saved.gray"
  convert "$expected" -depth 8 "gray:$work/expected.gray"
  cmp -s "$work/saved.gray" "$work/expected.gray" || fail "$saved differs from $expected"
  echo "ok: $(basename "$saved") reads back as the result"
}

# The workbench's views in turn, with key v (the caller's press and
# expect_picture): the original frame $1, the result's ink red over it (the
# result $2, of size $3 WIDTHxHEIGHT), then the result again.
expect_views() {
  local frame=$1 result=$2 size=$3
  convert "$frame" \( -size "$size" xc:red \) \( "$result" -negate \) -composite "$work/overlay.ppm"
  press v
  expect_picture "$frame" original
  press v
  expect_picture "$work/overlay.ppm" overlay
  press v
  expect_picture "$result" "$(basename "$result" .pgm)-result-view"
}

# The histogram's marker column (the caller's marker_column) once two
# readings half a second apart agree, for 10 s at most: a busy machine may
# still be drawing the last move.
settled_marker_column() {
  local last="" column
  for _ in $(seq 20); do
    column=$(marker_column)
    [ -n "$column" ] && [ "$column" = "$last" ] && break
    last=$column
    sleep 0.5
  done
  echo "$column"
}

# The histogram's bars drawn logarithmically: clicking the Log box (the
# caller's click, with $1) makes them take more pixels, and clicking it
# again gives the linear bars back. Uses the caller's histogram_shot.
expect_log_bars() {
  local linear logarithmic
  dark_pixels() {
    histogram_shot "$work/bars.png"
    convert "$work/bars.png" -depth 8 txt:- | grep -c '#404040' || true
  }
  linear=$(dark_pixels)
  click "$1"
  for _ in $(seq 20); do [ "$(dark_pixels)" -gt "$linear" ] && break; sleep 0.5; done
  logarithmic=$(dark_pixels)
  [ "$logarithmic" -gt "$linear" ] || fail "Log left the bars at $logarithmic dark pixels ($linear before)"
  shoot log
  click "$1"
  for _ in $(seq 20); do [ "$(dark_pixels)" -eq "$linear" ] && break; sleep 0.5; done
  [ "$(dark_pixels)" -eq "$linear" ] || fail "the linear bars did not come back"
  echo "ok: $linear dark pixels, $logarithmic with Log"
}

# A rubber band from 20,30 to 120,80 on the picture view (the caller's
# select_region): the status line names the region (the caller's
# wait_for_status) and the histogram differs from the whole picture's until
# a click on the picture (click_picture) brings that back.
expect_region_histogram() {
  histogram_shot "$work/whole-histogram.png"
  select_region 20 30 120 80
  wait_for_status "Histogram of 20,30 to 120,80 (101 x 51)"
  histogram_shot "$work/region-histogram.png"
  shoot region
  compare -metric AE "$work/whole-histogram.png" "$work/region-histogram.png" null: 2>/dev/null &&
    fail "the region's histogram is the whole picture's"
  click_picture 5 5
  wait_for_status "Histogram of the whole picture"
  for _ in $(seq 20); do
    histogram_shot "$work/again-histogram.png"
    compare -metric AE "$work/whole-histogram.png" "$work/again-histogram.png" null: 2>/dev/null && break
    sleep 0.5
  done
  compare -metric AE "$work/whole-histogram.png" "$work/again-histogram.png" null: 2>/dev/null ||
    fail "a click did not bring the whole picture's histogram back"
  echo "ok: the region's histogram, then the whole picture's"
}

# At 1:1, a right-button drag from $1,$2 on the screen by 120 left and 70 up
# scrolls the large picture ($work/large-128.pgm, in a view of $3 by $4) by
# as much: the view shows it from 120,70, and a region selected on it lies
# there in the picture.
expect_right_drag_scroll() {
  local x=$1 y=$2 width=$3 height=$4
  xdotool mousemove "$x" "$y" mousedown 3
  for step in $(seq 1 10); do xdotool mousemove $((x - 12 * step)) $((y - 7 * step)); sleep 0.05; done
  xdotool mouseup 3
  convert "$work/large-128.pgm" -crop "${width}x${height}+120+70" +repage "$work/large-scrolled.pgm"
  expect_picture "$work/large-scrolled.pgm" large-scrolled
  select_region 0 0 9 9
  wait_for_status "Histogram of 120,70 to 129,79 (10 x 10)"
}
