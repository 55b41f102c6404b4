/*
 * Shows the audit entries of a date range as a sortable table, with further fields of the chosen
 * entry beside it. A search runs through a manager on the window's own connection and leaves its
 * entries in results_. Cell texts, detail rows and comparisons all take an index into that vector,
 * so they are valid for the latest search only. The base class supplies the tree and the details
 * view. Texts go through WindowText by name, with an English default.
 */
#include "client/acqz/search/acq_audit_form.h"

#include <map>

#include "client/acqz/search/po_id_sorter.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/window_registry.h"
#include "utilities/int_unit.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::map<int, const char*>& AuditActions()
{
    static const std::map<int, const char*> actions = {
        {0, "Allocation"},     {1, "Encumbrance"},     {2, "Disencumbrance"},       {3, "Expenditure"},
        {4, "Deposit"},        {5, "Added Allocation"}, {6, "Fund Transfer"},       {7, "Account Credited"},
        {8, "Revenue Applied"}, {9, "Encumbrance Rolled In"}, {10, "Encumbrance Rolled Out"},
    };
    return actions;
}

// Compares byte by byte, so capitals come before small letters: "Zoo" sorts before "apple".
int CompareAuditTexts(const std::string& a, const std::string& b) { return a == b ? 0 : (a < b ? -1 : 1); }

std::string POIdCell(const std::string& poId, int32_t line)
{
    return line >= 1 ? poId + " - " + std::to_string(line) : poId;
}

}  // namespace

std::string AcqAuditActionDefault(int code)
{
    const auto found = AuditActions().find(code);
    return found != AuditActions().end() ? found->second : "AcqAuditTrailAction" + std::to_string(code);
}

// The order of these columns sets the numbers that CellText and CompareEntries switch on. Moving a
// column here means changing both.
TAcqAuditForm::TAcqAuditForm(TComponent* owner)
    : TAcqLogWindow(owner, "AcqAuditForm", "Acquisitions Audit Trail", 3392, "AuditTree", 3393, "AuditDetailsView",
                    155,
                    {{"Account Name", 140}, {"Date", 150}, {"Fiscal Year", 80}, {"Amount", 110}, {"Action", 150},
                     {"PO ID - Line Number", 130}, {"Location", 120}})
{
}

TAcqAuditForm* TAcqAuditForm::Open(TConnection* connection)
{
    return OpenWindow<TAcqAuditForm>("TAcqAuditForm", connection);
}

void TAcqAuditForm::RegisterWindow()
{
    RegisterWindowFactory("TAcqAuditForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return Open(request.Connection);
    });
}

// Replaces the manager and the results together and returns the number of rows. Indexes from an
// earlier search mean nothing afterwards.
int TAcqAuditForm::RunManagerSearch(TDateTime from, TDateTime to)
{
    // The window's own connection, whichever is current.
    manager_ = std::make_unique<TAcqAuditTrailManager>(GetConnection());
    manager_->Search(from, to);
    results_ = manager_->GetResults();
    return static_cast<int>(results_.size());
}

std::string TAcqAuditForm::ActionText(int code)
{
    // The same name serves as text key and, for an unknown code, as default: code 11 without a
    // text shows as "AcqAuditTrailAction11".
    const std::string name = "AcqAuditTrailAction" + std::to_string(code);
    return WindowText(name, AcqAuditActionDefault(code));
}

std::string TAcqAuditForm::CellText(int index, int column)
{
    // at() throws on an index out of range; a negative one turns into a huge size_t and throws as
    // well.
    const IAcqAuditResponse& e = *results_.at(static_cast<size_t>(index));
    switch (column) {
    case 0: return e.GetAccountName();
    case 1: return TStringWizard::FormatDateTimeUTF8("ddddd tt", e.GetDate());
    case 2: return e.GetFiscalYear();
    case 3: {
        // An entry without an amount has none to show.
        const auto amount = e.GetAmount();
        return amount ? MoneyText(*amount) : std::string();
    }
    case 4: return ActionText(e.GetAction());
    case 5: return POIdCell(e.GetPOId(), e.GetLineNumber());
    case 6: {
        // An id below 1 means no location. The names are looked up over the connection, so without
        // one the cell stays blank.
        if (e.GetLocationId() < 1 || !GetConnection()) return "";
        return TCirculationParameters(GetConnection()).GetLocationName(e.GetLocationId());
    }
    default: return "";
    }
}

TAcqLogDetailRows TAcqAuditForm::DetailRows(int index)
{
    const IAcqAuditResponse& e = *results_.at(static_cast<size_t>(index));
    TAcqLogDetailRows rows;
    // Rows appear in the order of these calls, and an empty field adds none. A label's position
    // therefore differs from entry to entry.
    const auto add = [&](const char* name, const char* label, const std::string& value) {
        rows.emplace_back(WindowText(name, label), value);
    };
    if (!e.GetInvoiceId().empty()) add("AcqAuditInvoiceIdLabel", "Invoice ID: ", e.GetInvoiceId());
    if (!e.GetAccountNumber().empty()) add("AcqAuditAccountNumberLabel", "Account Number: ", e.GetAccountNumber());
    if (e.GetOperatorId() > 0)
        add("AcqAuditOperatorLabel", "Operator: ", TUserNameFinder::GetUserDisplayName(e.GetOperatorId()));
    // Tests the name and not the id: a vendor without a known name gets no row.
    if (const std::string vendor = VendorName(e.GetVendorId()); !vendor.empty())
        add("AcqAuditVendorLabel", "Vendor: ", vendor);
    if (!e.GetMachineName().empty()) add("AcqAuditHostnameLabel", "Machine Name: ", e.GetMachineName());
    if (!e.GetCreditNumber().empty()) add("AcqAuditCreditNumberLabel", "Credit Number: ", e.GetCreditNumber());
    if (!e.GetShipmentId().empty()) add("AcqAuditShipmentIdLabel", "Shipment Id :", e.GetShipmentId());
    return rows;
}

// Dates, amounts and order lines are compared by value, because their texts would sort wrongly:
// "10.00" comes before "9.00" as text. The other columns sort by the text shown, so actions go by
// name and not by code.
int TAcqAuditForm::CompareEntries(int a, int b, int column)
{
    const IAcqAuditResponse& x = *results_.at(static_cast<size_t>(a));
    const IAcqAuditResponse& y = *results_.at(static_cast<size_t>(b));
    switch (column) {
    case 1:
        return x.GetDate() == y.GetDate() ? 0 : (x.GetDate() < y.GetDate() ? -1 : 1);
    case 3: {
        // These may be null. When one is missing, the equality below holds only if both are, which
        // keeps such entries equal to each other.
        const auto left = x.GetAmount(), right = y.GetAmount();
        // None sorts below every amount.
        if (!left || !right) return left == right ? 0 : (left ? 1 : -1);
        const TDecimalAmount l = left->GetValue(), r = right->GetValue();
        return l == r ? 0 : (l < r ? -1 : 1);
    }
    case 5:
        return TPOIdSorter::Compare(x.GetPOId(), x.GetLineNumber(), y.GetPOId(), y.GetLineNumber());
    default:
        return CompareAuditTexts(CellText(a, column), CellText(b, column));
    }
}

}  // namespace halvex
