#pragma once
// "Server Setup": the server entries of the program INI file on a list of
// the window's own: profiles made, renamed and deleted, address, port and
// TLS, database, record syntax and load character set, colour, automatic
// login and the search attributes. Nothing reaches the file before OK or
// Apply; Cancel drops every change.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/protocol/search_attributes.h"

namespace halvex {

class TMessageString;
class TOvelComboBox;
class TServer;
class TServerList;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioButton;
class TStringList;
class TStringTree;
class TVirtualNode;
class IStringTreeEditLink;
}  // namespace ui

class TServerSetupForm : public THalvexForm {
public:
    explicit TServerSetupForm(ui::TComponent* owner);
    ~TServerSetupForm() override;

    // Shows the window modally on profile row index (when there is one) and
    // answers its modal result.
    static int Execute(int index);

    void FormCreate();
    void ProfileListClick();
    void ServerValueChange();
    void NewBtnClick();
    void DeleteBtnClick();
    void OKBtnClick();
    void ApplyBtnClick();
    void LoginChoiceClick(ui::TRadioButton* choice);
    void GenericZ3950ConnectionCheckBoxClick();
    void UserIDEditChange();
    void PasswordEditChange();
    void AddAttributeButtonClick();
    void DeleteAttributeButtonClick();

    // The entry of the selected profile row.
    TServer* GetSelectedServer() const;
    TServerList& GetServerList() const { return *servers_; }
    // The search-type editor of the tree's first column (while it edits).
    std::shared_ptr<ui::IStringTreeEditLink> CreateAttributeEditLink(ui::TVirtualNode* node, int column);

    ui::TLabel* ProfileLabel;
    ui::TListBox* ProfileList;
    ui::TEdit* ProfileEdit;
    ui::TEdit* DescriptionEdit;
    ui::TEdit* DatabaseEdit;
    ui::TGroupBox* AddressGroupBox;
    ui::TEdit* AddressEdit;
    ui::TEdit* PortEdit;
    ui::TCheckBox* SSLCheckBox;
    ui::TGroupBox* RecordGroupBox;
    ui::TEdit* PreferredRecordSyntaxEdit;
    TOvelComboBox* CharSetCombo;
    ui::TGroupBox* ColorGroupBox;
    ui::TRadioButton* ColorButtons[14];
    ui::TGroupBox* AutomaticLoginGroupBox;
    ui::TRadioButton* DisabledRadio;
    ui::TRadioButton* GuestRadio;
    ui::TRadioButton* UserNameRadio;
    ui::TRadioButton* UserAndPassRadio;
    ui::TLabel* UserIdLabel;
    ui::TEdit* UserIDEdit;
    ui::TLabel* PasswordLabel;
    ui::TEdit* PasswordEdit;
    ui::TCheckBox* GenericZ3950ConnectionCheckBox;
    ui::TGroupBox* AttributeConfigurationGroup;
    ui::TStringTree* AttributeTree;
    ui::TButton* DeleteAttributeButton;
    ui::TComboBox* SearchComboBox;
    ui::TEdit* NewAttributeEdit;
    ui::TEdit* NewAttributeNameEdit;
    ui::TButton* AddAttributeButton;
    ui::TButton* NewBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* ApplyBtn;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* AddAttributeError;
    TMessageString* DuplicateAttribute;
    TMessageString* NoUserNameError;
    TMessageString* NoUserNamePassError;

private:
    void FillProfileList();
    void ShowSelectedServer();
    void UpdateButtons();
    bool StoreCredentials();
    void EnableCredentials(bool user, bool password);
    IServerAttributePtr AttributeOf(ui::TVirtualNode* node) const;

    std::unique_ptr<TServerList> servers_;
    std::unique_ptr<ui::TStringList> searchTypes_;
    bool loading_ = false;
};

}  // namespace halvex
