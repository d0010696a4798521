#!/usr/bin/env bash
# Builds the API reference of the installed headers with Doxygen into
# build/api-docs/html/ (index.html, whose text is docs/api-mainpage.md). The
# headers are those that cmake/KivoInstall.cmake installs; their own comments
# are the text. Fails on any warning, an undocumented public name among them.
#   scripts/build-api-docs.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v doxygen >/dev/null || {
  echo "build-api-docs: doxygen is needed (Debian package doxygen, installed by scripts/install-deps.sh)" >&2
  exit 1
}

# Every "kivo_install_layer(<target> <name> FOLDER <folder> HEADERS <h>...)"
# call, however it is wrapped, as "<folder>/<h>" lines.
mapfile -t headers < <(
  grep -v "^ *#" cmake/KivoInstall.cmake | tr "\n" " " | grep -oE 'kivo_install_layer\([^)]*\)' |
    awk '{
      folder = ""; in_headers = 0
      for (i = 1; i <= NF; i++) {
        word = $i; sub(/\)$/, "", word)
        if (word == "FOLDER") { folder = $(i + 1); i++; continue }
        if (word == "HEADERS") { in_headers = 1; continue }
        if (in_headers && word != "") print folder "/" word
      }
    }')
if [ ${#headers[@]} -eq 0 ]; then
  echo "build-api-docs: no installed header found in cmake/KivoInstall.cmake" >&2
  exit 1
fi

output=build/api-docs
rm -rf "$output"
mkdir -p "$output"
{
  cat docs/Doxyfile
  echo "INPUT = docs/api-mainpage.md ${headers[*]}"
  echo "USE_MDFILE_AS_MAINPAGE = docs/api-mainpage.md"
  echo "STRIP_FROM_PATH = $PWD"
  echo "OUTPUT_DIRECTORY = $output"
} | doxygen -
echo "build-api-docs: ${#headers[@]} headers documented in $output/html/index.html"
