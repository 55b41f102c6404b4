// 1000 real records written through the demo card view 20003 into a
// persistent grid, as the card preview and the record displays do: the
// presentation empties the grid and the combiner fills it, record by record.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_bench_support.h"
#include "components/halvex_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

void BM_CardViewIntoPersistentGrid(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::testing::StartApplication();
    RegisterTypedTagClasses();
    const auto records = view_bench::Records();
    TView view(TMARCRecFactory::CreateRecord(view_bench::DemoViewText(20003), kMARC21RecordSyntax), 'a', 'm');
    ui::TForm form(nullptr);
    auto* grid = new TPersistentGrid(&form);
    grid->GetColumns().Clear();
    grid->GetColumns().Add()->SetWidth(110);
    grid->GetColumns().Add()->SetWidth(464);
    int rows = 0;
    for (auto _ : state)
        for (const auto& record : records) {
            TListViewMARCCombiner combiner(view.GetFields(kMARC21RecordSyntax),
                                           TViewPresentationFactory::CreatePresentation(grid, 0), *record);
            combiner.SetConnection(nullptr);
            grid->BeginUpdate();
            combiner.Write(0);
            grid->EndUpdate();
            rows += grid->GetRowLimit();
        }
    benchmark::DoNotOptimize(rows);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_CardViewIntoPersistentGrid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
