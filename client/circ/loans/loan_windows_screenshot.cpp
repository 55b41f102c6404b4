// The loans windows on a real X display: "Loans/Pages" of the Main
// Library, "Loan/Page Access" and "Requests Access" (stack-request mode
// too).

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/loans/loan_form.h"
#include "client/circ/loans/loan_page_access.h"
#include "client/circ/loans/loan_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// Shoot comes from the shared fixture; the class adds nothing and only gives the test its group
// name.
class LoanScreenshot : public circ_screenshot::TScreenshotTest {};

TEST_F(LoanScreenshot, LoansPagesAndItsDialogs)
{
    // Declared ahead of the windows so that the server and its connection last as long as the
    // windows that use them.
    loan_testing::TLoansDesk desk;
    TCircLoansForm* form = ShowLoansForLibrary(desk.Connection(), 10000);
    ASSERT_NE(form, nullptr);
    // Index 1 is the second row, so the demo must list at least two outstanding requests.
    form->OutstandingListView->GetItems().GetItem(1)->SetSelected(true);
    Shoot(*form, "loans_pages", 500, 250, false);

    auto* access = ui::Create<TLoanPageAccessForm>(&ui::Application());
    access->SetConnection(desk.Connection());
    access->Show();
    // Nothing was chosen by hand: the dialog must come up with the Main Library already selected,
    // or the picture is not taken.
    ASSERT_EQ(access->SelectedLibrary(), 10000);
    Shoot(*access, "loan_page_access", 150, 40, false);

    auto* requests = ui::Create<TRequestsAccessForm>(&ui::Application());
    requests->Show();
    requests->InputEdit->SetText("42");
    Shoot(*requests, "requests_access", 150, 40, false);
    // Mode changes while the dialog is hidden, and the next Show brings it up for stack requests.
    requests->Hide();
    requests->Mode = ramStackRequests;
    requests->Show();
    Shoot(*requests, "requests_access_stack", 150, 40, false);
    requests->Release();
    access->Release();
    form->Release();
}

}  // namespace
}  // namespace halvex
