/*
 * Builds and runs the window in which server entries are edited. The window owns a server list
 * loaded from the INI file; rows of the profile list point at its entries, and GetSelectedServer
 * is how the handlers reach the current one. Showing an entry fills the controls under the
 * loading_ flag, and most later changes go straight back into the entry through ServerValueChange,
 * which ends in UpdateButtons. User name and password are the exception and are stored only by OK
 * or Apply. Nothing reaches the file before one of these two saves the list.
 */
#include "client/connect/server_setup.h"

#include <algorithm>
#include <cctype>

#include "client/charset/charset_lists.h"
#include "client/connect/server_list.h"
#include "client/protocol/server_entry.h"
#include "components/ovel_combo_box.h"
#include "components/tree_edit_links.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Used in both directions: ShowSelectedServer looks for the button of a stored colour,
// ServerValueChange for the colour of the checked button. Red is in the lowest byte: 255 is red,
// 65280 (0xFF00) lime and 16711680 (0xFF0000) blue.
struct TColorButton {
    const char* Name;
    std::uint32_t Color;
};
// In the window's order; Clear is the button-face system colour.
const TColorButton kColors[14] = {
    {"RedRadioBtn", 255},          {"LimeRadioBtn", 65280},      {"YellowRadioBtn", 65535},
    {"BlueRadioBtn", 16711680},    {"FuchiaRadioBtn", 16711935}, {"AquaRadioBtn", 16776960},
    {"MaroonRadioBtn", 128},       {"GreenRadioBtn", 32768},     {"OliveRadioBtn", 32896},
    {"NavyRadioBtn", 8388608},     {"PurpleRadioBtn", 8388736},  {"TealRadioBtn", 8421376},
    {"ClearRadioBtn", TServer::DefaultColor}, {"BlackRadioBtn", 0},
};

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks only gives an empty string, which UpdateButtons treats as not filled in.
    if (first == std::string::npos) return {};
    // For "  a b " the first kept index is 2 and the last 4, so 4 - 2 + 1 = 3 characters, "a b",
    // remain.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The colour the system paints a stored value in.
TColor Paint(std::uint32_t color)
{
    return color == TServer::DefaultColor ? clBtnFace : static_cast<TColor>(color);
}

TEdit* Edit(TComponent* owner, const char* name, int helpContext)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetHelpContext(helpContext);
    return edit;
}

TLabel* Label(TComponent* owner, const char* name, const char* caption, TControl* focus)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetFocusControl(focus);
    return label;
}

}  // namespace

