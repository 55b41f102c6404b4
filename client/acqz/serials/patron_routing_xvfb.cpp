// "Patron Routing" on a real X server (run under xvfb-run) against the
// stand-in's demo routing serial: a screenshot of a patron on two lists and
// of the Replace Patron dialog, and by real keys from the grid: Down to the
// second list, Alt+R, the replacing barcode and Enter replace her there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/serials/patron_routing_form.h"
#include "client/acqz/serials/routing_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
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

// Each test gets its own user folders and server desk. Both are optionals, so SetUp and TearDown
// fix the order: folders exist before the desk is built and outlast it.
class PatronRoutingXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // If a script waits for a window that never comes, SIGALRM ends the process after 120
        // seconds instead of letting the run hang. TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("proutingxvfb");
        SetConnectionHandler(&handler_);
        desk_.emplace();
        ASSERT_TRUE(desk_->Session->IsInitialized());
        demo_ = desk_->Demo;
    }
    // GoogleTest runs this even when SetUp failed or stopped early. Resetting an empty optional
    // does nothing, so no step here depends on how far SetUp got.
    void TearDown() override
    {
        SetConnectionHandler(nullptr);
        desk_.reset();
        folders_.reset();
        alarm(0);
    }
    // Opens the form for patron RT0001 and plays the script. The steps read form_, so they may run
    // only after ShowForPatron has returned and the pointer is set; Finish reports whether the
    // script got through.
    void Run(TKeyScript& script)
    {
        TPartialPtr<TMARCRec> patron = desk_->Patron("RT0001");
        ASSERT_TRUE(patron);
        script.Start();
        form_ = TPatronRoutingForm::ShowForPatron(&desk_->Connection(), *patron);
        EXPECT_TRUE(script.Finish());
    }
    static void Shoot(ui::TForm& form, const char* file)
    {
        routing_testing::Shoot(form, std::string(HALVEX_SCREENSHOT_DIR) + "/" + file);
    }
    // Finds the first visible form whose caption starts with the given text, or null. The test has
    // no pointer to the dialog, so it uses this both to reach it and to see that it has gone.
    static ui::TForm* Active(const std::string& caption)
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (form->GetVisible() && form->GetCaption().rfind(caption, 0) == 0) return form;
        return nullptr;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TConnectionHandler handler_;
    std::optional<routing_testing::TRoutingDesk> desk_;
    server::TDemoRoutingLists demo_;
    TPatronRoutingForm* form_ = nullptr;
};
using PatronRoutingScreenshot = PatronRoutingXvfb;
using PatronRoutingKeyboard = PatronRoutingXvfb;

TEST_F(PatronRoutingScreenshot, APatronOnTwoListsAndTheReplaceDialog)
{
    TKeyScript script;
    script.WaitForWindow("Patron Routing")
        .Pause(300)
        .Do([this] { Shoot(*form_, "patron_routing.png"); })
        .Keys("alt+r")
        .WaitForWindow("Replace Patron")
        .Pause(300)
        .Do([] {
            // An ASSERT in a lambda leaves only the lambda; the later script steps still run.
            ui::TForm* dialog = Active("Replace Patron");
            ASSERT_NE(dialog, nullptr);
            Shoot(*dialog, "patron_routing_replace.png");
        })
        .Keys("Escape")
        .WaitFor("the dialog to go", [] { return Active("Replace Patron") == nullptr; })
        .Do([this] { form_->Close(); });
    Run(script);
}

TEST_F(PatronRoutingKeyboard, ThePatronIsReplacedInTheSecondListByKeys)
{
    TKeyScript script;
    script.WaitForWindow("Patron Routing")
        .ExpectFocus("PatronRoutingListsGrid")
        .Keys("Down")
        .WaitFor("the second list", [this] {
            // The selection may be null while the grid moves, so it is tested before its id is
            // read.
            return form_->GetSelectedEntry() && form_->GetSelectedEntry()->GetEntryId() == demo_.Shared;
        })
        .Keys("alt+r")
        .WaitForWindow("Replace Patron")
        .ExpectFocus("PatronDataEdit")
        .Type("RT0003")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the replacement", [this] {
            // Reads the server's catalogue, not the grid, and compares ids in order: the new
            // patron must stand second.
            return server::RoutingPatrons(desk_->Server.Catalogue(), demo_.Shared) ==
                   std::vector<int64_t>{demo_.TwoAddresses, demo_.Spare};
        })
        .Do([this] {
            // The first list must still have its three patrons, which shows that only the selected
            // list was changed.
            EXPECT_EQ(server::RoutingPatrons(desk_->Server.Catalogue(), demo_.Listed).size(), 3u);
            form_->Close();
        });
    Run(script);
}

}  // namespace
}  // namespace halvex
