# Pieces shared by the end-to-end tests of both demos; sourced, not run.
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
