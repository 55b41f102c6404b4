// "Acquisitions Search Results" with 10,000 order lines of one vendor over
// the real connection to the stand-in: the tab shown (search, the present
// window of 10,000, the node count and the first screen of texts), the
// title column sorted, and the 10,000 rows written as CSV. Each should take
// well under a second in a release build, as the librarian waits for it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/search/acq_search_export.h"
#include "client/acqz/search/acq_search_response_form.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/formatters/formatter_factory.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/string_tree.h"
#include "server/acquisitions/acq_search_databases.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Used both to fill the server and to check the results, so a short result is reported as an error
// instead of as a fast time.
constexpr int kHits = 10000;

// A stand-in holding the lines, a session on it and a results window of them.
class TTenThousandHits {
public:
    // server_ is already running when this body starts, as members are built first. The session is
    // made last, after the environment is set and the lines are in the catalogue.
    TTenThousandHits()
    {
        // The final 0 keeps a platform the caller has already chosen, while the 1 for the
        // configuration folder replaces any existing value, so the run does not use the user's own
        // settings.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // mkdtemp writes the real name over the X's, so this must be a writable array and not a
        // pointer to a literal. If it fails, /tmp itself is used.
        char pattern[] = "/tmp/halvex-acqsearch-bench-XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        server::AddAcqSearchBulkOrderLines(server_.Catalogue(), 230, kHits);
        session_ = std::make_unique<opac_test::TOPACSession>(server_.Port(), "alice", "secret");
    }
    // Windows are freed while the session they use still exists, and the pump lets deferred
    // clean-up run before the members go.
    ~TTenThousandHits()
    {
        while (ui::TForm* form = FindFormByClass("TAcqSearchResponseForm")) ui::TComponent::Free(form);
        ui::pumpMessages();
    }
    bool Ready() const { return session_->IsInitialized(); }
    TAcqSearchResponseForm* Show()
    {
        // The term 230 is the number the lines were added under, so one keyword finds them all.
        // With a single kind ticked, the other tabs add no searches to the time.
        auto manager = std::make_shared<TAcqSearchFiltersManager>();
        manager->SetConnection(&session_->Connection());
        manager->AddKeywordTerm(5057, "230", -1);
        manager->SetFlag(TAcqSearchFlag::SearchPurchaseOrders, true);
        TAcqSearchResponseForm* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(), manager);
        // Runs the work the new window has queued, so that it falls inside the caller's timing.
        ui::pumpMessages();
        return form;
    }
    TConnection* Connection() { return &session_->Connection(); }
    const std::string& Dir() const { return dir_; }

private:
    // Members are destroyed in reverse order, so the session closes before the server it is
    // connected to; keep server_ declared ahead of session_.
    std::string dir_;
    server::testing::TTestServer server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

void ShowATabOfTenThousandHits(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    // Built outside the loop, so starting the server, adding the lines and logging in are not
    // timed.
    TTenThousandHits hits;
    if (!hits.Ready()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    int nodes = 0;
    // Sums the text lengths of 30 rows by 9 columns, 270 texts a round. DoNotOptimize uses the sum
    // afterwards, so the compiler cannot drop the reads.
    size_t texts = 0;
    for (auto _ : state) {
        TAcqSearchResponseForm* form = hits.Show();
        ui::TStringTree* tree = form ? form->PurchaseOrderTree : nullptr;
        nodes = tree ? tree->GetRootNodeCount() : 0;
        // The first screen of rows.
        for (int row = 0; tree && row < 30 && row < nodes; ++row)
            for (int column = 0; column < 9; ++column) texts += tree->GetText(tree->GetRoot(row), column).size();
        // Closing the window is left out of the time, yet must happen in each round so that the
        // next one does not start with an old window open.
        state.PauseTiming();
        if (form) ui::TComponent::Free(form);
        ui::pumpMessages();
        state.ResumeTiming();
    }
    if (nodes != kHits) state.SkipWithError("the tab does not hold the 10,000 hits");
    benchmark::DoNotOptimize(texts);
    state.counters["nodes"] = nodes;
}
BENCHMARK(ShowATabOfTenThousandHits)->Unit(benchmark::kMillisecond);

void SortTenThousandHitsByTitle(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    TTenThousandHits hits;
    TAcqSearchResponseForm* form = hits.Ready() ? hits.Show() : nullptr;
    if (!form || form->PurchaseOrderTree->GetRootNodeCount() != kHits) {
        state.SkipWithError("the tab does not hold the 10,000 hits");
        return;
    }
    // One window serves all rounds, so opening it is not timed. The handler is called directly
    // with column 2, without a mouse event, and the measured time averages both sort directions.
    ui::TStringTree* tree = form->PurchaseOrderTree;
    for (auto _ : state) {
        // Each click turns the order round.
        tree->OnHeaderClick(tree, 2);
        ui::pumpMessages();
    }
    state.counters["rows"] = tree->GetRootNodeCount();
}
BENCHMARK(SortTenThousandHitsByTitle)->Unit(benchmark::kMillisecond);

void WriteTenThousandCSVRows(benchmark::State& state)
{
    bench::SetGoal(state, 1s);
    TTenThousandHits hits;
    TAcqSearchResponseForm* form = hits.Ready() ? hits.Show() : nullptr;
    if (!form) {
        state.SkipWithError("no results window");
        return;
    }
    // CollectActivePageRecords reads whichever tab is active, so the orders tab is brought forward
    // first.
    form->ResultsPageControl->SetActivePage(form->PurchaseOrdersSheet);
    // The vector holds plain pointers that are not freed here, so the form stays open until the
    // loop is done.
    const std::vector<TXarRecord*> records = form->CollectActivePageRecords();
    if (records.size() != static_cast<size_t>(kHits)) {
        state.SkipWithError("not every hit has its record");
        return;
    }
    const std::string file = hits.Dir() + "/orders.csv";
    for (auto _ : state) {
        // Declared before the generator, which gets only a raw pointer to it, and so destroyed
        // after it. Overwrite mode keeps the file at one set of rows however many rounds run.
        auto data = std::make_shared<TExportAcqSearchData>(records, hits.Connection(), "", 2);
        TAcqSearchCSVGenerator generator;
        generator.SetDataSet(data.get());
        generator.SetFormatter(TFormatterFactory::CreateFileFormatter(file, TWriteMode::wmOverwrite, false));
        generator.Generate();
    }
    state.counters["rows"] = static_cast<double>(records.size());
}
BENCHMARK(WriteTenThousandCSVRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
