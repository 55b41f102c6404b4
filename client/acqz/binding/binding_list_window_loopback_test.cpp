// The binding list window and its request and search windows over the
// stand-in server, as the customer's user dora: a new list, the statuses a
// list derives from its titles, the commands that save (a refused save keeps
// the status and the window), the confirmation's dates, closing without a
// save, receiving, copy states with their charges and barcodes kept by the
// server, and the two windows that lead to a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/binding/bind_confirmation_form.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_list_print.h"
#include "client/acqz/binding/binding_list_request_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/binding/binding_window_links.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/customer/binding.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"
#include "utilities/date_time.h"
#include "utilities/language/utility_routines.h"

#include <sqlite3.h>

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// Stands in for the printer side: it prints nothing and keeps the type and id of each list it is
// given. Types and ListIds grow together, so index i in one belongs to index i in the other.
struct TRecordedOutput : IBindingListOutput {
    void OutputBindingList(int32_t listType, const IBindingListFieldsPtr& fields) override
    {
        Types.push_back(listType);
        // A null fields pointer is recorded as an empty id instead of being skipped, which keeps
        // the two vectors the same length.
        ListIds.push_back(fields ? fields->GetListId() : std::string());
    }
    std::vector<int32_t> Types;
    Strings ListIds;
};

// Takes the place of the window links, so a button that leads to another window leaves a line of
// text in Calls instead of opening it. The tests compare Calls as a whole, so the wording, the
// order and the number of entries all matter.
struct TRecordingLinks : IBindingWindowLinks {
    void OpenTitleSearch(TBindingListForm&, int32_t, TQelBindingListRecord&, const std::string& listId, int32_t,
                         int32_t) override
    {
        Calls.push_back("insert " + listId);
    }
    void OpenNoteSheet(TBindingListForm&, TQelBoundCopyRecord&) override { Calls.push_back("note"); }
    void OpenEditCopies(TBindingListForm&, int32_t, TQelBindingTitleRecord&, int32_t) override
    {
        Calls.push_back("edit copies");
    }
    void OpenInvoiceRequest(int32_t binderId, const std::string& listId) override
    {
        Calls.push_back("invoice " + std::to_string(binderId) + " " + listId);
    }
    // Hands out the same shared object on each call, so what a window outputs can be read
    // afterwards through links_->Output.
    std::shared_ptr<IBindingListOutput> ListOutput() override { return Output; }
    Strings Calls;
    std::shared_ptr<TRecordedOutput> Output = std::make_shared<TRecordedOutput>();
};

// Gives each test its own server, a logged-in session and recording links. The windows work on the
// session's connection and the session talks to the server by its port, which fixes the order of
// building up here and of taking down in TearDown.
class BindingListWindowLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        InstallBindingServices();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        // The links are in place before a window can be opened, and the fixture keeps its own
        // pointer to them to read the recorded calls.
        links_ = std::make_shared<TRecordingLinks>();
        SetBindingWindowLinks(links_);
        server_ = std::make_unique<server::testing::TTestServer>();
        // The user must be in the catalogue before the session below logs in as her.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // therefore has to cope with a session that did not initialize.
        ASSERT_TRUE(session_->IsInitialized());
    }
    // Windows go first, while the connection they hold still exists, then the links, the session
    // and at last the server that the session is connected to.
    void TearDown() override
    {
        // Tests may leave several windows of a class open, above all after a failed ASSERT, so
        // each class is searched again until none is found. Freeing the form is what ends the
        // inner loop; without it the same form would be found again.
        for (const char* name : {"TBindingListForm", "TBindingListRequestForm", "TBindingListSearchForm", "TMsgDispForm"})
            while (ui::TForm* form = FindFormByClass(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        ui::testing::ProcessEvents();
        SetBindingWindowLinks(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Opens a stored list in update mode. The caller knows just the id, so a search supplies the
    // type, scope and binder that OpenBindingList also wants. Returns null when the search finds
    // nothing, which callers check with ASSERT_NE.
    TBindingListForm* Open(const std::string& listId)
    {
        TBindingListFilterManager find(Connection());
        find.SetListId(listId);
        if (!find.Search()) return nullptr;
        // A bare pointer into the search's results: it is valid as long as find lives, which
        // covers the OpenBindingList call below.
        const TQelBindingListRecord* list = find.GetResults().front().get();
        return TBindingListForm::OpenBindingList(Connection(), list->GetListType(), list->GetScope(), listId,
                                                 kBindingListUpdateMode, list->GetBinderId());
    }
    // The list as the server now has it.
    TPartialPtr<TQelBindingListRecord> Stored(const std::string& listId)
    {
        // Asks the server afresh instead of reading the window's record, so a change that was made
        // in the window but not saved does not show up here. Null means that no such list was
        // found.
        auto find = std::make_unique<TBindingListFilterManager>(Connection());
        find->SetListId(listId);
        if (!find->Search()) return nullptr;
        // The record is taken out of the search's results, so it can outlive the search object,
        // which ends with this function.
        return find->TakeResult(find->FindByListId(listId));
    }
    // Null when no list window is open. Tests use that as the sign that a save went through,
    // because a successful save closes the window and a refused one leaves it; they run
    // ProcessEvents first so that the closing is finished.
    static TBindingListForm* OpenWindow()
    {
        return dynamic_cast<TBindingListForm*>(FindOpenWindow("TBindingListForm"));
    }
    // Selects the title at a zero-based row as a user's click would: selection, focus, then the
    // click handler. The ASSERT leaves just this helper and not the calling test, so callers check
    // GetCurrentTitle themselves where they go on to use the title.
    static void SelectTitle(TBindingListForm& form, int row)
    {
        ui::TVirtualNode* node = form.TitleTree->GetFirst();
        // Stops early at the end of the tree, so a row past the last title gives a null node and
        // fails the assertion below.
        for (int i = 0; i < row && node; ++i) node = form.TitleTree->GetNext(node);
        ASSERT_NE(node, nullptr);
        form.TitleTree->ClearSelection();
        form.TitleTree->SetSelected(node, true);
        form.TitleTree->SetFocusedNode(node);
        form.TitleClick();
    }
    // Reads one number straight from the server's database, past the client and its records.
    int64_t Count(const std::string& sql)
    {
        // count(*) cannot be negative, so -1 marks a query that gave no row and cannot be mistaken
        // for an expected 0.
        int64_t n = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement count(db, sql.c_str());
            if (count.Step()) n = count.Int(0);
        });
        return n;
    }

    std::shared_ptr<TRecordingLinks> links_;
    std::unique_ptr<server::testing::TTestServer> server_;
    // Declared after server_, so even without TearDown's resets the session would be destroyed
    // before the server it is connected to.
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// The list has no titles yet, and there is nothing to save, bind, print or receive until one is
// inserted.
TEST_F(BindingListWindowLoopbackTest, ANewListHasOnlyInsertAndIsDueAfterTheBindersLeadTime)
{
    // Vendor 1 orders with a lead time of 21 days.
    TBindingListForm* form = TBindingListForm::OpenBindingList(Connection(), 0, 1, "BL-NEW-1", kBindingListAddMode, 1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->StatusLabel->GetCaption(), "In Process");
    EXPECT_EQ(form->GetCaption(), "Binding List - QEL - Monograph / Multi-Volume");
    EXPECT_EQ(form->BinderLabel->GetCaption(), "Acme Library Supply");
    // The casts drop the time of day and leave whole days, so the picker must stand exactly 21
    // days after today.
    EXPECT_EQ(static_cast<int64_t>(form->DueDatePicker->GetDateTime()), static_cast<int64_t>(Date()) + 21);
    EXPECT_TRUE(form->InsertButton->GetEnabled());
    // The element type is spelled out because the controls have different classes, from which a
    // plain braced list could not deduce a common pointer type.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             form->SaveButton, form->HoldButton, form->BindButton, form->InvoiceButton, form->RemoveButton,
             form->PrintListButton, form->PrintSlipButton, form->PrintReceiptsButton, form->ReceiveAllButton,
             form->EditCopiesButton, form->TitleTree, form->Tabs})
        EXPECT_FALSE(control->GetEnabled()) << control->GetName();
    // With the recording links no search window opens. The exact comparison below also proves that
    // the click was passed on once and carried the id of the unsaved list.
    form->InsertButtonClick();
    EXPECT_EQ(links_->Calls, Strings{"insert BL-NEW-1"});
}

