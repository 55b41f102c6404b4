// The EDIFACT configuration on a real X server (run under xvfb-run) over the
// stand-in's demo EDIFACT vendor: a screenshot of the dialog and of the
// Scheduler; and by keys alone from the vendor window's "Configure": Space
// on it, Space on "Download Invoices", Tab to "Sub-Directory:" and a name,
// Tab to "Schedule" and Enter; in the Scheduler an interval (its focus), "Hours" by
// arrows and Enter; Ctrl+Tab to the next page and Enter on OK.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/edifact/configure_edifact_form.h"
#include "client/acqz/edifact/configure_marc_frames.h"
#include "client/acqz/edifact/edimarc_load_opts_form.h"
#include "client/acqz/edifact/edifact_config_scheduler_form.h"
#include "client/acqz/shared/acq_xvfb_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/cat/loadoptions/duplicate_test_form.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/com_ctrls.h"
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

// Gives each test its own server, temporary user folders and logged-in connection. The connection
// handler and the provider of the current connection are installed through free functions and
// refer to members of the fixture, so SetUp puts them in place before a form opens and TearDown
// takes them out again.
class ConfigureEdifactXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Bounds a hanging key script: after 120 seconds SIGALRM by default ends the whole
        // process, unless TearDown cancels it first.
        alarm(120);
        folders_.emplace("configureedifactxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        RegisterVendorRecordClasses();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // The lambda captures the fixture and reads connection_ at each call, so it must not stay
        // installed once the fixture is gone.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        // A script that stops half-way leaves windows open, so whatever is left is freed by class
        // name, the dialogs before the vendor window they were opened from. The inner loop repeats
        // because more than one form of a class can be open. This comes before the connection is
        // freed, since the vendor window was opened with it.
        for (const char* name : {"TEDIMARCLoadOptsForm", "TSchedulingForm", "TConfigureEDIFACTForm", "TVendorEditForm", "TMsgDispForm"})
            while (ui::TForm* form = FindFormByClass(name)) ui::TComponent::Free(form);
        // Undone in the reverse order of SetUp: first the two global hooks, then the connection,
        // then the server it was logged in to, and last the folders.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // The demo EDIFACT vendor's window in edit mode, "Configure" in front.
    TVendorEditForm* OpenVendor(const char* id = "241")
    {
        // Failure is answered with null instead of an assertion, because gtest's fatal assertions
        // work only in functions that return void. The callers assert on the result.
        TVendorEditForm* form = TVendorEditForm::OpenVendor(connection_, id);
        if (!form) return nullptr;
        form->Show();
        // Edit mode is entered through the button's own click, as a user would do it.
        form->EditButton->Click();
        form->Pages->SetActivePage(form->EdifactPage);
        // The keyboard scripts begin by expecting this focus, so that their first Space presses
        // "Configure".
        form->SetActiveControl(form->ConfigureButton);
        return form;
    }

    // Both are optional so that SetUp and TearDown, not the fixture's constructor and destructor,
    // decide when they begin and end.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using ConfigureEdifactScreenshot = ConfigureEdifactXvfb;
using ConfigureEdifactKeyboard = ConfigureEdifactXvfb;

// Opens the dialogs by code instead of by keys and takes five pictures: the configuration dialog,
// its two MARC tabs, the load options and the Scheduler. Nothing is checked beyond each window
// being there and the script finishing.
TEST_F(ConfigureEdifactScreenshot, TheDialogAndTheScheduler)
{
    TVendorEditForm* vendor = OpenVendor();
    ASSERT_NE(vendor, nullptr);
    TKeyScript script;
    // The calls on script only line up steps, which run once Start is called further down. Steps
    // therefore share no local variables beyond what they capture.
    script.Do([vendor] {
        auto* dialog = ui::Create<TConfigureEDIFACTForm>(&ui::Application());
        dialog->LoadVendor(vendor->GetVendor(), vendor->GetConnection());
        dialog->Exchanges[vsInvoice].Switch->SetChecked(true);
        dialog->Show();
    });
    script.WaitForWindow("Configure EDIFACT").Pause(200).Do([] {
        // Each step finds its window again by class name. A failing ASSERT inside a lambda leaves
        // only that lambda, so a later step cannot rely on an earlier one having succeeded.
        auto* dialog = dynamic_cast<ui::TForm*>(FindFormByClass("TConfigureEDIFACTForm"));
        ASSERT_NE(dialog, nullptr);
        acq_xvfb::Shoot(*dialog, "configure_edifact");
    });
    // Both MARC tabs with the texts they hold before a configuration.
    script.Do([] {
        auto* dialog = dynamic_cast<TConfigureEDIFACTForm*>(FindFormByClass("TConfigureEDIFACTForm"));
        ASSERT_NE(dialog, nullptr);
        // Each picture of a tab is taken in the step after the one that switches to it, with a
        // pause between them so that the new page can be drawn.
        dialog->Pages->SetActivePage(dialog->MARCOrdersPage);
        dialog->PageChange();
    });
    script.Pause(200).Do([] {
        auto* dialog = dynamic_cast<TConfigureEDIFACTForm*>(FindFormByClass("TConfigureEDIFACTForm"));
        ASSERT_NE(dialog, nullptr);
        acq_xvfb::Shoot(*dialog, "configure_marc_orders");
        dialog->Pages->SetActivePage(dialog->MARCRequestsPage);
        dialog->PageChange();
    });
    script.Pause(200).Do([] {
        auto* dialog = dynamic_cast<ui::TForm*>(FindFormByClass("TConfigureEDIFACTForm"));
        ASSERT_NE(dialog, nullptr);
        acq_xvfb::Shoot(*dialog, "configure_marc_requests");
        auto* options = ui::Create<TEDIMARCLoadOptsForm>(&ui::Application());
        options->SetCaption("MARC Orders Load Options");
        // Sample text with an -x, an -r and a -d option, so that the picture shows more than an
        // empty form. SetOptions hands over the text and LoadFromOptions then fills the controls
        // from it, both before the form is shown.
        options->SetOptions(" -x020&035{1}245{M} -rM{a/b/c} -d13");
        options->LoadFromOptions();
        options->Show();
    });
    script.WaitForWindow("MARC Orders Load Options").Pause(200).Do([] {
        auto* dialog = dynamic_cast<ui::TForm*>(FindFormByClass("TEDIMARCLoadOptsForm"));
        ASSERT_NE(dialog, nullptr);
        acq_xvfb::Shoot(*dialog, "edimarc_load_options");
    });
    script.Do([] {
        auto* scheduler = ui::Create<TSchedulingForm>(&ui::Application());
        scheduler->Load(nullptr, kInvoiceRetrievalProgram);
        scheduler->Show();
    });
    script.WaitForWindow("Scheduler").Pause(200).Do([] {
        auto* dialog = dynamic_cast<ui::TForm*>(FindFormByClass("TSchedulingForm"));
        ASSERT_NE(dialog, nullptr);
        acq_xvfb::Shoot(*dialog, "edifact_scheduler");
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// Follows the invoice path from the vendor window to the Scheduler and back. Each ExpectFocus
// comes before the keys meant for that control, so a changed tab order fails there and does not
// send the text elsewhere.
TEST_F(ConfigureEdifactKeyboard, InvoicesSwitchedOnAndScheduledByKeys)
{
    TVendorEditForm* vendor = OpenVendor();
    ASSERT_NE(vendor, nullptr);
    TKeyScript script;
    script.ExpectFocus("ConfigureButton")
        .Keys("space")
        .WaitForWindow("Configure EDIFACT")
        .ExpectFocus("InvoiceSwitch")
        .Keys("space")
        .WaitFor("the switch", [vendor] { return vendor->GetVendor()->IsDownloadInvoices(); })
        .Keys("Tab")
        .ExpectFocus("InvoiceSubDirectoryEdit")
        .Type("kestrel")
        .Keys("Tab")
        .ExpectFocus("InvoiceScheduleButton")
        .Keys("Return")
        .WaitForWindow("Scheduler")
        .ExpectFocus("IntervalEdit")
        .Type("2")
        .Keys("Tab")
        .ExpectFocus("UnitCombo")
        .Keys("Down Up")
        .WaitFor("Hours",
                 [] {
                     // Down then Up moves the choice and brings it back, and it has to end on
                     // index 1, "Hours". The same 1 is expected as the interval unit of the held
                     // schedule at the end.
                     auto* scheduler = dynamic_cast<TSchedulingForm*>(FindFormByClass("TSchedulingForm"));
                     return scheduler && scheduler->UnitCombo->GetItemIndex() == 1;
                 })
        .Keys("Return")
        .WaitFor("the schedule held", [vendor] { return vendor->GetVendor()->GetHeldSchedule(vsInvoice) != nullptr; })
        .Keys("ctrl+Tab")
        .WaitFor("the next page",
                 [] {
                     // The check for null covers a poll made while no such dialog exists; the step
                     // then simply goes on waiting.
                     auto* dialog = dynamic_cast<TConfigureEDIFACTForm*>(FindFormByClass("TConfigureEDIFACTForm"));
                     return dialog && dialog->Pages->GetActivePage() == dialog->MARCFileTransferPage;
                 })
        .Keys("Return")
        .WaitFor("the dialog closed", [] { return FindFormByClass("TConfigureEDIFACTForm") == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The record belongs to the vendor window, which is still open, so it can be read after the
    // configuration dialog has closed.
    TVendorRecord* record = vendor->GetVendor();
    EXPECT_EQ(record->GetInvoiceSubdirectory(), "kestrel");
    TSchedulerRecord* schedule = record->GetHeldSchedule(vsInvoice);
    ASSERT_NE(schedule, nullptr);
    ASSERT_NE(schedule->GetScheduleInformation(), nullptr);
    // The "2" typed into the interval edit and index 1 of the unit combo, read back from the
    // schedule that the vendor record holds.
    EXPECT_EQ(schedule->GetScheduleInformation()->GetInterval(), 2);
    EXPECT_EQ(schedule->GetScheduleInformation()->GetIntervalUnit(), 1);
}

// A vendor whose MARC order download is on: Ctrl+Tab to "MARC Orders"
// (the order number's tag takes the focus), a tag and a subfield typed,
// Enter on OK writes the mapping.
TEST_F(ConfigureEdifactKeyboard, MARCOrderTagsTypedAndTakenByOK)
{
    TVendorEditForm* vendor = OpenVendor("111");
    ASSERT_NE(vendor, nullptr);
    // Set on the record before the script opens the dialog, so that the dialog finds the MARC
    // order download already on.
    vendor->GetVendor()->SetDownloadMARCOrders(true);
    // Builds a condition for WaitFor: pick names the page wanted, and the returned lambda keeps
    // its own copy of pick because it runs long after this call. The dialog is looked up at every
    // poll, and the condition is false while there is none.
    const auto page = [](const char* /*what*/, auto pick) {
        return [pick] {
            auto* dialog = dynamic_cast<TConfigureEDIFACTForm*>(FindFormByClass("TConfigureEDIFACTForm"));
            return dialog && dialog->Pages->GetActivePage() == pick(*dialog);
        };
    };
    TKeyScript script;
    // Ctrl+A selects what the edit already holds, so the typed text replaces it. Without it, "983"
    // would be typed into the existing tag, and a result such as "982983" is outside the range
    // 1-999 that the frame accepts.
    script.ExpectFocus("ConfigureButton")
        .Keys("space")
        .WaitForWindow("Configure EDIFACT")
        .Keys("ctrl+Tab")
        .WaitFor("MARC File Transfer", page("", [](TConfigureEDIFACTForm& d) { return d.MARCFileTransferPage; }))
        .Keys("ctrl+Tab")
        .WaitFor("MARC Orders", page("", [](TConfigureEDIFACTForm& d) { return d.MARCOrdersPage; }))
        .ExpectFocus("PONumberTagEdit")
        .Keys("ctrl+a")
        .Type("983")
        .Keys("Tab")
        .ExpectFocus("PONumberSubfieldEdit")
        .Keys("ctrl+a")
        .Type("b")
        .Keys("Return")
        .WaitFor("the dialog closed", [] { return FindFormByClass("TConfigureEDIFACTForm") == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // This configuration is the one the MARC orders frame writes in Validate, which stores a row
    // only when both its tag and its subfield are valid. Finding 983 with "b" thus shows that both
    // edits were taken.
    TVendorMARCOrder* config = vendor->GetVendor()->GetMARCOrderConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->GetPONumberMapping(), nullptr);
    EXPECT_EQ(config->GetPONumberMapping()->GetMARCTag(), 983);
    EXPECT_EQ(config->GetPONumberMapping()->GetSubfield(), "b");
}

// "MARC Orders Load Options" by keys from its first focus, opened by Space
// on the MARC orders tab's "Options": Tab past the disabled file controls to
// "Duplicate Tests" (ticked: the vendor's options test 020), Tab Tab to
// "Add"; in "Add Duplicate Test" 035 by arrows, Space on "Add:", Tab Tab to
// the action (Replace) and Enter; back on "Add", Tab past "Edit", "Delete"
// and the unticked "Merges" and "Character Set:" to "Other Options:", where
// Enter (OK, the default button) hands the built string back; Shift+Tab and
// Enter close "Configure EDIFACT" with OK.
TEST_F(ConfigureEdifactKeyboard, ADuplicateTestAddedToTheLoadOptionsByKeys)
{
    TVendorEditForm* vendor = OpenVendor("111");
    ASSERT_NE(vendor, nullptr);
    ASSERT_NE(vendor->GetVendor()->GetMARCOrderConfig(), nullptr);
    // The starting point of the whole script: one duplicate test, on 020. The leading space is
    // part of the stored text and is compared exactly, here and in the results below.
    ASSERT_EQ(vendor->GetVendor()->GetMARCOrderConfig()->GetMatchMergeOptions(), " -x020{0}");
    // Looks the form up at each call, as it does not exist until the script opens it and is gone
    // again after OK.
    const auto options = [] { return dynamic_cast<TEDIMARCLoadOptsForm*>(FindFormByClass("TEDIMARCLoadOptsForm")); };
    // From the order number's tag past the other twenty-one mapping edits and the two check boxes.
    std::string toOptions = "Tab";
    // Makes 24 Tabs, one from the start value and 23 from the loop. The first 21 pass the
    // remaining edits of the 11 rows (22 less the one in focus), the next two reach the check
    // boxes, and the 24th lands on "Options", because the disabled match/merge edit is skipped. A
    // new row in the frame needs two more.
    for (int i = 1; i < 24; ++i) toOptions += " Tab";
    TKeyScript script;
    script.ExpectFocus("ConfigureButton")
        .Keys("space")
        .WaitForWindow("Configure EDIFACT")
        .Keys("ctrl+Tab ctrl+Tab")
        .ExpectFocus("PONumberTagEdit")
        .Keys(toOptions)
        .ExpectFocus("OptionsButton")
        .Keys("space")
        .WaitForWindow("MARC Orders Load Options")
        .ExpectFocus("LoadOptionsFileCheckBox")
        .WaitFor("the vendor's test",
                 [options] {
                     TEDIMARCLoadOptsForm* form = options();
                     return form && form->DuplicateTestsCheckBox->GetChecked() &&
                            form->DuplicateTestsList->GetItems().GetCount() == 1;
                 })
        .Keys("Tab")
        .ExpectFocus("DuplicateTestsCheckBox")
        .Keys("Tab Tab")
        .ExpectFocus("AddTestButton")
        .Keys("space")
        .WaitForWindow("Add Duplicate Test")
        .ExpectFocus("AddComboBox")
        .Keys("Down to 035",
              [] {
                  // The keys are worked out when the step runs, because they depend on the item
                  // chosen at that moment. With item 2 chosen and 035 at 5, the result is "Down
                  // Down Down".
                  auto* test = dynamic_cast<TAddDuplicateTestForm*>(FindFormByClass("TAddDuplicateTestForm"));
                  std::string downs;
                  if (!test) return downs;
                  // If 035 does not lie beyond the chosen item, the loop adds nothing and no keys
                  // are sent; the next step then checks whether 035 is really the text chosen.
                  const int at = test->AddComboBox->GetItems().IndexOf("035");
                  for (int i = test->AddComboBox->GetItemIndex(); i < at; ++i) downs += downs.empty() ? "Down" : " Down";
                  return downs;
              })
        .WaitFor("035 chosen",
                 [] {
                     auto* test = dynamic_cast<TAddDuplicateTestForm*>(FindFormByClass("TAddDuplicateTestForm"));
                     return test && test->AddComboBox->GetText() == "035";
                 })
        .Keys("Tab")
        .ExpectFocus("AddButton")
        .Keys("space")
        .Keys("Tab Tab")
        .ExpectFocus("ActionComboBox")
        .Keys("Return")
        .WaitForWindow("MARC Orders Load Options")
        .WaitFor("two tests",
                 [options] {
                     TEDIMARCLoadOptsForm* form = options();
                     return form && form->DuplicateTestsList->GetItems().GetCount() == 2;
                 })
        .ExpectFocus("AddTestButton")
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("OtherOptionsEdit")
        .Keys("Return")
        .WaitFor("the options back on the tab", [vendor] {
            // Waits for two things together, the options form being gone and its text having
            // reached the tab. The new test is joined to the existing -x option, so 035{1} follows
            // 020{0} without a second "-x".
            auto* dialog = dynamic_cast<TConfigureEDIFACTForm*>(FindFormByClass("TConfigureEDIFACTForm"));
            return FindFormByClass("TEDIMARCLoadOptsForm") == nullptr && dialog &&
                   dialog->MARCOrdersFrame->MatchMergeEdit->GetText() == " -x020{0}035{1}";
        })
        .ExpectFocus("OptionsButton")
        .Keys("shift+Tab")
        .ExpectFocus("AutoReceiveCheckBox")
        .Keys("Return")
        .WaitFor("the dialog closed", [] { return FindFormByClass("TConfigureEDIFACTForm") == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Checked again on the record after OK, since the dialog's own edit is gone by then.
    EXPECT_EQ(vendor->GetVendor()->GetMARCOrderConfig()->GetMatchMergeOptions(), " -x020{0}035{1}");
}

}  // namespace
}  // namespace halvex
