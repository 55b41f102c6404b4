// "Loans/Pages" of a library with 2,000 loan lines: the ":LOANS" search over
// a real connection to the stand-in, the record read into its lines, both
// lists filled and sorted (by the current location first, then the sort
// column), as Refresh does it. Goal: under 200 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/circ/loans/loan_form.h"
#include "client/circ/loans/loan_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void BM_LoansPagesOfTwoThousandLines(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    loan_testing::TLoansDesk desk;
    // 1,994 more lines beside the demo's six, a quarter of them denied,
    // requested out of order.
    desk.Texts("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1993)"
               " INSERT INTO loan_lines(library, state, denying, author, title, call_number, patron_barcode,"
               " id_kind, identifier, requested_at, pickup, level, expires_at, shelf)"
               " SELECT 10000, CASE WHEN i % 4 = 0 THEN 2 ELSE 1 END, CASE WHEN i % 4 = 0 THEN 20000 ELSE -1 END,"
               " 'Author ' || (i % 97), 'Title ' || i, '823 A' || (i % 31), 'P0150', 101, CAST(i AS TEXT),"
               " printf('2026%02d%02d%02d%02d%02d', 1 + (i * 7919) % 12, 1 + i % 28, i % 24, i % 60, (i * 13) % 60),"
               " CASE WHEN i % 3 = 0 THEN 10001 ELSE 10000 END, 1, '20270101000000', CASE WHEN i % 5 = 0 THEN 10001 ELSE 10000 END"
               " FROM n");
    TCircLoansForm* form = ShowLoansForLibrary(desk.Connection(), 10000);
    if (!form) {
        state.SkipWithError("the window did not open");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        form->RefreshButtonClick(nullptr);
        rows = form->OutstandingListView->GetItems().GetCount() + form->DeniedListView->GetItems().GetCount();
    }
    if (rows != 2000) state.SkipWithError("the lists did not fill");
    state.counters["rows"] = rows;
    form->Release();
    ui::testing::ProcessEvents();
}
BENCHMARK(BM_LoansPagesOfTwoThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
