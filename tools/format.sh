#!/bin/bash
# Checks that every C++ file of the tree is formatted as .clang-format says, with the one
# clang-format version the tree is formatted with (FORMAT_VERSION): another version formats
# some constructs differently, so its verdict would not be the tree's. Lists each file that
# drifts and exits 1 when any does. With --fix it formats those files in place instead.
#   FORMAT_VERSION  the major version of clang-format the tree is formatted with (default 14)
#   FORMAT_JOBS     files checked side by side (default 4)
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
version=${FORMAT_VERSION:-14}
jobs=${FORMAT_JOBS:-4}
fix=no
[ "${1:-}" = "--fix" ] && fix=yes

# The pinned version: its own name first (Debian's clang-format-N), then a plain clang-format
# of that major version.
major_of() { "$1" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9][0-9]*\)\..*/\1/p'; }
formatter=""
for candidate in "clang-format-$version" clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && [ "$(major_of "$candidate")" = "$version" ]; then
    formatter=$candidate
    break
  fi
done
if [ -z "$formatter" ]; then
  found=$(command -v clang-format >/dev/null 2>&1 && clang-format --version || echo "none")
  echo "format: needs clang-format $version (Debian package clang-format-$version); found: $found"
  exit 1
fi

# The tree's C++ files: those git tracks, or in a tree without git every one outside the build
# folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  files=$(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

# A file drifts when the formatter would change it.
export formatter
drifting=$(printf '%s\n' "$files" | grep -v '^$' | xargs -d '\n' -P "$jobs" -n 8 sh -c '
  for file in "$@"; do
    "$formatter" --style=file "$file" | cmp -s - "$file" || echo "$file"
  done' sh | sort)

if [ -z "$drifting" ]; then
  echo "format: every C++ file follows .clang-format ($formatter)"
  exit 0
fi
count=$(printf '%s\n' "$drifting" | wc -l)
if [ "$fix" = yes ]; then
  printf '%s\n' "$drifting" | xargs -d '\n' "$formatter" --style=file -i
  echo "format: formatted $count files with $formatter:"
  printf '%s\n' "$drifting" | sed 's/^/  /'
  exit 0
fi
echo "format: $count files drift from .clang-format ($formatter); \`make format\` formats them:"
printf '%s\n' "$drifting" | sed 's/^/  /'
exit 1
