// "Server Setup" on its own: the new profile of an empty file, what the
// controls store, the attribute rules, the credentials and Cancel.

#include "client/connect/server_setup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/connect/connect_test_support.h"
#include "client/connect/server_list.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/server_entry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class ServerSetupTest : public connect_test::TConnectTest {
protected:
    TServerSetupForm* Make()
    {
        form_ = Create<TServerSetupForm>(&Application());
        return form_;
    }
    void TearDown() override
    {
        if (form_) TComponent::Free(form_);
        connect_test::TConnectTest::TearDown();
    }
    // The file as saved: a fresh list over it.
    std::unique_ptr<TServerList> Saved()
    {
        TSingleton<THalvexIniFile>::Instance().Open(configFolder_);
        return std::make_unique<TServerList>();
    }
    std::string FileText()
    {
        std::ostringstream text;
        text << std::ifstream(configFolder_ + THalvexIniFile::FileName).rdbuf();
        return text.str();
    }
    TServerSetupForm* form_ = nullptr;
};

TEST_F(ServerSetupTest, AnEmptyFileOpensOnANewProfile)
{
    PutIni("");
    TServerSetupForm* form = Make();
    ASSERT_EQ(form->ProfileList->GetItems().GetCount(), 1);
    EXPECT_EQ(form->ProfileEdit->GetText(), "New");
    EXPECT_EQ(form->PortEdit->GetText(), "210");
    EXPECT_EQ(form->DatabaseEdit->GetText(), "DEFAULT");
    EXPECT_TRUE(form->ColorButtons[12]->GetChecked()) << "Clear";
    EXPECT_EQ(form->CharSetCombo->GetText(), "UTF-8");
    // Description and address are still missing.
    EXPECT_FALSE(form->OKBtn->GetEnabled());
    EXPECT_EQ(form->PortEdit->GetMaxLength(), 5);
}

TEST_F(ServerSetupTest, ValuesAreStoredAsTheControlsShowThem)
{
    PutIni("[Servers]\nServer0=Main\n" + ServerEntry(0, "Main", "Main Library", 2100));
    TServerSetupForm* form = Make();
    EXPECT_EQ(form->CharSetCombo->GetText(), "UTF-8") << "the stored default UTF8";
    TServer* server = form->GetSelectedServer();
    // Showing an entry changes nothing.
    EXPECT_EQ(form->ProfileList->GetItems()[0], "Main");
    EXPECT_FALSE(server->IsModified());
    EXPECT_EQ(server->GetDefaultCharacterSet(), "UTF8");
    form->PortEdit->SetText("abc");
    EXPECT_EQ(server->GetPort(), 0);
    form->PortEdit->SetText("2101");
    form->CharSetCombo->SetItemIndex(form->CharSetCombo->GetItems().IndexOf("Big5 (HKSCS)"));
    form->CharSetCombo->OnChange(form->CharSetCombo);
    form->ColorButtons[9]->SetChecked(true);
    form->ServerValueChange();
    EXPECT_EQ(server->GetDefaultCharacterSet(), "Big5 (HKSCS)");
    EXPECT_EQ(server->GetColor(), 8388608u);
    EXPECT_EQ(form->ProfileList->GetItems()[0], "*Main");
    EXPECT_TRUE(form->ApplyBtn->GetEnabled());
    form->OKBtnClick();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    auto saved = Saved();
    ASSERT_EQ(saved->GetCount(), 1);
    EXPECT_EQ(saved->GetServer(0)->GetPort(), 2101);
    EXPECT_EQ(saved->GetServer(0)->GetDefaultCharacterSet(), "Big5 (HKSCS)");
    // The loaders read it without the blank.
    EXPECT_EQ(LoaderCharacterSetName("Big5 (HKSCS)"), "Big5(HKSCS)");
    EXPECT_EQ(LoaderCharacterSetName("UTF-8"), "UTF8");
    EXPECT_EQ(LoaderCharacterSetName("MARC-8"), "MARC-8");
}

TEST_F(ServerSetupTest, NamesAreComparedWithTheRowsAsShown)
{
    PutIni("[Servers]\nServer0=Main\nServer1=Branch\n" + ServerEntry(0, "Main", "Main Library", 2100) +
           ServerEntry(1, "Branch", "Branch Library", 2101));
    TServerSetupForm* form = Make();
    form->ProfileEdit->SetText("Branch");
    EXPECT_FALSE(form->OKBtn->GetEnabled());
    EXPECT_FALSE(form->NewBtn->GetEnabled());
    form->ProfileEdit->SetText("Main");
    // Branch modified: its row reads "*Branch", so "Branch" is free again.
    form->ProfileList->SetItemIndex(1);
    form->ProfileListClick();
    form->DescriptionEdit->SetText("Branch Library 2");
    form->ProfileList->SetItemIndex(0);
    form->ProfileListClick();
    EXPECT_EQ(form->ProfileList->GetItems()[1], "*Branch");
    form->ProfileEdit->SetText("Branch");
    EXPECT_TRUE(form->OKBtn->GetEnabled());
}

