#!/usr/bin/env bash
# Builds the Windows ZIP, unpacks it into a temporary folder and starts the
# demo there under Wine on the current X display, as a person who
# double-clicks it would: it loads the plug-in beside it, shows its window
# and closes with the keyboard; then the workbench on its sample.
#   windows_zip.sh CPACK BUILD_DIR WORK_DIR
set -euo pipefail
cpack=$1 build=$2 work=$3
title="Binarize Demo"
demo_pid=""
cleanup() { [ -n "$demo_pid" ] && kill "$demo_pid" >/dev/null 2>&1 || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../e2e/demo_closing.sh"

rm -rf "$work"
mkdir -p "$work/unpacked"
"$cpack" --config "$build/CPackConfig.cmake" -G ZIP -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the ZIP"; }
archive=$(echo "$work"/packages/*.zip)
[ -f "$archive" ] || fail "no ZIP in $work/packages"
unzip -q "$archive" -d "$work/unpacked"
folder=$work/unpacked/$(basename "$archive" .zip)
for file in BinarizeDemo.exe KivoPerformanceLib.dll tool_scene.bmp tool_scene.bmp.LICENSE \
  LICENSE-Apache-2.0.txt LICENSE-BSD-3-Clause-OpenCV.txt kivo-workbench.exe workbench_sample.pgm; do
  [ -f "$folder/$file" ] || fail "$file is not in the ZIP's folder $(basename "$folder")"
done
unexpected=$(unzip -Z1 "$archive" | grep -E '\.(h|a|cmake|pc)$' || true)
[ -z "$unexpected" ] || fail "development files in the ZIP:"$'\n'"$unexpected"
echo "ok: $(basename "$archive") holds the demo, the plug-in, the scene, the licence notes and the workbench"

(cd "$folder" && exec wine BinarizeDemo.exe >"$work/stdout.txt" 2>/dev/null) &
demo_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1 || true)
[ -n "$window" ] || fail "the demo's window did not appear"
echo "ok: the window is shown"
sleep 1  # a few frames
close_demo_with bash -c 'xdotool windowfocus "$1" && xdotool key alt+F4' focus "$window"
printed=$(tr -d '\r' <"$work/stdout.txt")
[ "$printed" = "info: loaded Kivo performance library" ] || fail "the demo printed: '$printed'"
echo "ok: the plug-in beside it was loaded"

# The workbench beside it opens its sample, as the ZIP's user would try it.
title="Threshold Workbench"
(cd "$folder" && exec wine kivo-workbench.exe workbench_sample.pgm >/dev/null 2>&1) &
demo_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1 || true)
[ -n "$window" ] || fail "the workbench's window did not appear"
echo "ok: the workbench shows its sample"
close_demo_with xdotool windowfocus --sync "$window" key Escape
