// "View Requests" of an item with 500 requests: the ":VIEWREQ" search over a
// real connection to the stand-in, the record read and the list filled
// (goal: under 100 ms).

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/circ/requests/circ_item_req_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void BM_ViewRequestsOfFiveHundred(benchmark::State& state)
{
    bench::SetGoal(state, 100ms);
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    request_testing::TRequestDesk desk;
    const std::string item = desk.QueueItem();
    for (int i = 0; i < 496; ++i) desk.Catalogue().Circulation().AddRequest(i % 2 ? "P0001" : "P0002", item, 10000);
    auto link = request_testing::RequestLogIn(desk.Port());
    TCircItemReqForm* form = ShowItemRequests(&link->Connection(), item);
    size_t rows = 0;
    for (auto _ : state) {
        form->Search(127, item);
        rows = static_cast<size_t>(form->RequestsView->GetItems().GetCount());
    }
    // The queue of the item and the title's own request.
    if (rows != 501) state.SkipWithError("the list did not fill");
    state.counters["rows"] = static_cast<double>(rows);
    form->Release();
    ui::testing::ProcessEvents();
}
BENCHMARK(BM_ViewRequestsOfFiveHundred)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
