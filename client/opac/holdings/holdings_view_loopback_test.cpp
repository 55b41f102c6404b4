// The holdings view and the holdings list over the stand-in server on
// loopback: the demo serial's holdings records with their statements,
// items and fields; masking (also refused while another client holds the
// record, and not offered to the clerk), requests, relinking, a record in a
// state, the guest's restrictions, and an ASN's list fetched 15 at a time.

#include <gtest/gtest.h>

#include "client/output/export/export_records.h"
#include "client/output/record_output_test_support.h"
#include "client/opac/holdings/holdings_link_test_support.h"
#include "client/opac/holdings/holdings_test_support.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/shell/halvex_form.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "components/multi_column_list_box.h"
#include "client/protocol/records/typed_tags.h"
#include "server/serials/archive_levels.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"

namespace halvex::holdings_test {
namespace {

// Adds two lookups that read the server's catalogue directly, so a test can compare what the
// server holds with what the window shows. Both go through the copies of the demo serial, so the
// holdings of another title would come back as unmasked and without items.
class HoldingsViewLoopback : public THoldingsLoopbackTest {
protected:
    bool ServerMasked(int64_t holdings)
    {
        // An id that is not among the serial's holdings also gives false, so a test that expects
        // false should use a record known to belong to the demo serial.
        for (const server::THoldingsCopy& copy : server_->Catalogue().GetCopies(demo_.Serial).Holdings)
            if (copy.Id == holdings) return copy.Masked;
        return false;
    }
    int ServerItemsOf(int64_t holdings)
    {
        int count = 0;
        // The comparison adds 1 for an item linked to the holdings record and 0 for the rest. An
        // item counts under the holdings record it is linked to now, so a relink moves it from one
        // count to the other.
        for (const server::TItemCopy& item : server_->Catalogue().GetCopies(demo_.Serial).Items)
            count += item.Holdings == holdings;
        return count;
    }
};

TEST_F(HoldingsViewLoopback, TheHoldingsRecordOpensOnItsItemsWithItsStatementAndFields)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(form->ViewHoldingsRecordPageControl->GetActivePage(), form->ItemsTabSheet);
    EXPECT_EQ(form->ItemFrame->ItemsListView->GetItems().GetCount(), 3);
    EXPECT_EQ(form->ItemFrame->TotalItemsCountLabel->GetCaption(), "3");
    // The librarian's institution codes are expanded; the compressible 863s
    // of link 2 give way to their 866, the one that is not published is left out.
    EXPECT_EQ(StatementLines(*form),
              (std::vector<std::string>{"1-4 2020-2023",
                                        "Halvex City Library\r\n      v.5-6 (2024-2025) -- v.6 incomplete", " ",
                                        "Supplements", "Special issue (2022)", "1-2", " ", "Indexes",
                                        "1 2020-2023"}));
    // The MARC page: the leader and one row per field.
    EXPECT_EQ(form->RecordTree->GetRootNodeCount(), form->GetHoldingsRecord()->GetTagCount() + 1);
    EXPECT_TRUE(form->MARCTabSheet->GetTabVisible());
    // The Full page's labelled display holds the title's record.
    bool titleShown = false;
    // The row of the title is not fixed, so the whole value column is scanned. Cells may be empty
    // or null and are tested for that before they are read as text; once set, the flag survives
    // the rows that follow.
    for (int row = 0; row < form->FullGrid->GetRowCount(); ++row) {
        TVariant data;
        form->FullGrid->GetValue(1, row, data);
        titleShown = titleShown || (!data.IsEmpty() && !data.IsNull() &&
                                    data.AsString().find("Holdings quarterly review") != std::string::npos);
    }
    EXPECT_TRUE(titleShown);
    // The location by its name, as every other window names it.
    std::string location = "(no row)";
    // The starting value "(no row)" keeps two failures apart: it stays when no row is labelled
    // "Location:", while a labelled row without a value leaves an empty string.
    for (int row = 0; row < form->FullGrid->GetRowCount(); ++row) {
        TVariant label, data;
        form->FullGrid->GetValue(0, row, label);
        form->FullGrid->GetValue(1, row, data);
        if (!label.IsEmpty() && !label.IsNull() && label.AsString() == "Location:")
            location = data.IsEmpty() || data.IsNull() ? std::string() : data.AsString();
    }
    EXPECT_EQ(location, "Main Library");
    EXPECT_TRUE(form->MaskedCheckBox->GetVisible());
    EXPECT_TRUE(form->MaskedCheckBox->GetEnabled());
    EXPECT_TRUE(form->EditBtn->GetEnabled());
    EXPECT_TRUE(form->AddItemBtn->GetEnabled());
    EXPECT_FALSE(form->StackRequestButton->GetEnabled());  // not a closed stack
    EXPECT_EQ(form->RecordStateLabel->GetCaption(), "");
    form->EditBtnClick();
    // Comparing with a list of one entry checks the record's number and also that a single click
    // opened the editor once.
    EXPECT_EQ(services_->Edited, std::vector<std::string>{std::to_string(demo_.Main)});