// A new list is in its binder's invoice currency, shown and kept in the
// list (whose correction charges then take it).
TEST_F(BindingListWindowLoopbackTest, ANewListTakesItsBindersInvoiceCurrency)
{
    // Two binders with different currencies, so a fixed default could not satisfy both rows.
    const struct {
        int64_t Binder;
        const char* Currency;
    } cases[] = {{4, "EUR"}, {120, "USD"}};
    int made = 0;
    for (const auto& c : cases) {
        // The counter gives each round its own id: BL-NEW-C1 for binder 4, then BL-NEW-C2 for
        // binder 120.
        TBindingListForm* form = TBindingListForm::OpenBindingList(
            Connection(), 1, 1, "BL-NEW-C" + std::to_string(++made), kBindingListAddMode, c.Binder);
        ASSERT_NE(form, nullptr) << c.Binder;
        EXPECT_EQ(form->CurrencyLabel->GetCaption(), c.Currency) << c.Binder;
        EXPECT_EQ(form->GetListRecord()->GetCurrency(), c.Currency) << c.Binder;
        // The window is dropped without a save, so the next round starts with no list window open.
        form->SetVisible(false);
        ui::TComponent::Free(form);
    }
}

TEST_F(BindingListWindowLoopbackTest, AListsStatusComesFromItsTitles)
{
    const struct {
        const char* ListId;
        const char* Status;
    } cases[] = {
        {"BL-2026-0005", "Bound"},            // every title Bound
        {"BL-2026-0004", "Partially Bound"},  // a title partly bound
        {"BL-2026-0006", "Invoiced"},         // kept whatever its titles
        {"BL-2026-0001", "In Process"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ListId);
        TBindingListForm* form = Open(c.ListId);
        ASSERT_NE(form, nullptr);
        // Nothing is edited or saved before this check, so the status must already have been
        // worked out while the list was opening.
        EXPECT_EQ(form->StatusLabel->GetCaption(), c.Status);
        form->SetVisible(false);
        ui::TComponent::Free(form);
    }
}

// A list opens on its first title with that title's copies shown, though
// no row was moved to: a list of one title has no other row to move from.
TEST_F(BindingListWindowLoopbackTest, AnOpenedListShowsItsFirstTitlesCopies)
{
    for (const std::string listId : {"BL-2026-0001", "BL-2026-0005"}) {
        SCOPED_TRACE(listId);
        TBindingListForm* form = Open(listId);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->TitleTree->GetFirst(), nullptr);
        TQelBindingTitleRecord* title = form->GetCurrentTitle();
        ASSERT_NE(title, nullptr);
        // Compares the record pointers: the current title must be the very record behind the first
        // row, not just one with the same text.
        EXPECT_EQ(title, form->TitleOf(form->TitleTree->GetFirst()));
        int copies = 0;
        for (auto c = title->GetBoundCopies(); !c->IsDone(); c->Next()) ++copies;
        // Without this, a title that lost its copies would match an empty tree as 0 == 0 and the
        // next check would prove nothing.
        EXPECT_GT(copies, 0);
        EXPECT_EQ(static_cast<int>(form->MonographCopyTree->GetTotalCount()), copies);
        form->SetVisible(false);
        ui::TComponent::Free(form);
    }
}

