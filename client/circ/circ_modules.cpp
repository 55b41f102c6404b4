/*
 * Keeps the texts of the circulation client as tables of name and message, and wraps them in data
 * modules that other code asks by name. The tables are built on first use and then shared, so a
 * text can be read through a module or, for some tables, through a free function that needs no
 * module. The main module also owns the circulation action list and routes its updates to the
 * functions that decide what is enabled. Lookups differ in how forgiving they are: one ignores
 * case, another trims the key, and finding an action by name requires an exact match.
 */
#include "client/circ/circ_modules.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "client/circ/circ_actions.h"
#include "client/circ/patrons/patron_notes.h"
#include "platform/ui/actions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// The single source of the main module's texts. The module's constructor, the table behind
// GetCircModuleText and that function's own search all start from this list, so a text changed
// here changes for all of them.
const std::vector<TMessageEntry>& CircModuleMessages()
{
    // Built once, on the first call, and handed out by reference afterwards. Callers look entries
    // up by name, so a name is a contract with the code that asks for it, while the text beside it
    // can be reworded freely. Several names share one text, such as "Title" for Title,
    // CircObjTitle and ActivityViewHistoryTitle, so a text does not identify its entry.
    static const std::vector<TMessageEntry> entries = {
        {"FineRecordId", "Fine Record Id"},
        {"FineCodeId", "Fine Code Id"},
        {"PostedDate", "Posted Date"},
        {"Amount", "Amount"},
        {"Balance", "Balance"},
        {"OperatorId", "Operator Id"},
        {"LocationId", "Location Id"},
        {"ItemBarcode", "Item Barcode"},
        {"ItemId", "Item Id"},
        {"CallNumber", "Call Number"},
        {"SecondCallNumber", "Second Call Number"},
        {"ShelfLoc", "Shelf Loc"},
        {"BibId", "Bib Id"},
        {"HoldingsId", "Holdings Id"},
        {"Title", "Title"},
        {"Author", "Author"},
        {"CheckoutType", "Checkout Type"},
        {"LastNoticeType", "Last Notice Type"},
        {"LastNoticeDate", "Last Notice Date"},
        {"LastNoticeCount", "Last Notice Count"},
        {"NextNoticeType", "Next Notice Type"},
        {"NextNoticeDate", "Next Notice Date"},
        {"NextNoticeCount", "Next Notice Count"},
        {"RenewalCount", "Renewal Count"},
        {"ReturnTransport", "Return Transport"},
        {"DisputeCount", "Dispute Count"},
        {"DisputeDate", "Dispute Date"},
        {"WaiveDate", "Waive Date"},
        {"CheckoutDate", "Checkout Date"},
        {"CheckinDate", "Checkin Date"},
        {"DueDate", "Due Date"},
        {"RecallableDate", "Recallable Date"},
        {"CheckoutLocation", "Checkout Location"},
        {"Units", "Units"},
        {"BeginDateGreater", "The beginning date occurs after the ending date."},
        {"NoSearchData", "Please enter search criteria."},
        {"WorkLevelMessageStringForViewRequests", "Work"},
        {"ExpressionLevelMessageStringForViewRequests", "Expr"},
        {"ManifestationLevelMessageStringForViewRequests", "Manf"},
        {"RequestTypeMessageStringForViewRequestsPSE", "Request Type:"},
        {"StatusMessageStringForViewRequestsPSE", "Status:"},
        {"LevelMessageStringForViewRequestsPSE", "Level:"},
        {"PatronBarcodeMessageStringForViewRequestsPSE", "Patron Barcode:"},
        {"ExpirationDateMessageStringForViewRequestsPSE", "Expiration Date:"},
        {"ViewRequestsMessageStringForViewRequestsPSE", "View Requests"},
        {"BibMessageStringForViewRequestsPSE", "Bib:"},
        {"ItemMessageStringForViewRequestsPSE", "Item:"},
        {"UndefinedRequestLevelMessage", "Undefined Request Level:"},
        {"PatronActivity", "Activity"},
        {"PatronAccount", "Account"},
        {"PatronSummary", "Summary"},
        {"PatronRecord", "patron record"},
        {"NoLocation", "Please select at least one location for filtering."},
        {"CircObjTitle", "Title"},
        {"CircObjCallNumber", "Call Number"},
        {"CircObjSecondCallNumber", "Second Call Number"},
        {"CircObjItemBarcode", "Item Barcode"},
        {"CircObjBibId", "Bib Id"},
        {"CircObjCheckoutType", "Checkout Type"},
        {"CircObjCheckoutDate", "Checkout Date"},
        {"CircObjDueDate", "Due Date"},
        {"CircObjDisputeDate", "Dispute Date"},
        {"CircObjWaiveDate", "Waive Date"},
        {"CircObjRequestPlacedDate", "Request Placed Date"},
        {"CircObjRequestExpireDate", "Request Expire Date"},
        {"CircObjCheckinDate", "Checkin Date"},
        {"CircObjNextLetterDate", "Next Letter Date"},
        {"CircObjNextLetterType", "Next Letter Type"},
        {"CircObjNextLetterCount", "Next Letter Count"},
        {"CircObjLastLetterDate", "Last Letter Date"},
        {"CircObjLastLetterType", "Last Letter Type"},
        {"CircObjLastLetterCount", "Last Letter Count"},
        {"CircObjOwnLoc", "Own Loc"},
        {"CircObjShelfLoc", "Shelf Loc"},
        {"CircObjRequestPlacedLoc", "Request Placed Loc"},
        {"CircObjRequestPickupLoc", "Request Pickup Loc"},
        {"CircObjRequestReturnLoc", "Request Return Loc"},
        {"CircObjRenewCount", "Renew Count"},
        {"CircObjDisputeCount", "Dispute Count"},
        {"CircObjRequestControlNum", "Request Control Num"},
        {"CircObjRequestType", "Request Type"},
        {"CircObjRequestStatus", "Request Status"},
        {"CircObjRequestPriority", "Request Priority"},
        {"CircObjBookingStart", "Booking Start"},
        {"CircObjBookingEnd", "Booking End"},
        {"CircObjBookingPrepStart", "Booking Prep Start"},
        {"CircObjBookingInspectEnd", "Booking Inspect End"},
        {"CircObjStackRequestId", "Stack Request Id"},
        {"CircObjStackRequestFromLocation", "Stack Request From Location"},
        {"CircObjStackRequestToLocation", "Stack Request To Location"},
        {"CircObjStackRequestASRStatus", "Stack Request ASR Status"},
        {"CircObjStackRequestLapseDate", "Stack Request Lapse Date"},
        {"CircObjRequestActiveStatus", "Request Active Status"},
        {"CircObjRenewalDate", "Renewal Date"},
        {"NoRequestSlip", "No Request Slip"},
        {"NoWrapperTemplateFile", "Sorry, the requested wrapper cannot be printed because the template file is missing."},
        {"ProblemPrintingRequestWrapper", "Sorry, there was a problem printing the requested wrapper."},
        {"AgencyRequestNoItemsAttachedMessageString", "Agency Request No Items Attached Message String"},
        {"AlreadyAgencyRequestedMessageString", "Already Agency Requested Message String"},
        {"AcctAdjustCancel", "Transaction canceled. No adjustment made to patron account."},
        {"RequestPSEPatronName", "Patron Name:"},
        {"RequestPSEQueuePosition", "Queue Position:"},
        {"RequestPSETotalRequestCt", "Total Requests:"},
        {"RequestPSERequestDate", "Request Date:"},
        {"RequestPSERequestLocation", "Request Location:"},
        {"RequestPSEPickupLocation", "Pickup Location:"},
        {"HoldingsMessageStringForViewRequestsPSE", "Holdings:"},
        {"CircObjUsername", "Username"},
        {"CircObjOverrideOperator", "Override Operator"},
        {"CircObjBlockDetails", "Block Details"},
        {"CircObjBlockOverride", "Block Override"},
        {"CircObjYes", "Yes"},
        {"CircObjNo", "No"},
        {"OverdueMessageString", "Overdue"},
        {"TarvikTransTypeLogin", "Login"},
        {"TarvikTransTypeCheckIn", "Check-in"},
        {"TarvikTransTypeCheckOut", "Check-out"},
        {"TarvikTransTypeRenewal", "Renewal"},
        {"TarvikTransTypeFeePayment", "Fee Payment"},
        {"TarvikRecords", "Tarvik Log File"},
        {"TarvikWarnings", "Tarvik Warnings"},
        {"TarvikErrors", "Tarvik Errors"},
        {"CircObjDiagnostic", "Diagnostic"},
        {"MissingFeeReceiptTextFile", "No fee receipt stored."},
        {"TarvikTransTypeAddFee", "Add Fee"},
        {"CircPriceThresholdViolated",
         "The amount entered is greater than the price threshold set in the Wemble. Are you sure you want to continue?"},
        {"ActivityViewHistoryTitle", "Title"},
        {"CircObjRequestSuspensionStart", "Request Suspension Start"},
        {"CircObjRequestSuspensionEnd", "Request Suspension End"},
        {"TooManyLoansPagesFields",
         "All of the fields configured for loans/pages output cannot be displayed. In order to show as much data as "
         "possible, only the first 7 fields will be displayed."},
        {"PatronBarcodeExpired", "Expired"},
    };
    return entries;
}

