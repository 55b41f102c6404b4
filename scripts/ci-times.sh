#!/usr/bin/env bash
# Where a build folder's time went: the ten slowest compile units, the ten
# slowest links and the ten slowest ctest tests, from ninja's log (the last
# time each output was built) and ctest's timings of its last run.
#   scripts/ci-times.sh [build folder] [count]     (default: build-test, 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
count=${2:-10}
log=$build/.ninja_log
[[ -f $log ]] || { echo "no ninja log in $build" >&2; exit 1; }

# .ninja_log v5: start end mtime output hash (milliseconds); a rebuild appends.
latest() {
  awk -F'\t' 'NR > 1 && !/^#/ { t[$4] = $2 - $1 } END { for (o in t) printf "%d\t%s\n", t[o], o }' "$log"
}
# awk rather than head takes the first lines: it reads to the end, so sort
# never dies of a closed pipe (which pipefail made the script's exit).
show() {
  sort -rn | awk -F'\t' -v n="$count" 'NR <= n { printf "%8.1f s  %s\n", $1 / 1000, $2 }'
}

echo "Build: $(latest | awk -F'\t' '{ n++; s += $1 } END { printf "%d outputs, %.0f s of compile and link work", n, s / 1000 }')"
echo
echo "Slowest compile units:"
latest | awk -F'\t' '$2 ~ /\.o$/' | show
echo
echo "Slowest links:"
latest | awk -F'\t' '$2 !~ /\.(o|gch|pch|h|cpp|cxx|cmake|stamp)$/ && $2 !~ /^CMakeFiles\// && $2 !~ /\.a$/' | show

costs=$build/Testing/Temporary/CTestCostData.txt
echo
if [[ -f $costs ]]; then
  # name runs average-seconds, then "---" and the failed tests.
  echo "Slowest tests (ctest's average over its runs):"
  awk '/^---/ { exit } NF == 3 { printf "%.2f\t%s\n", $3 * 1000, $1 }' "$costs" | show
else
  echo "No ctest timings in $build (run ctest there first)."
fi
