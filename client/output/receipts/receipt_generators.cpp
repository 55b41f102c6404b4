/*
 * Turns the records of a receipt data set into pages by filling print templates. Each GenerateBody
 * walks the records, starts a page, makes the record current in receipt_, builds a parser for that
 * record's template and writes the template's post table, whose field names are answered by
 * GetFieldText. The parser has to be built after receipt_ is set, since the receipt's PrintFile
 * can choose the template. Notices add a location, vendor and order block from what their data set
 * fetched beforehand. receipt_ points into the data set, which must outlive its use.
 */
#include "client/output/receipts/receipt_generators.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/cat/cat_modules.h"
#include "client/output/letters/acqz_letter_texts.h"
#include "client/output/receipts/receipt_data_sets.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/shell/data_modules.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

constexpr const char* kReceiptTemplate = "receipt.utf";
constexpr const char* kQelReceiptTemplate = "receiptQel.utf";
constexpr const char* kNoticeUnit = "TAcqzReturnNoticeGenerator";
constexpr const char* kHelperUnit = "TAcqzReceiptHelper";
constexpr size_t kEnrichedPrefix = 14;  // "EnrichedFields"

const std::string& FirstValueOf(const TParseTextItem& item)
{
    // Static, so that the reference returned for an item without values stays valid after the
    // call.
    static const std::string none;
    return item.Values.empty() ? none : item.Values.front();
}

// A whole number that is the whole text; -1 for anything else.
int32_t WholeNumberOf(const std::string& text)
{
    int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, an empty text and overflow give -1: "12" is 12, "12x" is -1. A minus
    // sign is accepted, so "-7" comes back as -7 and callers that need a valid number test for
    // below zero.
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

bool SameWithoutCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    // The cast is needed because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The notes marked both as priority notes and for the vendor.
std::string PriorityVendorNotes(const TXarAcqzAttachedNotes* notes, const std::string& separator)
{
    if (!notes) return {};
    const TXarAcqzNoteList& list = notes->GetNotes();
    std::string joined;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TXarAcqzNoteRecord& note = list.GetNote(i);
        if (!note.Priority || !note.TransmitToVendor) continue;
        // The separator goes only between notes that are kept: with "; " and the notes A, B and C,
        // where B is not for the vendor, the result is "A; C".
        if (!joined.empty()) joined += separator;
        joined += note.Text;
    }
    return joined;
}

std::string OrderTypeCaption(int32_t type)
{
    // Both arrays are indexed by the order type and must keep the same order and length: type 2
    // takes "OrderTypeStanding" and "Standing". A new type needs an entry in each and a higher
    // upper bound in the check below.
    static const char* const keys[] = {"OrderTypeMonograph",      "OrderTypeSerial",  "OrderTypeStanding",
                                       "OrderTypeMonographicSet", "OrderTypePlanned", "OrderTypeMultiVolume"};
    static const char* const texts[] = {"Monograph", "Serial", "Standing", "Monographic Set", "Planned", "Multi-Volume"};
    if (type < 0 || type > 5) return {};
    return letter_text::Message(kNoticeUnit, keys[type], texts[type]);
}

// "WordWrap" before a format asks for wrapped lines.
bool TakeWrap(std::string& format)
{
    // rfind with position 0 matches at the start only. The 8 is the length of "WordWrap", so
    // "WordWrapZipCityState" becomes "ZipCityState" and the result is true; a format without the
    // prefix is left as it was.
    if (format.rfind("WordWrap", 0) != 0) return false;
    format = format.substr(8);
    return true;
}

// A page per record: a page break before every one but the first.
void StartPage(TCustomAcqzFormatGenerator& generator, int index)
{
    // The index counts records, not printed receipts, and callers get here before they skip a
    // record that is no receipt. Such a record therefore still takes a page.
    if (index == 0) return;
    generator.GetFormatter()->NewPage();
    generator.UpdateProgress();
}

// The fields slips and notices both print; nullopt for the others.
std::optional<std::string> CopyField(const TXarPrintReceipt& r, const std::string& name)
{
    // An empty text and nullopt differ here: a known field that is empty ends the caller's search,
    // while nullopt lets it go on to its own names. The names are compared with case.
    if (name == "OrderID") return r.OrderNumber.empty() ? r.OrderIdText : r.OrderNumber;
    if (name == "LineNumber") return r.LineNumber;
    if (name == "Title") return r.Title;
    if (name == "VendorTitleID") return r.VendorTitleId;
    if (name == "LocationName") return r.LocationName;
    if (name == "LocationAddress") return r.LocationAddress;
    if (name == "OrderQuantity") return r.OrderQuantity;
    if (name == "ReceivedQuantity") return r.ReceivedQuantity;
    return std::nullopt;
}

}  // namespace

