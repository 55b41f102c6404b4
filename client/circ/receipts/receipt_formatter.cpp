/*
 * Builds a receipt as a list of text lines: the rules shape and append single lines, and the
 * shared operations feed them with texts from the connection's location, the server's layout or
 * the user's settings. No state is kept here between calls; the caller's list grows in the order
 * of the calls, which is the order on the receipt. Settings are opened anew at each read, so a
 * changed one takes effect at the next call. Wrapping and masking count UTF-8 code points, not
 * bytes, which keeps multi-byte characters together.
 */
#include "client/circ/receipts/receipt_formatter.h"

#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "utilities/int_unit.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace receipt_rules {

namespace {

// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string> CodePoints(const std::string& text)
{
    std::vector<std::string> points;
    for (size_t i = 0; i < text.size();) {
        size_t length = static_cast<size_t>(TStringWizard::UTF8SequenceLength(static_cast<unsigned char>(text[i])));
        // A length of 0, or one that runs past the end of the text, is taken as 1, so the loop
        // advances at every step and no byte is lost.
        if (length == 0 || i + length > text.size()) length = 1;
        points.push_back(text.substr(i, length));
        i += length;
    }
    return points;
}

}  // namespace

void AddTextLines(TReceiptLines& lines, const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return;
        }
        lines.push_back(text.substr(start, end - start));
        // After a final CR LF start equals the size and the loop ends, which is why no empty line
        // follows.
        start = end + 2;
    }
}

void AddLabelledLine(TReceiptLines& lines, const std::string& label, const std::string& value, bool keepEmptyValue)
{
    if (label.empty() || (value.empty() && !keepEmptyValue)) return;
    lines.push_back(label + " " + value);
}

std::vector<std::string> WrapCharacters(const std::string& text, int width)
{
    // A width of 0 would make the cutting loop below take off nothing and never end.
    if (width < 1) width = 1;
    std::vector<std::string> lines;
    std::vector<std::string> line;  // code points of the line being filled
    std::vector<std::string> word;
    const auto join = [](const std::vector<std::string>& points) {
        std::string s;
        for (const std::string& p : points) s += p;
        return s;
    };
    const auto endWord = [&] {
        if (word.empty()) return;
        // A word wider than a line is cut into pieces of the width.
        while (static_cast<int>(word.size()) > width) {
            // The line filled so far goes out before the first piece, or the pieces would come
            // ahead of the words that precede them.
            if (!line.empty()) {
                lines.push_back(join(line));
                line.clear();
            }
            lines.push_back(join({word.begin(), word.begin() + width}));
            word.erase(word.begin(), word.begin() + width);
        }
        // The 1 is the blank between line and word: at width 40, "Title:" leaves room for a word
        // of 33 characters (6 + 1 + 33 = 40), and one of 34 starts a new line.
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(join(line));
            line.clear();
        }
        if (!line.empty()) line.push_back(" ");
        line.insert(line.end(), word.begin(), word.end());
        word.clear();
    };
    for (const std::string& point : CodePoints(text)) {
        // Leading blanks and several in a row end an empty word, which does nothing, so each gap
        // comes out as a single blank.
        if (point == " ") endWord();
        else word.push_back(point);
    }
    endWord();
    if (!line.empty()) lines.push_back(join(line));
    return lines;
}

void AddTitleLines(TReceiptLines& lines, const std::string& label, const std::string& title)
{
    if (label.empty() || title.empty()) return;
    const std::vector<std::string> wrapped = WrapCharacters(label + " " + title, TitleWidth);
    // Lines after the third are dropped without a mark. The indent is added after wrapping, so a
    // later line may be 44 characters wide.
    for (size_t i = 0; i < wrapped.size() && i < static_cast<size_t>(TitleLineCount); ++i)
        lines.push_back(i == 0 ? wrapped[i] : "  " + wrapped[i] + "  ");
}

std::string MaskBarcode(const std::string& barcode, int count)
{
    if (count == -1) return barcode;
    const std::vector<std::string> points = CodePoints(barcode);
    const int length = static_cast<int>(points.size());
    std::string masked;
    // With 14 characters and a count of 4, positions 1 to 10 become stars and 11 to 14 stay. A
    // count at or above the length shows everything, and 0 hides everything. The -1 has to leave
    // before this point, since the comparison would hide everything for it too.
    for (int p = 1; p <= length; ++p) masked += p < length - count + 1 ? std::string("*") : points[static_cast<size_t>(p - 1)];
    return masked;
}

