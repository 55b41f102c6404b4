/*
 * Writes one letter per order of the data set, filling a template's fields with order, line,
 * volume and location values. GenerateBody moves orderIndex_ through the orders; for each one
 * CreateParser picks the template and WriteLetter writes the parts from header to signature. The
 * writers ask for values by field name alone, through GetFieldText, so the current line,
 * bibliographic record, volume part and location are kept in members that must be set before a
 * writer runs. Amounts are integers in ten-thousandths until letter_text::Money turns them into
 * text.
 */
#include "client/output/letters/order_letters.h"

#include "client/output/letters/acqz_export_ds.h"
#include "client/output/letters/acqz_letter_services.h"
#include "client/output/letters/acqz_letter_texts.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

constexpr const char* kOrderUnit = "TAcqzOrderGenerator";

// Types 3 and 4 have captions in OrderTypeCaption but no name here: they take the default "COG"
// prefix and, like otStanding, get no table.
enum : int32_t { otMonograph = 0, otSerial = 1, otStanding = 2, otMultiVolume = 5 };
// Compared with the status type the letter services report for a line's status id, not with the
// status id itself.
enum : int32_t { kStatusTypeCancelled = 6, kStatusTypeCancelledToVendor = 7 };

// Returns the middle part of the template's file name. Multi-volume orders share the monograph
// templates, and a type not listed gets "COG" rather than an error.
const char* OrderTypePrefix(int32_t type)
{
    switch (type) {
    case otMonograph:
    case otMultiVolume:
        return "MON";
    case otSerial:
        return "SER";
    default:
        return "COG";
    }
}

std::string OrderTypeCaption(int32_t type)
{
    // Both arrays are indexed by the order type, so they must keep the same order and length, and
    // the bound 5 below must follow when an entry is added.
    static const char* const keys[] = {"OrderTypeMonograph", "OrderTypeSerial", "OrderTypeStanding",
                                       "OrderTypeMonographicSet", "OrderTypePlanned", "OrderTypeMultiVolume"};
    static const char* const texts[] = {"Order Type Monograph", "Order Type Serial", "Order Type Standing",
                                        "Order Type Monographic Set", "Order Type Planned",
                                        "Order Type Multi-Volume"};
    if (type < 0 || type > 5) return std::string();
    return letter_text::Message(kOrderUnit, keys[type], texts[type]);
}

// Types count from 1: 1 gives "Books", 7 gives "MixedMaterials", while 0 and 8 give an empty text.
// The key itself is returned, without going through letter_text::Message.
std::string MaterialTypeKey(int32_t type)
{
    static const char* const keys[] = {"Books", "ComputerFiles", "Maps", "Music", "Serials", "VisualMaterials",
                                       "MixedMaterials"};
    return type >= 1 && type <= 7 ? keys[type - 1] : std::string();
}

std::string CodeOf(const TCurrencyUnit* unit) { return unit ? unit->GetCurrencyCode() : std::string(); }
// A missing unit counts as 0, so totals can add prices, discounts and surcharges without testing
// each pointer. Callers that must tell "no price" from a price of 0 test the pointer themselves.
int64_t AmountOf(const TCurrencyUnit* unit) { return unit ? letter_text::Amount(*unit) : 0; }

// Each subfield $a of every field of the tag, each followed by a blank.
std::string EverySubfieldA(const TMARCRec& record, int tagNumber)
{
    std::string text;
    for (int i = 0; i < record.CountTags(tagNumber); ++i)
        if (const TMARCTag* tag = record.FindTag(tagNumber, i)) text += tag->GetSubfield('a', 0) + " ";
    return text;
}

IAcqzLetterServices* Services() { return GetAcqzLetterServices(); }

}  // namespace

bool TAcqzOrderGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    // Data() makes the same cast by reference, which throws std::bad_cast for another kind of data
    // set; this test answers without throwing.
    return dynamic_cast<const TExportOrderRecord*>(&dataSet) != nullptr;
}

TExportOrderRecord& TAcqzOrderGenerator::Data() const { return dynamic_cast<TExportOrderRecord&>(*GetDataSet()); }

