// A scanned barcode to its row in the check-out window: the check-out
// exchange on the window's connection to the stand-in's desk over loopback,
// the reply through the server's list view into the item list, the limit
// and category labels. Each item is checked in again between scans
// (outside the timing), so every scan lends.

#include <benchmark/benchmark.h>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

void BM_ScanToRow(benchmark::State& state)
{
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    ckout_testing::TCkOutDesk desk;
    server::testing::TLoggedInConnection link(desk.Port(), "alice", "secret", "DEFAULT");
    link.Connection().RequestParameters(0, {2, 3, 18});
    link.Connection().RequestParameters(2, {10, 11, 12, 13, 18, 22, 35});
    TPrintOptions().SetCheckOutRenewPrintOption(false);
    // Gus Staff: no fines, large limits; nothing to confirm.
    TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(&link.Connection(), "P0007", 1, "");
    if (!form) {
        state.SkipWithError("the window did not open");
        return;
    }
    const std::string item = desk.Items.at(20);
    for (auto _ : state) {
        const size_t rows = form->GetItems().size();
        form->ItemNumEdit->SetText(item);
        form->CkOutBtnClick(nullptr);
        if (form->GetItems().size() != rows + 1) {
            state.SkipWithError("the scan gave no row");
            break;
        }
        state.PauseTiming();
        TXarCkInRequest in(&link.Connection());
        in.SetText(1, item);
        link.Connection().SendRequest(in);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    form->Release();
    ui::testing::ProcessEvents();
}
BENCHMARK(BM_ScanToRow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace halvex
