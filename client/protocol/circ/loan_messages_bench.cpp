// A library's loans record of 2,000 lines: decoded, read into its lines and
// sorted by request date the way "Loans/Pages" compares them (its
// "yyyymmddhhnnss" stamps). Goal: under 200 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/ovel_request.h"
#include "utilities/string_wizard.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

namespace bt = ber_tables;

// Builds the input once: 2,000 line sequences encoded against slot 2 of T187, the same slot the
// timed loop decodes them with. Encoding and decoding must name the same slot, or the octets would
// be read by the wrong table entry.
std::string TwoThousandLoanLines()
{
    const TDateTime start = EncodeDateTime(2026, 3, 1, 9, 0, 0, 0);
    std::vector<TBERValue> lines;
    // Request stamps lie (i * 7919) % 2000 hours after start. 7919 shares no factor with 2000, so
    // no hour offset repeats: i = 1 gives 1919, i = 2 gives 1838.
    for (int i = 0; i < 2000; ++i) {
        TBERValue line = TBERValue::Sequence(bt::T186);
        auto f = [&line](int tag) -> TBERValue& { return CircFieldForWrite(line, bt::T186, tag); };
        auto text = [](const std::string& v) { return TBERValue::Text(v, TTagKind::TTbPChar); };
        auto stamp = [](TDateTime t) { return TBERValue::Text(FormatDateTime("yyyymmddhhnnss", t), TTagKind::TTbString); };
        // One line in four (i = 0, 4, 8 and so on) gets state 2, which IsDenied reports as denied;
        // that makes 500 of the 2,000.
        f(1) = TBERValue::Integer(i % 4 == 0 ? 2 : 1);
        f(4) = text("Author " + std::to_string(i % 97));
        f(5) = text("Title " + std::to_string(i));
        f(6) = text("823 A" + std::to_string(i % 31));
        f(8) = text("P0" + std::to_string(150 + i % 50));
        f(10) = TBERValue::Integer(101);
        f(11) = text(std::to_string(i));
        // Out of order, so the sort has work to do.
        f(12) = stamp(start + ((i * 7919) % 2000) / 24.0);
        f(13) = TBERValue::Integer(10001);
        f(14) = TBERValue::Integer(1);
        f(15) = stamp(start + 30);
        f(16) = TBERValue::Integer(i);
        f(18) = TBERValue::Integer(10000);
        f(36) = TBERValue::Integer(0);
        f(40) = TBERValue::Integer(0);
        lines.push_back(std::move(line));
    }
    // The record's list of lines as it comes off the wire.
    return EncodeValue(TBERValue::SequenceOf(std::move(lines)), bt::T187[CircSlotOf(bt::T187, 2)]);
}

void BM_LoadAndSortTwoThousandLoanLines(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    const std::string octets = TwoThousandLoanLines();
    for (auto _ : state) {
        // Rebuilt on each pass because the record is moved into loans below.
        TBERValue record = TBERValue::Sequence(bt::T187);
        CircFieldForWrite(record, bt::T187, 1) = TBERValue::Integer(10000);
        CircFieldForWrite(record, bt::T187, 2) = DecodeValue(octets, bt::T187[CircSlotOf(bt::T187, 2)]);
        TXarRecCircLoan loans(kCircLoansSyntax, std::move(record));
        TLoanDataList lines;
        // GetEntry returns nullptr past the last line, and that ends the loop.
        for (int i = 0; auto line = loans.GetEntry(i); ++i) lines.push_back(std::move(line));
        std::vector<std::pair<std::string, TXarLoanData*>> keyed;
        for (const auto& line : lines)
            keyed.emplace_back(TStringWizard::FormatDateTimeUTF8("yyyymmddhhnnss", line->GetDate(1)), line.get());
        // Stamps have a fixed width with the year first, so text order is time order; equal stamps
        // would fall back to comparing pointers. The pointers are borrowed from lines, which must
        // outlive keyed.
        std::sort(keyed.begin(), keyed.end());
        // Keeps a decode that drops lines from passing as a fast one.
        if (keyed.size() != 2000) state.SkipWithError("lines lost");
        benchmark::DoNotOptimize(keyed.data());
    }
}
BENCHMARK(BM_LoadAndSortTwoThousandLoanLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
