#!/bin/sh
# Builds the ISO 2709 reader's fuzz target with clang and libFuzzer and runs it
# over the shared MARC records for a bounded time.
#   run_fuzz.sh <source root> <generated dir> <seed dir> [seconds]
# Exit 77 (skipped) when clang++ or libFuzzer is not available.
set -eu
src=$1
gen=$2
seeds=$3
seconds=${4:-30}

command -v clang++ >/dev/null 2>&1 || { echo "clang++ not found: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-iso2709-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
    echo "libFuzzer not available: skipped"
    exit 77
fi

# The record model and every library it stands on: all library sources of
# those folders (tests, benchmarks and other fuzz targets left out), compiled
# three at a time.
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
mkdir "$work/obj"
for dir in client/protocol/records client/protocol client/protocol/ber utilities utilities/settings \
           platform/registry; do
    for f in "$src/$dir"/*.cpp; do
        case "$f" in
            *_test.cpp|*_bench.cpp|*_fuzz.cpp) ;;
            *) [ -e "$f" ] && echo "$f" ;;
        esac
    done
done >"$work/sources"
echo "$gen/client/protocol/ber/z3950_tables.cpp" >>"$work/sources"
echo "$src/client/protocol/records/iso2709_reader_fuzz.cpp" >>"$work/sources"
# shellcheck disable=SC2016
xargs -P 3 -I{} sh -c 'clang++ $1 -I"$2" -I"$3" -c "$4" -o "$5/obj/$(echo "$4" | tr / _).o"' \
    sh "$flags" "$src" "$gen" {} "$work" <"$work/sources"
clang++ -fsanitize=fuzzer,address,undefined "$work"/obj/*.o -lsqlite3 -lcrypto -o "$work/iso2709_reader_fuzz"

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
./iso2709_reader_fuzz -max_total_time="$seconds" -max_len=100000 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus
