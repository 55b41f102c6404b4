/*
 * Loans are printed in two layouts: a slip of labelled lines for each loan, and a table with one
 * row for each loan. Both load their labels first, from the connection's printout configuration or
 * else from the setup registry, and an empty label leaves its field out. The values come from the
 * loan and from the item and MARC record found with it, through the same small helpers. In the
 * table the order of calls matters: the fields are built, then the header row fixes the number and
 * width of the columns, then the rows use them. Both loops end early once the formatter is no
 * longer active.
 */
#include "client/output/generators/loans_generators.h"

#include <algorithm>
#include <cstdlib>

#include "client/circ/circ_modules.h"
#include "client/circ/receipts/circ_printout_config.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/opac/holdings/item_columns.h"
#include "client/output/export/export_loans.h"
#include "client/output/pse_module.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/dialogs.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/settings/loan_pages_setup_registry.h"

namespace halvex {
namespace {

// Shared by both layouts, for a data set of the wrong type and for none at all.
constexpr const char* kInvalidLoans = "TLoansPagesGenerator: Invalid dataset type selected.  Please report this error.";
// Values of the loan's field 3. They decide what text 9 of the loan holds: a Bib-id for the first,
// an item barcode for the second.
enum : int { kSlipByTitle = 101, kSlipByItem = 127 };
// Element numbers of the item record, as passed to GetElementText.
enum : int { kSlipItemCopyNumber = 3, kSlipItemBarcode = 25, kSlipItemSecondCallNumber = 33 };

// Without a connection, without parameters or with a negative number the name is empty, and
// WriteLabeledLine then drops the line. Zero is looked up like any other number.
std::string SlipLocationName(TConnection* connection, int number)
{
    TCirculationParameters* parameters = connection ? connection->GetCirculationParameterSet() : nullptr;
    return parameters && number >= 0 ? parameters->GetLocationName(number) : std::string();
}

// The same rule as for locations: a negative code, or no parameters to look it up in, gives an
// empty text instead of an error.
std::string SlipItemClass(TConnection* connection, int code)
{
    TCirculationParameters* parameters = connection ? connection->GetCirculationParameterSet() : nullptr;
    return parameters && code >= 0 ? parameters->GetCodeDescription(code) : std::string();
}

std::string SlipEdition(TMARCRec* record)
{
    // The edition statement is subfield a of MARC field 250. A title without a record or without
    // that field has an empty edition.
    TMARCTag* tag = record ? record->FindTag(250, 0) : nullptr;
    return tag ? tag->GetSubfield('a', 0) : std::string();
}

// The number is read from text: "2" gives 2, while an empty text or one that starts with a letter
// gives 0. The callers print only values above 0, so such texts leave the copy number out.
int SlipCopyNumber(TXarOvelItemRecord& item) { return std::atoi(item.GetElementText(kSlipItemCopyNumber).c_str()); }

std::string SlipRequestDate(const TXarLoanData& loan)
{
    // Zero stands for no date. Formatting it would print a date that the request never had.
    return loan.GetDate(1) == 0 ? std::string() : FormatDateTime("c", loan.GetDate(1));
}

std::string SlipShelfName(TXarOvelItemRecord* item, TConnection* connection)
{
    // The item has to be tested first, as it is dereferenced right after. A location of -1 means
    // that none is set.
    return item && item->GetNonParamShelfLocation() != -1 ? GetNonParamShelfLocationName(*item, connection)
                                                          : std::string();
}

// The title's MARC record, inside the OPAC record the search gives.
TMARCRec* SlipBibRecord(TXarRecord* record)
{
    // The cast of a null pointer is null again, so a loan without a record passes through both
    // lines and yields null, which SlipEdition accepts.
    if (auto* opac = dynamic_cast<IOPACRecord*>(record)) return opac->GetMARCRecord();
    return record ? record->GetMARCRecord() : nullptr;
}

}  // namespace

std::string TLoansGenerator::GetFormatName() const { return GetPSEText("PSELoansPagesItemDetailsFormat"); }

// A cast to the base type would also succeed for a class derived from it, so the custom loan data
// is ruled out explicitly. A data set is thus accepted by at most one of the two layouts.
bool TLoansGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportLoanData*>(&dataSet) && !dynamic_cast<const TExportCustomLoanData*>(&dataSet);
}