// Holding changes the status of the list and of its titles and then saves. When the server
// refuses, the record, the label and the title row must all be back at In Process, or the window
// would show a state that the server does not have.
TEST_F(BindingListWindowLoopbackTest, ARefusedHoldStaysInProcessAndTheNextHoldSaves)
{
    TBindingListForm* form = Open("BL-2026-0001");
    ASSERT_NE(form, nullptr);
    // The refusal covers one save, so the second click below reaches the server normally and shows
    // that the window is still usable.
    server::RefuseNextBindingListSave(server_->Catalogue());
    form->HoldButtonClick();
    ASSERT_EQ(OpenWindow(), form);
    EXPECT_EQ(form->GetListRecord()->GetStatus(), 0);
    EXPECT_EQ(form->StatusLabel->GetCaption(), "In Process");
    // Column 7 of the title tree is the title's status text.
    EXPECT_EQ(form->TitleText(form->TitleOf(form->TitleTree->GetFirst()), 7, 0), "In Process");
    // The window is still open on the list at this point; the search works because it runs in the
    // same session.
    EXPECT_EQ(Stored("BL-2026-0001")->GetStatus(), 0);

    form->HoldButtonClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    TPartialPtr<TQelBindingListRecord> stored = Stored("BL-2026-0001");
    // Status 1 is Hold For Pickup, as the caption of the reopened window confirms further down.
    EXPECT_EQ(stored->GetStatus(), 1);
    auto titles = stored->GetTitles();
    ASSERT_EQ(titles->GetCount(), 1);
    EXPECT_EQ(titles->Current()->GetTitle(), "The Voyage of the Beagle");
    // Saved, the list is free for another session.
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::BindingList, 1));
    // The titles are held with the list, so it opens again as held.
    EXPECT_EQ(titles->Current()->GetStatus(), 1);
    TBindingListForm* again = Open("BL-2026-0001");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->StatusLabel->GetCaption(), "Hold For Pickup");
    EXPECT_TRUE(again->BindButton->GetEnabled());
    // The titles iterator still belongs to the record fetched before the list was reopened: both
    // copies came through the save.
    EXPECT_EQ(titles->Current()->GetBoundCopies()->GetCount(), 2);
}

TEST_F(BindingListWindowLoopbackTest, BindTakesTheConfirmedDatesAndPrintsTheList)
{
    TBindingListForm* form = Open("BL-2026-0002");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->BindButton->GetEnabled());
    const TDateTime sent = EncodeDate(2026, 4, 2), due = EncodeDate(2026, 4, 30);
    // The answer is registered before the click because BindButtonClick shows the confirmation and
    // goes on with its result. The lambda captures by reference, which works as sent and due live
    // until the test ends.
    Responder().ExpectForm("TBindConfirmationForm", [&](ui::TForm& shown) {
        // A cast to a reference throws when the form is of another class, so a wrong dialog fails
        // the test instead of leading to a null pointer.
        auto& confirmation = dynamic_cast<TBindConfirmationForm&>(shown);
        confirmation.SentDatePicker->SetDateTime(sent);
        confirmation.DueDatePicker->SetDateTime(due);
        confirmation.PrintListCheckBox->SetChecked(true);
        confirmation.SaveButton->Click();
    });
    form->BindButtonClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    // One entry means that the list was output once; 1 is the list's own type, serial.
    EXPECT_EQ(links_->Output->Types, std::vector<int32_t>{1});
    EXPECT_EQ(links_->Output->ListIds, Strings{"BL-2026-0002"});
    TPartialPtr<TQelBindingListRecord> stored = Stored("BL-2026-0002");
    // The list was held, at status 1, and binding moves it on to 2.
    EXPECT_EQ(stored->GetStatus(), 2);
    // Compared as whole days, so a time of day in either value makes no difference.
    EXPECT_EQ(static_cast<int64_t>(stored->GetSentDate()), static_cast<int64_t>(sent));
    EXPECT_EQ(static_cast<int64_t>(stored->GetDueDate()), static_cast<int64_t>(due));
}

