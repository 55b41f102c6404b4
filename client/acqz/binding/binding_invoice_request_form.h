#pragma once
// "Binding Invoice Request - QEL": the binder's invoice id, the binder and,
// for a new invoice, the binding list (chosen among the binder's partially
// bound and bound lists when none is given). "Request" asks the server for
// the proposal or the stored invoice's first page and opens it in
// "Binding Invoice - QEL". The acquisitions module's binding-invoice "Add",
// "Update" and "View", and the binding list window's "Invoice", open it.

#include <cstdint>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

class TBindingInvoiceRequestForm : public THalvexForm {
public:
    explicit TBindingInvoiceRequestForm(ui::TComponent* owner);
    ~TBindingInvoiceRequestForm() override;

    // binderId -1 selects the first binder; a binder not listed selects none.
    static TBindingInvoiceRequestForm* OpenAdd(TConnection* connection, int32_t binderId, const std::string& listNumber);
    static TBindingInvoiceRequestForm* OpenUpdate(TConnection* connection, int32_t binderId,
                                                  const std::string& listNumber);
    static TBindingInvoiceRequestForm* OpenView(TConnection* connection, int32_t binderId,
                                                const std::string& listNumber);
    // The three modes on the acquisitions module's actions.
    static void RegisterWindow();

    void RequestButtonClick();
    // The binder's lists at status 3 or 4 through the chooser; empty when
    // there are none or none was chosen.
    std::string ChooseBindingList(int32_t binderId);
    int32_t ChosenBinder() const;
    int GetMode() const { return Mode; }

    ui::TEdit* InvoiceIdEdit;
    ui::TComboBox* BinderCombo;
    ui::TLabel* ListNumberLabel;
    ui::TEdit* ListNumberEdit;
    ui::TButton* RequestButton;
    ui::TButton* CancelButton;

private:
    static TBindingInvoiceRequestForm* Open(TConnection* connection, int mode, int32_t binderId,
                                            const std::string& listNumber);

    int Mode = 5;
    IListPtr BinderVendors;
};

}  // namespace halvex
