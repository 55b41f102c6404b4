#!/bin/sh
# Builds the decoder's fuzz target with clang and libFuzzer and runs it over
# the captured PDUs for a bounded time.
#   run_fuzz.sh <source root> <generated dir> <seed dir> [seconds]
# Exit 77 (skipped) when clang++ or libFuzzer is not available. Each source is
# compiled on its own through HALVEX_COMPILER_LAUNCHER (scripts/test.sh names
# its compiler cache there), so a run on unchanged sources only links and fuzzes.
set -eu
launcher=${HALVEX_COMPILER_LAUNCHER:-}
src=$1
gen=$2
seeds=$3
seconds=${4:-30}

command -v clang++ >/dev/null 2>&1 || { echo "clang++ not found: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-ber-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
    echo "libFuzzer not available: skipped"
    exit 77
fi

ber=$src/client/protocol/ber
mkdir "$work/obj"
for f in "$ber/ber_decode_fuzz.cpp" "$ber/ber_codec.cpp" "$ber/ber_codec_writer.cpp" "$ber/ber_tag.cpp" "$ber/big_int.cpp" \
    "$gen/client/protocol/ber/z3950_tables.cpp" \
    "$src/utilities/logger.cpp" "$src/utilities/exceptions.cpp" "$src/utilities/block_pool.cpp"; do
    echo "$f"
done | xargs -P 3 -I{} sh -c '$4 clang++ -std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined \
    -fno-sanitize-recover=undefined -I"$1" -I"$2" -c "$5" -o "$3/obj/$(basename "$5" .cpp).o"' \
    sh "$src" "$gen" "$work" "$launcher" {}
clang++ -fsanitize=fuzzer,address,undefined "$work"/obj/*.o -o "$work/ber_decode_fuzz"

# libFuzzer adds what it finds to its first corpus folder: a copy, never the seeds.
mkdir "$work/corpus"
if [ -d "$seeds" ]; then
    for f in "$seeds"/*.ber; do
        [ -e "$f" ] && cp "$f" "$work/corpus/"
    done
fi
cd "$work"
./ber_decode_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus
