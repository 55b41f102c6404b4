// Redistributing and normalizing a customer line of 200 participant
// entries over 37 accounts (repeated accounts merged, the last taking what
// rounding leaves), and the cancel split of the same line. Goal: under 50 ms
// in a release build.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "client/acqz/shipments/qel_order_line_money.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

namespace qm = qel_line_money;

std::vector<qm::TPlace> TwoHundredPlaces()
{
    std::vector<qm::TPlace> places;
    for (int i = 0; i < 200; ++i) places.push_back({i % 37, 1 + i % 3, i % 2, 0});
    return places;
}

void BM_QelSharesOf200Places(benchmark::State& state)
{
    bench::SetGoal(state, 50ms);
    const std::vector<qm::TPlace> places = TwoHundredPlaces();
    int64_t copies = 0;
    for (const qm::TPlace& place : places) copies += place.Copies;
    const TDecimalAmount cost = TDecimalAmount::Parse("19.99");
    for (auto _ : state) benchmark::DoNotOptimize(qm::SharesOfPlaces(places, copies, cost, 2));
}
BENCHMARK(BM_QelSharesOf200Places)->Unit(benchmark::kMillisecond);

void BM_QelCancelSplitOf200Places(benchmark::State& state)
{
    bench::SetGoal(state, 50ms);
    std::vector<qm::TPlace> places = TwoHundredPlaces();
    int64_t copies = 0;
    for (const qm::TPlace& place : places) copies += place.Copies;
    qm::ProposeCancel(places);
    const TDecimalAmount cost = TDecimalAmount::Parse("19.99");
    for (auto _ : state) benchmark::DoNotOptimize(qm::SplitCancel(places, copies, cost, false, 2));
}
BENCHMARK(BM_QelCancelSplitOf200Places)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
