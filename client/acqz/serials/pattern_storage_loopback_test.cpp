// The pattern store's windows over the real connection to the stand-in's
// "DEFAULT-PATTERN": save with and without a name, a save the connection
// loses, load (the record of another kind loads nothing), delete with and
// without the question, and the selection after a delete.
#include "client/acqz/serials/pattern_storage_forms.h"

#include <gtest/gtest.h>

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/serials/pattern_record.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_patterns.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using ui::mrNone;
using ui::mrOk;

// Each test works against a server and session of its own. The handlers given to Responder() are
// only queued by ExpectForm and run later, inside the window's Execute, so the expectations are
// set up before the window opens.
class PatternStorageLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterSerialPatternRecordClass();
        RegisterExtendedServicesClasses();
        // The session needs the server's port, so the server comes first; TearDown lets go of them
        // the other way round.
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        // The delete question is a setting kept outside the fixture and two tests change it, so
        // its value is remembered here and put back in TearDown.
        warnings_ = TCatalogingRegistryInterface().GetShowDeleteWarnings();
    }
    void TearDown() override
    {
        TCatalogingRegistryInterface().SetShowDeleteWarnings(warnings_);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Read straight from the server's catalogue in stored order, so the checks do not rest on what
    // a window displays.
    std::vector<std::string> StoredNames()
    {
        std::vector<std::string> names;
        for (const server::TSerialPatternRow& row : server::SerialPatternRows(server_->Catalogue()))
            names.push_back(row.Name);
        return names;
    }
    static std::vector<std::string> Items(const TPatternListForm& form)
    {
        std::vector<std::string> items;
        for (int i = 0; i < form.PatternNameListBox->GetItems().GetCount(); ++i)
            items.push_back(form.PatternNameListBox->GetItems().Get(i));
        return items;
    }
    TConnection* Connection() { return &session_->Connection(); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    bool warnings_ = true;
};

// Indicators "20", then one subfield per \x1f: the character after it is the code, the rest the
// value. The literal is broken after each \x1f because a hex escape takes in all the hex digits
// that follow it, so the a of "av." would become part of the number.
const std::string kMonthly = "20\x1f" "av.\x1f" "bno.\x1f" "u12\x1f" "vr\x1f" "i(year)\x1f" "j(month)\x1f" "wm";

TEST_F(PatternStorageLoopbackTest, SaveWantsANameAndStoresNameAndText)
{
    const std::string text = "  \x1f" "av.\x1f" "i(year)\x1f" "wa";
    Responder().ExpectForm("TSavePatternForm", [](ui::TForm& form) {
        auto& save = dynamic_cast<TSavePatternForm&>(form);
        // The name is still empty: the click brings the message expected below and leaves the
        // result at mrNone, so the window stays open for the second try.
        save.SaveButtonClick();
        EXPECT_EQ(save.GetModalResult(), mrNone);
        // Names count characters, not bytes.
        std::string name = "PATTERN ";
        // The 8 characters of "PATTERN " and 200 of é make 208, more than the stored name holds in
        // the check below.
        for (int i = 0; i < 200; ++i) name += "é";
        save.PatternNameEdit->SetText(name);
        save.SaveButtonClick();
        EXPECT_EQ(save.GetModalResult(), mrOk);
    });
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation,
                              "You must enter a name for the pattern to save it.");
    auto* save = new TSavePatternForm(&ui::Application(), Connection());
    EXPECT_EQ(save->Execute(text), mrOk);
    ui::TComponent::Free(save);
    const std::vector<server::TSerialPatternRow> rows = server::SerialPatternRows(server_->Catalogue());
    // The server starts with four rows, and the new one is added last.
    ASSERT_EQ(rows.size(), 5u);
    std::string expected = "PATTERN ";
    // 8 + 192 = 200 characters are kept. In UTF-8 that is 8 + 384 = 392 bytes, so a limit of 200
    // counted in bytes would cut the name much earlier.
    for (int i = 0; i < 192; ++i) expected += "é";
    EXPECT_EQ(rows.back().Name, expected);
    EXPECT_EQ(rows.back().Pattern, text);
}

TEST_F(PatternStorageLoopbackTest, ASaveTheServerNeverGetsKeepsTheWindowAndItsName)
{
    Responder().ExpectForm("TSavePatternForm", [this](ui::TForm& form) {
        auto& save = dynamic_cast<TSavePatternForm&>(form);
        save.PatternNameEdit->SetText("PATTERN Lost");
        // The server goes while the window is open, so the save fails on a session that was set up
        // properly. TearDown's reset then finds the pointer empty and does nothing.
        server_.reset();
        save.SaveButtonClick();
        // The failed save does not end the window; the mrCancel given to ExpectForm does.
        EXPECT_EQ(save.GetModalResult(), mrNone);
        EXPECT_EQ(save.PatternNameEdit->GetText(), "PATTERN Lost");
    }, ui::mrCancel);
    auto* save = new TSavePatternForm(&ui::Application(), Connection());
    save->Execute(kMonthly);
    ui::TComponent::Free(save);
}

TEST_F(PatternStorageLoopbackTest, LoadGivesTheChosenPatternAndTheForeignRecordNothing)
{
    struct TCase {
        const char* item;
        std::string text;
    };
    const TCase cases[] = {{"Monthly v./no.", kMonthly}, {TSerialPatternDisplayVisitor::kNotAPattern, ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The handler holds c by reference, which works because Execute runs it within the same
        // turn of the loop.
        Responder().ExpectForm("TLoadPatternForm", [&c](ui::TForm& form) {
            auto& load = dynamic_cast<TLoadPatternForm&>(form);
            // The foreign record stands first here, although the catalogue keeps it last as "Claim
            // schedule" (see the delete test).
            EXPECT_EQ(Items(load), (std::vector<std::string>{TSerialPatternDisplayVisitor::kNotAPattern,
                                                             "Monthly v./no.", "Quarterly seasons", "Weekly"}));
            EXPECT_EQ(load.PatternNameListBox->GetItemIndex(), 0);
            load.PatternNameListBox->SetItemIndex(load.PatternNameListBox->GetItems().IndexOf(c.item));
            load.LoadButtonClick();
        });
        auto* load = new TLoadPatternForm(&ui::Application(), Connection());
        // Both cases close with mrOk. The foreign record differs only in its empty text, so the
        // result alone does not tell that a pattern was loaded.
        EXPECT_EQ(load->Execute(), mrOk);
        EXPECT_EQ(load->GetPatternText(), c.text);
        ui::TComponent::Free(load);
    }
}

TEST_F(PatternStorageLoopbackTest, DeleteAsksAndSelectsTheItemBefore)
{
    // A fifth pattern, so that the third of five goes.
    TPartialPtr<TXarSerialPatternRecord> extra = TXarSerialPatternRecord::Create();
    extra->SetName("PATTERN Extra");
    extra->SetPatternText(kMonthly);
    {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        TSimpleRecordManager manager(SearchConnectionOf(*Connection()), kSerialPatternDatabase,
                                     messages->GetReporter());
        ASSERT_TRUE(manager.InsertRecord(extra.get()));
        ui::TComponent::Free(messages);
    }
    TCatalogingRegistryInterface().SetShowDeleteWarnings(true);
    Responder().ExpectForm("TDeletePatternForm", [](ui::TForm& form) {
        auto& remove = dynamic_cast<TDeletePatternForm&>(form);
        // Fixes the premise: the new name falls between "Monthly v./no." and "Quarterly seasons",
        // at index 2 of 0 to 4.
        ASSERT_EQ(remove.PatternNameListBox->GetItems().Get(2), "PATTERN Extra");
        remove.PatternNameListBox->SetItemIndex(2);
        remove.DeleteButtonClick();  // No
        EXPECT_EQ(Items(remove).size(), 5u);
        remove.DeleteButtonClick();  // Yes
        EXPECT_EQ(Items(remove).size(), 4u);
        // Index 2 is gone and the selection moves to 2 - 1 = 1, "Monthly v./no.".
        EXPECT_EQ(remove.PatternNameListBox->GetItemIndex(), 1);
    }, ui::mrCancel);
    // The answers are used in the order they are queued: mrNo for the first click, mrYes for the
    // second.
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation,
                              "Are you sure you want to delete the selected pattern?");
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation,
                              "Are you sure you want to delete the selected pattern?");
    auto* remove = new TDeletePatternForm(&ui::Application(), Connection());
    remove->Execute();
    ui::TComponent::Free(remove);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Monthly v./no.", "Quarterly seasons", "Weekly",
                                                       "Claim schedule"}));
}

TEST_F(PatternStorageLoopbackTest, WithoutTheQuestionEveryItemGoesDownToAnEmptyList)
{
    TCatalogingRegistryInterface().SetShowDeleteWarnings(false);
    Responder().ExpectForm("TDeletePatternForm", [](ui::TForm& form) {
        auto& remove = dynamic_cast<TDeletePatternForm&>(form);
        // Item 0 has no item before it, so the selection stays at 0 while items remain. The count
        // falls 4, 3, 2, 1, and the foreign record goes like the others.
        for (int left = 4; left > 0; --left) {
            ASSERT_EQ(static_cast<int>(Items(remove).size()), left);
            EXPECT_EQ(remove.PatternNameListBox->GetItemIndex(), 0);
            remove.DeleteButtonClick();
        }
        EXPECT_TRUE(Items(remove).empty());
        EXPECT_EQ(remove.PatternNameListBox->GetItemIndex(), -1);
        // Nothing left to select: nothing happens.
        remove.DeleteButtonClick();
    }, ui::mrCancel);
    auto* remove = new TDeletePatternForm(&ui::Application(), Connection());
    remove->Execute();
    ui::TComponent::Free(remove);
    EXPECT_TRUE(StoredNames().empty());
    // Neither the four deletes nor the click on the empty list showed a message.
    EXPECT_TRUE(Responder().Messages().empty());
}

}  // namespace
}  // namespace halvex
