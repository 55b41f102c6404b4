// The statistics report of a large import run: every counter of the ISSN
// register and every key, over a diagnostics file of 50,000 lines.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "client/cat/import/import_diagnostics.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

void BM_ReportOver50000DiagnosticLines(benchmark::State& state)
{
    testing_support::TTemporaryUserFolders folders("importbench");
    const std::string folder = folders.MakeDataFolder("import");
    TCatalogingRegistryInterface settings;
    settings.SetXMLImportFile(folder + "/records.xml");
    settings.SetXMLImportRecordCount(10000);
    // Five lines for each of 10,000 records, of the rules and codes the
    // counters look for and of others.
    const char* const keys[] = {
        "000000 Record Update failed",
        "015778 Record category changed",
        "220000(Validation) Error: Not a valid ISSN.  The length is incorrect. 022",
        "290381(Validation) Error: Subfield data does not match: 022",
        "290381(Validation) Warning: Subfield data does not match: 022 $2",
        "290405(Validation) Error: ISSN not canceled suppressed:  022",
        "100464(Validation) Error: Invalid category change to ISSN record",
        "290018(Validation) Warning: Record missing required subfield:  245",
        "015779 Switched to cancelled",
        "015763 ISSN not mapped",
    };
    {
        const std::string path = TImportDiagnostics::GetFileName();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        for (int line = 0; line < 50000; ++line)
            out << keys[(line * 7) % 10] << "^" << (line % 3 ? "0317-8471" : "") << "*" << line / 5 + 1 << "\r\n";
    }
    const std::vector<std::string> successes(5000, "17");
    for (auto _ : state) TImportStatistics::WriteReport(true, successes, true, {}, {});
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 50000);
}
BENCHMARK(BM_ReportOver50000DiagnosticLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
