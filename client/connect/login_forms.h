#pragma once
// The windows on the road from the main window to an open connection:
// "Connect to Server" picks a server entry, "Halvex Access" asks for the
// login, "List of Connections" makes one open connection the current one.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioButton;
}  // namespace ui
class TConnection;
class TMessageString;
class TServer;
class TServerList;

class TServerChoiceForm : public THalvexForm {
public:
    explicit TServerChoiceForm(ui::TComponent* owner);
    ~TServerChoiceForm() override;

    void FormCreate();
    void LoadServers();
    // Closes with OK unless the entry is connected already (then says so).
    void TryConnect();
    void SetupBtnClick();
    // The entry of the selected row; nullptr without a selection.
    TServer* GetSelectedServer() const;

    // Opens the server setup window on a row; set by the setup window's unit.
    static std::function<void(int index)> OnServerSetup;

    ui::TLabel* ServerLabel;
    ui::TListBox* ServerListBox;
    ui::TButton* ConnectBtn;
    ui::TButton* CancelBtn;
    ui::TButton* SetupBtn;
    TMessageString* CloseAllConnections;
    TMessageString* DuplicatedConnection;

private:
    std::unique_ptr<TServerList> servers_;
};

class TLoginDlg : public THalvexForm {
public:
    explicit TLoginDlg(ui::TComponent* owner);

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void GuestRadioClick();
    void SystemRadioClick();
    // An error notice for the dialog's connection (the current one when it
    // was made) closes it as cancelled; others are ignored.
    void ConnectionFailed(const TConnection* connection);

    // Empty unless System Login is checked.
    std::string GetUserID() const;
    std::string GetPassword() const;
    bool IsGuest() const;

    ui::TGroupBox* LoginTypeGroupBox;
    ui::TRadioButton* GuestRadio;
    ui::TRadioButton* SystemRadio;
    ui::TLabel* UserIdLabel;
    ui::TEdit* UserIDEdit;
    ui::TLabel* PasswordLabel;
    ui::TEdit* PasswordEdit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    const TConnection* connection_;
};

class TConnectionListForm : public THalvexForm {
public:
    explicit TConnectionListForm(ui::TComponent* owner);

    void FillList();
    // Makes the selected connection the current one.
    void SetDefaultBtnClick();

    // The main window's Acquisitions, Circulation and Cataloguing menus
    // follow the new current connection (enabled for the system's own server).
    static std::function<void(bool enabled)> OnEnableModules;

    ui::TListBox* ConnectionListBox;
    ui::TButton* SetDefaultBtn;
    ui::TButton* CloseBtn;
    TMessageString* Default;

private:
    TConnection* connection_ = nullptr;
};

}  // namespace halvex
