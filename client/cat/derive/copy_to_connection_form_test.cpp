// "Choose Connection" with two stand-in servers on loopback: no dialog while
// at most one other connection could take the record, otherwise the open
// connections that accept it without the record's own, which goes by
// identity since two connections to one server share a name.

#include "client/cat/derive/copy_to_connection_form.h"

#include <gtest/gtest.h>

#include "client/cat/derive/derive_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using derive_test::LogInLibrarian;
using derive_test::MakeRecord;

// Publishes handler_ as the global connection handler, which is where ChooseDestination looks for
// connections.
class ChooseConnection : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetConnectionHandler(&handler_);
    }
    void TearDown() override
    {
        // The global pointer is cleared while handler_ still exists; left set, it would dangle
        // once the fixture is destroyed.
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }
    TPartialPtr<TMARCRec> RecordOf(TConnection* connection)
    {
        TPartialPtr<TMARCRec> record = MakeRecord("00000nam a2200000 a 4500", "001 12\n245 10 \\a Copied title");
        // The owner is what marks a connection as the record's own and keeps it out of the
        // choices.
        record->SetOwner(connection);
        return record;
    }
    TConnectionHandler handler_;
};

// Walks one record through three states: one connection open gives nullptr, a second login makes
// that connection the answer, and the workform flag turns the answer back to nullptr.
TEST_F(ChooseConnection, WithOneOtherConnectionNoQuestionIsAsked)
{
    server::testing::TTestServer first, second;
    TConnection* own = LogInLibrarian(handler_, first.Port(), "halvex");
    TPartialPtr<TMARCRec> record = RecordOf(own);
    // Alone: the copy goes to the saved-copies file.
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record), nullptr);
    TConnection* other = LogInLibrarian(handler_, second.Port(), "other");
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record), other);
    // A workform goes nowhere else.
    record->SetIsWorkform(true);
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record), nullptr);
}

// Three logins, two of them to one server under the same name. Leaving out the own connection by
// name would drop both and leave only "other", so the two listed items prove that identity is
// used.
TEST_F(ChooseConnection, TheUserChoosesAmongTheOthersWhenThereAreSeveral)
{
    server::testing::TTestServer first, second;
    TConnection* own = LogInLibrarian(handler_, first.Port(), "halvex");
    TConnection* sameServer = LogInLibrarian(handler_, first.Port(), "halvex");
    TConnection* other = LogInLibrarian(handler_, second.Port(), "other");
    TPartialPtr<TMARCRec> record = RecordOf(own);

    // The response is registered before the call because ShowModal doesn't return until the dialog
    // is closed.
    ui::testing::Responder().ExpectForm("TCopyToConnectionForm", [&](ui::TForm& form) {
        auto& dialog = dynamic_cast<TCopyToConnectionForm&>(form);
        EXPECT_EQ(dialog.GetCaption(), "Choose Connection");
        ui::TStrings& items = dialog.ConnectionComboBox->GetItems();
        // ASSERT leaves the lambda on a wrong count, so the reads of items 0 and 1 below can't go
        // out of range.
        ASSERT_EQ(items.GetCount(), 2);
        EXPECT_EQ(items.Get(0), "halvex");
        EXPECT_EQ(items.Get(1), "other");
        EXPECT_EQ(dialog.ConnectionComboBox->GetItemIndex(), 0);
        // Moves off the preselected item, so the result shows that the index is mapped back: 1
        // gives other.
        dialog.ConnectionComboBox->SetItemIndex(1);
        dialog.OKButton->Click();
    });
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record), other);
    ui::testing::Responder().VerifyAndClear();

    // OK without touching the list takes the preselected index 0, which is sameServer and not the
    // record's own connection of the same name.
    ui::testing::Responder().ExpectForm("TCopyToConnectionForm", [&](ui::TForm& form) {
        dynamic_cast<TCopyToConnectionForm&>(form).OKButton->Click();
    });
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record), sameServer);
    ui::testing::Responder().VerifyAndClear();

    // Cancel must give nullptr even though an item is preselected.
    ui::testing::Responder().ExpectForm("TCopyToConnectionForm", ui::mrCancel);
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record), nullptr);
    ui::testing::Responder().VerifyAndClear();
}

}  // namespace
}  // namespace halvex
