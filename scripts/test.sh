#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup-deps.sh"
"$root/scripts/check-layers.sh"

build=${HALVEX_TEST_BUILD:-$root/build-test}
jobs=${HALVEX_JOBS:-$(nproc)}

# HALVEX_LAUNCHER=ccache (or any compiler launcher) speeds up rebuilds.
launcher=()
[[ -n ${HALVEX_LAUNCHER:-} ]] && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$HALVEX_LAUNCHER" -DCMAKE_C_COMPILER_LAUNCHER="$HALVEX_LAUNCHER")
# A cache shared by every checkout beside this one (its paths taken as
# relative to their common folder, the compile folder left out of the hash).
if [[ ${HALVEX_LAUNCHER:-} == *ccache ]]; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$root/.." && pwd)}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi

# Line tables only (the sanitizers' reports keep file:line), a small build
# tree and test programs in unity batches: lighter on a small machine with
# little disk (cmake/Halvex.cmake).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHALVEX_SANITIZE=ON \
  -DHALVEX_DEBUG_INFO=lines -DHALVEX_SMALL_BUILD=ON -DHALVEX_UNITY_TESTS=ON \
  -DHALVEX_SHARED_DATA="$(cd "$root/.." && pwd)/shared/data" "${launcher[@]}"
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
