// The binder's serial list of 500 titles from 20 countries, each title with
// both sides' copies, issues and two attributes: the document built from the
// shipped template and filled, as "Print List" does before the office suite
// takes it. Goal in a release build: under 200 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/acqz/binding/binding_list_output.h"
#include "client/acqz/binding/binding_list_output_test_support.h"
#include "client/acqz/binding/binding_summary.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/date_time.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// The connection, names and model are set up once, outside the timed loop, so the figure covers
// opening the template, filling it and reading its content.
void BM_FiveHundredTitleSerialList(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    testing_parameters::TFakeConnection connection;
    // The lambda refers to a local of this function, so the provider has to be cleared before the
    // function ends.
    SetCurrentConnectionProvider([&connection]() -> IParameterConnection* { return &connection; });
    binding_test::ArriveBindingNames(connection);
    const auto names = std::make_shared<TBindingListNames>();
    auto fields = std::make_shared<TBindingListFields>("BL-500", 120, EncodeDate(2026, 3, 4), EncodeDate(2026, 4, 1),
                                                       names);
    for (int t = 0; t < 500; ++t) {
        // 500 titles over 20 names gives 25 titles to a country.
        const std::string country = "Country " + std::to_string(t % 20);
        const auto title = fields->AddTitle(country, "PO-" + std::to_string(t) + "/1",
                                            "Journal of Binding Studies " + std::to_string(t), "", "lc" + std::to_string(t),
                                            1 + t % 2, 5, 1 + t % 3, 1 + t % 2, t % 2, 2, t % 7 ? "" : "spine loose");
        title->AddQelAttribute(7);
        title->AddParticipantAttribute(8);
        title->SetSerialTotals("1-12, 13-24", 12, 6 * (t % 2), 1 + t % 2);
        // The first 20 titles create the countries, the later ones find them again. As 20 is even,
        // titles of one country agree in t % 2: even ones use the type and size pairs 1/1 and 2/1,
        // odd ones use 2/2 in both calls.
        const auto summary = fields->FindOrAddCountry(country);
        summary->AddTypeSize(1 + t % 2, 1 + t % 2, 1 + t % 3, 0, 12, 0);
        summary->AddTypeSize(2, 1 + t % 2, 0, t % 2, 0, 6 * (t % 2));
        summary->AddAttribute(7, 1 + t % 3, 0, 12, 0, 1 + t % 2);
        summary->AddAttribute(8, 0, t % 2, 0, 6 * (t % 2), 0);
    }
    TQelBindingListOutputManager manager;
    manager.TemplateFolder = std::string(HALVEX_SOURCE_DIR) + "/data";
    manager.SetFields(fields);
    // A serial build does not sort the fields, so the passes start from the same model.
    for (auto _ : state) {
        std::unique_ptr<TOdfTextDocument> document = manager.BuildSerialDocument();
        // Leaves the loop by break and not by return, so that the provider is still cleared below.
        if (!document) {
            state.SkipWithError("the list was not built");
            break;
        }
        benchmark::DoNotOptimize(document->ContentXml().size());
    }
    SetCurrentConnectionProvider(nullptr);
}
BENCHMARK(BM_FiveHundredTitleSerialList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
