#pragma once
// "Choose Template": one of the print templates a library keeps in several
// variants (purchase requests, vouchers, invoices, receipts), picked from
// the data folders. A name is listed once, the user's folder first; the
// endings match whatever their case.

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui

class TFileChooser : public THalvexForm {
public:
    enum TTemplateKind : int {
        tkPurchaseRequest = 0,
        tkVoucher = 1,
        tkInvoice = 2,
        tkBulkSerialsReceipt = 3,
        tkReceipt = 4,
    };

    explicit TFileChooser(ui::TComponent* owner);

    // Each fills the list for its kind, shows the window modally and, on OK
    // with an entry selected, sets ChosenFileName (empty otherwise).
    void ChoosePurchaseRequestTemplate() { Choose(tkPurchaseRequest); }
    void ChooseVoucherTemplate() { Choose(tkVoucher); }
    void ChooseInvoiceTemplate() { Choose(tkInvoice); }
    void ChooseBulkSerialsReceiptTemplate() { Choose(tkBulkSerialsReceipt); }
    void ChooseReceiptTemplate() { Choose(tkReceipt); }

    // The list of the kind; the first entry selected when there is one.
    void FillTemplateList(int kind);
    // The names of a kind's templates in the folders (GetDataFolders), each
    // folder's sorted, a name once.
    static std::vector<std::string> TemplateNames(int kind, const std::vector<std::string>& folders);

    ui::TLabel* TemplateLabel;
    ui::TComboBox* TemplateCombo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    // The file name (no folder) chosen with OK.
    std::string ChosenFileName;

private:
    void Choose(int kind);
};

}  // namespace halvex
