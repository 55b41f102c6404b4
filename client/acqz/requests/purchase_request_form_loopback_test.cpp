// The purchase-request window over the stand-in server: the checks before
// a save, a new request saved and repeated, the duplicate answer with and
// without the override permission and in the customer database mode, an
// update of a linked request, and a status the user may not give.
#include "client/acqz/requests/purchase_request_form.h"

#include <gtest/gtest.h>

#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace ui;

class PurchaseRequestFormTest : public request_test::TRequestWindowTest {
protected:
    std::vector<TPartialPtr<TPurchaseRequestRecord>> WithTitle(const std::string& title)
    {
        std::vector<TPartialPtr<TPurchaseRequestRecord>> found;
        for (auto& request : Requests(1016, ""))
            if (request->GetTitle() == title) found.push_back(std::move(request));
        return found;
    }
    std::vector<TPartialPtr<TPurchaseRequestRecord>> WithId(int id) { return Requests(12, std::to_string(id)); }
    static bool IsOpen(TPurchaseRequestForm* form)
    {
        ui::testing::ProcessEvents();
        return FindOpenWindow("TPurchaseRequestForm") == form;
    }
};

TEST_F(PurchaseRequestFormTest, EveryFailedCheckIsShownInOrderAndNothingIsSent)
{
    TConnection* connection = LogOn("alice", "secret");
    struct TCase {
        const char* Title;
        const char* Quantity;
        const char* ISBN;
        const char* ISSN;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        {"", "0", "", "", {"A Title is required", "Quantity must be greater than 0."}},
        {"Both Numbers", "1", "9780000000001", "1234-5678", {"ISBN and ISSN cannot both be specified."}},
        {"", "2", "", "", {"A Title is required"}},
    };
    for (const TCase& c : cases) {
        TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
        ASSERT_NE(form, nullptr);
        form->TitleEdit->SetText(c.Title);
        form->QuantityEdit->SetText(c.Quantity);
        form->ISBNEdit->SetText(c.ISBN);
        form->ISSNEdit->SetText(c.ISSN);
        for (const std::string& message : c.Messages)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, message);
        form->SaveButton->Click();
        EXPECT_EQ(Responder().Pending(), 0u) << c.Title;
        EXPECT_TRUE(IsOpen(form)) << c.Title;
        EXPECT_TRUE(WithTitle("Both Numbers").empty());
        TComponent::Free(form);
    }
}

TEST_F(PurchaseRequestFormTest, RepeatKeepsTheWindowForTheNextRequestAndSaveClosesIt)
{
    TConnection* connection = LogOn("alice", "secret");
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption(), "Add Purchase Request");
    EXPECT_FALSE(form->StatusCombo->GetVisible());
    form->TitleEdit->SetText("First Suggestion");
    form->AuthorEdit->SetText("Reader, One");
    form->QuantityEdit->SetText("2");
    form->RepeatButton->Click();
    ASSERT_TRUE(IsOpen(form));
    EXPECT_EQ(form->TitleEdit->GetText(), "");
    EXPECT_EQ(form->QuantityEdit->GetText(), "1");
    form->TitleEdit->SetText("Second Suggestion");
    form->SaveButton->Click();
    EXPECT_FALSE(IsOpen(form));

    const auto first = WithTitle("First Suggestion");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->GetAuthor(), "Reader, One");
    EXPECT_EQ(first[0]->GetQuantity(), 2);
    EXPECT_EQ(first[0]->GetStaffCreator(), "alice");
    // Saved without a status, it is submitted for review.
    EXPECT_EQ(first[0]->GetStatusId(), kPurchaseRequestReviewStatus);
    EXPECT_GT(first[0]->GetRequestId(), 10);
    const auto second = WithTitle("Second Suggestion");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0]->GetRequestId(), first[0]->GetRequestId());
    EXPECT_EQ(second[0]->GetAuthor(), "");
}

// Request 1 has this ISBN.
TEST_F(PurchaseRequestFormTest, ADuplicateIsAskedAboutOnlyWithTheOverridePermission)
{
    struct TCase {
        const char* User;
        const char* Password;
        TMsgDlgType Type;
        const char* Message;
        TModalResult Answer;
        size_t Saved;
    };
    const TCase cases[] = {
        {"alice", "secret", TMsgDlgType::mtWarning,
         "A purchase request already exists for this item. Do you want to continue? ", mrYes, 1},
        {"alice", "secret", TMsgDlgType::mtWarning,
         "A purchase request already exists for this item. Do you want to continue? ", mrNo, 0},
        {"bob", "builder", TMsgDlgType::mtError, "Sorry, a purchase request already exists for this item.", mrOk, 0},
        {"dora", "reasons", TMsgDlgType::mtWarning,
         "A purchase request or purchase order already exists for this item. Do you want to continue?", mrCancel, 0},
    };
    for (const TCase& c : cases) {
        // Each case on a fresh server.
        NewServer();
        TConnection* connection = LogOn(c.User, c.Password);
        TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
        ASSERT_NE(form, nullptr) << c.User;
        form->TitleEdit->SetText("The Same Book Again");
        form->ISBNEdit->SetText("9780441478125");
        Responder().ExpectMessage(c.Answer, c.Type, c.Message);
        form->SaveButton->Click();
        EXPECT_EQ(Responder().Pending(), 0u) << c.User;
        EXPECT_EQ(WithTitle("The Same Book Again").size(), c.Saved) << c.User;
        EXPECT_EQ(IsOpen(form), c.Saved == 0) << c.User;
        if (c.Saved == 0) TComponent::Free(form);
    }
}

TEST_F(PurchaseRequestFormTest, AnUpdateOfALinkedRequestKeepsItsBibliographicElements)
{
    LogOn("alice", "secret");
    auto listed = WithId(2);
    ASSERT_EQ(listed.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed[0], nullptr, &session_->Connection());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetMode(), TPurchaseRequestForm::pmUpdate);
    EXPECT_EQ(form->GetCaption(), "Update Purchase Request");
    EXPECT_FALSE(form->TitleEdit->GetEnabled());
    form->TitleEdit->SetText("Not Dune");
    form->NotesMemo->SetText("Ask the branch first");
    form->SaveButton->Click();
    EXPECT_FALSE(IsOpen(form));
    const auto saved = WithId(2);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->GetTitle(), "Dune");
    EXPECT_EQ(saved[0]->GetBibId(), 1);
    EXPECT_EQ(saved[0]->GetNotes(), "Ask the branch first");
    // The lists' choices go back as they came.
    EXPECT_EQ(saved[0]->GetGroupId(), 3);
    EXPECT_EQ(saved[0]->GetSourceOfSelectionId(), 2);
    EXPECT_EQ(saved[0]->GetLocationId(), 10000);
    EXPECT_EQ(saved[0]->GetVendorId(), 1);
    // The listed record took the window's entries too.
    EXPECT_EQ(listed[0]->GetNotes(), "Ask the branch first");
}

TEST_F(PurchaseRequestFormTest, AClerkViewsAnApprovedRequestAndMayNotGiveThatStatus)
{
    LogOn("bob", "builder");
    auto approved = WithId(2);
    ASSERT_EQ(approved.size(), 1u);
    TPurchaseRequestForm* view = TPurchaseRequestForm::OpenForUpdate(*approved[0], nullptr, &session_->Connection());
    EXPECT_EQ(view->GetMode(), TPurchaseRequestForm::pmView);
    EXPECT_EQ(view->GetCaption(), "View Purchase Request");
    EXPECT_FALSE(view->SaveButton->GetEnabled());
    TComponent::Free(view);

    auto submitted = WithId(1);
    ASSERT_EQ(submitted.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*submitted[0], nullptr, &session_->Connection());
    ASSERT_EQ(form->GetMode(), TPurchaseRequestForm::pmUpdate);
    EXPECT_EQ(form->StatusCombo->GetText(), "Submitted for review");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Sorry, you do not have permission to change to this Status.");
    form->StatusCombo->SetItemIndex(form->StatusCombo->GetItems().IndexOf("Approved"));
    form->StatusComboChange();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(form->StatusCombo->GetText(), "Submitted for review");
    // The server refuses it too.
    auto sneaky = WithId(1);
    sneaky[0]->SetStatusId(2);
    auto* messages = Create<TMsgDispForm>(&Application());
    TSimpleRecordManager manager(SearchConnectionOf(session_->Connection()), "DEFAULT-SELECTION", messages->GetReporter());
    EXPECT_FALSE(manager.UpdateRecord(sneaky[0].get()));
    EXPECT_EQ(WithId(1)[0]->GetStatusId(), 1);
}

TEST_F(PurchaseRequestFormTest, CopyOpensANewRequestWithTheEntriesAndNoRepeat)
{
    LogOn("alice", "secret");
    auto listed = WithId(7);
    ASSERT_EQ(listed.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed[0], nullptr, &session_->Connection());
    ASSERT_TRUE(form->CopyButton->GetVisible());
    form->CopyButton->Click();
    auto* copy = dynamic_cast<TPurchaseRequestForm*>(ui::Screen().GetActiveForm());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, form);
    EXPECT_EQ(copy->GetMode(), TPurchaseRequestForm::pmAdd);
    EXPECT_EQ(copy->TitleEdit->GetText(), "Station Eleven");
    EXPECT_FALSE(copy->RepeatButton->GetVisible());
    copy->SaveButton->Click();
    EXPECT_EQ(WithTitle("Station Eleven").size(), 2u);
}

// The customer profile asks for a reason at each status change.
TEST_F(PurchaseRequestFormTest, TheReasonIsAskedOnlyForAChangedStatusAndCancelPutsItBack)
{
    LogOn("dora", "reasons");
    auto listed = WithId(1);
    ASSERT_EQ(listed.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed[0], nullptr, &session_->Connection());
    ASSERT_TRUE(form->IsCustomerDatabaseMode());
    const int loaded = form->StatusCombo->GetItemIndex();
    form->StatusCombo->SetItemIndex(form->StatusCombo->GetItems().IndexOf("Rejected"));
    Responder().ExpectForm("TStatusReasonForm", mrCancel);
    form->StatusComboChange();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(form->StatusCombo->GetItemIndex(), loaded);
    // The loaded status again asks nothing.
    form->StatusComboChange();
    EXPECT_EQ(form->StatusCombo->GetItemIndex(), loaded);

    // The seventh treatment is none; a treatment of none selects nothing.
    form->TreatmentCombo->SetItemIndex(6);
    form->SaveToRecord(form->GetWorkingRecord());
    EXPECT_EQ(form->GetWorkingRecord().GetTreatment(), -1);
    form->LoadFromRecord();
    EXPECT_EQ(form->TreatmentCombo->GetItemIndex(), -1);
}

TEST_F(PurchaseRequestFormTest, TheAddActionOpensTheWindowOnTheConnection)
{
    TConnection* connection = LogOn("alice", "secret");
    TPurchaseRequestForm::RegisterWindow();
    TWindowRequest request;
    request.ClassName = "TPurchaseRequestForm";
    request.Connection = connection;
    auto* form = dynamic_cast<TPurchaseRequestForm*>(OpenModuleWindow(request));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetConnection(), connection);
    EXPECT_TRUE(form->RepeatButton->GetVisible());
    EXPECT_FALSE(form->SubmitButton->GetVisible());
    EXPECT_EQ(form->MaterialCombo->GetText(), "Book");
    RegisterWindowFactory("TPurchaseRequestForm", nullptr);
}

}  // namespace
}  // namespace halvex
