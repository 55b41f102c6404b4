// Parsing a long keyword query (50 terms with categories, phrases,
// truncation, groups and proximity) into its tree.

#include <benchmark/benchmark.h>

#include "client/opac/search/expert_search_parser.h"

namespace halvex {
namespace {

std::string FiftyTermQuery()
{
    // Each of the ten rounds adds five terms. The blank before "t:" stands for AND, and the rounds
    // are joined by " + " before odd numbers and " & " before even ones.
    std::string text;
    for (int i = 0; i < 10; ++i) {
        if (i) text += i % 2 ? " + " : " & ";
        text += "(a:author" + std::to_string(i) + " t:\"title words " + std::to_string(i) + "\" - s:subj*) & s:x" + std::to_string(i) + " &5 s:y";
    }
    return text;
}

void BM_ParseFiftyTermQuery(benchmark::State& state)
{
    const std::string text = FiftyTermQuery();
    // Aborting keeps a query that no longer parses from being timed as if it did.
    TExpertSearchParser::SetSyntaxErrorHandler([](const std::string&) { std::abort(); });
    for (auto _ : state) {
        // Without a connection the built-in codes apply, so no table lookup is measured.
        TExpertSearchParser parser(nullptr, 11);
        if (!parser.ParseQuery(text, 1016)) std::abort();
        benchmark::DoNotOptimize(parser.GetRoot());
    }
    TExpertSearchParser::SetSyntaxErrorHandler(nullptr);
}
BENCHMARK(BM_ParseFiftyTermQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex
