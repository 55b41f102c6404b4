// The credit windows on a real X server (run under xvfb-run) over the
// stand-in's credit desk: a screenshot of the Credit window of each type,
// of "Add Credit Request" and of "Credit Search"; by keyboard alone from
// the request's number field: a number, Shift+Tab to the types, Down to
// "Specific", Enter, then an amount, Tab to the vendor, its name typed and
// Enter saves; and in "Credit Search" a number, Enter, Down, Enter opens it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/credits/credit_form.h"
#include "client/acqz/credits/credit_request_form.h"
#include "client/acqz/credits/credit_test_support.h"
#include "client/acqz/credits/credit_search_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acq_xvfb_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Fixture shared by two suites: CreditScreenshot and CreditKeyboard are aliases of it, so each can
// be filtered by its own name while SetUp and TearDown stay the same. Every test gets its own
// server, login and user folders, and opens its windows on connection_. Windows a test leaves open
// are found by class name and freed in TearDown.
class CreditXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A key script that waits for a window which never appears could hang the run, so SIGALRM
        // ends the process after 120 seconds. TearDown cancels it with alarm(0), which gives each
        // test its own 120 seconds.
        alarm(120);
        folders_.emplace("credit-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterCreditRecordClass();
        RegisterVendorRecordClasses();
        RegisterPurchaseOrderRecordClass();
        currencies_.emplace();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The login needs the port of a running server, so server_ is built first. The resulting
        // connection stays null if SetUp stops before this point, and TearDown checks for that.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        // Windows go first, while the connection they were opened with still exists. The inner
        // loop looks the name up again after each free, so several open windows of one class are
        // all removed; it ends only once the lookup finds none.
        for (const char* name : {"TAcqzCreditForm", "TCreditRequestForm", "TCreditSearchForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                if (auto* credit = dynamic_cast<TAcqzCreditForm*>(form)) credit->Mode = TAcqzCreditForm::kNone;
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Lets events left over from the closed windows run before the handler, connection and
        // server are taken away.
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        // The connection is freed while the server is still up. After that the optionals are reset
        // in the reverse of the order SetUp filled them: server, currencies, folders.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        currencies_.reset();
        folders_.reset();
        alarm(0);
    }
    static TAcqzCreditForm* Window() { return dynamic_cast<TAcqzCreditForm*>(FindOpenWindow("TAcqzCreditForm")); }
    // Asks the server with a new search instead of reading the window, so true means the credit is
    // really on the desk. No match or several matches give false, and the count is checked first
    // so that record 1 is fetched only when it exists.
    bool Stored(const std::string& number)
    {
        TAPISearchPtr search = TXarAcqzCreditRequest::Create(SearchConnectionOf(*connection_), false, number);
        search->Execute();
        return search->GetResultCount() == 1 && dynamic_cast<TXarRecAcqzCredit*>(search->FindRecord(1));
    }

    std::optional<credit_test::TDemoCurrencies> currencies_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using CreditScreenshot = CreditXvfb;
using CreditKeyboard = CreditXvfb;

TEST_F(CreditScreenshot, TheCreditWindowOfEachType)
{
    // Update shows the editors: Internal, Specific, Prepaid, Internal Order.
    for (const char* number : {"CR-9400", "CR-9401", "CR-9402", "CR-9403"}) {
        TAcqzCreditForm::FindOrCreate(connection_)->OpenCredit(number, TAcqzCreditForm::kUpdate, -1);
        TAcqzCreditForm* window = Window();
        ASSERT_NE(window, nullptr) << number;
        // An internal order credit is shown on its order page; the other types keep the page the
        // window opened with.
        if (window->Credit->CreditType == kCreditInternalOrder) window->CreditPage->SetActivePage(window->OrderSheet);
        acq_xvfb::ShowAndShoot(*window, std::string("credit_") + number);
        // The window must be gone before the next pass, because Window() searches by class name
        // alone and could otherwise return the credit of the previous number.
        window->Mode = TAcqzCreditForm::kNone;
        window->SetVisible(false);
        ui::TComponent::Free(window);
        ui::testing::ProcessEvents();
    }
}

TEST_F(CreditScreenshot, AddCreditRequestAndCreditSearch)
{
    TCreditRequestForm* request = TCreditRequestForm::OpenRequest(connection_, 0);
    acq_xvfb::ShowAndShoot(*request, "credit_request");
    TCreditSearchForm* search = TCreditSearchForm::OpenSearch(connection_);
    search->VendorCheckBox->SetChecked(true);
    // The handler is called directly, so the step does not rely on SetChecked raising the click
    // event.
    search->VendorCheckBox->OnClick(search->VendorCheckBox);
    // The row is looked up by the vendor's ID, 101, so the test does not depend on the order of
    // the list.
    search->VendorListBox->SetSelected(search->VendorListBox->GetItems().IndexOfObject(IdObject(101)), true);
    search->SearchButtonClick();
    search->CreditTree->SetFocusedNode(search->CreditTree->GetFirst());
    acq_xvfb::ShowAndShoot(*search, "credit_search");
}

// Each step waits for a focus or a state before the next keys are sent. Down is pressed only once
// button 0 holds the focus, so it moves the type from index 0 to 1. The last Return closes the
// "Information" message, and the wait for the credit window to disappear puts the check on the
// server after the save.
TEST_F(CreditKeyboard, ASpecificCreditFromTheRequestsNumberFieldIsSavedByKeys)
{
    TCreditRequestForm::OpenRequest(connection_, 0);
    TKeyScript script;
    script.WaitForWindow("Add Credit Request")
        .ExpectFocus("CreditIDEdit")
        .Type("CR-9416")
        .Keys("shift+Tab")
        .WaitFor("the focus on the chosen type",
                 [] {
                     ui::TControl* focused = ui::testing::FocusedControl();
                     auto* group = focused ? dynamic_cast<ui::TRadioGroup*>(focused->GetParent()) : nullptr;
                     return group && group->GetItemIndex() == 0 && group->GetButton(0) == focused;
                 })
        .Keys("Down")
        .WaitFor("Specific chosen",
                 [] {
                     auto* request = dynamic_cast<TCreditRequestForm*>(FindOpenWindow("TCreditRequestForm"));
                     return request && request->TypeGroup->GetItemIndex() == 1;
                 })
        .Keys("Return")
        .WaitForWindow("Add Credit")
        .ExpectFocus("AmountEdit")
        .Type("4.50")
        .Keys("Tab")
        .ExpectFocus("FiscalYearCombo")
        .Keys("Tab")
        .ExpectFocus("AccountCombo")
        .Keys("Tab")
        .ExpectFocus("StatusCombo")
        // The create date's day, month and year; the modified date is off;
        // the expiration's check box, day, month and year.
        .Keys("Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("VendorCombo")
        .Type("Quayside Books")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [] { return Window() == nullptr; });
    // The chain above only describes the steps; Start sets them going and Finish reports whether
    // they all succeeded.
    script.Start();
    EXPECT_TRUE(script.Finish());
    EXPECT_TRUE(Stored("CR-9416"));
}

// Return in the number field runs the search and moves the focus to the tree, where Down and
// Return open the hit. The wait asks for update mode and visibility together, so a window that
// exists but is not yet shown does not count.
TEST_F(CreditKeyboard, TheSearchFindsACreditByNumberAndEnterOpensIt)
{
    TCreditSearchForm::OpenSearch(connection_);
    TKeyScript script;
    script.WaitForWindow("Credit Search")
        .ExpectFocus("CreditIdEdit")
        .Type("CR-9401")
        .Keys("Return")
        .ExpectFocus("CreditTree")
        .Keys("Down")
        .Keys("Return")
        .WaitFor("the credit opened for update",
                 [] { return Window() && Window()->Mode == TAcqzCreditForm::kUpdate && Window()->GetVisible(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Fatal on purpose: the next line dereferences the window, which is null if the script failed.
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->Credit->CreditNumber, "CR-9401");
}

}  // namespace
}  // namespace halvex
