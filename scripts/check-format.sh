#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from what the pinned clang-format
# makes of it under .clang-format, and names each such file.
# scripts/format.sh rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format-pinned.sh
kivo_find_clang_format

unformatted=()
while IFS= read -r -d '' file; do
  "$clang_format" --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(kivo_formatted_files)

if [ ${#unformatted[@]} -gt 0 ]; then
  # The first file's differences, as clang-format states them.
  "$clang_format" --dry-run -Werror "${unformatted[0]}" 2>&1 | head -n 20 >&2 || true
  echo "check-format: ${#unformatted[@]} file(s) not formatted (scripts/format.sh formats them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: every tracked C and C++ file is formatted ($("$clang_format" --version))"