std::string ReceiptTemplateName(const std::string& receiptTemplate, const std::string& defaultName)
{
    // The default name may stand anywhere in the receipt's file name. With the default
    // "receipt.utf", "branchreceipt.utf" is used through TemplatePath, while "returnnotice.utf",
    // "receiptQel.utf" and an empty name fall back to "receipt.utf".
    return receiptTemplate.find(defaultName) != std::string::npos ? TemplatePath(receiptTemplate) : defaultName;
}

// --- receipt slips ---

bool TAcqzReceiptGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    // Also true for TExportNotices, which derives from TExportReceiptRecord, so slips can be
    // printed from a notice data set.
    return dynamic_cast<const TExportReceiptRecord*>(&dataSet) != nullptr;
}

TExportReceiptRecord& TAcqzReceiptGenerator::Data() const
{
    // A data set of another type makes the reference cast throw std::bad_cast; SupportsDataSet is
    // the test to make beforehand.
    return dynamic_cast<TExportReceiptRecord&>(*GetDataSet());
}

std::unique_ptr<TAcqzFileParser> TAcqzReceiptGenerator::CreateParser()
{
    // Before a receipt is current the empty name selects the default template, so this may be
    // called outside GenerateBody.
    const std::string name = ReceiptTemplateName(receipt_ ? receipt_->PrintFile : std::string(), kReceiptTemplate);
    return std::make_unique<TAcqzReceiptFileParser>(name, enriched_.get(), kReceiptTemplate, handler_.get());
}

void TAcqzReceiptGenerator::GenerateBody()
{
    // Made before the loop because CreateParser hands it to each parser and GetFieldText needs it
    // for the enriched fields.
    handler_ = CreateReceiptEnrichedFieldsHandler();
    // Captures this rather than a receipt, so the one lambda reads whichever receipt is current
    // when the table is written.
    const auto lookup = [this](const std::string& name) { return GetFieldText(name); };
    for (int i = 0; i < Data().GetRecordCount(); ++i) {
        StartPage(*this, i);
        receipt_ = Data().GetReceipt(i);
        if (!receipt_) continue;
        // The old parser was given the raw enriched_ pointer, so it goes before that object is
        // replaced on the next line. The new parser in turn needs the new enriched_, which fixes
        // the order of these three steps.
        Parser.reset();
        enriched_ = std::make_unique<TPrintReceiptEnrichedValues>(*receipt_);
        Parser = CreateParser();
        WriteDateWithLabel("ENG", receipt_->ReceiptDate);
        WritePostTable(Parser->PostTable, Parser->PostTableText.RightToLeft, lookup);
    }
}

std::string TAcqzReceiptGenerator::GetFieldText(const std::string& name) const
{
    // After GenerateBody the last record stays current, so the fields can still be asked for while
    // the data set lives.
    if (!receipt_) return {};
    const TXarPrintReceipt& r = *receipt_;
    if (std::optional<std::string> text = CopyField(r, name)) return *text;
    // The one name matched without case: "bibid" and "BIBID" are answered, whereas "isbn" is
    // unknown and gives an empty text.
    if (SameWithoutCase(name, "BibId")) return r.BibId;
    if (name == "ISBN") return r.StdNumber;
    if (name == "VendorName") return r.VendorName;
    if (name == "Location") return r.Location;
    if (name == "Condition") return r.Condition;
    if (name == "Status") return r.Status;
    if (name == "OnNBL") return r.OnNBL;
    if (name == "VendorNotes") return r.VendorNotes;
    if (name == "InternalNotes") return TXarPrintReceipt::GetInternalNotes(r);
    if (name == "RequestCount") return r.RequestCount;
    if (name.find("EnrichedFields") != std::string::npos && name.size() > kEnrichedPrefix) {
        // The digits are read from position 14: "EnrichedFields12" gives 12 and "EnrichedFieldsX"
        // gives -1, hence an empty text. The name without a number is exactly 14 long and never
        // gets here. With other text in front, as in "MyEnrichedFields2", the rest is "ds2" and
        // the result is empty too.
        const int32_t number = WholeNumberOf(name.substr(kEnrichedPrefix));
        if (number < 0 || !handler_) return {};
        return handler_->GetEnrichedFieldValue(enriched_.get(), number);
    }
    return {};
}

// --- return and replacement notices ---

bool TAcqzReturnNoticeGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    // Plain receipt records are refused, because the body needs the orders, library records and
    // catalogue records that only the notice set can look up.
    return dynamic_cast<const TExportNotices*>(&dataSet) != nullptr;
}

TExportNotices& TAcqzReturnNoticeGenerator::Data() const { return dynamic_cast<TExportNotices&>(*GetDataSet()); }

