#pragma once
// "Account Payment": a cash payment at the Account page. The operator types
// the amount tendered; the smaller of it and the amount due is paid and the
// rest is the patron's change. TAccountPaymentDialogs puts the window behind
// the page's dialog seam (the fine adjustment wizard, the reasons and the
// deposit windows are not part of it: Adjust does nothing, no reason is
// asked).

#include <cstdint>
#include <string>

#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TAccountPaymentForm : public THalvexForm {
public:
    TAccountPaymentForm(ui::TComponent* owner, const std::string& caption, int64_t dueCents);

    // The typed amount in cents; -1 when it is not an amount above 0.
    int64_t GetTenderedCents() const;
    // OK: refused (with the reason) without an amount.
    void OKButtonClick();

    ui::TLabel* DueLabel = nullptr;
    ui::TLabel* DueValue = nullptr;
    ui::TLabel* TenderedLabel = nullptr;
    ui::TEdit* TenderedEdit = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
};

class TAccountPaymentDialogs : public IPatronAccountDialogs {
public:
    bool TakePayment(TXarPatAcctRequest& request, TXarPatAccountRecord& record, const std::string& caption,
                     int64_t payableCents, TAccountPaymentResult& result) override;
    bool AdjustFees(TXarPatAcctRequest&, int64_t, bool, const std::string&, const std::string&,
                    TAccountPaymentResult&) override
    {
        return false;
    }
    bool AskReason(TXarPatAcctRequest&) override { return true; }
    void ShowDepositAccount(TConnection*, const std::string&, int, TCircPatInfoForm&) override {}
    void SearchDepositAccounts(TConnection*, const std::string&) override {}
};

}  // namespace halvex
