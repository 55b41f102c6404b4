// "Purchase Request List" loading 2,000 requests over the real connection to
// the stand-in: the search of every request, the presents of all of them,
// the reference lists, the rows and their texts. The list opens after each
// search and each Refresh, so the goal is under one second in a release
// build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/acqz/requests/purchase_request_management_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "platform/ui/forms.h"
#include "platform/ui/string_tree.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void LoadTwoThousandRequestsIntoTheList(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/halvex-prlist-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    setenv("HALVEX_CONFIG_DIR", (dir + "/config").c_str(), 1);
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    if (!session.IsInitialized()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    // The table is made on first use; then copies of a demo request up to 2,000.
    TPurchaseRequestManagementForm* first = TPurchaseRequestManagementForm::ShowSearchResults(&session.Connection(), nullptr);
    if (first) ui::TComponent::Free(first);
    server.Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db,
                           "WITH RECURSIVE n(i) AS (SELECT 20000 UNION ALL SELECT i + 1 FROM n WHERE i < 21983) "
                           "INSERT INTO purchase_requests(id, record) SELECT i, p.record FROM n, purchase_requests p "
                           "WHERE p.id = 9100")
            .Run();
    });
    int rows = 0;
    for (auto _ : state) {
        TPurchaseRequestManagementForm* form =
            TPurchaseRequestManagementForm::ShowSearchResults(&session.Connection(), nullptr);
        ui::pumpMessages();
        rows = form ? form->GetRowCount() : 0;
        state.PauseTiming();
        if (form) ui::TComponent::Free(form);
        ui::pumpMessages();
        state.ResumeTiming();
    }
    if (rows != 2000) state.SkipWithError("the list does not show the 2,000 requests");
    state.counters["rows"] = rows;
}
BENCHMARK(LoadTwoThousandRequestsIntoTheList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
