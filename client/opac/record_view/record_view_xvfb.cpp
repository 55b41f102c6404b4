// The View Record window on a real X server (run under xvfb-run) over the
// stand-in server: screenshots of a bibliographic and an authority record,
// and paging, the tabs, copying a field and closing by keyboard alone with
// real key events.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/acqz/acqz_modules.h"
#include "client/shell/data_modules.h"
#include "client/protocol/cat/extended_services.h"
#include "client/opac/opac_windows.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_test_support.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/authority_store.h"
#include "server/demo_data.h"
#include "server/catalogue/opac_record_extras.h"
#include "server/test_passwords.h"
#include "server/iso_record.h"
#include "server/catalogue/linked_records.h"
#include "client/cat/linked/linked_record.h"
#include "server/server_test_support.h"
#include "client/opac/record_view/record_view_xvfb_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;
using opac_test::TRealRecordViewTest;

// Drives the shared record view form with real windows, mostly on the fixture's server and
// session. The screenshot tests hand the form a search manager with SetSearch, wait until the
// window is up, check what it shows and save a picture. The keyboard tests first build a
// TKeyScript, in which keys are followed by the state or focus they must lead to, then run it with
// Start and Finish.
class RecordViewScreenshot : public TRealRecordViewTest {};

// One form serves both records. The second SetSearch changes the manager under the window already
// on screen, so the authority checks also cover the switch away from a bibliographic record.
TEST_F(RecordViewScreenshot, ABibliographicAndAnAuthorityRecord)
{
    auto manager = Titles();
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    form->SetSearch(manager, 1, false);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    Save(*form, "record_view_bibliographic.png");

    // An authority record of the catalogue, found by its number.
    server::TIsoRecord authority;
    // The z at offset 6 of the leader is MARC's record type for authority data.
    authority.Leader = "00000nz  a2200000n  4500";
    authority.Fields.push_back({"001", "hxauth0001"});
    authority.Fields.push_back({"008", "061215n| azannaabn          |a aaa      "});
    authority.Fields.push_back({"100", server::DataField("1 ", {{'a', "Brandt, Helena,"}, {'d', "1950-"}})});
    authority.Fields.push_back({"400", server::DataField("1 ", {{'a', "Brandt, H."}})});
    authority.Fields.push_back({"670", server::DataField("  ", {{'a', "Demo authority record."}})});
    ASSERT_EQ(server_.Catalogue().LoadRecords(server::BuildIso(authority)), 1);
    // The last entry is taken as the record just loaded, and the first half of the pair is the
    // number the term search is given.
    const auto authorities = server::AuthorityRecords(server_.Catalogue());
    ASSERT_FALSE(authorities.empty());
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()), "DEFAULT", 1, 12101,
                                               std::to_string(authorities.back().first));
    auto authorityManager = TTitlesSearchManager::Create(std::move(search), false, -1);
    // Fetching the record here ends the test on a failed search before the form is given the
    // manager.
    ASSERT_NE(authorityManager->GetMARCRecord(1), nullptr);
    form->SetSearch(authorityManager, 1, false);
    ASSERT_NE(form->GetCurrentMARCRecord(), nullptr);
    EXPECT_TRUE(form->GetCurrentMARCRecord()->IsAuthority());
    // Nothing in the test chooses a page, so the MARC tab is the form's own choice for this
    // record.
    EXPECT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpMARC);
    EXPECT_FALSE(form->RequestBibButton->GetVisible());
    EXPECT_FALSE(form->AddItemButton->GetVisible());
    EXPECT_FALSE(form->RefreshButton->GetEnabled());
    ui::testing::ProcessEvents();
    // The leader's row keeps its "LDR" whole beside the tree's indent of
    // about 20 pixels and the cell's margins.
    ui::TBitmap measure(1, 1);
    // The bitmap is only there for its canvas. The text has to be measured in the tree's own font
    // for the width to be comparable.
    measure.GetCanvas().SetFont(form->MARCTree->GetFont());
    EXPECT_EQ(form->MARCText(0, 0), "LDR");
    // The 20 is the indent and the 8 the margins: if "LDR" measured 25 pixels, the column would
    // have to be at least 53 wide.
    EXPECT_GE(form->MARCTree->GetColumn(0).Width, measure.GetCanvas().TextWidth("LDR") + 20 + 8);
    Save(*form, "record_view_authority.png");
}

