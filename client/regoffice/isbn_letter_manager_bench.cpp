// The list letter's text of a prefix of 10,000 ISBNs.

#include <benchmark/benchmark.h>

#include "client/regoffice/isbn_letter_manager.h"

namespace halvex {
namespace {

void ListLetterOfTenThousandISBNs(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(TDunqZunISBNLetterManager::BuildListText({"962-04"}));
}
BENCHMARK(ListLetterOfTenThousandISBNs);

}  // namespace
}  // namespace halvex
