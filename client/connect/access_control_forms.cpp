/*
 * Builds two password dialogs and the help popup they share. The login dialog is driven by the
 * server's request: FormCreate hides both fields, ShowPrompts reveals and labels as many as are
 * asked for, and the caller reads the values back after OK. The change dialog has fixed fields and
 * closes with mrOk only once OKButtonClick has accepted the new password. Neither dialog sends
 * anything itself; both hand out the text as typed.
 */
#include "client/connect/access_control_forms.h"

#include "client/protocol/access_control.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/logger.h"

namespace halvex {

using namespace ui;

namespace {

// Prompt types whose typing is masked; SetUpPrompt leaves the field readable for other types.
constexpr int kPromptPassword = 2;
constexpr int kPromptNewPassword = 3;

// Blanks as the system trims them: spaces and control characters.
std::string Trim(const std::string& text)
{
    // The range from first up to but not including last shrinks from both ends: "  ab " ends with
    // first 2 and last 4, giving "ab". Text of blanks alone makes the two meet, giving an empty
    // string. The cast to unsigned char matters, since bytes above 127 could otherwise be negative
    // and count as blanks.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

TButton* MakeButton(TForm* form, const char* name, const char* caption, int helpContext)
{
    auto* button = new TButton(form);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHelpContext(helpContext);
    return button;
}

TEdit* MakeEdit(TForm* form, const char* name, int helpContext)
{
    auto* edit = new TEdit(form);
    edit->SetName(name);
    edit->SetHelpContext(helpContext);
    edit->SetMinSize(200, 0);
    return edit;
}

// The focus control ties the label to its field, so an accelerator in the caption leads to that
// field.
TLabel* MakeLabel(TForm* form, const char* name, const std::string& caption, TControl* focus)
{
    auto* label = new TLabel(form);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetFocusControl(focus);
    return label;
}

// Gives nullptr both without a handler and without a current connection.
const TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler != nullptr ? handler->GetCurrentConnection() : nullptr;
}

}  // namespace

// One menu serves several controls: the click asks the menu which control it was opened on and
// shows that control's help. The form owns the menu, so callers do not free it.
TPopupMenu* CreateWhatsThisMenu(TForm* form, const std::string& itemName)
{
    auto* menu = new TPopupMenu(form);
    menu->SetName("WhatsThisPopupMenu");
    TMenuItem* item = menu->GetItems()->AddItem("What's This?");
    item->SetName(itemName);
    item->OnClick = [menu](TObject*) {
        // Labels are no windowed controls: they have no help of their own.
        auto* control = dynamic_cast<TControl*>(menu->GetPopupComponent());
        if (control != nullptr && dynamic_cast<TLabel*>(control) == nullptr)
            Application().HelpContext(control->GetHelpContext());
    };
    return menu;
}

// ---------------------------------------------------------------------------

TAccessControlForm::TAccessControlForm(TComponent* owner) : THalvexForm(owner), connection_(CurrentConnection())
{
    // The connection current at construction has been remembered by now; ConnectionFailed compares
    // against that one, even if another becomes current later.
    SetName("AccessControlForm");
    SetCaption("Authentication Required");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    LoginTypeGroupBox = new TGroupBox(this);
    LoginTypeGroupBox->SetName("LoginTypeGroupBox");
    LoginTypeGroupBox->SetCaption("");
    Prompt1Edit = MakeEdit(this, "Prompt1Edit", 132);
    Prompt1Label = MakeLabel(this, "Prompt1Label", "", Prompt1Edit);
    Prompt1Label->SetAlignment(TAlignment::taRightJustify);
    Prompt2Edit = MakeEdit(this, "Prompt2Edit", 133);
    Prompt2Label = MakeLabel(this, "Prompt2Label", "", Prompt2Edit);
    Prompt2Label->SetAlignment(TAlignment::taRightJustify);
    OKBtn = MakeButton(this, "OKBtn", "OK", 134);
    OKBtn->SetDefault(true);
    // The modal result alone closes the dialog, so OK needs no click handler here and empty fields
    // are accepted.
    OKBtn->SetModalResult(mrOk);
    CancelBtn = MakeButton(this, "CancelBtn", "Cancel", 135);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    // These three are the texts SetUpPrompt can show in the user's language in place of the
    // server's English ones.
    UserID = new TMessageString(this, "UserID", "Username");
    PatronBarcode = new TMessageString(this, "PatronBarcode", "Patron Barcode");
    Password = new TMessageString(this, "Password", "Password");
    WhatsThisPopup = CreateWhatsThisMenu(this, "WhatsThisMenu");
    // The casts give the list one element type; without them the mix of edits and buttons could
    // not be deduced.
    for (TControl* control : {static_cast<TControl*>(Prompt1Edit), static_cast<TControl*>(Prompt2Edit),
                              static_cast<TControl*>(OKBtn), static_cast<TControl*>(CancelBtn)})
        control->SetPopupMenu(WhatsThisPopup);

    auto& prompts = LoginTypeGroupBox->SetFormLayout();
    prompts.AddRow(Prompt1Label, Prompt1Edit);
    prompts.AddRow(Prompt2Label, Prompt2Edit);
    auto& column = SetColumnLayout();
    column.Add(LoginTypeGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    OnCreate = [this](TObject*) { FormCreate(); };
}

// Puts the form in its blank state, with both fields hidden and unmasked. It has to run before
// ShowPrompts, whose fields, captions and masking it would wipe out.
void TAccessControlForm::FormCreate()
{
    for (TEdit* edit : {Prompt1Edit, Prompt2Edit}) {
        edit->SetPasswordChar(0);
        edit->SetVisible(false);
    }
    Prompt1Label->SetCaption("");
    Prompt2Label->SetCaption("");
}

// Recognises three prompt texts by exact comparison and shows their translatable form; any other
// text appears as the server sent it.
void TAccessControlForm::SetUpPrompt(const TXarAccessControlRequest& request, int index, TLabel* label, TEdit* edit)
{
    edit->SetVisible(true);
    const std::string text = request.GetPromptText(index);
    if (text == "User ID")
        label->SetCaption(GetFormMessage(this, UserID));
    else if (text == "Patron Barcode")
        label->SetCaption(GetFormMessage(this, PatronBarcode));
    else if (text == "Password")
        label->SetCaption(GetFormMessage(this, Password));
    else
        label->SetCaption(text);
    // Masking follows the prompt's type, not its text, so a prompt worded "PIN" with type 2 is
    // masked too.
    const int kind = request.GetPromptType(index);
    if (kind == kPromptPassword || kind == kPromptNewPassword) edit->SetPasswordChar(U'*');
}

// Shows the first two prompts at most. With a count of 1 the second field stays hidden, as
// FormCreate left it; with 0 both do.
void TAccessControlForm::ShowPrompts(const TXarAccessControlRequest& request)
{
    const int count = request.GetPromptCount();
    if (count < 1)
        Prompt1Label->SetCaption("");
    else
        SetUpPrompt(request, 0, Prompt1Label, Prompt1Edit);
    if (count < 2)
        Prompt2Label->SetCaption("");
    else
        SetUpPrompt(request, 1, Prompt2Label, Prompt2Edit);
    // Focus goes to the first field only when it is visible, which takes at least one prompt.
    if (count >= 1) SetActiveControl(Prompt1Edit);
}

std::string TAccessControlForm::GetPrompt1Value() const
{
    return Prompt1Edit->GetText();
}

std::string TAccessControlForm::GetPrompt2Value() const
{
    return Prompt2Edit->GetText();
}

// Closes the dialog when its own connection fails, since the answer would have nowhere to go.
// Failures of other connections are ignored, and a form created without a connection never
// matches.
void TAccessControlForm::ConnectionFailed(const TConnection* connection)
{
    if (connection == nullptr || connection != connection_) return;
    // A modal dialog has to end with a result, and mrCancel makes the loss look like a cancelled
    // login to the caller; a form that is not modal is simply closed.
    if (IsModal())
        SetModalResult(mrCancel);
    else
        Close();
}

// ---------------------------------------------------------------------------

TChangePasswordForm::TChangePasswordForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("ChangePasswordForm");
    SetCaption("Change Password");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetHelpContext(1073);

    OldPasswordEdit = MakeEdit(this, "OldPasswordEdit", 1074);
    OldPasswordEdit->SetPasswordChar(U'*');
    OldPasswordLabel = MakeLabel(this, "OldPasswordLabel", "Old Password", OldPasswordEdit);
    NewPasswordEdit = MakeEdit(this, "NewPasswordEdit", 1075);
    NewPasswordEdit->SetPasswordChar(U'*');
    NewPasswordLabel = MakeLabel(this, "NewPasswordLabel", "New Password", NewPasswordEdit);
    ConfirmPasswordEdit = MakeEdit(this, "ConfirmPasswordEdit", 1076);
    ConfirmPasswordEdit->SetPasswordChar(U'*');
    ConfirmNewPasswordLabel = MakeLabel(this, "ConfirmNewPasswordLabel", "Confirm New Password", ConfirmPasswordEdit);
    // Unlike the login dialog's OK, this button gets no modal result: OKButtonClick sets it, so
    // that a refused password leaves the dialog open.
    OKButton = MakeButton(this, "OKButton", "OK", 1077);
    OKButton->SetDefault(true);
    CancelButton = MakeButton(this, "CancelButton", "Cancel", 1002);
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    PasswordMismatch = new TMessageString(this, "PasswordMismatch", "Password and Confirm Password do not match.");
    EnterNewPassword = new TMessageString(this, "EnterNewPassword", "You must enter a new password.");
    ConfirmPassword = new TMessageString(this, "ConfirmPassword", "You must confirm a new password.");
    TPopupMenu* whatsThis = CreateWhatsThisMenu(this, "WhatsThisMenu");
    for (TControl* control : {static_cast<TControl*>(OldPasswordEdit), static_cast<TControl*>(NewPasswordEdit),
                              static_cast<TControl*>(ConfirmPasswordEdit), static_cast<TControl*>(OKButton),
                              static_cast<TControl*>(CancelButton)})
        control->SetPopupMenu(whatsThis);

    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    fields.AddRow(OldPasswordLabel, OldPasswordEdit);
    fields.AddRow(NewPasswordLabel, NewPasswordEdit);
    fields.AddRow(ConfirmNewPasswordLabel, ConfirmPasswordEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);

    OnShow = [this](TObject*) { FormShow(); };
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
}

void TChangePasswordForm::FormShow()
{
    // The server's reason, never the passwords.
    if (diagnostic_ != nullptr) GetLogger().Write(diagnostic_->GetMessage() + "\r\n");
}

// Checks in order that a new password is given, that it is confirmed and that the two agree. Each
// failure shows its message, moves the focus to the field to correct and returns without a modal
// result.
void TChangePasswordForm::OKButtonClick()
{
    // Trimming serves only to refuse a password made of blanks; the field keeps its text.
    if (Trim(NewPasswordEdit->GetText()).empty()) {
        MessageDlg(GetFormMessage(this, EnterNewPassword), TMsgDlgType::mtError, mbOK);
        NewPasswordEdit->SetFocus();
        return;
    }
    if (Trim(ConfirmPasswordEdit->GetText()).empty()) {
        MessageDlg(GetFormMessage(this, ConfirmPassword), TMsgDlgType::mtError, mbOK);
        ConfirmPasswordEdit->SetFocus();
        return;
    }
    // The text sent is the one typed, so the two must match as typed: a blank
    // only in one of them would set a password the user never confirmed.
    if (NewPasswordEdit->GetText() != ConfirmPasswordEdit->GetText()) {
        MessageDlg(GetFormMessage(this, PasswordMismatch), TMsgDlgType::mtError, mbOK);
        // The whole confirmation is selected so that the next typing replaces it.
        ConfirmPasswordEdit->SetSelStart(0);
        ConfirmPasswordEdit->SetSelLength(static_cast<int>(ConfirmPasswordEdit->GetText().size()));
        ConfirmPasswordEdit->SetFocus();
        return;
    }
    SetModalResult(mrOk);
}

std::string TChangePasswordForm::GetOldPassword() const
{
    // The old password is handed over unchecked, even when empty: OKButtonClick looks only at the
    // two new ones.
    return OldPasswordEdit->GetText();
}

std::string TChangePasswordForm::GetNewPassword() const
{
    // Untrimmed, so it is exactly the text that was compared with the confirmation: "abc " keeps
    // its last blank.
    return NewPasswordEdit->GetText();
}

}  // namespace halvex
