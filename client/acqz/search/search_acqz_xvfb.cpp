// "Search Acquisitions" on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot, and a search built by keys alone from the
// first type box: two keyword rows joined by OR, the purchase orders ticked
// and Enter, which hands the results window the manager with that query.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/search/acq_search_test_support.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/acqz/search/search_acqz_form.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Both suites share this fixture, an alias for each giving it a suite name. The currency
// controller, connection handler and connection provider are installed globally but point into the
// fixture, so TearDown has to withdraw them before the members are destroyed.
class SearchAcqzXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process by default, so a key script that hangs stops the run after 120
        // seconds. TearDown cancels the timer.
        alarm(120);
        folders_.emplace("searchacqzxvfb");
        controller_.LoadFormats({{std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "),
                                  int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                  std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        // The controller gets its one format, EUR, before it is shared, so code that asks the
        // shared controller finds a currency there.
        InstallSharedCurrencyController(&controller_);
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The login needs the global handler, the running server's port and the registered test
        // client, so it follows all three.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // The lambda reads connection_ at each call, not once here, so it follows the member for
        // as long as it is installed.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        // The search is handed to this opener in place of a results window. Keeping the manager
        // lets the test look at the query the form built.
        SetAcqSearchResultsOpener([this](TConnection*, const IAcqSearchesManagerPtr& manager) { opened_ = manager; });
    }
    void TearDown() override
    {
        // The opener captures this, so it goes first. The loop below then frees each search form
        // still open, by class name, because the tests keep no member for it, and it does so while
        // the connection is still there.
        SetAcqSearchResultsOpener(nullptr);
        while (ui::TForm* form = FindFormByClass("TSearchAcqzForm")) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        // The client's end is released while the server still runs; the server is stopped after
        // it.
        handler_.FreeConnection(connection_);
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TCurrencyController controller_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    // Null until the opener has run, which the keyboard test uses as its sign that Enter started
    // the search.
    IAcqSearchesManagerPtr opened_;
};

using SearchAcqzScreenshot = SearchAcqzXvfb;
using SearchAcqzKeyboard = SearchAcqzXvfb;

TEST_F(SearchAcqzScreenshot, TheWindowWithItsFilters)
{
    TSearchAcqzForm* form = TSearchAcqzForm::Open(connection_);
    TKeyScript script;
    // The calls chain up steps that run once the script is started. The pause gives the window
    // time to paint before the snapshot is judged.
    script.WaitForWindow("Search Acquisitions").Pause(250).Do([form] {
        // It fits a 1280 x 800 screen as it is, its buttons on it.
        EXPECT_LE(form->GetWidth(), 1280);
        EXPECT_LE(form->GetHeight(), 800);
        for (ui::TControl* button : {static_cast<ui::TControl*>(form->SearchButton), static_cast<ui::TControl*>(form->CancelButton)}) {
            // The button's own origin in screen coordinates plus its size is its lower right
            // corner, to be compared with the form's edges. With a form at left 100 and 800 wide,
            // a button may reach x = 900 at most.
            const ui::TPoint at = button->ClientToScreen(ui::TPoint{0, 0});
            EXPECT_LE(at.X + button->GetWidth(), form->GetLeft() + form->GetWidth());
            EXPECT_LE(at.Y + button->GetHeight(), form->GetTop() + form->GetHeight());
        }
        const ui::TBitmap shot = form->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/search_acqz.png"));
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(SearchAcqzKeyboard, TwoKeywordRowsAndThePurchaseOrdersSearchedByKeys)
{
    TSearchAcqzForm* form = TSearchAcqzForm::Open(connection_);
    TKeyScript script;
    // Each focus check pins the tab order before text is typed, so a changed order fails at that
    // step and not by text landing in the wrong box. Going back, five shift+Tab from the second
    // term pass the second type, the conjunction, the first term and the first type, and end on
    // the last of the kinds. Enter is sent after Search is enabled, since the tick has to take
    // effect first.
    script.WaitForWindow("Search Acquisitions")
        .ExpectFocus("FirstTypeCombo")
        .Type("Tit")
        .WaitFor("Title chosen by its first letters", [form] { return form->TypeCombos[0]->GetText() == "Title"; })
        .Keys("Tab")
        .ExpectFocus("FirstTermCombo")
        .Type("war")
        .Keys("Tab")
        .ExpectFocus("FirstConjunctionCombo")
        .Type("OR")
        .Keys("Tab")
        .ExpectFocus("SecondTypeCombo")
        .Type("Author")
        .Keys("Tab")
        .ExpectFocus("SecondTermCombo")
        .Type("smith")
        // Back over the rows to the kinds above them.
        .Keys("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("PurchaseRequestCheckBox")
        .Keys("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("PurchaseOrderCheckBox")
        .Keys("space")
        .WaitFor("Search enabled", [form] { return form->SearchButton->GetEnabled(); })
        .Keys("Return")
        .WaitFor("the results opened", [this] { return opened_ != nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // An assertion, not an expectation, because the lines below dereference the manager.
    ASSERT_NE(opened_, nullptr);
    EXPECT_TRUE(opened_->GetSearchPurchaseOrders());
    acq_search_test::TQueryHolder holder;
    // The keyword rows and the filters go into the same query in two calls. Title with war becomes
    // 4:war and Author with smith 1003:smith, joined by the OR typed between them. The ticked kind
    // does not appear in this text, so it is checked through the manager above.
    opened_->BuildKeywordQuery(holder.Query());
    opened_->BuildFilterQuery(holder.Query());
    EXPECT_EQ(acq_search_test::Render(holder.Query().GetRoot()), "(4:war OR 1003:smith)");
}

}  // namespace
}  // namespace halvex
