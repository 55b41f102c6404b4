/*
 * Reads a letter template and turns its marked sections into text blocks and lists of captioned,
 * positioned items. A parser's constructor loads the file first, directly or through
 * ParsePostTableFields, then names the marker pairs it wants. Locate searches the whole file for
 * each pair, so the order of sections in a template is free, but a pair that is asked for and
 * missing throws. Inside a section the lines are name=value, and the section methods differ in
 * which names they treat as settings rather than items. An empty template leaves the parser
 * without items and does not throw.
 */
#include "client/output/letters/acqz_file_parser.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <optional>
#include <sstream>

#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

std::string TemplateLineName(const std::string& line)
{
    // The first '=' splits the line: "Signature1=a=b" has the name "Signature1" and the value
    // "a=b". A line without one has an empty name, which is how the section loops pass over the
    // marker lines they include.
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TemplateLineValue(const std::string& line)
{
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

bool IsTemplateComment(const std::string& name) { return name.rfind("**", 0) == 0; }

// Leading blanks, a sign and decimal digits to the end; fallback otherwise.
int32_t TemplateInteger(const std::string& text, int32_t fallback)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return fallback;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
        value = value * 10 + (text[i] - '0');
        // Stops long before long long could overflow, yet lets 2147483648 through, because
        // "-2147483648" is a valid int32_t. Without the minus sign that value is turned down by
        // the range check below.
        if (value > static_cast<long long>(INT_MAX) + 1) return fallback;
    }
    value = negative ? -value : value;
    return value < INT_MIN || value > INT_MAX ? fallback : static_cast<int32_t>(value);
}

