/*
 * Writes the blocks of printed letters, slips and vouchers into a formatter as pieces of text
 * placed between two positions of a line, with a line end after each line. Generate turns page
 * headers off and runs the frame, which reaches GenerateBody; for letters that makes the parser
 * whose sections give a block its blank lines, values and placement. Blocks that read the parser
 * therefore come after GenerateBody, and a formatter must be set before anything is written. Bold
 * is state of the formatter and carries over from one block to the next. The voucher base has no
 * parser and takes its lists and placements as arguments.
 */
#include "client/output/letters/acqz_generate.h"

#include <algorithm>

#include "client/output/formatters/formatter.h"
#include "client/output/letters/marc_language_date.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "utilities/bidi.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

// The ceiling of a / b for b > 0.
int CeilingOfQuotient(int a, int b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// The empty string is static because a reference is returned and a temporary would be gone before
// the caller reads it. A section without values thus reads as an empty caption, format or picture.
const std::string& FirstSectionValue(const TParseTextItem& item)
{
    static const std::string none;
    return item.Values.empty() ? none : item.Values.front();
}

std::string RuleText() { return std::string(200, '-'); }

// Changes only the ASCII letters A to Z, so FRE becomes fre and the bytes of multi-byte characters
// stay as they are.
std::string LowerCaseCode(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A bold caption and a plain value on one line; c and d are their lengths
// as the caller counts them. Right-aligned, the caption ends at rightEnd - d;
// left-aligned, the value starts at leftValueAt.
void PlaceCaptionedValue(IPSEFormatter& f, const std::string& caption, const std::string& value,
                         const TPlacement& placement, int c, int d, int rightEnd, int leftValueAt)
{
    const int p = placement.Position;
    // In each branch bold covers the caption alone and is off before the value, so the formatter
    // is plain on return, whatever it was before.
    f.SetBold(true);
    if (placement.Alignment == oaCentre) {
        // h is where the caption ends, chosen so that caption, one blank and value together sit
        // around the middle between p and 120. With p 0, c 5 and d 4 it is 5 + 60 - 5 = 60: the
        // caption fills the 5 positions up to 60 and the value starts at 61.
        const int h = c + CeilingOfQuotient(120 - p, 2) - CeilingOfQuotient(c + d + 1, 2);
        f.OutputLine(caption, oaRight, p, h);
        f.SetBold(false);
        f.OutputLine(value, oaLeft, h + 1, 120);
    } else if (placement.Alignment == oaRight) {
        // Both pieces are right-aligned, against different bounds. With rightEnd 119 and a value
        // of 4 the caption ends at 115 and the value takes the last 4 positions up to 120.
        f.OutputLine(caption, oaRight, p, rightEnd - d);
        f.SetBold(false);
        f.OutputLine(value, oaRight, p, 120);
    } else {
        f.OutputLine(caption, oaLeft, p, 120);
        f.SetBold(false);
        f.OutputLine(value, oaLeft, leftValueAt, 120);
    }
    f.NewLine();
}

// Both template bases: letters carry no page head line.
void GenerateWithoutPageHeaders(TFormatGenerator& generator)
{
    if (generator.GetFormatter()) generator.GetFormatter()->SetPrintHeaders(false);
    // The qualified name calls the frame's version directly. A plain virtual call would come back
    // to the override that called this function and recurse without end.
    generator.TFormatGenerator::Generate();
}

IPSEFormatter& StartedFormatter(const TFormatGenerator& generator)
{
    HX_ASSERT(generator.GetFormatter() != nullptr, "Formatter has not been started.");
    return *generator.GetFormatter();
}

}  // namespace

// ------------------------------------------------------------ TCustomAcqzFormatGenerator

TCustomAcqzFormatGenerator::~TCustomAcqzFormatGenerator() = default;

// Destroys the parser of an earlier run. An override calls this before it writes any block that
// reads Parser, since those blocks rely on it being set.
void TCustomAcqzFormatGenerator::GenerateBody() { Parser = CreateParser(); }

void TCustomAcqzFormatGenerator::Generate() { GenerateWithoutPageHeaders(*this); }

IPSEFormatter& TCustomAcqzFormatGenerator::Formatter() const { return StartedFormatter(*this); }

void TCustomAcqzFormatGenerator::WriteBlankLines(int count)
{
    IPSEFormatter& f = Formatter();
    for (int i = 0; i < count; ++i) {
        f.NewLine();
        UpdateProgress();
    }
}

void TCustomAcqzFormatGenerator::WriteTextLines(const std::vector<std::string>& values, const TPlacement& placement)
{
    IPSEFormatter& f = Formatter();
    for (const std::string& value : values) {
        // An empty value skips the text but not the line end, so a template gets a blank line from
        // it.
        if (!value.empty()) f.OutputLine(value, placement.Alignment, placement.Position, 120);
        f.NewLine();
        UpdateProgress();
    }
}

// No step here turns bold off again, so what follows prints bold until a block such as WriteDate
// resets it.
void TCustomAcqzFormatGenerator::WriteHeader()
{
    Formatter().SetBold(true);
    UpdateProgress();
    WriteBlankLines(Parser->Header.LinesDown);
    WriteTextLines(Parser->Header.Values, Parser->Header.Placement);
}

void TCustomAcqzFormatGenerator::WriteSalutation()
{
    Formatter().SetBold(true);
    UpdateProgress();
    WriteBlankLines(Parser->Salutation.LinesDown);
    WriteTextLines(Parser->Salutation.Values, Parser->Salutation.Placement);
    Formatter().NewLine();
    UpdateProgress();
}

void TCustomAcqzFormatGenerator::WriteSignature()
{
    Formatter().SetBold(true);
    UpdateProgress();
    WriteBlankLines(Parser->Signature.LinesDown);
    WriteTextLines(Parser->Signature.Values, Parser->Signature.Placement);
}

void TCustomAcqzFormatGenerator::WriteLine(const std::string& text, int alignment, bool wrap, int left, int right)
{
    IPSEFormatter& f = Formatter();
    if (wrap) f.OutputStringWithWrap(text, alignment, left, right);
    else f.OutputLine(text, alignment, left, right);
    f.NewLine();
}

void TCustomAcqzFormatGenerator::WriteRule(int left, int right)
{
    Formatter().OutputLine(RuleText(), oaLeft, left, right);
    Formatter().NewLine();
    UpdateProgress();
}

void TCustomAcqzFormatGenerator::WriteVendor(IVendorRecord* vendor, int addressType)
{
    const TParseTextItem& section = Parser->Vendor;
    WriteBlankLines(section.LinesDown);
    std::string format = FirstSectionValue(section);
    bool wrap = false;
    // The section's format may carry WordWrap in front of the layout name. Those 8 characters are
    // cut off so that WriteAddress compares the bare name: WordWrapCityStateZip means wrapping on
    // and CityStateZip.
    if (format.rfind("WordWrap", 0) == 0) {
        wrap = true;
        format = format.substr(8);
    }
    // Without a vendor the block ends after the section's blank lines, with no closing empty line.
    if (!vendor) return;
    WriteLine(vendor->GetName(), section.Placement.Alignment, wrap, section.Placement.Position, 100);
    UpdateProgress();
    const IVendorAddress* address = vendor->FindAddressOfType(addressType);
    if (!address) address = vendor->FindAddressOfType(6);
    WriteAddress(address, format, wrap);
    Formatter().NewLine();
    UpdateProgress();
}

// Empty address lines are dropped, but the city line is written for any address, and the two
// formats with Country write the country line even when it is empty.
void TCustomAcqzFormatGenerator::WriteAddress(const IVendorAddress* address, const std::string& addressFormat,
                                              bool wrap)
{
    if (!address) return;
    const TPlacement& placement = Parser->Vendor.Placement;
    const auto line = [&](const std::string& text) {
        WriteLine(text, placement.Alignment, wrap, placement.Position, 100);
        UpdateProgress();
    };
    for (const std::string& text : {address->GetAddressLine1(), address->GetAddressLine2(), address->GetAddressLine3()})
        if (!text.empty()) line(text);
    const std::string cityState = address->GetCity() + " " + address->GetState();
    if (addressFormat == "ZipCityState" || addressFormat == "ZipCityStateCountry")
        line(address->GetPostalCode() + " " + cityState);
    else line(cityState + " " + address->GetPostalCode());
    if (addressFormat == "ZipCityStateCountry" || addressFormat == "CityStateZipCountry") line(address->GetCountry());
}

std::string TCustomAcqzFormatGenerator::DatePicture() const
{
    std::string picture = FirstSectionValue(Parser->Date);
    // Templates may write the month in either case: d mmmm yyyy becomes d MMMM yyyy. Without a
    // value in the Date section the picture stays empty.
    std::replace(picture.begin(), picture.end(), 'm', 'M');
    return picture;
}

std::string TCustomAcqzFormatGenerator::DateText(const std::string& languageCode, TDateTime date) const
{
    return TMARCLanguageDateInterpreter(LowerCaseCode(languageCode), date, DatePicture()).DateText;
}

void TCustomAcqzFormatGenerator::WriteDate(const std::string& languageCode, TDateTime date)
{
    const TParseTextItem& section = Parser->Date;
    WriteBlankLines(section.LinesDown);
    IPSEFormatter& f = Formatter();
    f.SetBold(false);
    f.OutputLine(DateText(languageCode, date), section.Placement.Alignment, section.Placement.Position, 120);
    f.NewLine();
    UpdateProgress();
}

void TCustomAcqzFormatGenerator::WriteDateWithLabel(const std::string& languageCode, TDateTime date)
{
    // Two sections work together: blank lines and picture come from Date, caption and placement
    // from DateLabel.
    WriteBlankLines(Parser->Date.LinesDown);
    WriteLabelledValue(FirstSectionValue(Parser->DateLabel), DateText(languageCode, date), Parser->DateLabel.Placement);
    Formatter().NewLine();
    UpdateProgress();
}

void TCustomAcqzFormatGenerator::WriteEntityNumber(int number, const std::string& text)
{
    WriteEntityText(std::to_string(number), text);
}

void TCustomAcqzFormatGenerator::WriteEntityText(const std::string& text1, const std::string& text2)
{
    WriteBlankLines(Parser->EntityID.LinesDown);
    const std::string value = text2.empty() ? text1 : text1 + ", " + text2;
    WriteLabelledValue(FirstSectionValue(Parser->EntityID), value, Parser->EntityID.Placement);
}

void TCustomAcqzFormatGenerator::WriteLabelledValue(const std::string& caption, const std::string& value,
                                                    const TPlacement& placement)
{
    // Counting characters gives an accented letter one position. The bounds leave one position
    // free between the two texts: a caption of 5 at position 10 puts a left-aligned value at 16.
    const int c = TStringWizard::UTF8CharCount(caption);
    const int d = TStringWizard::UTF8CharCount(value);
    PlaceCaptionedValue(Formatter(), caption, value, placement, c, d, 119, placement.Position + c + 1);
    UpdateProgress();
}

void TCustomAcqzFormatGenerator::WriteWrappedLabelledValue(const std::string& caption, const std::string& value,
                                                           const TPlacement& placement)
{
    IPSEFormatter& f = Formatter();
    // The extent is held between 0 and the length of value, so substr gets a start it accepts. An
    // extent of 0 leaves the caption alone on the first line and sends the whole value below.
    const size_t n =
        std::min(value.size(), static_cast<size_t>(std::max(0, f.MaxWordExtent(value, int(caption.size()) + 1, 120))));
    WriteLabelledValue(caption, TFormatter::WithoutTrailingBlanks(value.substr(0, n)), placement);
    const std::string rest = value.substr(n);
    if (rest.empty()) return;
    f.OutputStringWithWrap(rest, placement.Alignment, placement.Position, 120);
    f.NewLine();
    UpdateProgress();
}

bool TCustomAcqzFormatGenerator::WriteFieldPiece(const TParseItem& field, const std::string& text)
{
    if (text.empty()) return false;
    Formatter().OutputLine(text, oaLeft, field.Left, field.Right);
    return true;
}

bool TCustomAcqzFormatGenerator::WriteColumnPiece(const TParseItem& field, std::string& text)
{
    if (text.empty()) return false;
    int n = Formatter().MaxWordExtent(text, field.Left, field.Right);
    // A column that takes nothing would never end.
    if (n <= 0 || static_cast<size_t>(n) > text.size()) n = static_cast<int>(text.size());
    // Trailing blanks are trimmed from the printed piece only, while all n bytes are erased from
    // text, so the blank at a break is consumed and not printed.
    const bool written = WriteFieldPiece(field, TFormatter::WithoutTrailingBlanks(text.substr(0, size_t(n))));
    text.erase(0, size_t(n));
    return written && !text.empty();
}

void TCustomAcqzFormatGenerator::WriteField(const TParseItem& field, const std::string& value)
{
    IPSEFormatter& f = Formatter();
    std::string caption = field.Caption;
    std::string rest = value;
    bool more = true;
    while (more) {
        // Direction is judged anew for each line from what is left of the value, so a value of
        // mixed text can change sides midway. With bounds 0 and 30 the caption column is 0 to 30
        // and the value column 30 to 100; mirrored they are 72 to 120 and 0 to 70.
        const bool mirrored = GetTextDirection(rest) == tdRightToLeft && !field.LeftToRightOverride;
        const TParseItem captionColumn("", "", mirrored ? 102 - field.Right : field.Left, mirrored ? 120 : field.Right);
        const TParseItem valueColumn("", "", mirrored ? field.Left : field.Right, mirrored ? 100 - field.Right : 100);
        f.SetBold(true);
        const bool moreCaption = WriteColumnPiece(captionColumn, caption);
        f.SetBold(false);
        const bool moreValue = WriteColumnPiece(valueColumn, rest);
        f.NewLine();
        UpdateProgress();
        more = moreCaption || moreValue;
    }
}

// The returned lambda refers to columns and must not outlive the list; WriteColumnHeadings uses it
// at once. An unknown name gives an empty text.
TFieldLookup TCustomAcqzFormatGenerator::GetColumnCaption(const TParseItemList& columns)
{
    return [&columns](const std::string& name) {
        for (const auto& column : columns)
            if (column->FieldName == name) return column->Caption;
        return std::string();
    };
}

void TCustomAcqzFormatGenerator::WriteColumns(const TParseItemList& columns, const TFieldLookup& lookup)
{
    if (columns.empty()) return;
    std::vector<std::string> texts;
    // The lookup runs once per column before anything is printed; the texts are then used up piece
    // by piece under the column's index.
    for (const auto& column : columns) texts.push_back(lookup(column->FieldName));
    bool more = true;
    while (more) {
        more = false;
        // All columns are tried on each line, without an early exit, because a column with text
        // left has to print beside the others.
        for (size_t i = 0; i < columns.size(); ++i)
            if (WriteColumnPiece(*columns[i], texts[i])) more = true;
        Formatter().NewLine();
        UpdateProgress();
    }
}

void TCustomAcqzFormatGenerator::WriteColumnHeadings(const TParseItemList& columns, bool ruleAbove)
{
    Formatter().SetBold(true);
    // The rule spans from the first column's left to the last column's right, which expects the
    // list in order from left to right.
    const int left = columns.empty() ? 0 : columns.front()->Left;
    const int right = columns.empty() ? 100 : columns.back()->Right;
    if (ruleAbove) WriteRule(left, right);
    WriteColumns(columns, GetColumnCaption(columns));
    WriteRule(left, right);
    Formatter().SetBold(false);
}

void TCustomAcqzFormatGenerator::WriteTableRow(const TFieldLookup& lookup)
{
    WriteColumns(Parser->TableColumns, lookup);
}

void TCustomAcqzFormatGenerator::WriteFieldList(const TParseItemList& fields, bool ruleBelow,
                                                const TFieldLookup& lookup)
{
    // The leading blank line drops out with an empty list, but the rule below does not: it then
    // runs from 0 to 100.
    if (!fields.empty()) {
        Formatter().NewLine();
        UpdateProgress();
    }
    for (const auto& field : fields) {
        const std::string text = lookup(field->FieldName);
        if (!text.empty()) WriteField(*field, text);
        UpdateProgress();
    }
    if (ruleBelow) WriteRule(fields.empty() ? 0 : fields.front()->Left, 100);
}

void TCustomAcqzFormatGenerator::WritePostTable(const TParseItemList& fields, bool rightToLeft,
                                                const TFieldLookup& lookup)
{
    if (!fields.empty()) {
        Formatter().NewLine();
        UpdateProgress();
    }
    for (const auto& field : fields) {
        const std::string text = lookup(field->FieldName);
        // The roles are swapped here: the looked-up text goes in as the bold caption and the
        // field's caption as the value that may wrap.
        if (rightToLeft) WriteWrappedLabelledValue(text, field->Caption, TPlacement{oaRight, 0});
        else if (!text.empty() && text != "None") WriteField(*field, text);
        UpdateProgress();
    }
}

void TCustomAcqzFormatGenerator::WriteRowFields(const TParseItemList& fields, const TFieldLookup& lookup)
{
    if (!fields.empty()) {
        Formatter().NewLine();
        UpdateProgress();
    }
    for (const auto& field : fields) {
        const std::string text = lookup(field->FieldName);
        if (!text.empty()) WriteField(*field, text);
        UpdateProgress();
    }
    WriteRule(0, 100);
}

// ------------------------------------------------------------ TAcqzFormatGenerator

void TAcqzFormatGenerator::Generate() { GenerateWithoutPageHeaders(*this); }

IPSEFormatter& TAcqzFormatGenerator::Formatter() const { return StartedFormatter(*this); }

void TAcqzFormatGenerator::WriteNumberedLines(const std::vector<std::string>& lines, const std::string& prefix,
                                              const TPlacement& placement)
{
    IPSEFormatter& f = Formatter();
    // The first name without a value ends the list, so with only Prefix1 and Prefix3 given,
    // Prefix3 is not reached. That is why a blank line needs the word BlankLine.
    for (int n = 1;; ++n) {
        const std::string value = TStringWizard::ValueOfName(lines, prefix + std::to_string(n));
        if (value.empty()) break;
        if (value != "BlankLine") f.OutputLine(value, placement.Alignment, placement.Position, 120);
        f.NewLine();
        UpdateProgress();
    }
}

void TAcqzFormatGenerator::WriteAllLines(const std::vector<std::string>& lines)
{
    IPSEFormatter& f = Formatter();
    f.NewLine();
    UpdateProgress();
    // The lines print plain whatever an earlier block left on. An empty list still gives the line
    // ends before and after it.
    f.SetBold(false);
    for (const std::string& line : lines) {
        f.OutputLine(line, oaLeft, 0, 120);
        f.NewLine();
        UpdateProgress();
    }
    f.NewLine();
    UpdateProgress();
}

void TAcqzFormatGenerator::WriteDateLine(const std::string& picture, const TPlacement& placement, TDateTime date)
{
    IPSEFormatter& f = Formatter();
    f.SetBold(false);
    // An empty picture becomes ddddd here, whereas a letter's date passes it on empty and prints
    // no text.
    const std::string text = TStringWizard::FormatDateTimeUTF8(picture.empty() ? "ddddd" : picture, date);
    f.OutputLine(text, placement.Alignment, placement.Position, 120);
    f.NewLine();
    UpdateProgress();
}

void TAcqzFormatGenerator::WriteLabelValue(const std::string& caption, const std::string& value,
                                           const TPlacement& placement)
{
    // A multi-byte character counts more than once here, so the same texts can land on other
    // positions than in WriteLabelledValue.
    const int c = static_cast<int>(caption.size());
    const int d = static_cast<int>(value.size());
    PlaceCaptionedValue(Formatter(), caption, value, placement, c, d, 99, (placement.Position + c + 10) / 2);
    UpdateProgress();
}

}  // namespace halvex