const IXarRecAcqzPO* TAcqzOrderGenerator::Order() const
{
    // GenerateBody leaves orderIndex_ equal to the record count when its loop ends, so the bound
    // makes a later call return nullptr instead of asking for an order past the end.
    return orderIndex_ < Data().GetRecordCount() ? Data().GetOrder(orderIndex_) : nullptr;
}

std::string TAcqzOrderGenerator::LetterLanguage() const
{
    // For this letter kind the data set's LanguageFolder overrides the order's own language.
    // printKind_ must already hold the current kind, which CreateParser sees to.
    if (printKind_ == TExportOrderRecord::pkCancelType6 && !Data().LanguageFolder.empty())
        return Data().LanguageFolder;
    const IXarRecAcqzPO* order = Order();
    return order ? order->GetLanguageCode() : std::string();
}

std::unique_ptr<TAcqzFileParser> TAcqzOrderGenerator::CreateParser()
{
    const IXarRecAcqzPO* order = Order();
    if (!order) return nullptr;
    // Must come before LetterLanguage() is called below, since that reads printKind_.
    printKind_ = Data().PrintKind;
    std::string base;
    if (printKind_ == TExportOrderRecord::pkOrder)
        base = order->IsRush() ? "PrintPORush.utf" : "PrintPO.utf";
    else if (printKind_ == TExportOrderRecord::pkCancelType6 || printKind_ == TExportOrderRecord::pkCancelType7)
        base = "PrintCancelPO.utf";
    // A kind that matched no base name has no template; GenerateBody then passes over the order.
    if (base.empty()) return nullptr;
    const int32_t type = order->GetOrderType();
    const bool withVolumes = type == otMonograph || type == otMultiVolume;
    IAcqzLetterServices* services = Services();
    // Multi-volume orders go without a locations table whatever the services allow, and without
    // services no order gets one.
    const bool withLocations =
        type != otMultiVolume && services && services->AllowsMultipleLocations(Data().GetConnection());
    // A rush order of type 1 gives "SER" + "PrintPORush.utf", that is "SERPrintPORush.utf"; a
    // cancelled order of type 2 gives "COGPrintCancelPO.utf".
    const std::string name = std::string(OrderTypePrefix(type)) + base;
    languagePath_ = TemplatePath(LetterLanguage(), name);
    fallbackPath_ = TemplatePath("ENG", name);
    // Both paths are handed over, and the parser's UsedFallback later decides the language of the
    // dates, so an English template does not carry dates in another language.
    return std::make_unique<TAcqzNormalFileParser>(languagePath_, withLocations, withVolumes, fallbackPath_);
}

void TAcqzOrderGenerator::GenerateBody()
{
    const int count = Data().GetRecordCount();
    // The member itself is the loop counter, because Order() and all that builds on it read the
    // current order from it.
    for (orderIndex_ = 0; orderIndex_ < count; ++orderIndex_) {
        Parser = CreateParser();
        if (!Parser) continue;
        WriteLetter();
        if (orderIndex_ < count - 1) GetFormatter()->NewPage();
    }
    UpdateProgress();
}

void TAcqzOrderGenerator::WriteLetter()
{
    // Order() cannot be null here: CreateParser returns a parser only after it has found the
    // order.
    const IXarRecAcqzPO& order = *Order();
    // Each letter starts without the entries of the one before.
    currentLine_ = nullptr;
    currentVolume_.reset();
    currentLocation_.reset();
    currentBib_ = nullptr;
    total_ = 0;
    // Captures this and passes on only the name, so each value comes from the current members at
    // the moment the field is written.
    const auto lookup = [this](const std::string& name) { return GetFieldText(name); };

    WriteHeader();
    WriteVendor(order.GetPrintVendor(), 1);
    WriteDate(Parser->UsedFallback ? std::string("ENG") : LetterLanguage(), 0);
    // The order number is preferred; the numeric id stands in when that is empty. Both carry the
    // order type's caption.
    if (!order.GetOrderNumber().empty())
        WriteEntityText(order.GetOrderNumber(), OrderTypeCaption(order.GetOrderType()));
    else
        WriteEntityNumber(order.GetOrderId(), OrderTypeCaption(order.GetOrderType()));
    WriteSalutation();
    if (!Parser->PreTable.empty()) WriteFieldList(Parser->PreTable, true, lookup);
    const int32_t type = order.GetOrderType();
    // A count of 0 still passes, so the fields after the table, the total among them, are written
    // for an order without lines; a negative count leaves out the table altogether. For the other
    // order types currentLine_ stays null, which makes the line fields and POTotal empty.
    if ((type == otMonograph || type == otSerial || type == otMultiVolume) && order.GetPrintLineCount() >= 0)
        WriteTable();
    WriteFieldList(Parser->PostTable, true, lookup);
    WriteSignature();
}

