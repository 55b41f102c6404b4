// "Patron Routing" over the real connection to the stand-in's demo routing
// serial: a patron's lists under an "ovel" id, one list left and then all,
// the replacing barcode asked again when empty, a replacement the server
// refuses, and a patron on no list shown from the patron record.
#include "client/acqz/serials/patron_routing_form.h"

#include <gtest/gtest.h>

#include "client/acqz/serials/routing_test_support.h"
#include "client/opac/opac_windows.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_routing.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;

// Each test gets a fresh desk with its own session and demo lists, so a patron removed in one test
// is still listed in the next. The tests read the window's members and the stored lists side by
// side, to see that a change reached the server and not just the screen.
class PatronRoutingLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<routing_testing::TRoutingDesk>();
        ASSERT_TRUE(desk_->Session->IsInitialized());
        // The ids of the demo patrons and holdings are kept apart from the desk, so that tests can
        // name them in their expectations.
        demo_ = desk_->Demo;
    }
    void TearDown() override
    {
        // The desk goes before the base fixture, the reverse of the order in SetUp.
        desk_.reset();
        TUiTest::TearDown();
    }
    // Looks the patron up by barcode and passes the record on. A missing patron fails the test
    // here and gives nullptr, which each test checks before going on.
    TPatronRoutingForm* Open(const std::string& barcode)
    {
        TPartialPtr<TMARCRec> patron = desk_->Patron(barcode);
        EXPECT_TRUE(patron);
        return patron ? TPatronRoutingForm::ShowForPatron(&desk_->Connection(), *patron) : nullptr;
    }
    // Patron ids in the order in which the server holds them for one holdings record. The
    // expectations compare whole vectors, so order counts too.
    std::vector<int64_t> Stored(int64_t holdings) { return desk_->Stored(holdings); }
    static std::vector<std::string> Titles(TPatronRoutingForm& window)
    {
        std::vector<std::string> titles;
        for (int row = 1; window.GetRoutingLists() && row <= window.GetRoutingLists()->GetCount(); ++row)
            titles.push_back(window.CellText(TPatronRoutingForm::kCopy, row) + " " +
                             window.CellText(TPatronRoutingForm::kTitle, row));
        return titles;
    }

    std::unique_ptr<routing_testing::TRoutingDesk> desk_;
    server::TDemoRoutingLists demo_;
};

TEST_F(PatronRoutingLoopbackTest, APatronLeavesOneListAndThenAll)
{
    TPatronRoutingForm* window = Open("RT0001");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPatronIdText(), std::to_string(demo_.WithPhone));
    // doNone right after opening shows that the answer has already been handled: ResetForm is what
    // clears doSearch. The checks below can therefore read the lists without waiting.
    EXPECT_EQ(window->GetFormMode(), TPatronRoutingForm::doNone);
    EXPECT_EQ(window->PatronNameLabel->GetCaption(), "Routing, Ada");
    EXPECT_EQ(window->PatronBarcodeLabel->GetCaption(), "RT0001");
    EXPECT_EQ(window->PatronTypeLabel->GetCaption(), "A");
    ASSERT_EQ(window->GetRoutingLists()->GetCount(), 2);
    EXPECT_EQ(window->CellText(TPatronRoutingForm::kNumber, 2), "2");
    EXPECT_FALSE(window->CellText(TPatronRoutingForm::kLocation, 1).empty());
    // Nothing has been clicked yet; ResetForm selects the first entry.
    ASSERT_EQ(window->GetSelectedEntry(), window->GetRoutingLists()->GetItem(0));
    EXPECT_EQ(window->GetSelectedEntry()->GetEntryId(), demo_.Listed);
    EXPECT_TRUE(window->ReplaceBtn->GetEnabled());

    // Expected dialogs are queued before the click, in the order they will open, because the click
    // handler does not go on until each one is answered.
    Responder().ExpectMessage(mrYes, ui::TMsgDlgType::mtConfirmation,
                              "The patron will be removed from this routing list.  Continue?");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "Patron has been removed.");
    window->DeleteBtnClick();
    // Only the selected list loses the patron. The shared list still holds both of its patrons,
    // which shows that the entry id and not -1 was sent.
    EXPECT_EQ(Stored(demo_.Listed), (std::vector<int64_t>{demo_.WithoutPhone, demo_.TwoAddresses}));
    EXPECT_EQ(Stored(demo_.Shared), (std::vector<int64_t>{demo_.WithPhone, demo_.Spare}));
    ASSERT_EQ(window->GetRoutingLists()->GetCount(), 1);
    // The reload selects the first row again.
    ASSERT_NE(window->GetSelectedEntry(), nullptr);
    EXPECT_EQ(window->GetSelectedEntry()->GetEntryId(), demo_.Shared);

    // Delete All sends the patron without a list; No sends nothing.
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtConfirmation,
                              "The patron will be removed from all routing lists. Continue? ");
    window->DeleteAllBtnClick();
    EXPECT_EQ(Stored(demo_.Shared).size(), 2u);
    Responder().ExpectMessage(mrYes, ui::TMsgDlgType::mtConfirmation,
                              "The patron will be removed from all routing lists. Continue? ");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "Patron has been removed.");
    window->DeleteAllBtnClick();
    EXPECT_EQ(Stored(demo_.Shared), (std::vector<int64_t>{demo_.Spare}));
    // The reload now finds no record, so the window holds the one built from the patron record,
    // with no entries.
    EXPECT_EQ(window->GetRoutingLists()->GetCount(), 0);
    EXPECT_FALSE(window->DeleteAllBtn->GetEnabled());
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "There are no routing lists to delete. ");
    // Calling the handler directly gets past the disabled button and reaches the method's own
    // check, which shows its message and asks for no confirmation.
    window->DeleteAllBtnClick();
    window->Close();
}

