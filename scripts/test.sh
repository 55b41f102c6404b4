#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup-deps.sh"
"$root/scripts/check-layers.sh"

build=${HALVEX_TEST_BUILD:-$root/build-test}
jobs=${HALVEX_JOBS:-$(nproc)}

# A compiler cache: ccache when it is installed (scripts/setup-deps.sh installs
# it). HALVEX_LAUNCHER names another launcher, or "none" for no cache.
launcher_name=${HALVEX_LAUNCHER:-auto}
if [[ $launcher_name == auto ]]; then
  launcher_name=none
  command -v ccache >/dev/null && launcher_name=ccache
fi
launcher=()
[[ $launcher_name != none ]] && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher_name" -DCMAKE_C_COMPILER_LAUNCHER="$launcher_name")
if [[ $launcher_name == *ccache ]]; then
  # ccache's own defaults, then: the cache in the user's cache folder, never in
  # the checkout; room for two full builds; paths below the checkout hashed as
  # relative to it and the compile folder left out, so that a clone anywhere
  # hits what another clone of the same sources stored; a header generated
  # just before its first compile (the protocol tables) does not stop caching.
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime}
  # A miss costs the compile alone: the dependencies come from the compiler's
  # own -MD output instead of a second run of the preprocessor.
  export CCACHE_DEPEND=${CCACHE_DEPEND:-true}
fi
# The fuzz tests compile their targets with clang as they run: the same cache.
[[ $launcher_name != none ]] && export HALVEX_COMPILER_LAUNCHER=$launcher_name

# Line tables only (the sanitizers' reports keep file:line), a small build
# tree, test programs and libraries in unity batches: lighter on a small machine with
# little disk (cmake/Halvex.cmake).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHALVEX_SANITIZE=ON \
  -DHALVEX_DEBUG_INFO=lines -DHALVEX_SMALL_BUILD=ON -DHALVEX_UNITY_TESTS=ON -DHALVEX_UNITY_LIBS=ON \
  -DHALVEX_SHARED_DATA="$(cd "$root/.." && pwd)/shared/data" "${launcher[@]}"
# The tree takes about 20 GB; a linker that runs out of disk dies of SIGBUS
# with no word of why, so say how much room there was and is.
echo "Free before the build: $(df -h --output=avail "$build" | tail -1 | tr -d ' ')"
cmake --build "$build" -j "$jobs" || { df -h "$build"; exit 1; }
echo "Build tree: $(du -sh "$build" | cut -f1), free: $(df -h --output=avail "$build" | tail -1 | tr -d ' ')"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
