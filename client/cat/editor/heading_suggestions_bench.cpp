// One heading suggestion search on the stand-in over loopback with a
// hundred authority names that match: the cataloguer waits for it after
// Ctrl+Shift+S, so it must stay below what the user notices (50 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "client/cat/editor/auth_heading_finder.h"
#include "client/cat/editor/editor_loopback_support.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Times one FindHeadings call per iteration against a test server that holds kMaxSuggestedHeadings
// matching authority records. Registering the record classes, storing the records and logging in
// happen before the loop, so none of it counts towards the time. The number of headings found is
// reported as a counter, and any number other than kMaxSuggestedHeadings turns the run into an
// error, so a search that returns too little cannot pass as a fast one.
void BM_HeadingSuggestionSearchOfAHundredNames(benchmark::State& state) {
    bench::SetGoal(state, 50ms);
    // The last argument 0 keeps a platform already set in the environment. It has to be set before
    // the application starts, as Qt picks its platform then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    server::testing::TTempDir config;
    setenv("HALVEX_CONFIG_DIR", config.Path().c_str(), 1);
    ui::testing::StartApplication();
    RegisterTypedTagClasses();
    RegisterHeadingRecordClass();
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    server::testing::TTestServer server({}, true, false);
    for (int i = 0; i < kMaxSuggestedHeadings; ++i) {
        auto authority = MakePartial<TMARCRec>();
        authority->SetLeader("00000nz  a2200000n  4500");
        char name[64];
        // The first character becomes the subfield code once the delimiter is put ahead of it. The
        // counter keeps the names distinct: 000, 001, 002.
        std::snprintf(name, sizeof name, "a Qqbenchname, Person %03d", i);
        authority->AppendTag("100", "1 ", std::string(1, authority->GetSubfieldDelimiter()) + name);
        server.Catalogue().StoreRecord(-1, BuildRecordText(*authority, false));
    }
    {
        // The block ends the finder and the handler before the search UI is taken away.
        TConnectionHandler handler;
        TConnection* connection = editor_test::LogInToStandIn(handler, server.Port(), "alice", "secret");
        if (!connection->IsInitialized()) {
            state.SkipWithError("no login");
            return;
        }
        TAuthHeadingFinder finder(SearchConnectionOf(*connection), kMARCFlagFormatMARC21);
        std::size_t found = 0;
        for (auto _ : state) {
            const THeadingList headings = finder.FindHeadings(1003, "Qqbenchname");
            found = headings.size();
            benchmark::DoNotOptimize(found);
        }
        state.counters["headings"] = static_cast<double>(found);
        if (found != static_cast<std::size_t>(kMaxSuggestedHeadings)) state.SkipWithError("not a hundred headings");
    }
    SetSearchUI(nullptr);
}
BENCHMARK(BM_HeadingSuggestionSearchOfAHundredNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