    // The item list's brief display: the title, then the holdings record;
    // Copy takes the current row's data.
    TPersistentGrid& brief = *form->ItemFrame->ItemsBriefGrid;
    // The value -1 means not found and also keeps the loop running, so the first match ends it.
    // rfind with position 0 is a prefix test: a cell with the title further inside does not count.
    // The assertion after the loop keeps -1 from reaching SetRow.
    int titleRow = -1;
    for (int row = 0; row < brief.GetRowCount() && titleRow < 0; ++row) {
        TVariant data;
        brief.GetValue(1, row, data);
        if (!data.IsEmpty() && !data.IsNull() && data.AsString().rfind("Holdings quarterly review.", 0) == 0)
            titleRow = row;
    }
    ASSERT_GE(titleRow, 0);
    brief.SetRow(titleRow);
    // The clipboard outlives a single copy, so it is emptied first; otherwise text left from
    // earlier could satisfy the check even if CopyBriefLine did nothing.
    ui::SetClipboardText("");
    form->ItemFrame->CopyBriefLine();
    EXPECT_EQ(ui::GetClipboardText(), "Holdings quarterly review.");
}

// The window opens under the main window's strip of menus and tool bars,
// not over it.
TEST_F(HoldingsViewLoopback, TheWindowOpensUnderTheMainWindowsStrip)
{
    const ui::TRect strip = ui::Bounds(0, 0, 1024, 140);
    SetMainStripProvider([strip] { return strip; });
    // The cascade position is shared by windows and may already have been moved down by earlier
    // ones. Starting from 0,0 makes the strip the reason for a top of 140 or more, and the old
    // position is kept to be put back.
    const ui::TPoint cascade = GetCascadePosition();
    SetCascadePosition({0, 0});
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    // The provider and the cascade position are put back before the assertion, because a failed
    // ASSERT leaves the test at once and would carry the changed settings into the tests that
    // follow.
    SetMainStripProvider(nullptr);
    SetCascadePosition(cascade);
    ASSERT_NE(form, nullptr);
    EXPECT_GE(form->GetTop(), strip.Bottom);
}

// The film archive's reel holdings name their location as the demo's
// other holdings do: by the view's list of location names.
TEST_F(HoldingsViewLoopback, AReelsHoldingsNameTheFilmArchive)
{
    // The archive's records are added to the server's catalogue before the window opens, since the
    // search has to find the reel's holdings there.
    const server::TDemoArchiveLevels archive = server::AddDemoArchiveLevels(server_->Catalogue());
    TOPACHoldingsViewForm* form = OpenHoldings(archive.ReelHoldings);
    ASSERT_NE(form, nullptr);
    // Collecting the values in a list, not keeping just one, lets the check cover how many
    // location rows there are as well as their names. A row without a value would show up as an
    // empty string.
    std::vector<std::string> locations;
    for (int row = 0; row < form->FullGrid->GetRowCount(); ++row) {
        TVariant label, data;
        form->FullGrid->GetValue(0, row, label);
        form->FullGrid->GetValue(1, row, data);
        if (!label.IsEmpty() && !label.IsNull() && label.AsString() == "Location:")
            locations.push_back(data.IsEmpty() || data.IsNull() ? std::string() : data.AsString());
    }
    // The reel's own 852 and its holdings record's.
    EXPECT_EQ(locations, (std::vector<std::string>{"Film Archive", "Film Archive"}));
}

// Print, Save and E-mail hand the holdings record over: with its items on
// the Full and Items pages, as the record alone on the MARC page.
TEST_F(HoldingsViewLoopback, TheOutputCommandsTakeTheRecordWithItsItemsOrTheRecordAlone)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    output_test::TRecordOutputScope output;
    // This call runs while the Items page, on which a record opens, is still in front; the next
    // two run after the switch to the MARC page. The order matters because the active page decides
    // what is exported, so the first recorded call is checked differently from the other two.
    form->DoOutput(30);
    form->ViewHoldingsRecordPageControl->SetActivePage(form->MARCTabSheet);
    form->DoOutput(31);
    form->DoOutput(32);
    ASSERT_EQ(output->Kinds(), (std::vector<std::string>{"print", "save", "email"}));
    EXPECT_EQ(output->Calls[0].Class, "TExportHoldingsRecord");
    // The title's record holding only this holdings record, with its items.
    TXarRecord* record = static_cast<TExportHoldingsRecord&>(*output->Calls[0].Data).GetHoldingsRecord();
    std::shared_ptr<IOPACRecord> opac = record ? record->GetInterface<IOPACRecord>() : nullptr;
    ASSERT_NE(opac, nullptr);
    ASSERT_EQ(opac->GetHoldingsCount(), 1);
    std::shared_ptr<IHoldingsRecordIterator> entries = opac->GetHoldingsIterator();
    entries->First();
    ASSERT_FALSE(entries->IsDone());
    std::shared_ptr<IHoldingsRecord> entry = entries->CurrentHoldings();
    ASSERT_NE(entry->GetMARCRecord(), nullptr);
    // The pointers are compared, so the export has to carry the very record object the window
    // shows; an equal copy would fail.
    EXPECT_EQ(entry->GetMARCRecord()->GetMARCRecord(), form->GetHoldingsRecord());
    EXPECT_EQ(entry->GetItemIterator()->GetCount(), 3);
    // Save and e-mail were both issued from the MARC page, so calls 1 and 2 are held to the same
    // result: the export class for single records, with the window's own record at index 0.
    for (int i : {1, 2}) {
        EXPECT_EQ(output->Calls[i].Class, "TExportSingleHoldingsRecords");
        EXPECT_EQ(static_cast<TExportRecords&>(*output->Calls[i].Data).GetRecord(0), form->GetHoldingsRecord());
    }
}

