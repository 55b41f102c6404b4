// Loading a title's 2,000 items into the item list and sorting them by their
// enumerated units: a serial with many issues opens this way, so it must stay
// below 200 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/views/view.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Also the modulus of the shuffle and the expected row count; at 50 issues a volume it makes the
// 40 volumes.
constexpr int kItems = 2000;

// Wraps the text in a child element 69, the nesting in which the record carries its enumeration
// and chronology values.
TBERValue ItemListBenchValues(int tag, const std::string& value)
{
    return server::GrsElement(tag, 1, server::GrsSubtree({server::GrsElement(69, 1, server::GrsText(value))}));
}

// A serial's OPAC record: issues of 40 volumes in shuffled order.
TBERValue ItemListBenchRecord()
{
    server::TTitleCopies copies;
    for (int n = 0; n < kItems; ++n) {
        server::TItemCopy item;
        item.Id = 100000 + n;
        item.Barcode = "39" + std::to_string(500000 + n);
        item.Location = 10000 + n % 2;
        item.ShelfLocation = item.Location;
        item.Copy = 1;
        item.CallNumber = "Z 671 .S54";
        // 7919 has no common factor with 2000, so each issue from 0 to 1999 occurs once. For n = 1
        // the issue is 1919: volume 39, number 20, year 2018. The largest product, 1999 * 7919,
        // still fits an int.
        const int issue = (n * 7919) % kItems;
        auto details = std::make_shared<server::TItemDetails>();
        details->Title = 1;
        details->Elements = {server::GrsElement(63, 1, server::GrsNumber(1)),
                             ItemListBenchValues(65, std::to_string(issue / 50 + 1)),
                             ItemListBenchValues(66, std::to_string(issue % 50 + 1)),
                             ItemListBenchValues(67, std::to_string(1980 + issue / 50))};
        item.Details = details;
        copies.Items.push_back(item);
    }
    server::TElementSetName full;
    return server::OPACRecord("", copies, full);
}

void LoadAndSortTwoThousandItems(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    // The last argument 0 keeps a platform the caller has set; the configuration directory below
    // is replaced in any case, and before the server starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    server::testing::TTempDir config;
    setenv("HALVEX_CONFIG_DIR", config.Path().c_str(), 1);
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    if (!session.IsInitialized()) {
        state.SkipWithError("no session");
        return;
    }
    // Has to precede the records: the units sort compares two rows only when their data are
    // TItemRecord objects.
    InstallItemRecordClass();
    auto* form = ui::Create<ui::TForm>(&ui::Application());
    auto* frame = new TItemListFrame(form);
    const std::shared_ptr<IView> view = TViewFactory::CreateView(&session.Connection(), 20020, 'a', 's');
    int unitsColumn = -1;
    for (auto _ : state) {
        // Building the record is left out of the measured time, as are the row check and the
        // clean-up below.
        state.PauseTiming();
        auto record = MakePartial<TXarOvelOPACRecord>(GRS1RecordSyntax, ItemListBenchRecord());
        state.ResumeTiming();
        frame->LoadTitleItems(&session.Connection(), record->GetItemIterator(), 0, nullptr, view, nullptr);
        // The columns exist only after the first load, so the units column is looked up once
        // there; its index then holds for the later rounds.
        if (unitsColumn < 0)
            for (int c = 0; c < frame->ItemsListView->GetColumnCount(); ++c)
                if (frame->ItemsListView->GetColumn(c).Caption == "Units") unitsColumn = c;
        // Clear keeps the frame's sort column, so from the second round on the direction flips
        // each time and both directions are measured.
        frame->SortByColumn(unitsColumn);
        state.PauseTiming();
        if (frame->ItemsListView->GetItems().GetCount() != kItems) state.SkipWithError("not every item was listed");
        // The rows point to the record's items, so the list is emptied before the record goes.
        frame->Clear();
        record.reset();
        state.ResumeTiming();
    }
    ui::TComponent::Free(form);
    UninstallItemRecordClass();
}
BENCHMARK(LoadAndSortTwoThousandItems)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace halvex
