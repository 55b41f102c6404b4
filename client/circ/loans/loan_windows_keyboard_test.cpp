// The loans dialogs by keyboard alone on a real display (real key events)
// against the stand-in's desk, from the main window's "&Circulation" menu:
// "&Transactions" > "&Requests..." opens "Requests Access", a bib id and
// Enter open "View Requests"; "&Loans/Pages..." opens "Loan/Page Access",
// Down and Enter take a library, and in "Loans/Pages" Shift+Down, Tab to
// Deny and Space deny two requests at the server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "client/circ/circ_actions.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/circ_modules.h"
#include "client/circ/loans/loan_form.h"
#include "client/circ/loans/loan_page_access.h"
#include "client/circ/loans/loan_test_support.h"
#include "client/parameters/current_connection.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

template <class T>
T* OpenLoanWindow()
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<T*>(form); window && window->GetVisible()) return window;
    return nullptr;
}

// The main window's "&Circulation" menu as the program builds it from the
// module's action list: one submenu per place, each entry on its action.
class TLoansHost : public ui::TForm {
public:
    TLoansHost(ui::TComponent* owner, TCircModule& module) : TForm(owner)
    {
        SetName("LoansHost");
        SetCaption("Halvex desk");
        auto* menu = new ui::TMainMenu(this);
        auto* circulation = new ui::TMenuItem(this);
        circulation->SetCaption("&Circulation");
        menu->GetItems()->Add(circulation);
        std::map<std::string, ui::TMenuItem*> submenus;
        for (const TCircActionPlace& place : CircActionPlaces()) {
            ui::TMenuItem*& submenu = submenus[place.Menu];
            if (!submenu) {
                submenu = new ui::TMenuItem(this);
                submenu->SetCaption(place.Menu);
                circulation->Add(submenu);
            }
            auto* item = new ui::TMenuItem(this);
            item->SetAction(module.FindAction(place.Action));
            submenu->Add(item);
        }
        SetMenu(menu);
        SetBounds(600, 20, 300, 120);
    }
};

class LoanKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<loan_testing::TLoansDesk>();
        SetConnectionHandler(&desk_->Handler());
        desk_->Handler().SetCurrentConnection(desk_->Connection());
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return desk_->Connection(); });
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        desk_.reset();
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<loan_testing::TLoansDesk> desk_;
};

TEST_F(LoanKeyboard, RequestsByBibIdThenLoansDeniedFromTheCirculationMenu)
{
    auto* module = ui::Create<TCircModule>(&ui::Application());
    auto* host = ui::Create<TLoansHost>(&ui::Application(), *module);
    host->Show();
    const std::string bib = std::to_string(desk_->Number("SELECT MIN(id) FROM records"));
    const auto loans = [] { return OpenLoanWindow<TCircLoansForm>(); };
    TKeyScript script;
    script.WaitForWindow("Halvex desk")
        .WaitFor("the circulation entries enabled", [module] { return module->FindAction("RequestsAction")->GetEnabled(); })
        .Keys("alt+c")
        .Keys("t")
        .Keys("r")
        .WaitForWindow("Requests Access")
        .ExpectFocus("InputEdit")
        .Type(bib)
        .Keys("Return")
        .WaitFor("View Requests of the title", [] { return OpenLoanWindow<TCircItemReqForm>() != nullptr; })
        // Its activation comes after it opens; bringing the desk back before it would lose the focus to it again.
        .WaitForWindow("View Requests for Bib")
        .Do([host] {
            host->BringToFront();
            host->SetFocus();
        })
        .WaitForWindow("Halvex desk")
        .Keys("alt+c")
        .Keys("t")
        .Keys("l")
        .WaitForWindow("Loan/Page Access")
        .ExpectFocus("LocationCombo")
        .Keys("Down")
        .Keys("Return")
        .WaitFor("Loans/Pages of the Main Library", [loans] { return loans() && loans()->GetLibrary() == 10000; })
        .WaitForWindow("Loans/Pages - Main Library")
        .ExpectFocus("OutstandingListView")
        .Keys("shift+Down")
        .WaitFor("two rows selected", [loans] { return loans()->OutstandingListView->GetSelCount() == 2; })
        .Keys("Tab")
        .ExpectFocus("SatisfyBtn")
        .Keys("Tab")
        .ExpectFocus("DenyBtn")
        .Keys("space")
        .WaitFor("two requests denied at the server", [this] {
            return desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'LoanDenied'") == 2;
        });
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
    EXPECT_EQ(OpenLoanWindow<TCircLoansForm>()->OutstandingListView->GetItems().GetCount(), 2);
}

}  // namespace
}  // namespace halvex