// The MARC page paints an 856 address as a link; a click on its data or
// Enter on its row opens it. Only web addresses go to the desktop; the main
// menu's patron activity entry is there, disabled.
TEST_F(HoldingsViewLoopback, TheMARCPageOpensAnElectronicLocationByClickOrEnter)
{
    RegisterTypedTagClasses();   // as the program does: 856 is an electronic location
    const int64_t id = holdings_link_test::AddHoldingsWithLinks(
        server_->Catalogue(), demo_.Serial, {"https://serials.example.org/hqr", "file:///etc/passwd"});
    std::vector<std::string> opened;
    // The handler collects the addresses in place of the desktop and returns true, so an opening
    // counts as successful. The list then shows both which addresses were passed on and how many.
    ui::SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    TOPACHoldingsViewForm* form = OpenHoldings(id);
    ASSERT_NE(form, nullptr);
    form->ViewHoldingsRecordPageControl->SetActivePage(form->MARCTabSheet);
    ui::testing::ProcessEvents();
    ui::TStringTree* tree = form->RecordTree;
    std::vector<ui::TVirtualNode*> links;
    ui::TVirtualNode* location = nullptr;
    // Column 0 holds the tag and column 3 the data. Rows are looked up by tag because their
    // positions depend on the other fields of the record.
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
        if (tree->GetText(node, 0) == "856") links.push_back(node);
        if (tree->GetText(node, 0) == "852") location = node;
    }
    ASSERT_EQ(links.size(), 2u);
    ASSERT_NE(location, nullptr);
    // The order of the two 856 rows is not relied on: after the swap links[0] is the web address
    // and links[1] the local file, as the steps below expect.
    if (tree->GetText(links[0], 3).find("https") == std::string::npos) std::swap(links[0], links[1]);
    // Both addresses are painted as links, the local file too; whether an address may be opened is
    // decided when it is followed, not when it is drawn. The tag column keeps the plain style, so
    // the link look belongs to the data cell.
    for (ui::TVirtualNode* link : links) {
        EXPECT_EQ(tree->GetCellStyle(link, 3).Color, ui::clBlue);
        EXPECT_TRUE(tree->GetCellStyle(link, 3).Underline);
        EXPECT_EQ(tree->GetCellStyle(link, 0), ui::TStringTreeCellStyle{});
    }
    EXPECT_EQ(tree->GetCellStyle(location, 3), ui::TStringTreeCellStyle{});

    // The row is scrolled into view before its rectangle is taken, as the click needs a point that
    // is on screen. It lands 4 pixels inside the cell's left edge at half its height, where the
    // text begins, so a short address is hit as well.
    const auto clickCell = [&](ui::TVirtualNode* node, int column) {
        tree->ScrollIntoView(node);
        const ui::TRect cell = tree->GetDisplayRect(node, column);
        ui::testing::ClickAt(tree, cell.Left + 4, (cell.Top + cell.Bottom) / 2);
    };
    // Two near misses: the link's row outside its data column, and the data column of a row that
    // is no link. Neither may open anything, so the single entry after the next click comes from
    // that click alone.
    clickCell(links[0], 1);
    clickCell(location, 3);
    EXPECT_TRUE(opened.empty());
    clickCell(links[0], 3);
    EXPECT_EQ(opened, std::vector<std::string>{"https://serials.example.org/hqr"});
    // A local file named by a record is refused with the operation message.
    tree->SetFocusedNode(links[1]);
    // Messages from earlier steps are dropped and an OK answer is prepared before the key is
    // pressed, since the refusal brings up a message that needs an answer. The count of one below
    // then belongs to this refusal.
    ui::testing::Responder().ClearMessages();
    ui::testing::Responder().ExpectMessage(ui::mrOk);
    ui::testing::PressKey(tree, ui::vk::Return);
    // The one entry is still the web address from the click above; the refused file did not reach
    // the handler.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(ui::testing::Responder().Messages().size(), 1u);
    // The handler refers to the local list of addresses, so it has to be removed before that list
    // goes out of scope.
    ui::SetShellOpenHandler(nullptr);

    ASSERT_NE(form->PatronActivityMenuItem, nullptr);
    EXPECT_EQ(form->PatronActivityMenuItem->GetCaption(), "Patron &Activity");
    EXPECT_FALSE(form->PatronActivityMenuItem->GetEnabled());
    ASSERT_NE(form->PatronActivityMenuItem->GetParent(), nullptr);
    EXPECT_EQ(form->PatronActivityMenuItem->GetParent()->GetName(), "ViewHoldingsMenu");
    // The index counts from 0, so 2 makes it the third entry of the menu.
    EXPECT_EQ(form->PatronActivityMenuItem->GetParent()->IndexOf(form->PatronActivityMenuItem), 2);
}

