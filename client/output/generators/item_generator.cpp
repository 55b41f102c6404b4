/*
 * Prints one item record as a report of labelled lines and headed sections. Generation ends in
 * GenerateBody, which takes the item out of the data set and runs the section writers one after
 * the other. The writers share nothing but the data set and the formatter, and place their text at
 * fixed columns up to 100, so their order is simply the order on paper. Codes and locations become
 * names through the data set's connection; without one, some of them print as bare numbers.
 */
#include "client/output/generators/item_generator.h"

#include "client/cat/cat_modules.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_status_formatter.h"
#include "client/output/export/export_item_data.h"
#include "client/output/pse_module.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "components/currency_controller.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"
#include "utilities/text_routines.h"

namespace halvex {
namespace {

// "ddddd" is the short date in Delphi-style format strings. The empty date is not tested for here,
// so a caller that wants it blank uses OptionalDateText.
std::string DateText(TDateTime date) { return FormatDateTime("ddddd", date); }

// The empty date prints nothing.
std::string OptionalDateText(TDateTime date) { return date == 0 ? std::string() : DateText(date); }

std::string CatText(const char* name) { return GetDataModuleMessage(CatModuleMessages(), name); }

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// An amount of the item in the default currency; a missing one prints empty.
std::string AmountText(const std::unique_ptr<TCurrencyUnit>& amount)
{
    return amount ? FormatCurrencyAmount(amount->GetValue()) : std::string();
}

// An amount in its own currency.
std::string OwnCurrencyText(const TCurrencyUnit& amount)
{
    // The controller is given only the digits, a whole number without its decimal point. The
    // amount is therefore brought to CurrencyAmountScale first; digits of another scale would be
    // read as an amount some power of ten too large or too small.
    if (TCurrencyController* controller = GetSharedCurrencyController())
        return controller->FormatAmount(amount.GetCurrencyCode(), amount.GetValue().Rescaled(CurrencyAmountScale).Digits);
    // With no shared controller the amount gets two decimals and its currency code behind it: 12.5
    // in USD prints as "12.50 USD".
    return amount.GetValue().Rescaled(2).ToString() + " " + amount.GetCurrencyCode();
}

}  // namespace

// The two numbers that come with a line are ignored, because AddLine fixes the columns itself.
void TItemDataViewInfoGenerator::WriteLine(const std::string& label, const std::string& value, int, int)
{
    AddLine(label, value);
}

// The label ends at column 15 and the value starts at 17, narrower than the 20 and 22 of Pair. A
// long value wraps within its own column up to 100.
void TItemDataViewInfoGenerator::AddLine(const std::string& label, const std::string& value)
{
    formatter_.OutputLine(label, oaLeft, 0, 15);
    formatter_.OutputStringWithWrap(value, oaLeft, 17, 100);
    formatter_.NewLine();
}

// ---------------------------------------------------------------------------

std::string TItemDataGenerator::GetFormatName() const { return GetPSEText("PSEItemRecordFormat"); }

// This looks at the data set alone. GenerateBody also needs the item inside it to be a
// TItemRecord, so a supported data set can still give an empty body.
bool TItemDataGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportItemData*>(&dataSet) != nullptr;
}

void TItemDataGenerator::Generate()
{
    // Headers are switched on before the base class starts the output. Without a formatter only
    // this setting is skipped; the base class is still called.
    if (IPSEFormatter* formatter = GetFormatter()) formatter->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

void TItemDataGenerator::GenerateBody()
{
    // A missing data set, one of another kind and an item of another class all end in a null item,
    // since dynamic_cast of null gives null. The writers use the data set without testing it and
    // rely on this check. They do the same with the formatter, which has to be set beforehand.
    auto* data = dynamic_cast<TExportItemData*>(GetDataSet());
    // The item window hands over its own item records.
    auto* item = data ? dynamic_cast<TItemRecord*>(data->GetItem()) : nullptr;
    if (!item) return;
    WriteTitleLines();
    WriteCirculationData(*item);
    WriteNotes(*item);
    WriteRecordInformation(*item);
    WriteStatistics(*item);
    WriteStatuses(*item);
    WriteAcquisitions(*item);
    WriteBarcodeHistory(*item);
}

// Earlier rows end their own line, so the first NewLine leaves a blank one above the heading. Of
// the last two, one ends the heading and the other leaves a blank line below. Bold is switched off
// again so that it covers the heading alone.
void TItemDataGenerator::Section(const std::string& heading)
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.NewLine();
    formatter.SetBold(true);
    formatter.OutputLine(heading, oaLeft, 0, 30);
    formatter.SetBold(false);
    formatter.NewLine();
    formatter.NewLine();
}

