/*
 * Turns circulation transaction log entries and patron account audit entries into two kinds of
 * output: fixed columns on a page and comma-separated lines in a file. The data sets only point at
 * the entries of their caller, and both generators of a pair accept the same data set type.
 * Generate first switches the page headers on or off and then hands over to the base class;
 * GenerateBody writes a heading line and one line for each entry until the formatter stops being
 * active. Shared helpers turn codes into display text, so the page and the file word types,
 * amounts and payment methods alike. Headings and values are matched by position alone, so a
 * change to one list needs the same change in the other.
 */
#include "client/output/generators/circ_history_generators.h"

#include <utility>

#include "client/circ/circ_modules.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/output/formatters/pse_formatter.h"
#include "client/output/pse_module.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/patron_acct_adjust_reasons.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/new_messages.h"
#include "utilities/csv.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/singleton.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {
namespace history_output {

namespace at = audit_tags;

// Key is looked up in the translated messages of a form; Text is the wording used when that lookup
// finds nothing.
struct TTypeText {
    const char* Key;
    const char* Text;
};

// Transaction types 1-66.
constexpr TTypeText kTransLogTypes[] = {
    {"RegularCheckOut", "Regular CkOut"},
    {"InHouseCheckOut", "In-House CkOut"},
    {"FixedDateCheckOut", "Fixed-Date CkOut"},
    {"SelectedDateCheckOut", "Selected-Date CkOut"},
    {"MaterialsBookingCheckOut", "MatBook CkOut"},
    {"RegularRenewal", "Regular Renewal"},
    {"InHouseRenewal", "In-House Renewal"},
    {"FixedDateRenewal", "Fixed-Date Renewal"},
    {"SelectedDateRenewal", "Selected-Date Renewal"},
    {"MaterialsBookingRenewal", "MatBook Renewal"},
    {"RegularCheckIn", "Regular Check-in"},
    {"SelectedDateCheckIn", "Selected-Date Check-in"},
    {"AddRequest", "Add Request"},
    {"ModifyRequest", "Mod Request"},
    {"DeleteRequest", "Delete Request"},
    {"ResubmitRequest", "Resubmit Request"},
    {"SatisfyRequest", "Satisfy Request"},
    {"DenyRequest", "Deny Request"},
    {"AddMaterialsBookingRequest", "Add MatBook Req"},
    {"ModifyMaterialsBookingRequest", "Mod MatBook Req"},
    {"DeleteMaterialsBookingRequest", "Delete MatBook Req"},
    {"AddDDSRequest", "Add DDS Req"},
    {"ModifyDDSRequest", "Modify DDS Req"},
    {"DeleteDDSRequest", "Delete DDS Req"},
    {"Dispute", "Dispute"},
    {"Waive", "Waive"},
    {"Reinstate", "Reinstate"},
    {"ReviewLetter", "Review Letter"},
    {"OverdueNotice", "Overdue Notice"},
    {"RequestOverdueNotice", "Req Overdue Notice"},
    {"PreviousBillingSearch", "Pre-billing Search"},
    {"RequestPreviousBillingSearch", "Req Pre-billing Search"},
    {"BillNotice", "Bill Notice"},
    {"RequestBill", "Req Bill"},
    {"RecallLetter", "Recall Letter"},
    {"RequestLetter", "Req Letter"},
    {"RecallCancelLetter", "Recall Cancel Letter"},
    {"DeniedCheckinLocation", "Denied CkIn By Location"},
    {"ManualBill", "Manual Bill"},
    {"DeactivateRequest", "Deactivate Request"},
    {"ActivateRequest", "Activate Request"},
    {"BilledPaidDelete", "Billed and Paid Delete"},
    {"BilledCheckoutDelete", "Deleted Billed For Replacement dispute "},
    {"DeleteNonBilledCheckout", "Delete Dispute"},
    {"DueDateChanged", "Due Date Changed"},
    {"ManualBlockAdded", "Manual Block Added"},
    {"ManualBlockDeleted", "Manual Block Deleted"},
    {"ManualBlockModified", "Manual Block Modified"},
    {"ImproperCheckIn", "Improper Check-in"},
    {"AvailabilityLetter", "Availability Letter"},
    {"ExpiredRequestLetter", "Expired Requests Letter"},
    {"UnsatisfiableRequestCancelLetter", "Unsatisfiable Requests Cancellation Letter"},
    {"LostProcessing", "Lost Processing"},
    {"DamagedProcessing", "Damaged Processing"},
    {"PatronAccountStatementIssued", "Patron Account Statement has been Issued"},
    {"PatronNoteAdded", "Patron note added"},
    {"PatronNoteDeleted", "Patron note deleted"},
    {"LongOverdueWithdrawn", "Long Overdue Withdrawn"},
    {"LostSecondaryItem", "Lost Secondary Item Removed"},
    {"DamagedSecondaryItem", "Damaged Secondary Item Removed"},
    {"LongOverdueSecondaryItem", "Long Overdue Secondary Item Removed"},
    {"RequestExtensionNotice", "Request Extension Notice"},
    {"ItemTrappedForRequest", "Item Trapped for Request"},
    {"ModifiedPatronDisputedCount", "Modified Disputed Count"},
    {"ModifiedPatronLostCount", "Modified Lost Count"},
    {"AvailabilityReminderLetter", "Availability Reminder Letter"},
};
// The position in the table is the meaning of a code: code n reads entry n - 1, so code 6 is
// "RegularRenewal". Inserting or reordering entries would rename later codes and break the numeric
// ranges tested further down. The 66 here also matches the bound in CircTransLogTypeName.
static_assert(std::size(kTransLogTypes) == 66);

// Indexed by code - 1, so 3 is "Dispute". The bound 7 in CircAuditTypeName must follow the length
// of this table.
constexpr TTypeText kAuditTypes[] = {
    {"Assessment", "Assessment"}, {"Payment", "Payment"}, {"Dispute", "Dispute"}, {"Reinstate", "Reinstate"},
    {"Waive", "Waive"},           {"Delete", "Delete"},   {"Modify", "Modify"},
};

// Indexed by the method itself, counting from 0, unlike the two type tables: 0 is
// "PaymentMethodOther", 1 is cash and 8 the deposit account.
constexpr const char* kPaymentMethodKeys[] = {
    "PaymentMethodOther",  "PaymentMethodCash",    "PaymentMethodCheck",
    "PaymentMethodDebit",  "PaymentMethodCredit",  "PaymentMethodMoneris",
    "PaymentMethodOctopus", "PaymentMethodPPS",    "PaymentMethodDepositAccount",
};

// In the formats used below "ddddd" gives the date, while "t" and "tt" add the time in its short
// and long form.
std::string Stamp(const char* format, TDateTime value) { return TStringWizard::FormatDateTimeUTF8(format, value); }

// The result can be null, without a connection for one, so callers test it before use and leave
// the dependent text empty.
TCirculationParameters* CircParameters(TConnection* connection)
{
    return connection ? connection->GetCirculationParameterSet() : nullptr;
}

std::string LocationName(TConnection* connection, int number)
{
    TCirculationParameters* parameters = CircParameters(connection);
    return parameters ? parameters->GetLocationName(number) : std::string();
}

// A name can be found even without a connection, through the static finder, whereas location names
// need one.
std::string UserName(TConnection* connection, int number)
{
    if (connection) return TUserParamList(connection).GetUserDisplayName(number);
    return TUserNameFinder::GetUserDisplayName(number);
}

std::string LoginModeText(int mode)
{
    static const char* const kModes[] = {"Internet", "Phone", "OPAC", "SelfCheck", "Counter", "Bookdrop"};
    // Modes count from 1, so 5 reads kModes[4], "Counter". Values outside 1 to 6, 0 included, give
    // an empty text instead of reading past the array.
    return mode >= 1 && mode <= 6 ? CircPrintString(kModes[mode - 1]) : std::string();
}

std::string SystemGeneratedText(int64_t flag)
{
    // Only 1 counts as system generated; other values, negative ones too, give the opposite
    // message.
    return GetNewMessage(flag == 1 ? "SystemGeneratedMessage" : "NotSystemGeneratedMessage");
}

// Both ends are included: In(t, 6, 10) holds for 6 and for 10.
bool In(int t, int first, int last) { return t >= first && t <= last; }

// Removes spaces and tabs from the end only, so that a diagnostic text does not leave a gap before
// the comma that follows it. Line breaks stay.
std::string TrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// Joins the texts of an entry's diagnostics with ", ". Missing records and those without text are
// skipped before the separator is added, so texts "A ", "" and "B" give "A, B" with no empty place
// between.
std::string DiagnosticsText(const TXarTransLogData& entry)
{
    std::string text;
    for (int i = 0; i < entry.GetDiagnosticCount(); ++i) {
        const TXarDiagRec* d = entry.GetDiagnostic(i);
        if (!d) continue;
        std::string used;
        const std::string details =
            TSingleton<TAddInfoFormatterFactory>::Instance().FindFormatter(d->GetCondition())->Format(d->GetAddInfo());
        // The additional-info text is taken for condition 4004 alone. Other conditions, and 4004
        // with empty details, fall through to FormatDiagnostic.
        if (!details.empty() && d->GetCondition() == 4004) used = details;
        else if (std::string formatted = FormatDiagnostic(*d); !formatted.empty()) used = std::move(formatted);
        if (used.empty()) continue;
        if (!text.empty()) text += ", ";
        text += TrimRight(std::move(used));
    }
    return text;
}

// One column of a page list: the key of its heading, the positions it runs between and the
// alignment, which heading and cells share.
struct TColumn {
    const char* HeadingKey;
    int Left, Right;
    TOutputAlignment Align;
};

// The order must be that of the cells built in TCircTransLogGenerator::GenerateBody. Neighbours
// keep one position free, as 0-10 is followed by 12-24, so that adjoining texts do not touch.
constexpr TColumn kTransLogColumns[] = {
    {"TransactionDate", 0, 10, oaLeft},          {"TransactionType", 12, 24, oaLeft},
    {"TransactionPatronBarcode", 26, 36, oaLeft}, {"TransactionItemBarcode", 38, 48, oaLeft},
    {"TransactionBibId", 50, 58, oaLeft},         {"TransactionLocation", 60, 68, oaLeft},
    {"TransRefNum", 70, 73, oaLeft},              {"Hostname", 75, 83, oaLeft},
    {"PrevDueDate", 85, 94, oaLeft},              {"LoginMode", 96, 120, oaLeft},
};

// Fourteen columns, again in the order of the cells in the matching GenerateBody. The amounts and
// the date are aligned right, the texts left.
constexpr TColumn kAuditColumns[] = {
    {"AuditPatronBarcode", 0, 13, oaLeft},   {"AuditItemBarcode", 15, 27, oaLeft},
    {"AuditType", 29, 35, oaLeft},           {"AuditAssessment", 37, 43, oaRight},
    {"AuditDate", 45, 51, oaRight},          {"AuditAmount", 53, 59, oaRight},
    {"AuditBalance", 61, 67, oaRight},       {"AuditOperatorId", 69, 72, oaLeft},
    {"ReceiptNumber", 74, 77, oaLeft},       {"AuditSystemGenerated", 79, 82, oaLeft},
    {"AuditPaymentMethod", 84, 92, oaLeft},  {"AuditLocation", 94, 97, oaLeft},
    {"TransRefNum", 99, 104, oaLeft},        {"Hostname", 106, 120, oaLeft},
};

// N is deduced from the table, so a column added there gets its heading with no change here. Bold
// is switched off again before the line ends; otherwise the rows that follow would be bold too.
template <size_t N>
void WriteHeadings(TFormatGenerator& generator, const TColumn (&columns)[N])
{
    IPSEFormatter& formatter = *generator.GetFormatter();
    formatter.SetBold(true);
    for (const TColumn& column : columns)
        formatter.OutputLine(CircPrintString(column.HeadingKey), column.Align, column.Left, column.Right);
    formatter.SetBold(false);
    formatter.NewLine();
    generator.UpdateProgress();
}

template <size_t N>
void WriteCells(TFormatGenerator& generator, const TColumn (&columns)[N], const std::vector<std::string>& cells)
{
    IPSEFormatter& formatter = *generator.GetFormatter();
    // Stops at the shorter of the two lists. With fewer cells than columns the remaining columns
    // stay blank, and cells beyond the last column are not written.
    for (size_t i = 0; i < N && i < cells.size(); ++i)
        formatter.OutputLine(cells[i], columns[i].Align, columns[i].Left, columns[i].Right);
    formatter.NewLine();
    generator.UpdateProgress();
}

// Builds the line that states what was selected: patron barcode, item barcode and date range, each
// after its label. The separator is a parameter because the log puts " - " between the dates and
// the audit trail "-".
std::string SelectionText(const std::string& patron, const std::string& item, TDateTime begin, TDateTime end,
                          const char* dateSeparator)
{
    std::string text = CircPrintString("HeaderPatronBarcode") + ": " + patron + "  " +
                       CircPrintString("HeaderItemBarcode") + ": " + item + "  " + CircPrintString("HeaderBetween") +
                       ": ";
    // The end date decides whether a range is shown. When it is 0 the text stops after the label,
    // so no meaningless zero date is printed.
    if (end != 0) text += Stamp("ddddd", begin) + dateSeparator + Stamp("ddddd", end);
    return text;
}

// GetEntries returns a reference, so the empty result for a null list must be an object that
// outlives the call; a local vector would leave the reference dangling.
const std::vector<const TXarTransLogData*> kNoLogEntries;
const std::vector<const TXarAuditData*> kNoAuditEntries;

}  // namespace history_output
using namespace history_output;

