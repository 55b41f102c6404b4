/*
 * Builds the three windows that lead to a current connection, together with the checks made before
 * each one closes or acts. The server chooser fills its rows from a server list it owns and ends
 * with mrOk only for a server that is not connected yet; it does not connect by itself. The login
 * dialog gathers a guest or system login and is tied to the connection that was current when it
 * was made. The connection list switches the handler's current connection and then reports the
 * change through a hook. List rows carry raw pointers, so the order of clearing, checking and
 * refilling matters.
 */
#include "client/connect/login_forms.h"

#include "client/connect/legacy_messages.h"
#include "client/connect/access_control_forms.h"
#include "client/connect/server_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/server_entry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

// "And/or" matches the test in FormCloseQuery: either field alone is enough, and only two empty
// fields are refused.
constexpr const char* kNoPasswordDefault =
    "You must enter a login ID and/or a password \r\nto use the System Login option.";

// The button gets no modal result here. A caller that wants a plain closing button sets one
// itself; the others do their work in OnClick.
TButton* MakeButton(TForm* form, const char* name, const char* caption, int helpContext)
{
    auto* button = new TButton(form);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHelpContext(helpContext);
    return button;
}

// Callers treat a null handler as "no connections" rather than as an error.
TConnectionHandler* Handler()
{
    return GetConnectionHandler();
}

// Gives nullptr both without a handler and without a current connection, so callers need just one
// test.
const TConnection* CurrentConnection()
{
    TConnectionHandler* handler = Handler();
    return handler != nullptr ? handler->GetCurrentConnection() : nullptr;
}

}  // namespace

// Both hooks stay empty until another unit assigns them, so they are tested before each call.
// Being static, they serve every instance of their form.
std::function<void(int index)> TServerChoiceForm::OnServerSetup;
std::function<void(bool enabled)> TConnectionListForm::OnEnableModules;

// ---------------------------------------------------------------------------

TServerChoiceForm::TServerChoiceForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("ServerChoiceForm");
    SetCaption("Connect to Server");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    ServerListBox = new TListBox(this);
    ServerListBox->SetName("ServerListBox");
    ServerListBox->SetHelpContext(127);
    ServerListBox->SetMinSize(300, 160);
    ServerLabel = new TLabel(this);
    ServerLabel->SetName("ServerLabel");
    ServerLabel->SetCaption("Available servers:");
    ServerLabel->SetFocusControl(ServerListBox);
    // Connect has no modal result on purpose: TryConnect must first rule out a duplicate
    // connection, and a modal result would close the window regardless.
    ConnectBtn = MakeButton(this, "ConnectBtn", "Connect", 128);
    ConnectBtn->SetDefault(true);
    CancelBtn = MakeButton(this, "CancelBtn", "Cancel", 129);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    SetupBtn = MakeButton(this, "SetupBtn", "Setup", 144);
    CloseAllConnections = new TMessageString(this, "CloseAllConnections",
                                             "You must close all connections before entering server setup.");
    DuplicatedConnection = new TMessageString(this, "DuplicatedConnection", "You are already connected to");
    TPopupMenu* whatsThis = CreateWhatsThisMenu(this, "WhatsThisMenu");
    for (TControl* control : {static_cast<TControl*>(ServerListBox), static_cast<TControl*>(ConnectBtn),
                              static_cast<TControl*>(CancelBtn), static_cast<TControl*>(SetupBtn)})
        control->SetPopupMenu(whatsThis);

    auto& column = SetColumnLayout();
    column.Add(ServerLabel);
    column.Add(ServerListBox, 1);
    auto& buttons = column.AddRow();
    buttons.Add(SetupBtn);
    buttons.AddStretch();
    buttons.Add(ConnectBtn);
    buttons.Add(CancelBtn);

    // The handlers are attached after all controls exist, because LoadServers touches the list box
    // and both the Connect and Setup buttons.
    OnCreate = [this](TObject*) { FormCreate(); };
    // The list has the focus whenever the window shows (also again after
    // the server setup).
    OnShow = [this](TObject*) {
        // LoadServers disables the list when there are no servers; the focus then stays where it
        // is.
        if (ServerListBox->GetEnabled()) ServerListBox->SetFocus();
    };
    ServerListBox->OnDblClick = [this](TObject*) { TryConnect(); };
    ConnectBtn->OnClick = [this](TObject*) { TryConnect(); };
    SetupBtn->OnClick = [this](TObject*) { SetupBtnClick(); };
}

// Defined here and not in the header, where TServerList is only declared: the unique_ptr needs the
// complete type to delete it.
TServerChoiceForm::~TServerChoiceForm() = default;

void TServerChoiceForm::FormCreate()
{
    LoadServers();
}

void TServerChoiceForm::LoadServers()
{
    // Read before Clear, which would lose the selection.
    const int remembered = ServerListBox->GetItemIndex();
    TStrings& items = ServerListBox->GetItems();
    // The rows go before the list that owns their TServer objects; the other way round they would
    // briefly point to destroyed entries.
    items.Clear();
    // Frees the old list before the new one is built. The assignment alone would construct the new
    // list while the old one still existed.
    servers_.reset();
    servers_ = std::make_unique<TServerList>();
    for (int i = 0; i < servers_->GetCount(); ++i) {
        TServer* server = servers_->GetServer(i);
        items.AddObject(server->GetInfo(), server);
    }
    const bool any = items.GetCount() > 0;
    ServerListBox->SetEnabled(any);
    ConnectBtn->SetEnabled(any);
    if (any) {
        // Restores the row position, not the entry. With row 3 remembered and three rows left (0
        // to 2), the selection falls back to row 0; with row 2 remembered it stays at 2. A
        // negative index, meaning no earlier selection, also gives row 0.
        ServerListBox->SetItemIndex(remembered >= 0 && remembered < items.GetCount() ? remembered : 0);
        SetActiveControl(ServerListBox);
    }
    // Does not depend on the row count, so that a first server can be set up from an empty list.
    SetupBtn->SetEnabled(servers_->IsSetupAllowed());
}

// The result belongs to servers_ and is valid until the next LoadServers or the end of the form.
// Do not keep it across a server setup.
TServer* TServerChoiceForm::GetSelectedServer() const
{
    const int index = ServerListBox->GetItemIndex();
    if (index < 0 || index >= ServerListBox->GetItems().GetCount()) return nullptr;
    return static_cast<TServer*>(ServerListBox->GetItems().GetObject(index));
}

void TServerChoiceForm::TryConnect()
{
    TServer* server = GetSelectedServer();
    // A double-click may arrive with no row selected; it is then ignored.
    if (server == nullptr) return;
    TConnectionHandler* handler = Handler();
    // Servers are matched by GetName, while the message shows the longer-lived row text from
    // GetInfo. Returning without a modal result leaves the window open for another choice.
    if (handler != nullptr && handler->IsServerConnected(server->GetName())) {
        MessageDlg(GetFormMessage(this, DuplicatedConnection) + " " + server->GetInfo() + ".", TMsgDlgType::mtError,
                   mbOK);
        return;
    }
    SetModalResult(mrOk);
}

