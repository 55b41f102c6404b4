// The scan window as sam against the stand-in, moved between the demo's
// closed stacks, way station and reading room through the real location
// request: the pages each kind of place shows, the requests moving along
// their routes, and every question a scan's diagnostics ask.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/asr/asr_scan_dialogs.h"
#include "client/circ/asr/asr_scan_form.h"
#include "client/connect/connect.h"
#include "client/connect/location_change.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Location ids in the order an item travels towards the reader. Location 10000, which appears in
// one table below, is a second place that shows the stacks pages.
constexpr int32_t kStacks = 10005, kWayStation = 10006, kRoomNorth = 10007;

// Pads the copy number to two digits so that the barcode keeps fourteen: Copy(1) is 39800000000201
// and Copy(13) is 39800000000213. A number of 100 or more would make it one digit too long.
std::string Copy(int n) { return std::string("398000000002") + (n < 10 ? "0" : "") + std::to_string(n); }

// Runs a real scan window against a server started for each test. Tests drive the window through
// its edits and handlers, then check three places: the rows on its pages, the server's log and the
// request rows in the database. Dialogs open while a scan runs, so their expected answers have to
// be queued before ScanItem is called.
class ASRScanWindow : public TUiTest {
protected:
    // The order matters: the login needs the desk's port, and the connection has to be current and
    // its handler installed before a window is opened on it.
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        handler_ = std::make_unique<TConnectionHandler>();
        connection_ = server::testing::LogIn(*handler_, desk_->Port(), "sam", "shelves");
        connection_->RequestParameters(pkGeneral, {2, 71, 72, 75});
        handler_->SetCurrentConnection(connection_);
        SetConnectionHandler(handler_.get());
        // As the program: circulation parameters reach the open scan window.
        TConnectSettings settings;
        // MoveTo depends on this hook. Without it, an open window would keep the pages and rows of
        // its previous location after a move.
        settings.CirculationParametersChanged = [](TConnection& c) { ASRScanParametersChanged(c); };
        InstallConnectionUI(settings);
        // The main window's caption names the location, not the scan window's.
        main_ = Create<TForm>(&Application());
        main_->SetCaption("Halvex - none");
        Application().SetMainForm(main_);
    }
    // Takes things down in the reverse of their use: the scan window goes while its connection
    // still exists, the main window is unregistered before it is freed, and the handler goes
    // before the server it talks to.
    void TearDown() override
    {
        if (form_) TComponent::Free(form_);
        Application().SetMainForm(nullptr);
        TComponent::Free(main_);
        SetConnectionUI(nullptr);
        SetConnectionHandler(nullptr);
        handler_.reset();
        desk_.reset();
        TUiTest::TearDown();
    }
    // Moves before creating the window, so the window starts out at the given location. Call it
    // once per test: a second call would overwrite form_, and TearDown frees just the window held
    // there.
    void Open(int32_t location)
    {
        MoveTo(location);
        form_ = Create<TASRScanForm>(&Application());
        form_->SetConnection(connection_);
        form_->Show();
    }
    // A failed ASSERT leaves this helper but not the calling test, which carries on at the old
    // location.
    void MoveTo(int32_t location) { ASSERT_TRUE(TLocationChanger::ChangeLocation(connection_, location)); }
    // Calls the change handler directly after setting the index, so the page's setup has run when
    // this returns. ASRScanPageControlChanging is not called from here.
    void OnPage(int page)
    {
        form_->ASRScanPageControl->SetActivePageIndex(page);
        form_->ASRScanPageControlChange(nullptr);
    }
    // Enter in the barcode edit starts the scan. Any follow-up dialogs and repeat scans are over
    // when this returns, so callers can check results on the next line.
    void ScanItem(const std::string& barcode)
    {
        Type(form_->BarcodeEdit, barcode);
        PressKey(form_->BarcodeEdit, vk::Return);
    }
    // The lookup hangs on leaving the field, so the exit handler is called by hand after the text
    // is set.
    void Patron(const std::string& barcode)
    {
        form_->PatronBarcodeEdit->SetText(barcode);
        form_->PatronBarcodeEditExit(nullptr);
    }
    // Reads the whole server log, so the result covers every scan since the test began, including
    // repeats sent by follow-up dialogs. Counts in a later step must include the earlier ones.
    std::vector<std::string> Scans()
    {
        std::vector<std::string> lines;
        // Drops whatever precedes the marker on a log line, so that tests can compare complete
        // strings.
        for (const std::string& line : desk_->Server().Log())
            if (const size_t at = line.find("stack scan: "); at != std::string::npos) lines.push_back(line.substr(at));
        return lines;
    }
    // Reads the server's database directly, so a wrong display in the client cannot hide or fake a
    // change of status.
    int64_t Status(int request)
    {
        return desk_->Scalar("SELECT status FROM stack_requests WHERE id = " + std::to_string(request));
    }
    // Returns column 1 in the order the rows are displayed, which follows the sorting of the list
    // and not necessarily the order of scanning.
    std::vector<std::string> Barcodes(int page)
    {
        TStringTree* tree = form_->FrameOf(page)->ItemProcessedTree;
        std::vector<std::string> barcodes;
        for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
            barcodes.push_back(tree->GetText(node, 1));
        return barcodes;
    }
    std::vector<std::string> PageCaptions()
    {
        std::vector<std::string> captions;
        // The page control holds all its sheets at every kind of location and hides those that
        // don't apply, so hidden tabs have to be skipped here.
        for (int i = 0; i < form_->ASRScanPageControl->GetPageCount(); ++i)
            if (TTabSheet* sheet = form_->ASRScanPageControl->GetPage(i); sheet->GetTabVisible())
                captions.push_back(sheet->GetCaption());
        return captions;
    }

    // The desk holds the server. The two raw form pointers below are freed by hand in TearDown.
    std::unique_ptr<stack_testing::TStackDesk> desk_;
    std::unique_ptr<TConnectionHandler> handler_;
    TConnection* connection_ = nullptr;
    TASRScanForm* form_ = nullptr;
    TForm* main_ = nullptr;
};