// The module pointer is read at each call, so a module set up later takes over from the kept one.
// The kept one is created on first need and never deleted, which keeps it usable to the end of the
// program.
std::string CircPrintString(const char* key)
{
    if (CircPrintStringsModule) return CircPrintStringsModule->GetText(key);
    // Without the program's module: one kept for every later text (the
    // language table is asked at each lookup, so a kept module stays current).
    static const TCircPrintStringsModule* const kept = new TCircPrintStringsModule(nullptr);
    return kept->GetText(key);
}

// Gets the text of a form's message, with a built-in wording to fall back on. For
// "TCircTransLogForm" and "Dispute" it forms the full key, then looks for it in the old message
// table and in the translations.
std::string CircHistoryUnitText(const char* unit, const std::string& key, const std::string& builtIn)
{
    const std::string full = GetUnitMessageKey(unit, key);
    const TMessageTable& old = GetOldMessagesModule();
    // A hit in either place is enough. The check comes before GetUnitMessage so that a key known
    // to neither yields builtIn.
    if (old.Find(full) || !TranslateMessage(old.GetName(), full).empty()) return GetUnitMessage(unit, key);
    return builtIn;
}

// An unknown code gives an empty text here, while CircAuditTypeName prints the number of one.
std::string CircTransLogTypeName(int code)
{
    if (code < 1 || code > 66) return {};
    const TTypeText& type = kTransLogTypes[code - 1];
    return CircHistoryUnitText("TCircTransLogForm", type.Key, type.Text);
}