bool TAcqzOrderGenerator::LineIsWritten(const IXarAcqzPODetail& line) const
{
    IAcqzLetterServices* services = Services();
    // Without services the type is -1, which matches neither cancelled type: an order letter then
    // keeps its lines and a cancellation letter writes none.
    const int32_t statusType = services ? services->GetStatusType(Data().GetConnection(), line.GetStatusId()) : -1;
    switch (printKind_) {
    case TExportOrderRecord::pkCancelType6:
        return statusType == kStatusTypeCancelled;
    case TExportOrderRecord::pkCancelType7:
        return statusType == kStatusTypeCancelledToVendor;
    default:
        return statusType != kStatusTypeCancelledToVendor;
    }
}

// Writes each accepted line as a row, then its volume parts, its locations and the fields below
// the row. total_ grows along the way and is complete only after the loop, which is why
// PostTableColumns, where POTotal can be printed, comes last.
void TAcqzOrderGenerator::WriteTable()
{
    const IXarRecAcqzPO& order = *Order();
    const bool cancellation = printKind_ != TExportOrderRecord::pkOrder;
    const auto lookup = [this](const std::string& name) { return GetFieldText(name); };
    if (order.GetPrintLineCount() > 0)
        WriteColumnHeadings(Parser->TableColumns, !cancellation && Parser->PreTable.empty());
    total_ = 0;
    IAcqzLetterServices* services = Services();
    const bool customerMode = services && services->IsCustomerDatabase();
    for (int i = 0; i < order.GetPrintLineCount(); ++i) {
        const IXarAcqzPODetail* line = order.GetPrintLine(i);
        if (!line) continue;
        // Line and record are set together before anything of the line is written; otherwise the
        // title would come from one line and the standard numbers from another.
        currentLine_ = line;
        currentBib_ = Data().FindBibRecord(line->GetBibId());
        if (!LineIsWritten(*line)) continue;
        WriteColumns(Parser->TableColumns, lookup);
        const std::vector<TPrintVolumePart> parts = line->GetPrintVolumeParts();
        if (!parts.empty()) {
            WriteColumnHeadings(Parser->VolumeTableColumns, !cancellation);
            for (const TPrintVolumePart& part : parts) {
                currentVolume_ = part;
                WriteColumns(Parser->VolumeTableColumns, lookup);
                // A part priced 12.50 and ordered three times adds 125000 * 3 = 375000, that is
                // 37.50.
                total_ += AmountOf(part.Price) * part.Quantity;
            }
        }
        const std::vector<TPrintLocation> locations = line->GetPrintLocations();
        // In a customer database an order letter leaves the locations out; a cancellation letter
        // lists them in either case.
        if (!locations.empty() && (cancellation || !customerMode)) {
            WriteColumnHeadings(Parser->LocationsTableColumns, !cancellation);
            for (const TPrintLocation& location : locations) {
                currentLocation_ = location;
                WriteColumns(Parser->LocationsTableColumns, lookup);
            }
        }
        WriteFieldList(Parser->TableRows, true, lookup);
        // Discount and surcharge belong to the whole line and are counted once, not per copy. Two
        // copies at 10.00 with 1.50 discount and 0.50 surcharge add 200000 - 15000 + 5000 =
        // 190000, that is 19.00.
        total_ += AmountOf(line->GetUnitPriceAmount()) * line->GetQuantity() - AmountOf(line->GetDiscountAmount()) +
                  AmountOf(line->GetSurchargeAmount());
    }
    // An order priced 0 is still an order: its total is printed as any other.
    WriteFieldList(Parser->PostTableColumns, true, lookup);
}

std::string TAcqzOrderGenerator::FieldDate(TDateTime date) const
{
    // Here 0 means that no date is set and the field stays blank, unlike in
    // TMARCLanguageDateInterpreter, which takes 0 as today.
    if (date == 0) return std::string();
    return DateText(Parser && Parser->UsedFallback ? std::string("ENG") : LetterLanguage(), date);
}

