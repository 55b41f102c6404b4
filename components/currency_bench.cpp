// FormatAmount and ParseAmount over 100,000 amounts each: acquisitions lists
// lay out thousands of amounts at a time.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "components/currency_controller.h"

namespace halvex {
namespace {

// Times formatting and parsing separately over the same generated amounts, spread across three
// currencies. Both benchmarks share one controller and prepare amounts, codes and texts before the
// timed loop. One iteration covers all kAmounts amounts, so the reported item rate counts single
// amounts.
constexpr int kAmounts = 100000;

TCurrencyController& Controller()
{
    static TCurrencyController controller;
    static bool loaded = false;
    // The formats are loaded once per process, on the first call, which both benchmarks make
    // outside their timed loops.
    if (!loaded) {
        loaded = true;
        const auto row = [](const char* code, const char* symbol, const char* decimal, int order,
                            const char* thousands, int home) {
            return TCurrencyRow{std::string(code),  std::int64_t{1},     std::int64_t{0},
                                std::string(code),  std::string(symbol), std::int64_t{2},
                                std::string(decimal), std::int64_t{3},   std::int64_t{1},
                                std::int64_t{order}, std::int64_t{1},    std::string(thousands),
                                std::int64_t{home}};
        };
        controller.LoadFormats({row("EUR", "€", ",", 3, ".", 1), row("USD", "$", ".", 0, ",", 0),
                                row("SEK", "kr", ",", 3, ".", 0)});
    }
    return controller;
}

std::vector<TCurrencyAmount> Amounts()
{
    std::vector<TCurrencyAmount> amounts;
    amounts.reserve(kAmounts);
    std::uint64_t seed = 12345;
    for (int i = 0; i < kAmounts; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift drops the low bits, which repeat quickly in a generator of this kind. The
        // remainder is at most 99,999,999,999 ten-thousandths, or 9,999,999.9999.
        const auto amount = static_cast<TCurrencyAmount>((seed >> 20) % 100000000000ULL);
        // Indexes 0, 7, 14 and so on turn negative. As 3 and 7 share no factor, the negative
        // amounts fall on all three currencies.
        amounts.push_back(i % 7 == 0 ? -amount : amount);
    }
    return amounts;
}

const char* const kCodes[] = {"EUR", "USD", "SEK"};

void BM_FormatAmount(benchmark::State& state)
{
    TCurrencyController& controller = Controller();
    const std::vector<TCurrencyAmount> amounts = Amounts();
    const std::string codes[] = {kCodes[0], kCodes[1], kCodes[2]};
    for (auto _ : state) {
        for (int i = 0; i < kAmounts; ++i)
            benchmark::DoNotOptimize(controller.FormatAmount(codes[i % 3], amounts[static_cast<size_t>(i)]));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_FormatAmount)->Unit(benchmark::kMillisecond);

void BM_ParseAmount(benchmark::State& state)
{
    TCurrencyController& controller = Controller();
    const std::vector<TCurrencyAmount> amounts = Amounts();
    const std::string codes[] = {kCodes[0], kCodes[1], kCodes[2]};
    std::vector<std::string> texts;
    texts.reserve(kAmounts);
    // Text i is written with code i % 3 and must be parsed with the same one, because the decimal
    // and thousands separators differ between the currencies.
    for (int i = 0; i < kAmounts; ++i) texts.push_back(controller.FormatAmount(codes[i % 3], amounts[static_cast<size_t>(i)]));
    for (auto _ : state) {
        for (int i = 0; i < kAmounts; ++i)
            benchmark::DoNotOptimize(controller.ParseAmount(texts[static_cast<size_t>(i)], codes[i % 3]));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_ParseAmount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
