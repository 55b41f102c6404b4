#!/usr/bin/env bash
# Runs every benchmark program of a release build and compares each figure
# with its goal (utilities/testing/bench_goal.h).
#
#   scripts/bench.sh [BUILD] [benchmark options...]
#
# BUILD    the build folder (default build/: the RelWithDebInfo tree with the
#          benchmarks that scripts/run.sh builds)
# options  go to every program, for example --benchmark_filter=BM_InvoiceTotal
#          to run one benchmark again alone, or --benchmark_repetitions=5
#          (the median is then the figure)
#
# Each benchmark runs in a process of its own: in one process, what the
# benchmarks before it left on the heap changed a figure by up to three
# quarters, so a goal was met or missed by the order of the files.
#
# Prints one line per benchmark: its name, its real time per iteration in ms
# and, where it has one, its goal and "met" or "MISSED"; then a summary. Exits
# 1 when a goal is missed or a benchmark fails, 2 when there is nothing to run.
# Windows open on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build=$root/build
if [[ $# -gt 0 && $1 != -* ]]; then
  build=$1
  shift
fi
if [[ ! -d $build ]]; then
  echo "bench.sh: $build is not a folder." >&2
  exit 2
fi
build=$(cd "$build" && pwd)

# The goals speak of a release build: say so when the figures come from another.
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
case $type in
  Release | RelWithDebInfo) ;;
  *) echo "bench.sh: $build is not a release build (CMAKE_BUILD_TYPE ${type:-unset}); the goals are for one." >&2 ;;
esac

mapfile -t programs < <(find "$build" -type f -name '*_bench' -perm -u+x | sort)
if ((${#programs[@]} == 0)); then
  cat >&2 <<EOF
bench.sh: $build holds no benchmark programs. Build them as scripts/run.sh does
(RelWithDebInfo, tests off, benchmarks on; Google Benchmark and GoogleTest
installed, scripts/setup-deps.sh):
  HALVEX_BUILD=$build scripts/run.sh --build-only
or
  cmake -S $root -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVEX_TESTS=OFF -DHALVEX_BENCHMARKS=ON
  cmake --build $build
EOF
  exit 2
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
out=$(mktemp -d "${TMPDIR:-/tmp}/halvex-bench.XXXXXX")
trap 'rm -rf "$out"' EXIT

# A program finds the shipped data/ (templates, mappings) above itself in the
# checkout (utilities/data_path.cpp); one built elsewhere gets a copy of it as
# its data folder, so that what a benchmark writes there stays out of data/.
if [[ $build != "$root"/* && -z ${HALVEX_DATA_DIR:-} ]]; then
  cp -R "$root/data" "$out/data"
  export HALVEX_DATA_DIR=$out/data
fi

# Reads one program's JSON files (one a benchmark), prints its lines and adds
# its counts to the tally file (benchmarks, with a goal, met, missed, failed).
report() {  # program-name tally-file json-file...
  python3 - "$@" <<'EOF'
import json, sys

program, tally = sys.argv[1:3]
runs = []
for path in sys.argv[3:]:
    # A program that died half-way left its file unclosed: what it finished counts.
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        text = ""
    for attempt in (text, text.rstrip().rstrip(",") + "]}"):
        try:
            runs += json.loads(attempt).get("benchmarks", [])
            break
        except ValueError:
            pass
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# With repetitions a run's median stands for it; otherwise every run is shown.
medians = {r["run_name"] for r in runs
           if r.get("run_type") == "aggregate" and r.get("aggregate_name") == "median"}
shown, failed = [], set()
for r in runs:
    if r.get("run_type") == "aggregate":
        if r.get("aggregate_name") == "median":
            shown.append((r["run_name"] + " (median)", r))
    elif r.get("error_occurred"):
        # Each repetition fails the same way: one line.
        if r["name"] not in failed:
            failed.add(r["name"])
            shown.append((r["name"], r))
    elif r.get("run_name", r["name"]) not in medians:
        shown.append((r["name"], r))

counts = [0, 0, 0, 0, 0]
if shown:
    print(program)
for name, r in shown:
    counts[0] += 1
    goal = r.get("goal_ms")
    if goal is not None:
        counts[1] += 1
    if r.get("error_occurred"):
        counts[4] += 1
        print(f"  {name:<58} ERROR: {r.get('error_message', '')}")
        continue
    ms = r["real_time"] * to_ms[r.get("time_unit", "ns")]
    figure = f"{ms:12.3f} ms" if ms >= 0.01 else f"{ms:12.6f} ms"
    line = f"  {name:<58} {figure}"
    if goal is not None:
        verdict = "met" if ms <= goal else "MISSED"
        counts[2 if ms <= goal else 3] += 1
        line += f"   goal {goal:g} ms   {verdict}"
    print(line, flush=True)

with open(tally, "a") as f:
    f.write(" ".join(map(str, counts)) + "\n")
EOF
}

tally=$out/tally
: > "$tally"
crashed=0
for program in "${programs[@]}"; do
  name=${program##*/}
  status=0
  # The list honours a --benchmark_filter among the options; each run's own
  # filter comes after them and so takes its place.
  mapfile -t names < <("$program" "$@" --benchmark_list_tests 2> "$out/$name.stderr") || status=$?
  files=()
  for ((i = 0; i < ${#names[@]} && status == 0; ++i)); do
    exact=$(printf '%s' "${names[i]}" | sed 's/[][\\.*+?^$(){}|]/\\&/g')
    files+=("$out/$name.$i.json")
    "$program" --benchmark_format=json --benchmark_out="$out/$name.$i.json" --benchmark_out_format=json "$@" \
      --benchmark_filter="^$exact\$" > "$out/$name.stdout" 2> "$out/$name.stderr" || status=$?
  done
  report "$name" "$tally" "${files[@]}"
  if ((status != 0)); then
    crashed=$((crashed + 1))
    echo "$name: exited with status $status; the end of its errors:"
    tail -n 15 "$out/$name.stderr" | sed 's/^/    /'
  fi
done

read -r benchmarks goals met missed failed < <(awk '
  { for (i = 1; i <= 5; ++i) sum[i] += $i }
  END { printf "%d %d %d %d %d\n", sum[1], sum[2], sum[3], sum[4], sum[5] }' "$tally")
echo
plural() { (($1 == 1)) && echo "$1 $2" || echo "$1 $2s"; }
summary="$(plural "$benchmarks" benchmark) in $(plural ${#programs[@]} program): $goals with a goal, $met met, $missed missed"
((failed > 0)) && summary+=", $failed failed"
((crashed > 0)) && summary+=", $(plural $crashed program) did not finish"
echo "$summary."
((missed == 0 && failed == 0 && crashed == 0))