bool IsLateRenewal(const TXarTransLogData& entry)
{
    // Types 6 to 10 are the five renewals in kTransLogTypes. The comparison is strict, so a
    // renewal at the very moment it was due is not late.
    return In(entry.TransactionType, 6, 10) && entry.TransactionDate > entry.PreviousDueDate;
}

// Puts the markers in front of the type name. A type 1 entry that is both denied and blocked reads
// "Blocked - Denied - Regular CkOut" in the built-in wording, because the blocked marker is set
// before what is already there. For a late renewal the late message replaces the type name and the
// markers stay.
std::string CircTransLogOutputTypeText(const TXarTransLogData& entry)
{
    std::string text;
    if (entry.Denied) text = CircHistoryUnitText("TCircTransLogForm", "DeniedMessageString", "Denied") + " - ";
    if (entry.Blocked)
        text = CircHistoryUnitText("TCircTransLogForm", "BlockedMessageString", "Blocked") + " - " + text;
    text += IsLateRenewal(entry) ? CircPrintString("LateRenewalMessage") : CircTransLogTypeName(entry.TransactionType);
    return text;
}

std::string CircAuditTypeName(int code)
{
    // A code the table does not know shows as its number.
    if (code < 1 || code > 7) return std::to_string(code);
    const TTypeText& type = kAuditTypes[code - 1];
    return CircHistoryUnitText("TCircAuditForm", type.Key, type.Text);
}

