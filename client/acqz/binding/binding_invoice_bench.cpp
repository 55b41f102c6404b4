// A stored binding invoice of 1,000 lines opened in update mode from the
// stand-in server (the first 100 lines) and fetched page by page, 50 lines
// a request, until every line is in the window, as Save and Print do.
// Goal in a release build: under 1 s.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/acqz/binding/binding_invoice_form.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/std_ctrls.h"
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

constexpr int kBenchInvoiceLines = 1000;

// Writes the invoice straight into the server's database, so no time goes on creating it through
// the client.
void AddThousandLineInvoice(server::testing::TTestServer& server)
{
    server.Catalogue().WithDatabase([](sqlite3* db) {
        server::EnsureBindingTables(db);
        // The invoice id and 120 are the pair that RequestInvoice looks for below.
        server::TStatement(db, "INSERT INTO binding_invoices VALUES(900, 'INV-BENCH-1000', 120, 'BL-BENCH', 0, 'USD')")
            .Run();
        for (int n = 1; n <= kBenchInvoiceLines; ++n) {
            server::TStatement line(db, "INSERT INTO binding_invoice_lines VALUES(900, ?, '5595', 1, ?, 10000, 1,"
                                        " 'enk', 1, 1, 0, 0, 900, 0)");
            line.Bind(1, int64_t{n});
            // The remainder gives seven different titles, no.0 to no.6, spread over the thousand
            // lines.
            line.Bind(2, "Bench Journal no." + std::to_string(n % 7));
            line.Run();
        }
    });
}

// Server, login and stored invoice are set up once, outside the timed loop. Each pass finds the
// invoice, opens a window on it and pages to the end.
void BM_ThousandLineInvoiceLoadedPageByPage(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    InstallBindingServices();
    RegisterVendorRecordClasses();
    RegisterExtendedServicesClasses();
    server::testing::TTestServer server;
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    AddThousandLineInvoice(server);
    opac_test::TOPACSession session(server.Port(), "dora", "reasons");
    if (!session.IsInitialized()) {
        state.SkipWithError("no login");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        TQelBindingInvoiceSearchManager search(&session.Connection());
        search.RequestInvoice("INV-BENCH-1000", 120, 1, kBindingInvoiceFirstPage);
        if (!search.HasRecord()) {
            // Marking the run as failed does not leave the loop, so the break is needed.
            state.SkipWithError("the invoice was not found");
            break;
        }
        // The window is not deleted here: it belongs to the application and frees itself on
        // closing.
        auto* window = new TBindingInvoiceForm(&ui::Application());
        window->SetConnection(&session.Connection());
        window->SetMode(kBindingInvoiceUpdateMode);
        // Enables the button while lines are missing. After the first 100 lines, 18 clicks of 50
        // bring the other 900. A request that brings nothing leaves the button disabled, so the
        // paging loop still ends.
        window->LoadInvoice(search.GetRecord());
        while (window->MoreRecordsButton->GetEnabled()) window->MoreRecordsButtonClick();
        rows = window->LineTree->GetRootNodeCount();
        window->Close();
        // Handles what closing left in the event queue before the next pass opens another window.
        ui::testing::ProcessEvents();
    }
    // Catches paging that stopped early, which would otherwise pass for a fast run.
    if (rows != kBenchInvoiceLines) state.SkipWithError("not every line came");
    state.counters["lines"] = rows;
}
BENCHMARK(BM_ThousandLineInvoiceLoadedPageByPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
