// "Holdings Routing List" over the real connection to the stand-in's demo
// routing serial: an empty list built by barcode (the address with first
// indicator "1" after one with "2"), a duplicate patron, the third patron
// dragged first and saved, the last entry deleted and saved, a save the
// server refuses while closing, and a holdings number that is no number.
#include "client/acqz/serials/serials_routing_form.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "client/acqz/serials/routing_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/serials/ser_issues.h"
#include "components/halvex_grid.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_routing.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;

// Runs each test's window against a desk made anew by SetUp, so what one test stores or deletes is
// not carried into the next. The helpers drive the window as a user would, while Stored gives the
// list to compare with what the window shows.
class SerialsRoutingLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<routing_testing::TRoutingDesk>();
        ASSERT_TRUE(desk_->Session->IsInitialized());
        demo_ = desk_->Demo;
    }
    // The desk goes before the base class ends its part, the reverse of SetUp, because the window
    // and its connection were built on top of both.
    void TearDown() override
    {
        desk_.reset();
        TUiTest::TearDown();
    }
    TPartialPtr<TMARCRec> Holdings(int64_t id) { return desk_->Holdings(id); }
    // A holdings record that is not found is noted as a failure and gives null, so each caller
    // checks the pointer with ASSERT_NE before using it. The text "7" is the bib id that the
    // window later reports as the number 7.
    TSerialsRoutingForm* Open(int64_t holdings)
    {
        TPartialPtr<TMARCRec> record = Holdings(holdings);
        EXPECT_TRUE(record);
        if (!record) return nullptr;
        return TSerialsRoutingForm::ShowForHoldings(&desk_->Connection(), *record, "7");
    }
    // The New Patron dialog of the window, answered with a barcode.
    void AddByBarcode(TSerialsRoutingForm& window, const std::string& barcode)
    {
        // The click hands back no pointer, so the dialog is looked for among the components the
        // window owns. An ASSERT here leaves only this helper, and the calling test goes on; that
        // is why the tests check the list count after the call.
        window.AddPatronBtnClick();
        TSerialsAddPatronForm* dialog = nullptr;
        for (int i = 0; i < window.GetComponentCount(); ++i)
            if ((dialog = dynamic_cast<TSerialsAddPatronForm*>(window.GetComponent(i)))) break;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetHoldingsId(), window.GetRoutingList()->GetHoldingsId());
        dialog->BarcodeEdit->SetText(barcode);
        dialog->OKBtnClick();
    }
    std::vector<int64_t> Stored(int64_t holdings) { return desk_->Stored(holdings); }
    // Grid rows of patrons count from 1, so list item 0 is found in row 1 and the loop runs up to
    // and including the count.
    std::vector<std::string> Names(TSerialsRoutingForm& window)
    {
        std::vector<std::string> names;
        for (int row = 1; row <= window.GetRoutingList()->GetCount(); ++row)
            names.push_back(window.CellText(TSerialsRoutingForm::kName, row));
        return names;
    }

    std::unique_ptr<routing_testing::TRoutingDesk> desk_;
    server::TDemoRoutingLists demo_;
};

