#!/usr/bin/env bash
# Fails when a document names a file or folder of the repository that does
# not exist. The documents are every Markdown file of the tree; what they
# name is read from inline code, links and code blocks:
# - a link's target, relative to the document;
# - a path that starts with a top-level folder of the repository (such as
#   scripts/test-all.sh or tests/gui/contract/), relative to the top, or one
#   that starts with a folder beside the document, relative to the document;
# - in inline code, a file name without a folder that has one of the source
#   tree's endings (such as PluginContract.h): some file of the tree has it.
# The comments of the C and C++ sources are read for the tree's own file
# names too: those with a folder, a pattern, or a capital first letter (the
# lower-case names there are the system's headers, such as windows.h).
# Placeholders (<folder>) are skipped; a pattern (*_posix.cpp) must match a
# file. Paths outside the tree (build/native, /usr/bin) and paths from the
# working folder of a command (../../scripts) are not checked.
# The README's C++ example must be the file that the install tests build.
#   scripts/check-docs.sh
set -euo pipefail
cd "$(dirname "$0")/.."

in_tree() { find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o "$@" -print; }

mapfile -t documents < <(in_tree -name '*.md' -type f | sed 's|^\./||' | sort)
mapfile -t sources < <(in_tree \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -type f | sed 's|^\./||' | sort)
mapfile -t top_level < <(in_tree -mindepth 1 -maxdepth 1 | sed 's|^\./||')
file_names=$(in_tree -type f | sed 's|.*/||' | sort -u)
source_endings='h|hpp|c|cpp|cmake|sh|py|md|in|supp'

is_top_level() {
  local name
  for name in "${top_level[@]}"; do [ "$1" = "$name" ] && return 0; done
  return 1
}

# Whether the path, or some file that the pattern matches, exists.
path_exists() {
  if [[ "$1" == *'*'* ]]; then
    compgen -G "$1" >/dev/null
  else
    [ -e "$1" ]
  fi
}

# Whether some file of the tree has the name, or matches the name pattern.
file_name_exists() {
  local name
  if [[ "$1" != *'*'* ]]; then
    grep -qxF -- "$1" <<<"$file_names"
    return
  fi
  while IFS= read -r name; do
    # shellcheck disable=SC2053  # the pattern is meant to match
    [[ "$name" == $1 ]] && return 0
  done <<<"$file_names"
  return 1
}

# Prints "kind<TAB>word" for what a Markdown file names: kind is link, code
# (inline code) or block (a code block).
named_in_markdown() {
  awk '
    function words(text, kind,   count, parts, i) {
      count = split(text, parts, /[ \t]+/)
      for (i = 1; i <= count; i++) if (parts[i] != "") print kind "\t" parts[i]
    }
    /^[ \t]*```/ { fenced = !fenced; next }
    fenced || /^    / { words($0, "block"); next }
    {
      line = $0
      while (match(line, /\]\([^)]*\)/)) {
        print "link\t" substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
      line = $0
      while (match(line, /`[^`]+`/)) {
        words(substr(line, RSTART + 1, RLENGTH - 2), "code")
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

# Prints "code<TAB>word" for the tree's file names in the comments of a source.
named_in_comments() {
  sed -n 's|.*// *||p' "$1" | grep -oE "[A-Za-z0-9_./*-]+\.($source_endings)\b" |
    grep -E '[/*]|^[A-Z]' | sed 's/^/code\t/' || true
}

# Checks one word that the file $1 names; prints a line and returns 1 when
# the word names something that does not exist.
check_word() {
  local document=$1 kind=$2 word=$3 folder first
  folder=$(dirname "$document")
  word=${word#[\(\"\']}
  word=${word%%[\)\"\',;:]*}
  word=${word%.}
  word=${word%%#*}
  case "$word" in
    "" | *://* | -* | *'<'* | *'>'* | *'{'* | *'$'* | *'~'* | *=* | /*) return 0 ;;
  esac
  first=${word%%/*}
  if [ "$kind" != link ] && [[ "$first" == . || "$first" == .. ]]; then
    return 0  # relative to a working folder that the text names elsewhere
  elif [ "$kind" = link ]; then
    word="$folder/$word"
  elif [[ "$word" == */* ]] && is_top_level "$first"; then
    :
  elif [[ "$word" == */* ]] && [ "$folder" != . ] && [ -e "$folder/$first" ]; then
    word="$folder/$word"
  elif [ "$kind" = code ] && [[ "$word" != */* && "$word" =~ \.($source_endings)$ ]]; then
    checked=$((checked + 1))
    is_top_level "$word" || file_name_exists "$word" && return 0
    echo "check-docs: $document names $word, which no file of the tree is called" >&2
    return 1
  else
    return 0
  fi
  checked=$((checked + 1))
  path_exists "$word" && return 0
  echo "check-docs: $document names $word, which does not exist" >&2
  return 1
}

failures=0 checked=0
check_all() {
  local document=$1 kind word
  while IFS=$'\t' read -r kind word; do
    check_word "$document" "$kind" "$word" || failures=$((failures + 1))
  done
}
for document in "${documents[@]}"; do check_all "$document" < <(named_in_markdown "$document"); done
for source in "${sources[@]}"; do check_all "$source" < <(named_in_comments "$source"); done

# The README's C++ example is a file that the install tests build and run.
example=tests/install/consumer/ReadmeExample.cpp
if ! diff -q <(awk '/^```cpp$/ { inside = 1; next } inside && /^```$/ { exit } inside' README.md) "$example" \
  >/dev/null; then
  echo "check-docs: the C++ example of README.md is not $example" >&2
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "check-docs: $failures failed checks" >&2
  exit 1
fi
echo "check-docs: all $checked names of files in ${#documents[@]} documents and the sources' comments exist"
