/*
 * Dispatches an action name to its setup dialog: three names are matched here as literals, and the
 * rest go to the receipt setup forms, which decide whether they know them.
 */
#include "client/circ/setup/circ_setup_dialogs.h"

#include "client/circ/accounts/deposit_account_receipt_form.h"
#include "client/circ/setup/loan_page_setup.h"
#include "client/circ/setup/patron_address_label_setup.h"
#include "client/circ/setup/receipt_setup_forms.h"
#include "platform/ui/forms.h"

namespace halvex {

// Opens nothing. The literals must stay in step with those in ShowCircSetupDialog.
bool IsCircSetupDialog(const std::string& actionName)
{
    return FindReceiptSetupWindow(actionName) || actionName == "PatronAddressLabelSetupAction" ||
           actionName == "LoansPagesSetupAction" || actionName == "DepositAccountReceiptSetupAction";
}

// True means a dialog was shown, not that anything was saved: cancelling gives true as well.
bool ShowCircSetupDialog(const std::string& actionName)
{
    if (actionName == "PatronAddressLabelSetupAction") {
        ShowPatronAddressLabelSetup();
        return true;
    }
    if (actionName == "DepositAccountReceiptSetupAction") {
        ShowDepositAccountReceiptSetup();
        return true;
    }
    if (actionName == "LoansPagesSetupAction") {
        ShowLoanPageSetup();
        return true;
    }
    TReceiptSetupForm* form = CreateReceiptSetupForm(actionName, &ui::Application());
    if (!form) return false;
    // Frees the form on leaving the function, also when ShowModal throws.
    struct TFree {
        TReceiptSetupForm* Form;
        ~TFree() { ui::TComponent::Free(Form); }
    } release{form};
    form->ShowModal();
    return true;
}

}  // namespace halvex