// The first entry repeats the location the window was opened at, so the lists must be emptied even
// when the place stays the same. The last goes from the reading room's four pages back to two, so
// the extra tabs must be hidden again.
TEST_F(ASRScanWindow, EachKindOfPlaceNamesItsPagesAndALocationChangeEmptiesTheLists)
{
    Open(kStacks);
    const struct {
        int32_t Location;
        std::vector<std::string> Pages;
        std::string Kind;
    } places[] = {
        {kStacks, {"Dispatch from Stacks", "Receive from Reading Room"}, "Stacks"},
        {kWayStation, {"To Reading Room", "To Stacks"}, "Way Station"},
        {kRoomNorth, {"Receive from Stacks", "Return to Stacks", "Issue to Reader", "Receive from Reader"},
         "Reading Room "},
        {10000, {"Dispatch from Stacks", "Receive from Reading Room"}, "Stacks"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.Location);
        // A line of the last place goes when the parameters of the next arrive.
        form_->FrameOf(0)->AddScanRecord(TASRScanRecordFactory::CreateScanRecord(0, "x", "", "", "", "", "", 0, 0, 0, -1));
        MoveTo(place.Location);
        EXPECT_EQ(PageCaptions(), place.Pages);
        // The comparison is exact, so the blank at the end of the reading room's label counts.
        EXPECT_EQ(form_->ScanTypeDataLabel->GetCaption(), place.Kind);
        EXPECT_EQ(form_->FrameOf(0)->ScanRecordCount(), 0);
        EXPECT_EQ(form_->GetScanLocation(), place.Location);
    }
    // The leading blank is part of the caption. The ending belongs to location 10000, the last
    // place visited by the loop.
    EXPECT_TRUE(form_->GetCaption().starts_with(" Automated Stack Request Scan - ")) << form_->GetCaption();
    EXPECT_TRUE(form_->GetCaption().ends_with(" - Main Library")) << form_->GetCaption();
}

