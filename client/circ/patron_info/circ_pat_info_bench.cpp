// 1,000 activity items of one patron: the activity record built from its
// element list, the tabs, and the Checked Out list filled through the
// server's view and sorted by due date (goal: under 150 ms).

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Measures decoding, tab building and list filling together, on one window that is reused. The
// desk, the login and the element list are prepared outside the timed loop.
void BM_ThousandItemsIntoCheckedOut(benchmark::State& state)
{
    bench::SetGoal(state, 150ms);
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    patinfo_testing::TPatInfoDesk desk;
    auto link = patinfo_testing::PatInfoLogIn(desk.Port());
    TXarGenericRecord scratch;
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(3)), 1, 1, -1, true, scratch.GetRoot());
    scratch.GetRoot()->AddElement(test::Element(4, 50, 1, ElementValue("P0021")));
    for (int i = 0; i < 1000; ++i) {
        TXarTaggedElement* item = scratch.GetRoot()->AddElement(test::Element(4, 1, i + 1));
        item->AddElement(test::Element(4, 100, 1, ElementValue("L" + std::to_string(i))));
        // 7919 and 1000 share no factor, so the titles are the numbers 0 to 999 in scrambled
        // order: items 0, 1 and 2 get 0, 919 and 838.
        item->AddElement(test::Element(4, 101, 1, ElementValue("Title " + std::to_string(i * 7919 % 1000))));
        item->AddElement(test::Element(4, 104, 1, ElementValue("39" + std::to_string(100000 + i))));
        // The due dates are scrambled likewise, with offsets 0, 37, 74, 21 and so on. There are 90
        // different ones for 1,000 items, so the sort also meets many equal keys.
        item->AddElement(
            test::Element(4, 151, 1, ElementValue::FromDateTime(patinfo_testing::kPatInfoClock + (i * 37 % 90))));
    }
    const TBERValue elements = scratch.GetData();
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link->Connection());
    size_t rows = 0;
    for (auto _ : state) {
        form->LoadActivityRecord(TXarGenericRecord::CreateRecord(GRS1RecordSyntax, elements));
        form->ItemsTab->SetTabIndex(1);
        form->ShowActivityCategory(1);
        rows = static_cast<size_t>(form->ItemsListBox->GetItems().GetCount());
    }
    // A list that stayed short would look fast, so the row count of the last pass decides whether
    // the result counts.
    if (rows != 1000) state.SkipWithError("the list did not fill");
    state.counters["rows"] = static_cast<double>(rows);
    // Release defers the destruction, so the events are run while the desk and the connection
    // still exist.
    form->Release();
    ui::testing::ProcessEvents();
}
BENCHMARK(BM_ThousandItemsIntoCheckedOut)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
