// The display texts of 10,000 fields 863 read against their 853, as a long
// holdings statement shows them: each field's text should take well under
// 20 microseconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/serials/serials_display.h"
#include "client/serials/serials_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

constexpr int kFields = 10000;

// Owns the pattern field and the holdings fields for the whole run, as each display is handed raw
// pointers to them.
struct TStatement {
    TStatement()
        : pattern(serials_test::Field(853, {{'8', "1"}, {'a', "v."}, {'b', "no."}, {'i', "(year)"}, {'j', "(month)"}}))
    {
        for (int n = 0; n < kFields; ++n) {
            // Twelve numbers make a volume: n = 13 gives volume 2, number 2, month "02" and year
            // 1902; the last field, n = 9999, gives volume 834, number 4.
            const int volume = n / 12 + 1, number = n % 12 + 1;
            const std::string month = (number < 10 ? "0" : "") + std::to_string(number);
            serials_test::TSubfields subfields = {{'8', "1." + std::to_string(n + 1)},
                                                  {'a', std::to_string(volume)},
                                                  {'b', std::to_string(number)},
                                                  {'i', std::to_string(1900 + volume)},
                                                  {'j', month}};
            if (n % 7 == 0) subfields.push_back({'z', "Lacks pages 10-12"});
            // Index 2 is $b, and a $z pushed before this goes to the end and does not shift it.
            // For n = 10 the value "11" becomes "11-12", so a fifth of the fields take the path
            // for ranges.
            if (n % 5 == 0) subfields[2].second += "-" + std::to_string(number + 1);
            fields.push_back(serials_test::Field(863, subfields));
        }
    }
    std::unique_ptr<TMARCTag> pattern;
    std::vector<std::unique_ptr<TMARCTag>> fields;
};

void BM_TagDisplayOfTenThousandFields(benchmark::State& state)
{
    bench::SetGoal(state, 20us, kFields);
    // Static, so that the fields are built once however often the library calls this function, and
    // outside the timed loop.
    static const TStatement statement;
    size_t characters = 0;
    for (auto _ : state) {
        for (const auto& field : statement.fields) {
            // A new display for each field keeps the reading of values and pattern inside the
            // measured time, along with the building of the text.
            TSerialsTagDisplay display(field.get(), false, statement.pattern.get());
            display.SetLanguage("English");
            characters += display.GetDisplay().size();
        }
    }
    // Uses the sum, so that the optimizer cannot drop the loop's work.
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(state.iterations() * kFields);
    // Seconds a field, shown with its unit prefix (u for microseconds).
    state.counters["per_field"] = benchmark::Counter(static_cast<double>(state.iterations() * kFields),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TagDisplayOfTenThousandFields)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