// Three items stand for the stages of one journey: each is scanned once, at the stop its request
// has reached.
TEST_F(ASRScanWindow, AnItemTravelsFromTheStacksThroughTheWayStationIntoTheRoom)
{
    Open(kStacks);
    ScanItem(Copy(1));
    EXPECT_EQ(Barcodes(0), (std::vector<std::string>{Copy(1)}));
    TStringTree* tree = form_->FrameOf(0)->ItemProcessedTree;
    // Columns 5 and 6 tell the destination from the stop on the way to it: the item is bound for
    // the room but is shown with the way station as well.
    EXPECT_EQ(tree->GetText(tree->GetFirst(), 5), "Reading Room North");
    EXPECT_EQ(tree->GetText(tree->GetFirst(), 6), "Courtyard Way Station");
    EXPECT_EQ(tree->GetText(tree->GetFirst(), 3), "Soundings of the outer banks");
    // An accepted scan empties the edit, ready for the next barcode.
    EXPECT_TRUE(form_->BarcodeEdit->GetText().empty());
    MoveTo(kWayStation);
    ScanItem(Copy(2));
    MoveTo(kRoomNorth);
    ScanItem(Copy(3));
    EXPECT_EQ(Status(5203), 5);
    // The inner query sorts by id so that the types are joined in the order they were recorded.
    // Each stop further along shows one more entry: 0,7 after the stacks, 0,7,8 after the way
    // station and 0,7,8,10 in the room.
    const std::string events = "SELECT group_concat(type) FROM (SELECT type FROM stack_events WHERE request = ? ORDER BY id)";
    EXPECT_EQ(desk_->Text(events, 5201), "0,7");
    EXPECT_EQ(desk_->Text(events, 5202), "0,7,8");
    EXPECT_EQ(desk_->Text(events, 5203), "0,7,8,10");
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(ASRScanWindow, ScanAllIssuesWhatAwaitsTheReaderAndNothingForAReaderWithout)
{
    Open(kRoomNorth);
    OnPage(2);
    EXPECT_EQ(form_->GetActiveControl(), form_->PatronBarcodeEdit);
    Patron("P0109");
    // The action is enabled as soon as a reader is found, even one with nothing to issue.
    // Executing it for P0109 then sends no scan at all.
    ASSERT_TRUE(form_->ScanAllAction->GetEnabled());
    form_->ScanAllAction->Execute();
    EXPECT_TRUE(Scans().empty());
    Patron("P0108");
    EXPECT_EQ(form_->NameData->GetCaption(), "Sextant");
    form_->ScanAllAction->Execute();
    // One scan goes out for each waiting item, here copies 4 and 5, and each gets its own row on
    // the page.
    EXPECT_EQ(Scans().size(), 2u);
    EXPECT_EQ(Barcodes(2), (std::vector<std::string>{Copy(4), Copy(5)}));
    EXPECT_EQ(Status(5204), 3);
    EXPECT_EQ(Status(5205), 3);
}

TEST_F(ASRScanWindow, ThePatronIsLookedUpOnceForTheSameBarcode)
{
    Open(kRoomNorth);
    OnPage(2);
    Patron("P0108");
    // Gives P0108 the record of P0109 behind the client's back. A second lookup would then change
    // the name shown, so an unchanged "Sextant" proves that none was made.
    desk_->Server().Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db, "UPDATE patrons SET marc = (SELECT marc FROM patrons WHERE barcode = 'P0109')"
                               " WHERE barcode = 'P0108'")
            .Run();
    });
    Patron("P0108");
    EXPECT_EQ(form_->NameData->GetCaption(), "Sextant") << "looked up a second time";
    // A different barcode does cause a lookup, and an unknown one clears the previous reader's
    // name and disables Scan All, so items cannot be issued under a stale name.
    Patron("P0104");
    EXPECT_EQ(form_->NameData->GetCaption(), "Vellum");
    Patron("P9999");
    EXPECT_TRUE(form_->NameData->GetCaption().empty());
    EXPECT_FALSE(form_->ScanAllAction->GetEnabled());
}

