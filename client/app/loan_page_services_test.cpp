// "Deny By Status" of Loans/Pages with the item module's record manager and
// "Edit Item Status" against the stand-in: an item locked at another desk
// keeps the request and the "Messages" window says why; a cancel gives the
// lock back; a chosen status is saved in the item and takes the request off
// the list.

#include <gtest/gtest.h>

#include "client/app/loan_page_services.h"
#include "client/cat/items/item_information/edit_item_status_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_test_support.h"
#include "client/circ/loans/loan_form.h"
#include "client/circ/loans/loan_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/management/record_manager.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class LoanDenyByStatus : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // What the program registers at start for item searches and saves.
        server::testing::TClient::Register();
        InstallItemRecordClass();
        InstallLoanPageServices();
        desk_ = std::make_unique<loan_testing::TLoansDesk>();
        desk_->Connection()->RequestParameters(pkCirculation, {});
        form_ = ShowLoansForLibrary(desk_->Connection(), 10000);
        ASSERT_NE(form_, nullptr);
        TListItems& rows = form_->OutstandingListView->GetItems();
        // Field 12 holds the flagged item's number, or -1 when the line has none. If several lines
        // have one, the last wins; if none has, flagged_ stays -1 and the check below ends the
        // set-up.
        for (int i = 0; i < rows.GetCount(); ++i)
            if (form_->LineOf(rows.GetItem(i))->GetField(12) != -1) flagged_ = i;
        ASSERT_GE(flagged_, 0);
        item_ = form_->LineOf(rows.GetItem(flagged_))->GetField(12);
        // Deselects every other row too, so that the click concerns this request alone.
        for (int i = 0; i < rows.GetCount(); ++i) rows.GetItem(i)->SetSelected(i == flagged_);
        form_->UpdateButtons();
        ASSERT_TRUE(form_->DenyByStatusButton->GetEnabled());
    }
    void TearDown() override
    {
        Responder().VerifyAndClear();
        // Closes the loans window and any "Messages" window a test left open. Release defers the
        // destruction, so the events are processed next, while the desk and its connection still
        // exist.
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TCircLoansForm*>(form) || dynamic_cast<TMsgDispForm*>(form)) form->Release();
        ProcessEvents();
        // The record manager goes before the handler whose connection it uses.
        other_.reset();
        otherHandler_.reset();
        desk_.reset();
        RemoveLoanPageServices();
        UninstallItemRecordClass();
        SetMARCRecordFactory(nullptr);
        TUiTest::TearDown();
    }
    // The item opened (and locked when asked) over connection.
    std::unique_ptr<TRecordManager> OpenItem(TConnection* connection, bool lock)
    {
        auto item = MakePartial<TItemRecord>();
        item->SetItemID(item_);
        auto manager = std::make_unique<TRecordManager>(SearchConnectionOf(*connection), std::move(item), lines_);
        manager->OpenRecord();
        // A failed open is reported but does not stop the test, so the manager comes back in
        // whatever state it reached; callers that need the lock check for rsLocked themselves.
        EXPECT_EQ(manager->GetState(), rsOpen) << lines_->Text();
        if (lock && manager->GetState() == rsOpen) manager->LockRecord();
        return manager;
    }
    TConnection* OtherDesk()
    {
        // The fixture keeps the handler so that the connection stays usable after this returns. A
        // second call would replace it.
        otherHandler_ = std::make_unique<TConnectionHandler>();
        return server::testing::LogIn(*otherHandler_, desk_->Port(), "alice", "secret", "DEFAULT");
    }
    int StatusCount()
    {
        // Opens the item afresh each time, so the count is what the server has stored and not what
        // an earlier manager still holds. The result is -1 when no item record came back.
        auto manager = OpenItem(desk_->Connection(), false);
        auto* record = dynamic_cast<TItemRecord*>(manager->GetRecord());
        return record ? record->GetStatusCount() : -1;
    }
    static std::vector<std::string> MessageLines()
    {
        std::vector<std::string> lines;
        // Looks at visible windows only; one created for a denial that had nothing to report does
        // not count.
        for (TForm* form : Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
        return lines;
    }

    test::TItemUpdateFakes fakes_;
    // Collects what the test's own record managers report, apart from the program's "Messages"
    // window, and is printed when a check on them fails.
    std::shared_ptr<test::TMessageLines> lines_ = std::make_shared<test::TMessageLines>();
    std::unique_ptr<loan_testing::TLoansDesk> desk_;
    std::unique_ptr<TConnectionHandler> otherHandler_;
    std::unique_ptr<TRecordManager> other_;
    TCircLoansForm* form_ = nullptr;
    int flagged_ = -1;
    int item_ = -1;
};

TEST_F(LoanDenyByStatus, AnItemLockedAtAnotherDeskKeepsTheRequestAndSaysWhy)
{
    const int before = StatusCount();
    ASSERT_GE(before, 0);
    // Kept in the fixture so that the other desk holds the lock throughout the click.
    other_ = OpenItem(OtherDesk(), true);
    ASSERT_EQ(other_->GetState(), rsLocked) << lines_->Text();

    // No answer is queued for "Edit Item Status": the lock is refused, so the dialog must not come
    // up.
    form_->DenyByStatusButton->Click();
    Responder().VerifyAndClear();
    // All four requests are still listed, the denied one included.
    EXPECT_EQ(form_->OutstandingListView->GetItems().GetCount(), 4);
    const std::vector<std::string> why = MessageLines();
    ASSERT_FALSE(why.empty());
    // Joins the lines into one text, so that the word may stand in any of them.
    EXPECT_NE(::testing::PrintToString(why).find("lock"), std::string::npos) << ::testing::PrintToString(why);
    EXPECT_EQ(StatusCount(), before);
}

TEST_F(LoanDenyByStatus, ACancelGivesTheLockBackAndAChosenStatusIsSavedAndTakesTheRequest)
{
    const int before = StatusCount();
    ASSERT_GE(before, 0);
    // The cancel comes after the item was locked, so this goes through the path where the lock
    // must be given back without a save.
    Responder().ExpectForm("TEditItemStatusForm", mrCancel);
    form_->DenyByStatusButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form_->OutstandingListView->GetItems().GetCount(), 4);
    EXPECT_TRUE(MessageLines().empty());
    // Nobody holds the item now.
    {
        // A second desk proves it by taking the lock itself. It then unlocks, or the next click on
        // the button would be refused.
        TConnectionHandler handler;
        TConnection* other = server::testing::LogIn(handler, desk_->Port(), "alice", "secret", "DEFAULT");
        auto item = MakePartial<TItemRecord>();
        item->SetItemID(item_);
        TRecordManager manager(SearchConnectionOf(*other), std::move(item), lines_);
        manager.OpenRecord();
        manager.LockRecord();
        EXPECT_EQ(manager.GetState(), rsLocked) << lines_->Text();
        manager.UnlockRecord();
    }

    // Filled in by the dialog's answer and compared after the dialog is gone. If an ASSERT in the
    // lambda fails, it leaves only the lambda, and the values not yet set stay -1.
    int32_t chosen = -1, at = -1;
    Responder().ExpectForm("TEditItemStatusForm", [&](TForm& dialog) {
        auto& edit = dynamic_cast<TEditItemStatusForm&>(dialog);
        EXPECT_EQ(edit.GetCaption().rfind("Add New Status", 0), 0u) << edit.GetCaption();
        ASSERT_FALSE(edit.GetStatusCodes().empty());
        edit.StatusCombo->SetItemIndex(0);
        chosen = edit.GetStatusCodes()[0];
        // The desk's own location comes preselected.
        EXPECT_GE(edit.LocationCombo->GetItemIndex(), 0);
        if (edit.LocationCombo->GetItemIndex() < 0) edit.LocationCombo->SetItemIndex(0);
        // The combo's index is a position in the list; the location number stored in the status is
        // looked up by it.
        at = edit.GetLocationNumbers()[edit.LocationCombo->GetItemIndex()];
        edit.OKBtn->Click();
    });
    form_->DenyByStatusButton->Click();
    Responder().VerifyAndClear();
    // One request of the four has gone. On failure the text of the "Messages" window is printed.
    EXPECT_EQ(form_->OutstandingListView->GetItems().GetCount(), 3) << ::testing::PrintToString(MessageLines());
    // Exactly one status was added, counted from the record as the server now has it.
    EXPECT_EQ(StatusCount(), before + 1);
    auto manager = OpenItem(desk_->Connection(), false);
    auto* record = dynamic_cast<TItemRecord*>(manager->GetRecord());
    ASSERT_NE(record, nullptr);
    bool found = false;
    // Statuses are numbered from 1, so the loop includes the count itself. An item may carry the
    // chosen code more than once; the last such status decides whether the location matches.
    for (int i = 1; i <= record->GetStatusCount(); ++i)
        if (auto* status = dynamic_cast<TItemSpecialStatus*>(record->GetStatus(i)); status && status->GetCode() == chosen)
            found = status->GetLocation() == at;
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace halvex
