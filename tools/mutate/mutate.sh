#!/bin/bash
# Plants each small fault of tools/mutate/faults/ (one patch file a fault, its first line says
# what it plants) in turn in a temporary copy of the tree, builds the copy in a build folder of
# its own and runs the tests there, then reports each fault as caught (some test failed) or
# missed (every test passed), with the number of tests that failed and the first of them by
# name. Exits 1 when a fault was missed or could not be planted or built.
#   MUTATE_JOBS      parallel jobs for the build and the tests (default 4)
#   MUTATE_EXCLUDE   test labels left out (default "install|windows": the tests that install the
#                    tree, and those that drive the Windows program, which make test-windows runs)
#   MUTATE_ONLY      a pattern: plant only the faults whose names match it
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
faults_dir="$root/tools/mutate/faults"
jobs=${MUTATE_JOBS:-4}
exclude=${MUTATE_EXCLUDE:-install|windows}
only=${MUTATE_ONLY:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/vornel-mutate-XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
build="$work/build"
mkdir -p "$tree"

# The tree as it stands in the work tree: tracked files and new ones not ignored.
(cd "$root" && git ls-files -z --cached --others --exclude-standard) |
  while IFS= read -r -d '' file; do
    [ -e "$root/$file" ] || continue
    mkdir -p "$tree/$(dirname "$file")"
    cp -a "$root/$file" "$tree/$file"
  done

apply() {  # apply or revert (-R) a patch in the copy
  (cd "$tree" && git apply "$@" 2>/dev/null) || (cd "$tree" && patch -s -p1 -f "$@" >/dev/null 2>&1)
}

build_tree() {
  cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1
}

# Runs the tests; prints how many failed and the first of them by name, if any failed.
run_tests() {
  (cd "$build" && ctest -j "$jobs" --timeout 120 -LE "$exclude" >"$work/ctest.log" 2>&1)
  local status=$?
  if [ $status -ne 0 ]; then
    local failed
    failed=$(sed -n '/^The following tests FAILED:/,$p' "$work/ctest.log" |
      sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) .*$/\1/p' | sort)
    if [ -z "$failed" ]; then
      echo "(ctest failed)"
    else
      echo "$(echo "$failed" | wc -l) failed, as $(echo "$failed" | head -1)"
    fi
  fi
  return $status
}

echo "Copy of the tree in $tree; building it..."
if ! cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEL_WERROR=ON \
    >"$work/configure.log" 2>&1 ||
  ! build_tree; then
  tail -30 "$work/configure.log" "$work/build.log"
  echo "mutate: the unchanged tree does not build"
  exit 1
fi
if failing=$(run_tests); then :; else
  echo "mutate: the unchanged tree fails its own tests (first: $failing)"
  exit 1
fi

caught=0
missed=0
broken=0
rows=()
for patch in "$faults_dir"/*.patch; do
  name=$(basename "$patch" .patch)
  if [ -n "$only" ] && ! [[ "$name" == *$only* ]]; then continue; fi
  what=$(head -1 "$patch" | sed 's/^What it plants: //')
  if ! apply "$patch"; then
    rows+=("$(printf '%-42s %-12s %s' "$name" "NOT PLANTED" "the patch no longer applies")")
    broken=$((broken + 1))
    continue
  fi
  if ! build_tree; then
    rows+=("$(printf '%-42s %-12s %s' "$name" "NOT BUILT" "$(grep -m1 'error' "$work/build.log")")")
    broken=$((broken + 1))
  elif failing=$(run_tests); then
    rows+=("$(printf '%-42s %-12s %s' "$name" "MISSED" "$what")")
    missed=$((missed + 1))
  else
    rows+=("$(printf '%-42s %-12s %s' "$name" "caught" "$failing")")
    caught=$((caught + 1))
  fi
  echo "  $name done"
  if ! apply -R "$patch"; then
    echo "mutate: cannot take $name out again"
    exit 1
  fi
done

echo
printf '%-42s %-12s %s\n' "fault" "result" "tests that failed (or what was planted)"
printf '%s\n' "${rows[@]}"
echo
echo "$((caught + missed + broken)) faults: $caught caught, $missed missed, $broken not planted or built"
[ $missed -eq 0 ] && [ $broken -eq 0 ]