// Writes the notes itself, one field per note, instead of returning a text; GetFieldText therefore
// returns an empty string for the two note fields after calling it.
void TAcqzOrderGenerator::WriteNotes(const std::string& fieldName, const IXarAcqzAttachedNotes* notes)
{
    if (!Parser || !notes) return;
    const std::string value = Parser->GetValue(fieldName);
    // Notes appear only if the template gives the field a value; that value is reused for every
    // note through the item built below.
    if (value.empty()) return;
    const TParseItem field(fieldName + "=" + value, false);
    const IXarRecAcqzPO* order = Order();
    // Orders with transmission method 1 keep the line breaks of their notes; for the others each
    // note is put on one line.
    const bool keepBreaks = order && order->GetTransmissionMethod() == 1;
    for (int i = 0; i < notes->GetNoteCount(); ++i) {
        if (!notes->IsTransmitToVendor(i)) continue;
        const std::string text = notes->GetNoteText(i);
        WriteField(field, keepBreaks ? text : letter_text::OneLine(text));
    }
}

std::string TAcqzOrderGenerator::LineTotalText(const IXarAcqzPODetail& line) const
{
    const std::vector<TPrintVolumePart> parts = line.GetPrintVolumeParts();
    const int64_t adjustments = -AmountOf(line.GetDiscountAmount()) + AmountOf(line.GetSurchargeAmount());
    // With volume parts the line's unit price and quantity are not used. Parts of 2 at 5.00 and 1
    // at 8.00 with a discount of 1.00 give 100000 + 80000 - 10000 = 170000, shown as 17.00 in the
    // first part's currency.
    if (!parts.empty()) {
        int64_t sum = 0;
        for (const TPrintVolumePart& part : parts) sum += AmountOf(part.Price) * part.Quantity;
        return letter_text::Money(CodeOf(parts.front().Price), sum + adjustments);
    }
    const TCurrencyUnit* price = line.GetUnitPriceAmount();
    if (!price) return std::string();
    return letter_text::Money(price->GetCurrencyCode(), AmountOf(price) * line.GetQuantity() + adjustments);
}

std::string TAcqzOrderGenerator::OrderTotalText() const
{
    // No line has been reached, as in a letter without a table, so the total is blank rather than
    // 0.
    if (!currentLine_) return std::string();
    const IXarRecAcqzPO* order = Order();
    if (order && order->GetOrderType() == otMultiVolume) return LineTotalText(*currentLine_);
    const TCurrencyUnit* price = currentLine_->GetUnitPriceAmount();
    std::string code = CodeOf(price);
    // A line priced only through its volume parts has no unit price to name the currency, so the
    // first part's code is used.
    if (!price) {
        const std::vector<TPrintVolumePart> parts = currentLine_->GetPrintVolumeParts();
        if (!parts.empty()) code = CodeOf(parts.front().Price);
    }
    return letter_text::Money(code, total_);
}

std::string TAcqzOrderGenerator::QuantityText(const IXarAcqzPODetail& line) const
{
    int32_t quantity = line.GetQuantity();
    const IXarRecAcqzPO* order = Order();
    IAcqzLetterServices* services = Services();
    // Changes only the printed figure; the totals use the full quantity. With a quantity of 5 an
    // approval copy prints 4, or 3 when the order is multi-volume and the line has two volume
    // parts.
    if (order && order->IsApprovalCopy() && services && services->IsCustomerDatabase()) {
        const size_t parts = line.GetPrintVolumeParts().size();
        if (order->GetOrderType() == otMultiVolume)
            quantity -= static_cast<int32_t>(parts);
        else
            quantity -= 1;
    }
    return std::to_string(quantity);
}

std::string TAcqzOrderGenerator::LibraryAddress(bool shipTo) const
{
    const IXarRecAcqzPO* order = Order();
    const IXarRecLibraryBillShip* record = order ? Data().FindLibraryRecord(order->GetOrderId()) : nullptr;
    if (!record) return std::string();
    const auto element = [&](int n) { return shipTo ? record->GetShipToElement(n) : record->GetBillToElement(n); };
    std::string cityLine = element(10);
    // Elements 10 and 11 are joined with a blank first, so that no comma comes between them in the
    // finished address.
    if (!element(11).empty()) cityLine += (cityLine.empty() ? "" : " ") + element(11);
    return letter_text::JoinWithCommas(
        {element(3), element(5), element(6), element(7), element(8), element(9), cityLine, element(13)});
}