// The barcode typed here lives in the window alone, and closing must drop it while still giving
// the list back to other sessions.
TEST_F(BindingListWindowLoopbackTest, ClosingWithoutASaveReleasesTheListAndSendsNoBarcodes)
{
    TBindingListForm* form = Open("BL-2026-0003");
    ASSERT_NE(form, nullptr);
    form->BarcodeEdit->SetText("39200000009999");
    form->AddBarcodeClick();
    // Another session cannot replace the list while this window holds it.
    opac_test::TOPACSession other(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(other.IsInitialized());
    {
        TBindingListFilterManager find(&other.Connection());
        // With this flag the search wants the list for itself and fails while another session
        // holds it. The other session has the same user, so the hold belongs to the session and
        // not to the user.
        find.SetSortListId(true);
        find.SetListId("BL-2026-0003");
        EXPECT_FALSE(find.Search());
    }
    form->Close();
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    Strings saves;
    // Keeps the log lines about binding lists and cuts off what stands before the user's name,
    // which can differ from run to run. The release must be the sole line left, so a logged save
    // would break the comparison below.
    for (const std::string& line : server_->Log())
        if (line.find("binding list") != std::string::npos) saves.push_back(line.substr(line.find("dora")));
    EXPECT_EQ(saves, Strings{"dora released binding list 3"});
    // Counts the barcodes of every list, so the table also has to be empty in the server's
    // starting data.
    EXPECT_EQ(Count("SELECT count(*) FROM binding_list_barcodes"), 0);
    // Released: the other session takes it.
    TBindingListFilterManager find(&other.Connection());
    find.SetSortListId(true);
    find.SetListId("BL-2026-0003");
    EXPECT_TRUE(find.Search());
}

// A title bound from two order lines (v.1 from 5590-1, v.3 from 5590-2)
// keeps both through a save, and a save of one line leaves one.
TEST_F(BindingListWindowLoopbackTest, ATitlesOrderLinesAreAllKeptBySave)
{
    // The second round opens the list as the first one saved it, with two order lines, and so
    // checks that a save takes a line away as well as adding one.
    for (const std::string lines : {"5590-1; 5590-2", "5590-2"}) {
        SCOPED_TRACE(lines);
        TBindingListForm* form = Open("BL-2026-0001");
        ASSERT_NE(form, nullptr);
        SelectTitle(*form, 0);
        TQelBindingTitleRecord* title = form->GetCurrentTitle();
        ASSERT_NE(title, nullptr);
        ASSERT_EQ(title->GetTitle(), "The Voyage of the Beagle");
        title->SetOrderLines(lines);
        form->SaveButtonClick();
        ui::testing::ProcessEvents();
        // Fatal on purpose: the next round opens the same list again and needs the previous window
        // gone.
        ASSERT_EQ(OpenWindow(), nullptr);
        TPartialPtr<TQelBindingListRecord> stored = Stored("BL-2026-0001");
        ASSERT_NE(stored, nullptr);
        auto titles = stored->GetTitles();
        ASSERT_FALSE(titles->IsDone());
        // A single order line comes back in the spaced form, "5590-2" as "5590 - 2", while two
        // lines come back just as they were written.
        EXPECT_EQ(titles->Current()->GetOrderLines(), lines == "5590-2" ? "5590 - 2" : lines);
    }
}

// The binder bills a copy under the order line of its ordered copy: a title
// bound from two order lines is invoiced line by line, and the copy keeps
// its ordered copy through a save.
TEST_F(BindingListWindowLoopbackTest, TheProposedInvoiceBillsEachCopyUnderItsOwnOrderLine)
{
    TBindingListForm* form = Open("BL-2026-0005");
    ASSERT_NE(form, nullptr);
    SelectTitle(*form, 0);
    TQelBindingTitleRecord* title = form->GetCurrentTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->GetTitle(), "Atlas of the Oceans");
    // The title now has two order lines. The first copy has no ordered copy, so it falls to the
    // first line, 5594-1; the second is tied to 5590-2 by the key set below.
    title->SetOrderLines("5594-1; 5590-2");
    auto copies = title->GetBoundCopies();
    ASSERT_FALSE(copies->IsDone());
    copies->Next();
    ASSERT_FALSE(copies->IsDone());
    copies->Current()->SetCopyKey(7012);  // an ordered copy of order line 5590-2
    // The invoice is proposed from the list as the server has it, so the changes must be saved
    // before the search.
    form->SaveButtonClick();
    ui::testing::ProcessEvents();
    ASSERT_EQ(OpenWindow(), nullptr);
    TQelBindingInvoiceSearchManager search(Connection());
    // The invoice is asked for by its number, the binder, which is 4, and the list.
    search.SearchNewInvoice("OT-2026-70", 4, "BL-2026-0005");
    ASSERT_TRUE(search.HasRecord());
    TPartialPtr<TQelBindingInvoiceRecord> invoice = search.GetRecord();
    Strings billed;
    // Other titles on the list have lines of their own, so these are filtered by title. The order
    // of the remaining lines is compared too: first copy, then second.
    for (const auto& line : invoice->GetLines())
        if (line->GetTitle() == "Atlas of the Oceans")
            billed.push_back(line->GetOrderId() + "-" + std::to_string(line->GetLineNumber()));
    EXPECT_EQ(billed, (Strings{"5594-1", "5590-2"}));
    TPartialPtr<TQelBindingListRecord> stored = Stored("BL-2026-0005");
    ASSERT_NE(stored, nullptr);
    auto kept = stored->GetTitles()->Current()->GetBoundCopies();
    ASSERT_FALSE(kept->IsDone());
    // Key 0 means that the copy has no ordered copy, and the save must not give it one.
    EXPECT_EQ(kept->Current()->GetCopyKey(), 0);
    kept->Next();
    ASSERT_FALSE(kept->IsDone());
    EXPECT_EQ(kept->Current()->GetCopyKey(), 7012);
}

TEST_F(BindingListWindowLoopbackTest, RepeatOpensANewListForTheSameBinder)
{
    TBindingListForm* form = Open("BL-2026-0001");
    ASSERT_NE(form, nullptr);
    // With this box ticked, a save that closes the window is followed by a new one in add mode for
    // the same binder, type and scope.
    form->RepeatCheckBox->SetChecked(true);
    form->SaveButtonClick();
    ui::testing::ProcessEvents();
    TBindingListForm* next = OpenWindow();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, form);
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    // Eight characters are "BL-", the four digits of the year and "-", as in "BL-2026-"; the
    // running number after them is left unchecked.
    EXPECT_EQ(next->ListIdLabel->GetCaption().substr(0, 8), "BL-" + std::to_string(year) + "-");
    EXPECT_EQ(next->GetMode(), kBindingListAddMode);
    EXPECT_EQ(next->GetListRecord()->GetBinderId(), 4);
    EXPECT_EQ(next->GetListType(), 0);
    EXPECT_EQ(next->GetScope(), 1);

    // A new list saves as an insert the server can find again.
    const std::string newId = next->ListIdLabel->GetCaption();
    // The id was copied beforehand because this save closes the window that shows it. Repeat is
    // not ticked in the new window, so no third one follows.
    next->SaveButtonClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    TPartialPtr<TQelBindingListRecord> inserted = Stored(newId);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetBinderId(), 4);
    EXPECT_EQ(inserted->GetStatus(), 0);
}

TEST_F(BindingListWindowLoopbackTest, ReceivingTheCustomersCopiesThenTheParticipantsBindsTheTitle)
{
    TBindingListForm* form = Open("BL-2024-0008");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->StatusLabel->GetCaption(), "At Binder");
    SelectTitle(*form, 0);
    ASSERT_TRUE(form->ReceiveQelButton->GetEnabled());
    // Receives the customer's copies of the selected title. The participants' copies are still
    // out, so both the title and the list become Partially Bound instead of Bound.
    form->ReceiveQelButton->Click();
    EXPECT_EQ(form->TitleText(form->GetCurrentTitle(), 7, 0), "Partially Bound");
    EXPECT_EQ(form->StatusLabel->GetCaption(), "Partially Bound");
    form->ReceiveParticipantButton->Click();
    // Just the title is checked here: the list's second title has not been received, so the list
    // as a whole is not Bound yet.
    EXPECT_EQ(form->TitleText(form->GetCurrentTitle(), 7, 0), "Bound");
    // A title without copies is Bound by any receiving.
    SelectTitle(*form, 1);
    form->ReceiveQelButton->Click();
    EXPECT_EQ(form->TitleText(form->GetCurrentTitle(), 7, 1), "Bound");
    EXPECT_EQ(form->StatusLabel->GetCaption(), "Bound");
    form->SaveButtonClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    // Status 4 is Bound, and the same number serves for the list here and for its copies in the
    // next check.
    EXPECT_EQ(Stored("BL-2024-0008")->GetStatus(), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM binding_bound_copies WHERE id IN (8001, 8002, 8003) AND status = 4"), 3);
}

