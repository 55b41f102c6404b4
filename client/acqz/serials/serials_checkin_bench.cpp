// Opening Serials Check-In on a holdings record with 1,000 expected and
// 1,000 received issues over the real connection to the stand-in: both
// searches, the fetches past the first 1,000, the issue texts through the
// pattern and the first screen of each list. Staff open it for every serial
// they receive, so it must stay well under a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/acqz/serials/serials_checkin_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/forms.h"
#include "server/serials/serials.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void OpenHoldingsWith2000Issues(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/halvex-checkin-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    setenv("HALVEX_CONFIG_DIR", (dir + "/config").c_str(), 1);
    RegisterSerialsMessageClasses();
    RegisterAcquisitionsAddResponse();
    server::testing::TTestServer server;
    const server::TDemoSerialIssueHoldings demo = server::AddDemoSerialCheckIn(server.Catalogue());
    for (int i = 0; i < 2000; ++i) {
        server::TSerialIssueRow row;
        row.Holdings = demo.Weekly;
        row.Link = 1;
        row.Data863 = "$a" + std::to_string(1000 + i) + " $i" + std::to_string(1990 + i / 52) + " $j" +
                      std::to_string(1 + i % 12) + " $k" + std::to_string(1 + i % 28) + " ";
        row.Expected = std::to_string(1990 + i / 52) + "0101000000";
        row.Status = i % 2;
        if (row.Status == 1) row.Received = row.Expected;
        server::AddSerialIssue(server.Catalogue(), row);
    }
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    if (!session.IsInitialized()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    int issues = 0;
    for (auto _ : state) {
        auto* form = new TSerialsCheckInForm(&ui::Application());
        form->SetConnection(&session.Connection());
        form->OpenByHoldingsId(std::to_string(demo.Weekly));
        ui::pumpMessages();
        issues = form->ExpectedCount() + form->ReceivedCount();
        state.PauseTiming();
        ui::TComponent::Free(form);
        ui::pumpMessages();
        state.ResumeTiming();
    }
    // The two demo issues of the weekly serial are there too.
    if (issues != 2002) state.SkipWithError("the lists do not hold the 2,000 issues");
    state.counters["issues"] = issues;
}
BENCHMARK(OpenHoldingsWith2000Issues)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
