/*
 * Runs a log search and shows its entries as table cells, detail rows and a sort order.
 * RunManagerSearch replaces results_, and CellText, DetailRows and CompareEntries then take an
 * index into that vector, so an index must not be kept across searches. An index out of range
 * makes at() throw std::out_of_range; a negative one becomes a huge size_t and throws too.
 */
#include "client/acqz/search/acq_trans_log_form.h"

#include <map>

#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/search/po_id_sorter.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "utilities/int_unit.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// The map is built on the first call and shared by later ones. Its codes have gaps, such as 207 to
// 209, which AcqTransLogActionDefault covers.
const std::map<int, const char*>& LogActions()
{
    static const std::map<int, const char*> actions = {
        {100, "Account Added"},
        {101, "Account Modified"},
        {102, "Account Deleted"},
        {103, "Account Funds Added"},
        {104, "Account Funds Transfer"},
        {105, "Account Disabled During fyRollover"},
        {200, "Purchase Order Added"},
        {201, "Purchase Order Modified"},
        {202, "Purchase Order Deleted"},
        {203, "Purchase Order Canceled"},
        {204, "Purchase Order Transmitted"},
        {205, "Purchase Order Cancellation Transmitted"},
        {206, "Purchase Order Renewed"},
        {210, "Purchase Order Line Item Added"},
        {211, "Purchase Order Line Item Modified"},
        {212, "Purchase Order Line Item Deleted"},
        {213, "Purchase Order Line Item Canceled"},
        {214, "Purchase Order line Item Renewed"},
        {215, "Purchase Order Line Rolled Over"},
        {300, "Receipt Added"},
        {301, "Receipt Modified"},
        {302, "Receipt Deleted"},
        {400, "Invoice Added"},
        {401, "Invoice Modified"},
        {402, "Invoice Deleted"},
        {403, "Invoice Header Fee Rolled Over"},
        {404, "Invoice Header Tax Rolled Over"},
        {410, "Invoice Detail Added"},
        {411, "Invoice Detail Modified"},
        {412, "Invoice Detail Deleted"},
        {413, "Invoice Price Rolled Over"},
        {414, "Invoice Line Fee Rolled Over"},
        {415, "Invoice Line Tax Rolled Over"},
        {500, "Payment Added"},
        {501, "Payment No Invoice Added"},
        {502, "Payment Updated"},
        {503, "Payment Deleted"},
        {504, "Payment No Invoice Updated"},
        {505, "Payment No Invoice Deleted"},
        {600, "Credit Added"},
        {601, "Credit Modified"},
        {602, "Credit Deleted"},
        {603, "Credit Applied"},
        {604, "Credit Rolled Over"},
        {701, "Conversion Factor Applied"},
        {702, "Order Encumbrance Fixed"},
        {801, "Vendor Added"},
        {802, "Vendor Updated"},
        {803, "Vendor Deleted"},
        {900, "Purchase Request Added"},
        {901, "Purchase Request Modified"},
        {902, "Purchase Request Deleted"},
        {903, "Purchase Request Rejected "},
        {904, "Purchase Request Rolled Over"},
        {2000, "Binding List Added"},
        {2001, "Binding List Modified"},
        {2002, "Binding List Hold For Pickup"},
        {2003, "Binding List At Binder"},
        {2004, "Binding List Partially Bound"},
        {2005, "Binding List Bound"},
        {2006, "Shipment Box Added"},
        {2007, "Shipment Box Modified"},
        {2008, "Shipment Box Shipped"},
        {2009, "Shipment Added"},
        {2010, "Shipment Modified"},
        {2011, "Shipment Shipped"},
    };
    return actions;
}

// Compares by character code, so case matters: "Zeta" comes before "alpha" because Z is 90 and a
// is 97.
int CompareLogTexts(const std::string& a, const std::string& b) { return a == b ? 0 : (a < b ? -1 : 1); }

}  // namespace

// Code 200 gives "Purchase Order Added"; 999 is not in the table and gives "AcqTransLogAction999",
// so an unnamed action still shows its number.
std::string AcqTransLogActionDefault(int code)
{
    const auto found = LogActions().find(code);
    return found != LogActions().end() ? found->second : "AcqTransLogAction" + std::to_string(code);
}

