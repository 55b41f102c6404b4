#pragma once
// What every receipt and slip formatter shares: the heading, the free texts
// of the server's layout around the body, the ending text, the number of
// copies, and the rules of the body lines (text splitting, labelled lines,
// titles, masked patron barcodes, dates, locations and amounts). The
// formatters of each kind add their body operations on top; they know
// nothing of printing.
//
// A receipt is built in this order: the kind's printout configuration (may
// be nullptr: the user's settings then hold everywhere), AddStartingText,
// AddTextAfterHeading, the body, AddTextBeforeEnding, AddEndingText; then
// PrintReceiptLines with GetCopiesToPrint copies, or a TReceiptBuffer.

#include <cstdint>
#include <string>
#include <vector>

#include "client/circ/receipts/circ_printout_config.h"
#include "client/circ/receipts/receipt_settings.h"
#include "utilities/date_time.h"

namespace halvex {

class IParameterConnection;

using TReceiptLines = std::vector<std::string>;

namespace receipt_rules {

inline constexpr int TitleWidth = 40;
inline constexpr int TitleLineCount = 3;

// Appends text split at CR LF: a final CR LF adds no empty line, "\r\n"
// alone gives one empty line.
void AddTextLines(TReceiptLines& lines, const std::string& text);
// Label, a blank and the value; left out for an empty label (a label of
// blanks prints) and, unless keepEmptyValue, for an empty value.
void AddLabelledLine(TReceiptLines& lines, const std::string& label, const std::string& value,
                     bool keepEmptyValue = false);
// Words joined into lines of at most width characters (UTF-8 code points);
// a longer word is cut, so every line holds something.
std::vector<std::string> WrapCharacters(const std::string& text, int width);
// Label + " " + title wrapped at 40 characters, at most three lines, the
// second and third between two blanks on each side. Nothing for an empty
// label or title.
void AddTitleLines(TReceiptLines& lines, const std::string& label, const std::string& title);
// The barcode with all but its last count characters as "*"; -1 shows it
// whole.
std::string MaskBarcode(const std::string& barcode, int count);
// How many characters of a patron barcode to show (-1: all): the layout's
// switch and count, else the kind's settings.
int PatronBarcodeCharactersToShow(const ICircPrintoutConfig* config, TReceiptKind kind);

enum class TReceiptDateFormat {
    ShortDate,      // "ddddd"
    ShortDateTime,  // "ddddd tt"
    LongDate,       // "mmmm d, yyyy"
};
std::string FormatReceiptDate(TDateTime value, TReceiptDateFormat format);
// The short date, with the long time when withTime.
std::string FormatReceiptDate(TDateTime value, bool withTime);
// 0 the owning location, 1 the shelving location, any other value both
// (" -- " between them when they differ).
std::string FormatLocations(const std::string& owning, const std::string& shelving, int locationsToShow);
// An amount in hundredths in the default currency's format.
std::string FormatReceiptAmount(std::int64_t cents);

}  // namespace receipt_rules

// The shared operations of one kind.
class TReceiptFormatterBase {
public:
    // The receipt heading of the connection's current circulation location
    // (column 8 of its row of general parameter 2), else StartingText.
    static void AddStartingText(TReceiptKind kind, TReceiptLines& lines, IParameterConnection* connection);
    // The layout's heading text; nothing without a layout.
    static void AddTextAfterHeading(TReceiptLines& lines, const ICircPrintoutConfig* config);
    // The layout's closing text; nothing without a layout.
    static void AddTextBeforeEnding(TReceiptLines& lines, const ICircPrintoutConfig* config);
    // The layout's ending text (none when empty there), else EndingText.
    static void AddEndingText(TReceiptKind kind, TReceiptLines& lines, const ICircPrintoutConfig* config);
    // CopiesToPrint of the kind's section (default 1), layout or not.
    static int GetCopiesToPrint(TReceiptKind kind);
};

// The formatters of the eight kinds, used through class functions only.
template <TReceiptKind Kind>
class TReceiptKindFormatter {
public:
    static constexpr TReceiptKind ReceiptKind = Kind;
    static void AddStartingText(TReceiptLines& lines, IParameterConnection* connection)
    {
        TReceiptFormatterBase::AddStartingText(Kind, lines, connection);
    }
    static void AddTextAfterHeading(TReceiptLines& lines, const ICircPrintoutConfig* config)
    {
        TReceiptFormatterBase::AddTextAfterHeading(lines, config);
    }
    static void AddTextBeforeEnding(TReceiptLines& lines, const ICircPrintoutConfig* config)
    {
        TReceiptFormatterBase::AddTextBeforeEnding(lines, config);
    }
    static void AddEndingText(TReceiptLines& lines, const ICircPrintoutConfig* config)
    {
        TReceiptFormatterBase::AddEndingText(Kind, lines, config);
    }
    static int GetCopiesToPrint() { return TReceiptFormatterBase::GetCopiesToPrint(Kind); }
};

// The kinds, with their body operations: ckout_receipt_formatter.h,
// ckin_receipt_formatter.h, checkin_slip_formatters.h and
// fine_receipt_formatter.h.

class TCircPatronBarcodeReceiptUtil {
public:
    // Label, a blank and the masked barcode (count -1: whole); empty for an
    // empty label or barcode.
    static std::string FormatPatronBarcode(const std::string& label, const std::string& barcode, int charactersToShow);
};

}  // namespace halvex
