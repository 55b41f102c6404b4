// One transaction line appended to a station's file of 5,000 lines, as the
// offline program appends each transaction: the whole file copied to a
// temporary file, synced, renamed over the old one and the folder synced.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "utilities/station_files.h"

namespace halvex {
namespace {

void BM_AppendTo5000Lines(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "halvex-append-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = folder + "/Trans01.DAT";
    const std::string line = "2;20240105143200;12;alice;21234000456789;31234000987654;1";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 5000; ++i) out << line << "\r\n";
    }
    std::string why;
    for (auto _ : state) {
        // The file grows by one line an iteration: a run adds a few
        // hundred to the 5,000.
        if (!AppendStationLine(file, line, &why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_AppendTo5000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
