// A receipt of 500 lines, each with two received copies (one with notes and
// a place) and a receive value: its octets decoded and read into the
// receipt, then the modify-receipt request's copies, distributions and
// values built and encoded. Goal: under 50 ms in a release build.

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/receipts/receipt_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

using namespace receipt_test;

std::string ReceiptOctets(int count)
{
    std::vector<TBERValue> lines;
    for (int i = 1; i <= count; ++i) {
        TBERValue line = LineElement(i, 4);
        TBERValue placed = CopyElement(2, 1, 2 * i);
        placed[Slot(7)] = NotesElement("Spine damaged");
        placed[Slot(8)] = TBERValue::Text("v." + std::to_string(i));
        placed[Slot(10)] = TBERValue::Integer(10001);
        line[Slot(8)] = TBERValue::SequenceOf({placed, CopyElement(1, 1, 2 * i + 1)});
        TBERValue value = TBERValue::Sequence(ber_tables::T256);
        value[0] = TBERValue::Integer(3);
        value[1] = TBERValue::Integer(i);
        line[Slot(15)] = TBERValue::SequenceOf({value});
        lines.push_back(std::move(line));
    }
    return EncodeValue(ReceiptElement(501, std::move(lines)), ReceiptEntry());
}

void BM_DecodeAReceiptOf500LinesAndBuildItsRequest(benchmark::State& state)
{
    bench::SetGoal(state, 50ms);
    const std::string octets = ReceiptOctets(500);
    size_t written = 0;
    for (auto _ : state) {
        const auto receipt = Receipt(DecodeValue(octets, ReceiptEntry()));
        TXarAcqzModifyReceiptRequest request(nullptr);
        request.SetOperation(kReceiptSave);
        request.SetReceivedCopies(receipt->GetLineItems());
        request.SetDistribution(receipt->GetLineItems());
        request.SetEnrichedValues(receipt->GetLineItems());
        written = EncodePDU(request.GetPDURecord()).size();
        benchmark::DoNotOptimize(written);
    }
    state.counters["octets"] = static_cast<double>(octets.size());
    state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_DecodeAReceiptOf500LinesAndBuildItsRequest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