// The order of the headings must match the case numbers in CellText and CompareEntries: Action is
// column 0, PO ID - Line Number is column 5. The currency connection is skipped when the data
// module or the shared controller is null.
TAcqTransLogForm::TAcqTransLogForm(TComponent* owner)
    : TAcqLogWindow(owner, "AcqTransLogForm", "Acquisitions Transaction Log", 3394, "TransLogTree", 3395,
                    "TransLogDetailsView", 255,
                    {{"Action", 220}, {"Date", 150}, {"Account Name", 120}, {"Vendor", 160}, {"Invoice ID", 100},
                     {"PO ID - Line Number", 130}})
{
    // The money of the order lines follows the currency formats.
    if (GeneralDataModule)
        if (TCurrencyController* controller = GetSharedCurrencyController())
            GeneralDataModule->CurrencyControllerClientConnect(*controller);
}

TAcqTransLogForm* TAcqTransLogForm::Open(TConnection* connection)
{
    return OpenWindow<TAcqTransLogForm>("TAcqTransLogForm", connection);
}

void TAcqTransLogForm::RegisterWindow()
{
    RegisterWindowFactory("TAcqTransLogForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return Open(request.Connection);
    });
}

int TAcqTransLogForm::RunManagerSearch(TDateTime from, TDateTime to)
{
    // A fresh manager for each search releases the previous one. The entries are shared pointers,
    // so copies taken from GetResults outlive the next search.
    manager_ = std::make_unique<TAcqTransLogManager>(GetConnection());
    manager_->Search(from, to);
    results_ = manager_->GetResults();
    return static_cast<int>(results_.size());
}

std::string TAcqTransLogForm::ActionText(int code)
{
    return WindowText("AcqTransLogAction" + std::to_string(code), AcqTransLogActionDefault(code));
}

std::string TAcqTransLogForm::CellText(int index, int column)
{
    const IAcqTransLogResponse& e = *results_.at(static_cast<size_t>(index));
    switch (column) {
    case 0: return ActionText(e.GetAction());
    case 1: return TStringWizard::FormatDateTimeUTF8("ddddd tt", e.GetDate());
    case 2: return e.GetAccountName();
    case 3: return VendorName(e.GetVendorId());
    case 4: return e.GetInvoiceId();
    case 5:
        return e.GetLineNumber() >= 1 ? e.GetPOId() + " - " + std::to_string(e.GetLineNumber()) : e.GetPOId();
    default: return "";
    }
}

