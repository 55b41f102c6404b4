/*
 * Lets the user pick one invoice from a search's results, shown as rows of a tree. The caller sets
 * InvoiceNumber, Search and InstitutionId before showing the form, because loading happens on
 * show. Loading sets only the number of rows; the tree then asks for each cell's text, and that
 * request goes through CellText to InvoiceOfRow, which fetches records when needed. Confirming
 * takes the focused row, stores its invoice in Chosen and closes the form with mrOk.
 */
#include "client/acqz/invoices/invoice_by_id_form.h"

#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "components/currency_controller.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

TInvoiceByIDForm::TInvoiceByIDForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("InvoiceByIDForm");
    designCaption_ = "Invoice By ID - ";
    SetCaption(designCaption_);
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(520, 300);
    InvoiceSearchRecordTree = new TStringTree(this);
    InvoiceSearchRecordTree->SetName("InvoiceSearchRecordTree");
    InvoiceSearchRecordTree->SetRowSelect(true);
    InvoiceSearchRecordTree->AddColumn("Vendor", 170);
    InvoiceSearchRecordTree->AddColumn("Lines", 50);
    InvoiceSearchRecordTree->AddColumn("Date", 130);
    InvoiceSearchRecordTree->AddColumn("Currency", 65);
    InvoiceSearchRecordTree->AddColumn("Total", 90);
    InvoiceSearchRecordTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = node ? CellText(node->Index(), column) : std::string();
    };
    const TChooserButtons buttons = LayOutChooser(*this, *InvoiceSearchRecordTree, [this] { Choose(); });
    OKButton = buttons.OK;
    CancelButton = buttons.Cancel;
    NonSelected = new TMessageString(this, "NonSelected", "An invoice must be selected.");
}

void TInvoiceByIDForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    LoadInvoices();
    SetActiveControl(InvoiceSearchRecordTree);
}

void TInvoiceByIDForm::LoadInvoices()
{
    SetCaption(designCaption_ + " - " + InvoiceNumber);
    // Results of an earlier showing are dropped before the connection is checked, so without a
    // connection the tree stays empty and Chosen is null.
    vendors_ = nullptr;
    Chosen = nullptr;
    InvoiceSearchRecordTree->Clear();
    if (IParameterSource* connection = GetConnection()) {
        vendors_ = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(InstitutionId);
        InvoiceSearchRecordTree->SetRootNodeCount(Search ? Search->GetResultCount() : 0);
    }
}

TXarRecAcqzInvoice* TInvoiceByIDForm::InvoiceOfRow(int row)
{
    // Fetching depends on the row, so painting a cell can trigger it; fetching_ is handed over as
    // a member because it has to last from one call to the next.
    return dynamic_cast<TXarRecAcqzInvoice*>(
        FetchChooserRow(Search, row, kFetchCount, *this, *InvoiceSearchRecordTree, fetching_));
}

std::string TInvoiceByIDForm::CellText(int row, int column)
{
    TXarRecAcqzInvoice* invoice = InvoiceOfRow(row);
    if (!invoice) return {};
    switch (column) {
    case 0:
        // The vendor cell stays blank when no vendor list was loaded or none in it matches the
        // invoice's id.
        if (vendors_) {
            TVendorMatch match(invoice->VendorId);
            if (const IVendorPtr vendor = FirstMatch<IVendor>(vendors_, match)) return vendor->GetName();
        }
        return {};
    case 1:
        return std::to_string(invoice->LineItems ? invoice->LineItems->GetCount() : 0);
    case 2:
        return FormatDateTime("c", invoice->InvoiceDate);
    case 3:
        return invoice->GetTotal().GetCurrencyCode();
    case 4: {
        TCurrencyUnit& total = invoice->GetTotal();
        const std::string code = total.GetCurrencyCode();
        // Rescaling has to come before Digits is read: FormatAmount gets just the bare digits, so
        // they must be at the fixed CurrencyAmountScale. Without a shared controller the total is
        // shown as a plain number with two decimals.
        const TDecimalAmount value = invoice_money::ValueIn(total, code).Rescaled(CurrencyAmountScale);
        if (TCurrencyController* controller = GetSharedCurrencyController())
            return controller->FormatAmount(code, value.Digits);
        return value.Rescaled(2).ToString();
    }
    default:
        return {};
    }
}

void TInvoiceByIDForm::Choose()
{
    TVirtualNode* node = InvoiceSearchRecordTree->GetFocusedNode();
    // Uses the same lookup as the cells, so a focused row whose record cannot be had counts as no
    // selection: the message appears and the form stays open.
    TXarRecAcqzInvoice* invoice = node ? InvoiceOfRow(node->Index()) : nullptr;
    if (!invoice) {
        MessageDlg(GetFormMessage(this, NonSelected), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Set only on this path, so after a cancel Chosen is still the null that loading left.
    Chosen = invoice;
    SetModalResult(mrOk);
}

}  // namespace halvex