// Label in columns 0 to 20, value from 22 to 100. With wrap a long value continues on further
// lines within its column; without it the value goes out through a single OutputLine.
void TItemDataGenerator::Pair(const std::string& label, const std::string& value, bool wrap)
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.OutputLine(label, oaLeft, 0, 20);
    if (wrap) formatter.OutputStringWithWrap(value, oaLeft, 22, 100);
    else formatter.OutputLine(value, oaLeft, 22, 100);
    formatter.NewLine();
}

// Two label and value pairs side by side. Passing false for second leaves the right half of the
// line unwritten, for a section with an odd number of values.
void TItemDataGenerator::GridRow(const std::string& label1, const std::string& value1, const std::string& label2,
                                 const std::string& value2, bool second)
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.OutputLine(label1, oaLeft, 0, 20);
    formatter.OutputLine(value1, oaLeft, 22, 42);
    if (second) {
        formatter.OutputLine(label2, oaLeft, 45, 75);
        formatter.OutputLine(value2, oaLeft, 80, 100);
    }
    formatter.NewLine();
}

void TItemDataGenerator::WriteTitleLines()
{
    // The cast is unchecked because GenerateBody has already found the data set to be a
    // TExportItemData, so this must not be called ahead of that test.
    auto& data = static_cast<TExportItemData&>(*GetDataSet());
    TMARCRec* bib = data.GetBibRecord();
    // Without a bibliographic record, or below without a view for it, the title lines are left out
    // and the rest of the report still prints.
    if (!bib) return;
    TConnection* connection = data.GetConnection();
    // The view depends on the record type and bibliographic level, so the lines shown can differ
    // between kinds of title.
    const std::shared_ptr<IView> view = TViewFactory::CreateView(
        connection, 20004, TMARCGeneralAdapter::GetRecordType(*bib), TMARCGeneralAdapter::GetBibLevel(*bib));
    if (!view) return;
    // At most the view's first three lines.
    auto presentation = TViewPresentationFactory::CreateListCallbackPresentation(
        std::make_shared<TItemDataViewInfoGenerator>(*GetFormatter()), 3, 0);
    TListViewMARCCombiner combiner(view->GetFields(bib->GetRecordSyntax()), presentation, *bib);
    // The connection is optional for the combiner, but has to be set before Write produces the
    // lines.
    if (connection) combiner.SetConnection(MakeViewConnection(connection));
    combiner.Write(0);
}

void TItemDataGenerator::WriteCirculationData(TItemRecord& item)
{
    IPSEFormatter& formatter = *GetFormatter();
    TConnection* connection = GetDataSet()->GetConnection();
    TCirculationParameters* parameters = connection ? &connection->GetCirculationParameters() : nullptr;
    // Without a connection there are no parameter tables to ask, so the number itself is printed:
    // code 12 gives "12". Locations follow the same rule.
    const auto codeText = [&](int32_t code) {
        return parameters ? parameters->GetCodeDescription(code) : std::to_string(code);
    };
    const auto locationText = [&](int32_t number) {
        return parameters ? parameters->GetLocationName(number) : std::to_string(number);
    };
    formatter.NewLine();
    Pair("Barcode Type:", GetNewMessage("BarcodeType" + std::to_string(item.GetBarcodeType())));
    Pair("Item Class:", codeText(item.GetItemClass()));
    // Starting from -1 sends a getter that throws and a record without a reserve class down the
    // same path: the line is left out.
    int32_t reserve = -1;
    try {
        reserve = item.GetReserveItemClass();
    } catch (const std::exception&) {
        // A reserve class that is no number prints as none.
    }
    if (reserve != -1) Pair("Reserves Item Class:", codeText(reserve), false);
    if (const std::string url = item.GetItemURL(); !url.empty()) {
        formatter.OutputStringWithWrap("Item URL:", oaLeft, 0, 20);
        formatter.OutputStringWithWrap(url, oaLeft, 22, 100);
        formatter.NewLine();
    }
    Pair("Location:", locationText(item.GetLocation()), false);
    Pair("Shelf Location:", locationText(item.GetShelfLocation()), false);
    Pair("Number of Pieces:", item.GetElementText(16));
    Pair("Circulate Pieces:", YesNo(item.CirculatesPieces()));
    Pair("Price:", FormatCurrencyAmount(item.GetPrice()));
    if (const std::string epn = item.GetEPNNumber(); !epn.empty()) Pair("EPN Number:", epn);
    if (const std::string accession = item.GetAccessionNumber(); !accession.empty()) Pair("Accession Number:", accession);
    Pair(GetNewMessage("ItemPSELamination"), GetNewMessage("Lamination" + std::to_string(item.GetLamination())));
    // Both 0 and -1 count as no collection here, unlike the PAC code below, where only -1 does and
    // 0 is looked up.
    if (const int32_t collection = item.GetCollectionCode(); collection != 0 && collection != -1)
        Pair(GetNewMessage("CollectionCode"), TCollectionCodeList(connection).FindByCode(collection).Text2);
    Pair("Copy:", item.GetElementText(3));
    Pair("Call Number:", item.GetCallNumber());
    if (const std::string second = item.GetSecondCallNumber(); !second.empty()) Pair("2nd Call Number:", second);
    if (const std::string units = item.GetUnits(); !units.empty()) Pair("Units:", units);
    if (const int32_t pac = item.GetPACCode(); pac != -1) Pair("PAC Code:", TPACCodeList(connection).FindByCode(pac).Name);
    // The flag string: position 1 allows requests, position 3 gives the
    // item a loan period of its own; shorter than 4 means neither.
    const std::string flags = item.GetFlags();
    // The length test comes first in both conditions, so a short string is never indexed. "YNYN"
    // prints the item's own loan period and allows requests; "YNY" has only three characters, so
    // it prints "Use Matrix" and "no".
    const bool flagged = flags.size() >= 4;
    if (flagged && flags[2] == 'Y') Pair("Loan Period:", item.GetElementText(6));
    else {
        formatter.OutputLine("Loan Period:", oaLeft, 0, 20);
        formatter.OutputStringWithWrap("Use Matrix", oaLeft, 22, 42);
        formatter.NewLine();
    }
    Pair("Allow Requests:", YesNo(flagged && flags[0] == 'Y'));
    Pair("Floats:", YesNo(item.Floats()));
    if (const int32_t shelf = item.GetNonParamShelfLocation(); shelf != -1)
        Pair("Non-Parameterized Shelf Loc:", TNonParamShelfLocationManager(connection).GetName(shelf));
    formatter.NewLine();
}