TEST_F(ASRScanWindow, ASecondaryReaderGetsTheItemWithANoteAndGivesItBack)
{
    Open(kRoomNorth);
    OnPage(2);
    Patron("P0109");
    // The server refuses the first scan with a diagnostic, which opens this dialog. OK repeats the
    // scan with the text as its note, while both overrides stay 0.
    Responder().ExpectForm("TSecondaryConsultationForm", [](TForm& f) {
        auto& form = dynamic_cast<TSecondaryConsultationForm&>(f);
        EXPECT_NE(form.DiagnosticMemo->GetText().find("pending reservation"), std::string::npos);
        form.SecondaryConsultationMemo->SetText("Desk 4");
        Click(form.OKButton);
    });
    ScanItem(Copy(13));
    EXPECT_EQ(Scans(), (std::vector<std::string>{
                           "stack scan: item " + Copy(13) + ", location 10007, patron P0109, no note, type 3, overrides 0,0",
                           "stack scan: item " + Copy(13) + ", location 10007, patron P0109, note \"Desk 4\", type 3,"
                           " overrides 0,0"}));
    EXPECT_EQ(Barcodes(2), (std::vector<std::string>{Copy(13)})) << "the first reply failed: one line";
    EXPECT_EQ(Status(5213), 4);

    // Back from P0109, who holds the reservation 5212 on the item: Discard cancels it.
    OnPage(3);
    Responder().ExpectForm("TASRReceiveBackFromConsulterForm",
                           [](TForm& f) { Click(dynamic_cast<TASRReceiveBackFromConsulterForm&>(f).DiscardButton); });
    ScanItem(Copy(13));
    // One scan changes two requests: Discard moves the reservation 5212 to status 9, and 5213, the
    // request that was out with the reader, goes from 4 to 5.
    EXPECT_EQ(Status(5212), 9);
    EXPECT_EQ(Status(5213), 5);
    EXPECT_EQ(Barcodes(3), (std::vector<std::string>{Copy(13)}));
    Responder().VerifyAndClear();
}

TEST_F(ASRScanWindow, AChildsMembershipNeedsTheOverride)
{
    Open(kRoomNorth);
    OnPage(2);
    Patron("P0103");
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning,
                              "Reader's membership(s) are not eligible to route items to this reading room.  Override?");
    ScanItem(Copy(11));
    // Answering No leaves the request as it was and sends no second scan.
    EXPECT_EQ(Status(5211), 5);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning, "");
    ScanItem(Copy(11));
    // One scan from the refused attempt, then two from the accepted one: the plain scan and its
    // repeat with both overrides set.
    ASSERT_EQ(Scans().size(), 3u);
    EXPECT_TRUE(Scans()[2].ends_with("type 3, overrides 1,1"));
    EXPECT_EQ(Status(5211), 3);
    EXPECT_EQ(Barcodes(2), (std::vector<std::string>{Copy(11)}));
}

TEST_F(ASRScanWindow, ThreeItemsBackFromOneReaderRetainedRenewedAndReturned)
{
    Open(kRoomNorth);
    OnPage(3);
    Responder().ExpectMessage(
        mrOk, "This patron has 2 other item(s) currently issued to them.  Do you wish to receive them all back?");
    // The lambda captures this counter by reference, so the three queued dialogs share it and each
    // gets a different answer: Retain, then Renew, then Escape, which has the effect of Return.
    int dialog = 0;
    const auto choose = [&](TForm& f) {
        auto& form = dynamic_cast<TASRReceiveFromRequestorForm&>(f);
        EXPECT_NE(form.MessageMemo->GetText().find("Do you wish to retain, renew, or return to stacks?"),
                  std::string::npos);
        TButton* buttons[] = {form.RetainButton, form.RenewButton, nullptr};
        if (TButton* button = buttons[dialog++]) Click(button);
        else PressKey(form.ReturnButton, vk::Escape);
    };
    // A single scanned barcode leads to three dialogs, because the reader's two other items are
    // received along with it.
    for (int i = 0; i < 3; ++i) Responder().ExpectForm("TASRReceiveFromRequestorForm", choose);
    ScanItem(Copy(6));
    Responder().VerifyAndClear();
    // The returned item is listed on page 1, yet the window must end up on the page where the user
    // was working.
    EXPECT_EQ(form_->ASRScanPageControl->GetActivePageIndex(), 3);
    EXPECT_EQ(Barcodes(3).size(), 3u);
    ASSERT_EQ(Barcodes(1).size(), 1u) << "the returned item goes towards the stacks";
    const std::vector<std::string> scans = Scans();
    // Three scans receive the items and a fourth sends the returned one towards the stacks. The
    // type in the log is the page index plus one, so page 1 gives type 2.
    ASSERT_EQ(scans.size(), 4u);
    EXPECT_TRUE(scans[3].ends_with("type 2, overrides 0,0")) << scans[3];
    int statuses[3] = {};
    // Counts statuses instead of checking each request, so the test does not depend on the order
    // in which the other two items come up.
    for (int request : {5206, 5207, 5208}) {
        const int64_t status = Status(request);
        if (status == 5) ++statuses[0];
        if (status == 10) ++statuses[2];
    }
    EXPECT_EQ(statuses[0], 2) << "retained and renewed wait at the room";
    EXPECT_EQ(statuses[2], 1);
    EXPECT_TRUE(desk_->Logged(", action 4, fields none"));
}