// The customer's title: its boxes on the Shipment tab with their status
// texts, from the program's code tables.
class RecordViewShipmentScreenshot : public TRealRecordViewTest {
protected:
    // Passes false for the synthetic titles, since the test finds its one title by number.
    RecordViewShipmentScreenshot() : TRealRecordViewTest(false) {}
    // Keeps the title's number for the test and adds the user dora, under whom the test opens a
    // second session. Both have to be in place before the test body runs.
    void BeforeLogIn() override
    {
        demoTitle_ = server::AddDemoRecordViewTitles(server_.Catalogue());
        server_.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    // The order matters. The code texts are emptied while the string modules still exist, then the
    // modules are freed and the globals that pointed to them cleared, so that a later test finds
    // no dangling pointer. The customer's session ends before the base class tears down the rest.
    // The null checks cover a test that stopped before it created the modules.
    void TearDown() override
    {
        SetQelCodeTexts({});
        if (shipmentTexts_) ui::TComponent::Free(shipmentTexts_);
        if (circularTexts_) ui::TComponent::Free(circularTexts_);
        QelShipmentStrings = nullptr;
        QelCircularStrings = nullptr;
        customer_.reset();
        TRealRecordViewTest::TearDown();
    }
    int64_t demoTitle_ = -1;
    // This and the next pointer name the same objects as the two globals; they are kept here so
    // that TearDown can free them.
    TQelCircularStrings* circularTexts_ = nullptr;
    TQelShipmentStrings* shipmentTexts_ = nullptr;
    std::unique_ptr<opac_test::TOPACSession> customer_;
};

TEST_F(RecordViewShipmentScreenshot, ATitlesBoxesWithTheirStatuses)
{
    circularTexts_ = QelCircularStrings = ui::Create<TQelCircularStrings>(&ui::Application());
    shipmentTexts_ = QelShipmentStrings = ui::Create<TQelShipmentStrings>(&ui::Application());
    // Called once both modules exist and the globals point to them.
    InstallQelCodeTexts();
    // The search below runs over dora's own connection, not over the fixture's session_, so the
    // form shows what a customer is sent.
    customer_ = std::make_unique<opac_test::TOPACSession>(server_.Port(), "dora", "reasons");
    ASSERT_TRUE(customer_->IsInitialized());
    auto manager =
        TTitlesSearchManager::Create(record_view_test::GRS1TitleSearch(customer_->Connection(), demoTitle_), false, -1);
    ASSERT_NE(manager->GetMARCRecord(1), nullptr);
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    form->SetSearch(manager, 1, false);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    form->RecordViewPage->SetActivePage(form->ShipmentSheet);
    ui::testing::ProcessEvents();
    // Row 0, column 4 is the first box's status, shown as a word and not as a code.
    EXPECT_EQ(form->ShipmentText(0, 4), "Shipped");
    // Every box id fits its column, with room for the cell's margins.
    ui::TBitmap measure(1, 1);
    measure.GetCanvas().SetFont(form->ShipmentTree->GetFont());
    // With an empty tree the loop below would check nothing and still pass.
    ASSERT_GT(form->ShipmentTree->GetRootNodeCount(), 0);
    for (int i = 0; i < form->ShipmentTree->GetRootNodeCount(); ++i)
        EXPECT_GE(form->ShipmentTree->GetColumn(0).Width, measure.GetCanvas().TextWidth(form->ShipmentText(i, 0)) + 8)
            << form->ShipmentText(i, 0);
    Save(*form, "record_view_shipment.png");
}

class RecordViewKeyboard : public TRealRecordViewTest {};

// Two scripts run in turn, the first from the list into the record view, the second inside it.
// Between them the test moves the focus by code to count Tab presses, then sets the page and focus
// that the second script starts from.
TEST_F(RecordViewKeyboard, PagesWalksTheTabsCopiesAFieldAndCloses)
{
    TOPACResultSetForm* list = TOPACResultSetForm::Open();
    list->ShowManager(Titles());
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    // From the list by keyboard: Down puts the second title on top, Enter
    // opens it, wherever the list's focus rests.
    {
        TKeyScript open;
        // The last wait tests Shared() for null first, because the form may not exist until Return
        // has been handled. Position 2 then shows that the list opened the title on top and not
        // its first one.
        open.WaitForWindow("List of Titles")
            // The focus rests on the first button; Enter is still the list's.
            .ExpectFocus("SortBtn")
            .Keys("Down")
            .WaitFor("the second title on top", [list] { return list->ResultScrollBar->GetPosition() == 2; })
            .Keys("Return")
            .WaitFor("the second title open",
                     [] { return TOPACRecordViewForm::Shared() && TOPACRecordViewForm::Shared()->GetPosition() == 2; });
        open.Start();
        open.Finish();
    }
    TOPACRecordViewForm* form = TOPACRecordViewForm::Shared();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // How many Tab presses lead from the MARC tab's tree to "Close".
    form->RecordViewPage->SetActivePageIndex(rvpMARC);
    form->MARCTree->SetFocus();
    // The focus may arrive only after some events, so up to 200 rounds are processed. The
    // assertion that follows tells success from running out of rounds.
    for (int i = 0; i < 200 && ui::testing::FocusedControl() != form->MARCTree; ++i) ui::testing::ProcessEvents();
    ASSERT_EQ(ui::testing::FocusedControl(), form->MARCTree);
    std::string tabs;
    // The bound of 20 ends the walk if the tab order does not reach Close. One word is added for
    // each step, so three steps give "Tab Tab Tab", which the second script sends as real keys.
    for (int i = 0; i < 20 && ui::testing::FocusedControl() != form->CloseButton; ++i) {
        form->SelectNext(ui::testing::FocusedControl(), true);
        ui::testing::ProcessEvents();
        tabs += tabs.empty() ? "Tab" : " Tab";
    }
    ASSERT_EQ(ui::testing::FocusedControl(), form->CloseButton);
    // The second script relies on this start: the Items page in front and the focus on Close,
    // outside the tabs.
    form->RecordViewPage->SetActivePageIndex(rvpItems);
    form->CloseButton->SetFocus();
    ui::testing::ProcessEvents();
    // Makes a condition bound to one page index, so that a wait can be written as page(rvpFull).
    const auto page = [form](int index) {
        return [form, index] { return form->RecordViewPage->GetActivePageIndex() == index; };
    };
    // A wait in the script writes to this string by reference, so it has to outlive the script's
    // run.
    std::string copied;
    // The first Ctrl+Tab from Close already turns the page.
    int afterItems = rvpItems;
    // Walks round the ring of pages to the next visible one. With six pages and Items at index 3,
    // the order would be 4, 5, 0, 1, 2; the loop stops at the first visible page because
    // afterItems has then changed.
    for (int i = 1; i < rvpPageCount && afterItems == rvpItems; ++i)
        if (form->VisiblePages()[static_cast<size_t>((rvpItems + i) % rvpPageCount)])
            afterItems = (rvpItems + i) % rvpPageCount;
    // If no other page were visible, Ctrl+Tab would have nowhere to go and the wait for a page
    // turn would have no target.
    ASSERT_NE(afterItems, rvpItems);
    TKeyScript script;
    // Begins at title 2, where the first script left the form. Next leads to position 3, which the
    // label shows as position and number of hits, and Prior leads back.
    script.WaitForWindow("View Bibliographic Record")
        .Keys("Next")
        .WaitFor("the third title", [form] { return form->BiblioPositionLabel->GetCaption() == "3 / 2600"; })
        .Keys("Prior")
        .WaitFor("the second title again", [form] { return form->GetPosition() == 2; })
        .Keys("ctrl+Tab")
        .WaitFor("the page after Items, the focus on the tabs",
                 [form, afterItems] {
                     return ui::testing::FocusedControl() == form->RecordViewPage &&
                            form->RecordViewPage->GetActivePageIndex() == afterItems;
                 })
        .Keys("ctrl+shift+Tab")
        .WaitFor("the Items tab again", page(rvpItems))
        .Keys("Left")
        .WaitFor("the Full tab", page(rvpFull))
        .Keys("Right")
        .WaitFor("the Items tab", page(rvpItems));
    // Visibility is read while the script is being built. Holdings gets a step of its own only if
    // it is shown; in both cases the next Right is expected to reach MARC.
    if (form->VisiblePages()[rvpHoldings]) script.Keys("Right").WaitFor("the Holdings tab", page(rvpHoldings));
    // From the tabs Ctrl+Tab turns the pages on, Ctrl+Shift+Tab back.
    int afterMARC = rvpMARC;
    const auto shown = form->VisiblePages();
    // The same ring walk as for Items, this time starting from MARC.
    for (int i = 1; i < rvpPageCount && afterMARC == rvpMARC; ++i)
        if (shown[static_cast<size_t>((rvpMARC + i) % rvpPageCount)]) afterMARC = (rvpMARC + i) % rvpPageCount;
    // Tab has to leave the tabs for the tree before Down is sent, so that it selects a row there,
    // and a row has to be selected before Ctrl+C has something to copy.
    script.Keys("Right")
        .WaitFor("the MARC tab", page(rvpMARC))
        .Keys("ctrl+Tab")
        .WaitFor("the page after MARC", page(afterMARC))
        .Keys("ctrl+shift+Tab")
        .WaitFor("the MARC tab again", page(rvpMARC))
        .Keys("Tab")
        .ExpectFocus("MARCTree")
        .Keys("Down")
        .WaitFor("a field row selected", [form] { return !form->MARCTree->GetSelectedNodes().empty(); })
        .Keys("ctrl+c")
        .WaitFor("the field on the clipboard",
                 [form, &copied] {
                     // The selection is checked before front() is used on it. The text from column
                     // 3 must not be empty either, since an empty cell would match an empty
                     // clipboard and end the wait too early.
                     const auto selected = form->MARCTree->GetSelectedNodes();
                     if (selected.empty()) return false;
                     copied = form->MARCText(selected.front()->Index(), 3);
                     return !copied.empty() && ui::GetClipboardText() == copied;
                 })
        .Keys(tabs)
        .WaitFor("the focus on Close", [form] { return ui::testing::FocusedControl() == form->CloseButton; })
        .Keys("space")
        .WaitFor("the window closed", [] { return TOPACRecordViewForm::Shared() == nullptr; });
    // The last step closes the window, so its wait asks Shared() instead of using form, and form
    // is not touched after Finish.
    script.Start();
    script.Finish();
}

// The linked-record tree: a screenshot of a work's group opened from one of
// its manifestations, and a walk through a parent's children and gap rows by
// keyboard that ends by masking a child.
class RecordViewTreeScreenshot : public TRealRecordViewTest {};

// The record opened lies two levels below the work: the work's second child, then that one's first
// child. The tree still has to reach up to the whole group.
TEST_F(RecordViewTreeScreenshot, AWorkWithItsExpressionsAndManifestations)
{
    RegisterLinkedRecordClasses();
    const int64_t work = server::AddDemoLinkedRecords(server_.Catalogue()).first;
    // With at(), a missing child raises an exception instead of reading past the end.
    const int64_t english = server::ChildrenOf(server_.Catalogue(), work).at(1);
    const int64_t manifestation = server::ChildrenOf(server_.Catalogue(), english).at(0);
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()), "", 1, 12101,
                                               std::to_string(manifestation));
    auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
    ASSERT_NE(manager->GetMARCRecord(1), nullptr);
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    form->SetSearch(manager, 1, false);
    // The panel is already decided by SetSearch, before the window has been shown.
    ASSERT_TRUE(form->TreePanelShown());
    form->LinkedBibStringTree->FullExpand();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::ProcessEvents();
    Save(*form, "record_view_tree.png");
}