// Lets GetCircModuleText work without a TCircModule having been created. It carries the same name,
// "CircModule", and the same entries as the module.
const TMessageTable& CircModuleTable()
{
    // Initializing the table calls CircModuleMessages, so the entries are complete before the
    // table is and, as function statics, are destroyed after it.
    static const TMessageTable table("CircModule", CircModuleMessages());
    return table;
}

}  // namespace

// The base class receives the messages, and the body then builds the action list. Once the
// constructor returns, the list is filled, so FindAction and CircActionListUpdate can use it
// without checking the pointer.
TCircModule::TCircModule(ui::TComponent* owner) : TMessageDataModule(owner, "CircModule", CircModuleMessages())
{
    // The module is passed as the list's owner, so the list is not deleted separately here.
    CircActionList = new ui::TActionList(this);
    CircActionList->SetName("CircActionList");
    // Called for one action at a time when the list updates its actions. It captures nothing, so
    // it does not depend on the module's address.
    CircActionList->OnUpdate = [](ui::TBasicAction* action, bool& handled) {
        // The list hands over the base type, while the update rule needs a TAction. Any other kind
        // of action is left as it is.
        if (auto* one = dynamic_cast<ui::TAction*>(action)) UpdateCircAction(one);
        // Set even when the cast fails, so the caller is told that every action passed to this
        // handler has been dealt with.
        handled = true;
    };
    // Creates the entries in the list. Until this has run the list is empty and FindAction would
    // return nullptr for every name.
    AddCircActions(CircActionList);
}