std::string CircPaymentMethodText(int method)
{
    // The range check guards the array: 0 to 8 are the nine keys, and a value such as -1 gives an
    // empty text.
    return method >= 0 && method <= 8 ? GetNewMessage(kPaymentMethodKeys[method]) : std::string();
}

// The audit type and the name of the fine code in one cell, shared by the page and the file so
// that both read alike.
std::string CircAuditOutputTypeText(const TXarAuditData& entry)
{
    return CircAuditTypeName(static_cast<int>(entry.GetInteger(at::kAuditType))) + " - " +
           GetFineCodeName(entry.GetFineCode());
}

// Amounts are held as whole cents up to this point; both outputs come through here, so their
// amounts look the same.
std::string CircAuditAmount(int64_t cents) { return FormatCents(cents); }

// Takes the values by copy because quoting changes them in place. Quoting must happen before the
// join, since afterwards a comma inside a value could not be told from a separator.
std::string CircCSVLine(std::vector<std::string> values, const std::vector<int>& quoted)
{
    for (int index : quoted)
        if (index >= 0 && index < static_cast<int>(values.size())) TCSVQuoting::QuoteIfComma(values[index]);
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        // Empty values still get their comma: "a", "" and "c" become "a,,c", which keeps later
        // values under their headings.
        if (i > 0) line += ",";
        line += values[i];
    }
    return line;
}