bool IsMarkerLine(const std::string& a, const std::string& b)
{
    // The whole line has to match apart from case; a trailing blank after a marker makes it
    // unknown.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The file's lines; CR LF, LF and CR each end one.
std::optional<std::vector<std::string>> ReadTemplateLines(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    std::string path = name;
    if (name.front() != '/') {
        const std::optional<std::string> found = ResolveDataPath(name);
        if (!found) return std::nullopt;
        path = *found;
    }
    // Binary mode keeps the CR characters, which the loop below has to see.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair is taken as one break by stepping over the LF. "a\r\n\nb" gives "a", an
        // empty line and "b".
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a break still counts; a file that ends in a break gets no extra empty
    // line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

void TParseTextItem::Clear()
{
    Values.clear();
    LinesDown = 0;
    Placement = TPlacement{};
    // An item reused with this flag still set would be right-aligned by its next PercentOver line.
    RightToLeft = false;
}

TParseItem::TParseItem(const std::string& line, bool leftToRightOverride)
    : FieldName(TemplateLineName(line)), LeftToRightOverride(leftToRightOverride)
{
    const std::string value = TemplateLineValue(line);
    std::string rest;
    // The caption ends at the first comma and exactly two entries must follow. "Title=Name:,5,40"
    // gives the field Title, the caption "Name:", Left 5 and Right 40. A caption with a comma of
    // its own leaves three entries and throws, while an entry that is no whole number just becomes
    // -1.
    if (const size_t comma = value.find(','); comma != std::string::npos) {
        Caption = value.substr(0, comma);
        rest = value.substr(comma + 1);
    }
    const std::vector<std::string> entries = TStringWizard::SplitCommaText(rest);
    if (entries.size() != 2) throw Exception("Invalid format specified.");
    Left = TemplateInteger(entries[0], -1);
    Right = TemplateInteger(entries[1], -1);
}

TParseItem::TParseItem(std::string fieldName, std::string caption, int32_t left, int32_t right,
                       bool leftToRightOverride)
    : Caption(std::move(caption)),
      Left(left),
      Right(right),
      FieldName(std::move(fieldName)),
      LeftToRightOverride(leftToRightOverride)
{}

TAcqzFileParser::~TAcqzFileParser() = default;

// Looks through the whole template, not a single section.
std::string TAcqzFileParser::GetValue(const std::string& name) const { return TStringWizard::ValueOfName(Lines, name); }

bool TAcqzFileParser::Load(const std::string& path, const std::string& fallbackPath)
{
    std::optional<std::vector<std::string>> lines = ReadTemplateLines(path);
    // The fallback is read when the first file cannot be found or opened. A first file that opens
    // but is empty is accepted as it is: Load answers false, and the constructors stop before
    // Locate would throw for its missing markers.
    if (!lines) {
        lines = ReadTemplateLines(fallbackPath);
        if (!lines) throw EFileError("Cannot open file \"" + fallbackPath + "\"");
        UsedFallback = true;
    }
    Lines = std::move(*lines);
    if (Lines.empty()) return false;
    // A byte order mark left in place would keep a marker on the first line from matching.
    Lines.front() = TStringWizard::StripUTF8BOM(Lines.front());
    return true;
}

void TAcqzFileParser::Locate(const std::string& beginMarker, const std::string& endMarker, size_t& begin,
                             size_t& end) const
{
    const auto find = [this](const std::string& marker) {
        for (size_t i = 0; i < Lines.size(); ++i)
            if (IsMarkerLine(Lines[i], marker)) return std::optional<size_t>(i);
        return std::optional<size_t>();
    };
    // The first match of each marker counts, and the end has to lie below the begin. The caller's
    // begin and end are set after this check, so they stay unchanged when it throws.
    const std::optional<size_t> b = find(beginMarker), e = find(endMarker);
    if (!b || !e || *b >= *e) throw Exception("Invalid metadata format specified.");
    begin = *b;
    end = *e;
}

void TAcqzFileParser::ParseTextSection(const std::string& beginMarker, const std::string& endMarker,
                                       TParseTextItem& item, const std::string& valueKey)
{
    size_t begin = 0, end = 0;
    Locate(beginMarker, endMarker, begin, end);
    for (size_t i = begin; i <= end; ++i) {
        const std::string name = TemplateLineName(Lines[i]);
        if (IsTemplateComment(name)) continue;
        const std::string value = TemplateLineValue(Lines[i]);
        // A prefix test, so "HeaderStrings1" and "HeaderStrings2" both add to the key
        // "HeaderStrings". Values keep the order of the lines, whatever their numbers, and an
        // empty value is added as an empty line.
        if (name.rfind(valueKey, 0) == 0) {
            item.Values.push_back(value);
        } else if (name == "PercentOver") {
            // Only a "BeginRTL" above it right-aligns the block.
            item.Placement.Alignment = item.RightToLeft ? 1 : 0;
            // An empty value keeps the position as it was; one that is no number sets 0.
            if (!value.empty()) item.Placement.Position = TemplateInteger(value, 0);
        } else if (name == "LinesDown") {
            item.LinesDown = TemplateInteger(value, 0);
        } else if (name == "BeginRTL") {
            // This tests the name, so the line needs an '=' ("BeginRTL=") to be recognised.
            item.RightToLeft = true;
        }
    }
}

void TAcqzFileParser::ParseColumnSection(const std::string& beginMarker, const std::string& endMarker,
                                         TParseItemList& list)
{
    size_t begin = 0, end = 0;
    Locate(beginMarker, endMarker, begin, end);
    for (size_t i = begin; i <= end; ++i) {
        const std::string name = TemplateLineName(Lines[i]);
        // Every named line that is no comment has to be a valid item here: TParseItem throws on a
        // setting such as "LinesDown=2".
        if (!name.empty() && !IsTemplateComment(name)) list.push_back(std::make_unique<TParseItem>(Lines[i], false));
    }
}

void TAcqzFileParser::ParseRowSection(const std::string& beginMarker, const std::string& endMarker,
                                      TParseItemList& list)
{
    size_t begin = 0, end = 0;
    Locate(beginMarker, endMarker, begin, end);
    bool leftToRight = false;
    for (size_t i = begin; i <= end; ++i) {
        // Compared as a whole line, case included and without an '='. It holds for the items below
        // it up to the section's end; nothing switches it back.
        if (Lines[i] == "BeginRowLRO") {
            leftToRight = true;
            continue;
        }
        const std::string name = TemplateLineName(Lines[i]);
        if (!name.empty() && !IsTemplateComment(name))
            list.push_back(std::make_unique<TParseItem>(Lines[i], leftToRight));
    }
}

void TAcqzFileParser::ParseFieldSection(const std::string& beginMarker, const std::string& endMarker,
                                        TParseTextItem& textItem, TParseItemList& list)
{
    size_t begin = 0, end = 0;
    Locate(beginMarker, endMarker, begin, end);
    for (size_t i = begin; i <= end; ++i) {
        const std::string name = TemplateLineName(Lines[i]);
        if (name.empty() || IsTemplateComment(name)) continue;
        // Settings go first and the derived parser's TakeFieldLine next. A line that one of them
        // takes must not reach TParseItem, which would demand a caption and two positions of it.
        if (name == "BeginRTL") textItem.RightToLeft = true;
        else if (name == "LinesDown") textItem.LinesDown = TemplateInteger(TemplateLineValue(Lines[i]), 0);
        else if (!TakeFieldLine(name, Lines[i], list)) list.push_back(std::make_unique<TParseItem>(Lines[i], false));
    }
}

void TAcqzFileParser::ParsePostTableFields(const std::string& path, const std::string& fallbackPath)
{
    if (Load(path, fallbackPath)) ParseFieldSection("BeginPostTable", "EndPostTable", PostTableText, PostTable);
}

TAcqzNormalFileParser::TAcqzNormalFileParser(const std::string& path, bool withLocations, bool withVolumes,
                                             const std::string& fallbackPath)
{
    if (!Load(path, fallbackPath)) return;
    ParseTextSection("BeginHeader", "EndHeader", Header, "HeaderStrings");
    ParseTextSection("BeginVendor", "EndVendor", Vendor, "VendorFormat");
    ParseTextSection("BeginDate", "EndDate", Date, "DateFormat");
    ParseTextSection("BeginEntityID", "EndEntityID", EntityID, "EntityID");
    ParseTextSection("BeginSalutation", "EndSalutation", Salutation, "Salutation");
    ParseRowSection("BeginPreTable", "EndPreTable", PreTable);
    ParseColumnSection("BeginTableColumns", "EndTableColumns", TableColumns);
    // The markers of these two tables are looked up on request, so a template without them loads
    // as long as the flags are false.
    if (withVolumes) ParseColumnSection("BeginVolumeTableColumns", "EndVolumeTableColumns", VolumeTableColumns);
    if (withLocations)
        ParseColumnSection("BeginLocationsTableColumns", "EndLocationsTableColumns", LocationsTableColumns);
    ParseRowSection("BeginTableRows", "EndTableRows", TableRows);
    ParseColumnSection("BeginPostTableColumns", "EndPostTableColumns", PostTableColumns);
    ParseRowSection("BeginPostTable", "EndPostTable", PostTable);
    ParseTextSection("BeginSignature", "EndSignature", Signature, "Signature");
}

TAcqzDistributionFileParser::TAcqzDistributionFileParser(const std::string& path, const std::string& fallbackPath)
{
    if (!Load(path, fallbackPath)) return;
    ParseRowSection("BeginTableRows", "EndTableRows", TableRows);
    ParseRowSection("BeginPreTable", "EndPreTable", PreTable);
    ParseColumnSection("BeginTableColumns", "EndTableColumns", TableColumns);
}

TAcqzReceiptReportFileParser::TAcqzReceiptReportFileParser(const std::string& path, const std::string& fallbackPath)
{
    if (!Load(path, fallbackPath)) return;
    ParseTextSection("BeginHeader", "EndHeader", Header, "HeaderStrings");
    ParseTextSection("BeginVendor", "EndVendor", Vendor, "VendorFormat");
    ParseTextSection("BeginSalutation", "EndSalutation", Salutation, "Salutation");
    ParseRowSection("BeginPreTable", "EndPreTable", PreTable);
    ParseColumnSection("BeginTableColumns", "EndTableColumns", TableColumns);
    ParseRowSection("BeginTableRows", "EndTableRows", TableRows);
    ParseRowSection("BeginPostTable", "EndPostTable", PostTable);
}

TAcqzInvoiceFileParser::TAcqzInvoiceFileParser(const std::string& path, const std::string& fallbackPath)
{
    if (!Load(path, fallbackPath)) return;
    ParseTextSection("BeginHeader", "EndHeader", Header, "HeaderStrings");
    ParseTextSection("BeginVendor", "EndVendor", Vendor, "VendorFormat");
    ParseTextSection("BeginDate", "EndDate", Date, "DateFormat");
    ParseTextSection("BeginEntityID", "EndEntityID", EntityID, "EntityID");
    ParseTextSection("BeginInvoiceDate", "EndInvoiceDate", DateLabel, "DateLabel");
    ParseRowSection("BeginPreTable", "EndPreTable", PreTable);
    ParseColumnSection("BeginTableColumns", "EndTableColumns", TableColumns);
    // Required here, unlike in TAcqzNormalFileParser, where a flag decides.
    ParseColumnSection("BeginLocationsTableColumns", "EndLocationsTableColumns", LocationsTableColumns);
    ParseRowSection("BeginTableRows", "EndTableRows", TableRows);
    ParseColumnSection("BeginPostTableColumns", "EndPostTableColumns", PostTableColumns);
    ParseRowSection("BeginPostTable", "EndPostTable", PostTable);
}

namespace {

TReceiptEnrichedFieldsHandlerFactory& EnrichedFieldsHandlerFactory()
{
    // Built on first use, so a factory can be registered even during static initialization of
    // another source file.
    static TReceiptEnrichedFieldsHandlerFactory factory;
    return factory;
}

}  // namespace

void SetReceiptEnrichedFieldsHandlerFactory(TReceiptEnrichedFieldsHandlerFactory factory)
{
    EnrichedFieldsHandlerFactory() = std::move(factory);
}

IReceiptEnrichedFieldsHandlerPtr CreateReceiptEnrichedFieldsHandler()
{
    const auto& factory = EnrichedFieldsHandlerFactory();
    // With no factory registered the result is nullptr, which TAcqzReceiptFileParser accepts as
    // its handler.
    return factory ? factory() : nullptr;
}

TAcqzReceiptFileParser::TAcqzReceiptFileParser(const std::string& path, const IXarPrintReceipt* receiptData,
                                               const std::string& fallbackPath, IReceiptEnrichedFieldsHandler* handler)
    : ReceiptData(receiptData), handler_(handler)
{
    if (!Load(path, fallbackPath)) return;
    ParseTextSection("BeginDate", "EndDate", Date, "DateFormat");
    ParseTextSection("BeginReceiptDate", "EndReceiptDate", DateLabel, "DateLabel");
    // Runs in this class's own constructor body, so the call to TakeFieldLine reaches the version
    // below; ReceiptData and handler_, which it uses, are already set.
    ParseFieldSection("BeginPostTable", "EndPostTable", PostTableText, PostTable);
}

bool TAcqzReceiptFileParser::TakeFieldLine(const std::string& name, const std::string& line, TParseItemList& list)
{
    if (name != "EnrichedFields") return false;
    // Without a handler the line is dropped but still reported as taken, as its value need not
    // have the form of an item.
    if (handler_) handler_->AddEnrichedFieldItems(ReceiptData, list, TemplateLineValue(line));
    return true;
}

TAcqzReceiptQelFileParser::TAcqzReceiptQelFileParser(const std::string& path, const std::string& fallbackPath)
{
    ParsePostTableFields(path, fallbackPath);
}

TAcqzBindingSlipQelFileParser::TAcqzBindingSlipQelFileParser(const std::string& path, const std::string& fallbackPath)
{
    ParsePostTableFields(path, fallbackPath);
}

TAcqzPurchaseRequestFileParser::TAcqzPurchaseRequestFileParser(const std::string& path, const std::string& fallbackPath)
{
    ParsePostTableFields(path, fallbackPath);
}

TAcqzRequestFileParser::TAcqzRequestFileParser(const std::string& path, const std::string& fallbackPath)
{
    if (!Load(path, fallbackPath)) return;
    // The four sections share PostTableText. A BeginRTL in one of them holds for all, and the last
    // LinesDown read wins: 2 in the view and 4 in the post table leave 4.
    ParseFieldSection("BeginView", "EndView", PostTableText, View);
    ParseFieldSection("BeginAuthorTitle", "EndAuthorTitle", PostTableText, AuthorTitle);
    ParseFieldSection("BeginRequestCount", "EndRequestCount", PostTableText, RequestCount);
    ParseFieldSection("BeginPostTable", "EndPostTable", PostTableText, PostTable);
}

TAcqzNoticesFileParser::TAcqzNoticesFileParser(const std::string& path, const std::string& fallbackPath)
{
    if (!Load(path, fallbackPath)) return;
    ParseTextSection("BeginLocation", "EndLocation", Location, "LocationFormat");
    ParseTextSection("BeginVendor", "EndVendor", Vendor, "VendorFormat");
    ParseTextSection("BeginDate", "EndDate", Date, "DateFormat");
    ParseTextSection("BeginEntityID", "EndEntityID", EntityID, "EntityID");
    ParseTextSection("BeginSalutation", "EndSalutation", Salutation, "Salutation");
    // Read as fields and not as rows, so LinesDown and BeginRTL lines set PostTableText instead of
    // being parsed as items.
    ParseFieldSection("BeginPostTable", "EndPostTable", PostTableText, PostTable);
}

std::string TemplatePath(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    // Cuts at the last slash of either kind, so no directory part remains: "a/b\\c.txt" gives
    // "c.txt", and a name ending in a slash gives an empty text.
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base == "." || base == "..") base.clear();
    return base;
}

std::string TemplateLanguage(const std::string& code)
{
    // Anything but three letters becomes "ENG"; a code that passes keeps its case.
    if (code.size() != 3) return "ENG";
    for (char c : code)
        if (!std::isalpha(static_cast<unsigned char>(c))) return "ENG";
    return code;
}

std::string TemplatePath(const std::string& language, const std::string& name)
{
    // Joined without a separator: "fre" and "letters/po.txt" give "frepo.txt", while the
    // two-letter "fr" gives "ENGpo.txt". An empty name leaves the language alone.
    return TemplateLanguage(language) + TemplatePath(name);
}

}  // namespace halvex
