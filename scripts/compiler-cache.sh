# Sourced by the build scripts: a compiler cache, ccache when it is installed
# (scripts/setup-deps.sh installs it). HALVEX_LAUNCHER names another
# launcher, or "none" for no cache. Sets `launcher` to cmake's options.
launcher_name=${HALVEX_LAUNCHER:-auto}
if [[ $launcher_name == auto ]]; then
  launcher_name=none
  command -v ccache >/dev/null && launcher_name=ccache
fi
launcher=()
[[ $launcher_name != none ]] && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher_name" -DCMAKE_C_COMPILER_LAUNCHER="$launcher_name")
if [[ $launcher_name == *ccache ]]; then
  # ccache's own defaults, then: the cache in the user's cache folder, never in
  # the checkout; room for the test build and the run build; paths below the
  # checkout hashed as relative to it and the compile folder left out, so that
  # a clone anywhere hits what another clone of the same sources stored; a
  # header generated just before its first compile (the protocol tables) does
  # not stop caching; a file compiled with the precompiled headers
  # (HALVEX_PCH) is cached too.
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,pch_defines,time_macros}
  # A miss costs the compile alone: the dependencies come from the compiler's
  # own -MD output instead of a second run of the preprocessor.
  export CCACHE_DEPEND=${CCACHE_DEPEND:-true}
fi
# The fuzz tests compile their targets with clang as they run: the same cache.
[[ $launcher_name != none ]] && export HALVEX_COMPILER_LAUNCHER=$launcher_name
true