std::unique_ptr<TAcqzFileParser> TAcqzReturnNoticeGenerator::CreateParser()
{
    // DefaultTemplate is virtual, so a replacement notice applies the same rule with its own name:
    // a receipt that asks for "returnnotice.utf" gets "replacementnotice.utf" there.
    const std::string name = ReceiptTemplateName(receipt_ ? receipt_->PrintFile : std::string(), DefaultTemplate());
    return std::make_unique<TAcqzNoticesFileParser>(name, DefaultTemplate());
}

void TAcqzReturnNoticeGenerator::GenerateBody()
{
    const auto lookup = [this](const std::string& name) { return GetFieldText(name); };
    for (int i = 0; i < Data().GetRecordCount(); ++i) {
        StartPage(*this, i);
        receipt_ = Data().GetReceipt(i);
        if (!receipt_) continue;
        Parser.reset();
        Parser = CreateParser();
        WriteLocation();
        // Without a fetched order both the vendor block and the order number line are left out;
        // the rest of the page is still written. An order fetched by its number is found here as
        // well, since FindOrder compares the id as text.
        if (TXarRecAcqzPO* order = Data().FindOrder(receipt_->OrderIdText)) {
            if (IVendorRecord* vendor = order->GetPrintVendor()) WriteVendor(vendor, 6);
            const std::string caption = OrderTypeCaption(order->OrderType);
            // The order number is preferred; the id stands in only when the receipt has no number.
            if (!receipt_->OrderNumber.empty()) WriteEntityText(receipt_->OrderNumber, caption);
            else if (!receipt_->OrderIdText.empty()) WriteEntityNumber(WholeNumberOf(receipt_->OrderIdText), caption);
        }
        WriteDate("ENG", 0);
        WriteSalutation();
        WritePostTable(Parser->PostTable, false, lookup);
    }
}

void TAcqzReturnNoticeGenerator::WriteLocation()
{
    UpdateProgress();
    const TParseTextItem& section = Parser->Location;
    WriteBlankLines(section.LinesDown);
    // The section's first value is the address format, optionally led by "WordWrap", which has to
    // be taken off before WriteLibraryAddress compares the format with the known names.
    std::string format = FirstValueOf(section);
    const bool wrap = TakeWrap(format);
    // Written whether or not a library record was fetched, so a notice without its order still
    // names the location.
    WriteLine(receipt_->Location, section.Placement.Alignment, wrap, section.Placement.Position, 120);
    if (const IXarRecLibraryBillShip* library = Data().FindLibraryRecord(WholeNumberOf(receipt_->OrderIdText)))
        WriteLibraryAddress(*library, format, wrap);
    UpdateProgress();
}

void TAcqzReturnNoticeGenerator::WriteLibraryAddress(const IXarRecLibraryBillShip& library, const std::string& format,
                                                     bool wrap)
{
    const TPlacement& placement = Parser->Location.Placement;
    const auto line = [&](const std::string& text) {
        WriteLine(text, placement.Alignment, wrap, placement.Position, 120);
        UpdateProgress();
    };
    // The entry's elements as the order letters read them: 5 to 7 the
    // address lines, 9 city, 10 state, 11 postal code, 13 country.
    for (int element : {5, 6, 7})
        if (const std::string text = library.GetShipToElement(element); !text.empty()) line(text);
    // For Springfield, IL and 62701 the default line is "Springfield IL 62701" and the Zip formats
    // give "62701 Springfield IL". An unknown or empty format takes the default order and gets no
    // country line. Unlike the address lines above, these are written even when their elements are
    // empty.
    const std::string cityState = library.GetShipToElement(9) + " " + library.GetShipToElement(10);
    const std::string zip = library.GetShipToElement(11);
    if (format == "ZipCityState" || format == "ZipCityStateCountry") line(zip + " " + cityState);
    else line(cityState + " " + zip);
    if (format == "ZipCityStateCountry" || format == "CityStateZipCountry") line(library.GetShipToElement(13));
}

std::string TAcqzReturnNoticeGenerator::Statement(const std::string& name) const
{
    const int32_t bibId = WholeNumberOf(receipt_->BibId);
    const TMARCRec* bib = bibId >= 0 ? Data().FindBibRecord(bibId) : nullptr;
    // No usable bib id and no fetched record both give an empty text, as does a data set made
    // without a connection.
    if (!bib) return {};
    if (name == "PublicationStatement") return TMARCGeneralAdapter::GetPublication(bib);
    if (name == "EditionStatement") return TMARCGeneralAdapter::GetEditionStatement(bib);
    // Reached for "SeriesStatement" alone, since GetFieldText passes only the three statement
    // names. A fourth name added there needs its own test above.
    return TMARCGeneralAdapter::GetSeriesStatement(bib);
}