// Creates the controls, connects their handlers and lays them out, in that order. A label needs
// the control it belongs to, so edits are made before their labels, and the layout can only add
// what exists. No server data is touched here; that waits for FormCreate.
TServerSetupForm::TServerSetupForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("ServerSetupForm");
    SetCaption("Server Setup");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    ProfileList = new TListBox(this);
    ProfileList->SetName("ProfileList");
    ProfileList->SetHelpContext(150);
    ProfileList->SetMinSize(160, 200);
    ProfileLabel = Label(this, "ProfileLabel", "&Profile:", ProfileList);
    ProfileEdit = Edit(this, "ProfileEdit", 1058);
    DescriptionEdit = Edit(this, "DescriptionEdit", 154);
    DatabaseEdit = Edit(this, "DatabaseEdit", 157);
    AddressGroupBox = new TGroupBox(this);
    AddressGroupBox->SetName("AddressGroupBox");
    AddressGroupBox->SetCaption("Address");
    AddressEdit = Edit(this, "AddressEdit", 155);
    PortEdit = Edit(this, "PortEdit", 156);
    // Five typed digits give at most 99999, which std::stoi in ServerValueChange can convert
    // without overflow.
    PortEdit->SetMaxLength(5);
    SSLCheckBox = new TCheckBox(this);
    SSLCheckBox->SetName("SSLCheckBox");
    SSLCheckBox->SetCaption("Use SS&L");
    SSLCheckBox->SetHelpContext(1059);
    RecordGroupBox = new TGroupBox(this);
    RecordGroupBox->SetName("RecordGroupBox");
    RecordGroupBox->SetCaption("Record Characteristics");
    PreferredRecordSyntaxEdit = Edit(this, "PreferredRecordSyntaxEdit", 158);
    CharSetCombo = new TOvelComboBox(this);
    CharSetCombo->SetName("CharSetCombo");
    CharSetCombo->SetStyle(TComboBoxStyle::csDropDownList);
    CharSetCombo->SetHelpContext(1065);
    ColorGroupBox = new TGroupBox(this);
    ColorGroupBox->SetName("ColorGroupBox");
    ColorGroupBox->SetCaption("Color");
    for (int i = 0; i < 14; ++i) {
        ColorButtons[i] = new TRadioButton(this);
        ColorButtons[i]->SetName(kColors[i].Name);
        ColorButtons[i]->SetCaption(" ");
        ColorButtons[i]->SetHelpContext(1016);
        ColorButtons[i]->SetColor(Paint(kColors[i].Color));
        // The buttons share one handler because ServerValueChange finds the checked one by itself.
        ColorButtons[i]->OnClick = [this](TObject*) { ServerValueChange(); };
    }
    AutomaticLoginGroupBox = new TGroupBox(this);
    AutomaticLoginGroupBox->SetName("AutomaticLoginGroupBox");
    AutomaticLoginGroupBox->SetCaption("Automatic Login");
    AutomaticLoginGroupBox->SetHelpContext(1072);
    auto radio = [this](const char* name, const char* caption) {
        auto* button = new TRadioButton(this);
        button->SetName(name);
        button->SetCaption(caption);
        // The button pointer is captured by value, since the local variable is gone when the click
        // comes.
        button->OnClick = [this, button](TObject*) { LoginChoiceClick(button); };
        return button;
    };
    DisabledRadio = radio("DisabledRadio", "&Disabled");
    GuestRadio = radio("GuestRadio", "&Guest login");
    UserNameRadio = radio("UserNameRadio", "Username &only");
    UserAndPassRadio = radio("UserAndPassRadio", "Username and Pass&word");
    UserIDEdit = Edit(this, "UserIDEdit", 132);
    UserIdLabel = Label(this, "UserIdLabel", "&Username:", UserIDEdit);
    PasswordEdit = Edit(this, "PasswordEdit", 133);
    PasswordEdit->SetPasswordChar(U'*');
    PasswordLabel = Label(this, "PasswordLabel", "P&assword:", PasswordEdit);
    GenericZ3950ConnectionCheckBox = new TCheckBox(this);
    GenericZ3950ConnectionCheckBox->SetName("GenericZ3950ConnectionCheckBox");
    GenericZ3950ConnectionCheckBox->SetCaption("Connect as a generic Z39.50 Client (requires Guest login)");
    GenericZ3950ConnectionCheckBox->OnClick = [this](TObject*) { GenericZ3950ConnectionCheckBoxClick(); };

    AttributeConfigurationGroup = new TGroupBox(this);
    AttributeConfigurationGroup->SetName("AttributeConfigurationGroup");
    AttributeConfigurationGroup->SetCaption("Attribute Configuration");
    AttributeConfigurationGroup->SetHelpContext(1066);
    AttributeTree = new TStringTree(this);
    AttributeTree->SetName("AttributeTree");
    AttributeTree->AddColumn("Search Type", 75);
    AttributeTree->AddColumn("Attribute", 65);
    AttributeTree->AddColumn("Name", 141);
    AttributeTree->SetRowSelect(true);
    AttributeTree->SetMultiSelect(true);
    AttributeTree->SetMinSize(300, 120);
    // The tree stores no text of its own. Each cell is read from the selected entry's attribute at
    // the node's position, so the number of nodes must be reset whenever the attribute list
    // changes.
    AttributeTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        IServerAttributePtr attribute = AttributeOf(node);
        if (!attribute) return;
        // The position is the stored search type: 0 Browse, 1 Keyword, 2 Both. searchTypes_ and
        // SearchComboBox are filled in this same order and must stay so, because their indexes are
        // stored as the type.
        static const char* const types[] = {"Browse", "Keyword", "Both"};
        if (column == 0) {
            const int type = attribute->GetSearchType();
            // A type outside 0 to 2 shows an empty cell instead of reading past the array.
            text = type >= 0 && type <= 2 ? types[type] : "";
        } else if (column == 1) {
            text = std::to_string(attribute->GetValue());
        } else {
            text = attribute->GetName();
        }
    };
    // Only the search type can be edited in place; to change a value or name, the attribute is
    // deleted and added again.
    AttributeTree->OnEditing = [](TObject*, TVirtualNode*, int column, bool& allowed) { allowed = column == 0; };
    AttributeTree->OnCreateEditLink = [this](TObject*, TVirtualNode* node, int column) {
        return CreateAttributeEditLink(node, column);
    };
    AttributeTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        // The chosen search type is written back and marks the entry modified.
        IServerAttributePtr attribute = AttributeOf(node);
        TServer* server = GetSelectedServer();
        if (!attribute || column != 0 || !server) return;
        const int type = searchTypes_->IndexOf(text);
        // An unknown text or the type already set ends here, so opening and closing the combo does
        // not mark the entry as modified.
        if (type < 0 || type == attribute->GetSearchType()) return;
        attribute->SetSearchType(type);
        // The change went to the attribute object and not through the server, so the entry is
        // marked by hand.
        server->SetModified(true);
        UpdateButtons();
    };
    DeleteAttributeButton = new TButton(this);
    DeleteAttributeButton->SetName("DeleteAttributeButton");
    DeleteAttributeButton->SetCaption("D&elete");
    DeleteAttributeButton->SetHelpContext(1067);
    DeleteAttributeButton->OnClick = [this](TObject*) { DeleteAttributeButtonClick(); };
    SearchComboBox = new TComboBox(this);
    SearchComboBox->SetName("SearchComboBox");
    SearchComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    SearchComboBox->SetHelpContext(1068);
    for (const char* type : {"Browse", "Keyword", "Both"}) SearchComboBox->GetItems().Add(type);
    NewAttributeEdit = Edit(this, "NewAttributeEdit", 1069);
    NewAttributeEdit->OnKeyPress = [](TObject*, char32_t& key) {
        // Setting the key to 0 discards it. Digits pass, and so does 8, the backspace character.
        if (!(key >= U'0' && key <= U'9') && key != 8) key = 0;
    };
    NewAttributeNameEdit = Edit(this, "NewAttributeNameEdit", 1070);
    AddAttributeButton = new TButton(this);
    AddAttributeButton->SetName("AddAttributeButton");
    AddAttributeButton->SetCaption("A&dd");
    AddAttributeButton->SetHelpContext(1071);
    AddAttributeButton->OnClick = [this](TObject*) { AddAttributeButtonClick(); };

    auto button = [this](const char* name, const char* caption, int help) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetHelpContext(help);
        return b;
    };
    NewBtn = button("NewBtn", "&New", 153);
    NewBtn->OnClick = [this](TObject*) { NewBtnClick(); };
    DeleteBtn = button("DeleteBtn", "Dele&te", 151);
    DeleteBtn->OnClick = [this](TObject*) { DeleteBtnClick(); };
    ApplyBtn = button("ApplyBtn", "Appl&y", 152);
    ApplyBtn->OnClick = [this](TObject*) { ApplyBtnClick(); };
    OKBtn = button("OKBtn", "OK", 159);
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = button("CancelBtn", "Cancel", 160);
    CancelBtn->SetCancel(true);
    // There is no click handler: the button only ends the dialog, and since the server list does
    // not save on destruction, unsaved changes are dropped. What Apply has written before stays.
    CancelBtn->SetModalResult(mrCancel);
    AddAttributeError = new TMessageString(
        this, "AddAttributeError", "Please select an attribute search type and enter a new attribute value and name.");
    DuplicateAttribute = new TMessageString(this, "DuplicateAttribute", "New attribute value or name is duplicated.");
    NoUserNameError = new TMessageString(this, "NoUserNameError", "Please enter a username");
    NoUserNamePassError = new TMessageString(this, "NoUserNamePassError", "Please enter a username and password");

    // Every change of a value is stored at once into the selected entry.
    for (TEdit* edit : {ProfileEdit, DescriptionEdit, DatabaseEdit, AddressEdit, PortEdit, PreferredRecordSyntaxEdit})
        edit->OnChange = [this](TObject*) { ServerValueChange(); };
    CharSetCombo->OnChange = [this](TObject*) { ServerValueChange(); };
    SSLCheckBox->OnClick = [this](TObject*) { ServerValueChange(); };
    ProfileList->OnClick = [this](TObject*) { ProfileListClick(); };
    // These two do not store what is typed. They only enable Apply, and StoreCredentials takes the
    // texts over later.
    UserIDEdit->OnChange = [this](TObject*) { UserIDEditChange(); };
    PasswordEdit->OnChange = [this](TObject*) { PasswordEditChange(); };

    // Layout: the profiles on the left, the entry on the right.
    auto& rows = SetColumnLayout();
    auto& top = rows.AddRow();
    auto& left = top.AddColumn();
    left.Add(ProfileLabel);
    left.Add(ProfileList, 1);
    auto& profileButtons = left.AddRow();
    profileButtons.Add(NewBtn);
    profileButtons.Add(DeleteBtn);
    auto& right = top.AddColumn();
    auto& names = right.AddForm();
    names.AddRow(Label(this, "ProfileNameLabel", "Profile na&me:", ProfileEdit), ProfileEdit);
    names.AddRow(Label(this, "DescriptionLabel", "De&scription:", DescriptionEdit), DescriptionEdit);
    names.AddRow(Label(this, "DatabaseLabel", "Data&base:", DatabaseEdit), DatabaseEdit);
    auto& address = AddressGroupBox->SetFormLayout();
    address.AddRow(Label(this, "HostnameLabel", "&Hostname:", AddressEdit), AddressEdit);
    address.AddRow(Label(this, "TCPPortLabel", "TCP/IP Po&rt:", PortEdit), PortEdit);
    address.AddRow(SSLCheckBox);
    right.Add(AddressGroupBox);
    auto& record = RecordGroupBox->SetFormLayout();
    record.AddRow(Label(this, "PreferredRecordSyntaxLabel", "Preferred Record S&yntax:", PreferredRecordSyntaxEdit),
                  PreferredRecordSyntaxEdit);
    record.AddRow(Label(this, "DefaultCharacterSetLabel", "Default Load &Character Set:", CharSetCombo),
                  CharSetCombo);
    right.Add(RecordGroupBox);
    auto& colors = ColorGroupBox->SetGridLayout();
    // Two rows of seven: button 9 gets 9 / 7 = 1 and 9 % 7 = 2.
    for (int i = 0; i < 14; ++i) colors.Add(ColorButtons[i], i / 7, i % 7);
    right.Add(ColorGroupBox);
    auto& login = AutomaticLoginGroupBox->SetColumnLayout();
    auto& choices = login.AddRow();
    for (TRadioButton* choice : {DisabledRadio, GuestRadio, UserNameRadio, UserAndPassRadio}) choices.Add(choice);
    auto& credentials = login.AddForm();
    credentials.AddRow(UserIdLabel, UserIDEdit);
    credentials.AddRow(PasswordLabel, PasswordEdit);
    login.Add(GenericZ3950ConnectionCheckBox);
    right.Add(AutomaticLoginGroupBox);
    auto& attributes = AttributeConfigurationGroup->SetColumnLayout();
    auto& tree = attributes.AddRow();
    tree.Add(AttributeTree, 1);
    tree.Add(DeleteAttributeButton);
    auto& newAttribute = attributes.AddForm();
    newAttribute.AddRow(Label(this, "SearchLabel", "Search T&ype:", SearchComboBox), SearchComboBox);
    newAttribute.AddRow(Label(this, "NewewAttributeLabel", "Attr&ibute:", NewAttributeEdit), NewAttributeEdit);
    auto& nameRow = newAttribute.AddBoxRow(Label(this, "NewAttributeNameLabel", "Na&me:", NewAttributeNameEdit));
    nameRow.Add(NewAttributeNameEdit, 1);
    nameRow.Add(AddAttributeButton);
    rows.Add(AttributeConfigurationGroup);
    auto& buttons = rows.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    buttons.Add(ApplyBtn);
    SetActiveControl(ProfileList);

    // Execute reads the profile list as soon as Create returns, so it depends on this handler
    // having run by then.
    OnCreate = [this](TObject*) { FormCreate(); };
    // The profile list is active at start; a new profile of an empty file
    // has its name's edit.
    OnShow = [this](TObject*) {
        // One modified row still called "New" is how the entry made for an empty file is
        // recognised. The profile list is disabled while an entry is incomplete, hence the check
        // before it gets the focus.
        if (ProfileList->GetItems().GetCount() == 1 && GetSelectedServer() && GetSelectedServer()->IsModified() &&
            ProfileEdit->GetText() == "New")
            ProfileEdit->SetFocus();
        else if (ProfileList->GetEnabled())
            ProfileList->SetFocus();
    };
}

