#pragma once
// The benchmarks' instruction-count mode. With HALVEX_BENCH_INSTRUCTIONS set
// (to a folder), a benchmark that uses it runs a fixed workload, and under
//   valgrind --tool=callgrind --collect-atstart=no
// only its timed loop is counted and dumped under the benchmark's name
// (scripts/bench-instructions.sh runs both benchmark programs so and prints
// each pair's ratio). Instruction counts do not change with the machine's
// load, so two builds or two codecs compare exactly.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define HALVEX_HAVE_CALLGRIND 1
#endif

namespace halvex::bench {

// The folder named by HALVEX_BENCH_INSTRUCTIONS; empty when the mode is off.
inline const std::string& InstructionCountFolder() {
    static const std::string folder = [] {
        const char* value = std::getenv("HALVEX_BENCH_INSTRUCTIONS");
        return std::string(value ? value : "");
    }();
    return folder;
}

inline bool CountingInstructions() { return !InstructionCountFolder().empty(); }

// For BENCHMARK(...)->Apply: in the mode, the fixed number of iterations.
template <int Iterations>
void FixedInCountMode(benchmark::internal::Benchmark* b) {
    if (CountingInstructions()) b->Iterations(Iterations);
}

// Counts what runs while it lives (put it around the timed loop alone); the
// dump is named by the benchmark ("BM_HalvexDecode/100").
class TCountedLoop {
public:
    explicit TCountedLoop(std::string name) : name_(std::move(name)) {
#ifdef HALVEX_HAVE_CALLGRIND
        if (CountingInstructions()) {
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
        }
#endif
    }
    ~TCountedLoop() {
#ifdef HALVEX_HAVE_CALLGRIND
        if (CountingInstructions()) {
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(name_.c_str());
        }
#endif
    }
    TCountedLoop(const TCountedLoop&) = delete;
    TCountedLoop& operator=(const TCountedLoop&) = delete;

private:
    std::string name_;
};

}  // namespace halvex::bench