// ------------------------------------------------------------ data sets

TExportCircTransLogData::TExportCircTransLogData(const std::vector<const TXarTransLogData*>* entries,
                                                 std::string title, std::string patronBarcode,
                                                 std::string itemBarcode, TDateTime beginDate, TDateTime endDate,
                                                 TConnection* connection)
    : entries_(entries), title_(std::move(title)), patronBarcode_(std::move(patronBarcode)),
      itemBarcode_(std::move(itemBarcode)), beginDate_(beginDate), endDate_(endDate), connection_(connection)
{
}

std::string TExportCircTransLogData::GetFormatName() const { return GetPSEText("PSETransactionLogFormat"); }

const std::vector<const TXarTransLogData*>& TExportCircTransLogData::GetEntries() const
{
    // The vector belongs to the caller and is not copied, so it must outlive the data set. A null
    // pointer reads as no entries.
    return entries_ ? *entries_ : kNoLogEntries;
}

TExportCircAuditData::TExportCircAuditData(const std::vector<const TXarAuditData*>* entries, std::string title,
                                           std::string patronBarcode, std::string itemBarcode, TDateTime beginDate,
                                           TDateTime endDate, TConnection* connection)
    : entries_(entries), title_(std::move(title)), patronBarcode_(std::move(patronBarcode)),
      itemBarcode_(std::move(itemBarcode)), beginDate_(beginDate), endDate_(endDate), connection_(connection)
{
}

std::string TExportCircAuditData::GetFormatName() const { return GetPSEText("PSEAuditTrailFormat"); }

const std::vector<const TXarAuditData*>& TExportCircAuditData::GetEntries() const
{
    return entries_ ? *entries_ : kNoAuditEntries;
}

// ------------------------------------------------------------ transaction log

std::string TCircTransLogGenerator::GetFormatName() const { return GetPSEText("PSECircTransactionsFormat"); }

bool TCircTransLogGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    // The pointer form of the cast gives null for another data set type instead of throwing, so
    // any data set can be asked about. The CSV generator makes the same test.
    return dynamic_cast<const TExportCircTransLogData*>(&dataSet) != nullptr;
}

std::string TCircTransLogGenerator::GetSelectionText() const
{
    auto* data = dynamic_cast<TExportCircTransLogData*>(GetDataSet());
    // Without a log data set there are no barcodes or dates to name, so the base class supplies
    // the text.
    if (!data) return TFormatGenerator::GetSelectionText();
    return SelectionText(data->GetPatronBarcode(), data->GetItemBarcode(), data->GetBeginDate(), data->GetEndDate(),
                         " - ");
}

void TCircTransLogGenerator::Generate()
{
    // Set before the base Generate runs, so the setting is in place when the output starts.
    GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

void TCircTransLogGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportCircTransLogData*>(GetDataSet());
    if (!data) throw Exception("TCircTransLogGenerator: Invalid dataset type selected.  Please report this error.");
    WriteHeadings(*this, kTransLogColumns);
    TConnection* connection = data->GetConnection();
    // Worked out once for the whole list, since the connection does not change between rows.
    const bool locations = CircParameters(connection) != nullptr;
    for (const TXarTransLogData* entry : data->GetEntries()) {
        // Asked before each row, so that an abort ends the list at a row boundary instead of in
        // the middle of a line.
        if (!GetFormatter()->IsActive()) break;
        if (!entry) continue;
        // Values that are not set become empty cells so that later cells keep their columns. A
        // reference number of 0 is printed and only a negative one is left out; a previous due
        // date of 0 counts as not set.
        WriteCells(*this, kTransLogColumns,
                   {Stamp("ddddd t", entry->TransactionDate), CircTransLogOutputTypeText(*entry), entry->Text8,
                    entry->Text10, std::to_string(entry->BibId),
                    locations ? LocationName(connection, entry->TransactionLocation) : std::string(),
                    entry->TransactionRef >= 0 ? std::to_string(entry->TransactionRef) : std::string(),
                    entry->HostName,
                    entry->PreviousDueDate != 0 ? Stamp("ddddd t", entry->PreviousDueDate) : std::string(),
                    LoginModeText(entry->Channel)});
    }
}

bool TCircTransLogCSVGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportCircTransLogData*>(&dataSet) != nullptr;
}