void TLoansGenerator::Generate()
{
    // The headers are switched off before the base class starts the output, since they would
    // otherwise appear above the slips.
    GetFormatter()->SetPrintHeaders(false);
    TFormatGenerator::Generate();
}

void TLoansGenerator::GenerateWithProgress()
{
    // The restriction to selected loans has to be set before the base class runs, because the body
    // loops over the loan count of the data set. A data set of another type is passed over here
    // and rejected later by LoanData.
    if (auto* loans = dynamic_cast<TExportLoanData*>(GetDataSet())) loans->SetSelectedOnly(option_ != 0);
    TFormatGenerator::GenerateWithProgress();
}

// Turns a missing or unsuitable data set into an exception with the caller's text, so the callers
// get a reference and need no check of their own. A null data set fails the cast in the same way
// as a wrong type.
TExportLoanData& TLoansGenerator::LoanData(const char* invalidText) const
{
    auto* loans = dynamic_cast<TExportLoanData*>(GetDataSet());
    if (!loans) throw Exception(invalidText);
    return *loans;
}

// Both lists below are matched to the labels by position, not by name. They must keep the same
// order as each other and as the fields of labels_; since the entries are all texts, a swapped
// pair would compile and print values under the wrong label.
void TLoansGenerator::LoadLabels()
{
    TExportDataSet* data = GetDataSet();
    TConnection* connection = data ? data->GetConnection() : nullptr;
    // Without a connection the manager is not asked at all; the null configuration leads to the
    // registry labels below.
    const ICircPrintoutConfigPtr config =
        connection ? TCircPrintoutConfigManagerFactory::GetManager(connection)->GetLoanPageConfig() : nullptr;
    if (config) {
        labels_ = {config->GetPatronNameLabel(),
                   config->GetAuthorLabel(),
                   config->GetTitleLabel(),
                   config->GetCallNumberLabel(),
                   config->GetSecondCallNumberLabel(),
                   config->GetItemIdLabel(),
                   config->GetCopyNumberLabel(),
                   config->GetEditionLabel(),
                   config->GetBibIdLabel(),
                   config->GetUnitsLabel(),
                   config->GetShelvingLocationLabel(),
                   config->GetPickupLocationLabel(),
                   config->GetNonParameterizedShelfLocLabel(),
                   config->GetRequestDateLabel(),
                   config->GetCollectionCodeLabel(),
                   config->GetCopiesLabel(),
                   config->GetAVAccessionNumberLabel(),
                   config->GetGroupRequestIndicatorLabel(),
                   config->GetItemClassLabel()};
        // The sources are never mixed: a label left empty in the configuration stays empty and
        // hides its field, even if the registry has a text for it.
        return;
    }
    const TLoansPagesSetupRegistryInterface setup;
    labels_ = {setup.GetLabel("PatronName"),
               setup.GetLabel("Author"),
               setup.GetLabel("Title"),
               setup.GetLabel("CallNumber"),
               setup.GetLabel("SecondCallNumber"),
               setup.GetLabel("ItemBarcode"),
               setup.GetLabel("CopyNumber"),
               setup.GetLabel("Edition"),
               setup.GetLabel("BibId"),
               setup.GetLabel("Units"),
               setup.GetLabel("ShelvingLocation"),
               setup.GetLabel("PickUpLocation"),
               setup.GetLabel("NonParameterizedShelfLoc"),
               setup.GetLabel("RequestDate"),
               setup.GetLabel("CollectionCode"),
               setup.GetLabel("Copies"),
               setup.GetLabel("AVAccessionNumber"),
               setup.GetLabel("GroupRequestIndicator"),
               setup.GetLabel("ItemClass")};
}

void TLoansGenerator::WriteLabeledLine(const std::string& label, const std::string& value)
{
    // Either part being empty leaves out the whole line, including its NewLine, so a slip has no
    // gaps. The callers rely on this and pass empty values without testing them.
    if (label.empty() || value.empty()) return;
    IPSEFormatter& formatter = *GetFormatter();
    // The line break comes before the text, so after the last labelled line the output still
    // stands on that line; GenerateBody ends it. Label and value are joined by one blank, and a
    // colon has to be part of the label.
    formatter.NewLine();
    formatter.OutputLine(label + " " + value, oaLeft, 0, 100);
}