class RecordViewTreeKeyboard : public TRealRecordViewTest {};

// The children's numbers follow the parent's. If the parent were 100, the form would open on 101;
// Down reaches the gap row, Right opens it, two more Downs show 102 and 103, and 103 is the one
// masked.
TEST_F(RecordViewTreeKeyboard, DownThroughTheNodesIntoAGapRowAndMaskTheChild)
{
    RegisterLinkedRecordClasses();
    const int64_t parent = server::AddDemoGapRecords(server_.Catalogue()).first;
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()), "", 1, 12101,
                                               std::to_string(parent + 1));
    auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
    ASSERT_NE(manager->GetMARCRecord(1), nullptr);
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    form->SetSearch(manager, 1, false);
    ASSERT_TRUE(form->TreePanelShown());
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Compares the number of the record on the tabs, not the tree's focused node, so the wait ends
    // only when the tabs have followed the tree. No record counts as not there yet.
    const auto shown = [form](int64_t id) {
        return [form, id] {
            TMARCRec* record = form->GetCurrentMARCRecord();
            return record && std::to_string(id) == TMARCGeneralAdapter::GetControlNumber(record);
        };
    };
    // A focused row without a linked node gives false, so the wait simply goes on.
    const auto onGap = [form] {
        TLinkedTreeNode* node = TOPACRecordViewForm::LinkedNodeOf(form->LinkedBibStringTree->GetFocusedNode());
        return node && node->Data.IsGap;
    };
    // The focus in the tree, on the shown child.
    form->LinkedBibStringTree->SetFocus();
    // Lets the focus change take effect before the script checks it.
    ui::testing::ProcessEvents();
    TKeyScript script;
    // After Ctrl+Tab the wait accepts a page other than Full, without naming which one. The last
    // wait reads the masked state from the server's catalogue, so a ticked box alone does not
    // satisfy it.
    script.WaitForWindow("View Bibliographic Record")
        .ExpectFocus("LinkedBibStringTree")
        .Keys("Down")
        .WaitFor("the gap row", onGap)
        .Keys("Right")
        .WaitFor("the gap row open",
                 [form] { return form->LinkedBibStringTree->GetExpanded(form->LinkedBibStringTree->GetFocusedNode()); })
        .Keys("Down")
        .WaitFor("child 2 on the tabs", shown(parent + 2))
        .Keys("Down")
        .WaitFor("child 3 on the tabs", shown(parent + 3))
        // The child's record opens on Full; Ctrl+Tab turns to the next page
        // and Ctrl+Shift+Tab back, with the focus on the tabs.
        .Keys("ctrl+Tab")
        .WaitFor("the next page, the focus on the tabs",
                 [form] {
                     return ui::testing::FocusedControl() == form->RecordViewPage &&
                            form->RecordViewPage->GetActivePageIndex() != rvpFull;
                 })
        .Keys("ctrl+shift+Tab")
        .WaitFor("the Full tab again", [form] { return form->RecordViewPage->GetActivePageIndex() == rvpFull; })
        // Tab goes through the grid to "Masked".
        .Keys("Tab")
        .ExpectFocus("FullGrid")
        .Keys("Tab")
        .ExpectFocus("MaskedCheckBox")
        .Keys("space")
        .WaitFor("child 3 masked on the server",
                 [this, parent] { return server_.Catalogue().GetCopies(parent + 3).Masked; });
    script.Start();
    script.Finish();
    // The server's state was awaited above; this adds that the box agrees with it.
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
}

}  // namespace
}  // namespace halvex