TServerSetupForm::~TServerSetupForm() = default;

// Shows the window modally with the given profile selected and returns its modal result. An index
// outside the list, such as -1, leaves the selection that FormCreate made.
int TServerSetupForm::Execute(int index)
{
    auto* form = Create<TServerSetupForm>(&Application());
    if (index >= 0 && index < form->ProfileList->GetItems().GetCount()) {
        form->ProfileList->SetItemIndex(index);
        // The index was set by code, so the two steps of ProfileListClick are repeated here to
        // bring the controls into line.
        form->ShowSelectedServer();
        form->UpdateButtons();
    }
    const int result = form->ShowModal();
    TComponent::Free(form);
    return result;
}

// The list and the search types must exist before anything is shown, because UpdateButtons uses
// servers_ and the tree's edit link uses searchTypes_ without a null check.
void TServerSetupForm::FormCreate()
{
    servers_ = std::make_unique<TServerList>();
    searchTypes_ = std::make_unique<TStringList>();
    for (const char* type : {"Browse", "Keyword", "Both"}) searchTypes_->Add(type);
    TServerSetupCharSetLoader::FillCharacterSetList(CharSetCombo->GetItems());
    if (servers_->GetCount() > 0) {
        FillProfileList();
        ProfileList->SetItemIndex(0);
        ShowSelectedServer();
        UpdateButtons();
    } else {
        // An empty file starts with a new entry, so the window always has one to edit.
        NewBtnClick();
    }
}

// Returns the entry behind the selected row, or nullptr when no row is selected. The rows hold
// plain pointers to entries owned by servers_, so the rows must be refilled after entries are
// added or deleted.
TServer* TServerSetupForm::GetSelectedServer() const
{
    const int index = ProfileList->GetItemIndex();
    if (index < 0) return nullptr;
    auto* server = dynamic_cast<TServer*>(ProfileList->GetItems().GetObject(index));
    HX_ASSERT(server != nullptr, "Server Setup: invalid server object selected");
    return server;
}

void TServerSetupForm::FillProfileList()
{
    // Remembered first, because clearing the rows loses the selection.
    const int selected = ProfileList->GetItemIndex();
    TStrings& items = ProfileList->GetItems();
    items.Clear();
    for (int i = 0; i < servers_->GetCount(); ++i) {
        TServer* server = servers_->GetServer(i);
        // The star marks unsaved changes. It belongs to the row's text only, never to the entry's
        // name.
        items.AddObject((server->IsModified() ? "*" : "") + server->GetName(), server);
    }
    // The old index is kept if it still exists; otherwise the last row is taken. With index 3 and
    // three rows left, row 2 is selected, and with no earlier selection and two rows, row 1.
    if (selected >= 0 && selected < items.GetCount()) ProfileList->SetItemIndex(selected);
    else if (selected >= 0 || items.GetCount() > 0) ProfileList->SetItemIndex(items.GetCount() - 1);
}

// Copies the selected entry into the controls. The order of the assignments is free only because
// loading_ silences the handlers until the end.
void TServerSetupForm::ShowSelectedServer()
{
    TServer* server = GetSelectedServer();
    if (!server) return;
    // Setting a control can call its change handler. Without the flag, the first SetText would
    // make ServerValueChange write the previous entry's remaining values into this one.
    loading_ = true;
    ProfileEdit->SetText(server->GetName());
    DescriptionEdit->SetText(server->GetInfo());
    AddressEdit->SetText(server->GetAddress());
    PortEdit->SetText(std::to_string(server->GetPort()));
    SSLCheckBox->SetChecked(server->GetSSL());
    DatabaseEdit->SetText(server->GetDefaultDatabase());
    PreferredRecordSyntaxEdit->SetText(server->GetPreferredRecordSyntax());
    for (int i = 0; i < 14; ++i)
        if (kColors[i].Color == server->GetColor()) {
            ColorButtons[i]->SetChecked(true);
            break;
        }
    const IListPtr& attributes = server->GetAttributes();
    // Going through 0 discards the old nodes and their selection, so the tree asks for all texts
    // again even if the new entry has equally many attributes.
    AttributeTree->SetRootNodeCount(0);
    AttributeTree->SetRootNodeCount(attributes ? attributes->Count() : 0);
    // The stored name; an entry of the system's default "UTF8" or of a name
    // not in the list shows UTF-8.
    TStrings& sets = CharSetCombo->GetItems();
    int set = sets.IndexOf(server->GetDefaultCharacterSet());
    if (set < 0) set = sets.IndexOf("UTF-8");
    CharSetCombo->SetItemIndex(set);
    // The login controls too: showing an entry changes nothing in it.
    GenericZ3950ConnectionCheckBox->SetChecked(server->GetGenericZ3950());
    TRadioButton* choices[] = {DisabledRadio, GuestRadio, UserNameRadio, UserAndPassRadio};
    // The position in the array is the stored login kind: 0 disabled, 1 guest, 2 user name only, 3
    // user name and password. ServerValueChange uses the same order to store it.
    for (int i = 0; i < 4; ++i) choices[i]->SetChecked(i == server->GetLoginKind());
    UserIDEdit->SetText(server->GetUserID());
    PasswordEdit->SetText(server->GetPassword());
    EnableCredentials(UserNameRadio->GetChecked() || UserAndPassRadio->GetChecked(), UserAndPassRadio->GetChecked());
    loading_ = false;
}

// Switches each edit together with its label, so that the two never disagree.
void TServerSetupForm::EnableCredentials(bool user, bool password)
{
    UserIDEdit->SetEnabled(user);
    UserIdLabel->SetEnabled(user);
    PasswordEdit->SetEnabled(password);
    PasswordLabel->SetEnabled(password);
}

// Brings the selected row's star and the buttons up to date after each change. It only adds stars;
// they go away when FillProfileList rebuilds the rows after a save.
void TServerSetupForm::UpdateButtons()
{
    TServer* server = GetSelectedServer();
    if (server && server->IsModified()) {
        const std::string text = "*" + server->GetName();
        const int index = ProfileList->GetItemIndex();
        // The row is written only if its text differs, since this runs on each keystroke in most
        // edits.
        if (ProfileList->GetItems()[index] != text) ProfileList->GetItems().Put(index, text);
    }
    // A name must differ from the other rows' texts (a modified row's text
    // carries its "*", so connections are told apart by name as the rows
    // show them).
    const std::string name = Trim(ProfileEdit->GetText());
    bool unique = true;
    for (int i = 0; i < ProfileList->GetItems().GetCount(); ++i)
        if (i != ProfileList->GetItemIndex() && ProfileList->GetItems()[i] == name) unique = false;
    // Name, description, address and port are required. Database, record syntax and character set
    // may stay empty.
    const bool complete = unique && !name.empty() && !Trim(DescriptionEdit->GetText()).empty() &&
                          !Trim(AddressEdit->GetText()).empty() && !Trim(PortEdit->GetText()).empty();
    OKBtn->SetEnabled(complete);
    NewBtn->SetEnabled(complete);
    // With an incomplete entry the user cannot move to another profile or add one, but can still
    // finish, delete or cancel it.
    ProfileList->SetEnabled(complete);
    ApplyBtn->SetEnabled(complete && servers_->IsModified());
}

void TServerSetupForm::ProfileListClick()
{
    ShowSelectedServer();
    UpdateButtons();
}

