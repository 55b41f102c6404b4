// Showing a record in the View Record window as paging does: the title with
// 50 items in five holdings records fetched in full from the stand-in on
// loopback and laid out on every tab. A librarian pages with the keys, so
// it must stay under 150 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/shell/data_modules.h"
#include "client/protocol/cat/extended_services.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"
#include "platform/ui/forms.h"
#include "server/catalogue/opac_record_extras.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void ShowTheNextRecordWithFiftyItems(benchmark::State& state)
{
    bench::SetGoal(state, 150ms);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    server::testing::TTempDir config;
    setenv("HALVEX_CONFIG_DIR", config.Path().c_str(), 1);
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    RegisterExtendedServicesClasses();
    InstallItemRecordClass();
    auto* old = ui::Create<TOldMessagesModule>(&ui::Application());
    SetOldMessagesModule(&old->GetMessageTable());
    {
        server::testing::TTestServer server;
        const int64_t title = server::AddDemoRecordViewTitles(server.Catalogue());
        opac_test::TOPACSession session(server.Port(), "alice", "secret");
        if (!session.IsInitialized()) {
            state.SkipWithError("no session");
            return;
        }
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(session.Connection()), "DEFAULT", 1, 12101,
                                                   std::to_string(title));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
        manager->GetMARCRecord(1);
        TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
        for (auto _ : state) {
            // A brief record, fetched in full and shown.
            manager->ClearRecords();
            form->SetSearch(manager, 1, false);
        }
        auto* opac = dynamic_cast<IOPACRecord*>(form->GetCurrentObject());
        if (!opac || opac->GetItemCount() != server::kRecordViewDemoItems) state.SkipWithError("not the 50 items");
        ui::TComponent::Free(form);
    }
    UninstallItemRecordClass();
    SetOldMessagesModule(nullptr);
    ui::TComponent::Free(old);
    SetSearchUI(nullptr);
}
BENCHMARK(ShowTheNextRecordWithFiftyItems)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
