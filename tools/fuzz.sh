#!/bin/bash
# Runs the fuzz targets of tests/fuzz: builds them with clang and libFuzzer in a tree of their
# own, then runs them side by side for a while, each on a copy of its corpus (the source tree
# stays clean). An input that breaks a property is kept in the tree's findings/ folder and the
# script exits 1. Where clang cannot build a fuzz target the fuzzing is skipped, saying why,
# except as root, where `make test` has just installed clang and its runtime, so that missing
# them is a fault.
#   FUZZ_BUILD     the build tree (default build-fuzz)
#   FUZZ_TARGETS   the targets, without their fuzz_ prefix (default: names keys repair ending)
#   FUZZ_SECONDS   how long each target runs (default 5)
#   FUZZ_FLAGS     libFuzzer's options (default: -timeout=10 -rss_limit_mb=2048)
#   FUZZ_JOBS      parallel jobs for the build (default 4)
#   FUZZ_CMAKE     further options for cmake's configure step (make test turns warnings into errors)
#   FUZZ_RUNTIME   the Debian package of clang's fuzzer runtime, named in the messages
#   FUZZ_STEP      "build" or "run" to make only that step; both when unset (make test builds
#                  and runs the fuzz targets while the other tests run)
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
build=${FUZZ_BUILD:-build-fuzz}
targets=${FUZZ_TARGETS:-names keys repair ending}
seconds=${FUZZ_SECONDS:-5}
flags=${FUZZ_FLAGS:--timeout=10 -rss_limit_mb=2048}
jobs=${FUZZ_JOBS:-4}
runtime=${FUZZ_RUNTIME:-libclang-rt-N-dev}
step=${FUZZ_STEP:-}

# Can clang build a fuzz target with both sanitizers at all?
probe=$(mktemp)
if ! printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
  clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$probe" >/dev/null 2>&1; then
  rm -f "$probe"
  if [ "$(id -u)" = 0 ]; then
    echo "fuzz: clang++ cannot build a fuzz target (Debian packages clang, $runtime)"
    exit 1
  fi
  # Said once, by the step that runs the targets.
  [ "$step" = build ] || echo "fuzz: skipped, clang or its fuzzer runtime is missing (Debian packages clang, $runtime)"
  exit 0
fi
rm -f "$probe"

mkdir -p "$build"
build=$(cd "$build" && pwd)
# Configures the fuzz tree with clang and builds the fuzz targets; their output goes to logs.
# A new tree is made for Ninja where it is installed, which builds the targets' files side by
# side instead of one library after another (a quarter of the time); a tree configured before
# keeps its generator.
build_fuzz_targets() {
  local generator=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
  fi
  # shellcheck disable=SC2086  # FUZZ_CMAKE holds several words
  if ! CC=clang CXX=clang++ cmake -S . -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEL_FUZZ=ON ${FUZZ_CMAKE:-} \
    -DCMAKE_TARGET_MESSAGES=OFF >"$build/configure.log" 2>&1; then
    tail -30 "$build/configure.log"
    return 1
  fi
  local names=()
  for target in $targets; do names+=("fuzz_$target"); done
  if ! cmake --build "$build" -j "$jobs" --target "${names[@]}" >"$build/build.log" 2>&1; then
    tail -30 "$build/build.log"
    return 1
  fi
}

if [ "$step" != run ]; then
  build_fuzz_targets || exit 1
fi
[ "$step" = build ] && exit 0

# The targets run side by side, each on a copy of its corpus; their reports follow in order.
mkdir -p "$build/findings"
declare -A runs works
for target in $targets; do
  works[$target]=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "${works[$target]}"/
  # shellcheck disable=SC2086  # FUZZ_FLAGS holds several options
  (cd "${works[$target]}" && exec "$build/bin/fuzz_$target" -max_total_time="$seconds" $flags \
    -artifact_prefix="$build/findings/$target-" . >"$build/fuzz_$target.log" 2>&1) &
  runs[$target]=$!
done
broken=0
for target in $targets; do
  log=$build/fuzz_$target.log
  if wait "${runs[$target]}"; then
    echo "fuzz_$target: $(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1)s, no failure"
  else
    tail -40 "$log"
    echo "fuzz_$target broke a property; the input is in $build/findings/"
    broken=1
  fi
  rm -rf "${works[$target]}"
done
exit "$broken"
