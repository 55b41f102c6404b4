// The total of an invoice of 1,000 lines, as the invoice window recomputes
// it on every repaint: each line with a fee in another currency and a tax,
// every tenth line deleted, every fiftieth priced by volume parts. Goal: well
// under a millisecond in a release build.

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

using namespace invoice_test;

std::unique_ptr<TXarRecAcqzInvoice> LargeInvoice()
{
    std::vector<TBERValue> lines;
    for (int i = 0; i < 1000; ++i) {
        TLine line;
        line.Line = i + 1;
        line.Quantity = 1 + i % 3;
        line.Action = i % 10 == 9 ? 2 : 3;
        line.Fees = {Fee(1, "150", "EUR", 0)};
        line.Taxes = {Tax(1, "199", "USD")};
        if (i % 50 == 0) line.Parts = {Part(2, 2, 0, "1250"), Part(1, 0, 0, "999")};
        lines.push_back(Line(line));
    }
    return std::make_unique<TXarRecAcqzInvoice>(kInvoiceSyntax,
                                                Invoice("INV-BENCH", std::move(lines), {Fee(2, "500", "EUR", 0)}));
}

void BM_InvoiceTotal(benchmark::State& state)
{
    bench::SetGoal(state, 1ms);
    const TCurrencies currencies;
    auto invoice = LargeInvoice();
    for (auto _ : state) benchmark::DoNotOptimize(invoice->GetTotal().GetValue());
}
BENCHMARK(BM_InvoiceTotal)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex
