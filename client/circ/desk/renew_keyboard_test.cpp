// The Renew window by keyboard alone on a real display (real key events),
// against the stand-in's desk: F6 on the desk's menu opens it with the
// focus in the barcode box, a barcode and Enter renew, Alt+P prints the
// collected receipts; in a group window three barcodes with Enter renew
// the set, and with one missing, Tab to Quit and Enter ask the close
// question.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/desk/circ_renew_form.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/circ/desk/renew_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "server/client_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The main window's circulation menu as the program has it: its entry
// carries the Renew action and its F6.
class TRenewHost : public ui::TForm {
public:
    // The new item gets a name but no caption or key here, so both have to come with the action
    // that NewRenewAction supplies.
    explicit TRenewHost(ui::TComponent* owner) : TForm(owner)
    {
        SetName("RenewHost");
        // Both tests' scripts wait for a window with exactly this title before they send a key, so
        // a change here must be made in them too.
        SetCaption("Halvex desk");
        auto* menu = new ui::TMainMenu(this);
        auto* circulation = new ui::TMenuItem(this);
        circulation->SetCaption("&Circulation");
        menu->GetItems()->Add(circulation);
        auto* item = new ui::TMenuItem(this);
        item->SetName("RenewMenuItem");
        circulation->Add(item);
        item->SetAction(NewRenewAction(this));
        SetMenu(menu);
        SetBounds(600, 20, 300, 120);
    }
};

// Gives each test its own desk and login and points the program's global hooks (connection
// handler, connection provider, receipt printer) at the fixture's objects. TearDown has to unhook
// them again, because the fixture is destroyed after each test.
class RenewKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // An alarm that is not cancelled ends the whole process by its signal; TearDown cancels
        // it, so the 150 seconds count per test.
        alarm(150);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<renew_testing::TRenewDesk>();
        SetConnectionHandler(&handler_);
        connection_ = server::testing::LogIn(handler_, desk_->Port(), "alice", "secret", "DEFAULT");
        connection_->RequestParameters(0, {2, 3, 18, 20006});
        connection_->RequestParameters(2, {10, 11, 12, 13, 18, 22, 35});
        handler_.SetCurrentConnection(connection_);
        // The lambda reads connection_ at each call through this, so the provider must not outlive
        // the fixture.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        // Shared with the global printer hook, so a test can count the jobs here while the window
        // prints through the hook.
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
        TPrintOptions().SetRenewPrintOption(true);
        TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptAfterAll);
        TCIRCRegistryInterface().SetRememberRenewalType(false);
    }
    void TearDown() override
    {
        // The windows go first, while the printer, provider and handler they might still reach on
        // their way out are in place; only then are the hooks cleared.
        alarm(0);
        ui::Application().FreeComponents();
        SetReceiptPrinter(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
    }
    // Finds the first visible Renew window of the wanted kind, or nullptr. It is static so that
    // the script's lambdas can call it without capturing the fixture.
    static TCircRenewForm* Window(bool group = false)
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TCircRenewForm*>(form);
                window && window->GetVisible() && window->IsGroupMode() == group)
                return window;
        return nullptr;
    }
    // A group window for Rolf, as a renewal that needs its group opens it.
    TCircRenewForm* OpenGroup(const std::vector<std::string>& items)
    {
        // The patron and the renewal's data go in first, then the set's barcodes, and the window
        // is shown last, so it never appears without its items.
        auto* group = ui::Create<TCircRenewForm>(&ui::Application());
        group->SetConnection(connection_);
        group->StartGroupRenewal(nullptr, desk_->Demo.Renewer, "0.00", "0", "0", "0", "", "", 6, 0, 0);
        group->SetGroupItems(items);
        group->Show();
        return group;
    }

    testing_support::TLanguageFixture language_;
    // Declared before handler_ and therefore destroyed after it: the desk's server outlasts the
    // handler whose connection talks to it.
    std::unique_ptr<renew_testing::TRenewDesk> desk_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

TEST_F(RenewKeyboard, F6RenewsByBarcodeAndAltPPrints)
{
    auto* host = ui::Create<TRenewHost>(&ui::Application());
    host->Show();
    const std::string item = desk_->Demo.Plain;
    TKeyScript script;
    script.WaitForWindow("Halvex desk")
        .Keys("F6")
        .WaitForWindow("Renew")
        .ExpectFocus("ItemNumEdit")
        .Type(item)
        .Keys("Return")
        .WaitFor("the row", [] { return Window() && Window()->GetResponses().size() == 1; })
        .ExpectFocus("ItemNumEdit")
        .Keys("alt+p")
        .WaitFor("the receipt printed", [this] { return printer_->Jobs.size() == 1; });
    // The calls above only describe the steps; the lambdas among them run later, while the script
    // plays.
    script.Start();
    // A failed script ends the test here, before Window() is dereferenced below.
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(desk_->Renewals(item), 1);
    EXPECT_EQ(Window()->GetSessionPatrons(), std::vector<std::string>{desk_->Demo.Renewer});
}

TEST_F(RenewKeyboard, AGroupRenewsAsASetAndAsksWhenClosedEarly)
{
    auto* host = ui::Create<TRenewHost>(&ui::Application());
    host->Show();
    // The steps capture these two references, so they must stay valid until Finish returns.
    // Demo.Group has to hold three barcodes, as three responses are awaited, and Demo.BoxedSet
    // more than two, or entering two would already complete it.
    const std::vector<std::string>& group = desk_->Demo.Group;
    const std::vector<std::string>& set = desk_->Demo.BoxedSet;
    TKeyScript script;
    script.WaitForWindow("Halvex desk").Do([&] { OpenGroup(group); }).WaitForWindow("Group Checkout/Renew")
        .ExpectFocus("ItemNumEdit");
    for (const std::string& item : group) script.Type(item).Keys("Return");
    // The first group window must be gone before the second opens: Window(true) returns the first
    // match and could otherwise answer for the finished one.
    script.WaitFor("the set renewed", [] { return Window(true) && Window(true)->GetResponses().size() == 3; })
        .Do([] { Window(true)->Release(); })
        .WaitFor("the first group window gone", [] { return Window(true) == nullptr; })
        .Do([&] { OpenGroup(set); })
        .WaitForWindow("Group Checkout/Renew")
        .ExpectFocus("ItemNumEdit")
        .Type(set[0])
        .Keys("Return")
        .Type(set[1])
        .Keys("Return")
        .WaitFor("two entered", [] { return Window(true) && Window(true)->GetGroupEntered().size() == 2; })
        .Keys("shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("QuitButton")
        .Keys("Return")
        .WaitForWindow("Confirm")
        .Keys("Escape")
        .WaitFor("the question gone, the window kept", [] {
            return Window(true) != nullptr && ui::Screen().GetActiveForm() == Window(true);
        });
    script.Start();
    ASSERT_TRUE(script.Finish(120000));
    for (const std::string& item : group) EXPECT_EQ(desk_->Renewals(item), 1) << item;
    // Zero also proves that the loan is still open, since Renewals gives -1 for an item not on
    // loan. Entering two items of the set therefore renewed neither.
    for (const std::string& item : set) EXPECT_EQ(desk_->Renewals(item), 0) << item;
    EXPECT_NE(Window(true), nullptr);
}

}  // namespace
}  // namespace halvex
