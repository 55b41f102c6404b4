// The main window's circulation toolbar after program start bound it: its
// buttons run the circulation module's eight toolbar actions in the
// toolbar's order, show their captions and follow their enabling (no
// connection, the guest login, a user, the patron-format flag); the
// acquisitions toolbar's buttons run the acquisitions module's actions.

#include "client/app/module_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "client/acqz/acqz_modules.h"
#include "client/circ/circ_actions.h"
#include "client/circ/circ_modules.h"
#include "client/circ/circ_windows_test_support.h"
#include "client/shell/data_modules.h"
#include "client/main/command_line.h"
#include "client/main/main_form.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/halvex_ini_file.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace tp = testing_parameters;

class CircToolBarTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_.emplace("circtoolbar");
        const std::string config = folders_->Root() + "/config";
        std::filesystem::create_directories(config);
        TSingleton<THalvexIniFile>::Instance().Open(config);
        SetProgramArguments({});
        CircModule = Create<TCircModule>(&Application());
        if (acquisitions_) AcqModule = Create<TAcqModule>(&Application());
        form_ = Create<THalvexMainForm>(&Application());
        form_->Show();
        ProcessEvents();
        BindModuleActions(*form_);
        SetCurrentConnectionProvider(
            [this]() -> IParameterConnection* { return form_->GetConnectionHandler()->GetCurrentConnection(); });
    }
    void TearDown() override
    {
        SetCurrentConnectionProvider(nullptr);
        TComponent::Free(form_);
        TComponent::Free(CircModule);
        CircModule = nullptr;
        if (AcqModule) TComponent::Free(AcqModule);
        AcqModule = nullptr;
        TUiTest::TearDown();
        folders_.reset();
    }
    void Connect(bool guest, std::vector<TBERValue> general = {})
    {
        TConnectionHandler* handler = form_->GetConnectionHandler();
        while (TConnection* current = handler->GetCurrentConnection()) handler->FreeConnection(current);
        TConnectionSettings settings;
        settings.Name = guest ? "Guest" : "Staff";
        settings.Info = settings.Name;
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        settings.LoginKind = guest ? 1 : 3;
        TConnection* connection = handler->AddConnection(settings, true);
        connection->SetGuest(guest);
        if (!general.empty()) connection->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, std::move(general))));
        handler->SetCurrentConnection(connection);
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    THalvexMainForm* form_ = nullptr;
    bool acquisitions_ = false;  // the acquisitions module made too
};

class AcqToolBarTest : public CircToolBarTest {
protected:
    AcqToolBarTest() { acquisitions_ = true; }
};

TEST_F(CircToolBarTest, TheButtonsRunTheModulesToolbarActionsInOrder)
{
    const std::vector<std::string> toolbar = {"NewPatronAction", "PatronActivityAction", "CheckInAction",
                                              "CheckOutAction",  "RenewAction",          "RequestsAction",
                                              "LoansAction",     "ViewReservesAction"};
    ASSERT_EQ(CircToolbarActions(), toolbar);
    TToolBar* bar = form_->CircToolBar;
    ASSERT_EQ(bar->GetButtonCount(), 8);
    for (int i = 0; i < 8; ++i) {
        TToolButton* button = bar->GetButton(i);
        TAction* action = CircModule->FindAction(toolbar[i]);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(button->GetAction(), action) << toolbar[i];
        EXPECT_EQ(button->GetCaption(), action->GetCaption()) << toolbar[i];
        EXPECT_EQ(button->GetHint(), action->GetHint()) << toolbar[i];
        EXPECT_EQ(button->GetName(), toolbar[i].substr(0, toolbar[i].size() - 6) + "ToolButton");
    }
    // A click runs the action: "Requests..." asks for an id.
    Connect(false);
    CircModule->CircActionListUpdate();
    Responder().ExpectForm("TRequestsAccessForm", mrCancel);
    Click(bar->GetButton(5));
    Responder().VerifyAndClear();
}

// The acquisitions toolbar's six buttons run the acquisitions module's
// actions in the toolbar's order and keep their short captions.
TEST_F(AcqToolBarTest, TheButtonsRunTheAcquisitionsModulesActions)
{
    const struct {
        const char* Caption;
        const char* Action;
    } buttons[] = {{"Order", "AddOrdersAction"},   {"Receipts", "AddUpdateReceiptsAction"},
                   {"Invoice", "AddInvoiceAction"}, {"Voucher", "NewVoucherAction"},
                   {"Credit", "NewCreditsAction"},  {"Reminders", "RemindersAction"}};
    TToolBar* bar = form_->ACQZToolBar;
    ASSERT_EQ(bar->GetButtonCount(), 6);
    std::vector<std::string> ran;
    for (const auto& b : buttons) {
        TAction* action = AcqModule->FindAction(b.Action);
        ASSERT_NE(action, nullptr) << b.Action;
        action->OnExecute = [&ran, name = std::string(b.Action)](halvex::TObject*) { ran.push_back(name); };
    }
    Connect(false);
    AcqModule->AcqActionListUpdate();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(buttons[i].Caption);
        TToolButton* button = bar->GetButton(i);
        EXPECT_EQ(button->GetCaption(), buttons[i].Caption);
        ran.clear();
        Click(button);
        EXPECT_EQ(ran, std::vector<std::string>{buttons[i].Action});
    }
}

TEST_F(CircToolBarTest, TheButtonsFollowTheModulesEnabling)
{
    // New, Activity, Check In, Check Out, Renew are validated users' only,
    // Requests, Loans/Pages and View are not. View opens the reserves: with
    // their windows there.
    std::optional<circ_testing::TInstalledCircWindows> windows(std::in_place);
    for (const auto& c : circ_testing::CircEnablingCases()) {
        TConnectionHandler* handler = form_->GetConnectionHandler();
        while (TConnection* current = handler->GetCurrentConnection()) handler->FreeConnection(current);
        if (c.Connect) Connect(c.Guest, c.PatronFormat ? std::vector<TBERValue>{tp::Flat(185, 1)} : std::vector<TBERValue>{});
        // What the idle processing runs.
        CircModule->CircActionListUpdate();
        for (int i = 0; i < form_->CircToolBar->GetButtonCount(); ++i)
            EXPECT_EQ(form_->CircToolBar->GetButton(i)->GetEnabled(), i < 5 ? c.Validated : c.Others)
                << c.What << " " << form_->CircToolBar->GetButton(i)->GetName();
    }
    // A foreign server takes the whole bar away, bound buttons and all.
    form_->EnableModules(false);
    EXPECT_FALSE(form_->CircToolBar->GetEnabled());
    form_->EnableModules(true);
    EXPECT_TRUE(form_->CircToolBar->GetEnabled());
    EXPECT_FALSE(form_->CircToolBar->GetButton(0)->GetEnabled());
    // Without the reserves windows View stays off on a connection.
    Connect(false);
    windows.reset();
    CircModule->CircActionListUpdate();
    EXPECT_FALSE(form_->CircToolBar->GetButton(7)->GetEnabled());
    EXPECT_TRUE(form_->CircToolBar->GetButton(6)->GetEnabled());
}

}  // namespace
}  // namespace halvex
