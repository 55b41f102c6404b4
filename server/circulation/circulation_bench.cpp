// Check-out and check-in pairs through the client's circulation classes on
// one real connection to the lending desk on loopback (pairs per second).

#include <benchmark/benchmark.h>

#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// Both benchmarks share this one server, built with its demo data on the first call, so neither
// pays for the setup twice. They borrow different items when the catalogue has at least twenty.
testing::TTestServer& DeskServer()
{
    // The server is allocated once and never deleted, so it lives until the process ends and no
    // destructor runs during static teardown.
    static testing::TTestServer* server = [] {
        auto* made = new testing::TTestServer();
        made->Catalogue().Circulation().LoadDemo();
        return made;
    }();
    return *server;
}

void BM_CheckOutAndCheckInPair(benchmark::State& state)
{
    RegisterCirculationClasses();
    testing::TTestServer& server = DeskServer();
    // A lendable item the demo does not use.
    const std::vector<std::string> items = server.Catalogue().Circulation().ItemBarcodes(20);
    const std::string item = items.back();
    // Logging in happens before the loop, so the timings cover the two exchanges and not the
    // connection setup.
    testing::TLoggedInConnection link(server.Port(), "alice", "secret", "DEFAULT");
    TConnection* connection = &link.Connection();
    for (auto _ : state) {
        TXarCkOutRequest out(connection);
        out.SetPatronBarcode("P0007");  // staff: no fines, large limits
        out.SetItem(item);
        out.SetTransactionType(0);
        auto lent = connection->SendRequest(out);
        auto* response = dynamic_cast<TXarCkOutResponse*>(lent.get());
        // A success flag is not enough: a reply whose field 8 is above zero also counts as not
        // lent. After SkipWithError the loop has to be left by hand.
        if (!response || !response->IsSuccess() || response->GetField(8) > 0) {
            state.SkipWithError("the check-out was not carried out");
            break;
        }
        // Returning the item within the same iteration leaves it free for the next check-out.
        TXarCkInRequest in(connection);
        in.SetText(1, item);
        auto back = connection->SendRequest(in);
        auto* returned = dynamic_cast<TXarCkInResponse*>(back.get());
        if (!returned || !returned->IsSuccess()) {
            state.SkipWithError("the check-in failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// Real time is measured because this thread mostly waits for the server, and its CPU time would
// leave that wait out.
BENCHMARK(BM_CheckOutAndCheckInPair)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same pairs handed to the desk directly: the server's share.
void BM_DeskPairWithoutTheWire(benchmark::State& state)
{
    TCirculation& desk = DeskServer().Catalogue().Circulation();
    const std::string item = desk.ItemBarcodes(19).back();
    int session = 0;
    // The address of a local variable is enough as the session key, and location 0 stands for the
    // main desk.
    const TCircCaller caller{&session, "alice", 0};
    // No connection is needed, since the requests only supply their PDU records, which are built
    // once and handed over again in each iteration.
    TXarCkOutRequest out(nullptr);
    out.SetPatronBarcode("P0007");
    out.SetItem(item);
    out.SetTransactionType(0);
    TXarCkInRequest in(nullptr);
    in.SetText(1, item);
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.Handle(out.GetPDURecord(), caller));
        benchmark::DoNotOptimize(desk.Handle(in.GetPDURecord(), caller));
    }
    // Replies are not inspected inside the loop; this single look afterwards confirms that the
    // last check-in ended the loan.
    if (!desk.Borrower(item).empty()) state.SkipWithError("the item stayed lent");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeskPairWithoutTheWire)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex::server