void TItemDataGenerator::WriteNotes(TItemRecord& item)
{
    IPSEFormatter& formatter = *GetFormatter();
    // The order of this array is the order on paper. An empty note is skipped together with its
    // heading.
    const std::pair<const char*, std::string> notes[] = {{"Staff Notes", item.GetStaffNote()},
                                                        {"Public Notes", item.GetPublicNote()},
                                                        {"Check Out Alerts", item.GetCheckOutAlert()},
                                                        {"Check In Alerts", item.GetCheckInAlert()}};
    for (const auto& [heading, text] : notes) {
        if (text.empty()) continue;
        Section(heading);
        formatter.OutputStringWithWrap(text, oaLeft, 0, 100);
        formatter.NewLine();
    }
}

void TItemDataGenerator::WriteRecordInformation(TItemRecord& item)
{
    Section("Record Information");
    // The numbers given to GetElementText select elements of the item record, whose text prints as
    // it stands.
    GridRow("Item ID:", item.GetElementText(1), "Last Modified:", DateText(item.GetModifiedDate()));
    GridRow("Barcode Date:", OptionalDateText(item.GetBarcodeDate()), "By Operator ID:", item.GetElementText(44));
    GridRow("Date Created:", DateText(item.GetCreatedDate()), {}, {}, false);
}

void TItemDataGenerator::WriteStatistics(TItemRecord& item)
{
    Section("Circulation Statistics");
    GridRow("Circ Ct:", item.GetElementText(7), "In House Circ Ct:", item.GetElementText(11));
    GridRow("Temp Circ Ct:", item.GetElementText(8), "Temp In House Circ Ct:", item.GetElementText(12));
    // Each date belongs to the temporary count directly above it, left to left and right to right,
    // so the two rows must stay together. The Since row at the end of the block belongs to the
    // temporary reserve count in the same way.
    GridRow("Since:", DateText(item.GetTempCircSince()), "Since:", DateText(item.GetTempInHouseSince()));
    GridRow("Reserve Ct:", item.GetElementText(9), "Last Inv Date:", OptionalDateText(item.GetLastInventoryDate()));
    GridRow("Temp Reserve Ct:", item.GetElementText(10), "Last Circ Date:", OptionalDateText(item.GetLastCircDate()));
    GridRow("Since:", OptionalDateText(item.GetTempReserveSince()), {}, {}, false);

    Section("ASR Statistics");
    GridRow("Stack Request Ct:", item.GetElementText(153), "Issued To Reader Ct:", item.GetElementText(155));
    GridRow("Stack Reservation Ct:", item.GetElementText(154), "Secondary Consultation Ct:", item.GetElementText(156));
}

