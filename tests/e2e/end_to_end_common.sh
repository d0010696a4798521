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
