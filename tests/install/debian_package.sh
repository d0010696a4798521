#!/usr/bin/env bash
# Builds the Debian packages of a native build, installs them into a fresh
# root (a dpkg database of its own, so the machine's stays untouched), runs
# what they hold and removes them again:
#   debian_package.sh CPACK BUILD_DIR WORK_DIR CXX PROGRAM_DIR PKGCONFIG_DIR BIN_DIR SAMPLE_DIR
# The last four are the folders of the installed tree, below /usr.
set -euo pipefail
cpack=$1 build=$2 work=$3 cxx=$4 program_dir=$5 pkgconfig_dir=$6 bin_dir=$7 sample_dir=$8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/consumer_support.sh"

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the packages"; }
runtime=$(echo "$work"/packages/kivo_*.deb)
development=$(echo "$work"/packages/kivo-dev_*.deb)
[ -f "$runtime" ] && [ -f "$development" ] || fail "expected kivo and kivo-dev packages in $work/packages"

echo "== dependencies of the programs, as dpkg-shlibdeps found them"
depends=$(dpkg-deb --field "$runtime" Depends)
architecture=$(dpkg-deb --field "$runtime" Architecture)
echo "Depends: $depends"
grep -q '\blibc6\b' <<<"$depends" || fail "no dependency on libc6: dpkg-shlibdeps did not read the programs"
# Each dependency is met on this machine, where the programs were built.
installed_version() {
  dpkg-query -W -f='${Status} ${Version}\n' "$1:$architecture" "$1" 2>/dev/null |
    awk '$1 == "install" && $3 == "installed" { print $4; exit }'
}
satisfied() {  # one alternative: NAME [(OP VERSION)]
  local name op version have
  read -r name op version <<<"$(tr -d '()' <<<"$1")"
  have=$(installed_version "$name")
  [ -n "$have" ] && { [ -z "$op" ] || dpkg --compare-versions "$have" "$op" "$version"; }
}
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  met=no
  IFS='|' read -ra alternatives <<<"$entry"
  for alternative in "${alternatives[@]}"; do satisfied "$alternative" && met=yes && break; done
  [ "$met" = yes ] || fail "dependency '$entry' is not met on this machine"
done