TEST_F(HoldingsViewLoopback, ALinkZeroStatementAndTheClosedStack)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Branch);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(StatementLines(*form), std::vector<std::string>{"v.1- (2020-)"});
    form = OpenHoldings(demo_.Closed);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TOPACHoldingsViewForm::Instance(), form);
    EXPECT_EQ(StatementLines(*form), std::vector<std::string>{"v.1-3 (2020-2022) -- In closed stacks"});
    EXPECT_TRUE(form->StackRequestButton->GetVisible());
    EXPECT_TRUE(form->StackRequestButton->GetEnabled());
    form->SerialsCheckInExecute();
    EXPECT_EQ(holdingsWindows_->CheckIns,
              std::vector<std::string>{std::to_string(demo_.Serial) + " " + std::to_string(demo_.Closed)});
}

TEST_F(HoldingsViewLoopback, RefreshOnTheMARCPageStaysThere)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    form->ViewHoldingsRecordPageControl->SetActivePage(form->MARCTabSheet);
    form->RefreshBtnClick();
    ASSERT_NE(form->GetHoldingsRecord(), nullptr);
    EXPECT_EQ(form->ViewHoldingsRecordPageControl->GetActivePage(), form->MARCTabSheet);
    // The reload asked the default database for the record by its number.
    EXPECT_EQ(form->GetSearch()->GetSearchRequest().GetString(2), "DEFAULT");
    EXPECT_EQ(form->ItemFrame->ItemsListView->GetItems().GetCount(), 3);
    // UpdateItems is tried from a different page than the refresh above. Code that went back to
    // one fixed page, Items or MARC, would fail one of the two checks.
    form->ViewHoldingsRecordPageControl->SetActivePage(form->FullTabSheet);
    form->UpdateItems();
    EXPECT_EQ(form->ViewHoldingsRecordPageControl->GetActivePage(), form->FullTabSheet);
}

