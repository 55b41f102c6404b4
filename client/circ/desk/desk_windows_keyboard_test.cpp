// The desk's dialogs by keyboard alone on a real display (real key
// events), each from the focus it opens with: "Patron Access" from its
// barcode field, "Messages" answered with Enter and Esc, kept open when a
// scanner's Enter arrives with general parameter 131 set and its buttons
// reached by Tab from left to right, "Information" closed with Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/app/windows/windows_support.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_desk_test_support.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/patron_access.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/circ_options.h"

namespace halvex {
namespace {

using desk_testing::TMessages;
using ui::testing::TKeyScript;
namespace tp = testing_parameters;

class TRecordingOpeners : public ICircWindowOpeners {
public:
    void SearchPatron(const TPatronSearchArgs& a) override
    {
        Calls.push_back("search " + a.Id + " " + a.Suffix + " " + a.UseAttribute);
    }
    bool CheckOutForPatron(const TCheckOutArgs& a) override
    {
        Calls.push_back("checkout " + a.Id + " " + std::to_string(a.Access));
        return true;
    }
    std::vector<std::string> Calls;
};

class DeskKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        openers_ = std::make_shared<TRecordingOpeners>();
        SetCircWindowOpeners(openers_);
    }
    void TearDown() override
    {
        alarm(0);
        SetCircWindowOpeners(nullptr);
        ui::Application().FreeComponents();
    }
    testing_support::TLanguageFixture language_;
    std::shared_ptr<TRecordingOpeners> openers_;
};

// The barcode field has the focus: the barcode and Enter open the patron.
TEST_F(DeskKeyboard, PatronAccessTypeTheBarcodeAndEnter)
{
    windows_test::TCurrentDemoConnection connection({});
    TKeyScript script;
    script.WaitForWindow("Patron Access - Halvex demo server")
        .ExpectFocus("PatronBarcodeEdit")
        .Type("P0001")
        .Keys("Return");
    script.Start();
    TPatronAccessForm::ShowAccess(pakPatronRecord, "");
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(openers_->Calls, std::vector<std::string>{"search P0001 :PATINFO 126"});
}

// Tab reaches the methods; the arrow keys pick "Both", which is remembered.
TEST_F(DeskKeyboard, PatronAccessArrowKeysPickBoth)
{
    windows_test::TCurrentDemoConnection connection({});
    TKeyScript script;
    script.WaitForWindow("Patron Access - Halvex demo server")
        .ExpectFocus("PatronBarcodeEdit")
        .Type("P0002")
        .Keys("Tab")
        .ExpectFocus("PrimaryAccessRadio")
        .Keys("Right Right")
        .ExpectFocus("BothAccessRadio")
        .Keys("Return");
    script.Start();
    TPatronAccessForm::ShowAccess(pakPatronActivity, "");
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(openers_->Calls, std::vector<std::string>{"search P0002 :PATACTIV 121"});
    EXPECT_TRUE(TCircOptions().GetAccessByBothPatronIDsOption());
}

TEST_F(DeskKeyboard, MessagesAcceptWithEnter)
{
    TMessages messages({14001});
    TKeyScript script;
    script.WaitForWindow("Messages").ExpectFocus("AcceptButton").Keys("Return");
    script.Start();
    const ui::TModalResult result = ShowCirculationMessages(nullptr, MessageRefsOf(messages.List), false);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrYes);
}

TEST_F(DeskKeyboard, MessagesCancelWithEscape)
{
    TMessages messages({14001});
    TKeyScript script;
    script.WaitForWindow("Messages").ExpectFocus("AcceptButton").Keys("Escape");
    script.Start();
    const ui::TModalResult result = ShowCirculationMessages(nullptr, MessageRefsOf(messages.List), false);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrCancel);
}

// The buttons are placed from the right; Tab runs through them from left to
// right: View Patron, Accept All / Waive, Accept All, Cancel.
TEST_F(DeskKeyboard, MessagesTabRunsLeftToRight)
{
    TMessages messages({14002, 14029});
    TKeyScript script;
    script.WaitForWindow("Messages")
        .ExpectFocus("AcceptButton")
        .Keys("Tab")
        .ExpectFocus("CancelButton")
        .Keys("shift+Tab")
        .ExpectFocus("AcceptButton")
        .Keys("shift+Tab")
        .ExpectFocus("AcceptWaiveButton")
        .Keys("shift+Tab")
        .ExpectFocus("ViewPatronButton")
        .Keys("Escape");
    script.Start();
    bool viewPatron = false, viewItem = false, acceptWaive = false, pay = false, session = false, group = false;
    const ui::TModalResult result = ShowCirculationMessagesEx(nullptr, "Messages", MessageRefsOf(messages.List), false,
                                                              viewPatron, viewItem, acceptWaive, pay, session, group,
                                                              "39001");
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrCancel);
}

// With 131 the focus waits in the hidden edit: a scanned barcode and its
// Enter leave the window open; Tab reaches Close and Enter closes it.
TEST_F(DeskKeyboard, MessagesScannerEnterDoesNotCloseWith131)
{
    windows_test::TCurrentDemoConnection connection({tp::Flat(131, 1)});
    TMessages messages({24500});
    TKeyScript script;
    script.WaitForWindow("Messages - Halvex demo server")
        .ExpectFocus("MessageEdit")
        .Type("39000004")
        .Keys("Return")
        .Keys("Tab")
        .ExpectFocus("CloseButton")
        .Keys("Return");
    script.Start();
    const ui::TModalResult result = ShowCirculationMessages(connection.Get(), MessageRefsOf(messages.List), false, true);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
}

TEST_F(DeskKeyboard, InformationClosesOnEnter)
{
    TCircInfoForm* form = SharedCircInfoForm(&ui::Application());
    form->SetSubject("Loan");
    TItemDataList lines;
    lines.push_back(std::make_unique<TItemData>("Title", "Emma"));
    form->SetItems(lines);
    TKeyScript script;
    script.WaitForWindow("Information - Loan")
        .ExpectFocus("CloseBtn")
        .Keys("Return")
        .WaitFor("the window to close", [form] { return !form->GetVisible(); });
    script.Start();
    form->Show();
    ASSERT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