TEST_F(ServerSetupTest, AttributesAddOnceAndDeleteBySelection)
{
    PutIni("[Servers]\nServer0=Main\n" + ServerEntry(0, "Main", "Main Library", 2100));
    TServerSetupForm* form = Make();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Please select an attribute search type and enter a new attribute value and name.");
    form->AddAttributeButtonClick();
    auto add = [form](int type, const char* value, const char* name) {
        form->SearchComboBox->SetItemIndex(type);
        form->NewAttributeEdit->SetText(value);
        form->NewAttributeNameEdit->SetText(name);
        form->AddAttributeButtonClick();
    };
    add(1, "7", "Title");
    ASSERT_EQ(form->AttributeTree->GetRootNodeCount(), 1);
    EXPECT_EQ(form->AttributeTree->GetText(form->AttributeTree->GetRoot(0), 0), "Keyword");
    EXPECT_EQ(form->NewAttributeEdit->GetText(), "");
    // "007" is not "7"; the same name or value again is a duplicate.
    add(0, "007", "Title words");
    EXPECT_EQ(form->AttributeTree->GetRootNodeCount(), 2);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "New attribute value or name is duplicated.");
    add(2, "8", "Title");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "New attribute value or name is duplicated.");
    add(2, "7", "Other");
    EXPECT_EQ(form->AttributeTree->GetRootNodeCount(), 2);
    // Only digits reach the value.
    char32_t letter = U'x';
    form->NewAttributeEdit->OnKeyPress(form->NewAttributeEdit, letter);
    EXPECT_EQ(letter, 0u);
    form->AttributeTree->SetSelected(form->AttributeTree->GetRoot(0), true);
    form->DeleteAttributeButtonClick();
    ASSERT_EQ(form->AttributeTree->GetRootNodeCount(), 1);
    EXPECT_EQ(form->AttributeTree->GetText(form->AttributeTree->GetRoot(0), 1), "7");
    EXPECT_EQ(form->AttributeTree->GetText(form->AttributeTree->GetRoot(0), 0), "Browse");
}

TEST_F(ServerSetupTest, CredentialsFollowTheLoginChoiceAndCancelSparesTheFile)
{
    PutIni("[Servers]\nServer0=Main\n" + ServerEntry(0, "Main", "Main Library", 2100));
    TServerSetupForm* form = Make();
    form->UserAndPassRadio->SetChecked(true);
    form->LoginChoiceClick(form->UserAndPassRadio);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please enter a username and password");
    form->OKBtnClick();
    EXPECT_EQ(form->GetModalResult(), mrNone);
    form->UserIDEdit->SetText("alice");
    form->PasswordEdit->SetText("secret");
    form->ApplyBtnClick();
    EXPECT_EQ(Saved()->GetServer(0)->GetPassword(), "secret");
    // Username only empties the stored password.
    form->UserNameRadio->SetChecked(true);
    form->LoginChoiceClick(form->UserNameRadio);
    EXPECT_FALSE(form->PasswordEdit->GetEnabled());
    form->OKBtnClick();
    auto saved = Saved();
    EXPECT_EQ(saved->GetServer(0)->GetLoginKind(), 2);
    EXPECT_EQ(saved->GetServer(0)->GetUserID(), "alice");
    EXPECT_EQ(saved->GetServer(0)->GetPassword(), "");
    TComponent::Free(form);
    form_ = nullptr;

    // Cancel: a deleted profile and a new one never reach the file.
    const std::string before = FileText();
    Responder().ExpectForm("TServerSetupForm", [](TForm& shown) {
        auto& setup = static_cast<TServerSetupForm&>(shown);
        setup.DeleteBtnClick();
        EXPECT_EQ(setup.ProfileEdit->GetText(), "New") << "deleting the last makes a new one";
        Click(setup.CancelBtn);
    });
    EXPECT_EQ(TServerSetupForm::Execute(0), mrCancel);
    EXPECT_EQ(FileText(), before);
}

}  // namespace
}  // namespace halvex
