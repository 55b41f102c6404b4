// "Holdings Issue Routing List" and "Add Copies" on a real X server (run
// under xvfb-run) against the stand-in's demo routing serial: a screenshot
// of the sheet and of the dialog, and by real keys in Add Copies: Down to
// 5 and Enter answer 5 copies.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/serials/serials_issue_routing_form.h"
#include "client/cat/items/holdings_search.h"
#include "client/acqz/serials/routing_test_support.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_routing.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Two test names share this fixture through the aliases below, so screenshots and keyboard tests
// can be filtered apart. The members are optional because they may only be built once SetUp has
// found a display; TearDown can then reset empty ones without harm.
class SerialsIssueRoutingXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window that waits for a key that never comes would hang the run, so SIGALRM ends the
        // process after 120 seconds. TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("sissueroutingxvfb");
        SetConnectionHandler(&handler_);
        desk_.emplace();
        ASSERT_TRUE(desk_->Session->IsInitialized());
        demo_ = desk_->Demo;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the global handler pointer is cleared while
        // handler_ still exists, then the desk goes, then the user folders.
        SetConnectionHandler(nullptr);
        desk_.reset();
        folders_.reset();
        alarm(0);
    }
    static void Shoot(ui::TForm& form, const char* file)
    {
        routing_testing::Shoot(form, std::string(HALVEX_SCREENSHOT_DIR) + "/" + file);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TConnectionHandler handler_;
    std::optional<routing_testing::TRoutingDesk> desk_;
    server::TDemoRoutingLists demo_;
};
using SerialsIssueRoutingScreenshot = SerialsIssueRoutingXvfb;
using AddCopiesKeyboard = SerialsIssueRoutingXvfb;

TEST_F(SerialsIssueRoutingScreenshot, TheSheetOfAnIssueAndAddCopies)
{
    TPartialPtr<TMARCRec> holdings = desk_->Holdings(demo_.Listed);
    ASSERT_TRUE(holdings);
    TSerialsIssueRoutingForm* sheet = nullptr;
    TAddCopiesForm* copies = nullptr;
    TKeyScript script;
    // The steps capture sheet and copies by reference, since both pointers are still null while
    // the script is being built. The first step closes the sheet before it opens the dialog that
    // the second WaitForWindow looks for.
    script.WaitForWindow("Holdings Issue Routing List")
        .Pause(300)
        .Do([&] {
            Shoot(*sheet, "serials_issue_routing.png");
            sheet->Close();
            copies = new TAddCopiesForm(&ui::Application());
            copies->Show();
        })
        .WaitForWindow("Add Copies")
        .Pause(300)
        .Do([&] {
            Shoot(*copies, "serials_add_copies.png");
            copies->Close();
        });
    // Started before the window exists; its first step waits for the caption to appear.
    script.Start();
    sheet = TSerialsIssueRoutingForm::ShowForIssue(&ui::Application(), &desk_->Connection(), nullptr,
                                                   holdings.get(), static_cast<int32_t>(demo_.Issue),
                                                   "v.30 no.8 (2026 Aug.)");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(script.Finish());
}

TEST_F(AddCopiesKeyboard, DownToFiveAndEnter)
{
    TAddCopiesForm dialog(&ui::Application());
    TKeyScript script;
    // The combo box starts with no number chosen, and five Downs lead to the entry 5. Waiting
    // until the count reads 5 keeps Return from closing the dialog before the arrow keys have
    // taken effect.
    script.WaitForWindow("Add Copies")
        .ExpectFocus("CountCombo")
        .Keys("Down Down Down Down Down")
        .WaitFor("5", [&] { return dialog.GetCopyCount() == 5; })
        .Keys("Return");
    // ShowModal doesn't return until the dialog is closed, so the script that closes it must
    // already be running.
    script.Start();
    EXPECT_EQ(dialog.ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // The dialog lives on the stack, so the choice can still be read after it has closed.
    EXPECT_EQ(dialog.GetCopyCount(), 5);
}

}  // namespace
}  // namespace halvex
