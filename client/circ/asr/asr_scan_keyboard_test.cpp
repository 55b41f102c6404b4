// The scan window by keyboard alone on a real display (real key events)
// against the stand-in's closed-stack desk as sam: barcodes typed into the
// item field one after another with Enter, Ctrl+Tab to "Issue to Reader"
// where Enter in the reader's field moves to the item field, and Escape in
// "ASR Receive From Requestor" sending the item back towards the stacks.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/asr/asr_scan_form.h"
#include "client/connect/location_change.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test builds its key script first and hands it to Run, which opens the window, and then
// checks the result in the desk's database. Desk, handler and login are made anew for each test,
// so no test sees another's scans.
class ASRScanKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A run that hangs is ended by SIGALRM after 170 seconds, whose default action kills the
        // process; TearDown cancels it with alarm(0).
        alarm(170);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        // The desk has to exist before the login, which needs its port.
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        handler_ = std::make_unique<TConnectionHandler>();
        connection_ = server::testing::LogIn(*handler_, desk_->Port(), "sam", "shelves");
        connection_->RequestParameters(pkGeneral, {2, 71, 72, 75});
        handler_->SetCurrentConnection(connection_);
        SetConnectionHandler(handler_.get());
    }
    // googletest calls this even when SetUp ended early. The smart pointers are then null and
    // alarm(0) has nothing to cancel, so each step still works.
    void TearDown() override
    {
        alarm(0);
        // The windows were opened on connection_, so they go while the handler and the desk still
        // exist. The global handler pointer is cleared before handler_ is destroyed, so it does
        // not dangle in between.
        ui::Application().FreeComponents();
        SetConnectionHandler(nullptr);
        handler_.reset();
        desk_.reset();
    }
    // Looks the window up anew on each call, because the script starts before the window exists.
    // Null means that no scan window is open, which is why callers test the result first.
    static TASRScanForm* Window()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* scan = dynamic_cast<TASRScanForm*>(form)) return scan;
        return nullptr;
    }
    // The -1 for a missing window keeps that case apart from 0, an open page with no lines yet.
    static int Lines(int page)
    {
        TASRScanForm* form = Window();
        return form ? form->FrameOf(page)->ScanRecordCount() : -1;
    }
    static int ActivePage()
    {
        TASRScanForm* form = Window();
        return form ? form->ASRScanPageControl->GetActivePageIndex() : -1;
    }
    // The script starts before the window opens, since its first step waits for that window's
    // title. A failed ASSERT leaves Run but not the calling test, so the checks after Run still
    // execute.
    void Run(int32_t location, TKeyScript& script)
    {
        ASSERT_TRUE(TLocationChanger::ChangeLocation(connection_, location));
        script.Start();
        ShowStackRequestScanWindow(connection_);
        ASSERT_TRUE(script.Finish(150000));
    }
    // Reads the request from the desk's database, so the tests see what was stored and not just
    // what the window displays.
    int64_t Status(int request)
    {
        return desk_->Scalar("SELECT status FROM stack_requests WHERE id = " + std::to_string(request));
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<stack_testing::TStackDesk> desk_;
    std::unique_ptr<TConnectionHandler> handler_;
    TConnection* connection_ = nullptr;
};

// Waiting for the line count to reach 1 and then 2 keeps the keys from running ahead of the
// replies. The focus checks show that the next barcode can be typed at once, without Tab or a
// mouse.
TEST_F(ASRScanKeyboard, BarcodesOneAfterAnotherWithEnter)
{
    TKeyScript script;
    script.WaitForWindow(" Automated Stack Request Scan")
        .WaitFor("the closed stacks", [] { return Window() && Window()->GetCaption().ends_with(" - Main Closed Stacks"); })
        .ExpectFocus("BarcodeEdit")
        .Type("39800000000201")
        .Keys("Return")
        .WaitFor("the dispatched line", [] { return Lines(0) == 1; })
        .ExpectFocus("BarcodeEdit")
        // A copy nobody asked for: Continue (Escape) lists it all the same.
        .Type("39800000000007")
        .Keys("Return")
        .WaitForWindow("Messages")
        .Keys("Escape")
        .WaitFor("the second line", [] { return Lines(0) == 2; })
        .WaitForWindow(" Automated Stack Request Scan")
        .ExpectFocus("BarcodeEdit");
    Run(10005, script);
    EXPECT_EQ(Status(5201), 0);
    // Overrides 1,0 in the log show that Continue led to a scan with the first override on.
    EXPECT_TRUE(desk_->Logged("item 39800000000007, location 10005, patron none, no note, type 1, overrides 1,0"));
}

// Two Ctrl+Tab strokes lead from page 0 over 1 to 2, and the script waits for each page before
// going on. The item is typed once the reader's name shows, so the scan does not overtake the
// lookup.
TEST_F(ASRScanKeyboard, CtrlTabToIssueToReaderAndEnterFromTheReaderToTheItem)
{
    TKeyScript script;
    script.WaitForWindow(" Automated Stack Request Scan")
        .WaitFor("the reading room", [] { return Window() && Window()->GetCaption().ends_with(" - Reading Room North"); })
        .ExpectFocus("BarcodeEdit")
        .Keys("ctrl+Tab")
        .WaitFor("the towards-the-stacks page", [] { return ActivePage() == 1; })
        .Keys("ctrl+Tab")
        .WaitFor("Issue to Reader", [] { return ActivePage() == 2; })
        .ExpectFocus("PatronBarcodeEdit")
        .Type("P0108")
        .Keys("Return")
        .ExpectFocus("BarcodeEdit")
        .WaitFor("the reader's name", [] { return Window() && Window()->NameData->GetCaption() == "Sextant"; })
        .Type("39800000000204")
        .Keys("Return")
        .WaitFor("the issued line", [] { return Lines(2) == 1; });
    Run(10007, script);
    // Status 3 is also what the loopback tests set to put an item out with its reader.
    EXPECT_EQ(Status(5204), 3);
}

// Ctrl+Shift+Tab wraps backwards from page 0 to page 3 in one stroke. The single scan ends as two
// lines, one on page 1 and one on page 3, so the wait asks for both counts and for page 3 being
// active again.
TEST_F(ASRScanKeyboard, EscapeInReceiveFromRequestorReturnsTheItemToTheStacks)
{
    // 5004's item is P0101's one item out.
    TKeyScript script;
    script.WaitForWindow(" Automated Stack Request Scan")
        .WaitFor("the reading room", [] { return Window() && Window()->GetCaption().ends_with(" - Reading Room North"); })
        .ExpectFocus("BarcodeEdit")
        .Keys("ctrl+shift+Tab")
        .WaitFor("Receive from Reader", [] { return ActivePage() == 3; })
        .ExpectFocus("BarcodeEdit")
        .Type("39800000000003")
        .Keys("Return")
        .WaitForWindow("ASR Receive From Requestor")
        .Keys("Escape")
        .WaitFor("one line towards the stacks and the reader's page again",
                 [] { return Lines(1) == 1 && Lines(3) == 1 && ActivePage() == 3; });
    Run(10007, script);
    EXPECT_EQ(Status(5004), 10);
}

}  // namespace
}  // namespace halvex