TEST_F(HoldingsViewLoopback, MaskingReachesTheServerAndARefusalPutsTheBoxBack)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->MaskedCheckBox->GetChecked());
    // Setting the box is enough to send the request, with no click to follow, and the answer is in
    // by the time SetChecked returns: the server's state is read on the next line without
    // processing events.
    form->MaskedCheckBox->SetChecked(true);
    EXPECT_TRUE(ServerMasked(demo_.Main));
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());

    // Another client holds the record: the unmasking is refused.
    std::string holder;
    // The address of this variable identifies the lock's owner, not its value. Unlock below is
    // given the same address to release what Lock took.
    const int owner = 0;
    ASSERT_TRUE(server_->Catalogue().GetLocks().Lock(server::TRecordLocks::TKind::Holdings, demo_.Main, &owner, "bob",
                                                     holder));
    // Earlier message windows are removed so that a line naming "bob" can only come from the
    // refusal that follows.
    FreeMessageWindows();
    form->MaskedCheckBox->SetChecked(false);
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
    EXPECT_TRUE(ServerMasked(demo_.Main));
    EXPECT_TRUE(AnyLineHas(MessageLines(), "bob")) << ::testing::PrintToString(MessageLines());

    server_->Catalogue().GetLocks().Unlock(server::TRecordLocks::TKind::Holdings, demo_.Main, &owner);
    // The same step as the refused one, now with the lock gone. It shows that the refusal left the
    // box and the server in agreement, so that a second try works.
    form->MaskedCheckBox->SetChecked(false);
    EXPECT_FALSE(ServerMasked(demo_.Main));
    EXPECT_FALSE(form->MaskedCheckBox->GetChecked());
}

TEST_F(HoldingsViewLoopback, TheClerkGetsNoMaskingBox)
{
    // A second session with its own connection, so the fixture's connection keeps the librarian's
    // rights. The window is bound to this one, which ends with the test.
    opac_test::TOPACSession clerk(server_->Port(), "bob", "builder");
    ASSERT_TRUE(clerk.IsInitialized());
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main, &clerk.Connection());
    ASSERT_NE(form, nullptr);
    // Activation is run once more by hand, to show that it does not bring the box back for a user
    // without the right to mask.
    form->FormActivate();
    EXPECT_FALSE(form->MaskedCheckBox->GetVisible());
    EXPECT_FALSE(form->MaskedCheckBox->GetEnabled());
    // The window is bound to the clerk's connection, so it is freed here, before the session goes
    // out of scope.
    ui::TComponent::Free(form);
}

TEST_F(HoldingsViewLoopback, RequestHoldingGoesToNewRequest)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->RequestHoldingsBtn->GetEnabled());
    form->RequestHoldingsBtnClick();
    // The full line is compared, ending in the number of the holdings record shown, and the list
    // may hold just this one request.
    EXPECT_EQ(desk_->Requests, std::vector<std::string>{"104 5 3 " + std::to_string(demo_.Main)});
}