TEST_F(BindingListWindowLoopbackTest, CopiesNeedingCorrectionAllTakeTheChargeAndBarcodesReachTheServer)
{
    TBindingListForm* form = Open("BL-2024-0008");
    ASSERT_NE(form, nullptr);
    SelectTitle(*form, 0);
    ui::TStringTree* copies = form->MonographCopyTree;
    // Three copies, of which two get selected; the correction must reach every selected copy and
    // not just the focused one.
    ASSERT_EQ(copies->GetTotalCount(), 3);
    copies->SetSelected(copies->GetFirst(), true);
    copies->SetSelected(copies->GetNext(copies->GetFirst()), true);
    form->MonographStatusCombo->SetItemIndex(1);  // Correction Needed
    form->MonographChargeEdit->SetText("2.50");
    form->ApplyCopyStatus();
    // Applying clears the charge box back to 0, and the charge now stands on the copies.
    EXPECT_EQ(form->MonographChargeEdit->GetValue(), 0);
    // Column 7 of the copy tree shows the charge with the list's currency, and column 6 the copy's
    // status.
    EXPECT_EQ(form->CopyText(form->CopyOf(copies->GetFirst()), 7), "2.50 USD");
    EXPECT_EQ(form->CopyText(form->CopyOf(copies->GetNext(copies->GetFirst())), 7), "2.50 USD");
    EXPECT_EQ(form->CopyText(form->CopyOf(copies->GetFirst()), 6), "Correction Needed");

    // Barcodes by range and one by one: 14 digits are numbers too.
    const struct {
        // A null Begin marks a step that adds a single barcode; an empty Begin is still a range
        // step, one with its first box left blank.
        const char* Begin;
        const char* End;
        const char* Single;
        // The full list expected after the step, not just what it adds, so a refused step repeats
        // the list of the step before it.
        Strings Listed;
        const char* Message;
    } steps[] = {
        {"5", "7", "", {"5", "6", "7"}, nullptr},
        {"5", "7", "", {"5", "6", "7"}, "Duplicate barcode.  Please enter a unique barcode range."},
        {"7", "7", "", {"5", "6", "7"}, "The ending barcode must be greater than the beginning barcode."},
        {"", "9", "", {"5", "6", "7"}, "Blank and negative values not allowed. Please enter a valid barcode."},
        {"1", "20000", "", {"5", "6", "7"}, "A barcode range holds at most 10000 barcodes."},
        {nullptr, nullptr, "39200000008001", {"5", "6", "7", "39200000008001"}, nullptr},
        {nullptr, nullptr, "39200000008002", {"5", "6", "7", "39200000008001", "39200000008002"}, nullptr},
        {nullptr, nullptr, "6", {"5", "6", "7", "39200000008001", "39200000008002"},
         "Duplicate barcode.  Please enter a unique barcode."},
    };
    // The steps build on each other and must run in this order. They also fix which check wins: 7
    // to 7 holds a listed barcode but is refused for its end, and 1 to 20000 covers 5 to 7 but is
    // refused for its size.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Single ? step.Single : step.Begin);
        // The expected message is registered before the click that brings it up; Pending being 0
        // afterwards proves that it was shown.
        if (step.Message) Responder().ExpectMessage(ui::mrOk, step.Message);
        if (step.Begin) {
            form->BeginBarcodeEdit->SetText(step.Begin);
            form->EndBarcodeEdit->SetText(step.End);
            form->AddBarcodeRangeClick();
        } else {
            form->BarcodeEdit->SetText(step.Single);
            form->AddBarcodeClick();
        }
        EXPECT_EQ(form->GetBarcodes(), step.Listed);
        EXPECT_EQ(Responder().Pending(), 0u);
    }
    // Remove takes the same position from both lists.
    form->BarcodeListBox->SetItemIndex(1);
    // Position 1 is "6". The window's barcodes and the list box are separate lists, so both are
    // checked; were one left behind, later removals would hit the wrong barcode.
    form->RemoveBarcodeClick();
    EXPECT_EQ(form->GetBarcodes(), (Strings{"5", "7", "39200000008001", "39200000008002"}));
    EXPECT_EQ(form->BarcodeListBox->GetItems().GetCount(), 4);

    form->SaveButtonClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    // Charges are stored in hundredths, so 2.50 is kept as 250.
    EXPECT_EQ(Count("SELECT count(*) FROM binding_copy_charges WHERE copy IN (8001, 8002) AND correction = 250"), 2);
    // The server keys the list by number: BL-2024-0008 is 8. The four rows are the barcodes left
    // after the removal.
    EXPECT_EQ(Count("SELECT count(*) FROM binding_list_barcodes WHERE list = 8"), 4);
}

