// "Select Institution To Copy To" over the stand-in server: the institutions
// of the librarian's locations once each in id order, the connection's
// preselected, OK refused without a choice, and the vendor's own institution
// taken only on Yes.
#include "client/acqz/select_institution_form.h"

#include <gtest/gtest.h>

#include "client/opac/search/titles_search_test_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/types.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;
using ui::mrCancel;
using ui::mrNo;
using ui::mrNone;
using ui::mrOk;
using ui::mrYes;
using ui::TModalResult;
using ui::TMsgDlgType;

// Runs the form without showing it: the tests call Setup, click the buttons and read the modal
// result. Dialogs the form raises are answered by the base class's responder.
class SelectInstitutionTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The session logs in to the server's port, so the server has to be up first. TearDown
        // goes in reverse: form, session, server.
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        form_ = ui::Create<TSelectInstitutionForm>(&ui::Application());
    }
    void TearDown() override
    {
        ui::TComponent::Free(form_);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The vendor belongs to institution 2; the user works at 1.
    void Setup(int32_t connectionInstitution = 1)
    {
        form_->Setup(&session_->Connection(), "Baltic Book Distributors", 2, connectionInstitution);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    // Owned by the test and freed in TearDown, except where a test frees it early and sets it to
    // null.
    TSelectInstitutionForm* form_ = nullptr;
};

TEST_F(SelectInstitutionTest, TheInstitutionsOfTheUsersLocationsOnceEachWithTheConnectionsChosen)
{
    // The vendor is at 2 and the preselected institution is 1, so OK can be clicked at once
    // without the same-institution question. The empty message list at the end confirms that.
    Setup();
    // Main and Branch share the City library.
    EXPECT_EQ(form_->InstitutionComboBox->GetItems().ToVector(),
              (Strings{"Halvex City Library", "Halvex County Library"}));
    EXPECT_EQ(form_->GetListedIds(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(form_->InstitutionComboBox->GetItemIndex(), 0);
    EXPECT_EQ(form_->InstructionLabel->GetCaption(), "Copy Vendor: Baltic Book Distributors");
    // Preselecting is not choosing: the id stays -1 until OK is accepted.
    EXPECT_EQ(form_->GetInstitutionId(), -1);
    form_->OKButton->Click();
    EXPECT_EQ(form_->GetModalResult(), mrOk);
    EXPECT_EQ(form_->GetInstitutionId(), 1);
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(SelectInstitutionTest, OKWithoutAChoiceIsRefused)
{
    // A connection institution the user has no location of: nothing chosen.
    Setup(7);
    EXPECT_EQ(form_->InstitutionComboBox->GetItemIndex(), -1);
    // The answer is registered before the click, because the dialog is raised inside the click
    // handler.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must select and Institution before saving.");
    form_->OKButton->Click();
    // No modal result means that a shown window would stay open after the refusal.
    EXPECT_EQ(form_->GetModalResult(), mrNone);
    EXPECT_EQ(form_->GetInstitutionId(), -1);
}

TEST_F(SelectInstitutionTest, TheVendorsOwnInstitutionIsTakenOnlyOnYes)
{
    const std::string question =
        "You are about to copy this vendor to the same Institution.  Do you really want to do this?";
    for (const TModalResult answer : {mrNo, mrCancel, mrYes}) {
        // The form is reused for the three answers. Setup puts the chosen id back to -1, so an id
        // seen after No or Cancel could not come from an earlier round.
        Setup();
        // Setup does not touch the modal result, so it is cleared here by hand.
        form_->SetModalResult(mrNone);
        // Position 1 is institution 2, the vendor's own, which triggers the question.
        form_->InstitutionComboBox->SetItemIndex(1);
        Responder().ExpectMessage(answer, TMsgDlgType::mtWarning, question);
        form_->OKButton->Click();
        // Yes gives mrOk and id 2; No and Cancel leave mrNone and -1. The streamed answer tells
        // which round failed.
        EXPECT_EQ(form_->GetModalResult(), answer == mrYes ? mrOk : mrNone) << answer;
        EXPECT_EQ(form_->GetInstitutionId(), answer == mrYes ? 2 : -1) << answer;
    }
}

TEST_F(SelectInstitutionTest, TheModalChooserAnswersMinusOneOnCancel)
{
    // One chooser at a time, as in the program.
    ui::TComponent::Free(form_);
    // Keeps TearDown from freeing the same form a second time.
    form_ = nullptr;
    Responder().ExpectForm("TSelectInstitutionForm", mrCancel);
    // Institution 1 is preselected, yet cancelling gives -1, since the answer depends on how the
    // window was closed and not on the selection.
    EXPECT_EQ(TSelectInstitutionForm::ChooseInstitution(&session_->Connection(), "Acme", 1, 1), -1);
    Responder().ExpectForm("TSelectInstitutionForm", [](ui::TForm& form) {
        auto& chooser = dynamic_cast<TSelectInstitutionForm&>(form);
        // Position 1 is institution 2 and the vendor is at 1, so OK closes the window without a
        // question.
        chooser.InstitutionComboBox->SetItemIndex(1);
        chooser.OKButton->Click();
    });
    EXPECT_EQ(TSelectInstitutionForm::ChooseInstitution(&session_->Connection(), "Acme", 1, 1), 2);
}

}  // namespace
}  // namespace halvex
