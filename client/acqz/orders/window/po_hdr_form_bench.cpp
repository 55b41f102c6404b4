// Opening an order of 500 lines in the order window until its grid is
// painted: the header's lists and defaults, the grid's rows and the texts
// of the rows on screen. It runs each time an order is opened, so it must
// stay below what a user notices (100 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/string_tree.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void OpenAnOrderOf500Lines(benchmark::State& state)
{
    bench::SetGoal(state, 100ms);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/halvex-po-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    setenv("HALVEX_CONFIG_DIR", (dir + "/config").c_str(), 1);
    RegisterPurchaseOrderRecordClass();
    RegisterVendorRecordClasses();
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    if (!session.IsInitialized()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    session.Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
    TPartialPtr<TXarRecAcqzPO> demo = po_hdr_test::FetchOrder(session.Connection(), 5001);
    if (!demo) {
        state.SkipWithError("the demo order is not there");
        return;
    }
    while (demo->LineCount() < 500) demo->GetLines()->DuplicateLine(demo->LineCount() % 2);
    const TBERValue record = demo->WriteRecord();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto order = MakePartial<TXarRecAcqzPO>(kPurchaseOrderSyntax, record);
        order->SetVendorRecord(TPartialPtr<TVendorRecord>(nullptr));
        auto* form = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        form->SetConnection(&session.Connection());
        state.ResumeTiming();
        form->OpenOrder(std::move(order), pmViewOrder);
        form->Show();
        ui::pumpMessages();
        rows = form->LineItemsTree->GetRootNodeCount();
        state.PauseTiming();
        ui::TComponent::Free(form);
        ui::pumpMessages();
        state.ResumeTiming();
    }
    if (rows != 500) state.SkipWithError("the grid does not show the 500 lines");
    state.counters["rows"] = rows;
}
BENCHMARK(OpenAnOrderOf500Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
