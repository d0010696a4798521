#!/usr/bin/env bash
# Photographs the native demo's window for the README, with the tools of the
# end-to-end test: the demo runs on a private Xvfb display under openbox, and
# ImageMagick's import takes its window once it has drawn a few frames.
#   scripts/screenshot-demo.sh DEMO_DIR OUTPUT.png
# DEMO_DIR holds BinarizeDemo with its scene and the plug-in beside it
# (build/native/bin, or build/demo/bin after scripts/run-demo.sh).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DEMO_DIR OUTPUT.png" >&2
  exit 2
fi
demo_dir=$(cd "$1" && pwd)
output=$(realpath -m "$2")
cd "$(dirname "$0")/.."

if [ "${KIVO_SCREENSHOT_DISPLAY:-}" != 1 ]; then
  KIVO_SCREENSHOT_DISPLAY=1 exec scripts/with-xvfb.sh --window-manager "$0" "$demo_dir" "$output"
fi

(cd "$demo_dir" && exec ./BinarizeDemo >/dev/null) &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null || true' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Binarize Demo$' | head -n 1)
[ -n "$window" ] || { echo "screenshot-demo: the demo's window never appeared" >&2; exit 1; }
sleep 2  # a few frames, so that the labels show a measured time
import -window "$window" "$output"
echo "screenshot-demo: wrote $output"
