// One page of the Browse window on loopback: the scan request from the
// page's first term, the stand-in's answer and the ten lines shown. It runs
// on every Page Down and Page Up, so it must stay well below what the user
// notices (5 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "client/shell/data_modules.h"
#include "client/opac/headings/browse_form.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/forms.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void BrowsePageRoundTrip(benchmark::State& state)
{
    bench::SetGoal(state, 5ms);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    server::testing::TTempDir config;
    setenv("HALVEX_CONFIG_DIR", config.Path().c_str(), 1);
    server::testing::TTestServer server({}, true, false);
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    SetOPACWindows(std::make_shared<opac_test::TRecordingOPACWindows>());
    {
        opac_test::TOPACSession session(server.Port(), "alice", "secret");
        if (!session.IsInitialized()) {
            state.SkipWithError("no login");
            return;
        }
        TOPACBrowseForm::OpenBrowse(&session.Connection(), "smith", "", 1003);
        TOPACBrowseForm* form = TOPACBrowseForm::Instance();
        if (!form || form->GetTabCount() != 1) {
            state.SkipWithError("no browse");
            return;
        }
        int step = 9;
        for (auto _ : state) {
            form->PageBy(step);
            step = -step;
        }
        ui::TComponent::Free(form);
    }
    SetOPACWindows(nullptr);
    SetSearchUI(nullptr);
}
BENCHMARK(BrowsePageRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