int PatronBarcodeCharactersToShow(const ICircPrintoutConfig* config, TReceiptKind kind)
{
    // In a layout the count applies only when the limit switch is not 0.
    if (config) return config->GetLimitPatronBarcode() == 0 ? -1 : config->GetPatronBarcodeCharactersToShow();
    const auto settings = CreateReceiptSettings(kind);
    if (ReadReceiptBool(*settings, kind, "ShowAllPatronBarcodeCharactersLabel")) return -1;
    return ReadReceiptInteger(*settings, kind, "PatronBarcodeCharactersToShowLabel");
}

std::string FormatReceiptDate(TDateTime value, TReceiptDateFormat format)
{
    switch (format) {
    case TReceiptDateFormat::ShortDate: return TStringWizard::FormatDateTimeUTF8("ddddd", value);
    case TReceiptDateFormat::ShortDateTime: return TStringWizard::FormatDateTimeUTF8("ddddd tt", value);
    case TReceiptDateFormat::LongDate: return TStringWizard::FormatDateTimeUTF8("mmmm d, yyyy", value);
    }
    return {};
}

std::string FormatReceiptDate(TDateTime value, bool withTime)
{
    return FormatReceiptDate(value, withTime ? TReceiptDateFormat::ShortDateTime : TReceiptDateFormat::ShortDate);
}

std::string FormatLocations(const std::string& owning, const std::string& shelving, int locationsToShow)
{
    if (locationsToShow == 0) return owning;
    if (locationsToShow == 1) return shelving;
    return owning == shelving ? owning : owning + " -- " + shelving;
}

std::string FormatReceiptAmount(std::int64_t cents) { return FormatCurrencyAmount(TDecimalAmount{cents, 2}); }

}  // namespace receipt_rules

// ---------------------------------------------------------------------------

void TReceiptFormatterBase::AddStartingText(TReceiptKind kind, TReceiptLines& lines, IParameterConnection* connection)
{
    std::string heading;
    if (connection) {
        const TLocationList locations(*connection, -1);
        if (TCirculationParameters* circulation = connection->GetCirculationParameterSet()) {
            if (const TLocationItem* location = locations.FindLocation(circulation->GetLocation()))
                heading = location->SlipHeading;
        }
    }
    // An empty heading has several causes that all end here: no connection, no circulation
    // parameters, an unknown location, or a location without a heading.
    if (heading.empty()) heading = ReadReceiptString(*CreateReceiptSettings(kind), kind, "StartingText");
    receipt_rules::AddTextLines(lines, heading);
}

void TReceiptFormatterBase::AddTextAfterHeading(TReceiptLines& lines, const ICircPrintoutConfig* config)
{
    if (config) receipt_rules::AddTextLines(lines, config->GetHeadingText());
}

void TReceiptFormatterBase::AddTextBeforeEnding(TReceiptLines& lines, const ICircPrintoutConfig* config)
{
    if (config) receipt_rules::AddTextLines(lines, config->GetClosingText());
}

void TReceiptFormatterBase::AddEndingText(TReceiptKind kind, TReceiptLines& lines, const ICircPrintoutConfig* config)
{
    // An empty ending in the layout is final, unlike an empty location heading, and does not fall
    // back to the settings.
    const std::string ending =
        config ? config->GetEndingText() : ReadReceiptString(*CreateReceiptSettings(kind), kind, "EndingText");
    receipt_rules::AddTextLines(lines, ending);
}

int TReceiptFormatterBase::GetCopiesToPrint(TReceiptKind kind)
{
    return ReadReceiptInteger(*CreateReceiptSettings(kind), kind, "CopiesToPrint");
}

std::string TCircPatronBarcodeReceiptUtil::FormatPatronBarcode(const std::string& label, const std::string& barcode,
                                                               int charactersToShow)
{
    if (label.empty() || barcode.empty()) return {};
    return label + " " + receipt_rules::MaskBarcode(barcode, charactersToShow);
}

}  // namespace halvex
