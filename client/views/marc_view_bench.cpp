// 1000 real records laid out through the demo full-display view, with tag
// snapshots and search links (the OPAC's record display), and as plain
// label and data pairs.

#include <benchmark/benchmark.h>

#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_view.h"
#include "client/views/view_bench_support.h"

namespace halvex {
namespace {

using view_bench::Records;

std::shared_ptr<IMARCView> FullDisplay() {
    return TMARCViewFactory::CreateView(20003, view_bench::DemoViewText(20003));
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
