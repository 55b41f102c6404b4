// The acquisitions action module: which window each command opens and how,
// the connection rule of the list, and the expected-issues test.

#include "client/acqz/acqz_modules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/ui_testing.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Stands in for the acquisitions windows: each records what it was given.
class TFakeAcqForm : public TForm {
public:
    // Keeps its own copy of the request, so a test can still read mode, marks and connection after
    // the action that built the form has returned.
    TFakeAcqForm(TComponent* owner, const TWindowRequest& request) : TForm(owner), Request(request) {}
    // Answers with the requested class name, which lets this one type play every window listed in
    // kFakes.
    std::string ClassName() const override { return Request.ClassName; }
    TWindowRequest Request;
};

// Runs the module's actions against fake windows and a connection handler made afresh for each
// test. No connection is current until a test calls Connect, and TearDown takes back what SetUp
// registered globally.
class AcqModuleTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        handler_ = std::make_unique<TConnectionHandler>();
        SetConnectionHandler(handler_.get());
        for (const char* name : kFakes)
            RegisterWindowFactory(name, [](TComponent* owner, const TWindowRequest& request) -> TForm* {
                return Create<TFakeAcqForm>(owner, request);
            });
        module_ = Create<TAcqModule>(&Application());
    }
    void TearDown() override
    {
        // A null factory withdraws the registration, so the fakes do not carry over into later
        // tests.
        for (const char* name : kFakes) RegisterWindowFactory(name, nullptr);
        // Loops over a copy of the form list, because freeing a form may change the application's
        // own list during the loop.
        for (TForm* form : std::vector<TForm*>(Application().Forms()))
            if (dynamic_cast<TFakeAcqForm*>(form)) TComponent::Free(form);
        TComponent::Free(module_);
        // The global handler pointer is cleared before the handler is destroyed, so it never
        // points to a dead object.
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
    }
    // Adds a connection and makes it the current one, the state that enables the actions. The
    // handler is given the settings; the returned pointer is for comparison only.
    TConnection* Connect()
    {
        TConnectionSettings settings;
        settings.Name = "Demo";
        settings.Info = "Demo";
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        TConnection* connection = handler_->AddConnection(settings, true);
        handler_->SetCurrentConnection(connection);
        return connection;
    }
    // Executes the action and returns the form that it added, found by comparing the form list
    // before and after. The result is null when no form was added, as when an open window is used
    // again, or when the new form is not a fake. The action must exist and its Execute must return
    // true.
    TFakeAcqForm* Run(const char* action)
    {
        std::vector<TForm*> before = Application().Forms();
        EXPECT_TRUE(module_->FindAction(action)->Execute()) << action;
        TFakeAcqForm* made = nullptr;
        for (TForm* form : Application().Forms())
            if (std::find(before.begin(), before.end(), form) == before.end()) made = dynamic_cast<TFakeAcqForm*>(form);
        return made;
    }

    // The window classes that get a fake. TransmitClaimsAction opens none of these, which is how
    // its test reaches the message for an unregistered window.
    static constexpr const char* kFakes[] = {"TAcqzPORequestForm", "TVoucherRequestForm", "TAcqzAcctSumForm",
                                             "TAcqzInvoiceRequestForm", "TVendorEditForm"};
    std::unique_ptr<TConnectionHandler> handler_;
    TAcqModule* module_ = nullptr;
};

// Each order command must pass its own mode to the window. Copying has no mode of its own: it
// opens in wmAdd like AddOrdersAction, and only the "copy" mark tells the two apart.
TEST_F(AcqModuleTest, OrderCommandsOpenTheRequestWindowInTheirMode)
{
    struct TCase {
        const char* Action;
        int Mode;
        bool Copy;
    } cases[] = {{"AddOrdersAction", wmAdd, false},    {"UpdateOrdersAction", wmUpdate, false},
                 {"ViewOrdersAction", wmView, false},  {"DeleteOrdersAction", wmDelete, false},
                 {"CancelOrdersAction", wmCancel, false}, {"SubscriptionRenewalAction", wmRenew, false},
                 {"CopyOrdersAction", wmAdd, true}};
    for (const TCase& c : cases) {
        TFakeAcqForm* form = Run(c.Action);
        ASSERT_NE(form, nullptr) << c.Action;
        EXPECT_EQ(form->Request.Mode, c.Mode) << c.Action;
        EXPECT_EQ(form->Request.HasMark("copy"), c.Copy) << c.Action;
        // The window belongs to the main form if there is one, else to the application. The casts
        // give both branches of the conditional the same type.
        EXPECT_EQ(form->GetOwner(), Application().GetMainForm() ? static_cast<TComponent*>(Application().GetMainForm())
                                                                : static_cast<TComponent*>(&Application()));
    }
}

TEST_F(AcqModuleTest, ViewVoucherReplacesTheOpenOneAndSetupAccountsLeavesItsWindow)
{
    TFakeAcqForm* first = Run("ViewVoucherAction");
    ASSERT_NE(first, nullptr);
    TFakeAcqForm* second = Run("UpdateVoucherAction");
    ASSERT_NE(second, nullptr);
    // The first form is still read here, so replacing a window has to hide it without freeing it
    // at once.
    EXPECT_FALSE(first->GetVisible());
    EXPECT_EQ(second->Request.Mode, wmUpdate);

    TFakeAcqForm* accounts = Run("SetupAccountsAction");
    ASSERT_NE(accounts, nullptr);
    // The second run succeeds but adds no form, so Run returns null and the window already open
    // stays visible.
    EXPECT_EQ(Run("SetupAccountsAction"), nullptr);
    EXPECT_TRUE(accounts->GetVisible());
}