// The petty cash check compares exact values: no limit at 0 or below, and
// an estimate over the limit by at most 0.00001 is within it.
TEST(BindingListPettyCash, EstimatesAreComparedExactly)
{
    const struct {
        // Amounts are given as text and parsed as decimals. A binary double can hold 100.00001
        // only approximately, which would blur the edge between 100.00001, still within, and
        // 100.000011, which is over.
        const char* Estimate;
        const char* Limit;
        bool Within;
    } cases[] = {
        {"100.01", "0", true},        {"100.01", "-1", true},      {"100", "100", true},
        {"100.000005", "100", true},  {"100.00001", "100", true},  {"100.000011", "100", false},
        {"100.01", "100", false},     {"99.99", "100.00", true},   {"1000000.01", "1000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Estimate) + " under " + c.Limit);
        // A static function of the form, so neither a window nor a server is needed and the test
        // does without the fixture.
        EXPECT_EQ(TBindingListForm::WithinPettyCash(TDecimalAmount::Parse(c.Estimate), TDecimalAmount::Parse(c.Limit)),
                  c.Within);
    }
}

// Sets each item one way or the other, so the names given become the whole selection: an empty
// list of names clears the box. A name that is not in the box is passed over without an error.
void TickByName(ui::TListBox& list, const Strings& names)
{
    for (int i = 0; i < list.GetItems().GetCount(); ++i)
        list.SetSelected(i, std::find(names.begin(), names.end(), list.GetItems().Get(i)) != names.end());
}

// Names come back in the order of the box, not in the order in which they were ticked.
Strings TickedNames(ui::TListBox& list)
{
    Strings names;
    for (int i = 0; i < list.GetItems().GetCount(); ++i)
        if (list.GetSelected(i)) names.push_back(list.GetItems().Get(i));
    return names;
}

// Reads the attributes from the record and not from the list box, so it shows what was really
// applied to the title.
std::vector<int32_t> QelAttributeIds(TQelBindingTitleRecord& title)
{
    std::vector<int32_t> ids;
    for (auto a = title.GetQelAttributes(); !a->IsDone(); a->Next()) ids.push_back(a->GetAttribute());
    return ids;
}

// Old Town Binders' rates: Library Buckram 12.50 (Up to 25 cm) or 16.00
// (25 to 35 cm), Quarter Leather 9.00, Spine Repair 2.50; the list's one
// title has two of the customer's copies, and the limit is 30.00.
TEST_F(BindingListWindowLoopbackTest, LineInformationIsAppliedOnlyWithinThePettyCashLimit)
{
    // The amount is in hundredths: 3000 is the limit of 30.00.
    server_->Parameters().LoadText("0 10025/customer tree 3000", "test");
    // The session from SetUp was opened before the parameter was loaded, so it is replaced by one
    // opened after. This must come before a window is opened, since windows keep a pointer to the
    // session's connection.
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(session_->IsInitialized());
    TBindingListForm* form = Open("BL-2026-0001");
    ASSERT_NE(form, nullptr);
    SelectTitle(*form, 0);
    TQelBindingTitleRecord* title = form->GetCurrentTitle();
    ASSERT_NE(title, nullptr);
    // "Qel Items Only": the participants' controls are off.
    EXPECT_FALSE(form->ParticipantTypeCombo->GetEnabled());
    EXPECT_FALSE(form->ParticipantAttributeList->GetEnabled());
    EXPECT_TRUE(form->QelTypeCombo->GetEnabled());
    EXPECT_TRUE(form->QelAttributeList->GetEnabled());
    // The title starts with type 1, size 1 and Spine Repair, the same choice as the last step
    // below.
    EXPECT_EQ(TickedNames(*form->QelAttributeList), (Strings{"Spine Repair"}));
    EXPECT_EQ(binding_list_ui::ChosenId(*form->QelTypeCombo), 1);
    EXPECT_EQ(binding_list_ui::ChosenId(*form->SizeCombo), 1);
    EXPECT_EQ(form->QelCopiesLabel->GetCaption(), "2");

    // Each estimate is the type's rate for the size plus the attributes, times two copies: (16.00
    // + 2.50) x 2 = 37.00 is over the limit, 9.00 x 2 = 18.00 is under it, and (12.50 + 2.50) x 2
    // = 30.00 is exactly the limit and still allowed.
    const struct {
        int32_t Type, Size;
        Strings Attributes;
        bool Applied;
    } steps[] = {
        {1, 2, {"Spine Repair"}, false},     // 37.00
        {2, 1, {}, true},                    // 18.00
        {1, 1, {"Spine Repair"}, true},      // 30.00, the limit
    };
    for (const auto& step : steps) {
        // Type and size as two digits, so type 1 with size 2 is traced as 12.
        SCOPED_TRACE(step.Type * 10 + step.Size);
        // Read before the controls are touched: a refused step must leave the title's record at
        // these values although the controls already show the new ones.
        const int32_t typeBefore = title->GetQelBindingType(), sizeBefore = title->GetSize();
        binding_list_ui::SelectById(*form->QelTypeCombo, step.Type);
        binding_list_ui::SelectById(*form->SizeCombo, step.Size);
        TickByName(*form->QelAttributeList, step.Attributes);
        form->RemarksMemo->SetText("Keep the original covers");
        if (!step.Applied)
            Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                                      "Sorry, your changes for the selected title/copies have caused the estimated "
                                      "binding cost to exceed the petty cash limit.");
        form->LineInfoApplyClick();
        EXPECT_EQ(Responder().Pending(), 0u);
        EXPECT_EQ(title->GetQelBindingType(), step.Applied ? step.Type : typeBefore);
        EXPECT_EQ(title->GetSize(), step.Applied ? step.Size : sizeBefore);
        if (step.Applied) {
            // 3 is the id of Spine Repair, the one attribute that these steps use.
            EXPECT_EQ(QelAttributeIds(*title), step.Attributes.empty() ? std::vector<int32_t>{} : std::vector<int32_t>{3});
            EXPECT_EQ(title->GetRemarks(), "Keep the original covers");
        }
    }
    // Saved, the instructions come back with the list, the remarks too.
    form->SaveButtonClick();
    ui::testing::ProcessEvents();
    ASSERT_EQ(OpenWindow(), nullptr);
    TPartialPtr<TQelBindingListRecord> stored = Stored("BL-2026-0001");
    ASSERT_NE(stored, nullptr);
    auto titles = stored->GetTitles();
    ASSERT_EQ(titles->GetCount(), 1);
    // What is stored is the last applied step; neither the refused choice nor the Quarter Leather
    // in between may come back.
    EXPECT_EQ(titles->Current()->GetQelBindingType(), 1);
    EXPECT_EQ(titles->Current()->GetSize(), 1);
    EXPECT_EQ(QelAttributeIds(*titles->Current()), std::vector<int32_t>{3});
    EXPECT_EQ(titles->Current()->GetRemarks(), "Keep the original covers");
}

