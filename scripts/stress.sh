#!/usr/bin/env bash
# Repeats the timing-sensitive tests (ctest labels "timing" and "xvfb") in
# parallel on two cores, the way a small, busy CI machine runs them, so that
# a test depending on timing or scheduling fails here first.
# Not part of the default ctest run.
#
#   scripts/stress.sh [repeat]      each test up to `repeat` times (default 3), until one fails
#
# HALVEX_TEST_BUILD  build folder (default build-test, as scripts/test.sh)
# HALVEX_STRESS_CPUS cores to run on (default 0,1)
# HALVEX_STRESS_JOBS tests at once (default 4: twice what CI runs on two cores)
# HALVEX_STRESS_NO_BUILD=1  do not build first (the `stress` target sets it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HALVEX_TEST_BUILD:-$root/build-test}
repeat=${1:-3}
cpus=${HALVEX_STRESS_CPUS:-0,1}
jobs=${HALVEX_STRESS_JOBS:-4}

if [[ -z ${HALVEX_STRESS_NO_BUILD:-} ]]; then
  [[ -f $build/CMakeCache.txt ]] || {
    echo "No build in $build: run scripts/test.sh once (or configure it) first." >&2
    exit 2
  }
  cmake --build "$build"
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  taskset -c "$cpus" ctest --test-dir "$build" --output-on-failure --timeout 300 \
    -j "$jobs" --repeat "until-fail:$repeat" --schedule-random "$@"
}
# Labelled test binaries: network, servers, yaz-ztest, real displays (the
# screenshots among them).
run -L '^(timing|xvfb)$'
