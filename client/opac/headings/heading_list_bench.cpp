// A heading search of 10,000 title headings listed in the List of Headings
// on loopback: the search, the heading records of the whole result set and
// the lines of the list. A librarian waits for it after every heading
// search, so it should stay under a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "client/opac/headings/heading_list_form.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/query.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/demo_data.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

constexpr int kHeadingCount = 10000;

void ListTenThousandHeadings(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    server::testing::TTempDir config;
    setenv("HALVEX_CONFIG_DIR", config.Path().c_str(), 1);
    server::testing::TTestServer server({}, true, false);
    server.Catalogue().LoadRecords(server::GeneratedRecords(kHeadingCount));
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    SetOPACWindows(std::make_shared<opac_test::TRecordingOPACWindows>());
    {
        opac_test::TOPACSession session(server.Port(), "alice", "secret");
        if (!session.IsInitialized()) {
            state.SkipWithError("no login");
            return;
        }
        TConnection& connection = session.Connection();
        for (auto _ : state) {
            TAPISearchPtr search =
                TAPISearch::CreateForDatabase(SearchConnectionOf(connection), "DEFAULT-HEADINGS");
            search->SetWindowCount(kHeadingCount);
            search->GetSearchRequest().SetInteger(3, kHeadingCount);
            auto leaf = TXarAttrTermQueryNode::Create();
            leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
            leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(4, 1));
            leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(3, 1));
            leaf->GetTerm().GetTerm().SetText("generated title");
            search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
            search->GetSearchRequest().SetString(4, "B");
            search->GetPresentRequest().SetElementSetName("B");
            THeadingListForm::ShowHeadingList(&connection, std::move(search), 4, {});
            THeadingListForm* form = THeadingListForm::Instance();
            if (!form || form->HeadingListBox->GetItems().GetCount() != kHeadingCount) {
                state.SkipWithError("the headings were not all listed");
                break;
            }
            state.PauseTiming();
            ui::TComponent::Free(form);
            state.ResumeTiming();
        }
    }
    SetOPACWindows(nullptr);
    SetSearchUI(nullptr);
}
BENCHMARK(ListTenThousandHeadings)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace halvex