// A title no longer In Process shows its own instructions with every type
// and attribute control off, whatever the list's scope.
TEST_F(BindingListWindowLoopbackTest, ATitlePastInProcessShowsItsInstructionsReadOnly)
{
    const struct {
        const char* ListId;
        // The two sides have different types, 1 and 2, so a window that mixed up its two combos
        // would fail.
        int32_t QelType, ParticipantType, Size;
    } cases[] = {
        {"BL-2024-0008", 1, 2, 1},  // all items, At Binder
        {"BL-2026-0003", 1, 2, 1},  // the participants' items, At Binder
        {"BL-2026-0002", 1, 2, 2},  // serial, all items, held
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ListId);
        TBindingListForm* form = Open(c.ListId);
        ASSERT_NE(form, nullptr);
        SelectTitle(*form, 0);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{
                 form->QelTypeCombo, form->QelAttributeList, form->ParticipantTypeCombo,
                 form->ParticipantAttributeList})
            EXPECT_FALSE(control->GetEnabled()) << control->GetName();
        // Being disabled must not blank the controls: they still have to show the title's stored
        // choice.
        EXPECT_EQ(binding_list_ui::ChosenId(*form->QelTypeCombo), c.QelType);
        EXPECT_EQ(binding_list_ui::ChosenId(*form->ParticipantTypeCombo), c.ParticipantType);
        EXPECT_EQ(binding_list_ui::ChosenId(*form->SizeCombo), c.Size);
        form->SetVisible(false);
        ui::TComponent::Free(form);
    }
}

// Without "Note Sheet" on a side, that side's copies lose their note
// sheets; the other side, which keeps it, keeps them. No limit at 0.
TEST_F(BindingListWindowLoopbackTest, DroppingTheNoteSheetRemovesTheNotesOfThatSidesCopies)
{
    // Sets the limit to 0, so the estimate cannot stop the change; as above, a new session is
    // opened after the parameter is loaded.
    server_->Parameters().LoadText("0 10025/customer tree 0", "test");
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(session_->IsInitialized());
    TBindingListForm* form = Open("BL-2026-0002");
    ASSERT_NE(form, nullptr);
    SelectTitle(*form, 0);
    TQelBindingTitleRecord* title = form->GetCurrentTitle();
    ASSERT_NE(title, nullptr);
    // Counts the note sheets copy by copy, reading the title anew at each call, so it can be used
    // both before and after the change.
    const auto sheets = [&] {
        std::vector<int> counts;
        for (auto copies = title->GetBoundCopies(); !copies->IsDone(); copies->Next())
            counts.push_back(copies->Current()->GetNoteSheets()->GetCount());
        return counts;
    };
    ASSERT_EQ(sheets(), (std::vector<int>{4, 2}));
    // The list is held, so these boxes are off for a user; the test sets them from code. The
    // customer's side loses its Note Sheet, and its copy goes from 4 sheets to 0, while the
    // participants' copy keeps its 2.
    TickByName(*form->QelAttributeList, {"Gold Lettering"});
    TickByName(*form->ParticipantAttributeList, {"Note Sheet"});
    form->LineInfoApplyClick();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(sheets(), (std::vector<int>{0, 2}));
    // 2 is the id of Gold Lettering, which has replaced the side's earlier attributes instead of
    // joining them.
    EXPECT_EQ(QelAttributeIds(*title), (std::vector<int32_t>{2}));
}

// On the serial tab only "Issues" is edited, and only on a copy at status 1;
// an emptied text leaves the issues as they were.
TEST_F(BindingListWindowLoopbackTest, OnlyTheIssuesOfACopyAtStatusOneAreEdited)
{
    TBindingListForm* form = Open("BL-2026-0002");
    ASSERT_NE(form, nullptr);
    SelectTitle(*form, 0);
    // The tab shows a serial copy by its issue ids.
    {
        // Appends an issue id to the first copy, directly in the window's record; the server is
        // not involved.
        auto first = form->GetCurrentTitle()->GetBoundCopies();
        auto ids = first->Current()->GetIssueIds();
        ids->Append();
        ids->SetIssueId(9201);
    }
    // The tree was filled before the issue id was added, so it is loaded again. The node must be
    // fetched after this, as is done below.
    form->LoadCopies();
    ui::TStringTree* copies = form->SerialCopyTree;
    ui::TVirtualNode* node = copies->GetFirst();
    ASSERT_NE(node, nullptr);
    TQelBoundCopyRecord* copy = form->CopyOf(node);
    ASSERT_EQ(copy->GetCopyStatus(), 1);
    // Edits one cell as a user would: open the editor, type, finish. Returns false when the tree
    // refuses to edit the cell, so the result tells whether editing was allowed and not whether
    // the text was kept.
    const auto edit = [&](int column, const std::string& text) {
        if (!copies->EditNode(node, column)) return false;
        auto* editor = dynamic_cast<ui::TEdit*>(copies->GetEditor());
        if (editor) editor->SetText(text);
        copies->EndEditNode();
        return editor != nullptr;
    };
    EXPECT_FALSE(edit(0, "Elsewhere"));
    EXPECT_TRUE(edit(2, "v.12 no.1-4"));
    EXPECT_EQ(copy->GetIssues(), "v.12 no.1-4");
    // True because the cell may be edited; the empty text is then dropped, as the unchanged issues
    // on the next line show.
    EXPECT_TRUE(edit(2, ""));
    EXPECT_EQ(copy->GetIssues(), "v.12 no.1-4");
    // The status is changed in the record without loading the tree again, so the refusal below
    // shows that the status is looked up at the moment of editing.
    copy->SetCopyStatus(4);
    EXPECT_FALSE(edit(2, "v.12 no.1-5"));
    EXPECT_EQ(copy->GetIssues(), "v.12 no.1-4");
}

// The invoice window works from the saved list, so it may be opened after a successful save and
// not before. A refused save must therefore leave this window open and no call in the links.
TEST_F(BindingListWindowLoopbackTest, InvoiceAfterARefusedSaveKeepsTheWindowAndItsEdits)
{
    TBindingListForm* form = Open("BL-2026-0005");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->InvoiceButton->GetEnabled());
    server::RefuseNextBindingListSave(server_->Catalogue());
    form->InvoiceButtonClick();
    EXPECT_EQ(OpenWindow(), form);
    EXPECT_TRUE(links_->Calls.empty());
    form->InvoiceButtonClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    // The first, refused click left no trace, so there is exactly one call, with binder 4 and the
    // list's id.
    EXPECT_EQ(links_->Calls, Strings{"invoice 4 BL-2026-0005"});
}

