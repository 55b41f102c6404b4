// A watched export file that grows by 500 records a look to 20,000: every
// look counts the terminators and finds each new record's position. The
// reader keeps what it read from one look to the next; a reader made anew
// for every position reads the file from its start each time, as a plain
// scan does (shown up to 2,000 records: its time grows with the square).

#include <benchmark/benchmark.h>

#include <fstream>

#include "client/cat/import/export_file_reader.h"
#include "server/iso_record.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

std::string BenchRecord(int n)
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"245", server::DataField("10", {{'a', "Title number " + std::to_string(n)}})});
    return server::BuildIso(record);
}

std::string NoText(const char*) { return ""; }

template <bool Kept>
void GrowingFile(benchmark::State& state)
{
    const int total = static_cast<int>(state.range(0));
    testing_support::TTemporaryUserFolders folders("exportbench");
    const std::string path = folders.MakeDataFolder("export") + "/export.dat";
    std::string batch;
    for (int i = 0; i < 500; ++i) batch += BenchRecord(i);
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::trunc).close();
        TExportFileReader kept(&NoText);
        state.ResumeTiming();
        std::int64_t found = 0;
        for (int records = 0; records < total; records += 500) {
            state.PauseTiming();
            std::ofstream(path, std::ios::binary | std::ios::app) << batch;
            state.ResumeTiming();
            const std::int64_t count = kept.CountRecords(path);
            for (std::int64_t n = records; n < count; ++n) {
                if constexpr (Kept) {
                    found += kept.FindRecordPosition(path, n) >= 0;
                } else {
                    TExportFileReader fresh(&NoText);
                    found += fresh.FindRecordPosition(path, n) >= 0;
                }
            }
        }
        if (found != total) state.SkipWithError("a position was not found");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * total);
}

void BM_GrowingFileKeptPositions(benchmark::State& state) { GrowingFile<true>(state); }
void BM_GrowingFileFromTheStart(benchmark::State& state) { GrowingFile<false>(state); }
BENCHMARK(BM_GrowingFileKeptPositions)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowingFileFromTheStart)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