TEST_F(HoldingsViewLoopback, HeldItemsRelinkToTheHoldingsRecord)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Branch);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->RelinkAction->GetEnabled());
    ui::TListView& list = *form->ItemFrame->ItemsListView;
    ASSERT_EQ(list.GetItems().GetCount(), 1);
    list.GetItems().GetItem(0)->SetSelected(true);
    // Selecting the row in code is followed by an explicit update, so that the item frame takes
    // the selection over before the hold command reads it.
    form->ItemFrame->UpdateSelection();
    form->HoldItemsForRelinkClick();
    // The held items are kept by the connection and not by the window, which is why they are still
    // there when another holdings record is loaded below.
    ASSERT_EQ(connection_->GetHeldItems().size(), 1u);

    form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->RelinkAction->GetEnabled());
    FreeMessageWindows();
    form->RelinkExecute();
    EXPECT_TRUE(connection_->GetHeldItems().empty());
    // The main record starts with 3 items and the branch record with 1; moving that one gives 3 +
    // 1 = 4 and 1 - 1 = 0. The second count shows that the item was moved and not copied.
    EXPECT_EQ(ServerItemsOf(demo_.Main), 4);
    EXPECT_EQ(ServerItemsOf(demo_.Branch), 0);
    ASSERT_NE(form->GetHoldingsRecord(), nullptr);
    // No refresh was asked for: the relink command itself has to reload the record, so that the
    // list shows the fourth item.
    EXPECT_EQ(form->ItemFrame->ItemsListView->GetItems().GetCount(), 4);
    EXPECT_TRUE(AnyLineHas(MessageLines(), "Relink of the selected items has been completed."));
}

TEST_F(HoldingsViewLoopback, ARecordInAStateShowsItAndRefusesRequests)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Stated);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->RecordStateLabel->GetCaption(), "Record is in state:  New");
    // A record in a state blocks requests in three places: the window's holdings request, its
    // stack request and the stack request button of the item frame. Editing and adding items
    // follow a separate rule, checked below.
    EXPECT_FALSE(form->RequestHoldingsBtn->GetEnabled());
    EXPECT_FALSE(form->StackRequestButton->GetEnabled());
    EXPECT_FALSE(form->ItemFrame->StackRequestButton->GetEnabled());
    // Its 852 names no location: edits stay allowed.
    EXPECT_TRUE(form->IsEditAllowed());
    EXPECT_TRUE(form->AddItemBtn->GetEnabled());
}

TEST_F(HoldingsViewLoopback, TheGuestSeesNoMARCPageAndCannotEdit)
{
    // Guest status belongs to the connection and is set before the search, so the record is
    // already laid out for a guest when it is first shown.
    connection_->SetGuest(true);
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsRestricted());
    EXPECT_FALSE(form->MARCTabSheet->GetTabVisible());
    EXPECT_FALSE(form->EditBtn->GetEnabled());
    EXPECT_FALSE(form->AddItemBtn->GetEnabled());
    connection_->SetGuest(false);
}

TEST_F(HoldingsViewLoopback, WithoutStackRequestsTheirEntriesAreHidden)
{
    // This window has no connection yet, so nothing tells it that the library offers stack
    // requests, and the entries stay hidden.
    auto* unbound = ui::Create<TOPACHoldingsViewForm>(&ui::Application());
    EXPECT_FALSE(unbound->StackRequestButton->GetVisible());
    EXPECT_FALSE(unbound->ViewItemStackRequestsItem->GetVisible());
    EXPECT_FALSE(unbound->StackRequestSeparator->GetVisible());
    // The demo library has them.
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    // The search has to reuse the window that is already there. That makes the visible entries
    // below proof that binding a connection switches them on in an existing window.
    ASSERT_EQ(form, unbound);
    EXPECT_TRUE(form->StackRequestButton->GetVisible());
    EXPECT_TRUE(form->ViewItemStackRequestsItem->GetVisible());
}

// Serials and labels are later modules' windows: with the default services
// their entries are off; services that offer them switch them on and get
// the entries' calls.
class TSerialsAndLabelsServices : public TRecordingHoldingsServices {
public:
    void ShowClaims(TConnection*, const std::string& holdingsId) override { Calls.push_back("claims " + holdingsId); }
    void ShowRoutingList(TConnection*, const TMARCRec&, const std::string&) override { Calls.push_back("routing"); }
    void AddReminder(TConnection*, TMARCRec&) override { Calls.push_back("add reminder"); }
    void ShowReminders(TConnection*, int) override { Calls.push_back("reminders"); }
    void AppendSpineLabel(TConnection*, TMARCRec&, TMARCRec*) override { Calls.push_back("spine label"); }
    void ClearSpineLabelFile() override { Calls.push_back("clear labels"); }
    // In IHoldingsViewServices the separate questions for claims, check-in, reminders and the
    // routing list fall back on this answer, so they need an override just when one of those
    // windows comes earlier or later than the rest.
    bool OffersSerials() const override { return true; }
    bool OffersLabels() const override { return true; }
    std::vector<std::string> Calls;
};