std::string TAcqzReturnNoticeGenerator::GetFieldText(const std::string& name) const
{
    if (!receipt_) return {};
    const TXarPrintReceipt& r = *receipt_;
    if (std::optional<std::string> text = CopyField(r, name)) return *text;
    if (name == "Author") return r.Author;
    if (name == "PublicationStatement" || name == "EditionStatement" || name == "SeriesStatement")
        return Statement(name);
    if (name == "Volume") return r.VolumeStatement;
    if (name == "InvoiceID") return r.InvoiceNumber;
    // The empty separator runs several notes together without a gap.
    if (name == "ReceiptLineNote") return PriorityVendorNotes(r.CopyNotes, "");
    return {};
}

// --- customer slips ---

std::string TAcqzReceiptHelper::GetContinuationText(const TXarQelPrintReceipt& receipt)
{
    return receipt.Continuation ? letter_text::Message(kHelperUnit, "Continuation", "Continuation")
                                : letter_text::Message(kHelperUnit, "Monograph", "Monograph");
}

std::string TAcqzReceiptHelper::GetMARCFormatText(const TXarQelPrintReceipt& receipt)
{
    const std::string& code = receipt.MarcFormat;
    if (code.size() != 2) return {};
    TMARCLeaderFieldNamesModule fallbackNames(nullptr);
    const TMARCLeaderFieldNamesModule& names = MARCLeaderFieldNamesModule ? *MARCLeaderFieldNamesModule : fallbackNames;
    std::string level;
    if (CatModule) {
        level = CatModule->GetBibLevelName(code[1]);
    } else {
        TCatModule fallbackCat(nullptr);
        level = fallbackCat.GetBibLevelName(code[1]);
    }
    // The first character is the record type and the second the bibliographic level: in "am", 'a'
    // is looked up as the type and 'm' as the level.
    return names.GetRecordTypeName(0, code[0]) + ", " + level;
}

std::string TAcqzReceiptHelper::GetCountryText(const TXarQelPrintReceipt& receipt)
{
    return TMARC21CountriesModule::Default().GetCountryName(TStringWizard::TrimSpaces(receipt.Country));
}

bool TAcqzQelReceiptGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportQelReceiptRecord*>(&dataSet) != nullptr;
}

std::unique_ptr<TAcqzFileParser> TAcqzQelReceiptGenerator::CreateParser()
{
    const std::string name = ReceiptTemplateName(receipt_ ? receipt_->PrintFile : std::string(), kQelReceiptTemplate);
    return std::make_unique<TAcqzReceiptQelFileParser>(name, kQelReceiptTemplate);
}

void TAcqzQelReceiptGenerator::GenerateBody()
{
    const auto& data = dynamic_cast<const TExportQelReceiptRecord&>(*GetDataSet());
    for (int i = 0; i < data.GetRecordCount(); ++i) {
        StartPage(*this, i);
        receipt_ = data.GetReceipt(i);
        if (!receipt_) continue;
        Parser.reset();
        // CreateParser is virtual, so the bulk serials generator changes the template here without
        // a body of its own.
        Parser = CreateParser();
        const TXarQelPrintReceipt& receipt = *receipt_;
        WritePostTable(Parser->PostTable, false,
                       [&receipt](const std::string& name) { return GetFieldText(receipt, name); });
    }
}

std::string TAcqzQelReceiptGenerator::GetFieldText(const TXarQelPrintReceipt& r, const std::string& name)
{
    // Names are matched with case throughout, "BibId" included, so the "bibid" a slip template may
    // use stays empty here.
    if (name == "BarcodeNumber") return r.BarcodeNumber;
    if (name == "Title") return r.Title;
    if (name == "BibId") return r.BibId;
    if (name == "ISSN/ISBN") return r.IssnIsbn;
    if (name == "LCCN") return r.Lccn;
    if (name == "Participant") return r.Participant;
    if (name == "MARCFormat") return TAcqzReceiptHelper::GetMARCFormatText(r);
    if (name == "Country") return TAcqzReceiptHelper::GetCountryText(r);
    if (name == "Continuation") return TAcqzReceiptHelper::GetContinuationText(r);
    if (name == "Issue") return r.Issue;
    if (name == "Volume") return r.Volume;
    return {};
}

std::unique_ptr<TAcqzFileParser> TAcqzBulkSerialsReceiptGenerator::CreateParser()
{
    // The receipt's own PrintFile plays no part. The chosen path is passed as the default as well,
    // so the customer default template is not brought in.
    const std::string name = TemplatePath(templateName_);
    return std::make_unique<TAcqzReceiptQelFileParser>(name, name);
}

}  // namespace halvex