// Gives the item whose data goes on the slip, or null when the record is missing, is no OPAC
// record or has no items. Items are counted from 1. For a loan by barcode with items A, B and C,
// text 9 equal to B gives item 2; a barcode that matches none falls through to item 1.
TXarOvelItemRecord* TLoansGenerator::LoanItem(const TXarLoanData& loan, TXarRecord* record)
{
    auto* opac = dynamic_cast<IOPACRecord*>(record);
    if (!opac || opac->GetItemCount() <= 0) return nullptr;
    // The record carries no mark of the item the search found: a loan by
    // item barcode names it, any other takes the first.
    if (loan.GetField(3) == kSlipByItem)
        for (int i = 1; i <= opac->GetItemCount(); ++i)
            if (TXarOvelItemRecord* item = opac->GetItem(i);
                item && item->GetElementText(kSlipItemBarcode) == loan.GetText(9))
                return item;
    return opac->GetItem(1);
}

void TLoansGenerator::GenerateBody()
{
    TExportLoanData& loans = LoanData(kInvalidLoans);
    // Labels are loaded for each run, after the data set is checked and before the first line,
    // because WriteLabeledLine prints nothing for an empty label.
    LoadLabels();
    IPSEFormatter& formatter = *GetFormatter();
    TConnection* connection = loans.GetConnection();
    // The formatter is asked before each loan, so an output that is stopped ends between two slips
    // and not inside one.
    for (int i = 0; i < loans.GetLoanCount() && formatter.IsActive(); ++i) {
        TXarLoanData* loan = loans.GetLoan(i);
        if (!loan) continue;
        // The record may be missing. LoanItem and SlipBibRecord both accept null, so such a loan
        // is still printed with its own data.
        TXarRecord* record = loans.GetLoanRecord(i);
        formatter.NewLine();
        TXarOvelItemRecord* item = LoanItem(*loan, record);
        const int kind = loan->GetField(3);
        // The order of these calls is the order of the lines on the slip. It differs from the
        // order of the labels in LoadLabels and can be changed freely.
        WriteLabeledLine(labels_.ShelvingLocation, SlipLocationName(connection, loan->GetField(7)));
        WriteLabeledLine(labels_.CallNumber, loan->GetText(4));
        if (item) WriteLabeledLine(labels_.SecondCallNumber, item->GetElementText(kSlipItemSecondCallNumber));
        WriteLabeledLine(labels_.Units, loan->GetUnitsText());
        // Here -1 marks a missing number, so 0 copies would be printed as "0". The copy number
        // below is different: it is left out unless it is above 0.
        if (loan->GetField(10) != -1) WriteLabeledLine(labels_.Copies, std::to_string(loan->GetField(10)));
        if (item && SlipCopyNumber(*item) > 0) WriteLabeledLine(labels_.CopyNumber, std::to_string(SlipCopyNumber(*item)));
        // Only for a loan by title, as text 9 is the item's barcode when the loan was made by
        // item. The barcode line is taken from the item found and not from the loan.
        if (kind == kSlipByTitle) WriteLabeledLine(labels_.BibId, loan->GetText(9));
        if (item) WriteLabeledLine(labels_.ItemBarcode, item->GetElementText(kSlipItemBarcode));
        WriteLabeledLine(labels_.Author, loan->GetText(2));
        WriteLabeledLine(labels_.Title, loan->GetText(3));
        WriteLabeledLine(labels_.PatronName, loan->GetText(5));
        WriteLabeledLine(labels_.PickUpLocation, SlipLocationName(connection, loan->GetField(4)));
        WriteLabeledLine(labels_.RequestDate, SlipRequestDate(*loan));
        WriteLabeledLine(labels_.Edition, SlipEdition(SlipBibRecord(record)));
        WriteLabeledLine(labels_.NonParameterizedShelfLoc, SlipShelfName(item, connection));
        // The notice is given only if no item was found and field 5 is 2. It names text 9 as a
        // Bib-id or an item number according to the kind; other kinds get no notice.
        if (!item && loan->GetField(5) == 2) {
            // On a line of its own: it would print over the last labelled line.
            if (kind == kSlipByTitle) WriteLabeledLine("An item record was not found for this Bib-id:", loan->GetText(9));
            else if (kind == kSlipByItem)
                WriteLabeledLine("An item record was not found for this Item Number:", loan->GetText(9));
        }
        WriteLabeledLine(labels_.GroupRequestIndicator, TYesNoTranslator::Translate(loan->GetField(9) == 1));
        WriteLabeledLine(labels_.CollectionCode, loan->GetText(10));
        WriteLabeledLine(labels_.AVAccessionNumber, loan->GetText(11));
        if (loan->GetField(13) >= 0) WriteLabeledLine(labels_.ItemClass, SlipItemClass(connection, loan->GetField(13)));
        // Ends the last labelled line, which WriteLabeledLine leaves open. Together with the
        // NewLine at the start of the next loan it keeps the slips apart.
        formatter.NewLine();
        UpdateProgress();
    }
}

