#!/usr/bin/env bash
# Formats every tracked C and C++ file in place with the pinned clang-format,
# so that scripts/check-format.sh passes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format-pinned.sh
kivo_find_clang_format

kivo_formatted_files | xargs -0 "$clang_format" -i
