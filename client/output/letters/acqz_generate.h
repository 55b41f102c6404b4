#pragma once
// The base of the generators laid out by a print template (acqz_file_parser.h):
// the letters to vendors, the slips and the requests list. The base owns the
// parsed template and writes each kind of block (head, vendor address, date,
// order number, salutation, table headings and lines, captioned fields,
// signature); a concrete generator decides the order of the blocks and
// answers, through a lookup, the text of each field name the template asks
// for. Printed letters carry no page head line.
//
// Positions are percentages of the line (0 <= left < right <= 120); a pair
// the formatter refuses stops the output with the formatter's error.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/output/letters/acqz_file_parser.h"
#include "client/output/export/format_generator.h"
#include "utilities/date_time.h"

namespace halvex {

class IVendorAddress;
class IVendorRecord;

// The text of a field name; empty prints nothing for the field. The
// caller's lambda carries what it looks in (a table line, a claim entry).
using TFieldLookup = std::function<std::string(const std::string& fieldName)>;

class TCustomAcqzFormatGenerator : public TFormatGenerator {
public:
    ~TCustomAcqzFormatGenerator() override;

    // Makes the parser; concrete generators write their blocks after it.
    void GenerateBody() override;
    // Empty: a letter's heading names no selection.
    std::string GetSelectionText() const override { return std::string(); }
    // Page headers off, then the frame's generation.
    void Generate() override;

    virtual std::unique_ptr<TAcqzFileParser> CreateParser() = 0;

    TAcqzFileParser* GetParser() const { return Parser.get(); }

    void WriteBlankLines(int count);
    void WriteTextLines(const std::vector<std::string>& values, const TPlacement& placement);
    // Bold is switched on and stays on.
    void WriteHeader();
    void WriteSalutation();
    void WriteSignature();
    // The vendor's name and address of the type (else of type 6, else none).
    void WriteVendor(IVendorRecord* vendor, int addressType);
    // Formats: "CityStateZip" (any other text too), "ZipCityState",
    // "ZipCityStateCountry", "CityStateZipCountry".
    void WriteAddress(const IVendorAddress* address, const std::string& addressFormat, bool wrap);
    // The Date section's picture ("m" read as "M") in the language's
    // locale; date 0 is today.
    void WriteDate(const std::string& languageCode, TDateTime date);
    // The date with the DateLabel section's caption, then an empty line.
    void WriteDateWithLabel(const std::string& languageCode, TDateTime date);
    void WriteEntityNumber(int number, const std::string& text);
    void WriteEntityText(const std::string& text1, const std::string& text2);
    void WriteLine(const std::string& text, int alignment, bool wrap, int left, int right);
    // 200 "-" cut to the column.
    void WriteRule(int left, int right);
    // Bold caption and plain value on one line; character counts.
    void WriteLabelledValue(const std::string& caption, const std::string& value, const TPlacement& placement);
    // As WriteLabelledValue for the value's first line; the rest wraps below.
    void WriteWrappedLabelledValue(const std::string& caption, const std::string& value, const TPlacement& placement);
    bool WriteFieldPiece(const TParseItem& field, const std::string& text);
    // Writes what fits of text in the field's column and takes it off text:
    // true when something was written and more is left.
    bool WriteColumnPiece(const TParseItem& field, std::string& text);
    // Caption and value, each wrapping in its own column; a right-to-left
    // value mirrors both columns unless the field overrides it, line by line.
    void WriteField(const TParseItem& field, const std::string& value);
    void WriteColumnHeadings(const TParseItemList& columns, bool ruleAbove);
    // The caption of the column of that name.
    static TFieldLookup GetColumnCaption(const TParseItemList& columns);
    // One table line, its columns wrapping side by side; at least one line
    // for a list that is not empty.
    void WriteColumns(const TParseItemList& columns, const TFieldLookup& lookup);
    void WriteTableRow(const TFieldLookup& lookup);
    void WriteFieldList(const TParseItemList& fields, bool ruleBelow, const TFieldLookup& lookup);
    // Skips "None"; right to left, the caption ends at the right edge and
    // the looked-up text in bold before it, even when empty.
    void WritePostTable(const TParseItemList& fields, bool rightToLeft, const TFieldLookup& lookup);
    // Ends with a rule across the line.
    void WriteRowFields(const TParseItemList& fields, const TFieldLookup& lookup);

protected:
    // The Date section's picture in the language's locale; date 0 is today.
    std::string DateText(const std::string& languageCode, TDateTime date) const;

    std::unique_ptr<TAcqzFileParser> Parser;

private:
    IPSEFormatter& Formatter() const;
    std::string DatePicture() const;
};

// The base of generators laid out from name=value lists (the vouchers).
class TAcqzFormatGenerator : public TFormatGenerator {
public:
    std::string GetSelectionText() const override { return std::string(); }
    void Generate() override;

    // The values of Prefix1, Prefix2 ... (names without regard to case) up
    // to the first empty one; "BlankLine" gives an empty line.
    void WriteNumberedLines(const std::vector<std::string>& lines, const std::string& prefix,
                            const TPlacement& placement);
    void WriteAllLines(const std::vector<std::string>& lines);
    // The picture in the system's format letters; empty: the short date.
    void WriteDateLine(const std::string& picture, const TPlacement& placement, TDateTime date);
    // As WriteLabelledValue with byte lengths, its right bound at 99 and the
    // left value at (P + C + 10) / 2.
    void WriteLabelValue(const std::string& caption, const std::string& value, const TPlacement& placement);

private:
    IPSEFormatter& Formatter() const;
};

}  // namespace halvex