// ---------------------------------------------------------------------------

std::string TLoansCustomGenerator::GetFormatName() const { return GetPSEText("PSELoansPagesSingleLineFormat"); }

bool TLoansCustomGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportCustomLoanData*>(&dataSet) != nullptr;
}

void TLoansCustomGenerator::Generate()
{
    // This layout wants the page headers, so it calls GenerateWithProgress itself;
    // TLoansGenerator::Generate would switch them off again.
    GetFormatter()->SetPrintHeaders(true);
    GenerateWithProgress();
}

void TLoansCustomGenerator::BuildFields()
{
    LoadLabels();
    // Cleared first, so a second run of the same generator does not print each column twice.
    fields_.clear();
    // The list gives the columns from left to right. The keys must be spelled exactly as in
    // FieldValue, "PkupLocation" and "SecondCalNumber" included: a key unknown there leaves its
    // column empty without an error.
    const std::pair<const std::string*, const char*> order[] = {
        {&labels_.ShelvingLocation, "ShelfLocation"},
        {&labels_.CollectionCode, "CollectionCode"},
        {&labels_.CallNumber, "CallNumber"},
        {&labels_.Author, "Author"},
        {&labels_.Title, "Title"},
        {&labels_.PatronName, "PatronName"},
        {&labels_.PickUpLocation, "PkupLocation"},
        {&labels_.RequestDate, "RequestDate"},
        {&labels_.ItemBarcode, "ItemBarcode"},
        {&labels_.BibId, "BibId"},
        {&labels_.Units, "Units"},
        {&labels_.Copies, "Copies"},
        {&labels_.CopyNumber, "CopyNumber"},
        {&labels_.SecondCallNumber, "SecondCalNumber"},
        {&labels_.ItemClass, "ItemClass"},
        {&labels_.AVAccessionNumber, "AccessionNumber"},
        {&labels_.NonParameterizedShelfLoc, "NPShelfLocation"},
        {&labels_.Edition, "Edition"},
        {&labels_.GroupRequestIndicator, "GroupIndicator"},
    };
    for (const auto& [label, key] : order)
        if (!label->empty()) fields_.push_back(std::make_shared<TOutputField>(*label, key));
}

// Fixes fieldCount_ and columnWidth_, which WriteLoanRow uses for the same positions, so it has to
// run before the first row and after BuildFields. Five fields give a width of 20 and columns at 0,
// 20, 40, 60 and 80. With all 19 labels set, 100 / 19 is 5, so the warning appears, seven fields
// are kept, and the width is raised to 15.
void TLoansCustomGenerator::WriteHeaderRow()
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.SetBold(true);
    fieldCount_ = static_cast<int>(fields_.size());
    // No label at all leaves no column to divide the line into.
    if (fieldCount_ > 0 && 100 / fieldCount_ < 15) {
        ui::MessageDlg(GetCircModuleText("TooManyLoansPagesFields"), ui::TMsgDlgType::mtWarning, ui::mbOK);
        // Columns are dropped from the right, so the fields named first in BuildFields are the
        // ones that stay.
        fieldCount_ = 7;
    }
    // The test for an empty list prevents a division by zero when no label is set; the loop below
    // then prints nothing.
    columnWidth_ = fields_.empty() ? 0 : std::max(100 / static_cast<int>(fields_.size()), 15);
    // Each column ends 2 before the next one starts, which keeps a gap between neighbouring texts.
    for (int i = 0; i < fieldCount_; ++i)
        formatter.OutputLine(fields_[static_cast<size_t>(i)]->GetLabel(), oaLeft, columnWidth_ * i,
                             columnWidth_ * (i + 1) - 2);
    formatter.SetBold(false);
    formatter.NewLine();
    UpdateProgress();
}

