#pragma once
// "Account Allocation": adds funds to one account or takes them away (a
// fund transfer without a source). Lives for one send: every answer closes
// it; a success tells the opening window the amount moved.

#include <functional>

#include "client/acqz/accounts/account_record.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TCurrencyController;
class TMessageString;
class TOvelCurrencyEdit;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

class TAcqzAccountAllocationForm : public THalvexForm {
public:
    using TAllocated = std::function<void(const TDecimalAmount& amount)>;
    using TClosed = std::function<void()>;

    explicit TAcqzAccountAllocationForm(ui::TComponent* owner);
    ~TAcqzAccountAllocationForm() override;

    // Shows the record (not owned); done gets the amount added (negative for
    // a removal), closed runs when the window closes.
    void SetAccount(TXarRecAcqzAccount* record, TAllocated done, TClosed closed);

    void HandleServerMessage(TXarPDU& pdu) override;

    ui::TEdit* AccountNameEdit;
    ui::TEdit* AccountNumberEdit;
    ui::TEdit* FiscalYearEdit;
    ui::TComboBox* CurrencyBox;
    TOvelCurrencyEdit* AllocationEdit;
    TOvelCurrencyEdit* FreeBalanceEdit;
    TOvelCurrencyEdit* AllocateEdit;
    ui::TButton* SaveBtn;
    ui::TButton* RemoveBtn;
    ui::TButton* CancelBtn;
    TMessageString* NegAllocate;

private:
    void Send(bool remove);

    TXarRecAcqzAccount* record_ = nullptr;
    TAllocated done_;
    TClosed closed_;
    bool removing_ = false;
    TDecimalAmount sent_;
};

// The shared currency controller, or the window's own when there is none.
TCurrencyController& AccountCurrencyController(std::unique_ptr<TCurrencyController>& own);
TDecimalAmount EditAmount(const TOvelCurrencyEdit* edit);
void ShowAmount(TOvelCurrencyEdit* edit, const TDecimalAmount& value, const std::string& currency);

}  // namespace halvex
