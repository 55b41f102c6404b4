// A transaction log reply of 10,000 lines: decoded, read into its lines and
// every line's information lines built (goal: above 20,000 lines a second).

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/translog_messages.h"
#include "client/protocol/ovel_request.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

namespace bt = ber_tables;

// Builds one encoded reply of 10,000 transaction lines and measures how fast it becomes
// information lines. The reply is encoded once, before the timed loop, so only the reading side is
// measured. Each iteration decodes the same string afresh, builds a response from it, and takes a
// copy of every line to fill a new list. The list sizes are summed and handed to the benchmark
// library at the end, so the result of the work counts as used.
std::string TenThousandLogLines()
{
    const TDateTime start = EncodeDateTime(2026, 3, 1, 9, 0, 0, 0);
    std::vector<TBERValue> lines;
    for (int i = 0; i < 10000; ++i) {
        // Rows 0, 1 and 2 get types 1, 11 and 15, and so on in turn, so types with different
        // information lines are mixed.
        const int type = i % 3 == 0 ? 1 : i % 3 == 1 ? 11 : 15;
        TBERValue line = TBERValue::Sequence(bt::T183);
        auto f = [&line](int tag) -> TBERValue& { return CircFieldForWrite(line, bt::T183, tag); };
        auto stamp = [](TDateTime t) { return TBERValue::Text(FormatDateTime("yyyymmddhhnnss", t), TTagKind::TTbString); };
        f(1) = TBERValue::Integer(type);
        f(2) = TBERValue::Integer(0);
        // TDateTime counts days, so each line is 14.4 minutes after the one before.
        f(3) = stamp(start + i / 100.0);
        f(4) = TBERValue::Integer(10000);
        f(5) = TBERValue::Integer(1);
        f(6) = TBERValue::Integer(1000 + i);
        f(8) = TBERValue::Text("P" + std::to_string(i % 50), TTagKind::TTbPChar);
        f(10) = TBERValue::Text("39" + std::to_string(100000 + i), TTagKind::TTbPChar);
        f(12) = TBERValue::Text("QA76." + std::to_string(i), TTagKind::TTbPChar);
        // Due 14 days after the line's own time, so the check-ins of type 11 are not overdue.
        f(13) = stamp(start + i / 100.0 + 14);
        f(14) = stamp(start + i / 100.0);
        for (int tag : {16, 17, 18, 24, 36}) f(tag) = TBERValue::Integer(0);
        f(25) = TBERValue::Integer(i);
        f(28) = TBERValue::Integer(5);
        f(40) = TBERValue::Integer(i % 50);
        lines.push_back(std::move(line));
    }
    TBERValue body = TBERValue::Sequence(bt::T185);
    CircFieldForWrite(body, bt::T185, 1) = TBERValue::Integer(1);
    CircFieldForWrite(body, bt::T185, 3) = TBERValue::SequenceOf(std::move(lines));
    return EncodePDU(NewPrivatePDU(psCirculation, coTransLogResponse, std::move(body)));
}

void BM_TenThousandLogLinesWithTheirInformation(benchmark::State& state)
{
    // Above 20,000 lines a second: under 50 us for each of the 10,000.
    bench::SetGoal(state, 50us, 10000);
    const std::string reply = TenThousandLogLines();
    size_t captions = 0;
    for (auto _ : state) {
        TXarTransLogResponse response(nullptr, DecodePDU(reply));
        for (int i = 0; i < response.GetCount(1); ++i) {
            TItemDataList lines;
            // GetItem returns an owned copy that lives until the end of this statement, so copying
            // is part of the measured time.
            captions += response.GetItem(i)->GetInfoLines(lines).size();
        }
    }
    benchmark::DoNotOptimize(captions);
    state.counters["lines/s"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandLogLinesWithTheirInformation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