void TCircTransLogCSVGenerator::Generate()
{
    // Page headers would put lines into the file that are not records.
    GetFormatter()->SetPrintHeaders(false);
    TFormatGenerator::Generate();
}

// Thirty keys whose order fixes the meaning of the positions in Values and of the quoted positions
// in GenerateBody. A new column is best added at the end; elsewhere those indexes have to move as
// well.
std::vector<std::string> TCircTransLogCSVGenerator::Headings()
{
    static const char* const kKeys[] = {
        "TransactionDate", "TransactionType", "TransactionPatronBarcode", "PatronClass", "TransactionItemBarcode",
        "TransactionBibId", "TransactionLocation", "TransRefNum", "Hostname", "PrevDueDate", "LoginMode",
        "CallNumber", "Username", "ReserveItem", "NoteType", "Notes", "ItemClass", "OwningLocation",
        "ShelfLocation", "PatronBarcodeType", "GroupRequest", "NewItemStatus", "OverrideStatus", "AuthorizedBy",
        "CheckoutDueDate", "DueDateModifiedVia", "PatronID", "LostDisputeOriginal", "LostDisputeAdjusted",
        "Diagnostics"};
    std::vector<std::string> headings;
    for (const char* key : kKeys) headings.push_back(CircPrintString(key));
    return headings;
}

// Builds one record by position. FirstNumber has no fixed meaning: it is a note type for types 56
// and 57, a script flag for 45 and the original count for 64 and 65, so the type must be tested
// before it is read.
std::vector<std::string> TCircTransLogCSVGenerator::Values(const TXarTransLogData& e, TConnection* connection)
{
    const int t = e.TransactionType;
    TCirculationParameters* circ = CircParameters(connection);
    auto yesNo = [](bool yes) { return yes ? GetYesText() : GetNoText(); };
    // Starts as thirty empty texts, one for each heading. The conditions below can then simply
    // skip a value and the record still has its full width.
    std::vector<std::string> v(30);
    v[0] = Stamp("ddddd t", e.TransactionDate);
    v[1] = CircTransLogOutputTypeText(e);
    v[2] = e.Text8;
    if (!e.PatronClass.empty() && connection) v[3] = connection->GetGeneralParameters().GetPatronTypeName(e.PatronClass);
    v[4] = e.Text10;
    v[5] = std::to_string(e.BibId);
    if (circ) v[6] = circ->GetLocationName(e.TransactionLocation);
    if (e.TransactionRef >= 0) v[7] = std::to_string(e.TransactionRef);
    v[8] = e.HostName;
    if (e.PreviousDueDate != 0) v[9] = Stamp("ddddd t", e.PreviousDueDate);
    v[10] = LoginModeText(e.Channel);
    v[11] = e.CallNumber;
    v[12] = UserName(connection, e.Operator);
    // Values other than 0 and 1 leave the cell empty, so an unknown state is not reported as "No".
    if (e.ReserveFlag == 0 || e.ReserveFlag == 1) v[13] = yesNo(e.ReserveFlag == 1);
    if ((t == 56 || t == 57) && e.FirstNumber != -1) v[14] = TPatronNoteTranslator::GetNoteTypeName(e.FirstNumber);
    v[15] = e.Notes;
    if (e.ItemClass > 0 && circ) v[16] = circ->GetCodeDescription(e.ItemClass);
    if (e.OwningLocation > 0) v[17] = LocationName(connection, e.OwningLocation);
    if (e.ShelfLocation > 0) v[18] = LocationName(connection, e.ShelfLocation);
    if (e.PatronBarcodeType > 0) v[19] = GetNewMessage("PatronBarcodeType") + std::to_string(e.PatronBarcodeType);
    // Types 13 to 18 are the plain request types, from "AddRequest" to "DenyRequest". For these -1
    // means not known and leaves the cell empty.
    if (In(t, 13, 18) && e.GroupRequest != -1) v[20] = yesNo(e.GroupRequest != 0);
    v[21] = e.NewItemCheckinStatus;
    // An override operator of -1 stands for no override: this cell then says no and the name in
    // the next one stays empty.
    v[22] = GetCircModuleText(e.OverrideOperator == -1 ? "CircObjNo" : "CircObjYes");
    if (e.OverrideOperator != -1) v[23] = UserName(connection, e.OverrideOperator);
    // The types whose FirstDate is written as a due date: check-outs, renewals and check-ins (1 to
    // 12), letters, notices and bills (28 to 36), a check-in denied by location (38), a changed
    // due date (45) and an improper check-in (49).
    const bool dueDated = In(t, 1, 12) || In(t, 28, 36) || t == 38 || t == 45 || t == 49;
    if (dueDated && e.FirstDate != 0) v[24] = Stamp("ddddd tt", e.FirstDate);
    if (t == 45) v[25] = CircObjText(e.FirstNumber != 0 ? "Script" : "Client");
    if (e.PatronId != -1) v[26] = std::to_string(e.PatronId);
    // The two types for modified disputed and lost counts. FirstNumber is the count before and
    // SecondNumber the one after; a change from 2 to 1 fills the cells with 2 and 1.
    if (t == 64 || t == 65) {
        v[27] = std::to_string(e.FirstNumber);
        v[28] = std::to_string(e.SecondNumber);
    }
    v[29] = DiagnosticsText(e);
    return v;
}

void TCircTransLogCSVGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportCircTransLogData*>(GetDataSet());
    if (!data) throw Exception("TCircTransLogGenerator: Invalid dataset type selected.  Please report this error.");
    auto* raw = dynamic_cast<IFileFormatter*>(GetFormatter());
    // Records go out as raw lines, which needs a file formatter. With another kind of formatter
    // nothing is written, not even the headings.
    if (!raw) return;
    raw->WriteLine(CircCSVLine(Headings(), {}));
    for (const TXarTransLogData* entry : data->GetEntries()) {
        if (!GetFormatter()->IsActive()) break;
        if (!entry) continue;
        // The quoted positions are the user name, the notes, the authorizing user and the
        // diagnostics, whose joined texts are themselves separated by commas.
        raw->WriteLine(CircCSVLine(Values(*entry, data->GetConnection()), {12, 15, 23, 29}));
        UpdateProgress();
    }
}

// ------------------------------------------------------------ audit trail

std::string TCircAuditGenerator::GetFormatName() const { return GetPSEText("PSEAuditTrailTransactionsFormat"); }

bool TCircAuditGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportCircAuditData*>(&dataSet) != nullptr;
}

std::string TCircAuditGenerator::GetSelectionText() const
{
    auto* data = dynamic_cast<TExportCircAuditData*>(GetDataSet());
    if (!data) return TFormatGenerator::GetSelectionText();
    // The plain "-" is the one difference from the selection text of the transaction log.
    return SelectionText(data->GetPatronBarcode(), data->GetItemBarcode(), data->GetBeginDate(), data->GetEndDate(),
                         "-");
}

void TCircAuditGenerator::Generate()
{
    GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

// Follows the same course as the log on the page: check the type, write the headings, then a row
// for each entry while the formatter is active.
void TCircAuditGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportCircAuditData*>(GetDataSet());
    if (!data) throw Exception("TCircAuditGenerator: Invalid dataset type selected.  Please report this error.");
    WriteHeadings(*this, kAuditColumns);
    TConnection* connection = data->GetConnection();
    const bool locations = CircParameters(connection) != nullptr;
    for (const TXarAuditData* e : data->GetEntries()) {
        if (!GetFormatter()->IsActive()) break;
        if (!e) continue;
        const int64_t reference = e->GetInteger(at::kTransRefNum);
        // Fourteen cells in the order of kAuditColumns. The narrow operator column, 69-72, gets
        // the number and the date stands without its time; the file has room for the user name and
        // the full time.
        WriteCells(*this, kAuditColumns,
                   {e->GetText(at::kPatronBarcode), e->GetText(at::kItemBarcode), CircAuditOutputTypeText(*e),
                    CircAuditAmount(e->GetAmount(at::kAssessmentAmount)), Stamp("ddddd", e->GetDateTime()),
                    CircAuditAmount(e->GetAmount(at::kAmount)), CircAuditAmount(e->GetAmount(at::kBalance)),
                    std::to_string(e->GetInteger(at::kOperatorNumber)), e->GetText(at::kReceiptNumber),
                    SystemGeneratedText(e->GetInteger(at::kSystemGenerated)),
                    CircPaymentMethodText(e->GetPaymentMethod()),
                    locations ? LocationName(connection, static_cast<int>(e->GetInteger(at::kLocationNumber)))
                              : std::string(),
                    reference >= 0 ? std::to_string(reference) : std::string(), e->GetText(at::kHostname)});
    }
}

bool TCircAuditCSVGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportCircAuditData*>(&dataSet) != nullptr;
}