// Writes all controls into the selected entry, whichever of them changed. It therefore needs the
// controls to show that entry completely, which ShowSelectedServer ensures.
void TServerSetupForm::ServerValueChange()
{
    if (loading_) return;
    TServer* server = GetSelectedServer();
    if (!server) return;
    server->SetName(Trim(ProfileEdit->GetText()));
    server->SetInfo(Trim(DescriptionEdit->GetText()));
    server->SetAddress(Trim(AddressEdit->GetText()));
    server->SetDefaultDatabase(Trim(DatabaseEdit->GetText()));
    server->SetPreferredRecordSyntax(Trim(PreferredRecordSyntaxEdit->GetText()));
    const std::string port = Trim(PortEdit->GetText());
    // An empty port or one with any character other than a digit is stored as 0. UpdateButtons
    // looks at the edit's text, so an empty port still blocks OK.
    int number = 0;
    if (!port.empty() && std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
        number = std::stoi(port);
    server->SetPort(number);
    server->SetSSL(SSLCheckBox->GetChecked());
    for (int i = 0; i < 14; ++i)
        if (ColorButtons[i]->GetChecked()) {
            server->SetColor(kColors[i].Color);
            break;
        }
    // The name shown, as the list holds it untranslated ("UTF-8").
    if (CharSetCombo->GetItemIndex() >= 0) server->SetDefaultCharacterSet(CharSetCombo->GetText());
    TRadioButton* choices[] = {DisabledRadio, GuestRadio, UserNameRadio, UserAndPassRadio};
    for (int i = 0; i < 4; ++i)
        if (choices[i]->GetChecked()) server->SetLoginKind(static_cast<std::uint8_t>(i));
    server->SetGenericZ3950(GenericZ3950ConnectionCheckBox->GetChecked());
    UpdateButtons();
}

void TServerSetupForm::LoginChoiceClick(TRadioButton* choice)
{
    if (loading_) return;
    // Only a guest login may keep the generic connection. Each other choice clears that box, and
    // just the two user name choices enable the user name edit.
    if (choice == GuestRadio) {
        EnableCredentials(false, false);
    } else {
        EnableCredentials(choice != DisabledRadio, choice == UserAndPassRadio);
        GenericZ3950ConnectionCheckBox->SetChecked(false);
    }
    // Called last, so that it stores the radio button and the check box in their final state.
    ServerValueChange();
}

void TServerSetupForm::GenericZ3950ConnectionCheckBoxClick()
{
    if (loading_) return;
    TServer* server = GetSelectedServer();
    if (GenericZ3950ConnectionCheckBox->GetChecked()) {
        // A generic connection requires a guest login, so ticking the box selects it and disables
        // both credential edits.
        GuestRadio->SetChecked(true);
        EnableCredentials(false, false);
    } else {
        GuestRadio->SetChecked(false);
        if (server && server->GetLoginKind() == 0) DisabledRadio->SetChecked(true);
    }
    ServerValueChange();
}

void TServerSetupForm::UserIDEditChange()
{
    if (loading_) return;
    TServer* server = GetSelectedServer();
    // Showing an entry also sets this text, but loading_ and the comparison with the stored value
    // keep Apply from being enabled by that.
    if (server && UserIDEdit->GetText() != server->GetUserID()) ApplyBtn->SetEnabled(true);
}

void TServerSetupForm::PasswordEditChange()
{
    if (loading_) return;
    TServer* server = GetSelectedServer();
    if (server && PasswordEdit->GetText() != server->GetPassword()) ApplyBtn->SetEnabled(true);
}

// Moves the typed credentials into the selected entry as the chosen login kind demands. It returns
// false after an error message when a needed user name is empty; the entry is then unchanged and
// the caller must not save.
bool TServerSetupForm::StoreCredentials()
{
    TServer* server = GetSelectedServer();
    if (!server) return true;
    if (UserNameRadio->GetChecked()) {
        if (UserIDEdit->GetText().empty()) {
            MessageDlg(GetFormMessage(this, NoUserNameError), TMsgDlgType::mtError, mbOK);
            return false;
        }
        server->SetUserID(UserIDEdit->GetText());
        // A password left from an earlier choice must not be saved with a login that does not use
        // one.
        server->SetPassword("");
    } else if (UserAndPassRadio->GetChecked()) {
        if (UserIDEdit->GetText().empty()) {
            MessageDlg(GetFormMessage(this, NoUserNamePassError), TMsgDlgType::mtError, mbOK);
            return false;
        }
        server->SetUserID(UserIDEdit->GetText());
        server->SetPassword(PasswordEdit->GetText());
    } else {
        // Disabled and guest logins keep no credentials, so both values are cleared.
        server->SetUserID("");
        server->SetPassword("");
    }
    return true;
}

// Credentials come first because storing them may be the only change, and the IsModified check has
// to see it. If they are refused, no modal result is set and the window stays open.
void TServerSetupForm::OKBtnClick()
{
    if (!StoreCredentials()) return;
    if (servers_->IsModified()) servers_->Save();
    SetModalResult(mrOk);
}

void TServerSetupForm::ApplyBtnClick()
{
    if (!StoreCredentials()) return;
    servers_->Save();
    // After the save the rows are built again without stars. The selected index survives, so the
    // same entry is shown again from its stored values.
    FillProfileList();
    ShowSelectedServer();
    UpdateButtons();
}

void TServerSetupForm::NewBtnClick()
{
    servers_->NewServer();
    FillProfileList();
    // The new entry is appended to the list, so it is the last row. FillProfileList has restored
    // the former selection, which is why the index is set after it.
    ProfileList->SetItemIndex(ProfileList->GetItems().GetCount() - 1);
    ShowSelectedServer();
    UpdateButtons();
    ProfileEdit->SetFocus();
    // The whole name is selected, so the first key typed replaces the default.
    ProfileEdit->SelectAll();
}

void TServerSetupForm::DeleteBtnClick()
{
    TServer* server = GetSelectedServer();
    if (!server) return;
    // The list keeps the object until the next save, so the pointer in the old row does not dangle
    // while the rows are rebuilt.
    servers_->DeleteServer(server);
    // Clears the selection so that FillProfileList does not carry over the index of the deleted
    // row.
    ProfileList->SetItemIndex(-1);
    if (servers_->GetCount() == 0) {
        // The window is not left without an entry: deleting the last one creates a new one, which
        // also refills the rows.
        NewBtnClick();
        return;
    }
    FillProfileList();
    ProfileList->SetItemIndex(std::min(ProfileList->GetItems().GetCount() - 1, 0));
    ShowSelectedServer();
    UpdateButtons();
}

// Finds a tree node's attribute by its position in the selected entry's list. The node holds no
// pointer, so the result is right only while tree and list have the same order and length; a
// nested node or an index outside the list gives nullptr.
IServerAttributePtr TServerSetupForm::AttributeOf(TVirtualNode* node) const
{
    TServer* server = GetSelectedServer();
    if (!node || !server || !server->GetAttributes()) return nullptr;
    const IListPtr& list = server->GetAttributes();
    const int index = node->Index();
    if (node->Parent || index < 0 || index >= list->Count()) return nullptr;
    return std::dynamic_pointer_cast<IServerAttribute>(list->GetItem(index));
}

std::shared_ptr<IStringTreeEditLink> TServerSetupForm::CreateAttributeEditLink(TVirtualNode*, int column)
{
    if (column != 0) return nullptr;  // the plain edit (other columns are not edited)
    return std::make_shared<TComboEditLink>(*searchTypes_, false, false);
}

void TServerSetupForm::AddAttributeButtonClick()
{
    TServer* server = GetSelectedServer();
    // The attribute edits are not trimmed, so a name of blanks counts as entered.
    const std::string value = NewAttributeEdit->GetText();
    const std::string name = NewAttributeNameEdit->GetText();
    const int type = SearchComboBox->GetItemIndex();
    if (!server || value.empty() || name.empty() || type < 0) {
        MessageDlg(GetFormMessage(this, AddAttributeError), TMsgDlgType::mtError, mbOK);
        return;
    }
    const IListPtr& list = server->GetAttributes();
    for (int i = 0; list && i < list->Count(); ++i) {
        auto attribute = std::dynamic_pointer_cast<IServerAttribute>(list->GetItem(i));
        // Either match is enough: beside an attribute with value 4 and name "Title", both a new 4
        // and a new "Title" are refused.
        if (attribute && (std::to_string(attribute->GetValue()) == value || attribute->GetName() == name)) {
            MessageDlg(GetFormMessage(this, DuplicateAttribute), TMsgDlgType::mtError, mbOK);
            return;
        }
    }
    int number = -1;
    try {
        number = std::stoi(value);
    } catch (const std::exception&) {
        number = -1;
    }
    // The combo's index is passed as the search type, which works because its items are in the
    // order of the type numbers.
    list->Append(TServerAttributeFactory::CreateAttribute(name, number, type));
    server->SetModified(true);
    AttributeTree->SetRootNodeCount(0);
    AttributeTree->SetRootNodeCount(list->Count());
    UpdateButtons();
    // Only the two texts are emptied. The search type stays selected for the next attribute.
    NewAttributeEdit->SetText("");
    NewAttributeNameEdit->SetText("");
}

void TServerSetupForm::DeleteAttributeButtonClick()
{
    TServer* server = GetSelectedServer();
    const std::vector<TVirtualNode*> selected = AttributeTree->GetSelectedNodes();
    if (!server || selected.empty()) return;
    std::vector<IServerAttributePtr> gone;
    // All attributes are collected before the first is removed, because AttributeOf goes by
    // position. With rows 1 and 2 selected, removing index 1 at once would shift the list, and row
    // 2 would then find what had been at index 3.
    for (TVirtualNode* node : selected)
        if (IServerAttributePtr attribute = AttributeOf(node)) gone.push_back(attribute);
    for (const IServerAttributePtr& attribute : gone) server->GetAttributes()->Remove(attribute);
    server->SetModified(true);
    AttributeTree->SetRootNodeCount(0);
    AttributeTree->SetRootNodeCount(server->GetAttributes()->Count());
    UpdateButtons();
}

}  // namespace halvex
