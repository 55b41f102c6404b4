// Decoding and encoding an order of 500 lines: the record's octets decoded,
// read into the order (every line with two accounts, a location, a price, a
// discount and a note, account amounts worked out), written back as the
// modify-order request writes it and encoded again. Goal: under 50 ms in a
// release build.

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

namespace bt = ber_tables;
using acq_test::Amount;

// The two accounts of a line get 600000 and 400000 as their percent, which add up to 1000000, so
// the whole line is shared out between them.
TBERValue Account(int id, int64_t percent)
{
    TBERValue account = TBERValue::Sequence(bt::T255);
    account[0] = TBERValue::Integer(id);
    account[1] = TBERValue::Integer(percent);
    account[2] = TBERValue::Integer(0);
    account[3] = TBERValue::Integer(1);
    account[4] = TBERValue::Text("Fund " + std::to_string(id), TTagKind::TTbPChar);
    return account;
}

TBERValue Line(int number)
{
    TBERValue line = TBERValue::Sequence(bt::T276);
    // Takes numbers that start at 1 while the sequence is indexed from 0, so at(14) is line[13].
    // The other sequences here, header, note and location included, are indexed directly, without
    // this shift.
    auto at = [&line](int tag) -> TBERValue& { return line[static_cast<size_t>(tag - 1)]; };
    at(1) = TBERValue::Integer(3);
    at(2) = TBERValue::Text("");
    at(3) = TBERValue::Integer(4);
    at(4) = TBERValue::Integer(-1);
    // With numbers from 1 to 500 the suffix runs from 1001 to 1500, so it keeps four digits and
    // the text stays at 13 characters, different for every line.
    at(5) = TBERValue::Text("978000000" + std::to_string(1000 + number), TTagKind::TTbPChar);
    at(6) = Amount(std::to_string(1000 + number), "EUR", 2);
    at(7) = CircZDateTimeValue(EncodeDateTime(2026, 3, 1, 0, 0, 0, 0));
    at(8) = TBERValue::Integer(number);
    at(9) = TBERValue::Integer(1);
    at(10) = TBERValue::Integer(100000 + number);
    // The remainder makes authors repeat: 500 lines share 97 names, while titles differ on each
    // line.
    at(11) = TBERValue::Text("Author " + std::to_string(number % 97), TTagKind::TTbPChar);
    at(12) = TBERValue::Text("Title of the ordered book number " + std::to_string(number), TTagKind::TTbPChar);
    at(13) = TBERValue::SequenceOf({Account(7, 600000), Account(8, 400000)});
    TBERValue note = TBERValue::Sequence(bt::T253);
    note[1] = TBERValue::Integer(number);
    note[2] = TBERValue::Text("Deliver to the branch");
    note[3] = TBERValue::Integer(0);
    TBERValue notes = TBERValue::Sequence(bt::T254);
    notes[0] = TBERValue::SequenceOf({note});
    at(14) = std::move(notes);
    at(27) = TBERValue::Integer(1 + number % 4);
    at(28) = TBERValue::Integer(1);
    at(29) = TBERValue::Integer(10001);
    at(30) = TBERValue::Boolean(false);
    at(35) = TBERValue::Boolean(false);
    at(37) = TBERValue::Integer(0);
    at(41) = Amount("100", "EUR", 2);
    TBERValue location = TBERValue::Sequence(bt::T258);
    location[1] = TBERValue::Integer(10001);
    location[2] = TBERValue::Integer(1 + number % 4);
    location[7] = TBERValue::Integer(7);
    location[9] = TBERValue::Boolean(false);
    at(46) = TBERValue::SequenceOf({location});
    at(49) = TBERValue::Boolean(false);
    return line;
}

// Builds the record from fixed dates and values computed from the line number, so the same count
// gives the same input on every run. Lines are numbered from 1.
std::string OrderOctets(int lines)
{
    TBERValue header = TBERValue::Sequence(bt::T273);
    header[0] = TBERValue::Integer(3);
    for (size_t tag : {2u, 3u, 4u, 5u, 8u, 9u, 10u, 18u, 20u}) header[tag] = TBERValue::Integer(1);
    header[6] = CircZDateTimeValue(EncodeDateTime(2026, 1, 10, 0, 0, 0, 0));
    header[11] = TBERValue::Text("AB/100");
    header[14] = TBERValue::Text("ENG");
    header[15] = TBERValue::Boolean(false);
    header[25] = TBERValue::Boolean(false);
    header[26] = TBERValue::Text("EUR");
    std::vector<TBERValue> items;
    for (int i = 1; i <= lines; ++i) items.push_back(Line(i));
    TBERValue record = TBERValue::Sequence(bt::T278);
    record[0] = TBERValue::Integer(501);
    record[1] = std::move(header);
    record[2] = TBERValue::SequenceOf(std::move(items));
    record[3] = TBERValue::Integer(0);
    record[4] = TBERValue::Boolean(false);
    // The benchmark decodes with this same table entry, so the octets match the layout it reads.
    return EncodeValue(record, FindExternalType(kPurchaseOrderSyntax)->Content);
}

void BM_DecodeAndEncodeAnOrderOf500Lines(benchmark::State& state)
{
    bench::SetGoal(state, 50ms);
    const TTagEntry& entry = FindExternalType(kPurchaseOrderSyntax)->Content;
    // Built before the loop, so making the input is not part of the measured time.
    const std::string octets = OrderOctets(500);
    size_t written = 0;
    for (auto _ : state) {
        // Each pass decodes into a new order, which is also destroyed within the pass, so its
        // release is timed too.
        auto order = MakePartial<TXarRecAcqzPO>(kPurchaseOrderSyntax, DecodeValue(octets, entry));
        TBERValue body = TBERValue::Sequence(bt::T277);
        body[1] = order->WriteHeader();
        body[2] = order->GetLines()->Write();
        // Only the list of lines is encoded, using the entry at the same index as in body; the
        // header's values are built in the timed loop but add nothing to this size.
        written = EncodeValue(body[2], bt::T277.Entries[2]).size();
        // Makes the size count as used, so the optimizer cannot discard it as a dead result.
        benchmark::DoNotOptimize(written);
    }
    // This counts the whole input record, while "written" holds the last pass's lines alone, so
    // the two counters are not expected to be equal.
    state.counters["octets"] = static_cast<double>(octets.size());
    state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_DecodeAndEncodeAnOrderOf500Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
