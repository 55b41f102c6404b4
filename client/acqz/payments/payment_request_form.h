#pragma once
// "Create Voucher Request": where every payment starts. The vendor is
// chosen and the vendor's possible payments are asked for and handed to the
// pay list (or, in the customer database mode, to the customer's pay list);
// without invoices the voucher-without-invoices window opens for the
// vendor. The window closes itself once it has handed over.
//
// The vendor goes on by the chosen entry's id, never by a match of its
// name, and a request that cannot go on gives the window back to the user.

#include <cstdint>
#include <functional>
#include <string>

#include "client/acqz/payments/payment_records.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
class TConnection;
class TOvelComboBox;
namespace ui {
class TButton;
class TCheckBox;
class TLabel;
}  // namespace ui

// The vendors a super user may pay across a consortium: the institutions
// of the accessible locations in ascending id, each once, and each
// institution's vendors labelled by it, in the manager's order. The voucher
// and credit searches' vendor filters use the same list.
class TVendorAppendInstitution {
public:
    static IListPtr GetVendors(IParameterSource* connection);
};

// The windows the request hands over to that live elsewhere. Each answers
// false when it could not open (it has told the user why); unregistered,
// the user is told "This command is not available.".
using TPayWithoutInvoicesOpener = std::function<bool(TConnection* connection, int32_t vendorId)>;
using TPossiblePayQelOpener = std::function<bool(
    TConnection* connection, TPartialPtr<TXarRecAcqzPossiblePayments> record, const std::string& invoiceId)>;
void RegisterPayWithoutInvoicesOpener(TPayWithoutInvoicesOpener opener);
void RegisterPossiblePayQelOpener(TPossiblePayQelOpener opener);

class TPaymentRequestForm : public THalvexForm {
public:
    explicit TPaymentRequestForm(ui::TComponent* owner);
    ~TPaymentRequestForm() override;

    // The module's "&New..." and "&Pay..." (and "Repeat This Function").
    static void RegisterWindow();
    // A new request window on the connection, shown, its vendor chooser
    // focused; withInvoices false clears "Create From Available Invoices".
    static TPaymentRequestForm* OpenRequest(TConnection* connection, bool withInvoices = true);

    // Fills the vendor chooser from the bound connection.
    void FormCreate();
    void RequestBtnClick();
    void CancelBtnClick() { Close(); }
    IListPtr GetSuperUserVendor();
    // For the invoice window after a save: the window, bound and not shown,
    // pays that invoice of the vendor straight away and closes itself once
    // the answer has been handled. Vendor -1 sends nothing.
    void RequestForInvoice(const std::string& invoiceId, int32_t vendorId);
    // The answered possible-payments search.
    void HandleServerMessage(TAPISearch& search);

    std::string InvoiceId;
    IListPtr Vendors;

    ui::TLabel* VendorLabel;
    TOvelComboBox* VendorCombo;
    ui::TCheckBox* FromInvoicesCheckBox;
    ui::TButton* RequestBtn;
    ui::TButton* CancelBtn;

protected:
    void ConnectionChanged() override;
    void HandleSearchResult(TAPISearch& search) override;

private:
    int32_t ChosenVendorId() const;
    void GiveBack();

    bool handedOver_ = false;
};

}  // namespace halvex
