// libFuzzer target: any bytes laid out by the text formatter. The first bytes
// choose the operations (placing, wrapping, the column variant's pieces),
// the rest is the text. Every finished line must stay within the buffer and
// be well-formed UTF-8, whatever came in.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/output/formatters/text_formatter.h"
#include "utilities/exceptions.h"
#include "utilities/utf8.h"

namespace {

using namespace halvex;

using TFuzzColumns = TColumnTextFormatter<TTextLinesFormatter>;

void CheckLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line.size() > static_cast<size_t>(TTextFormatter::kBufferSize) || UTF8ToAnsi(line) != line) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
    const int left = data[0] % 121;
    const int right = left + 1 + data[1] % (120 - left > 0 ? 120 - left : 1);
    const int alignment = data[2] % 3;
    const int steps = 1 + data[3] % 8;
    TFuzzColumns formatter;
    formatter.BeginDoc();
    try {
        // A few columns along the line, each from a part of the text.
        size_t at = 0;
        for (int step = 0; step < steps && at <= text.size(); ++step) {
            const size_t length = text.size() / static_cast<size_t>(steps) + 1;
            const std::string part = text.substr(at, length);
            at += length;
            const int from = (left + step * 13) % 120;
            const int to = from + 1 + (right - left + step) % (120 - from);
            if (step % 3 == 0) formatter.OutputLine(part, (alignment + step) % 3, from, to);
            else if (step % 3 == 1)
                formatter.OutputStringWithWrap(part, (alignment + step) % 3, from, to);
            else {
                const int extent = formatter.MaxWordExtent(part, from, to);
                if (!part.empty() && (extent < 1 || static_cast<size_t>(extent) > part.size())) __builtin_trap();
            }
        }
        formatter.OutputLine(text, alignment, left, right);
        formatter.NewLine();
        formatter.OutputStringWithWrap(text, alignment, left, right);
        formatter.FlushColumns();
        formatter.NewLine();
    } catch (const Exception&) {
        // Positions outside the buffer are refused, never written.
    }
    CheckLines(formatter.GetLines());
    if (formatter.GetBuffer().size() != static_cast<size_t>(TTextFormatter::kBufferSize)) __builtin_trap();
    return 0;
}