TEST_F(ASRScanWindow, TheWrongRoomRetainedHereAndAnUnrequestedItemContinued)
{
    Open(kRoomNorth);
    Responder().ExpectForm("TASRWrongReadingRoomForm", [](TForm& f) {
        auto& form = dynamic_cast<TASRWrongReadingRoomForm&>(f);
        EXPECT_EQ(form.DiagnosticMemo->GetText().find("Request expected at ") != std::string::npos, true);
        form.RetainHereAction->Execute();
    });
    ScanItem(Copy(12));
    EXPECT_TRUE(Scans().back().ends_with("type 1, overrides 1,0"));
    EXPECT_EQ(Status(5215), 5);
    // Retaining the item here also rewrites the request's destination to this room.
    EXPECT_EQ(desk_->Scalar("SELECT to_location FROM stack_requests WHERE id = 5215"), kRoomNorth);

    MoveTo(kStacks);
    const std::string free = "39800000000007";
    // Captures the fixture because the handler presses Enter in the scan window while the dialog
    // is still open, to show that a scan in progress blocks another.
    Responder().ExpectForm("TASRScanDiagnosticsForm", [this](TForm& f) {
        auto& form = dynamic_cast<TASRScanDiagnosticsForm&>(f);
        // The scan is still under way: no second one of the barcode.
        EXPECT_FALSE(form_->ScanButton->GetEnabled());
        const size_t before = Scans().size();
        PressKey(form_->BarcodeEdit, vk::Return);
        EXPECT_EQ(Scans().size(), before) << "Enter scanned again during the scan";
        // Queued inside the handler, just before the click that raises it. Review leaves the
        // dialog open, so Continue can still be clicked afterwards.
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Sorry, there are no requests to view");
        Click(form.ReviewButton);
        Click(form.CotinueButton);
    });
    ScanItem(free);
    const std::vector<std::string> scans = Scans();
    // Two scans for each barcode: the plain one and its repeat with the first override. The log
    // still holds the pair from the reading room.
    ASSERT_EQ(scans.size(), 4u);
    EXPECT_EQ(scans[3], "stack scan: item " + free + ", location 10005, patron none, no note, type 1, overrides 1,0");
    EXPECT_EQ(Barcodes(0), (std::vector<std::string>{free}));
}

TEST_F(ASRScanWindow, AnItemOutToAReaderIsReviewedAndIgnored)
{
    Open(kRoomNorth);
    Responder().ExpectForm("TASRScanDiagnosticsForm", [](TForm& f) {
        auto& form = dynamic_cast<TASRScanDiagnosticsForm&>(f);
        EXPECT_NE(form.MessageMemo->GetText().find("Item is currently issued to reader."), std::string::npos);
        Click(form.ReviewButton);
        Click(form.IgnoreItemButton);
    });
    ScanItem(Copy(6));
    Responder().VerifyAndClear();
    bool details = false;
    // The details window stays open after the scan, so it is looked for by its caption among the
    // open forms.
    for (TForm* f : Screen().GetForms())
        if (f->GetCaption() == "Stack Request Details - Request ID 5206") details = true;
    EXPECT_TRUE(details) << "Review opens the request";
    EXPECT_EQ(Scans().size(), 1u) << "Ignore Item scans nothing more";
    EXPECT_EQ(Status(5206), 3);
    EXPECT_EQ(form_->FrameOf(0)->ScanRecordCount(), 0);
}

