// 1000 real records laid out through the demo full-display view, with tag
// snapshots and search links (the OPAC's record display), and as plain
// label and data pairs.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_view.h"

namespace halvex {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// 1000 records, the shared bibliographic samples over and over.
std::vector<TPartialPtr<TMARCRec>> Records() {
    std::vector<std::string> texts;
    for (const char* name : {"sample-utf8-142.mrc", "zebra-sample-marc.mrc", "microlif.001"}) {
        const std::string octets = ReadFile(std::string(HALVEX_SHARED_DATA) + "/marc/" + name);
        std::size_t start = 0;
        for (std::size_t end = octets.find('\x1D'); end != std::string::npos; end = octets.find('\x1D', start)) {
            texts.push_back(octets.substr(start, end + 1 - start));
            start = end + 1;
        }
    }
    std::vector<TPartialPtr<TMARCRec>> records;
    for (std::size_t i = 0; !texts.empty() && records.size() < 1000; ++i)
        records.push_back(TMARCRecFactory::CreateRecord(texts[i % texts.size()], kMARC21RecordSyntax));
    return records;
}

std::shared_ptr<IMARCView> FullDisplay() {
    return TMARCViewFactory::CreateView(20003, ReadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/views/20003.mrc"));
}

void BM_MARCViewDisplayLines(benchmark::State& state) {
    RegisterTypedTagClasses();
    const auto records = Records();
    auto view = FullDisplay();
    std::size_t lines = 0;
    for (auto _ : state)
        for (const auto& record : records) lines += view->GetTagDataAndDisplayInfo(*record).size();
    benchmark::DoNotOptimize(lines);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_MARCViewDisplayLines)->Unit(benchmark::kMillisecond);

void BM_MARCViewLabelsAndData(benchmark::State& state) {
    RegisterTypedTagClasses();
    const auto records = Records();
    auto view = FullDisplay();
    std::size_t lines = 0;
    for (auto _ : state)
        for (const auto& record : records) lines += view->GetLabelsAndData(*record).size();
    benchmark::DoNotOptimize(lines);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_MARCViewLabelsAndData)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