TEST_F(AcqModuleTest, InvoiceCaptionsVendorConnectionAndUnbuiltWindows)
{
    TFakeAcqForm* invoice = Run("DeleteInvoiceAction");
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->GetCaption(), "Delete Invoice Request");
    EXPECT_EQ(invoice->Request.Mode, wmDelete);
    TFakeAcqForm* freight = Run("AddFreightInvoice");
    ASSERT_NE(freight, nullptr);
    EXPECT_TRUE(freight->Request.HasMark("freight"));

    // The invoice windows above open without a connection; from here on a request has to carry the
    // current one.
    TConnection* connection = Connect();
    TFakeAcqForm* vendor = Run("NewVendorAction");
    ASSERT_NE(vendor, nullptr);
    EXPECT_EQ(vendor->Request.Connection, connection);

    // The expected message is set up before the action runs, since the answer is needed while the
    // command executes.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    Run("TransmitClaimsAction");
    // Here Execute itself returns false, unlike TransmitClaimsAction, which counts as executed and
    // shows a message. Run would fail on this action, so it is called directly.
    EXPECT_FALSE(module_->FindAction("AddEDIInvoiceAction")->Execute());
}

TEST_F(AcqModuleTest, ActionsFollowTheCurrentConnection)
{
    // The update is called by hand before each check, so the enabled states are those of the
    // connection at that moment.
    module_->AcqActionListUpdate();
    for (int i = 0; i < module_->AcqActionList->GetActionCount(); ++i)
        EXPECT_FALSE(module_->AcqActionList->GetAction(i)->GetEnabled());
    Connect();
    module_->AcqActionListUpdate();
    for (int i = 0; i < module_->AcqActionList->GetActionCount(); ++i)
        EXPECT_TRUE(module_->AcqActionList->GetAction(i)->GetEnabled());
    EXPECT_EQ(module_->FindAction("AddOrdersAction")->GetImageIndex(), 4);
    EXPECT_EQ(GetDataModuleMessage(module_->GetMessageTable(), "ClaimsStatusCannotFill"), "Unable to fulfill");
}

// The search-types module's texts are its message strings, so the window
// layer's lookups (component names without regard to case) find them too.
TEST_F(AcqModuleTest, SearchTypesModuleCarriesItsTextsAsComponents)
{
    auto* types = Create<TSearchTypesDataModule>(&Application());
    EXPECT_EQ(types->GetName(), "SearchTypesDataModule");
    EXPECT_EQ(GetDataModuleMessage(types, "SearchAttributesKeyword1016"), "General");
    EXPECT_EQ(GetDataModuleMessage(types, "searchattributesacqkw5222"), "Purchase Request Id");
    EXPECT_EQ(GetDataModuleMessage(types, "SearchOperatorOr"), "or");
    // A name without a text comes back unchanged.
    EXPECT_EQ(GetDataModuleMessage(types, "SearchAttributesKeyword57"), "SearchAttributesKeyword57");
    EXPECT_NE(dynamic_cast<TMessageStringList*>(types->FindComponent("SearchMessageList")), nullptr);
    // Adding or removing a search text means changing this count too.
    EXPECT_EQ(types->GetMessageTable().GetCount(), 382);
    TComponent::Free(types);
}

// The serials value module carries the month, season and ordinal texts the
// issue displays read below the windows.
TEST_F(AcqModuleTest, SerialsValueStringsModuleCarriesTheDisplayTexts)
{
    auto* strings = Create<TSerialsValueStrings>(&Application());
    EXPECT_EQ(strings->GetName(), "SerialsValueStrings");
    EXPECT_EQ(GetDataModuleMessage(strings, "MonthName03"), "Mar.");
    EXPECT_EQ(GetDataModuleMessage(strings, "SeasonName23"), "Autumn");
    // Twelve takes "th" although it ends in 2, so the suffix cannot be taken from the last digit
    // alone.
    EXPECT_EQ(GetDataModuleMessage(strings, "OrdinalSuffix12"), "th");
    EXPECT_EQ(GetDataModuleMessage(strings, "serialsyear"), "year");
    TComponent::Free(strings);
}

// With 10 expected and 7 new, 2 remaining gives 9, which is below 10, while 3 gives exactly 10,
// which is not. INT_MAX + 1 has to raise the exception instead of wrapping to a negative sum that
// would compare as below 0.
TEST(AcqModuleIssues, BelowAddedIssuesAndOverflow)
{
    EXPECT_TRUE(TAcqModule::IsBelowAddedIssues(2, 10, 7));
    EXPECT_FALSE(TAcqModule::IsBelowAddedIssues(3, 10, 7));
    EXPECT_FALSE(TAcqModule::IsBelowAddedIssues(0, 0, 0));
    EXPECT_THROW(TAcqModule::IsBelowAddedIssues(INT_MAX, 0, 1), EIntOverflow);
}

}  // namespace
}  // namespace halvex