// Rows appear in the order of the tests below. A field that holds its absent value adds no row, so
// the list can come back empty.
TAcqLogDetailRows TAcqTransLogForm::DetailRows(int index)
{
    const IAcqTransLogResponse& e = *results_.at(static_cast<size_t>(index));
    TAcqLogDetailRows rows;
    const auto add = [&](const char* name, const char* label, const std::string& value) {
        rows.emplace_back(WindowText(name, label), value);
    };
    if (e.GetReceiptId() > 0) add("AcqTransLogReceiptIdLabel", "Receipt ID: ", std::to_string(e.GetReceiptId()));
    if (!e.GetVoucherId().empty()) add("AcqTransLogVoucherIdLabel", "Voucher ID: ", e.GetVoucherId());
    if (!e.GetCreditNumber().empty()) add("AcqTransLogCreditNumberLabel", "Credit Number: ", e.GetCreditNumber());
    if (!e.GetAccountNumber().empty())
        add("AcqTransLogAccountNumberLabel", "Account Number: ", e.GetAccountNumber());
    // Despite the label, the value shown is the user's display name, looked up from the id.
    if (e.GetOperatorId() > 0)
        add("AcqTransLogOperatorLabel", "Operator ID: ", TUserNameFinder::GetUserDisplayName(e.GetOperatorId()));
    if (e.GetPurchaseRequestId() > 0)
        add("AcqTransLogPurchaseRequestIdLabel", "Purchase Request ID: ", std::to_string(e.GetPurchaseRequestId()));
    if (!e.GetReason().empty()) add("AcqTransLogReasonLabel", "Reason: ", e.GetReason());
    if (e.GetBibId() > 0) add("AcqTransLogBibIdLabel", "Bib ID: ", std::to_string(e.GetBibId()));
    if (!e.GetMachineName().empty()) add("AcqTransLogHostnameLabel", "Machine Name: ", e.GetMachineName());
    // An absent binder reads -1 rather than 0, and the positive test drops both. The name comes
    // from the same lookup as the vendor column.
    if (e.GetBinderId() > 0) add("AcqTransLogBinderIdLabel", "Binder ID: ", VendorName(e.GetBinderId()));
    if (!e.GetBoxId().empty()) add("AcqTransLogBoxIdLabel", "Box ID:", e.GetBoxId());
    if (!e.GetShipmentId().empty()) add("AcqTransLogShipmentIdLabel", "Shipment ID:", e.GetShipmentId());
    if (!e.GetBindingListName().empty())
        add("AcqTransLogBindingListNameLabel", "Binding List:", e.GetBindingListName());
    if (!e.GetTitle().empty()) add("AcqTransLogTitleLabel", "Title:", e.GetTitle());
    if (!e.GetPRRequestor().empty())
        add("AcqTransLogPRRequestorLabel", "Purchase Request Requestor: ", e.GetPRRequestor());
    // Only -1 means absent here, so status 0 still gets a row, unlike the ids above.
    if (e.GetPreviousPRStatusId() != -1) {
        const TPurchaseRequestStatuses statuses(GetConnection());
        // When no status is found the pointer is null and the row stays, with an empty value. The
        // name is copied into the row before statuses goes out of scope.
        const TPurchaseRequestStatus* status = statuses.FindStatus(e.GetPreviousPRStatusId());
        add("AcqTransLogPreviousPRStatusIdLabel", "Previous Purchase Request Status: ", status ? status->Name : "");
    }
    if (!e.GetPRStatusChangeReason().empty())
        add("AcqTransLogPRStatusChangeReasonLabel", "Purchase Request Status Change Reason: ",
            TStringWizard::LineBreaksToSpaces(e.GetPRStatusChangeReason()));
    const TOrderLinePairListPtr pairs = e.GetOrderLinePairs();
    if (pairs && !pairs->empty()) {
        // A heading row with no value. Two pairs with amounts give 8 rows in all: the heading,
        // three for each pair and one separator between them.
        add("AcqTransLogOrderLinePairsLabel", "Order Line Information:", "");
        for (size_t i = 0; i < pairs->size(); ++i) {
            const IOrderLinePair& pair = *(*pairs)[i];
            rows.emplace_back("  " + WindowText("AcqTransLogPOIDLabel", "PO ID:"), pair.GetPONumber());
            rows.emplace_back("  " + WindowText("AcqTransLogPOLineNumberLabel", "PO Line Number:"),
                              std::to_string(pair.GetLineNumber()));
            // A pair logged without an amount gets no revenue row; GetAmount would return zero for
            // it, which would look like a logged zero.
            if (const TCurrencyUnit* amount = OrderLinePairAmount(pair))
                rows.emplace_back("  " + WindowText("AcqTransLogRevenueLabel", "Revenue:"), MoneyText(*amount));
            if (i + 1 < pairs->size()) rows.emplace_back("  ------------", "");
        }
    }
    return rows;
}

int TAcqTransLogForm::CompareEntries(int a, int b, int column)
{
    const IAcqTransLogResponse& x = *results_.at(static_cast<size_t>(a));
    const IAcqTransLogResponse& y = *results_.at(static_cast<size_t>(b));
    switch (column) {
    case 1:
        // Compares the date value, since the formatted text would sort by its leading characters,
        // putting 10/1 before 9/1 in a month-first format.
        return x.GetDate() == y.GetDate() ? 0 : (x.GetDate() < y.GetDate() ? -1 : 1);
    case 5:
        // Order numbers as numbers, then the line: order 9 before order 10.
        return TPOIdSorter::Compare(x.GetPOId(), x.GetLineNumber(), y.GetPOId(), y.GetLineNumber());
    default:
        // Sorts by what the cell shows, so with the default texts action 400, "Invoice Added",
        // comes before action 200, "Purchase Order Added", and vendors go by name rather than
        // number.
        return CompareLogTexts(CellText(a, column), CellText(b, column));
    }
}

}  // namespace halvex
