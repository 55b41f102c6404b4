#include "client/circ/circ_modules.h"

#include <string>
#include <vector>

#include "client/circ/patrons/patron_notes.h"

namespace halvex {

TCircModule::TCircModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "CircModule",
                         {
                             {"ActivityViewHistoryTitle", "Title"},
                             {"UndefinedRequestLevelMessage", "Undefined Request Level:"},
                             {"CircObjYes", "Yes"},
                             {"CircObjNo", "No"},
                             {"PatronBarcodeExpired", "Expired"},
                         }) {}

TItemStringsModule::TItemStringsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, PatronNoteIndicatorMessageTable()) {}

namespace {

// The module's texts in their stored order; trailing blanks and colons
// belong to them.
const std::vector<TMessageEntry>& CircPrintStrings() {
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
    const auto trimmed = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
    size_t first = 0;
    size_t last = key.size();
    while (first < last && trimmed(static_cast<unsigned char>(key[first]))) ++first;
    while (last > first && trimmed(static_cast<unsigned char>(key[last - 1]))) --last;
    return key.substr(first, last - first);
}

}  // namespace

TCircPrintStringsModule::TCircPrintStringsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "CircPrintStringsModule", CircPrintStrings()) {}

void TCircPrintStringsModule::GetText(const std::string& key, std::string& text) const {
    text = GetDataModuleMessage(GetMessageTable(), TrimPrintStringKey(key));
}

std::string TCircPrintStringsModule::GetText(const std::string& key) const {
    std::string text;
    GetText(key, text);
    return text;
}

TFinesModule::TFinesModule(ui::TComponent* owner) : TMessageDataModule(owner, "FinesModule") {}

TASRModule::TASRModule(ui::TComponent* owner) : TMessageDataModule(owner, "ASRModule") {}

}  // namespace halvex
