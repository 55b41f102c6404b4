// "&Insert": the lines of a further order, chosen in "Add Invoice Line
// Items", join the invoice.
#include "client/acqz/invoices/invoice_form.h"

#include <string>

#include "client/acqz/invoices/add_inv_line_items_form.h"
#include "client/acqz/vendors.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/algorithms.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"


namespace halvex {

using namespace ui;

// Lets the user pick another order in a modal dialog, set up with the invoice's own currency,
// vendor and mode flags, and adds that order's lines to the invoice. On a freight invoice it then
// recounts the quantities from the selected issue copies and spreads the freight cost anew over
// the lines. That second part runs after a cancelled dialog too.
void TAcqzInvoiceForm::InsertClick()
{
    if (!Invoice) return;
    // Read before lines are added; the same amount is written back after SetCurrency and then
    // spread.
    const TCurrencyAmount freight = FreightCost->GetValue();
    auto* dialog = Create<TAcqzAddInvLineItemsForm>(this);
    dialog->SetConnection(GetConnection());
    dialog->CurrencyCode = CurrencyCode;
    dialog->InstitutionId = InstitutionId;
    dialog->ByIssue = ByIssue;
    dialog->FreightInvoice = FreightInvoice;
    if (const int32_t vendor = VendorIdOfLabel(); vendor != -1) dialog->VendorId = vendor;
    // Set last, so the invoice's own vendor wins over the one from the label; -1 means none.
    if (Invoice->VendorId != -1) dialog->VendorId = Invoice->VendorId;
    dialog->Supplemental = Supplemental;
    if (dialog->ShowModal() == mrOk && dialog->Order) {
        if (ByIssue && dialog->Order->OrderType != kSerialOrder)
            MessageDlg(GetFormMessage(this, InvalidInvoiceType), TMsgDlgType::mtError, mbOK);
        else if (dialog->Order->Lines && dialog->Order->Lines->GetCount() > 0)
            AddOrderLines(*dialog->Order, Supplemental);
    }
    TComponent::Free(dialog);
    if (FreightInvoice == 1 && Invoice->LineItems) {
        for (int i = 0; i < Invoice->LineItems->GetCount(); ++i) {
            TXarAcqzInvoiceLineItem& line = Invoice->LineItems->GetLine(i);
            if (!line.Issues) continue;
            int32_t copies = 0;
            for (int j = 0; j < line.Issues->GetCount(); ++j) {
                const auto& issue = line.Issues->GetIssue(j);
                if (!issue.Selected || !issue.Copies) continue;
                for (int k = 0; k < issue.Copies->GetCount(); ++k)
                    if (issue.Copies->GetCopy(k).Selected) ++copies;
            }
            // Two selected issues with 2 and 1 selected copies give 3; with none selected the
            // quantity becomes 0, while a line without Issues keeps its own.
            line.Quantity = copies;
        }
        SetCurrency(CurrencyCode);
        FreightCost->SetValue(freight);
        Amounts().DistributeFreight(TDecimalAmount{freight, 4});
        RefreshLines();
        ShowTotals();
    }
}

}  // namespace halvex
