// A vendor's possible payments as the pay list gets them: 500 unpaid
// invoices of 10 lines (each line two item accounts, half of them paid in
// part before), three credits; read, paid in full with the credits applied,
// and written into the add-voucher request. Goal: under 100 ms in a
// release build, so that opening the pay list of a large vendor feels
// immediate (a sanitizer build spends most of its time allocating).

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

namespace bt = ber_tables;
using acq_test::Amount;

TBERValue BenchEntry(int account, const char* amount)
{
    TBERValue entry = TBERValue::Sequence(bt::T296);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(2026);
    entry[2] = Amount(amount, "USD", 2);
    return entry;
}

TBERValue BenchPossiblePayments()
{
    std::vector<TBERValue> invoices;
    for (int i = 0; i < 500; ++i) {
        std::vector<TBERValue> details;
        for (int line = 0; line < 10; ++line) {
            TBERValue detail = TBERValue::Sequence(bt::T297);
            detail[0] = TBERValue::Integer(5000 + i);
            detail[1] = TBERValue::Integer(line + 1);
            detail[2] = TBERValue::Integer(0);
            detail[4] = TBERValue::SequenceOf({BenchEntry(1 + line % 4, "2495"), BenchEntry(7, "1000")});
            detail[10] = TBERValue::Integer(0);
            if (line % 2 == 0) detail[11] = Amount("1000", "USD", 2);
            detail[15] = Amount("3495", "USD", 2);
            detail[16] = TBERValue::Integer(0);
            details.push_back(std::move(detail));
        }
        TBERValue invoice = TBERValue::Sequence(bt::T298);
        invoice[0] = TBERValue::Text("INV-" + std::to_string(10000 + i));
        invoice[1] = TBERValue::SequenceOf({BenchEntry(9, "500")});
        invoice[2] = TBERValue::SequenceOf(std::move(details));
        invoice[5] = CircZDateTimeValue(EncodeDate(2026, 3, 1 + i % 28));
        invoice[6] = TBERValue::Integer(0);
        invoice[7] = TBERValue::Integer(0);
        invoices.push_back(std::move(invoice));
    }
    std::vector<TBERValue> credits;
    for (int c = 0; c < 3; ++c) {
        TBERValue credit = TBERValue::Sequence(bt::T295);
        credit[0] = TBERValue::Integer(9001 + c);
        credit[1] = TBERValue::Text("CR-" + std::to_string(9001 + c));
        credit[2] = CircZDateTimeValue(EncodeDate(2026, 2 + c, 1));
        credit[3] = Amount("500000", "USD", 2);
        if (c == 2) credit[5] = TBERValue::Integer(7);
        credits.push_back(std::move(credit));
    }
    TBERValue record = TBERValue::Sequence(bt::T302);
    record[0] = TBERValue::Integer(101);
    record[1] = TBERValue::SequenceOf(std::move(invoices));
    record[2] = TBERValue::SequenceOf(std::move(credits));
    return record;
}

void BM_PossiblePaymentsOfALargeVendor(benchmark::State& state)
{
    bench::SetGoal(state, 100ms);
    const TBERValue data = BenchPossiblePayments();
    TXarAcqzPaymentRecord record(nullptr, nullptr);
    for (auto _ : state) {
        // The record gets the decoded reply as it is, not a copy: the copy
        // this loop needs is no part of the figure.
        state.PauseTiming();
        TBERValue reply = data;
        state.ResumeTiming();
        TXarRecAcqzPossiblePayments possible(kPossiblePaymentsSyntax, std::move(reply));
        TXarAcqzPaymentInvoices& invoices = *possible.GetInvoices();
        for (int i = 0; i < invoices.GetCount(); ++i) invoices.GetInvoice(i).PayInFull();
        invoices.ApplyCredits();
        TXarAcqzAddVoucherRequest request(nullptr);
        request.SetAction(kVoucherAdd);
        request.SetPayment(&record);
        request.SetInvoices(&invoices);
        benchmark::DoNotOptimize(invoices.GetNewBalance());
    }
}
BENCHMARK(BM_PossiblePaymentsOfALargeVendor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
