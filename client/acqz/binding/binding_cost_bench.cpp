// The estimate of a binding list of 500 titles, each with the customer's
// and the participants' copies, two attributes and a bound copy with note
// sheets, priced from a binder with a full rate grid, as the binding-list
// window re-estimates after a change. Goal in a release build: under 50 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/acqz/binding/binding_cost.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/acqz/shared/vendor_record.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void AddBenchRate(TVendorRecord& vendor, int32_t tag, int32_t first, int32_t second, int64_t cents)
{
    TXarTaggedElement* element = vendor.GetRoot()->AddElement(acq_grs1::NewSubtree(tag));
    acq_grs1::WriteInteger(element, tag == 125 ? 128 : 129, first);
    if (tag == 125) acq_grs1::WriteInteger(element, 127, second);
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{cents, 2});
    acq_grs1::WriteAmount(element, 130, &amount);
}

void BM_ListCostOf500Titles(benchmark::State& state)
{
    bench::SetGoal(state, 50ms);
    TVendorRecord vendor;
    for (int32_t type = 1; type <= 4; ++type)
        for (int32_t size = 1; size <= 3; ++size) AddBenchRate(vendor, 125, type, size, 900 + type * 100 + size);
    for (int32_t attribute = 1; attribute <= 4; ++attribute) AddBenchRate(vendor, 126, attribute, 0, 25 * attribute);
    TQelBindingListRecord list;
    auto titles = list.GetTitles();
    for (int t = 0; t < 500; ++t) {
        titles->Append();
        TQelBindingTitleRecord* title = titles->Current();
        title->SetQelCopies(1 + t % 3);
        title->SetQelBindingType(1 + t % 4);
        title->SetParticipantCopies(t % 2);
        title->SetParticipantBindingType(2);
        title->SetSize(1 + t % 3);
        for (int32_t id : {1, 3}) {
            auto attributes = title->GetQelAttributes();
            attributes->Append();
            attributes->SetAttribute(id);
        }
        auto copies = title->GetBoundCopies();
        copies->Append();
        copies->Current()->SetCopyStatus(4);
        auto notes = copies->Current()->GetNoteSheets();
        notes->Append();
        notes->SetNote("index");
        TCurrencyUnit cost;
        cost.SetValue(TDecimalAmount{40, 2});
        copies->Current()->SetNoteSheetCost(&cost);
    }
    TQelBindingCostCalculator calculator;
    calculator.SetVendor(&vendor);
    for (auto _ : state) {
        auto walk = list.GetTitles();
        benchmark::DoNotOptimize(calculator.CalculateListCost(*walk));
    }
}
BENCHMARK(BM_ListCostOf500Titles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
