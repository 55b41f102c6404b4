// Reading a vendor's INVOIC interchange of about 5 MB, as the stand-in's job
// reads a night's invoices.

#include <benchmark/benchmark.h>

#include <string>

#include "utilities/edifact/edifact.h"

namespace halvex::edifact {
namespace {

// Builds 2200 messages of 104 segments each: BGM, twenty lines of five, UNS, and the UNH and UNT
// added in writing. Going through WriteInterchange makes the trailers agree, without which
// ReadInterchange would raise.
std::string LargeInvoice() {
    TInterchange interchange;
    interchange.header = {{"UNOC", "3"}, {"5030670137480", "14"}, {"5013546027856", "14"}, {"261219", "1600"},
                          {"INV1"}};
    for (int m = 0; interchange.messages.size() < 2200; ++m) {
        TMessage message;
        message.reference = std::to_string(m + 1);
        message.identifier = {"INVOIC", "D", "96A", "UN", "EAN008"};
        message.segments.push_back({"BGM", {{"380"}, {"INV-" + std::to_string(m)}, {"9"}}});
        for (int line = 1; line <= 20; ++line) {
            message.segments.push_back({"LIN", {{std::to_string(line)}, {}, {"9780141439518", "EN"}}});
            // The apostrophe, colon and plus are all service characters, so each of these texts
            // takes the reader through its release branch three times.
            message.segments.push_back({"IMD", {{"L"}, {"050"}, {"", "", "", "O'Brien: the sea+the shore"}}});
            message.segments.push_back({"QTY", {{"47", "2"}}});
            message.segments.push_back({"MOA", {{"203", "25.98"}}});
            message.segments.push_back({"RFF", {{"LI", "5501/" + std::to_string(line)}}});
        }
        message.segments.push_back({"UNS", {{"S"}}});
        interchange.messages.push_back(std::move(message));
    }
    return WriteInterchange(interchange, true);
}

void BM_ReadInvoiceInterchange(benchmark::State& state) {
    // Built once outside the timed loop, so only reading is measured. The byte count is the text's
    // length times the iterations, which gives throughput.
    const std::string text = LargeInvoice();
    for (auto _ : state) benchmark::DoNotOptimize(ReadInterchange(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadInvoiceInterchange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex::edifact