void TServerChoiceForm::SetupBtnClick()
{
    // Checked before the hook runs, so the setup window does not open while there is a current
    // connection.
    if (CurrentConnection() != nullptr) {
        MessageDlg(GetFormMessage(this, CloseAllConnections), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The hook gets the selected row, which may be negative in an empty list. Reloading afterwards
    // replaces every TServer, so pointers taken before the setup are no longer valid.
    if (OnServerSetup) OnServerSetup(ServerListBox->GetItemIndex());
    LoadServers();
}

// ---------------------------------------------------------------------------

TLoginDlg::TLoginDlg(TComponent* owner) : THalvexForm(owner), connection_(CurrentConnection())
{
    SetName("LoginDlg");
    SetCaption("Halvex Access");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    LoginTypeGroupBox = new TGroupBox(this);
    LoginTypeGroupBox->SetName("LoginTypeGroupBox");
    LoginTypeGroupBox->SetCaption("");
    GuestRadio = new TRadioButton(this);
    GuestRadio->SetName("GuestRadio");
    GuestRadio->SetCaption("Guest");
    GuestRadio->SetHelpContext(130);
    SystemRadio = new TRadioButton(this);
    SystemRadio->SetName("SystemRadio");
    SystemRadio->SetCaption("System Login");
    SystemRadio->SetHelpContext(131);
    UserIDEdit = new TEdit(this);
    UserIDEdit->SetName("UserIDEdit");
    UserIDEdit->SetHelpContext(132);
    UserIDEdit->SetMinSize(200, 0);
    UserIdLabel = new TLabel(this);
    UserIdLabel->SetName("UserIdLabel");
    UserIdLabel->SetCaption("Username:");
    UserIdLabel->SetFocusControl(UserIDEdit);
    PasswordEdit = new TEdit(this);
    PasswordEdit->SetName("PasswordEdit");
    PasswordEdit->SetHelpContext(133);
    PasswordEdit->SetPasswordChar(U'*');
    PasswordLabel = new TLabel(this);
    PasswordLabel->SetName("PasswordLabel");
    PasswordLabel->SetCaption("Password:");
    PasswordLabel->SetFocusControl(PasswordEdit);
    OKBtn = MakeButton(this, "OKBtn", "OK", 134);
    OKBtn->SetDefault(true);
    // OK closes through the modal result, which is what FormCloseQuery looks at to decide whether
    // the fields need checking.
    OKBtn->SetModalResult(mrOk);
    CancelBtn = MakeButton(this, "CancelBtn", "Cancel", 135);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    TPopupMenu* whatsThis = CreateWhatsThisMenu(this, "WhatsThisMenu");
    for (TControl* control :
         {static_cast<TControl*>(GuestRadio), static_cast<TControl*>(SystemRadio), static_cast<TControl*>(UserIDEdit),
          static_cast<TControl*>(PasswordEdit), static_cast<TControl*>(OKBtn), static_cast<TControl*>(CancelBtn)})
        control->SetPopupMenu(whatsThis);

    auto& group = LoginTypeGroupBox->SetColumnLayout();
    group.Add(GuestRadio);
    group.Add(SystemRadio);
    auto& fields = group.AddForm();
    fields.AddRow(UserIdLabel, UserIDEdit);
    fields.AddRow(PasswordLabel, PasswordEdit);
    auto& column = SetColumnLayout();
    column.Add(LoginTypeGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    // Set before the click handlers are attached, so it cannot run them. This state lasts only
    // until FormShow selects System Login.
    GuestRadio->SetChecked(true);
    SetActiveControl(GuestRadio);

    OnShow = [this](TObject*) { FormShow(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
    GuestRadio->OnClick = [this](TObject*) { GuestRadioClick(); };
    SystemRadio->OnClick = [this](TObject*) { SystemRadioClick(); };
    auto clickIntoEdit = [this](TObject*, TMouseButton button, TShiftState, int, int) {
        // Clicking into a field means the user wants a system login; under Guest the typed text
        // would be dropped by GetUserID and GetPassword. Other buttons leave the choice alone, so
        // the right button can open the help menu without changing it.
        if (button == TMouseButton::mbLeft) SystemRadio->SetChecked(true);
    };
    UserIDEdit->OnMouseDown = clickIntoEdit;
    PasswordEdit->OnMouseDown = clickIntoEdit;
}

// Runs at every show, so a Guest choice from an earlier showing is not kept.
void TLoginDlg::FormShow()
{
    SystemRadio->SetChecked(true);
    UserIDEdit->SetFocus();
}

// Tab passes over the two fields while Guest is chosen. They stay enabled, so a click can still
// enter them and switch back to System Login.
void TLoginDlg::GuestRadioClick()
{
    UserIDEdit->SetTabStop(false);
    PasswordEdit->SetTabStop(false);
}

void TLoginDlg::SystemRadioClick()
{
    UserIDEdit->SetTabStop(true);
    PasswordEdit->SetTabStop(true);
}

// Only OK with System Login is checked; Cancel and a guest login pass at once. A user name without
// a password, or a password without a user name, is accepted here and left to the server.
void TLoginDlg::FormCloseQuery(bool& canClose)
{
    if (GetModalResult() != mrOk || !SystemRadio->GetChecked()) return;
    if (!UserIDEdit->GetText().empty() || !PasswordEdit->GetText().empty()) return;
    MessageDlg(LegacyMessage("TLoginDlg", "NoPassword", kNoPasswordDefault), TMsgDlgType::mtInformation, mbOK);
    // Refusing the close keeps the dialog and its fields up for another try.
    canClose = false;
}

void TLoginDlg::ConnectionFailed(const TConnection* connection)
{
    if (connection == nullptr || connection != connection_) return;
    // A modal dialog is ended through its result, a modeless one by closing it. With mrCancel,
    // FormCloseQuery returns early, so empty fields cannot hold the dialog open after a failure.
    if (IsModal())
        SetModalResult(mrCancel);
    else
        Close();
}

// Text typed before switching to Guest remains in the field but is not returned.
std::string TLoginDlg::GetUserID() const
{
    return SystemRadio->GetChecked() ? UserIDEdit->GetText() : std::string();
}

std::string TLoginDlg::GetPassword() const
{
    return SystemRadio->GetChecked() ? PasswordEdit->GetText() : std::string();
}

bool TLoginDlg::IsGuest() const
{
    return GuestRadio->GetChecked();
}

// ---------------------------------------------------------------------------

TConnectionListForm::TConnectionListForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("ConnectionListForm");
    SetCaption("List of Connections");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    ConnectionListBox = new TListBox(this);
    ConnectionListBox->SetName("ConnectionListBox");
    ConnectionListBox->SetHelpContext(516);
    ConnectionListBox->SetMinSize(300, 140);
    SetDefaultBtn = MakeButton(this, "SetDefaultBtn", "Set Default", 517);
    SetDefaultBtn->SetDefault(true);
    CloseBtn = MakeButton(this, "CloseBtn", "Close", 518);
    CloseBtn->SetCancel(true);
    Default = new TMessageString(this, "Default", "(DEFAULT)");
    TPopupMenu* whatsThis = CreateWhatsThisMenu(this, "WhatsThisMenuItem");
    for (TControl* control : {static_cast<TControl*>(ConnectionListBox), static_cast<TControl*>(SetDefaultBtn),
                              static_cast<TControl*>(CloseBtn)})
        control->SetPopupMenu(whatsThis);

    auto& column = SetColumnLayout();
    column.Add(ConnectionListBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SetDefaultBtn);
    buttons.Add(CloseBtn);

    OnCreate = [this](TObject*) { FillList(); };
    // The form is freed when it closes, so a pointer to it must not be used after that.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetDefaultBtn->OnClick = [this](TObject*) { SetDefaultBtnClick(); };
    ConnectionListBox->OnDblClick = [this](TObject*) { SetDefaultBtnClick(); };
    CloseBtn->OnClick = [this](TObject*) { Close(); };
}

void TConnectionListForm::FillList()
{
    // Rows hold connection pointers that the form does not own; the list is a snapshot and does
    // not follow connections that open or close later.
    TStrings& items = ConnectionListBox->GetItems();
    items.Clear();
    TConnectionHandler* handler = Handler();
    if (handler == nullptr) return;
    // Row 0 is selected when no connection is the current one.
    int selected = 0;
    for (int i = 0; i < handler->GetConnectionCount(); ++i) {
        TConnection* connection = handler->GetConnection(i);
        std::string text = connection->GetInfo();
        // With three connections and the second one current, row 1 gets the "(DEFAULT)" suffix and
        // the selection.
        if (connection == handler->GetCurrentConnection()) {
            text += " " + GetFormMessage(this, Default);
            selected = i;
        }
        items.AddObject(text, connection);
    }
    if (items.GetCount() > 0) ConnectionListBox->SetItemIndex(selected);
}

void TConnectionListForm::SetDefaultBtnClick()
{
    TConnectionHandler* handler = Handler();
    const int index = ConnectionListBox->GetItemIndex();
    if (handler == nullptr || index < 0 || index >= ConnectionListBox->GetItems().GetCount()) return;
    // This pointer may be stale, so it must not be dereferenced before Contains has confirmed it.
    // Choosing the connection that is already current also ends here, without a refill or a hook
    // call.
    auto* connection = static_cast<TConnection*>(ConnectionListBox->GetItems().GetObject(index));
    // A row whose connection has closed meanwhile names nothing.
    if (!handler->Contains(connection) || connection == handler->GetCurrentConnection()) return;
    // The handler is switched first because FillList asks it which row to mark as default.
    handler->SetCurrentConnection(connection);
    connection_ = connection;
    FillList();
    // Comes last, so the hook already finds the new current connection in the handler.
    if (OnEnableModules) OnEnableModules(connection->GetServerKind() == skHalvex);
}

}  // namespace halvex