// Refreshes all entries at once, for callers that have just changed something the entries depend
// on, such as the connection, and cannot wait for the list to update itself.
void TCircModule::CircActionListUpdate() { UpdateCircActions(CircActionList); }

// Compares names exactly, including case, and returns the first match. An unknown name gives
// nullptr, so a caller must check the result unless the name is certain to be in the list. The
// action still belongs to the module and must not be deleted by the caller.
ui::TAction* TCircModule::FindAction(const std::string& name) const
{
    for (int i = 0; i < CircActionList->GetActionCount(); ++i)
        if (CircActionList->GetAction(i)->GetName() == name) return CircActionList->GetAction(i);
    return nullptr;
}

// Finds the entry whose name equals the key apart from case, then asks the table with the stored
// spelling. For example, "TarvikTransTypeCheckout" matches the entry TarvikTransTypeCheckOut and
// yields "Check-out". If two names differed only in case, the earlier one would win for both
// spellings.
std::string GetCircModuleText(const std::string& key)
{
    // The sizes are compared first because this form of std::equal reads as many characters from
    // the entry as the key has; a shorter entry would be read past its end. It also keeps a key
    // that is only the beginning of a longer name from matching.
    for (const TMessageEntry& entry : CircModuleMessages())
        if (entry.Name.size() == key.size() &&
            std::equal(key.begin(), key.end(), entry.Name.begin(), [](char a, char b) {
                // The cast matters: std::tolower is undefined for negative values other than EOF,
                // and a plain char above 0x7F can be negative.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return GetDataModuleMessage(CircModuleTable(), entry.Name);
    // No entry matched, so the key goes on unchanged and the table lookup decides what an unknown
    // name yields.
    return GetDataModuleMessage(CircModuleTable(), key);
}

// Returns message names, not texts; a caller passes one to GetCircModuleText to get the wording.
const std::vector<std::string>& TarvikTransTypeKeys()
{
    // Positions count, since callers index into this list: entry 2 is the check-out. The order is
    // not that of the message table, where TarvikTransTypeFeePayment comes well before
    // TarvikTransTypeAddFee; here they are entries 5 and 4. Inserting a key in the middle would
    // shift the ones after it.
    static const std::vector<std::string> keys = {"TarvikTransTypeLogin",   "TarvikTransTypeCheckIn",
                                                  "TarvikTransTypeCheckOut", "TarvikTransTypeRenewal",
                                                  "TarvikTransTypeAddFee",  "TarvikTransTypeFeePayment"};
    return keys;
}

// Names of the three level messages, from manifestation through expression to work, which is the
// reverse of their order in the message table. Looked up in turn they give "Manf", "Expr" and
// "Work".
const std::vector<std::string>& FRBRLevelKeys()
{
    static const std::vector<std::string> keys = {"ManifestationLevelMessageStringForViewRequests",
                                                  "ExpressionLevelMessageStringForViewRequests",
                                                  "WorkLevelMessageStringForViewRequests"};
    return keys;
}

// Has no texts of its own: it is built on the table that the patron notes use, so a change to that
// table shows in this module as well.
TItemStringsModule::TItemStringsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, PatronNoteIndicatorMessageTable()) {}

namespace {

// The module's texts in their stored order; trailing blanks and colons
// belong to them.
const std::vector<TMessageEntry>& CircPrintStrings() {
    // The prefixes keep apart entries whose wording is the same: AuditDate and TransactionDate
    // both read "Date" but can be reworded separately. UseExistingPatron ends in a blank so that
    // something can follow it directly.
    static const std::vector<TMessageEntry> entries = {
        {"AuditPatronBarcode", "Patron"},
        {"AuditItemBarcode", "Item"},
        {"AuditType", "Type"},
        {"AuditAssessment", "Fee"},
        {"AuditDate", "Date"},
        {"AuditAmount", "Amount"},
        {"AuditBalance", "Balance"},
        {"AuditOperatorId", "Operator"},
        {"TransactionDate", "Date"},
        {"TransactionType", "Transaction"},
        {"TransactionPatronBarcode", "Patron"},
        {"TransactionItemBarcode", "Item"},
        {"TransactionBibId", "Bib Id"},
        {"HeaderPatronBarcode", "Patron Barcode"},
        {"HeaderItemBarcode", "Item Barcode"},
        {"HeaderBetween", "Between"},
        {"UseExistingPatron", "Continue using Patron "},
        {"AuditSystemGenerated", "System"},
        {"ReceiptNumber", "Receipt"},
        {"AuditPaymentMethod", "Payment"},
        {"AuditLocation", "Location"},
        {"TransactionLocation", "Location"},
        {"AgencyRequestRequestingLocation", "Requesting Location"},
        {"AgencyRequestCallNo", "Call No."},
        {"AgencyRequestAuthor", "Author"},
        {"AgencyRequestTitle", "Title"},
        {"AgencyRequestNoRequested", "No. Req."},
        {"AgencyRequestNoSent", "No. Sent"},
        {"AgencyRequestReqDate", "Request Date"},
        {"AgencyRequestExpireDate", "Expire Date"},
        {"AgencyRequestBibId", "Bib Id."},
        {"AgencyRequestNoToPull", "No. To Pull"},
        {"TransRefNum", "TRN"},
        {"Hostname", "Machine Name"},
        {"PrevDueDate", "Prev Due"},
        {"LoginMode", "Login Mode"},
        {"SelfCheck", "Self-Check"},
        {"OPAC", "OPAC"},
        {"Internet", "Internet"},
        {"Phone", "Phone"},
        {"TarvikUserId", "User Id:"},
        {"TarvikTransactionId", "Transaction Id:"},
        {"TarvikTimestamp", "Timestamp:"},
        {"TarvikPatronBarcode", "Patron Barcode:"},
        {"TarvikItemBarcode", "Item Barcode:"},
        {"TarvikTransactionType", "Transaction Type:"},
        {"TarvikDiagnosticCodes", "Diagnostic Codes:"},
        {"TarvikAmountPaid", "Amount Paid:"},
        {"PatronClass", "Patron Class"},
        {"Username", "Username"},
        {"CallNumber", "Call Number"},
        {"ReserveItem", "Reserve Item"},
        {"Notes", "Notes"},
        {"ItemClass", "Item Class"},
        {"OwningLocation", "Owning Location"},
        {"ShelfLocation", "Shelf Location"},
        {"PatronBarcodeType", "Patron Barcode Type"},
        {"NewItemStatus", "New Item Status"},
        {"GroupRequest", "Group Request"},
        {"OverrideStatus", "Override"},
        {"AuthorizedBy", "Authorized By"},
        {"Diagnostics", "Diagnostics"},
        {"CheckoutDueDate", "CheckOut Due Date"},
        {"DueDateModifiedVia", "Due Date Modified Via"},
        {"AuditOctopusCardNum", "Octopus Card Number"},
        {"AuditOctopusReceiptNum", "Octopus Receipt Number"},
        {"AuditLostDamagedNotes", "Lost/Damaged Notes"},
        {"AuditOctopusDeviceId", "Octopus Device ID"},
        {"AuditAccountAdjustmentNote", "Account Adjustment Note"},
        {"NoteType", "Note Type"},
        {"AuditAssessmentID", "Assessment ID"},
        {"TarvikLocation", "Location:"},
        {"AuditETransactionReferenceNum", "E-Transaction Reference Number"},
        {"AuditCreditType", "Credit Type"},
        {"PatronID", "Patron ID"},
        {"LostDisputeOriginal", "Original Total Number"},
        {"LostDisputeAdjusted", "Adjusted Total Number"},
        {"Counter", "Counter"},
        {"Bookdrop", "Bookdrop"},
        {"LateRenewalMessage", "Late Renewal"},
    };
    return entries;
}

// The key without the blanks and control characters around it.
std::string TrimPrintStringKey(const std::string& key)
{
    // Trims everything up to and including the space, plus DEL. Taking the character as unsigned
    // keeps bytes from 0x80 upwards, which would otherwise count as negative where char is signed
    // and be cut off.
    const auto trimmed = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
    // The kept part runs from first up to, but not including, last. For " OPAC" followed by a line
    // feed the size is 6; first moves to 1 and last to 5, leaving the 4 characters "OPAC".
    size_t first = 0;
    size_t last = key.size();
    while (first < last && trimmed(static_cast<unsigned char>(key[first]))) ++first;
    while (last > first && trimmed(static_cast<unsigned char>(key[last - 1]))) --last;
    // A key of nothing but blanks drives first up to the size, and the second loop then stops at
    // once, so the result is an empty string. substr accepts a start equal to the size, so this
    // does not throw.
    return key.substr(first, last - first);
}

}  // namespace

// Passes the module name and the entries to the base class, whose table GetText then reads.
TCircPrintStringsModule::TCircPrintStringsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "CircPrintStringsModule", CircPrintStrings()) {}

// Trims the key, not the text, so the blanks and colons that belong to a message survive. Case is
// not evened out here as it is in GetCircModuleText, so callers should use the stored spelling.
// Whatever text held before is replaced.
void TCircPrintStringsModule::GetText(const std::string& key, std::string& text) const {
    text = GetDataModuleMessage(GetMessageTable(), TrimPrintStringKey(key));
}

// Goes through the other overload, so both forms trim the key in the same way.
std::string TCircPrintStringsModule::GetText(const std::string& key) const {
    std::string text;
    GetText(key, text);
    return text;
}

// Hands the base class a name only; unlike the other modules here it supplies no entries.
TFinesModule::TFinesModule(ui::TComponent* owner) : TMessageDataModule(owner, "FinesModule") {}

// The closed-stack module's texts: the item-status prefixes the item module
// reads, the request status names and the words of the browse and the scan.
const TMessageTable& ASRModuleTexts()
{
    // The status names end in the number they describe, so a caller can build the name from a
    // status: 7 gives RequestStatus7, "Lapsed". Request statuses run without a gap from 0 to 11
    // and item statuses from 9000 to 9004. The two OtherItemsOutToRequestor texts enclose a count
    // and bring their own blanks: with 2 between them they read "This patron has 2 other item(s)
    // currently issued to them."
    static const TMessageTable table("ASRModule", {
        {"ItemStatus9000", "Requested to"},
        {"ItemStatus9001", "In transit to"},
        {"ItemStatus9002", "At"},
        {"ItemStatus9003", "Out to reader at"},
        {"ItemStatus9004", "=> Stacks"},
        {"RequestStatus0", "Current"},
        {"RequestStatus1", "Deferred"},
        {"RequestStatus2", "Pending"},
        {"RequestStatus3", "Out (Requester)"},
        {"RequestStatus4", "Out (Other)"},
        {"RequestStatus5", "Awaiting Collection"},
        {"RequestStatus6", "Available"},
        {"RequestStatus7", "Lapsed"},
        {"RequestStatus8", "Expired"},
        {"RequestStatus9", "Canceled"},
        {"RequestStatus10", "Back to stacks"},
        {"RequestStatus11", "Complete"},
        {"ASRBrowseFailed", "Browse failed"},
        {"OtherItemsOutToRequestorPrefixMessage", "This patron has "},
        {"OtherItemsOutToRequestorSuffixMessage",
         " other item(s) currently issued to them.  Do you wish to receive them all back?"},
    });
    return table;
}

// Built on the shared table instead of a list of its own, so the module and code that calls
// ASRModuleTexts directly start from the same texts.
TASRModule::TASRModule(ui::TComponent* owner) : TMessageDataModule(owner, ASRModuleTexts()) {}

}  // namespace halvex