TEST_F(ASRScanWindow, BackInTheStacksTheWaitingReservationSetsOut)
{
    Open(kWayStation);
    OnPage(1);
    ScanItem(Copy(9));
    EXPECT_EQ(Status(5209), 10);
    MoveTo(kStacks);
    OnPage(1);
    Responder().ExpectForm("TASRMessageDisplayForm", [](TForm& f) {
        auto& window = dynamic_cast<TASRMessageDisplayForm&>(f);
        // The message window has to carry the scanned barcode and its request, not those of the
        // reservation it announces.
        EXPECT_EQ(window.ItemBarcode, Copy(10));
        EXPECT_EQ(window.RequestId, 5210);
        ASSERT_EQ(window.GetMessageCount(), 1);
        EXPECT_NE(window.GetMessages()[0].find("Activating reservation for"), std::string::npos);
    }, mrOk);
    ScanItem(Copy(10));
    EXPECT_EQ(Status(5210), 11);
    EXPECT_EQ(Status(5214), 0);
    EXPECT_EQ(Barcodes(1), (std::vector<std::string>{Copy(10)}));
}

TEST_F(ASRScanWindow, ViewDetailNeedsALineAndShowsItsRequest)
{
    Open(kStacks);
    // The comma operator runs the update handler first and then reads the state it has just set.
    EXPECT_FALSE((form_->ViewDetailActionUpdate(nullptr), form_->ViewDetailAction->GetEnabled()));
    ScanItem(Copy(1));
    form_->ViewDetailActionUpdate(nullptr);
    EXPECT_TRUE(form_->ViewDetailAction->GetEnabled());
    form_->ViewDetailAction->Execute();
    TForm* details = nullptr;
    for (TForm* f : Screen().GetForms())
        if (f->GetCaption() == "Stack Request Details - Request ID 5201") details = f;
    ASSERT_NE(details, nullptr);
    // The details window is not one that TearDown frees, so the test does it.
    TComponent::Free(details);
}

// The list is tested on its own, without a server or a scan window.
class ItemProcessedFrame : public TUiTest {};

TEST_F(ItemProcessedFrame, LinesSortAsNumbersAndEndsAsDateTimes)
{
    TItemProcessedFrame frame(&Application());
    // Ends run backwards from line order: B0 ends at 09:00, B1 at 08:00, and so on down to B9 at
    // midnight.
    const TDateTime day = EncodeDateTime(2026, 12, 15, 0, 0, 0, 0);
    // Ends out of line order; line 10 must follow line 9.
    for (int i = 0; i < 10; ++i)
        frame.AddScanRecord(TASRScanRecordFactory::CreateScanRecord(0, "B" + std::to_string(i), "", "", "", "", "",
                                                                    10005, 0, day + (9 - i) / 24.0, -1));
    TStringTree* tree = frame.ItemProcessedTree;
    const auto column = [&](int c) {
        std::vector<std::string> texts;
        for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) texts.push_back(tree->GetText(node, c));
        return texts;
    };
    // The first click on a header sorts descending and the next one turns the order round, so two
    // clicks are needed for ascending.
    frame.ItemProcessedTreeHeaderClick(0);  // descending
    frame.ItemProcessedTreeHeaderClick(0);  // ascending
    // Sorted as text, "10" would come straight after "1".
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    frame.ItemProcessedTreeHeaderClick(7);  // descending by end
    EXPECT_EQ(column(1).front(), "B0");
    EXPECT_EQ(column(1).back(), "B9");
    EXPECT_EQ(column(7).back(), FormatDateTime("ddddd", day)) << "no time at midnight";
    frame.ClearScanRecords();
    EXPECT_EQ(tree->GetTotalCount(), 0);
    frame.AddScanRecord(TASRScanRecordFactory::CreateScanRecord(0, "C", "", "", "", "", "", 0, 0, 0, -1));
    // Numbers come from the length of the list, so they start again at 1 once it has been cleared.
    EXPECT_EQ(column(0), (std::vector<std::string>{"1"}));
}

}  // namespace
}  // namespace halvex