TEST_F(BindingListWindowLoopbackTest, TheSearchWindowFiltersAndOpensAListByDoubleClickOrEnter)
{
    // Owned by the application and not by the test; TearDown finds it by its class name and frees
    // it.
    auto* search = new TBindingListSearchForm(&ui::Application());
    search->SetConnection(Connection());
    // Called directly, as the window is not really shown here; the binder box is expected to be
    // filled afterwards.
    search->FormShow();
    // No filter: nothing is asked and the results stay.
    search->SearchButtonClick();
    EXPECT_EQ(search->ResultTree->GetTotalCount(), 0);
    search->BinderCheckBox->SetChecked(true);
    ASSERT_GT(search->BinderListBox->GetItems().GetCount(), 0);
    // The binder is looked up by name, so the test does not depend on its position in the box.
    int riverside = -1;
    for (int i = 0; i < search->BinderListBox->GetItems().GetCount(); ++i)
        if (search->BinderListBox->GetItems().Get(i) == "Riverside Bindery") riverside = i;
    ASSERT_GE(riverside, 0);
    search->BinderListBox->SetSelected(riverside, true);
    search->StatusCheckBox->SetChecked(true);
    // The positions in the box follow the status numbers: 0 is In Process and 2 is At Binder. The
    // two statuses widen the search, while binder and status together narrow it.
    search->StatusListBox->SetSelected(0, true);
    search->StatusListBox->SetSelected(2, true);
    search->SearchButtonClick();
    Strings rows;
    for (ui::TVirtualNode* node = search->ResultTree->GetFirst(); node; node = search->ResultTree->GetNext(node))
        rows.push_back(search->ResultTree->GetText(node, 0) + " | " + search->ResultTree->GetText(node, 1) + " | " +
                       search->ResultTree->GetText(node, 2));
    // The order of the rows is part of the check, and the steps below rely on it: the first row is
    // opened by double click, the second by Enter.
    EXPECT_EQ(rows, (Strings{"Riverside Bindery | BL-2025-0007 | In Process",
                             "Riverside Bindery | BL-2024-0008 | At Binder"}));
    // The previous results stay when no filter is left.
    search->BinderCheckBox->SetChecked(false);
    // The ticked lines in both list boxes are left as they are: it is the check box that makes a
    // filter count, not the selection beneath it.
    search->StatusCheckBox->SetChecked(false);
    search->SearchButtonClick();
    EXPECT_EQ(search->ResultTree->GetTotalCount(), 2);

    search->ResultTree->SetFocusedNode(search->ResultTree->GetFirst());
    search->ResultDblClick();
    TBindingListForm* form = OpenWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ListIdLabel->GetCaption(), "BL-2025-0007");
    EXPECT_EQ(form->GetMode(), kBindingListUpdateMode);
    // The first list window must be gone before the second is opened, or OpenWindow could return
    // the old one and the last check would look at the wrong list.
    form->Close();
    ui::testing::ProcessEvents();

    // Enter on a row opens it as the double click does.
    search->ResultTree->SetFocusedNode(search->ResultTree->GetNext(search->ResultTree->GetFirst()));
    ui::TKey enter = ui::vk::Return;
    search->ResultTree->OnKeyDown(search->ResultTree, enter, 0);
    form = OpenWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ListIdLabel->GetCaption(), "BL-2024-0008");
}

TEST_F(BindingListWindowLoopbackTest, TheRequestWindowStartsANewListOrOffersTheBindersOpenLists)
{
    auto* request = new TBindingListRequestForm(&ui::Application());
    request->SetConnection(Connection());
    request->FormShow();
    // Nothing is chosen yet, so there is nothing to request, and the choice between a new and an
    // existing list has no binder to apply to.
    EXPECT_FALSE(request->RequestButton->GetEnabled());
    EXPECT_FALSE(request->ModeGroup->GetVisible());
    int riverside = -1;
    for (int i = 0; i < request->BinderCombo->GetItems().GetCount(); ++i)
        if (request->BinderCombo->GetItems().Get(i) == "Riverside Bindery") riverside = i;
    ASSERT_GE(riverside, 0);
    request->BinderCombo->SetItemIndex(riverside);
    request->ListTypeGroup->SetItemIndex(0);
    request->ScopeGroup->SetItemIndex(2);
    // Called once after binder, type and scope are all set, since the button depends on the three
    // together.
    request->RequestStateChanged();
    ASSERT_TRUE(request->RequestButton->GetEnabled());
    request->RequestButtonClick();
    TBindingListForm* form = OpenWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetMode(), kBindingListAddMode);
    EXPECT_EQ(form->GetListRecord()->GetBinderId(), 120);
    EXPECT_EQ(form->GetScope(), 2);
    // Starting a list leaves the request window open, and the same window is used again for the
    // second half of the test.
    EXPECT_NE(FindOpenWindow("TBindingListRequestForm"), nullptr);
    form->SetVisible(false);
    ui::TComponent::Free(form);

    // Update mode with all items: the binder's monograph lists still to
    // come back, of every scope.
    request->ModeGroup->SetItemIndex(1);
    // Switching the mode is what fills the list combo, so its items can be read only after this
    // call.
    request->ModeClick();
    Strings lists;
    for (int i = 0; i < request->ListCombo->GetItems().GetCount(); ++i)
        lists.push_back(request->ListCombo->GetItems().Get(i));
    EXPECT_EQ(lists, (Strings{"BL-2025-0007", "BL-2024-0008"}));
    EXPECT_TRUE(request->ListCombo->GetEnabled());
    // The test picks no list itself: the first one offered is already chosen, and it is the one
    // that opens.
    request->RequestButtonClick();
    form = OpenWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ListIdLabel->GetCaption(), "BL-2025-0007");
    EXPECT_EQ(form->GetMode(), kBindingListUpdateMode);
}

}  // namespace
}  // namespace halvex
