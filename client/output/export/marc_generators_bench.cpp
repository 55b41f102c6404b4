// 1,000 MARC records as readable text into a file: the tag order, the rows'
// layout and wrapping, the progress updates and the writes of a large Save
// of a result set in the MARC format.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/output/export/export_records.h"
#include "client/output/formatters/file_formatter.h"
#include "client/output/export/generation_progress.h"
#include "client/output/export/marc_generators.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "platform/ui/forms.h"

namespace {

using namespace halvex;

// Cuts the sample file into records and repeats them in turn until there are count of them. With
// three records in the file, results 0, 3 and 6 come from the first. Without a single record the
// result is empty, which also keeps the modulo from dividing by zero.
std::vector<TPartialPtr<TMARCRec>> SampleRecords(int count)
{
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    std::vector<std::string> isos;
    // 0x1D ends an ISO 2709 record and stays part of it; bytes after the last one are dropped.
    for (size_t start = 0, end; (end = all.find('\x1D', start)) != std::string::npos; start = end + 1)
        isos.push_back(all.substr(start, end + 1 - start));
    std::vector<TPartialPtr<TMARCRec>> records;
    for (int i = 0; !isos.empty() && i < count; ++i)
        records.push_back(TMARCRecFactory::CreateRecord(isos[static_cast<size_t>(i) % isos.size()], kMARC21RecordSyntax));
    return records;
}

void BM_ThousandRecordsAsMarcText(benchmark::State& state)
{
    // The last argument 0 keeps a platform the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::vector<TPartialPtr<TMARCRec>> records = SampleRecords(1000);
    // Also guards the call of front() below, which needs at least one record.
    if (records.size() != 1000) return state.SkipWithError("no sample records");
    char pattern[] = "/tmp/halvex-marc-text-bench-XXXXXX";
    // mkstemp writes the real name into pattern and creates the file; only the name is needed, so
    // the descriptor is closed.
    const int fd = mkstemp(pattern);
    if (fd < 0) return state.SkipWithError("no temporary file");
    close(fd);
    auto* window = new TGenerationProgressForm(&ui::Application());
    // Holds just the first record: the loop below hands the records to WriteRecord itself, so
    // fetching and masking copies is not measured.
    TExportSingleBibRecords data(records.front().get(), nullptr);
    for (auto _ : state) {
        auto formatter = std::make_shared<TFileFormatter>(pattern, TWriteMode::wmOverwrite);
        TMARCTextGenerator generator;
        generator.SetDataSet(&data);
        generator.SetFormatter(formatter);
        generator.SetProgressForm(window);
        // Generate is not called here, so the document has to be begun and ended by hand.
        formatter->BeginDoc();
        for (const auto& record : records) {
            generator.WriteRecord(record.get());
            formatter->NewLine();
        }
        formatter->EndDoc();
    }
    ui::TComponent::Free(window);
    std::remove(pattern);
    state.counters["records"] = 1000;
}
BENCHMARK(BM_ThousandRecordsAsMarcText)->Unit(benchmark::kMillisecond);

}  // namespace