void TCircAuditCSVGenerator::Generate()
{
    GetFormatter()->SetPrintHeaders(false);
    TFormatGenerator::Generate();
}

// Twenty-two keys. The first fourteen are those of the page columns in the same order, and the
// rest appear in the file alone.
std::vector<std::string> TCircAuditCSVGenerator::Headings()
{
    static const char* const kKeys[] = {
        "AuditPatronBarcode", "AuditItemBarcode", "AuditType", "AuditAssessment", "AuditDate", "AuditAmount",
        "AuditBalance", "AuditOperatorId", "ReceiptNumber", "AuditSystemGenerated", "AuditPaymentMethod",
        "AuditLocation", "TransRefNum", "Hostname", "AuditAccountAdjustmentNote", "AuditOctopusDeviceId",
        "AuditOctopusCardNum", "AuditOctopusReceiptNum", "AuditLostDamagedNotes", "AuditAssessmentID",
        "AuditETransactionReferenceNum", "AuditCreditType"};
    std::vector<std::string> headings;
    for (const char* key : kKeys) headings.push_back(CircPrintString(key));
    return headings;
}

std::vector<std::string> TCircAuditCSVGenerator::Values(const TXarAuditData& e, TConnection* connection)
{
    // Must be as long as the list of headings. Values that are skipped stay empty and keep their
    // place.
    std::vector<std::string> v(22);
    v[0] = e.GetText(at::kPatronBarcode);
    v[1] = e.GetText(at::kItemBarcode);
    v[2] = CircAuditOutputTypeText(e);
    v[3] = CircAuditAmount(e.GetAmount(at::kAssessmentAmount));
    v[4] = Stamp("ddddd tt", e.GetDateTime());
    v[5] = CircAuditAmount(e.GetAmount(at::kAmount));
    v[6] = CircAuditAmount(e.GetAmount(at::kBalance));
    v[7] = UserName(connection, static_cast<int>(e.GetInteger(at::kOperatorNumber)));
    v[8] = e.GetText(at::kReceiptNumber);
    v[9] = SystemGeneratedText(e.GetInteger(at::kSystemGenerated));
    v[10] = CircPaymentMethodText(e.GetPaymentMethod());
    if (CircParameters(connection))
        v[11] = LocationName(connection, static_cast<int>(e.GetInteger(at::kLocationNumber)));
    // A negative reference number means none and leaves the cell empty; 0 is written.
    if (const int64_t reference = e.GetInteger(at::kTransRefNum); reference >= 0) v[12] = std::to_string(reference);
    v[13] = e.GetText(at::kHostname);
    const int64_t reason = e.GetInteger(at::kAdjustReason);
    // A reason of -1 means that no listed reason was chosen, so the entry's own note is used. Its
    // line breaks become spaces because a break would split the record over two lines of the file.
    v[14] = reason == -1 ? TStringWizard::LineBreaksToSpaces(e.GetText(at::kNote))
                         : TPatronAcctAdjustReasons(connection).GetReasonText(static_cast<int>(reason));
    v[15] = e.GetOctopusDeviceId();
    // A card number of -1 stands for none, so the cell is left empty instead of showing "-1".
    if (e.GetOctopusCardNumber() != -1) v[16] = std::to_string(e.GetOctopusCardNumber());
    v[17] = e.GetOctopusReceiptNumber();
    // Free text again, kept on one line for the same reason as the note above.
    v[18] = TStringWizard::LineBreaksToSpaces(e.GetText(at::kLostDamagedNote));
    v[19] = std::to_string(e.GetInteger(at::kAssessmentId));
    v[20] = e.GetETRN();
    v[21] = e.GetText(at::kCreditType);
    return v;
}

void TCircAuditCSVGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportCircAuditData*>(GetDataSet());
    if (!data) throw Exception("TCircAuditGenerator: Invalid dataset type selected.  Please report this error.");
    auto* raw = dynamic_cast<IFileFormatter*>(GetFormatter());
    if (!raw) return;
    raw->WriteLine(CircCSVLine(Headings(), {}));
    for (const TXarAuditData* entry : data->GetEntries()) {
        if (!GetFormatter()->IsActive()) break;
        if (!entry) continue;
        // Quoted are the three amounts (3, 5, 6), the operator's name (7), the adjustment reason
        // or note (14) and the lost or damaged note (18). These positions follow Headings and must
        // move with it.
        raw->WriteLine(CircCSVLine(Values(*entry, data->GetConnection()), {3, 5, 6, 7, 14, 18}));
        UpdateProgress();
    }
}

}  // namespace halvex
