// "Holdings Routing List" and "New Patron" on a real X server (run under
// xvfb-run) against the stand-in's demo routing serial: a screenshot of each,
// and by real keys from the routing grid: Alt+A opens New Patron with the
// focus in the barcode box, the barcode and Enter add the patron, Alt+S
// saves and Enter takes the message.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/serials/serials_routing_form.h"
#include "client/cat/items/holdings_search.h"
#include "client/acqz/serials/routing_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/serials/ser_issues.h"
#include "components/halvex_grid.h"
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

// Keeps the user folders, connection handler and desk for one test on a real display. The two
// other names for this class only sort the tests into groups, one for screenshots and one for
// keys.
class SerialsRoutingXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A script stuck waiting for a window would hang the run; after 120 seconds the alarm
        // signal ends the process. TearDown turns it off with alarm(0).
        alarm(120);
        folders_.emplace("sroutingxvfb");
        SetConnectionHandler(&handler_);
        desk_.emplace();
        ASSERT_TRUE(desk_->Session->IsInitialized());
        demo_ = desk_->Demo;
    }
    void TearDown() override
    {
        // GoogleTest comes here also when SetUp ended early, which is fine for optionals that are
        // still empty. The global handler pointer is cleared before the fixture that owns handler_
        // is destroyed, and the folders outlast the desk.
        SetConnectionHandler(nullptr);
        desk_.reset();
        folders_.reset();
        alarm(0);
    }
    void Run(TKeyScript& script, int64_t holdings)
    {
        TPartialPtr<TMARCRec> record = desk_->Holdings(holdings);
        ASSERT_TRUE(record);
        // The script is started before the window is opened and its outcome is collected by
        // Finish. form_ stays null until ShowForHoldings returns.
        script.Start();
        form_ = TSerialsRoutingForm::ShowForHoldings(&desk_->Connection(), *record, "");
        EXPECT_TRUE(script.Finish());
    }
    static TSerialsAddPatronForm* Dialog(TSerialsRoutingForm* form)
    {
        // A null form skips the loop and gives null, the same answer as for a dialog that has
        // gone.
        for (int i = 0; form && i < form->GetComponentCount(); ++i)
            if (auto* dialog = dynamic_cast<TSerialsAddPatronForm*>(form->GetComponent(i))) return dialog;
        return nullptr;
    }
    static void Shoot(ui::TForm& form, const char* file)
    {
        routing_testing::Shoot(form, std::string(HALVEX_SCREENSHOT_DIR) + "/" + file);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TConnectionHandler handler_;
    std::optional<routing_testing::TRoutingDesk> desk_;
    server::TDemoRoutingLists demo_;
    TSerialsRoutingForm* form_ = nullptr;
};
using SerialsRoutingScreenshot = SerialsRoutingXvfb;
using SerialsRoutingKeyboard = SerialsRoutingXvfb;

TEST_F(SerialsRoutingScreenshot, AListOfThreePatronsAndTheNewPatronDialog)
{
    TKeyScript script;
    script.WaitForWindow("Holdings Routing List")
        .Pause(300)
        .Do([this] {
            Shoot(*form_, "serials_routing_list.png");
            form_->AddPatronBtnClick();
        })
        .WaitForWindow("New Patron")
        .Pause(300)
        .Do([this] {
            // An ASSERT inside the lambda leaves only the lambda, so after a failure here neither
            // window is closed by this step.
            ASSERT_NE(Dialog(form_), nullptr);
            Shoot(*Dialog(form_), "serials_routing_new_patron.png");
            Dialog(form_)->Close();
            form_->Close();
        });
    Run(script, demo_.Listed);
}

TEST_F(SerialsRoutingKeyboard, APatronAddedByBarcodeAndTheListSaved)
{
    TKeyScript script;
    // The list starts empty, so a count of 1 proves that the typed barcode was taken.
    script.WaitForWindow("Holdings Routing List")
        .ExpectFocus("RoutingHalvexGrid")
        .Keys("alt+a")
        .WaitForWindow("New Patron")
        .ExpectFocus("BarcodeEdit")
        .Type(demo_.SpareBarcode)
        .Keys("Return")
        .WaitFor("the patron", [this] { return form_->GetRoutingList() && form_->GetRoutingList()->GetCount() == 1; })
        .WaitFor("the dialog to go", [this] { return Dialog(form_) == nullptr; })
        .Keys("alt+s")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the save", [this] {
            // The stored list is waited for first and the cleared modified mark after it. Closing
            // any earlier could bring up the question about unsaved changes, which no step
            // answers.
            return server::RoutingPatrons(desk_->Server.Catalogue(), demo_.Unlisted) == std::vector<int64_t>{demo_.Spare};
        })
        .WaitFor("the reload", [this] { return !form_->IsModified(); })
        .Do([this] { form_->Close(); });
    Run(script, demo_.Unlisted);
}

}  // namespace
}  // namespace halvex
