#pragma once
// "Invoice Discounts": the invoice-level discount percent, amount and
// discount SAP code, edited for the invoice window, which reads the results
// after OK. Only a window that is an invoice window may open it.

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/int_unit.h"

namespace halvex {

class IParameterSource;
class TMessageString;
class TOvelCurrencyEdit;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

// What the discount and fee dialogs ask of the window that opens them.
class IAcqzInvoiceWindow {
public:
    virtual ~IAcqzInvoiceWindow() = default;
    // The connection the window works on (its parameters, its SAP codes).
    virtual IParameterSource* GetInvoiceConnection() = 0;
};

class TAcqzInvoiceDiscountForm : public THalvexForm {
public:
    // nullptr after the error "Invalid calling window." when the owner is
    // not an invoice window.
    static TAcqzInvoiceDiscountForm* Create(ui::TComponent* owner);
    explicit TAcqzInvoiceDiscountForm(ui::TComponent* owner);
    ~TAcqzInvoiceDiscountForm() override;

    // mode 1: viewing, Post disabled. A SAP code of -1 takes the
    // institution's default code.
    void LoadDiscount(const std::string& currencyCode, const TCurrencyUnit* discountAmount, int32_t institution,
                      int32_t mode, int32_t discountSAPCode, const TDecimalAmount& discountPercent);

    const TCurrencyUnit& GetResultAmount() const { return *resultAmount_; }
    int32_t GetResultSAPCode() const { return resultSAPCode_; }
    const TDecimalAmount& GetResultPercent() const { return resultPercent_; }
    bool IsSAPEnabled() const { return sapEnabled_; }

    ui::TCheckBox* DiscountPercentCheckBox;
    ui::TEdit* PercentEdit;
    ui::TCheckBox* DiscountAmountCheckBox;
    TOvelCurrencyEdit* DiscountAmountEdit;
    ui::TLabel* DiscountSAPLabel;
    ui::TComboBox* DiscountSAPCombo;
    ui::TButton* PostButton;
    ui::TButton* CancelButton;
    TMessageString* InvalidPercent;

private:
    void PostButtonClick();
    void SAPComboChange();

    IParameterSource* connection_ = nullptr;
    int32_t institution_ = -1;
    bool sapEnabled_ = false;
    bool sapHidden_ = false;
    std::unique_ptr<TCurrencyUnit> resultAmount_;
    int32_t resultSAPCode_ = -1;
    TDecimalAmount resultPercent_;
};

}  // namespace halvex
