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

# Compares the picture $1 (cut from the screenshot $3) byte for byte with the
# picture file $2.
compare_picture() {
  local shown=$1 expected=$2 screenshot=$3 name
  name=$(basename "$screenshot" .png)
  convert "$shown" -depth 8 "rgb:$work/shown.rgb"
  convert "$expected" -depth 8 "rgb:$work/expected.rgb"
  if ! cmp -s "$work/shown.rgb" "$work/expected.rgb"; then
    local differing
    differing=$(cmp -l "$work/shown.rgb" "$work/expected.rgb" 2>/dev/null | wc -l || true)
    fail "$name: the image window differs from $expected in $differing bytes (screenshot $screenshot)"
  fi
  echo "ok: $name matches"
}

# Waits up to 30 s for the demo to end by itself and checks its exit status 0.
expect_exit_status_zero() {
  set +e
  for _ in $(seq 300); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$demo_pid"
  local status=$?
  set -e
  demo_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after closing"
  echo "ok: closed, exit status 0"
}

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
