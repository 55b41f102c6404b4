#!/usr/bin/env bash
# Usage: scripts/bench-instructions.sh [BUILD]   (a Release build, default ./build-rel)
# Runs the ISO 2709 and BER benchmark programs once each under callgrind in
# their instruction-count mode and prints, for every pair, the instructions of
# ours and of the toolkit (yaz-marcdump, YAZ's codec) and the ratio toolkit /
# ours (how many times fewer instructions ours takes), and the growth from 100
# to 1000 records. The counts do not depend on the machine's load.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d "${TMPDIR:-/tmp}/halvex-instructions.XXXXXX")
trap 'rm -rf "$out"' EXIT

run() {  # program name
  HALVEX_BENCH_INSTRUCTIONS=$out valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$out/$2.%p" "$1" >"$out/$2.log" 2>&1 ||
    { cat "$out/$2.log" >&2; exit 1; }
}
run "$build/client/protocol/records/halvex_records_bench" records
run "$build/client/protocol/ber/halvex_ber_bench" ber

# name -> instructions: the dumps of our loops name their benchmark; the
# toolkit program's own run is named by its file.
declare -A count
for f in "$out"/records.* "$out"/ber.*; do
  [[ $f == *.log ]] && continue
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  [[ -n $name ]] || continue
  count[$name]=$(awk '/^(summary|totals):/ {print $2; exit}' "$f")
done
for f in "$out"/yaz.*; do
  [[ -e $f ]] || continue
  count[${f##*/yaz.}]=$(awk '/^(summary|totals):/ {print $2; exit}' "$f")
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
row() {  # label ours toolkit
  local ours=${count[$2]:-0} theirs=${count[$3]:-0}
  printf '%-34s %16s %16s %8s\n' "$1" "$ours" "$theirs" "$(ratio "$theirs" "$ours")x"
}
printf '%-34s %16s %16s %8s\n' "pair" "ours" "toolkit" "ratio"
row "ISO 2709 parse" BM_Iso2709Parse BM_YazMarcdumpParse
row "ISO 2709 parse and write" BM_Iso2709ParseAndWrite BM_YazMarcdumpParseAndWrite
for n in 0 100 1000; do
  row "BER decode $n" "BM_HalvexDecode/$n" "BM_YazDecode/$n"
  row "BER encode $n" "BM_HalvexEncode/$n" "BM_YazEncode/$n"
done
for kind in Decode Encode; do
  printf '%-34s %16s %16s\n' "growth 100 -> 1000, $kind" \
    "$(ratio "${count[BM_Halvex$kind/1000]:-0}" "${count[BM_Halvex$kind/100]:-0}")x" \
    "$(ratio "${count[BM_Yaz$kind/1000]:-0}" "${count[BM_Yaz$kind/100]:-0}")x"
done