// Unlike on the slip, an empty value keeps its place in the row, so the columns to its right do
// not move. The pointers to the item and the MARC record may be null; the fields that need them
// are then empty.
std::string TLoansCustomGenerator::FieldValue(const std::string& key, const TXarLoanData& loan,
                                              TXarOvelItemRecord* item, TMARCRec* bibRecord) const
{
    TConnection* connection = GetDataSet()->GetConnection();
    if (key == "ShelfLocation") return SlipLocationName(connection, loan.GetField(7));
    if (key == "CollectionCode") return loan.GetText(10);
    if (key == "CallNumber") return loan.GetText(4);
    if (key == "Author") return loan.GetText(2);
    if (key == "Title") return loan.GetText(3);
    if (key == "PatronName") return loan.GetText(5);
    if (key == "PkupLocation") return SlipLocationName(connection, loan.GetField(4));
    if (key == "RequestDate") return SlipRequestDate(loan);
    if (key == "ItemBarcode") return item ? item->GetElementText(kSlipItemBarcode) : std::string();
    // Empty for a loan by item, whose text 9 is a barcode and would be misleading in this column.
    if (key == "BibId") return loan.GetField(3) == kSlipByTitle ? loan.GetText(9) : std::string();
    if (key == "Units") return loan.GetUnitsText();
    if (key == "Copies") return loan.GetField(10) != -1 ? std::to_string(loan.GetField(10)) : std::string();
    if (key == "CopyNumber") return item && SlipCopyNumber(*item) > 0 ? std::to_string(SlipCopyNumber(*item)) : std::string();
    if (key == "SecondCalNumber") return item ? item->GetElementText(kSlipItemSecondCallNumber) : std::string();
    // The code needs no test here, as SlipItemClass itself returns an empty text for a negative
    // one.
    if (key == "ItemClass") return SlipItemClass(connection, loan.GetField(13));
    if (key == "AccessionNumber") return loan.GetText(11);
    if (key == "NPShelfLocation") return SlipShelfName(item, connection);
    if (key == "Edition") return SlipEdition(bibRecord);
    if (key == "GroupIndicator") return TYesNoTranslator::Translate(loan.GetField(9) == 1);
    return {};
}

void TLoansCustomGenerator::WriteLoanRow(const TXarLoanData& loan, TXarOvelItemRecord* item, TMARCRec* bibRecord)
{
    IPSEFormatter& formatter = *GetFormatter();
    // Stops at the number of columns the header row settled on, so a row has no values beyond the
    // last label. The positions are computed exactly as in WriteHeaderRow; change both together,
    // or the values no longer stand under their labels.
    for (int i = 0; i < fieldCount_ && i < static_cast<int>(fields_.size()); ++i)
        formatter.OutputLine(FieldValue(fields_[static_cast<size_t>(i)]->GetKey(), loan, item, bibRecord), oaLeft,
                             columnWidth_ * i, columnWidth_ * (i + 1) - 2);
}

void TLoansCustomGenerator::GenerateBody()
{
    TExportLoanData& loans = LoanData(kInvalidLoans);
    // LoanData accepts plain loan data as well, so the custom type is checked separately, before
    // anything is written.
    if (!dynamic_cast<TExportCustomLoanData*>(&loans)) throw Exception(kInvalidLoans);
    BuildFields();
    WriteHeaderRow();
    IPSEFormatter& formatter = *GetFormatter();
    for (int i = 0; i < loans.GetLoanCount() && formatter.IsActive(); ++i) {
        TXarRecord* record = loans.GetLoanRecord(i);
        // A loan that is missing leaves an empty row, because the line break and the progress step
        // below still follow. On the slips such a loan is skipped altogether.
        if (TXarLoanData* loan = loans.GetLoan(i)) WriteLoanRow(*loan, LoanItem(*loan, record), SlipBibRecord(record));
        // The values of a row are placed side by side on one line, so the break may come only
        // after the last of them.
        formatter.NewLine();
        UpdateProgress();
    }
}

}  // namespace halvex
