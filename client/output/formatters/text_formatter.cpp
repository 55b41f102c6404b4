/*
 * Lays out columns of text on one line of bytes and hands each finished line to WriteLine.
 * OutputLine places a text in the buffer, NewLine writes the buffer and blanks it, and
 * OutputStringWithWrap alternates the two, cutting its text with MaxWordExtent. The buffer keeps
 * the length kBufferSize throughout, because columns are found by byte position. The columns of a
 * line must be placed from left to right, as OutputLine blanks all that follows its text.
 */
#include "client/output/formatters/text_formatter.h"

#include <algorithm>

#include "utilities/bidi.h"
#include "utilities/string_wizard.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

// In UTF-8 the bytes after a character's first have the top bits 10: 0xA9 in C3 A9 matches, 0xC3
// does not.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool HasMultiByte(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The bytes of the whole characters of text[from..] that fit into room.
int WholeCharacters(const std::string& text, int from, int room)
{
    // With three two-byte characters and room for 5 the result is 4. A sequence that the end of
    // the text cuts off is not counted either.
    int end = from;
    while (end < static_cast<int>(text.size())) {
        const int next = end + TStringWizard::UTF8SequenceLength(static_cast<unsigned char>(text[end]));
        if (next > static_cast<int>(text.size()) || next - from > room) break;
        end = next;
    }
    return end - from;
}

}  // namespace

TTextFormatter::TTextFormatter(bool printHeaders) : TFormatter(printHeaders), buffer_(kBufferSize, ' ') {}

void TTextFormatter::ClearBuffer() { buffer_.assign(kBufferSize, ' '); }

void TTextFormatter::BeginDoc()
{
    if (IsActive()) throw Exception("TTextFormatter: Output has already begun.");
    ClearBuffer();
}

// Runs within active output, so there is no check as in BeginDoc. Text placed but not yet ended
// with NewLine is dropped.
void TTextFormatter::BeginSection() { ClearBuffer(); }

void TTextFormatter::NewLine()
{
    if (!IsActive()) throw Exception("TTextFormatter: Cannot begin new line until output begins.");
    // The copy is taken before the buffer is blanked for the next line.
    const std::string line = TFormatter::WithoutTrailingBlanks(buffer_);
    ClearBuffer();
    WriteLine(line);
}

int TTextFormatter::MaxWordExtent(const std::string& text, int left, int right)
{
    if (!ValidPercents(left, right))
        throw Exception("TFormatGenerator: Invalid boundary percent for MaxWordExtent.  Please report this error.");
    // The full range of 0 to 120 gives 158 bytes; a column from 0 to 50 gives 50 * 158 / 120 = 65.
    const int size = (right - left) * 158 / 120;
    const int length = static_cast<int>(text.size());
    if (length <= size) return length;
    int extent = 0;
    // Remembers the last blank within the column and counts it in. "The Hobbit" in 7 bytes gives
    // 4: "The " goes on this line and "Hobbit" stays for the next.
    for (int end = 1; end <= size; ++end)
        if (text[static_cast<size_t>(end - 1)] == ' ') extent = end;
    if (extent == 0) {
        // One word longer than the column: cut between two characters, and
        // never less than one, or the wrapping would not end.
        extent = size;
        while (extent > 0 && IsContinuation(text[static_cast<size_t>(extent)])) --extent;
        if (extent == 0)
            extent = std::min(length, TStringWizard::UTF8SequenceLength(static_cast<unsigned char>(text[0])));
    }
    return extent;
}