echo "== install into a fresh root"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root holds no libc6 of its own: the programs run on this machine's
# libraries, checked above.
dpkg_root() { dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"; }
dpkg_root --install "$runtime" "$development" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg could not install the packages"; }
programs=$root/usr/$program_dir
for file in tool_scene.bmp tool_scene.bmp.LICENSE LICENSE-Apache-2.0.txt LICENSE-BSD-3-Clause-OpenCV.txt \
  libKivoPerformanceLib.so; do
  [ -f "$programs/$file" ] || fail "$file is not in $programs"
done
while read -r elf; do
  if ldd "$elf" | grep -q 'not found'; then ldd "$elf"; fail "$elf needs a library that is missing"; fi
done < <(find "$programs" -type f -exec sh -c 'file -b "$1" | grep -q "^ELF"' _ {} \; -print)
if [ -e "$programs/BinarizeDemo" ]; then
  [ -x "$root/usr/$bin_dir/kivo-demo" ] || fail "the demo has no launcher in $bin_dir"
  status=0
  hint=$("$root/usr/$bin_dir/kivo-demo" photo.png 2>&1) || status=$?
  [ "$status" -eq 2 ] && grep -qF "only its own scene, $(cd "$programs" && pwd -P)/tool_scene.bmp" <<<"$hint" ||
    { echo "$hint"; fail "the packaged launcher does not name the packaged scene"; }
fi
echo "ok: files in place, every library they need is found"

if [ -e "$programs/kivo-workbench" ]; then
  echo "== the workbench"
  workbench=$root/usr/$bin_dir/kivo-workbench
  usage=$("$workbench" --help) && grep -q '^usage: kivo-workbench' <<<"$usage" ||
    fail "the workbench does not start from $bin_dir"
  [ -f "$root/usr/$sample_dir/workbench_sample.pgm" ] || fail "the workbench's sample is not in $sample_dir"
  desktop=$root/usr/share/applications/kivo-workbench.desktop
  [ -f "$desktop" ] || fail "the workbench has no menu entry"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the menu entry is not valid"
  fi
  grep -qx 'Exec=kivo-workbench %f' "$desktop" || fail "the menu entry does not start the workbench"
  # The window system's and GStreamer's libraries come from the program, the
  # GStreamer elements it loads at run time from the list of the package.
  grep -q '\blibgtk-3-0\b' <<<"$depends" || fail "the package does not depend on GTK"
  if readelf -d "$programs/kivo-workbench" | grep -q 'libgstreamer-1\.0'; then
    for needed in libgstreamer1.0-0 gstreamer1.0-plugins-base; do
      grep -q "\b$needed\b" <<<"$depends" || fail "the package does not depend on $needed"
    done
    recommends=$(dpkg-deb --field "$runtime" Recommends)
    grep -q '\bgstreamer1.0-plugins-good\b' <<<"$recommends" ||
      fail "Recommends: '$recommends' lacks the elements of cameras"
  fi
  echo "ok: the workbench runs from $bin_dir, with its sample, menu entry and dependencies"
fi

echo "== what Debian users expect beside the programs"
for package in kivo kivo-dev; do
  for file in copyright changelog.gz; do
    [ -f "$root/usr/share/doc/$package/$file" ] || fail "$package has no /usr/share/doc/$package/$file"
  done
done
for program in "$root/usr/$bin_dir"/*; do
  page=$(basename "$program")
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done
completion=$root/usr/share/bash-completion/completions/kivo-binarize
[ -f "$completion" ] || fail "no bash completion for kivo-binarize"
# shellcheck disable=SC1090
words=$(bash -c 'source "$1"; COMP_WORDS=(kivo-binarize --form); COMP_CWORD=1; _kivo_binarize; echo "${COMPREPLY[*]}"' _ \
  "$completion")
[ "$words" = "--format" ] || fail "the completion offers '$words' for --form"
while read -r elf; do
  ! readelf -S "$elf" | grep -q '\.comment' || fail "$elf keeps its .comment section"
  readelf -d "$elf" | grep -q 'BIND_NOW' || fail "$elf is not linked with -z now"
done < <(find "$programs" -type f -exec sh -c 'file -b "$1" | grep -q "^ELF"' _ {} \; -print)
echo "ok: copyright, changelog, manual pages, completion; programs stripped of .comment, bound now"

echo "== a program built from the development package, with the packaged plug-in beside it"
"$here/consume_with_pkg_config.sh" "$root/usr/$pkgconfig_dir" "$work/consumer" "$programs/tool_scene.bmp" "$cxx"
cp "$programs/libKivoPerformanceLib.so" "$work/consumer/"
run_consumer "$work/consumer/ConsumeToolkit" "$programs/tool_scene.bmp" "$work/consumer/with-plugin.pgm"
grep -qx 'info: loaded Kivo performance library' <<<"$PROGRAM_OUTPUT" || fail "the packaged plug-in was not loaded"
! grep -q "couldn't load symbol" <<<"$PROGRAM_OUTPUT" || fail "the packaged plug-in lacks entries"

if [ -e "$root/usr/$bin_dir/kivo-binarize" ]; then
  echo "== the batch command on the scene"
  run_program "$root/usr/$bin_dir/kivo-binarize" -o "$work/scene_bin.pgm" "$programs/tool_scene.bmp"
  grep -qx 'info: loaded Kivo performance library' <<<"$PROGRAM_OUTPUT" ||
    fail "the batch command did not find the plug-in in its folder"
  # The toolkit's own pipeline, written by the consumer, gives the same bytes.
  cmp "$work/scene_bin.pgm" "$work/consumer/with-plugin.pgm" || fail "the batch command's result differs from the toolkit's"
  echo "ok: the batch command's result is the toolkit's"
  echo "== the evaluator on the batch command's result"
  run_program "$root/usr/$bin_dir/kivo-eval" "$work/scene_bin.pgm" "$work/consumer/with-plugin.pgm"
  grep -qx 'PSNR inf' <<<"$PROGRAM_OUTPUT" || fail "the evaluator does not find the two results equal"
  echo "ok: the evaluator runs from the package"
else
  echo "no batch command in this build"
fi

echo "== remove"
dpkg_root --purge kivo kivo-dev >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not remove the packages"; }
left=$(find "$root" -path "$root/var" -prune -o ! -type d -print)
[ -z "$left" ] || fail "files left after removal:"$'\n'"$left"
[ -z "$(dpkg_root --list 2>/dev/null | awk '$1 ~ /^.i/')" ] || fail "dpkg still lists a package as installed"
echo "ok: removed, nothing left"