TEST_F(HoldingsViewLoopback, SerialsAndLabelEntriesAreOffUntilTheirWindowsAreThere)
{
    // The actions are looked up from the window passed in, since the test works with two windows
    // one after the other and the first is gone by the time of the second.
    const auto entries = [](TOPACHoldingsViewForm& form) {
        return std::vector<ui::TAction*>{form.SerialsCheckInAction, form.RoutingListAction, form.RemindersAction,
                                         form.AddReminderAction, form.SpineLabelAction, form.ClearLabelFileAction};
    };
    SetHoldingsViewServices(nullptr);
    {
        TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
        ASSERT_NE(form, nullptr);
        for (ui::TAction* action : entries(*form)) EXPECT_FALSE(action->GetEnabled()) << action->GetName();
        EXPECT_FALSE(form->ClaimsBtn->GetEnabled());
        // Freeing the window makes the next search create a new one, which meets the offering
        // services from its start. Otherwise the single window would be reused.
        ui::TComponent::Free(form);
    }
    auto offered = std::make_shared<TSerialsAndLabelsServices>();
    SetHoldingsViewServices(offered);
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    for (ui::TAction* action : entries(*form)) EXPECT_TRUE(action->GetEnabled()) << action->GetName();
    ASSERT_TRUE(form->ClaimsBtn->GetEnabled());
    ui::testing::Click(form->ClaimsBtn);
    // Check-in is left out although its entry is on: IHoldingsViewServices has no call for it, so
    // it would leave nothing in the recorded list. The order here is the order expected below.
    for (ui::TAction* action : {form->RoutingListAction, form->RemindersAction, form->AddReminderAction,
                                form->SpineLabelAction, form->ClearLabelFileAction})
        action->Execute();
    EXPECT_EQ(offered->Calls, (std::vector<std::string>{"claims " + std::to_string(demo_.Main), "routing", "reminders",
                                                        "add reminder", "spine label", "clear labels"}));
}

TEST_F(HoldingsViewLoopback, ASearchWithoutHitsClosesTheWindowItOpened)
{
    ShowHoldingsRecord(*connection_, "999999999", false);
    // The empty result and the closing of the window are handled as events, so they are processed
    // before the window is looked for.
    ui::testing::ProcessEvents();
    EXPECT_EQ(TOPACHoldingsViewForm::Instance(), nullptr);
}

// Adds nothing to the loopback fixture; the name of its own keeps the tests of the holdings list
// apart from those of the view.
class HoldingsListLoopback : public THoldingsLoopbackTest {};

TEST_F(HoldingsListLoopback, AnASNListsItsHoldingsAndFetchesFifteenFromTheFirstRowThatNeedsOne)
{
    const std::vector<int64_t> ids = AddHoldingsUnderASN(7800001, 40);
    StartASNSearch(*connection_, "7800001");
    THoldingsResultSetForm* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RecordTree->GetRootNodeCount(), 40);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Holdings Record: 1 / 40");
    EXPECT_EQ(list->RecordTree->GetText(list->RecordTree->GetRoot(0), 0), std::to_string(ids[0]));
    EXPECT_EQ(list->RecordTree->GetText(list->RecordTree->GetRoot(0), 1), "Main Library");
    EXPECT_EQ(list->RecordTree->GetText(list->RecordTree->GetRoot(1), 1), "Branch Library");
    // Moving to the first row whose record is not held fetches it and the
    // fourteen after it.
    ISearchManager& manager = *list->Manager();
    // The manager counts positions from 1 while the list's rows count from 0, so position first is
    // row first - 1. If no record were missing the loop would stop at 41, which the upper bound
    // below rejects.
    int first = 1;
    while (first <= 40 && manager.GetRecord(first)) ++first;
    ASSERT_GE(first, 16);
    // Fifteen records from position 25 end at 39, so with this limit a full batch fits into the 40
    // holdings.
    ASSERT_LE(first, 25);
    // Asking for a row's record does not fetch it; moving the focus does.
    EXPECT_EQ(list->GetHoldingsRecord(first - 1), nullptr);
    // Focus goes to the row just before the missing one. With first at 16 that is row 14, position
    // 15, and the move of one lands on row 15, position 16, whose record triggers the fetch.
    list->RecordTree->SetFocusedNode(list->RecordTree->GetRoot(first - 2));
    list->MoveFocus(1, false);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Holdings Record: " + std::to_string(first) + " / 40");
    // With first at 16 this covers positions 16 to 30. Position 31 may be held as well, so the
    // check after the loop looks at 32.
    for (int position = first; position < first + 15; ++position)
        EXPECT_NE(list->GetHoldingsRecord(position - 1), nullptr) << position;
    // (The search's present window reaches one record further.)
    EXPECT_EQ(manager.GetRecord(first + 16), nullptr);
    EXPECT_EQ(list->RecordTree->GetText(list->RecordTree->GetRoot(first - 1), 0),
              std::to_string(ids[static_cast<size_t>(first - 1)]));
}

