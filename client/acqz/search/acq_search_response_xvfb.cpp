// "Acquisitions Search Results" on a real X server (run under xvfb-run)
// over the stand-in server: a screenshot, and the hits walked by keys from
// the first tab's list: rows chosen with Down and Shift+Down, Page Down,
// Tab to the paging buttons and the next tab with Ctrl+Tab, and Escape closing the window;
// the menu key's "Merge Purchase Orders" over lines of two currencies, and
// "Save as CSV" into a typed file name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "client/acqz/search/acq_search_export.h"
#include "client/acqz/search/acq_search_response_form.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/opac/opac_commands.h"
#include "client/output/record_commands.h"
#include "client/parameters/current_connection.h"
#include "client/shell/window_registry.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_search_databases.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own server, logged-in connection and shared hooks. SetUp fills the catalogue
// before it logs in and makes the connection current before loading parameters from it; TearDown
// works back from the windows to the server.
class AcqSearchResultsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process after 120 seconds, so a script stuck waiting for a window
        // cannot hang the run. TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("acqsearchresultsxvfb");
        // Euro is the one format loaded, so the USD line of the merge test has no format of its
        // own here.
        controller_.LoadFormats({{std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "),
                                  int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                  std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        // The controller here and the handler below are handed over as plain pointers to members
        // of this fixture, so TearDown must put null back before they are destroyed.
        InstallSharedCurrencyController(&controller_);
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::AddDemoAcqSearchOrders(server_->Catalogue());
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // The lambda captures this and reads connection_ at the moment of the call. TearDown
        // withdraws it before the connection is freed, or a later call would return a dangling
        // pointer.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    // The loop relies on a freed form no longer being found by its class. Windows go before the
    // connection they were opened with, and the connection goes before the server it talks to.
    void TearDown() override
    {
        while (ui::TForm* form = FindFormByClass("TAcqSearchResponseForm")) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        folders_.reset();
        alarm(0);
    }
    // Orders and invoices of "sea" OR "peace".
    TAcqSearchResponseForm* Search()
    {
        auto manager = std::make_shared<TAcqSearchFiltersManager>();
        manager->SetConnection(connection_);
        manager->AddKeywordTerm(4, "sea", -1);
        // The first row passes -1 because nothing stands before it to be joined to; box index 1
        // makes this row an OR.
        manager->AddKeywordTerm(4, "peace", 1);
        manager->SetFlag(TAcqSearchFlag::SearchPurchaseOrders, true);
        manager->SetFlag(TAcqSearchFlag::SearchInvoices, true);
        return TAcqSearchResponseForm::ShowResults(connection_, manager);
    }

    // Optional, as is the server, so that SetUp decides when it is built and TearDown when it
    // goes, instead of the fixture's constructor and destructor.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TCurrencyController controller_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Belongs to handler_ and is given back through FreeConnection, not deleted here.
    TConnection* connection_ = nullptr;
};

using AcqSearchResultsScreenshot = AcqSearchResultsXvfb;
using AcqSearchResultsKeyboard = AcqSearchResultsXvfb;

// The alias gives this test a suite name of its own over the same fixture, so a test filter can
// run the screenshot apart from the key tests.
TEST_F(AcqSearchResultsScreenshot, TheOrdersTab)
{
    TAcqSearchResponseForm* form = Search();
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    // The pause leaves the window time to paint after it appears; a snapshot taken at once could
    // be blank and fail IsDrawn.
    script.WaitForWindow("Acquisitions Search Results").Pause(250).Do([form] {
        const ui::TBitmap shot = form->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/acq_search_results.png"));
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(AcqSearchResultsKeyboard, RowsChosenPagedAndTheNextTabByKeys)
{
    TAcqSearchResponseForm* form = Search();
    ASSERT_NE(form, nullptr);
    ui::TStringTree* orders = form->PurchaseOrderTree;
    TKeyScript script;
    // The search finds three orders. Down moves the focus from root 0 to root 1, and Shift+Down
    // stretches the choice to roots 1 and 2, hence size 2. Home then returns to root 0, so that
    // Page Down has the whole list to cross to root 2. The last wait asks the window registry by
    // class name and leaves form alone, since a closed form may already be freed.
    script.WaitForWindow("Acquisitions Search Results")
        .ExpectFocus("PurchaseOrderTree")
        .WaitFor("the first order focused", [orders] { return orders->GetFocusedNode() == orders->GetRoot(0); })
        .Keys("Down")
        .WaitFor("the second order", [orders] { return orders->GetFocusedNode() == orders->GetRoot(1); })
        .Keys("shift+Down")
        .WaitFor("two orders chosen", [orders] { return orders->GetSelectedNodes().size() == 2; })
        .Keys("Home")
        .Keys("Page_Down")
        .WaitFor("the last order", [orders] { return orders->GetFocusedNode() == orders->GetRoot(2); })
        // Out of the list, which keeps Ctrl+Tab for itself, to the next tab.
        .Keys("Tab")
        .ExpectFocus("POPageUpBtn")
        .Keys("ctrl+Tab")
        .WaitFor("the invoices tab", [form] { return form->ResultsPageControl->GetActivePage() == form->InvoiceSheet; })
        .Keys("Escape")
        .WaitFor("the window closed", [] { return FindOpenWindow("TAcqSearchResponseForm") == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(AcqSearchResultsKeyboard, TheMenuKeysMergeRefusesTwoCurrenciesAndSaveAsCSVWritesTheTypedFile)
{
    InstallRecordCommands();  // as the program does at its start
    // Two EUR lines and one USD line give three rows, so two Shift+Down presses from the first row
    // choose them all and the choice mixes currencies.
    server::AddAcqSearchBulkOrderLines(server_->Catalogue(), 230, 2, "EUR");
    server::AddAcqSearchBulkOrderLines(server_->Catalogue(), 231, 1, "USD");
    auto manager = std::make_shared<TAcqSearchFiltersManager>();
    manager->SetConnection(connection_);
    manager->AddKeywordTerm(4, "bulk", -1);
    manager->SetFlag(TAcqSearchFlag::SearchPurchaseOrders, true);
    TAcqSearchResponseForm* form = TAcqSearchResponseForm::ShowResults(connection_, manager);
    ASSERT_NE(form, nullptr);
    ui::TStringTree* orders = form->PurchaseOrderTree;
    // Lies under the temporary user folders, so the typed path is absolute and does not depend on
    // the folder the save dialog opens in.
    const std::string file = folders_->Root() + "/bulk.csv";
    TKeyScript script;
    // Up from a freshly opened menu starts at its foot: two presses reach the merge entry, one
    // reaches the CSV entry. An entry added at the foot would shift both counts. After the message
    // closes, the script waits for the list to be the active control again, because the second
    // Menu key must reach the list to open its menu.
    script.WaitForWindow("Acquisitions Search Results")
        .ExpectFocus("PurchaseOrderTree")
        .WaitFor("the first line focused", [orders] { return orders->GetFocusedNode() == orders->GetRoot(0); })
        .Keys("shift+Down shift+Down")
        .WaitFor("three lines chosen", [orders] { return orders->GetSelectedNodes().size() == 3; })
        .Keys("Menu")
        .WaitFor("the pop-up menu", [] { return ui::testing::PopupMenuOpen(); })
        // From the foot: "Save as CSV", then "Merge Purchase Orders" (the one-line entries are off).
        .Keys("Up Up Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the message gone", [form] { return form->GetActiveControl() == form->PurchaseOrderTree; })
        .Keys("Menu")
        .WaitFor("the pop-up menu again", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("Up Return")
        .WaitForWindow("Save Records")
        .Pause(300)
        .Type(file)
        .Keys("Return")
        .WaitFor("the file written", [file] { return std::ifstream(file).good(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The last wait is met as soon as the file can be opened, so pending events are run before its
    // contents are read.
    ui::testing::ProcessEvents();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with the heading line.
    EXPECT_EQ(text.str().rfind(TAcqSearchCSVGenerator::HeadingLine(2) + "\r\n", 0), 0u) << text.str();
    // A row ending in USD shows that the line of the second currency was written too, not just the
    // focused row.
    EXPECT_NE(text.str().find(",USD\r\n"), std::string::npos) << text.str();
    EXPECT_EQ(FindOpenWindow("TAcqzPORequestForm"), nullptr);  // nothing merged
}

}  // namespace
}  // namespace halvex
