#!/bin/sh
# Builds the ISO 2709 reader's fuzz target with clang and libFuzzer and runs it
# over the shared MARC records for a bounded time. Another target over ISO
# 2709 records names its source (from the source root) and the folders whose
# sources the fallback compiles besides the record model's.
#   run_fuzz.sh <source root> <generated dir> <seed dir> [seconds] [target source] [folders]
# Exit 77 (skipped) when clang++ or libFuzzer is not available. The compiles
# go through HALVEX_COMPILER_LAUNCHER (scripts/test.sh names its compiler
# cache there), so a run on unchanged sources only links and fuzzes. The
# targets of this script compile mostly the same sources: ctest runs one at
# a time (RESOURCE_LOCK halvex_record_fuzz_objects), and the cache gives the
# later ones what the first compiled.
set -eu
launcher=${HALVEX_COMPILER_LAUNCHER:-}
src=$1
gen=$2
seeds=$3
seconds=${4:-30}
target=${5:-client/protocol/records/iso2709_reader_fuzz.cpp}
extra=${6:-}
binary=$(basename "$target" .cpp)

command -v clang++ >/dev/null 2>&1 || { echo "clang++ not found: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-iso2709-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
    echo "libFuzzer not available: skipped"
    exit 77
fi

# Only the sources the target needs are compiled again with clang: the
# objects the linker takes for it from the build's own libraries, read from a
# link map. Should that probe fail, every library source of the record model's
# folders is compiled instead (tests, benchmarks and fuzz targets left out).
flags="-std=c++20 -gline-tables-only -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
mkdir "$work/obj"
build=$(dirname "$gen")
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long);\n%s\n' \
    'int main() { return LLVMFuzzerTestOneInput(nullptr, 0); }' >"$work/probe_main.cpp"
# A build of shared libraries keeps their objects beside them: a thin archive
# of those lets the linker take only what the target needs, as from the
# static ones.
find "$build" -name 'libhalvex_*.so' | sort | while read -r library; do
    name=$(basename "$library" .so)
    [ -d "$(dirname "$library")/CMakeFiles/${name#lib}.dir" ] &&
        find "$(dirname "$library")/CMakeFiles/${name#lib}.dir" -name '*.o' | sort
done >"$work/shared_objects"
archives=$(find "$build" -name 'libhalvex_*.a' | sort)
if [ -s "$work/shared_objects" ]; then
    # shellcheck disable=SC2046
    ar qcT "$work/libhalvex_shared_objects.a" $(cat "$work/shared_objects")
    archives="$archives $work/libhalvex_shared_objects.a"
fi
# shellcheck disable=SC2086
if $launcher c++ -std=c++20 -I"$src" -I"$gen" -c "$src/$target" \
        -o "$work/probe_target.o" 2>"$work/probe.log" &&
   c++ -fsanitize=address,undefined "$work/probe_main.cpp" "$work/probe_target.o" \
        -Wl,--start-group $archives -Wl,--end-group \
        -lsqlite3 -lcrypto -Wl,-Map="$work/probe.map" -o "$work/probe_link" 2>>"$work/probe.log"; then
    # A member is "<folder>/libhalvex_x.a(name.cpp.o)", or, from a thin
    # archive, the object itself: "<folder>/CMakeFiles/halvex_x.dir/name.cpp.o";
    # a unity batch's source is in the build folder (HALVEX_UNITY_LIBS).
    { grep -o '[^ (]*/libhalvex_[a-z0-9_]*\.a([^)]*\.cpp\.o)' "$work/probe.map" |
        sed -E 's|^(.*)/libhalvex_[a-z0-9_]*\.a\((.*)\)$|\1 \2|'
      grep -o '[^ ]*/CMakeFiles/halvex_[a-z0-9_]*\.dir/[^ ]*\.cpp\.o' "$work/probe.map" |
        sed -E 's|^(.*)/CMakeFiles/halvex_[a-z0-9_]*\.dir/(.*)$|\1 \2|'
    } | sort -u |
    while read -r dir name; do
        dir=${dir#"$build"/}
        name=${name%.o}
        if [ -e "$src/$dir/$name" ]; then echo "$src/$dir/$name"
        elif [ -e "$gen/$dir/${name##*/}" ]; then echo "$gen/$dir/${name##*/}"
        elif [ -e "$build/$dir/$name" ]; then echo "$build/$dir/$name"
        else echo "source of $dir/$name not found" >&2; exit 1
        fi
    done >"$work/sources"
else
    cat "$work/probe.log"
    echo "link probe failed: compiling every source of the record model's folders"
    for dir in client/protocol/records client/protocol/records/catalogue client/protocol/records/circulation client/protocol/records/acquisitions client/protocol/records/customer \
               client/protocol client/protocol/ber utilities utilities/settings \
               platform/registry $extra; do
        for f in "$src/$dir"/*.cpp; do
            case "$f" in
                *_test.cpp|*_bench.cpp|*_fuzz.cpp) ;;
                *) [ -e "$f" ] && echo "$f" ;;
            esac
        done
    done >"$work/sources"
    echo "$gen/client/protocol/ber/z3950_tables.cpp" >>"$work/sources"
fi
echo "$src/$target" >>"$work/sources"
# From the build folder, whichever test's folder ctest starts in: the cache
# writes the paths below the checkout relative to where the compiler runs,
# and the targets' compiles of one source must read the same.
# shellcheck disable=SC2016
(cd "$build" && xargs -P 3 -I{} sh -c '$6 clang++ $1 -I"$2" -I"$3" -c "$4" -o "$5/obj/$(echo "$4" | tr / _).o"' \
    sh "$flags" "$src" "$gen" {} "$work" "$launcher" <"$work/sources")
clang++ -fsanitize=fuzzer,address,undefined "$work"/obj/*.o -lsqlite3 -lcrypto -o "$work/$binary"

# Seeds: the shared records, one record per file; libFuzzer adds what it finds
# to its first corpus folder, a copy, never the shared data.
mkdir "$work/corpus"
n=0
for f in "$seeds"/*.mrc "$seeds"/*.001; do
    [ -e "$f" ] || continue
    n=$((n + 1))
    # Each record in its own seed, split at the record terminator.
    awk -v RS='\035' -v ORS='\035' -v out="$work/corpus/seed-$n" \
        'length($0) > 0 { printf "%s", $0 RS > (out "-" NR); close(out "-" NR) }' "$f"
done
cd "$work"
"./$binary" -max_total_time="$seconds" -max_len=100000 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus
