// The loans dialogs by keyboard alone on a real display (real key events)
// against the stand-in's desk: "Requests Access" takes a bib id and Enter
// opens "View Requests"; "Loan/Page Access" takes its library with Down and
// Enter, and in "Loans/Pages" Shift+Down, Tab to Deny and Space deny two
// requests at the server.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/circ_item_req_form.h"
#include "client/circ/loan_form.h"
#include "client/circ/loan_page_access.h"
#include "client/circ/loan_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Finds the first visible window of the wanted type, or nullptr. Hidden forms are passed over, so
// a form that is made but not yet shown does not end a wait too early.
template <class T>
T* OpenLoanWindow()
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<T*>(form); window && window->GetVisible()) return window;
    return nullptr;
}

class LoanKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // If a window never answers, the alarm signal ends the whole process after 170 seconds
        // instead of leaving the run hanging.
        alarm(170);
        // Loads a table with its heading line only, so no text is translated and the script can
        // wait for the English captions.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<loan_testing::TLoansDesk>();
    }
    void TearDown() override
    {
        alarm(0);
        // The windows use the desk's connection, so they are freed before the desk.
        ui::Application().FreeComponents();
        desk_.reset();
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<loan_testing::TLoansDesk> desk_;
};

TEST_F(LoanKeyboard, RequestsByBibIdThenLoansDeniedByKeyboard)
{
    // Takes the lowest id present, so the test needs no fixed record number.
    const std::string bib = std::to_string(desk_->Number("SELECT MIN(id) FROM records"));
    TKeyScript requests;
    requests.WaitForWindow("Requests Access")
        .ExpectFocus("InputEdit")
        .Type(bib)
        .Keys("Return")
        .WaitFor("View Requests of the title", [] { return OpenLoanWindow<TCircItemReqForm>() != nullptr; });
    // The script must be running before the window is shown, since it waits for that window and
    // then types into it.
    requests.Start();
    ShowRequestsAccess(ramItemRequests, desk_->Connection());
    ASSERT_TRUE(requests.Finish(60000));

    TKeyScript loans;
    // Each wait holds back the next keys until the window has caught up. Shift+Down extends the
    // selection from the first row to two rows, and the two Tabs pass Satisfy to reach Deny.
    loans.WaitForWindow("Loan/Page Access")
        .ExpectFocus("LocationCombo")
        .Keys("Down")
        .Keys("Return")
        .WaitFor("Loans/Pages of the Main Library",
                 [] { return OpenLoanWindow<TCircLoansForm>() && OpenLoanWindow<TCircLoansForm>()->GetLibrary() == 10000; })
        .Do([] { OpenLoanWindow<TCircLoansForm>()->OutstandingListView->SetFocus(); })
        .ExpectFocus("OutstandingListView")
        .Keys("shift+Down")
        .WaitFor("two rows selected",
                 [] { return OpenLoanWindow<TCircLoansForm>()->OutstandingListView->GetSelCount() == 2; })
        .Keys("Tab")
        .ExpectFocus("SatisfyBtn")
        .Keys("Tab")
        .ExpectFocus("DenyBtn")
        .Keys("space")
        .WaitFor("two requests denied at the server", [this] {
            // Counts at the server, so a row that only vanished from the list would not be enough.
            return desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'LoanDenied'") == 2;
        });
    loans.Start();
    ShowLoanPageAccess(desk_->Connection());
    ASSERT_TRUE(loans.Finish(120000));
    // Four requests were outstanding; the two denied ones must have left the list as well.
    EXPECT_EQ(OpenLoanWindow<TCircLoansForm>()->OutstandingListView->GetItems().GetCount(), 2);
}

}  // namespace
}  // namespace halvex
