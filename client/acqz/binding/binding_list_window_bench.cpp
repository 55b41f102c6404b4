// A monograph binding list of 300 titles, each with two of the customer's
// copies and one participant's, opened from the stand-in server (found,
// locked, read) to a painted title list, and closed again (released).
// Goal in a release build: under 200 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/shell/window_registry.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/customer/binding.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/bench_goal.h"

#include <sqlite3.h>

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Both the filling loop and the final row check use this count, so they stay in step when it
// changes. The milliseconds goal was set for this size.
constexpr int kBenchTitles = 300;

// Writes the rows straight into the server's database, so no client request is needed to prepare
// the list. The 900 in each title row ties it to the list row inserted first.
void AddThreeHundredTitleList(server::testing::TTestServer& server)
{
    server.Catalogue().WithDatabase([](sqlite3* db) {
        server::EnsureBindingTables(db);
        server::TStatement(db, "INSERT INTO binding_lists VALUES(900, 'BL-BENCH-0300', 0, 120, 2, 0, 'USD', '2026',"
                               " '20260401')")
            .Run();
        for (int t = 0; t < kBenchTitles; ++t) {
            const int64_t title = 90000 + t;
            server::TStatement add(db, "INSERT INTO binding_list_titles VALUES(?, 900, ?, ?, 0, 2, 1, '3', 1, 2, '',"
                                       " 1, 1, ?, 1, '', '', 'am', 'xxu', 0)");
            add.Bind(1, title);
            add.Bind(2, int64_t{60000 + t});
            add.Bind(3, "Bench Title " + std::to_string(t));
            add.Bind(4, std::to_string(9000 + t));
            add.Run();
            for (int c = 0; c < 3; ++c) {
                server::TStatement copy(db, "INSERT INTO binding_bound_copies VALUES(?, ?, ?, ?, '', 0, '', 0, 0)");
                // Ten numbers are set aside per title, so copy ids never collide: title 90000 gets
                // 900000 to 900002, and title 90001 starts at 900010.
                copy.Bind(1, int64_t{title * 10 + c});
                copy.Bind(2, title);
                // Copies 0 and 1 get 10000 and copy 2 gets 30000, which makes the mix of two
                // customer copies and one participant copy.
                copy.Bind(3, int64_t{c < 2 ? 10000 : 30000});
                copy.Bind(4, "v." + std::to_string(c + 1));
                copy.Run();
            }
        }
    });
}

void BM_ThreeHundredTitleListOpenedAndPainted(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    InstallBindingServices();
    RegisterVendorRecordClasses();
    RegisterExtendedServicesClasses();
    server::testing::TTestServer server;
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    AddThreeHundredTitleList(server);
    opac_test::TOPACSession session(server.Port(), "dora", "reasons");
    if (!session.IsInitialized()) {
        state.SkipWithError("no login");
        return;
    }
    int rows = 0;
    // Server, login and list are prepared once, outside the measured loop. Each pass then covers
    // opening, painting and closing the window.
    for (auto _ : state) {
        TBindingListForm* form = TBindingListForm::OpenBindingList(&session.Connection(), 0, 2, "BL-BENCH-0300",
                                                                   kBindingListUpdateMode, 120);
        if (!form) {
            state.SkipWithError("the list did not open");
            break;
        }
        const ui::TBitmap shot = form->Snapshot();
        // Keeps the optimizer from dropping the snapshot, whose result is otherwise unused.
        benchmark::DoNotOptimize(shot);
        rows = form->TitleTree->GetTotalCount();
        form->Close();
        // Pending events are handled inside the pass, so work left over from closing is counted
        // here and does not spill into the next opening.
        ui::testing::ProcessEvents();
    }
    // Guards against a fast but meaningless time: a window that opened with too few rows is
    // reported as an error. The count comes from the last window opened.
    if (rows != kBenchTitles) state.SkipWithError("the title list did not fill");
    state.counters["titles"] = rows;
}
BENCHMARK(BM_ThreeHundredTitleListOpenedAndPainted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
