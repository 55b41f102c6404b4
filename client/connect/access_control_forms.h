#pragma once
// What the user sees of an access-control challenge: "Authentication
// Required" for up to two prompts (user id, patron barcode, password) and
// "Change Password" for an old and a new password.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TPopupMenu;
}  // namespace ui
class TConnection;
class TMessageString;
class TXarAccessControlRequest;
class TXarDiagRec;

// Both windows offer "What's This?" on their controls.
ui::TPopupMenu* CreateWhatsThisMenu(ui::TForm* form, const std::string& itemName);

class TAccessControlForm : public THalvexForm {
public:
    explicit TAccessControlForm(ui::TComponent* owner);

    void FormCreate();
    void ShowPrompts(const TXarAccessControlRequest& request);
    std::string GetPrompt1Value() const;
    std::string GetPrompt2Value() const;
    // An error notice for this window's connection (the current one when it
    // was made) closes it as cancelled; others are ignored.
    void ConnectionFailed(const TConnection* connection);

    ui::TGroupBox* LoginTypeGroupBox;
    ui::TLabel* Prompt1Label;
    ui::TEdit* Prompt1Edit;
    ui::TLabel* Prompt2Label;
    ui::TEdit* Prompt2Edit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TPopupMenu* WhatsThisPopup;
    TMessageString* UserID;
    TMessageString* PatronBarcode;
    TMessageString* Password;

private:
    void SetUpPrompt(const TXarAccessControlRequest& request, int index, ui::TLabel* label, ui::TEdit* edit);

    const TConnection* connection_;
};

class TChangePasswordForm : public THalvexForm {
public:
    explicit TChangePasswordForm(ui::TComponent* owner);

    void FormShow();
    // Keeps the window open (with a message) unless the new password and
    // its confirmation are given and equal.
    void OKButtonClick();
    // The reason the server gave, logged when the window shows (not owned).
    void SetDiagnostic(const TXarDiagRec* diagnostic) { diagnostic_ = diagnostic; }

    std::string GetOldPassword() const;
    // As typed: blanks around it are part of the password.
    std::string GetNewPassword() const;

    ui::TLabel* OldPasswordLabel;
    ui::TEdit* OldPasswordEdit;
    ui::TLabel* NewPasswordLabel;
    ui::TEdit* NewPasswordEdit;
    ui::TLabel* ConfirmNewPasswordLabel;
    ui::TEdit* ConfirmPasswordEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* PasswordMismatch;
    TMessageString* EnterNewPassword;
    TMessageString* ConfirmPassword;

private:
    const TXarDiagRec* diagnostic_ = nullptr;
};

}  // namespace halvex
