// "Participant Blocks - QEL" with 10,000 blocks on the stand-in: the search
// over a real connection (ten presents of 1,000 GRS-1 records), the copies
// listed and the list sorted by price, as Search does it with the Price
// column chosen. Goal in a release build: under 2 s (a sanitizer build is
// several times slower).

#include <benchmark/benchmark.h>

#include <chrono>

#include <sqlite3.h>

#include "client/acqz/blocks/participant_blocks_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/customer/participant_blocks.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void BM_TenThousandBlocksSortedByPrice(benchmark::State& state)
{
    bench::SetGoal(state, 2s);
    ui::testing::StartApplication();
    RegisterExtendedServicesClasses();
    RegisterVendorRecordClasses();
    server::testing::TTestServer server;
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    // 9,995 more beside the demo's five, at prices out of order.
    server.Catalogue().WithDatabase([](sqlite3* db) {
        server::EnsureParticipantBlocks(db);
        server::TTransaction transaction(db);
        for (int i = 0; i < 9995; ++i)
            server::TStatement(db, "INSERT INTO participant_blocks VALUES(?, ?, 20261120, 1, 'Bench', ?, 101, ?,"
                                   " 'USD', 'AB/100', '')")
                .Bind(1, int64_t{20000} + i)
                .Bind(2, int64_t{i % 2 == 0 ? 10000 : 10001})
                .Bind(3, int64_t{i % 2})
                .Bind(4, int64_t{(i * 7919) % 100000})
                .Run();
        transaction.Commit();
    });
    opac_test::TOPACSession dora(server.Port(), "dora", "reasons");
    SetCurrentConnectionProvider([&dora]() -> IParameterConnection* { return &dora.Connection(); });
    TParticipantBlocksForm* form = TParticipantBlocksForm::OpenBlocks(&dora.Connection());
    form->HeaderClick(5);
    int rows = 0;
    for (auto _ : state) {
        form->SearchBtnClick();
        rows = form->ParticipantBlocksTree->GetRootNodeCount();
    }
    if (rows != 10000) state.SkipWithError("the list did not fill");
    state.counters["rows"] = rows;
    ui::TComponent::Free(form);
    ui::testing::ProcessEvents();
    SetCurrentConnectionProvider(nullptr);
}
BENCHMARK(BM_TenThousandBlocksSortedByPrice)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace halvex
