// The scan window and its five dialogs on a real X server against the
// stand-in's closed-stack desk as sam: the window at the closed stacks, the
// way station and the reading room (moved there through the real location
// request), each with a processed line; and each dialog with the server's
// texts. One PNG each beside the build output. Runs under xvfb-run; skips
// without a display.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/asr/asr_scan_dialogs.h"
#include "client/circ/asr/asr_scan_form.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/connect/location_change.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diagnostic_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// Works the form through its methods instead of key events. A login as sam is made for each test,
// and connection_ serves both the location change and the window.
class ASRScanScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        circ_screenshot::TScreenshotTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here, or the desk and login would be made for a test that does not run.
        if (IsSkipped()) return;
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        handler_ = std::make_unique<TConnectionHandler>();
        connection_ = server::testing::LogIn(*handler_, desk_->Port(), "sam", "shelves");
        connection_->RequestParameters(pkGeneral, {2, 71, 72, 75});
        handler_->SetCurrentConnection(connection_);
        SetConnectionHandler(handler_.get());
    }
    void TearDown() override
    {
        // The base teardown runs while the handler and the desk still exist; after it the global
        // pointer is cleared before the handler it points to is destroyed.
        circ_screenshot::TScreenshotTest::TearDown();
        SetConnectionHandler(nullptr);
        handler_.reset();
        desk_.reset();
    }
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. The move
    // comes before the window opens, so the window starts at the new place.
    TASRScanForm* OpenAt(int32_t location)
    {
        EXPECT_TRUE(TLocationChanger::ChangeLocation(connection_, location));
        return ShowStackRequestScanWindow(connection_);
    }
    // Fills the item field and scans directly, with both flags off, so the scan asks for no
    // special treatment.
    static void Scan(TASRScanForm& form, const std::string& barcode)
    {
        form.BarcodeEdit->SetText(barcode);
        form.Scan(false, false);
    }

    std::unique_ptr<stack_testing::TStackDesk> desk_;
    std::unique_ptr<TConnectionHandler> handler_;
    TConnection* connection_ = nullptr;
};

TEST_F(ASRScanScreenshot, TheWindowAtEachKindOfPlace)
{
    // Each place scans a barcode of its own, so a line made at one place does not depend on the
    // scan at the one before.
    const struct {
        int32_t Location;
        int Page;
        const char* Barcode;
        const char* Name;
    } places[] = {
        {10005, 0, "39800000000201", "asr_scan_stacks"},
        {10006, 0, "39800000000202", "asr_scan_way_station"},
        {10007, 0, "39800000000203", "asr_scan_reading_room"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.Name);
        TASRScanForm* form = OpenAt(place.Location);
        // The page is chosen before the scan, since the line is then counted on that same page.
        form->ASRScanPageControl->SetActivePageIndex(place.Page);
        Scan(*form, place.Barcode);
        // Stops before the picture is taken if the line is missing, as a picture of an empty page
        // would show nothing of the scan.
        ASSERT_EQ(form->FrameOf(place.Page)->ScanRecordCount(), 1);
        Shoot(*form, place.Name, 600, 300);
        ExpectTextsWhole({form->ScanButton, form->ViewDetailButton, form->BarcodeLabel});
        // Closed before the next round moves the connection to another location.
        form->Close();
    }
}

// The reader has to be looked up before the item is scanned. Setting the text only fills the
// field, so LookUpPatron is called explicitly, where the keyboard test presses Enter.
TEST_F(ASRScanScreenshot, TheIssuePageWithItsReader)
{
    TASRScanForm* form = OpenAt(10007);
    form->ASRScanPageControl->SetActivePageIndex(2);
    form->PatronBarcodeEdit->SetText("P0108");
    form->LookUpPatron();
    Scan(*form, "39800000000204");
    ASSERT_EQ(form->FrameOf(2)->ScanRecordCount(), 1);
    Shoot(*form, "asr_scan_issue_to_reader", 600, 300);
    ExpectTextsWhole({form->ScanAllButton, form->PatronBarcodeLabel, form->RequestsLabel});
}

// The dialogs are created and filled directly, without a scan that would lead to them, and none of
// their buttons is pressed. Application is their owner, so the test does not delete them.
TEST_F(ASRScanScreenshot, EachDialog)
{
    // Adds one line per code, looked up by a key made from the number: 8017 becomes
    // "Diagnostic8017".
    const auto fill = [](ui::TMemo* memo, std::initializer_list<int> conditions) {
        for (int condition : conditions) memo->GetLines().Add(GetDiagnosticMessage("Diagnostic" + std::to_string(condition)));
    };
    auto* consultation = ui::Create<TSecondaryConsultationForm>(&ui::Application());
    fill(consultation->DiagnosticMemo, {8017});
    consultation->SecondaryConsultationMemo->SetText("Comparing the 1931 soundings at desk 4");
    Shoot(*consultation, "asr_scan_secondary_consultation", 190, 120);
    ExpectTextsWhole({consultation->OKButton, consultation->CancelButton});

    auto* receive = ui::Create<TASRReceiveFromRequestorForm>(&ui::Application());
    fill(receive->MessageMemo, {8019});
    // Added after fill, so the question stands below the diagnostic text.
    receive->MessageMemo->GetLines().Add("Do you wish to retain, renew, or return to stacks?");
    Shoot(*receive, "asr_scan_receive_from_requestor", 380, 140);
    ExpectTextsWhole({receive->RetainButton, receive->RenewButton, receive->ReturnButton});

    auto* consulter = ui::Create<TASRReceiveBackFromConsulterForm>(&ui::Application());
    // 8021 is also the code that leads to KeepReservation in the follow-up table of the loopback
    // tests.
    fill(consulter->MessageMemo, {8021});
    Shoot(*consulter, "asr_scan_receive_back_from_consulter", 380, 140);
    ExpectTextsWhole({consulter->DiscardButton, consulter->KeepButton});

    auto* wrong = ui::Create<TASRWrongReadingRoomForm>(&ui::Application());
    // Does not use fill, because the library's name has to continue the diagnostic's own line and
    // fill would end that line after the text.
    wrong->DiagnosticMemo->GetLines().Add(GetDiagnosticMessage("Diagnostic8033") + "Branch Library");
    Shoot(*wrong, "asr_scan_wrong_reading_room", 380, 140);
    ExpectTextsWhole({wrong->ShipThereButton, wrong->BackOutButton, wrong->RetainHereButton, wrong->ReviewButton});

    auto* diagnostics = ui::Create<TASRScanDiagnosticsForm>(&ui::Application());
    fill(diagnostics->MessageMemo, {8034});
    Shoot(*diagnostics, "asr_scan_diagnostics", 380, 140);
    ExpectTextsWhole({diagnostics->ReviewButton, diagnostics->CotinueButton, diagnostics->IgnoreItemButton});
}

}  // namespace
}  // namespace halvex
