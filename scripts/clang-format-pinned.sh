# Sourced by check-format.sh and format.sh: the one clang-format that decides
# the project's layout, and the files it lays out. Another major version
# formats some constructs differently, so the check would fail on a file that
# this version formatted; the scripts refuse any other.
KIVO_CLANG_FORMAT_MAJOR=14

# Sets clang_format to the pinned program, or exits with what to install.
kivo_find_clang_format() {
  local candidate version
  for candidate in "clang-format-$KIVO_CLANG_FORMAT_MAJOR" clang-format; do
    command -v "$candidate" >/dev/null 2>&1 || continue
    version=$("$candidate" --version)
    if [[ "$version" =~ version\ $KIVO_CLANG_FORMAT_MAJOR\. ]]; then
      clang_format=$candidate
      return 0
    fi
  done
  echo "$(basename "$0"): clang-format $KIVO_CLANG_FORMAT_MAJOR is needed (Debian package" \
    "clang-format-$KIVO_CLANG_FORMAT_MAJOR, installed by scripts/install-deps.sh)" >&2
  exit 1
}

# Every tracked C and C++ file, NUL-separated.
kivo_formatted_files() {
  git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'
}
