// A busy station's day going up: a 50,000-line transaction file staged,
// read, sent through the real connection to the stand-in over loopback,
// kept by the server and given its dated name. Every round writes a new
// file (outside the timing) so none is one the server has seen.

#include <benchmark/benchmark.h>

#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/offline_transaction_managers.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace offline_testing;

void BM_UploadStationDay(benchmark::State& state)
{
    ui::testing::StartApplication();
    ui::SetModalResponder(&ui::testing::Responder());
    testing_support::TLanguageFixture language;
    TOfflineFolder folder("offlinebench");
    folder.SetStation("A");
    TOfflineDesk desk;
    SetConnectionHandler(&desk.Handler());
    const std::string item = desk.ItemBarcodes(1)[0];
    const int lines = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text;
        text.reserve(static_cast<size_t>(lines) * 48);
        for (int i = 0; i < lines; ++i) {
            char at[32];
            std::snprintf(at, sizeof at, "2026%02d%02d%02d%02d%02d", 1 + round % 12, 1 + i % 28, i / 3600 % 24,
                          i / 60 % 60, i % 60);
            text += Line(2, at, 10000, "alice", "P0001;" + item + ";" + std::to_string(round)) + "\r\n";
        }
        WriteFile(folder.File("TransA.DAT"), text);
        ++round;
        ui::testing::Responder().ExpectMessage(ui::mrOk, GetNewMessage("UploadOfflineTransactionSuccess"));
        state.ResumeTiming();
        TOfflineTransactionReceiveManager manager;
        if (!manager.ReceiveTransactions()) {
            state.SkipWithError("the upload failed");
            break;
        }
    }
    ui::testing::Responder().VerifyAndClear();
    ui::SetModalResponder(nullptr);
    state.SetItemsProcessed(state.iterations() * lines);
    SetConnectionHandler(nullptr);
}
BENCHMARK(BM_UploadStationDay)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace halvex