TEST_F(SerialsRoutingLoopbackTest, AnEmptyListIsBuiltByBarcodeAndSaved)
{
    TSerialsRoutingForm* window = Open(demo_.Unlisted);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption().rfind("Holdings Routing List", 0), 0u);
    // An empty list still shows two grid rows, while three patrons give four. The row count alone
    // therefore does not prove that the list is empty, and the list's own count is checked as
    // well.
    EXPECT_EQ(window->RoutingHalvexGrid->GetRowCount(), 2);
    EXPECT_EQ(window->GetRoutingList()->GetCount(), 0);
    EXPECT_EQ(window->GetRoutingList()->GetHoldingsId(), demo_.Unlisted);
    EXPECT_EQ(window->GetRoutingList()->GetBibId(), 7);
    for (ui::TButton* off : {window->DeletePatronBtn, window->DeleteListBtn, window->SaveBtn})
        EXPECT_FALSE(off->GetEnabled()) << off->GetName();
    EXPECT_TRUE(window->RefreshBtn->GetEnabled());

    // Cleo's work address ("2") comes first; her home address ("1") is taken.
    AddByBarcode(*window, demo_.TwoAddressesBarcode);
    // This has to be an ASSERT, as the next line reads item 0.
    ASSERT_EQ(window->GetRoutingList()->GetCount(), 1);
    EXPECT_EQ(window->GetRoutingList()->GetItem(0)->GetPatronId(), demo_.TwoAddresses);
    EXPECT_EQ(window->CellText(TSerialsRoutingForm::kPriority, 1), "1");
    EXPECT_EQ(window->CellText(TSerialsRoutingForm::kName, 1), "Routing, Cleo");
    EXPECT_EQ(window->CellText(TSerialsRoutingForm::kAddress, 1), "1 Routing, Cleo Street");
    EXPECT_EQ(window->CellText(TSerialsRoutingForm::kPhone, 1), "5550103");
    EXPECT_EQ(window->CellText(TSerialsRoutingForm::kType, 1), "A");
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(window->SaveBtn->GetEnabled());
    // Refresh is on while nothing is changed and off once something is, the opposite of Save.
    EXPECT_FALSE(window->RefreshBtn->GetEnabled());
    EXPECT_TRUE(window->DeletePatronBtn->GetEnabled());

    // The expected message is set up before the call that raises it, because the box is answered
    // while that call is still running.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "The patron already exists in the routing list.");
    AddByBarcode(*window, demo_.TwoAddressesBarcode);
    EXPECT_EQ(window->GetRoutingList()->GetCount(), 1);

    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "The routing list has been saved.");
    window->SaveBtnClick();
    // Compares what is stored, not what the window shows, so a save that only cleared the modified
    // mark would fail here.
    EXPECT_EQ(Stored(demo_.Unlisted), (std::vector<int64_t>{demo_.TwoAddresses}));
    EXPECT_FALSE(window->IsModified());
    // The save reloaded the list from the server.
    EXPECT_EQ(window->TitleInfoLabel->GetCaption(), "Routing monthly.");
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Routing, Cleo"}));
    window->Close();
}

TEST_F(SerialsRoutingLoopbackTest, TheThirdRowDraggedFirstIsSavedInTheNewOrder)
{
    TSerialsRoutingForm* window = Open(demo_.Listed);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TitleInfoLabel->GetCaption(), "Routing monthly.");
    EXPECT_EQ(window->CopyNumberInfoLabel->GetCaption(), "1");
    EXPECT_FALSE(window->LocationInfoLabel->GetCaption().empty());
    EXPECT_EQ(window->PublicNoteInfoLabel->GetCaption(), "Pass on within three days");
    EXPECT_EQ(window->NonPublicNoteInfoLabel->GetCaption(), "Staff copy: keep the covers");
    EXPECT_EQ(window->RoutingHalvexGrid->GetRowCount(), 4);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Routing, Ada", "Routing, Ben", "Routing, Cleo"}));
    // Row 2 is the patron without a phone number, whose cell stays empty.
    EXPECT_EQ(window->CellText(TSerialsRoutingForm::kPhone, 2), "");
    EXPECT_TRUE(window->DeleteListBtn->GetEnabled());

    // From and to are grid rows counted from 1. The row is taken out and put in, not swapped: Ada,
    // Ben, Cleo becomes Cleo, Ada, Ben, where a swap of rows 3 and 1 would give Cleo, Ben, Ada.
    window->RoutingHalvexGridRowMoved(3, 1);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Routing, Cleo", "Routing, Ada", "Routing, Ben"}));
    // The priority follows the place in the list and does not travel with the patron: Cleo had 3
    // before the move and now has 1.
    EXPECT_EQ(window->CellText(TSerialsRoutingForm::kPriority, 1), "1");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "The routing list has been saved.");
    // Saves through the menu item, so that its link to the save is covered besides the button's.
    window->SaveMenuItem->Click();
    EXPECT_EQ(Stored(demo_.Listed), (std::vector<int64_t>{demo_.TwoAddresses, demo_.WithPhone, demo_.WithoutPhone}));

    // After a save nothing is left to send, and a further one ends in this message instead of a
    // request.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "There are no changes to save.");
    window->SaveBtnClick();
    window->Close();
}

