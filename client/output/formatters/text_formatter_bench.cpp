// 100,000 wrapped lines of three columns into a text file: the layout, the
// wrapping and the writes of a large Save.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "client/output/formatters/file_formatter.h"

namespace {

using namespace halvex;

class TCountingFormatter : public TColumnFileFormatter {
public:
    using TColumnFileFormatter::TColumnFileFormatter;
    void WriteLine(const std::string& text) override
    {
        TColumnFileFormatter::WriteLine(text);
        // Counts finished lines, not rows: a row whose title wraps adds two. The loop below ends
        // on this count, so it can pass 100,000 by the last row's extra line.
        ++Lines;
    }
    int Lines = 0;
};

void BM_WrappedLinesIntoAFile(benchmark::State& state)
{
    char pattern[] = "/tmp/halvex-text-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return state.SkipWithError("no temporary file");
    // The formatter opens the path by name, so only the empty file that mkstemp created is kept,
    // not its descriptor.
    close(fd);
    const std::string title = "The fellowship of the ring : being the first part of the Lord of the rings / J.R.R. "
                              "Tolkien ; with a new foreword by the author";
    const std::string author = "Tolkien, J. R. R. (John Ronald Reuel), 1892-1973";
    for (auto _ : state) {
        TCountingFormatter formatter(pattern, TWriteMode::wmOverwrite);
        formatter.BeginDoc();
        for (int row = 0; formatter.Lines < 100000; ++row) {
            formatter.OutputLine(std::to_string(row), oaRight, 0, 8);
            // The title's column holds 65 bytes (50 * 158 / 120), so its 127 bytes take two lines;
            // the 48-byte author fits the 50 of its own column.
            formatter.OutputStringWithWrap(title, oaLeft, 10, 60);
            formatter.OutputStringWithWrap(author, oaLeft, 62, 100);
            // False means no cell had text waiting, so the row's only line must still be ended
            // here.
            if (!formatter.FlushColumns()) formatter.NewLine();
        }
        formatter.EndDoc();
        state.counters["lines"] = formatter.Lines;
    }
    std::remove(pattern);
}
BENCHMARK(BM_WrappedLinesIntoAFile)->Unit(benchmark::kMillisecond);

}  // namespace
