// The offline review and its options on a real X server, one PNG each
// beside the build output: "Tarvik Log Files" with three failed
// transactions from the stand-in (the second's two messages below), and
// "Tarvik Process Configuration" with the stand-in's users. Runs under
// xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/tarvik_errors_warnings_display.h"
#include "client/circ/offline/tarvik_process_config_form.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/settings/circ_registry.h"

namespace halvex {
namespace {

using namespace offline_testing;

class OfflineScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        desk_ = std::make_unique<TOfflineDesk>();
        SetConnectionHandler(&desk_->Handler());
    }
    void TearDown() override
    {
        // The base tear-down runs first, while the desk and its handler still exist. The global
        // handler is then detached before the desk goes, so that GetConnectionHandler never
        // returns a handler of a destroyed desk.
        if (desk_) {
            TScreenshotTest::TearDown();
            SetConnectionHandler(nullptr);
            desk_.reset();
        }
    }
    std::unique_ptr<TOfflineDesk> desk_;
};

TEST_F(OfflineScreenshot, TarvikLogFiles)
{
    server::OfflineUploadCount(desk_->Catalogue());
    desk_->Catalogue().WithDatabase([](sqlite3* db) {
        // One prepared statement serves all three rows. The kind and the transaction id are fixed
        // in the SQL, so placeholders 1 to 8 stand for at, location, user, patron, item, type,
        // messages and paid.
        server::TStatement add(db, "INSERT INTO offline_findings(kind, at, transaction_id, location, user, patron, item,"
                                   " type, messages, paid) VALUES ('E', ?, '1.2', ?, ?, ?, ?, ?, ?, ?)");
        // Placeholder 8 stays unbound in this row, which SQLite stores as NULL: a transaction
        // without a payment.
        add.Bind(1, std::string("2026-12-16 10:02:13")).Bind(2, int64_t{10000}).Bind(3, int64_t{1});
        add.Bind(4, std::string("P0001")).Bind(5, std::string("39999999999999")).Bind(6, int64_t{2});
        add.Bind(7, std::string("Item barcode 39999999999999 is not known"));
        add.Run();
        // Location 10001 belongs to library 10000 (10001 / 10000 * 10000), so all three rows fall
        // into the same library.
        add.Bind(1, std::string("2026-12-16 11:40:00")).Bind(2, int64_t{10001}).Bind(3, int64_t{2});
        add.Bind(4, std::string("P0099")).Bind(5, std::string("")).Bind(6, int64_t{5});
        add.Bind(7, std::string("Patron barcode P0099 is not known\nThe payment 0 is not above 0")).Bind(8, int64_t{0});
        add.Run();
        add.Bind(1, std::string("2026-11-02 09:15:00")).Bind(2, int64_t{10000}).Bind(3, int64_t{9});
        add.Bind(4, std::string("P0002")).Bind(5, std::string("31000000000018")).Bind(6, int64_t{1});
        add.Bind(7, std::string("The transaction is older than 30 days"));
        add.Run();
    });
    TTarvikErrorsWarningsManager manager(desk_->Connection());
    // A load without entries ends the test here, before a picture of an empty window could be
    // taken.
    ASSERT_TRUE(manager.LoadErrors(desk_->Connection()));
    auto* window = ui::Create<TTarvikErrorsWarningsDisplay>(&ui::Application());
    window->SetConnection(desk_->Connection());
    // Passing false takes the lists that LoadErrors has just filled, without a second search.
    window->SetLists(manager.GetErrors(false), manager.GetLibraryErrors(false), true);
    window->Show();
    // This has to follow Show, whose handler fills the tree and focuses the first node. Moving the
    // focus to the second node makes the window list that entry's messages in the lower pane.
    window->PrintTree->SetFocusedNode(window->PrintTree->GetNext(window->PrintTree->GetFirst()));
    Shoot(*window, "tarvik_log_files", 640, 300);
    ExpectTextsWhole({window->ViewLoginLocationOnlyRadioButton, window->ViewAllEntriesRadioButton,
                      window->PrintButton});
}

TEST_F(OfflineScreenshot, TarvikProcessConfiguration)
{
    // A user the stand-in has, so no warning comes first.
    TCIRCRegistryInterface().SetTarvikUser(1);
    auto* form = ui::Create<TTarvikProcessConfigForm>(&ui::Application());
    form->SetConnection(desk_->Connection());
    form->FormCreate();
    // Selects the first user in the box, so that the picture shows a chosen name.
    form->UserComboBox->SetItemIndex(0);
    Shoot(*form, "tarvik_process_configuration");
    ExpectTextsWhole({form->ForceCheckBox, form->DaysLabel, form->UserLabel, form->UserOverrideCheckBox,
                      form->SaveButton, form->CancelButton});
}

}  // namespace
}  // namespace halvex