// "View Bibliographic Record" shows the title of the selected entry's
// holdings record in the record view.
TEST_F(PatronRoutingLoopbackTest, TheBibliographicViewShowsTheEntrysTitle)
{
    const opac_test::TInstalledRecordingWindows installed;
    const std::shared_ptr<opac_test::TRecordingOPACWindows>& windows = installed.Windows;
    TPatronRoutingForm* window = Open("RT0001");
    ASSERT_NE(window, nullptr);
    // Runs the popup handler, which sets the visibility of the view items; choosing the item comes
    // after it, as it would for a user.
    window->PatronRoutingPopupMenu->Prepare();
    EXPECT_TRUE(window->ViewBibRecordPopupItem->GetVisible());
    ui::testing::ChooseMenuItem(window->ViewBibRecordPopupItem);
    EXPECT_EQ(window->GetFormMode(), TPatronRoutingForm::doNone);
    // The recording windows note calls in place of opening a view, so exactly one record view, on
    // record 1, is expected.
    ASSERT_EQ(windows->Calls, std::vector<std::string>{"ShowRecordView 1"});
    ASSERT_NE(windows->Manager, nullptr);
    TMARCRec* title = windows->Manager->GetMARCRecord(1);
    ASSERT_NE(title, nullptr);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // title starts with this text, whatever follows it.
    EXPECT_EQ(TMARCGeneralAdapter::GetTitle(title, false).rfind("Routing monthly.", 0), 0u);
    window->Close();
}

TEST_F(PatronRoutingLoopbackTest, AReplacingBarcodeIsAskedAgainWhenEmptyAndTheListsAreReadAgain)
{
    TPatronRoutingForm* window = Open("RT0004");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetRoutingLists()->GetCount(), 1);
    // The handler plays the user inside the modal dialog. The first OK, with the field empty, must
    // leave the modal result at mrNone so that the dialog stays open; the second, with a barcode,
    // closes it.
    Responder().ExpectForm("TSerialsReplacePatronForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TSerialsReplacePatronForm&>(form);
        dialog.OKBtnClick();
        EXPECT_EQ(dialog.GetModalResult(), ui::mrNone);
        dialog.PatronDataEdit->SetText("RT0002");
        dialog.OKBtnClick();
    });
    // Shown while the dialog is still open, so it is queued after the form and before the success
    // message of the finished change.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "Please enter a valid integer barcode.");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "Patron was successfully replaced. ");
    window->ReplaceBtnClick();
    // The replacing patron takes the place of the replaced one in the list, and the other patron
    // keeps the first position.
    EXPECT_EQ(Stored(demo_.Shared), (std::vector<int64_t>{demo_.WithPhone, demo_.WithoutPhone}));
    // Dora is on no list now: the labels come from her patron record.
    EXPECT_EQ(window->GetRoutingLists()->GetCount(), 0);
    EXPECT_EQ(window->PatronNameLabel->GetCaption(), "Routing, Dora");
    EXPECT_EQ(window->PatronBarcodeLabel->GetCaption(), "RT0004");
    EXPECT_FALSE(window->ReplaceBtn->GetEnabled());
    EXPECT_EQ(window->GetFormMode(), TPatronRoutingForm::doNone);
    window->Close();
}

TEST_F(PatronRoutingLoopbackTest, AnUnknownBarcodeIsRefusedAndTheListsStay)
{
    TPatronRoutingForm* window = Open("RT0003");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetRoutingLists()->GetCount(), 1);
    // Cancelling must send nothing: no message is queued for it, and the second click below starts
    // from the beginning.
    Responder().ExpectForm("TSerialsReplacePatronForm", ui::mrCancel);
    window->ReplaceBtnClick();
    Responder().ExpectForm("TSerialsReplacePatronForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TSerialsReplacePatronForm&>(form);
        dialog.PatronDataEdit->SetText("NOBODY");
        dialog.OKBtnClick();
    });
    // The text comes from the server's diagnostic, as the dialog itself accepts any barcode that
    // is not empty.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "There is no patron with the barcode NOBODY");
    window->ReplaceBtnClick();
    EXPECT_EQ(Stored(demo_.Listed), (std::vector<int64_t>{demo_.WithPhone, demo_.WithoutPhone, demo_.TwoAddresses}));
    // These lists were not read again; after a refusal ResetForm shows the record already held.
    // The mode and the enabled state below show that the window can be used for another try.
    EXPECT_EQ(window->GetRoutingLists()->GetCount(), 1);
    EXPECT_EQ(window->GetFormMode(), TPatronRoutingForm::doNone);
    EXPECT_TRUE(window->GetEnabled());
    window->Close();
}

}  // namespace
}  // namespace halvex