TEST_F(HoldingsListLoopback, ShiftExtendsTheSelectionAndViewOpensTheHoldingsView)
{
    AddHoldingsUnderASN(7800002, 6);
    StartASNSearch(*connection_, "7800002");
    THoldingsResultSetForm* list = OpenList();
    ASSERT_NE(list, nullptr);
    ui::TStringTree& tree = *list->RecordTree;
    // The list may open with a row already selected, so the selection is cleared and row 2 made
    // both focused and selected, to give the moves a known start.
    tree.ClearSelection();
    tree.SetFocusedNode(tree.GetRoot(2));
    tree.SetSelected(tree.GetRoot(2), true);
    // The second argument stands for Shift: with true the new row joins the selection, with false,
    // as in the next move, it replaces it.
    list->MoveFocus(1, true);
    EXPECT_EQ(tree.GetSelectedNodes().size(), 2u);
    EXPECT_TRUE(tree.GetSelected(tree.GetRoot(2)));
    EXPECT_TRUE(tree.GetSelected(tree.GetRoot(3)));
    list->MoveFocus(1, false);
    ASSERT_EQ(tree.GetSelectedNodes().size(), 1u);
    EXPECT_TRUE(tree.GetSelected(tree.GetRoot(4)));
    // Nothing moves past the last row.
    list->MoveFocus(1, false);
    // The move before this one goes from row 4 to row 5, the last of the six; this one has nowhere
    // to go and must leave the focus there.
    list->MoveFocus(1, false);
    EXPECT_EQ(tree.GetFocusedNode(), tree.GetRoot(5));
    ASSERT_TRUE(list->ViewAction->GetEnabled());
    list->ViewActionExecute();
    TOPACHoldingsViewForm* view = TOPACHoldingsViewForm::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetHoldingsRecord(), nullptr);
    // The view gets its record through a search of its own, so the two are compared by control
    // number and not as objects. Row 5 is the focused one, where the moves above ended.
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(view->GetHoldingsRecord()),
              TMARCGeneralAdapter::GetControlNumber(list->GetHoldingsRecord(5)));
    list->CheckInActionExecute();
    ASSERT_EQ(holdingsWindows_->CheckIns.size(), 1u);
}

TEST_F(HoldingsListLoopback, TheControlNumberIsTheTextAfterOvel)
{
    auto record = MakePartial<TMARCRec>();
    record->AppendTag("001", "", "ovel000123");
    // The number is handled as text, so its leading zeros stay: "ovel000123" gives "000123" and
    // not "123".
    EXPECT_EQ(THoldingsResultSetForm::ControlNumberOf(*record), "000123");
    // The old 001 is removed first; with two of them in the record the second check could still
    // read the first.
    record->DeleteTags(1);
    record->AppendTag("001", "", "hx123");
    // A number without the prefix comes back whole, letters included.
    EXPECT_EQ(THoldingsResultSetForm::ControlNumberOf(*record), "hx123");
}

}  // namespace
}  // namespace halvex::holdings_test
