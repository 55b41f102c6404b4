// Inserting 200 ticked candidate titles of 10 monograph pieces each (two
// locations, five pieces each) into a binding list of 300 titles, as OK of
// the insert window does. Goal in a release build: under 1 s (measured
// 0.10 s; about 3 s under the sanitizers, where the element tree's
// rebuilds as elements are added dominate).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "client/acqz/binding/binding_insert.h"
#include "client/acqz/binding/binding_insert_test_support.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void BM_InsertTwoHundredTitles(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    RegisterBindingRecordClasses();
    std::vector<TPartialPtr<TQelInsertBindingTitleRecord>> records;
    std::vector<TQelInsertBindingTitleRecord*> ticked;
    for (int t = 0; t < 200; ++t) {
        binding_insert_test::TCandidate candidate;
        // Every other one is a title the list already has.
        candidate.BibId = t % 2 == 0 ? 1000 + t : 5000 + t;
        candidate.Line = t;
        candidate.Volume = "v." + std::to_string(1 + t % 4);
        candidate.Groups = {{10000, 5, 7000 + t, 0, {}, {}}, {30000, 5, 8000 + t, 9000 + t, {}, {}}};
        records.push_back(binding_insert_test::Received(candidate));
        ticked.push_back(records.back().get());
    }
    TVendorRecord binder;
    binder.SetInvoiceCurrency("EUR");
    TBindingInsertChoices choices;
    choices.QelType = 1;
    choices.Size = 2;
    choices.Color = 2;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TQelBindingListRecord>();
        auto titles = list->GetTitles();
        for (int t = 0; t < 300; ++t) {
            titles->Append();
            titles->Current()->SetBibId(1000 + t);
            titles->Current()->SetOrderLines("2013-77-" + std::to_string(t));
        }
        state.ResumeTiming();
        TQelBindingTitleInserter inserter(binder, [](int32_t location) { return location == 10000; });
        inserter.Insert(*list, 0, ticked, choices);
        benchmark::DoNotOptimize(list->GetTitles()->GetCount());
        state.PauseTiming();
        titles.reset();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertTwoHundredTitles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
