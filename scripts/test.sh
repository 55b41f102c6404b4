#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup-deps.sh"
"$root/scripts/check-layers.sh"
python3 "$root/scripts/check-links.py"

build=${HALVEX_TEST_BUILD:-$root/build-test}
jobs=${HALVEX_JOBS:-$(nproc)}

# shellcheck source=scripts/compiler-cache.sh
source "$root/scripts/compiler-cache.sh"

# Line tables only (the sanitizers' reports keep file:line), a small build
# tree, test programs and libraries in unity batches, the libraries shared by
# the test programs instead of copied into each: lighter on a small machine
# with little disk (cmake/Halvex.cmake). AddressSanitizer checks globals too.
# Optimised for debugging (-Og): unoptimised, the instrumented code made a
# test up to three times slower, the objects twice as big, and its compile
# was slower than -Og's; with line tables only there are no variables to lose.
# The standard and GoogleTest headers precompiled once for each kind of
# target (cmake/Halvex.cmake, HALVEX_PCH). No benchmarks here: nobody runs
# instrumented ones, and the run build that follows
# (scripts/check-run-build.sh) builds them as scripts/bench.sh runs them, so
# they still have to compile.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHALVEX_SANITIZE=ON -DHALVEX_BENCHMARKS=OFF -DHALVEX_PCH=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g -Og" "-DCMAKE_C_FLAGS_DEBUG=-g -Og" \
  -DHALVEX_DEBUG_INFO=lines -DHALVEX_SMALL_BUILD=ON -DHALVEX_UNITY_TESTS=ON -DHALVEX_UNITY_LIBS=ON \
  -DHALVEX_SHARED_LIBS=ON -DHALVEX_ASAN_GLOBALS=ON \
  -DHALVEX_SHARED_DATA="$(cd "$root/.." && pwd)/shared/data" "${launcher[@]}"
# A linker that runs out of disk dies of SIGBUS with no word of why, so say
# how much room there was and is.
echo "Free before the build: $(df -h --output=avail "$build" | tail -1 | tr -d ' ')"
# A full tree's size (HALVEX_TEST_TREE_GB) must fit beside what the tree
# holds already, with a gigabyte to spare for programs relinked in place.
tree_gb=${HALVEX_TEST_TREE_GB:-5}
have_kb=$(du -sk "$build" | cut -f1)
free_kb=$(df -k --output=avail "$build" | tail -1 | tr -d ' ')
need_kb=$((tree_gb * 1024 * 1024 - have_kb + 1024 * 1024))
if ((free_kb < need_kb)); then
  echo "test.sh: $((free_kb / 1024)) MB free beside $build, but the test build needs about $((need_kb / 1024)) MB more" \
       "(a full tree is about $tree_gb GB, HALVEX_TEST_TREE_GB). Free some disk, or set HALVEX_TEST_BUILD to a folder on another disk." >&2
  exit 1
fi
# Outputs of sources moved or gone since the last build (the fuzz tests read
# the objects beside each library) go first.
ninja -C "$build" -t cleandead >/dev/null
cmake --build "$build" -j "$jobs" || { df -h "$build"; exit 1; }
echo "Build tree: $(du -sh "$build" | cut -f1), free: $(df -h --output=avail "$build" | tail -1 | tr -d ' ')"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Two slots a core: a test that keeps a core busy takes two (the test
# programs' groups, the fuzzers), one that mostly waits on its windows and
# servers takes one (Xvfb programs, roads), so the waits overlap. At most
# one slot a free gigabyte: an instrumented program and its server hold
# about that much of their own.
slots=$((2 * jobs))
free_gb=$(awk '/^MemAvailable:/ { print int($2 / 1024 / 1024) }' /proc/meminfo)
((free_gb < slots)) && slots=$free_gb
((slots < jobs)) && slots=$jobs
echo "ctest: $slots slots on $jobs cores, ${free_gb} GB of memory free"
# The README's run build (checked after the tests) compiles beside them at
# the lowest priority: the Xvfb programs and roads mostly wait on their
# windows and servers, and the compiles take the time the cores are idle.
# A process group of its own (job control) to stop it with the script, but
# the script's session: the kernel weighs each session as a whole, so in a
# session of its own the build would take half the cores whatever its nice.
run_build_log=$build/run-build.log
set -m
nice -n 19 "$root/scripts/run.sh" --build-only >"$run_build_log" 2>&1 &
run_build=$!
set +m
trap 'kill -- "-$run_build" 2>/dev/null || true' EXIT
# Beside a default print queue and a home folder that must stay untouched:
# no test may print on the machine's printers or write the user's files.
"$build/utilities/testing/halvex-machine-world" \
  ctest --test-dir "$build" --output-on-failure -j "$slots" --timeout 300 | tee "$build/ctest-last.log"

# What a user gets: the README's run build, its start, the install.
wait "$run_build" || { cat "$run_build_log" >&2; echo "test.sh: the run build failed" >&2; exit 1; }
trap - EXIT
echo "Run build beside the tests: $(tail -n 1 "$run_build_log")"
HALVEX_ROAD_TESTS="$build/client/app/halvex_road_tests" "$root/scripts/check-run-build.sh"

# The suite's count again as the last line, below the checks' output.
count=$(sed -n 's/.* tests failed out of \([0-9][0-9]*\)$/\1/p' "$build/ctest-last.log" | tail -n 1)
echo "tests: ${count:-0} passed, 0 failed"
