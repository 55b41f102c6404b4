// The Masked box's lookup on the stand-in over loopback: the title searched
// by its number in the OPAC form and its masking read. It runs whenever a
// bibliographic or holdings record from the database becomes current (every
// tab change), so it must stay below what the user notices (50 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <list>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Only the loop near the end is timed. Server, login, stored title, search and editor window are
// set up once per run of the function, outside the measurement.
void BM_MaskedLookupOfADatabaseTitle(benchmark::State& state) {
    bench::SetGoal(state, 50ms);
    // The last argument 0 leaves a platform already chosen in the environment in place. The
    // configuration directory below is set with 1, so the temporary one replaces any other.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    server::testing::TTempDir config;
    setenv("HALVEX_CONFIG_DIR", config.Path().c_str(), 1);
    ui::testing::StartApplication();
    RegisterTypedTagClasses();
    RegisterOPACRecordClass();
    RegisterExtendedServicesClasses();
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    server::testing::TTestServer server({}, true, false);
    {
        // The inner block ends before the function does, so the handler is destroyed while the
        // server declared above it still exists.
        TConnectionHandler handler;
        TConnection* connection = editor_test::LogInToStandIn(handler, server.Port(), "alice", "secret");
        if (!connection->IsInitialized()) {
            state.SkipWithError("no login");
            return;
        }
        auto book = MakePartial<TMARCRec>();
        book->SetLeader("00000nam a2200000 a 4500");
        book->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
        book->AppendTag("245", "10", std::string(1, book->GetSubfieldDelimiter()) + "a Qqbenchmasked");
        const int64_t id = server.Catalogue().StoreRecord(-1, BuildRecordText(*book, false));
        server.Catalogue().SetMasked(id, true);
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101, std::to_string(id));
        search->Execute();
        TXarRecord* found = search->FindRecord(1);
        if (!found || !found->GetMARCRecord()) {
            state.SkipWithError("title not found");
            return;
        }
        // The window takes ownership of the record it opens, so it gets a clone and the search
        // keeps its own.
        TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
        record->SetOwner(connection);
        TEditorWindow* window = TEditorWindow::CreateWindow();
        window->OpenDatabaseRecord(std::move(record));
        // If the box is not checked, the lookup did not find the masking and its time would mean
        // nothing. After SkipWithError the loop runs no iterations, but the clean-up below it
        // still runs.
        if (!window->IsMaskedChecked()) state.SkipWithError("the masking was not read");
        for (auto _ : state) {
            // The timed step repeats the whole lookup for the record already open. DoNotOptimize
            // keeps the result in use.
            window->UpdateMaskedCheckBox();
            benchmark::DoNotOptimize(window->IsMaskedChecked());
        }
        // The window leaves the list of open editors before it is freed, so that the list holds no
        // pointer to a destroyed window.
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
    SetSearchUI(nullptr);
}
BENCHMARK(BM_MaskedLookupOfADatabaseTitle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