void TItemDataGenerator::WriteStatuses(TItemRecord& item)
{
    // Returning before Section keeps an item without statuses from getting a bare heading.
    if (item.GetStatusCount() == 0) return;
    IPSEFormatter& formatter = *GetFormatter();
    Section("Statuses");
    formatter.SetBold(true);
    formatter.OutputLine("Status", oaLeft, 0, 15);
    formatter.OutputLine("Date Added/Checked Out", oaLeft, 17, 42);
    formatter.OutputLine("Location/DueDate", oaLeft, 44, 64);
    formatter.OutputLine("To Location", oaLeft, 66, 86);
    formatter.OutputLine("Report Number", oaLeft, 88, 100);
    formatter.SetBold(false);
    formatter.NewLine();
    const TItemStatusFormatter statuses(GetDataSet()->GetConnection());
    // Statuses are numbered from 1 up to and including the count.
    for (int i = 1; i <= item.GetStatusCount(); ++i) {
        // Piece n of the tabbed text from 22·n, the last one too.
        const std::string text = statuses.FormatStatus(item.GetStatus(i));
        int column = 0;
        // The loop has no condition and ends after the piece that no tab follows. "A\tB\tC" puts A
        // at 0 to 20, B at 22 to 42 and C at 44 to 64. Text without a tab is one piece, and an
        // empty piece still uses up its column.
        for (size_t start = 0;; ++column) {
            const size_t tab = text.find('\t', start);
            formatter.OutputLine(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start), oaLeft,
                                 22 * column, 22 * column + 20);
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        formatter.NewLine();
    }
}

void TItemDataGenerator::WriteAcquisitions(TItemRecord& item)
{
    // With no connection there is no permission to ask about, and the block is printed.
    TConnection* connection = GetDataSet()->GetConnection();
    // Only an explicit denial hides the block.
    if (connection && connection->PermissionDenied("itemInformation.acquisitionsTab")) return;
    IPSEFormatter& formatter = *GetFormatter();
    // Unlike Pair, this keeps the value within columns 22 to 42 and never wraps it.
    const auto line = [&](const std::string& label, const std::string& value) {
        formatter.OutputLine(label, oaLeft, 0, 20);
        formatter.OutputLine(value, oaLeft, 22, 42);
        formatter.NewLine();
    };
    Section(CatText("ItemPSEAcqInfo"));
    if (const std::string order = item.GetPurchaseOrderID(); !order.empty()) line(CatText("ItemPSEPOId"), order);
    if (const int32_t number = item.GetPOLineNumber(); number != -1)
        line(CatText("ItemPSEPOLineNumber"), std::to_string(number));
    if (item.HasReceiptDate()) line(CatText("ItemPSEReceiptDate"), DateText(item.GetReceiptDate()));
    // The lookup may come back without a name, and then the vendor line is dropped.
    if (const auto vendor = GetItemAcquisitionsLookup().VendorName(connection, item.GetVendorID()))
        line(CatText("ItemPSEVendor"), *vendor);
    // The invoice number decides for the whole group. Without it the three amounts are left out
    // even if the item has them; with it, a missing amount still prints its label with an empty
    // value.
    if (const std::string invoice = item.GetInvoiceNumber(); !invoice.empty()) {
        line(CatText("ItemPSEInvoiceNumber"), invoice);
        line(CatText("ItemPSEInvoiceUnitPrice"), AmountText(item.GetInvoiceUnitPrice()));
        line(CatText("ItemPSEInvoiceUnitDiscount"), AmountText(item.GetInvoiceUnitDiscount()));
        line(CatText("ItemPSEInvoiceUnitFee"), AmountText(item.GetInvoiceUnitFee()));
    }
    // This price keeps the currency it was paid in, where the invoice amounts above are formatted
    // in the default one.
    if (const std::unique_ptr<TCurrencyUnit> original = item.GetOriginalPurchasePrice())
        line(CatText("ItemPSEOriginalPurchasePrice"), OwnCurrencyText(*original));
}

void TItemDataGenerator::WriteBarcodeHistory(TItemRecord& item)
{
    const TOldItemBarcodeList& barcodes = item.GetOldBarcodes();
    // As with the statuses, an empty list prints no heading.
    if (barcodes.empty()) return;
    IPSEFormatter& formatter = *GetFormatter();
    Section(GetNewMessage("ItemPSEBarcodeHistory"));
    formatter.SetBold(true);
    formatter.OutputLine(GetNewMessage("ItemPSEOldBarcode"), oaLeft, 0, 15);
    formatter.OutputLine(GetNewMessage("ItemPSEFirstUsedDate"), oaLeft, 17, 42);
    formatter.OutputLine(GetNewMessage("ItemPSELastUsedDate"), oaLeft, 44, 64);
    formatter.SetBold(false);
    formatter.NewLine();
    for (const auto& barcode : barcodes) {
        formatter.OutputLine(barcode->GetBarcode(), oaLeft, 0, 15);
        // "c" is the Delphi-style format for the date together with the time, where DateText gives
        // the date alone.
        formatter.OutputLine(FormatDateTime("c", barcode->GetFirstUsedDate()), oaLeft, 17, 42);
        formatter.OutputLine(FormatDateTime("c", barcode->GetLastUsedDate()), oaLeft, 44, 64);
        formatter.NewLine();
    }
}

}  // namespace halvex