TEST_F(SerialsRoutingLoopbackTest, TheLastEntryDeletedSavesAnEmptyList)
{
    TSerialsRoutingForm* window = Open(demo_.Shared);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetRoutingList()->GetCount(), 2);
    // Deleting works on the grid's current row, so the row is set before each call: first row 2,
    // then row 1 for the one patron left.
    window->RoutingHalvexGrid->SetRow(2);
    window->DeletePatronBtnClick();
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Routing, Ada"}));
    EXPECT_TRUE(window->DeletePatronBtn->GetEnabled());
    window->RoutingHalvexGrid->SetRow(1);
    window->DeletePatronBtnClick();
    EXPECT_EQ(window->GetRoutingList()->GetCount(), 0);
    EXPECT_EQ(window->RoutingHalvexGrid->GetRowCount(), 2);
    EXPECT_FALSE(window->DeletePatronBtn->GetEnabled());
    EXPECT_FALSE(window->DeleteListBtn->GetEnabled());
    // A list emptied by deleting counts as changed, unlike one that was empty when loaded. Without
    // this mark the save below would send nothing and the old entries would stay stored.
    EXPECT_TRUE(window->IsModified());
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "The routing list has been saved.");
    window->SaveBtnClick();
    EXPECT_TRUE(Stored(demo_.Shared).empty());
    // The other list of the shared patron is untouched.
    EXPECT_EQ(Stored(demo_.Listed).size(), 3u);
    window->Close();
}

TEST_F(SerialsRoutingLoopbackTest, ARefusedSaveWhileClosingKeepsTheWindowAndItsChanges)
{
    TSerialsRoutingForm* window = Open(demo_.Unlisted);
    ASSERT_NE(window, nullptr);
    AddByBarcode(*window, demo_.SpareBarcode);
    ASSERT_EQ(window->GetRoutingList()->GetCount(), 1);
    // The patron leaves the desk's patrons before the list is saved.
    desk_->Server.Catalogue().WithDatabase([&](sqlite3* db) {
        // The row is removed directly in the database, so the window still holds the patron and
        // only the server can find out, when the list is saved.
        server::TStatement(db, "DELETE FROM patrons WHERE id = ?").Bind(1, demo_.Spare).Run();
    });
    // Two boxes come out of the one Close, in this order: the question, answered with Yes, then
    // the server's refusal.
    Responder().ExpectMessage(mrYes, ui::TMsgDlgType::mtInformation,
                              "Do you want to save the changes made to the routing list?");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtWarning, "There is no patron " + std::to_string(demo_.Spare));
    window->Close();
    // The window is read again below, which is only allowed while it has not been released, hence
    // ASSERT and not EXPECT.
    ASSERT_FALSE(window->IsReleased());
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->GetRoutingList()->GetCount(), 1);
    EXPECT_TRUE(Stored(demo_.Unlisted).empty());
    // No closes without saving.
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation,
                              "Do you want to save the changes made to the routing list?");
    window->Close();
    // The window has been closed by now, so only the stored list is looked at.
    EXPECT_TRUE(Stored(demo_.Unlisted).empty());
}

TEST_F(SerialsRoutingLoopbackTest, AHoldingsNumberThatIsNoNumberIsRefusedBeforeSending)
{
    TPartialPtr<TMARCRec> record = Holdings(demo_.Listed);
    ASSERT_TRUE(record);
    auto* window = new TSerialsRoutingForm(&ui::Application());
    // The connection has to be in place before OpenRoutingList, which loads the list.
    window->SetConnection(&desk_->Connection());
    // With the "x" in front the control number no longer reads as a number, which makes HoldingsId
    // give -1.
    record->FindTag(1, 0)->SetData("x" + std::to_string(demo_.Listed));
    window->OpenRoutingList(std::move(record), "7");
    ASSERT_FALSE(window->IsReleased());
    EXPECT_EQ(window->GetRoutingList()->GetCount(), 0);
    // The patron is added directly, since the button's way is refused for this record, as the end
    // of the test shows. The change also makes the window ask about saving when it closes.
    window->AddPatron("77", "Someone", "", "", "A");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "The holdings record is corrupt.");
    window->SaveBtnClick();
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "The holdings record is corrupt.");
    window->AddPatronBtnClick();
    EXPECT_EQ(Stored(demo_.Listed).size(), 3u);
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation,
                              "Do you want to save the changes made to the routing list?");
    window->Close();
}

}  // namespace
}  // namespace halvex