void TTextFormatter::OutputLine(const std::string& input, int alignment, int left, int right)
{
    if (!ValidPercents(left, right))
        throw Exception("TFileFormatter: Invalid boundary percent for OutputLine.  Please report this error.");
    if (input.empty()) return;
    const int startColumn = StartColumn(left);
    const int endColumn = EndColumn(right);
    const int width = endColumn - startColumn + 1;
    const bool multiByte = HasMultiByte(input);
    // Ill-formed bytes become U+FFFD: the buffer holds whole characters only.
    std::string text = multiByte ? UTF8ToAnsi(input) : input;
    int count = 0;
    if (multiByte) {
        // The limit is in bytes but never below the number of characters, so a text of 12 two-byte
        // characters in a column of 10 is allowed 12 bytes.
        const int larger = std::max(width, TStringWizard::UTF8CharCount(text));
        // At least one character, as the wrapping hands over at least one.
        const std::string whole = TStringWizard::UTF8LeftBytes(text, larger);
        text = whole.empty() ? text.substr(0, static_cast<size_t>(TStringWizard::FirstCharLength(text))) : whole;
        count = static_cast<int>(text.size());
    } else {
        count = std::min(width, static_cast<int>(text.size()));
    }
    const int length = static_cast<int>(text.size());
    if (length == 0) return;

    // Positions from 1, in the text and in the buffer.
    int source = 1;
    int destination = startColumn;
    if (alignment == oaRight) {
        // A text too long for the column keeps its end: with 14 bytes and a width of 10, source is
        // 5.
        source = std::max(1, length - count + 1);
        destination = endColumn - count + 1;
    } else if (alignment == oaCentre) {
        // A text too long loses both ends: 14 bytes in 10 start at source 3. A short one is moved
        // in: 4 bytes in 10 start 3 places after startColumn.
        source = std::max(1, (length - count) / 2 + 1);
        destination = std::max(startColumn, startColumn + (width - length) / 2);
    } else {
        // Multi-byte characters before the column take more bytes than
        // columns: the column moves right by half the difference.
        const std::string before = TStringWizard::TrimSpaces(buffer_.substr(0, static_cast<size_t>(startColumn - 1)));
        const int extra = static_cast<int>(before.size()) - TStringWizard::UTF8CharCount(before);
        if (extra > 0) {
            // The multi-byte text before has run into this column; it is cut at the column's
            // start, and the buffer is filled up to its full length again.
            if (lastMultiByte_ && buffer_[static_cast<size_t>(startColumn - 1)] != ' ') {
                buffer_ = TStringWizard::UTF8LeftBytes(buffer_, startColumn - 1);
                buffer_.resize(kBufferSize, ' ');
            }
            // Rounded up: three two-byte characters before the column give an extra of 3 and a
            // move of 2.
            destination += (extra + 1) / 2;
        }
    }

    if (multiByte) {
        // Cut at the buffer's end, between two characters.
        destination = std::max(destination, 1);
        count = WholeCharacters(text, source - 1, std::min(count, kBufferSize - destination + 1));
        if (count <= 0) return;
    } else {
        // A column moved right is cut at its end.
        if (alignment != oaRight && alignment != oaCentre && destination + count - 1 > endColumn)
            count = endColumn - destination + 1;
        if (count <= 0) return;
        if (source < 1 || source + count - 1 > length || destination < 1 || destination + count - 1 > kBufferSize ||
            destination + count - 1 > endColumn)
            throw Exception("TFileFormatter: The calculated string position lies outside the string buffers.");
    }

    // A character of an earlier column that the copy starts inside of goes.
    const size_t at = static_cast<size_t>(destination - 1);
    if (IsContinuation(buffer_[at])) {
        // Goes back to the character's first byte and blanks it up to the copy, so no half
        // character stays in front.
        size_t lead = at;
        while (lead > 0 && IsContinuation(buffer_[lead])) --lead;
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(lead), buffer_.begin() + static_cast<std::ptrdiff_t>(at),
                  ' ');
    }
    // As many bytes go in as come out, which keeps the buffer's length.
    buffer_.replace(at, static_cast<size_t>(count), text, static_cast<size_t>(source - 1), static_cast<size_t>(count));
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(at + static_cast<size_t>(count)), buffer_.end(), ' ');
    lastMultiByte_ = multiByte;
}

void TTextFormatter::PlaceFirstLine(std::string& text, int& alignment, int left, int right)
{
    // A line break in the buffer would split the output line and upset the columns.
    text = TStringWizard::LineBreaksToSpaces(text);
    const int extent = MaxWordExtent(text, left, right);
    // The alignment is the caller's own variable: once a rest of the text reads right to left, the
    // lines after it stay right-aligned too.
    if (GetTextDirection(text) == tdRightToLeft) alignment = oaRight;
    OutputLine(TFormatter::WithoutTrailingBlanks(text.substr(0, static_cast<size_t>(extent))), alignment, left, right);
    text.erase(0, static_cast<size_t>(extent));
}

void TTextFormatter::OutputStringWithWrap(const std::string& input, int alignment, int left, int right)
{
    std::string text = input;
    while (!text.empty()) {
        PlaceFirstLine(text, alignment, left, right);
        // Writes the whole buffer, so columns placed earlier appear beside the first line only.
        // The last line stays in the buffer until the caller ends it.
        if (!text.empty()) NewLine();
    }
}

void TTextLinesFormatter::BeginDoc()
{
    TTextFormatter::BeginDoc();
    // Set only after the base has made its check and blanked the buffer; a BeginDoc that throws
    // does not get here.
    active_ = true;
}

}  // namespace halvex
