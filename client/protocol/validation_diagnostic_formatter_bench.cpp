// Wording validation diagnostics: an import run words every message of
// every record it sends, so a large run words many of them.

#include <benchmark/benchmark.h>

#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/validation_diagnostic_formatter.h"

namespace halvex {
namespace {

void BM_Format100000ValidationDiagnostics(benchmark::State& state)
{
    const std::vector<TIdPair> pairs = TValidationDiagnosticFormatter::GetPairs();
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics;
    diagnostics.reserve(100000);
    for (size_t i = 0; i < 100000; ++i) {
        // Most rules have a message; every seventh names one without.
        const int rule = i % 7 == 0 ? 220167 : pairs[(i * 37) % pairs.size()].RuleId;
        diagnostics.push_back(MakePartial<TXarDiagRec>(i % 2 ? kValidationErrorSet : kValidationWarningSet, rule, "245"));
    }
    for (auto _ : state) {
        size_t length = 0;
        for (const auto& diagnostic : diagnostics) {
            // A formatter per diagnostic, as the import code makes them.
            const TValidationDiagnosticFormatter formatter;
            if (formatter.CanFormat(*diagnostic)) length += formatter.Format(*diagnostic).size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_Format100000ValidationDiagnostics)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