std::string TAcqzOrderGenerator::StandardNumbers() const
{
    if (!currentBib_) return std::string();
    const int format = currentBib_->GetRecordFormat();
    const bool unimarc = format == 4 || format == 5;
    // Series numbers come first: ISSN is field 011 in UNIMARC and 022 in MARC 21. Only when that
    // yields nothing are the ISBN fields, 010 or 020, read.
    std::string text = EverySubfieldA(*currentBib_, unimarc ? 11 : 22);
    if (text.empty()) text = EverySubfieldA(*currentBib_, unimarc ? 10 : 20);
    return text;
}

// Compares the name from the order's fields down to the line's, and an unknown name gives an empty
// text. The order of the tests matters: fields that need no line must stay above the check for
// one, or they would be blank in PreTable, which is written before any line is current.
std::string TAcqzOrderGenerator::GetFieldText(const std::string& name)
{
    const IXarRecAcqzPO* order = Order();
    const IXarAcqzPODetail* line = currentLine_;
    TConnection* connection = GetDataSet() ? Data().GetConnection() : nullptr;
    IAcqzLetterServices* services = Services();

    if (name == "PONote") {
        if (order) WriteNotes(name, order->GetPrintNotes());
        return std::string();
    }
    if (name == "ItemNote") {
        if (line) WriteNotes(name, line->GetPrintNotes());
        return std::string();
    }
    if (name == "Description") {
        if (!order) return std::string();
        // The order's own description wins. Without it the text is put together from the title,
        // author, publication and series of the description record, dropping empty parts so that
        // no double gaps appear.
        if (!order->GetDescription().empty()) return letter_text::OneLine(order->GetDescription());
        const TMARCRec* bib = order->GetDescriptionBibId() >= 0 ? Data().FindBibRecord(order->GetDescriptionBibId())
                                                                 : nullptr;
        if (!bib) return std::string();
        std::vector<std::string> parts;
        for (const std::string& part :
             {TMARCGeneralAdapter::GetTitle(bib, false), TMARCGeneralAdapter::GetAuthor(bib),
              TMARCGeneralAdapter::GetPublication(bib), TMARCGeneralAdapter::GetSeriesStatement(bib)})
            if (!part.empty()) parts.push_back(part);
        return letter_text::Join(parts, "  ");
    }
    if (name == "BillAddress") return LibraryAddress(false);
    if (name == "ShipAddress") return LibraryAddress(true);
    if (name == "VendorNotes") {
        IVendorRecord* vendor = order ? order->GetPrintVendor() : nullptr;
        const std::string notes = vendor ? letter_text::NotesText(vendor->GetPrintNoteTexts(1), "  ") : "";
        // The caption is added only when there are notes, so it never stands alone.
        return notes.empty() ? notes : letter_text::Message(kOrderUnit, "OrdersNote", "Orders Note:  ") + notes;
    }
    if (name == "ApprovalCopy")
        return order && order->IsApprovalCopy() && services && services->IsCustomerDatabase()
                   ? letter_text::Message("NewMessages", "ApprovalCopyReceived", "Approval Copy Received")
                   : std::string();
    if (name == "POTotal") return OrderTotalText();

    if (name == "Volume" || name == "VolumeQuantity" || name == "VolumePrice" || name == "VolumeTotal" ||
        name == "VolumeLocation" || name == "VolumeLibrary") {
        if (!currentVolume_) return std::string();
        const TPrintVolumePart& part = *currentVolume_;
        if (name == "Volume") return part.Designation;
        if (name == "VolumeQuantity") return std::to_string(part.Quantity);
        // A part without a price prints a blank, not an amount of 0.
        if (name == "VolumePrice") return part.Price ? letter_text::Money(CodeOf(part.Price), AmountOf(part.Price)) : "";
        if (name == "VolumeTotal")
            return part.Price ? letter_text::Money(CodeOf(part.Price), AmountOf(part.Price) * part.Quantity) : "";
        if (!services) return std::string();
        if (name == "VolumeLocation") return services->GetLocationName(connection, part.LocationId);
        return services->GetAddressName(connection, part.AddressId);
    }
    if (name == "LocationName" || name == "LocationAddress" || name == "OrderQuantity" || name == "CancelQuantity") {
        // The location fields stay blank until the letter's first location row is reached, since
        // WriteLetter clears the entry.
        if (!currentLocation_) return std::string();
        const TPrintLocation& location = *currentLocation_;
        if (name == "OrderQuantity") return std::to_string(location.OrderQuantity);
        if (name == "CancelQuantity") return std::to_string(location.CancelQuantity);
        if (!services) return std::string();
        if (name == "LocationName") return services->GetLocationName(connection, location.LocationId);
        return services->GetAddressName(connection, location.AddressId);
    }

    // Everything below reads the line without testing it again.
    if (!line) return std::string();
    if (name == "AccountID" || name == "AccountName") {
        if (!connection || !services) return std::string();
        std::vector<std::string> texts;
        // A line may be charged to several accounts; they share one field, separated by commas, in
        // the order the line lists them.
        for (const TPrintAccount& account : line->GetPrintAccounts())
            texts.push_back(name == "AccountID"
                                ? services->GetAccountCode(connection, account.AccountId, account.FiscalYearId)
                                : services->GetAccountName(connection, account.AccountId, account.FiscalYearId));
        return letter_text::Join(texts, ", ");
    }
    if (name == "POLineNo") return std::to_string(line->GetLineNumber());
    if (name == "EditionStatement") return TMARCGeneralAdapter::GetEditionStatement(currentBib_);
    if (name == "PublicationStatement")
        return currentBib_ ? TMARCGeneralAdapter::GetPublication(currentBib_) : std::string();
    if (name == "SeriesStatement") return TMARCGeneralAdapter::GetSeriesStatement(currentBib_);
    if (name == "ISSN/ISBN") return StandardNumbers();
    if (name == "Title") return line->GetTitle();
    if (name == "VendorTitleID") return line->GetVendorTitleId();
    if (name == "Author") return line->GetAuthor();
    if (name == "Quantity") return QuantityText(*line);
    if (name == "BeginSubscription") return FieldDate(line->GetSubscriptionBegin());
    if (name == "EndSubscription") return FieldDate(line->GetSubscriptionEnd());
    if (name == "DueDate") return FieldDate(line->GetDueDate());
    if (name == "Price") {
        const TCurrencyUnit* price = line->GetUnitPriceAmount();
        // A line with volume parts shows no unit price, as each part has its own in VolumePrice.
        if (!price || !line->GetPrintVolumeParts().empty()) return std::string();
        return letter_text::Money(price->GetCurrencyCode(), AmountOf(price));
    }
    if (name == "UnitDiscount") {
        // May be null: AmountOf then gives 0 and the test below returns before the pointer is
        // used. A discount of 10.00 on 3 copies is 100000 / 3, rounded to 33333, or 3.3333 a copy.
        const TCurrencyUnit* discount = line->GetDiscountAmount();
        // A quantity of 0 has no share to give.
        if (AmountOf(discount) == 0 || line->GetQuantity() == 0) return std::string();
        return letter_text::Money(discount->GetCurrencyCode(),
                                  letter_text::DivideRounded(AmountOf(discount), line->GetQuantity()));
    }
    if (name == "TotalDiscount") {
        const TCurrencyUnit* discount = line->GetDiscountAmount();
        // The pointer is read only when the amount is not 0, which a null discount can't reach.
        return AmountOf(discount) != 0 ? letter_text::Money(discount->GetCurrencyCode(), AmountOf(discount)) : std::string();
    }
    if (name == "Coverage") return line->GetCoverage();
    if (name == "LineTotal") return LineTotalText(*line);
    if (name == "AddedAuthor") return line->GetAddedAuthor();
    if (name == "Binding") return line->GetBinding();
    if (name == "MusicNumber") return line->GetMusicNumber();
    if (name == "SourceOfSelection")
        return line->GetSourceOfSelectionId() == -1 || !services
                   ? std::string()
                   : services->GetSourceOfSelectionName(connection, line->GetSourceOfSelectionId());
    if (name == "MaterialType") return MaterialTypeKey(line->GetMaterialType());
    return std::string();
}

}  // namespace halvex
