/*
 * Asks the operator why a patron's account is being changed and hands the answer to the caller.
 * The form offers a list of standard reasons and a memo, with a radio button deciding which of the
 * two counts. Every edit runs through SaveActionUpdate, which enables Save only when the chosen
 * side has an answer, and Save copies that answer into ReasonNumber or ReasonText before the
 * dialog closes. The handler's two static functions build the form, show it modally, read these
 * fields and free it.
 */
#include "client/circ/accounts/acct_adjust_reason_form.h"

#include <cstdint>

#include "client/circ/circ_modules.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/patron_acct_adjust_reasons.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kAdjustReasonMemoLength = 2000;

// An empty result and the key itself both count as "no text defined", so the operator sees the
// built-in English sentence instead of a raw key.
std::string ReasonCancelText()
{
    const std::string text = GetCircModuleText("AcctAdjustCancel");
    return text.empty() || text == "AcctAdjustCancel" ? "Transaction canceled. No adjustment made to patron account."
                                                      : text;
}

}  // namespace

// The starting selection is made last, after every control exists, because SaveActionUpdate reads
// both radio buttons, the combo and the memo and then writes to SaveBtn.
TAcctAdjustReasonForm::TAcctAdjustReasonForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("AcctAdjustReasonForm");
    SetCaption("Add Adjustment Reason");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    Connection = connection;
    UserInstructions = new TLabel(this);
    UserInstructions->SetName("UserInstructions");
    UserInstructions->SetWordWrap(true);
    UserInstructions->SetCaption(
        "You have made an adjustment to the patron's account, please give a reason for the adjustment:");
    StandardReasonRadioBtn = new TRadioButton(this);
    StandardReasonRadioBtn->SetName("StandardReasonRadioBtn");
    StandardReasonRadioBtn->SetCaption("&Standard reason:");
    StandardReasonRadioBtn->OnClick = [this](TObject*) { SaveActionUpdate(); };
    StandardReasonsCombo = new TComboBox(this);
    StandardReasonsCombo->SetName("StandardReasonsCombo");
    StandardReasonsCombo->SetStyle(TComboBoxStyle::csDropDownList);
    StandardReasonsCombo->OnChange = [this](TObject*) { StandardReasonsComboChange(); };
    UserReasonRadioBtn = new TRadioButton(this);
    UserReasonRadioBtn->SetName("UserReasonRadioBtn");
    UserReasonRadioBtn->SetCaption("&Other reason:");
    UserReasonRadioBtn->OnClick = [this](TObject*) { SaveActionUpdate(); };
    ReasonMemo = new TMemo(this);
    ReasonMemo->SetName("ReasonMemo");
    ReasonMemo->SetMaxLength(kAdjustReasonMemoLength);
    ReasonMemo->SetScrollBars(TScrollStyle::ssVertical);
    // Enter saves; the reason is one paragraph.
    ReasonMemo->SetWantReturns(false);
    ReasonMemo->OnChange = [this](TObject*) { ReasonMemoChange(); };
    SaveBtn = new TButton(this);
    SaveBtn->SetName("SaveBtn");
    SaveBtn->SetCaption("Save");
    SaveBtn->SetDefault(true);
    // The state is worked out again at the click, so an answer that is no longer complete leaves
    // the dialog open. The answer is stored before the modal result is set, since the caller reads
    // it as soon as ShowModal returns.
    SaveBtn->OnClick = [this](TObject*) {
        SaveActionUpdate();
        if (!SaveBtn->GetEnabled()) return;
        SaveActionExecute();
        SetModalResult(mrOk);
    };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(UserInstructions);
    column.Add(StandardReasonRadioBtn);
    column.Add(StandardReasonsCombo);
    column.Add(UserReasonRadioBtn);
    column.Add(ReasonMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    SetMinSize(420, 300);

    // A null Connection stays null through this assignment, and the current connection's list is
    // used instead.
    IParameterSource* source = Connection;
    if (!source) source = GetCurrentParameterConnection();
    TPatronAcctAdjustReasons(source).FillStrings(StandardReasonsCombo->GetItems());
    // An empty list gets one placeholder row whose object value is -1, the same value ReasonNumber
    // uses for "none". Index 0 therefore exists in either case when it is selected below.
    if (StandardReasonsCombo->GetItems().GetCount() == 0)
        StandardReasonsCombo->GetItems().AddObject(NoReasons, reinterpret_cast<TObject*>(static_cast<intptr_t>(-1)));
    StandardReasonsCombo->SetItemIndex(0);
    StandardReasonRadioBtn->SetChecked(true);
    SetActiveControl(StandardReasonsCombo);
    SaveActionUpdate();
}

