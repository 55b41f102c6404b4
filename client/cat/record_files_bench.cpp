// Counting the records of a 50 MB record file of 20,000 records, and taking
// one record out of the middle of it. Each must stay well under a second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/cat/record_files.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

constexpr int kRecords = 20000;
constexpr std::size_t kRecordLength = 2500;  // 20,000 of them: 50 MB

// A well-formed record of exactly kRecordLength bytes: one 245 of filler.
std::string FillerRecord(int number) {
    const std::size_t data = kRecordLength - 24 - 12 - 1 - 1;  // leader, one entry, field and record ends
    std::string field = "10\x1f" "a" + std::to_string(number) + " ";
    field.resize(data - 1, 'x');
    field += '\x1e';
    char leader[25];
    std::snprintf(leader, sizeof leader, "%05zunam a22%05zu a 4500", kRecordLength, std::size_t{24 + 12 + 1});
    char entry[13];
    std::snprintf(entry, sizeof entry, "245%04zu%05d", field.size(), 0);
    return std::string(leader) + entry + "\x1e" + field + "\x1d";
}

struct TBigFile {
    TBigFile() {
        char pattern[] = "/tmp/halvex-recfile-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        source = dir + "/big.rec";
        std::ofstream out(source, std::ios::binary);
        for (int i = 0; i < kRecords; ++i) out << FillerRecord(i);
    }
    ~TBigFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir, source;
};

TBigFile& BigFile() {
    static TBigFile file;
    return file;
}

void BM_CountRecordsInFile(benchmark::State& state) {
    bench::SetGoal(state, 1s);
    const std::string& path = BigFile().source;
    for (auto _ : state) benchmark::DoNotOptimize(CountRecordsInFile(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecords * kRecordLength);
}
BENCHMARK(BM_CountRecordsInFile)->Unit(benchmark::kMillisecond);

void BM_RemoveRecordFromFile(benchmark::State& state) {
    bench::SetGoal(state, 1s);
    const std::string copy = BigFile().dir + "/copy.rec";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(BigFile().source, copy, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        RemoveRecordFromFile(copy, static_cast<std::int64_t>(kRecords / 2) * kRecordLength);
    }
}
BENCHMARK(BM_RemoveRecordFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
