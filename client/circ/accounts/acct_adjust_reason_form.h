#pragma once
// "Add Adjustment Reason": a standard reason of the library's list or one
// typed in, asked before a hand-made change of a patron's account when the
// library requires a reason; with other texts the reason of a withdrawal
// from a deposit account. TAcctAdjustReasonHandler asks and puts the answer
// into the account request.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TXarPatAcctRequest;

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TMemo;
class TRadioButton;
}  // namespace ui

class TAcctAdjustReasonForm : public THalvexForm {
public:
    static constexpr const char* NoReasons = "NO REASONS HAVE BEEN DEFINED IN THE WEMBLE";
    static constexpr const char* AddWithdrawalReason = "Add Withdrawal Reason";
    static constexpr const char* DepositAccountUserInstructions =
        "You are making a withdrawal from the patron's deposit account, please give a reason for the withdrawal:";

    // The reasons come from the connection (the current one without it).
    TAcctAdjustReasonForm(ui::TComponent* owner, TConnection* connection);

    void SetWithdrawalMode();
    void StandardReasonsComboChange();
    void ReasonMemoChange();
    void SaveActionUpdate();
    void SaveActionExecute();

    // -1 none; empty none. Save fills exactly one of them.
    int ReasonNumber = -1;
    std::string ReasonText;

    ui::TLabel* UserInstructions = nullptr;
    ui::TRadioButton* StandardReasonRadioBtn = nullptr;
    ui::TComboBox* StandardReasonsCombo = nullptr;
    ui::TRadioButton* UserReasonRadioBtn = nullptr;
    ui::TMemo* ReasonMemo = nullptr;
    ui::TButton* SaveBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
};

class TAcctAdjustReasonHandler {
public:
    // When the request's connection requires a reason: the dialog; Save puts
    // a standard reason's number into field 8 or a typed text into text 1,
    // Cancel sets proceed false and says so. Else proceed stays as it was.
    static void AskReason(TXarPatAcctRequest& request, bool& proceed);
    // Always asks, in withdrawal mode; proceed: a reason was given.
    static void AskWithdrawalReason(TConnection* connection, bool& proceed, int& reasonNumber,
                                    std::string& reasonText);
};

}  // namespace halvex
