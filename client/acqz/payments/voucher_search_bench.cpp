// The voucher search of a vendor with 10,000 vouchers over the real
// connection to the stand-in: the query, the hits and the 10,000 voucher
// records presented and read into the client's records. Goal: under one
// second in a release build, since the search window waits for it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/payments/voucher_search_filters.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void SearchTenThousandVouchersOfAVendor(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/halvex-voucher-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    setenv("HALVEX_CONFIG_DIR", (dir + "/config").c_str(), 1);
    RegisterAcquisitionsAddResponse();
    RegisterPaymentRecordClasses();
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    if (!session.IsInitialized()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    // The desk makes its tables on first use; then 10,000 copies of the
    // demo voucher for vendor 120.
    TAPISearchPtr first = TXarAcqzPaymentRequest::Create(SearchConnectionOf(session.Connection()), 5010, "V-8001", true);
    first->Execute();
    server.Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                           "INSERT INTO vouchers(voucher, vendor, status, accession, payer_month, made, body) "
                           "SELECT 'B-' || i, 120, 1, '', '202606', 20260602, v.body FROM n, vouchers v "
                           "WHERE v.voucher = 'V-8001'")
            .Run();
    });
    size_t found = 0;
    for (auto _ : state) {
        const IVoucherSearchFiltersManagerPtr filters = TVoucherSearchFiltersManager::Create(&session.Connection());
        filters->SetUseVendor(true);
        filters->SetVendorIds({120});
        filters->Search();
        found = filters->GetVouchers().size();
    }
    if (found != 10000) state.SkipWithError("the search does not keep the 10,000 vouchers");
    state.counters["vouchers"] = static_cast<double>(found);
}
BENCHMARK(SearchTenThousandVouchersOfAVendor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
