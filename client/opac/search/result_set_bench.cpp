// Drawing one page of the list of titles: five fetched titles laid out by
// the list-of-titles view into their labels. It runs on every page key and
// scroll, so it must stay far below what the eye notices (10 ms).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/forms.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Each number gives a different author and title, so the five records are distinct, yet all of the
// same length.
std::string Title(int n)
{
    const std::string number = std::to_string(n);
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("008", "", "910710s1991    nju           00010 eng  ");
    record->AppendTag("100", "1 ", "\\a Author, Number " + number + ", \\d 1900-1980.");
    record->AppendTag("245", "10", "\\a Title number " + number + " : \\b a subtitle of some length / \\c by someone.");
    record->AppendTag("260", "  ", "\\a Halvex City : \\b Demo Press, \\c 1991.");
    record->AppendTag("300", "  ", "\\a xii, 300 p. : \\b ill. ; \\c 24 cm.");
    return BuildRecordText(*record, false);
}

// The costly preparation happens before the loop: the fake connection answers the search with five
// records, and the form fetches them. Only DrawPage is timed.
void DrawPageOfFiveTitles(benchmark::State& state)
{
    bench::SetGoal(state, 10ms);
    // The last argument 0 keeps a platform that is already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/halvex-list-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    // Overwrites any value already set, and comes before the form is created, because OnCreate
    // reads the saved window size.
    setenv("HALVEX_CONFIG_DIR", (dir + "/config").c_str(), 1);
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    auto fake = std::make_shared<search_test::TFakeConnection>();
    // Captures by reference: a copied shared_ptr would make the fake own itself through its own
    // handler.
    fake->OnSearch = [&](TXarSearchRequest&) {
        std::vector<TBERValue> records;
        for (int n = 1; n <= 5; ++n)
            records.push_back(search_test::NamePlusExternal(TBERValue::ExternalOctets(kMARC21RecordSyntax, Title(n))));
        return std::make_unique<TXarSearchResponse>(
            fake.get(), search_test::Received(search_test::SearchResponseRecord(5, true, std::move(records))));
    };
    auto manager = TTitlesSearchManager::Create(TAPISearch::CreateTermSearch(fake, "", 5, 1016, "title"), false, -1);
    manager->GetMARCRecord(1);
    auto* list = ui::Create<TOPACResultSetForm>(&ui::Application());
    // Five titles of four lines at 15 pixels need 5 * 75 - 15 + 16 = 376 pixels of panel; the rest
    // is room for larger fonts and the other controls.
    list->SetHeight(600);
    list->ShowManager(manager);
    ui::pumpMessages();
    // A page with fewer titles would give a time that looks good but measures less work.
    if (list->TitlesPerPage() < 5 || !manager->GetRecord(5)) state.SkipWithError("the page does not hold five titles");
    for (auto _ : state) list->DrawPage();
    // OnDestroy writes the window size, so the form is freed while its configuration directory
    // still exists.
    ui::TComponent::Free(list);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(DrawPageOfFiveTitles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex
