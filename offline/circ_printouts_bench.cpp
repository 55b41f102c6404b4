// The log printout of a station's file of 20,000 lines, read, laid out and
// printed to a PDF file as "Print Log File" does it on a desk whose
// printer is a file.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "offline/circ_print.h"
#include "offline/circ_printouts.h"
#include "platform/ui/printer.h"
#include "platform/ui/ui_testing.h"

namespace halvex::tarvik {
namespace {

void BM_LogOf20000LinesToPdf(benchmark::State& state) {
    ui::testing::StartApplication();
    std::string folder = (std::filesystem::temp_directory_path() / "halvex-tarvik-log-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = folder + "/Trans01.DAT";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 20000; ++i)
            out << (i % 50 == 0 ? "0;20240105080000;12;alice" : "2;20240105143200;12;alice;21234000456789;31234000987654;1")
                << "\r\n";
    }
    const std::vector<TLogColumn> columns = {{"Number", 8},    {"Transaction", 12}, {"Date/Time", 15},
                                             {"Location", 19}, {"Username", 10},    {"Data", 34}};
    ui::Printer().SetOutputFile(folder + "/log.pdf");
    for (auto _ : state) {
        auto printout = LogPrintout(PlatformPrinter(), "01", file, ShownFileName(file), columns, 45296.5);
        if (!printout->Print()) {
            state.SkipWithError("the printout did not end");
            break;
        }
    }
    ui::Printer().SetOutputFile("");
    state.SetItemsProcessed(state.iterations() * 20000);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_LogOf20000LinesToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex::tarvik