// Changes the wording only; the choices and the Save rule stay as they are. Call it before
// ShowModal, as AskWithdrawalReason does.
void TAcctAdjustReasonForm::SetWithdrawalMode()
{
    SetCaption(AddWithdrawalReason);
    UpdateCaption();
    UserInstructions->SetCaption(DepositAccountUserInstructions);
}

void TAcctAdjustReasonForm::StandardReasonsComboChange()
{
    if (StandardReasonsCombo->GetItemIndex() >= 0) StandardReasonRadioBtn->SetChecked(true);
    SaveActionUpdate();
}

void TAcctAdjustReasonForm::ReasonMemoChange()
{
    // Typing chooses the typed reason; a text set by the program does not.
    if (ReasonMemo->Focused()) UserReasonRadioBtn->SetChecked(true);
    SaveActionUpdate();
}

void TAcctAdjustReasonForm::SaveActionUpdate()
{
    SaveBtn->SetEnabled((StandardReasonRadioBtn->GetChecked() && StandardReasonsCombo->GetItemIndex() >= 0) ||
                        (UserReasonRadioBtn->GetChecked() && !ReasonMemo->GetText().empty()));
}

// Fills the field of the checked side and leaves the other at its initial value, so a text typed
// before switching back to a standard reason is dropped. The number is not the row index but the
// integer stored in the row's object pointer: row 0 with object value 7 gives ReasonNumber 7.
void TAcctAdjustReasonForm::SaveActionExecute()
{
    if (StandardReasonRadioBtn->GetChecked()) {
        const int index = StandardReasonsCombo->GetItemIndex();
        if (index >= 0)
            ReasonNumber = static_cast<int>(
                reinterpret_cast<intptr_t>(StandardReasonsCombo->GetItems().GetObject(index)));
    } else {
        ReasonText = ReasonMemo->GetText();
    }
}

void TAcctAdjustReasonHandler::AskReason(TXarPatAcctRequest& request, bool& proceed)
{
    auto* connection = dynamic_cast<TConnection*>(request.GetConnection());
    if (!TAdjustReasonRequiredFlag::IsSet(connection)) return;
    auto* form = new TAcctAdjustReasonForm(&Application(), connection);
    const bool saved = form->ShowModal() == mrOk;
    // Both answers are copied out first, because they are members of the form and go away with it.
    const int number = form->ReasonNumber;
    const std::string text = form->ReasonText;
    TComponent::Free(form);
    if (!saved) {
        proceed = false;
        MessageDlg(ReasonCancelText(), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The number is looked at first, and -1 means that no standard reason was taken. Number 7 goes
    // into field 8 and no text is set; number -1 with "Paid twice" sets text 1 only.
    if (number != -1)
        request.SetField(8, number);
    else if (!text.empty())
        request.SetText(1, text);
}

void TAcctAdjustReasonHandler::AskWithdrawalReason(TConnection* connection, bool& proceed, int& reasonNumber,
                                                   std::string& reasonText)
{
    auto* form = new TAcctAdjustReasonForm(&Application(), connection);
    form->SetWithdrawalMode();
    const bool saved = form->ShowModal() == mrOk;
    // These are written on Cancel too. SaveActionExecute has not run then, so the caller receives
    // -1 and an empty string.
    reasonNumber = form->ReasonNumber;
    reasonText = form->ReasonText;
    TComponent::Free(form);
    if (!saved) {
        proceed = false;
        MessageDlg(ReasonCancelText(), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Save alone is not enough here: with the placeholder row chosen the number is -1 and the text
    // is empty, so proceed becomes false.
    proceed = reasonNumber != -1 || !reasonText.empty();
}

}  // namespace halvex
