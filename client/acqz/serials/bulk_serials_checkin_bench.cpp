// One refresh of "Bulk Serials Check-in" for a title of 50 order lines with
// 20 expected issues each and 5 copies an issue (5,000 copies; a title of
// 100 issues a line makes a record larger than the connection takes),
// until every tree is painted: the search, the lists, the rows and their
// texts. It runs after every change the window sends, so it must stay
// under 200 ms in a release build (a sanitizer build is several times
// slower; the stand-in's present runs in the same process).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/forms.h"
#include "platform/ui/string_tree.h"
#include "server/serials/bulk_serials.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// 50 lines of 20 issues with 5 copies each give the 5,000 copies that the benchmark expects to
// find listed at the end.
constexpr int kBenchLines = 50, kBenchIssues = 20, kBenchCopies = 5;

// The big title, written in one transaction; its control number.
std::string AddBigBulkTitle(server::TCatalogue& catalogue)
{
    server::TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields.push_back({"001", "0"});
    record.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    record.Fields.push_back({"245", server::DataField("00", {{'a', "BULK Bench weekly."}})});
    // The id that StoreRecord returns is used twice: as the title of the pattern and orders below
    // and, turned into text, as the key the form is opened with.
    const int64_t title = catalogue.StoreRecord(-1, server::BuildIso(record));
    const std::string m(1, '\x1F');
    // Each subfield starts with the 0x1F delimiter. The leading subfield 8 holds 1, the same
    // linking number the issues below are inserted with, which ties them to this pattern.
    server::AddBulkPattern(catalogue, title, m + "81" + m + "av." + m + "bno." + m + "u100" + m + "vr" + m + "wm");
    server::TBulkOrderRow first;
    first.Id = 9000;
    first.Title = title;
    first.LineNumber = "9000-1";
    first.Vendor = 140;
    first.OrderDate = "20260105";
    first.Quantity = kBenchCopies;
    first.IssuesRemaining = 10;
    first.PurchaseOrderId = "9000";
    // This row has to exist before the loop below, whose INSERT copies its vendor, date and
    // quantity from id 9000 and changes just the id and the line number, giving 9001 to 9049.
    server::AddBulkOrder(catalogue, first);
    catalogue.WithDatabase([&](sqlite3* db) {
        // One transaction covers 49 orders, 1,000 issues and 5,000 copies. Without it SQLite would
        // commit each insert by itself, which makes the preparation far slower.
        server::TTransaction transaction(db);
        for (int line = 1; line < kBenchLines; ++line)
            server::TStatement(db, "INSERT INTO bulk_orders SELECT ?, title, ?, vendor, order_date, quantity,"
                                   " issues_remaining, holdings, expected_count, po_id, po_line_id, issues_to_bind"
                                   " FROM bulk_orders WHERE id = 9000")
                .Bind(1, int64_t{9000 + line})
                .Bind(2, std::to_string(9000 + line) + "-1")
                .Run();
        // Both counters are raised before use, so the first issue and the first copy get 5000001.
        // They run on across the order lines, which keeps the ids unique.
        int64_t issueId = 5000000, copyId = 5000000;
        for (int line = 0; line < kBenchLines; ++line)
            for (int issue = 1; issue <= kBenchIssues; ++issue) {
                ++issueId;
                server::TStatement(db, "INSERT INTO bulk_issues(id, order_line, link, data_863, special, note,"
                                       " quantity_received) VALUES(?, ?, 1, ?, 0, '', 0)")
                    .Bind(1, issueId)
                    .Bind(2, int64_t{9000 + line})
                    .Bind(3, m + "a1" + m + "b" + std::to_string(issue))
                    .Run();
                // The participants take turns through copy % 3: copies 1 to 5 go to 10001, 10002,
                // 10000, 10001 and 10002.
                for (int copy = 1; copy <= kBenchCopies; ++copy)
                    server::TStatement(db, "INSERT INTO bulk_copies(id, issue, status, participant, copy_number,"
                                           " shipping_method, treatment, expected, received, reason, barcode)"
                                           " VALUES(?, ?, 0, ?, ?, 1, 0, '20260115', '', '', '')")
                        .Bind(1, ++copyId)
                        .Bind(2, issueId)
                        .Bind(3, int64_t{10000 + copy % 3})
                        .Bind(4, int64_t{copy})
                        .Run();
            }
        transaction.Commit();
    });
    return std::to_string(title);
}

void RefreshABulkTitleOf50OrderLines(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    // The last argument 0 keeps a platform the caller has already set; the configuration directory
    // below is replaced in any case.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/halvex-bulk-bench-XXXXXX";
    // mkdtemp writes the new name into pattern and returns null on failure, in which case /tmp
    // itself is used.
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    setenv("HALVEX_CONFIG_DIR", (dir + "/config").c_str(), 1);
    RegisterSerialsMessageClasses();
    RegisterAcquisitionsAddResponse();
    // Declared before the session, so it is destroyed after it and the session can still close its
    // connection.
    server::testing::TTestServer server;
    server::AddDemoBulkSerials(server.Catalogue());
    const std::string key = AddBigBulkTitle(server.Catalogue());
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    if (!session.IsInitialized()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    // The form is made and shown once, outside the timed loop, so the time covers refreshes alone.
    auto* form = new TBulkSerialsCheckinForm(&ui::Application(), &session.Connection());
    form->SetKey(key);
    form->Show();
    int copies = 0;
    for (auto _ : state) {
        // Forced, because nothing changes between two rounds and the work has to be done again
        // each time. Pumping the messages brings the pending painting into the measured time.
        form->RefreshPage(true);
        ui::pumpMessages();
        copies = form->DistributionTree->GetRootNodeCount();
    }
    // A refresh that lists too few copies would look fast, so a wrong count is reported as an
    // error and not as a time.
    if (copies != kBenchLines * kBenchIssues * kBenchCopies)
        state.SkipWithError(("not every copy is listed: " + std::to_string(copies)).c_str());
    state.counters["copies"] = copies;
    // Freed here, while the session whose connection the form was given still exists.
    ui::TComponent::Free(form);
}
BENCHMARK(RefreshABulkTitleOf50OrderLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
