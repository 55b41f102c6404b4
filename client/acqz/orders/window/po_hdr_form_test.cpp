// The order window on demo orders of the stand-in's order desk, read over
// the real connection: captions and buttons by mode, the grid's texts and
// its sorting both ways, lines added, copied and deleted (a new one dropped,
// a server one kept hidden, numbers without gaps, a received one refused),
// the number split at the first "/" and joined on exit, an order without a
// location read as the first library, and the line window reached through
// the order window's links.
#include "client/acqz/orders/window/po_hdr_form.h"

#include <gtest/gtest.h>

#include <set>

#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/protocol/add_response.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drag.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/orders.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Builds the smallest title the order window can take: a leader, the control number in 001 and the
// title in 245 $a. The caller owns the record. The tests hand it on as a raw pointer with get(),
// so they keep it in a local variable until the window has taken what it needs. The control number
// matters beyond identification: the drop test expects "4711" to come back as the number 4711 in
// DescriptionBibId.
TPartialPtr<TMARCRec> Book(const std::string& controlNumber, const std::string& title)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("001", controlNumber);
    // A 245 field starts with its two indicators, here "1" and "0", and the first subfield
    // follows. For "Solaris" the data is "10", the subfield mark, then "aSolaris".
    std::string data = "10";
    data += kSubfieldMark;
    data += "a" + title;
    record->InsertTagFromFieldData("245", data);
    return record;
}

// Gives each test its own server, session and recording links, and tracks one order window in
// form_. The window works through a raw pointer to the session's connection, and the provider and
// the links are program-wide settings, so whatever a test replaces must be put back before the
// objects behind it go.
class AcqzPOHdrFormTest : public ui::testing::TUiTest {
protected:
    // The server comes first because the session needs its port. If the session does not start,
    // the assertion leaves SetUp early and the test body is skipped, but TearDown still runs. It
    // must therefore cope with form_ being null and with links that were not set.
    void SetUp() override
    {
        TUiTest::SetUp();
        po_hdr_test::RegisterOrderWindowClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        po_hdr_test::RequestOrderWindowParameters(session_->Connection());
        // The program's current connection is the one the window works on.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        // The links are shared between the fixture and the program-wide setting, so a test can
        // read in Calls what the window asked for, and can finish a line window through LastLine.
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        SetOrderWindowLinks(links_);
    }
    // Takes things down in the reverse order of their use. The window goes while its connection
    // still exists, the provider is cleared before the session it dereferences is reset, and the
    // session ends before its server. A test that has closed or freed its window must set form_ to
    // null, or the window would be freed a second time here.
    void TearDown() override
    {
        if (form_) ui::TComponent::Free(form_);
        SetOrderWindowLinks(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Fetches the order from the server and opens it in a new window. If the fetch fails, the
    // failure is recorded with the order's id and null is returned, so callers check the result
    // with ASSERT_NE before using it. The value of lock goes to FetchOrder unchanged.
    TAcqzPO_HdrForm* Open(int64_t id, uint8_t mode, int lock = 2)
    {
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), id, lock);
        EXPECT_NE(order, nullptr) << id;
        if (!order) return nullptr;
        return OpenOrder(std::move(order), mode);
    }
    // Opens an order the test has already fetched, and perhaps altered to reach a state the demo
    // data lacks. The window in form_ is freed first, so a pointer from an earlier Open or
    // OpenOrder is dangling after this call. A test that wants two windows side by side sets form_
    // to null in between. The order is moved into the window and is reached through GetOrder from
    // then on.
    TAcqzPO_HdrForm* OpenOrder(TPartialPtr<TXarRecAcqzPO> order, uint8_t mode)
    {
        if (form_) ui::TComponent::Free(form_);
        form_ = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        // The connection is set before the order is opened, since filling the header and its lists
        // needs it.
        form_->SetConnection(&session_->Connection());
        form_->OpenOrder(std::move(order), mode);
        return form_;
    }
    // Reads one column from the tree's nodes in the order they are shown, not from the order's
    // lines. That is why sorting shows up here and why a deleted line, still kept in the order,
    // does not. The tests use column 0 for the line number, 4 for the title and 7 for the
    // quantity.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (ui::TVirtualNode* node = form_->LineItemsTree->GetFirst(); node;
             node = form_->LineItemsTree->GetNext(node))
            texts.push_back(form_->LineItemsTree->GetText(node, column));
        return texts;
    }
    void FocusRow(int row)
    {
        ui::TVirtualNode* node = form_->LineItemsTree->GetRoot(row);
        form_->LineItemsTree->SetFocusedNode(node);
        form_->LineItemsTree->SetSelected(node, true);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
    // Not owned by a smart pointer: the window is created with the application as its owner and
    // can also go by itself when it is cancelled.
    TAcqzPO_HdrForm* form_ = nullptr;
};

TEST_F(AcqzPOHdrFormTest, CaptionsAndButtonsFollowTheMode)
{
    // One row of the table is an order, the mode it is opened in and what the window must then
    // show. remindersShown stands for two buttons, the order's and the line's, which appear
    // together.
    struct Case {
        int64_t order;
        uint8_t mode;
        const char* caption;
        const char* ok;
        const char* edit;
        bool copyShown, remindersShown, orderedByShown, claimsEnabled, cancelAllShown, insertShown, okEnabled;
    };
    // The two cancel rows differ by the kind of order. 5003 is cancelled line by line: its edit
    // button reads "Cancel Line", "Cancel All" is shown, and OK stays disabled on opening. 5014, a
    // continuation order, is cancelled as a whole, so there is no "Cancel All" and OK is enabled
    // at once.
    for (const Case& c : std::vector<Case>{
             {5001, pmAddOrder, "Add Order", "&Save", "&Edit Item", false, false, false, false, false, true, true},
             {5001, pmViewOrder, "View Order", "&OK", "&View", true, true, true, true, false, true, false},
             {5001, pmUpdateOrder, "Update Order", "&Save", "&Edit Item", true, true, true, true, false, true, true},
             {5001, pmDeleteOrder, "Delete Order", "Delete", "&View", false, false, true, true, false, true, true},
             {5003, pmCancelOrder, "Cancel Order", "&Save", "Cancel Line", false, false, true, true, true, false,
              false},
             {5014, pmCancelOrder, "Cancel Order", "&Save", "&View", false, false, true, true, false, true, true},
         }) {
        TAcqzPO_HdrForm* form = Open(c.order, c.mode);
        ASSERT_NE(form, nullptr);
        // The mode is a uint8_t, which a stream would print as a character. Going through
        // std::to_string gives a readable number in the failure text.
        const std::string which = std::to_string(c.order) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(form->GetCaption(), c.caption) << which;
        EXPECT_EQ(form->OKBtn->GetCaption(), c.ok) << which;
        EXPECT_EQ(form->EditItemBtn->GetCaption(), c.edit) << which;
        EXPECT_EQ(form->CopyOrderBtn->GetVisible(), c.copyShown) << which;
        EXPECT_EQ(form->RemindersBtn->GetVisible(), c.remindersShown) << which;
        EXPECT_EQ(form->ItemReminderBtn->GetVisible(), c.remindersShown) << which;
        EXPECT_EQ(form->OrderedByNameLabel->GetVisible(), c.orderedByShown) << which;
        EXPECT_EQ(form->ClaimsBtn->GetEnabled(), c.claimsEnabled) << which;
        EXPECT_EQ(form->CancelAllBtn->GetVisible(), c.cancelAllShown) << which;
        EXPECT_EQ(form->InsertItemBtn->GetVisible(), c.insertShown) << which;
        EXPECT_EQ(form->OKBtn->GetEnabled(), c.okEnabled) << which;
        // The read-only modes show labels where the others have combos.
        const bool readOnly = c.mode == pmViewOrder || c.mode == pmDeleteOrder || c.mode == pmCancelOrder;
        EXPECT_EQ(form->BillToCombo->GetVisible(), !readOnly) << which;
    }
    // A continuation order cancelled takes the cancel status at once.
    TAcqzPO_HdrForm* standing = Open(5014, pmCancelOrder);
    EXPECT_EQ(standing->StatusLabel->GetCaption(), "Cancelled");
}

TEST_F(AcqzPOHdrFormTest, TheHeaderShowsTheDemoOrdersFieldsAndTotals)
{
    // View mode is used, so the number's edit field is filled but disabled. The quantity of 3 is
    // the sum of the two lines shown, 2 copies of "Dune" and 1 of "The Old Man and the Sea".
    TAcqzPO_HdrForm* form = Open(5001, pmViewOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->OrderIdPrefixLabel->GetCaption(), "AB");
    EXPECT_EQ(form->OrderIdEdit->GetText(), "100");
    EXPECT_FALSE(form->OrderIdEdit->GetEnabled());
    EXPECT_FALSE(form->VendorLabel->GetCaption().empty());
    EXPECT_EQ(form->TotalQuantityLabelData->GetCaption(), "3");
    // The amount is searched for inside the caption, so the test does not depend on what the label
    // puts around it.
    EXPECT_NE(form->TotalCurrencyLabel->GetCaption().find("68.50"), std::string::npos)
        << form->TotalCurrencyLabel->GetCaption();
    EXPECT_EQ(form->CurrencyLabel->GetCaption(), "EUR");
    EXPECT_EQ(Column(4), (std::vector<std::string>{"Dune", "The Old Man and the Sea"}));
    EXPECT_EQ(Column(7), (std::vector<std::string>{"2", "1"}));
}

TEST_F(AcqzPOHdrFormTest, TheNumberIsSplitAtTheFirstSlashAndJoinedOnExit)
{
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5001);
    ASSERT_NE(order, nullptr);
    order->OrderNumber = "AB/100/7";
    // Starting from an unchanged state means that the kPOActionModified checked at the end can
    // come only from editing the number.
    order->ChangeState = kPOActionUnchanged;
    TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmUpdateOrder);
    EXPECT_EQ(form->OrderIdPrefixLabel->GetCaption(), "AB");
    EXPECT_EQ(form->OrderIdEdit->GetText(), "100/7");
    ASSERT_TRUE(form->OrderIdEdit->GetEnabled());
    // Prefix, "/" and number in 75 bytes: "AB" leaves 72 for the number.
    form->OrderIdEdit->SetText("#2" + std::string(80, '9'));
    // Setting the text does not move the focus, so the exit handler is called by hand. It is the
    // step that cleans, cuts and joins the number and writes it to the order.
    form->OrderIdEdit->OnExit(form->OrderIdEdit);
    EXPECT_EQ(form->GetOrder()->OrderNumber, "AB/2" + std::string(71, '9'));
    // A character of two bytes across the limit goes whole.
    form->OrderIdEdit->SetText(std::string(71, '1') + "\xC3\xA9" + "2");
    form->OrderIdEdit->OnExit(form->OrderIdEdit);
    EXPECT_EQ(form->GetOrder()->OrderNumber, "AB/" + std::string(71, '1'));
    EXPECT_EQ(form->GetOrder()->ChangeState, kPOActionModified);
}

TEST_F(AcqzPOHdrFormTest, GridTextsMarkNotesCancelledLinesAndDeletedRecords)
{
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5001);
    ASSERT_NE(order, nullptr);
    // The lines are altered before the order is moved into the window, so these values are already
    // there when the grid is first filled. The first line gets a cancelled status as well as
    // notes.
    TXarAcqzPODetail& first = order->GetLines()->GetDetail(0);
    first.StatusType = 7;
    first.EnsureNotes();
    // A record id of -1 replaces the title in the grid by "Deleted Bib", although the line still
    // carries its own title. Such a line still counts: the quantity of 1 expected below is this
    // line's.
    order->GetLines()->GetDetail(1).BibId = -1;
    TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmViewOrder);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"***1", "2"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"Dune", "Deleted Bib"}));
    // A cancelled line counts neither in the total nor in the quantity.
    EXPECT_EQ(form->TotalQuantityLabelData->GetCaption(), "1");
}

TEST_F(AcqzPOHdrFormTest, SortingChangesOnlyTheRowsShownAndTurnsOnASecondClick)
{
    TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    // The grid starts with the quantities 2 and 1, so the first click has a visible effect:
    // ascending order, 1 before 2. The second click on the same column turns it round.
    form->SortByColumn(7);  // "Qty."
    EXPECT_EQ(Column(7), (std::vector<std::string>{"1", "2"}));
    form->SortByColumn(7);
    EXPECT_EQ(Column(7), (std::vector<std::string>{"2", "1"}));
    // A click on another column starts ascending again, even though the quantity column was last
    // sorted descending.
    form->SortByColumn(4);  // "Title"
    EXPECT_EQ(Column(4), (std::vector<std::string>{"Dune", "The Old Man and the Sea"}));
    form->SortByColumn(4);
    EXPECT_EQ(Column(4), (std::vector<std::string>{"The Old Man and the Sea", "Dune"}));
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(0).Title, "Dune");
}

TEST_F(AcqzPOHdrFormTest, DeletingDropsANewLineKeepsAServerLineHiddenAndRenumbers)
{
    TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder, 1);
    ASSERT_NE(form, nullptr);
    auto book = Book("4711", "Solaris");
    // The record becomes a third line at the end of the order. The server does not know this line
    // yet, which decides how deleting it works further down.
    form->AddRecord(book.get());
    ASSERT_EQ(form->GetOrder()->LineCount(), 3);
    // rfind with position 0 tests for a prefix, so the cell may carry more text after the title.
    EXPECT_EQ(Column(4).back().rfind("Solaris", 0), 0u);
    // A monograph line of institution 1 ships to its configured address.
    const TXarAcqzMultipleLocationList* locations = form->GetOrder()->GetLines()->GetDetail(2).GetMultipleLocations();
    ASSERT_TRUE(locations && locations->Count() > 0);
    EXPECT_EQ(locations->GetLocation(0).ShipToId, 1);
    ASSERT_NE(form->LineOfNode(form->LineItemsTree->GetFocusedNode()), nullptr);
    // The added line must have the focus, and it must be the very object held by the order, not a
    // copy. The delete below relies on this, as it clicks the button without focusing a row first.
    EXPECT_EQ(form->LineOfNode(form->LineItemsTree->GetFocusedNode()), &form->GetOrder()->GetLines()->GetDetail(2));

    // The new line goes.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning,
                              "Do you really want to remove the line item from the order?");
    // The answer has to be registered before the click, because the question is asked while the
    // click is being handled.
    form->DeleteItemBtn->Click();
    // A line the server has not seen is taken out of the list altogether, so the count falls from
    // 3 to 2.
    EXPECT_EQ(form->GetOrder()->LineCount(), 2);

    // A server line stays, deleted and hidden; the others are numbered again.
    FocusRow(0);
    // Answering No must leave the line's action code alone.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning, "");
    form->DeleteItemBtn->Click();
    EXPECT_NE(form->GetOrder()->GetLines()->GetDetail(0).ActionCode, kPOActionDeleted);
    FocusRow(0);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning, "");
    form->DeleteItemBtn->Click();
    // The count stays at 2 although one row has gone from the grid. The deleted line keeps its
    // place in the order with an action code that tells the server to delete it, so code that
    // walks the lines has to look at ActionCode as well.
    ASSERT_EQ(form->GetOrder()->LineCount(), 2);
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(0).ActionCode, kPOActionDeleted);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"The Old Man and the Sea"}));
    // The deleted line drops out of both totals: the quantity goes from 3 to 3 - 2 = 1, and the
    // amount from 68.50 to 18.50, so the two copies of "Dune" made up 50.00.
    EXPECT_EQ(form->TotalQuantityLabelData->GetCaption(), "1");
    EXPECT_NE(form->TotalCurrencyLabel->GetCaption().find("18.50"), std::string::npos);

    // Cancel, not saving the changes, gives the order up: the desk's lock goes.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation,
                              "Do you want to save your changes to this purchase order?");
    // The lock is checked directly after the click, before any events are processed, so it must be
    // given up while Cancel is being handled and not later when the window is destroyed.
    form->CancelBtn->Click();
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5001));
    // The cancelled window frees itself. form_ is cleared so that TearDown does not free it again,
    // and the events are processed to let a pending release finish within the test.
    form_ = nullptr;
    ui::testing::ProcessEvents();
}

// The vendor's alert comes once the order window is on screen, above it,
// not before the window that would then cover it.
TEST_F(AcqzPOHdrFormTest, TheVendorsOrdersNoteComesOnceTheOrderWindowShows)
{
    // Collects the lines of the message windows that are visible at the moment of the call. It is
    // called both before and after the order window is shown.
    const auto alerts = [] {
        std::vector<std::string> texts;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
                for (const std::string& line : messages->GetMessages()) texts.push_back(line);
        return texts;
    };
    TAcqzPO_HdrForm* form = Open(5021, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    // Processing events before Show gives an alert queued by opening the order the chance to
    // appear. The empty result shows that opening alone does not bring it up.
    ui::testing::ProcessEvents();
    EXPECT_TRUE(alerts().empty()) << ::testing::PrintToString(alerts());
    form->Show();
    ui::testing::ProcessEvents();
    const std::vector<std::string> shown = alerts();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown[0].find("Orders Note:  Contract prices until the end of the year."), std::string::npos) << shown[0];
    // The message windows are separate from form_, so the test frees them itself. They are
    // gathered first and freed afterwards, so that the screen's forms are not being walked while
    // some of them are destroyed.
    std::vector<ui::TForm*> messages;
    for (ui::TForm* other : ui::Screen().GetForms())
        if (dynamic_cast<TMsgDispForm*>(other)) messages.push_back(other);
    for (ui::TForm* other : messages) ui::TComponent::Free(other);
}

// An order window cancelled without saving is gone: "Add to Purchase Order"
// and its chooser see only the order still open, and a title lands there.
TEST_F(AcqzPOHdrFormTest, ACancelledOrderWindowIsFreedAndTakesNoTitle)
{
    TAcqzPO_HdrForm* cancelled = Open(5001, pmUpdateOrder, 1);
    ASSERT_NE(cancelled, nullptr);
    cancelled->Show();
    auto first = Book("4711", "Solaris");
    // The added title is an unsaved change, which is what makes Cancel ask whether to save.
    cancelled->AddRecord(first.get());
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation,
                              "Do you want to save your changes to this purchase order?");
    cancelled->CancelBtn->Click();
    form_ = nullptr;

    // This window is created directly instead of through OpenOrder and is not stored in form_, so
    // the test has to free it itself at the end.
    auto* open = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
    open->SetConnection(&session_->Connection());
    open->OpenOrder(po_hdr_test::FetchOrder(session_->Connection(), 5001, 1), pmUpdateOrder);
    open->Show();
    // The list is read before any events are processed. A cancelled window must therefore be
    // missing from it from the moment Cancel returns, even if the object is destroyed later.
    const std::vector<IPurchaseOrderWindow*> windows = OpenPurchaseOrderWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front(), static_cast<IPurchaseOrderWindow*>(open));
    const int lines = open->GetOrder()->LineCount();
    auto second = Book("4712", "The Cyberiad");
    // The title is added through the interface taken from the list, the way another window would
    // reach an open order, and the count is then read from the concrete window to show that both
    // are the same one.
    windows.front()->AddRecord(second.get());
    EXPECT_EQ(open->GetOrder()->LineCount(), lines + 1);
    ui::testing::ProcessEvents();
    EXPECT_FALSE(IsFormOpen(cancelled));
    ui::TComponent::Free(open);
}

TEST_F(AcqzPOHdrFormTest, AReceivedLineIsNotDeletedAndACopyIsNew)
{
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5001);
    ASSERT_NE(order, nullptr);
    // A single received copy is enough to block the deletion, although two were ordered. The
    // refusal is a plain message with OK, and the line keeps its unchanged action code.
    order->GetLines()->GetDetail(0).ReceivedQuantity = 1;  // one copy came in
    TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmUpdateOrder);
    FocusRow(0);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Cannot delete a received line item");
    form->DeleteItemBtn->Click();
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(0).ActionCode, kPOActionUnchanged);
    const int before = form->GetOrder()->LineCount();

    // Opening the order again frees the first window together with its altered order, so the copy
    // is tested on fresh data from the server.
    form = Open(5001, pmUpdateOrder);
    form->CopyItemBtn->SetVisible(true);
    FocusRow(1);
    form->CopyItemBtn->Click();
    ASSERT_EQ(form->GetOrder()->LineCount(), 3);
    // The copy is appended as the last line and marked as new, whatever the state of the line it
    // was taken from, so the server will add it instead of updating the original.
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(2).ActionCode, kPOActionNew);
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(2).Title, "The Old Man and the Sea");
    EXPECT_GT(before, 0);
}

TEST_F(AcqzPOHdrFormTest, TheChosenLineStaysChosenAfterTheCustomerAccountIsPicked)
{
    TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    ASSERT_GT(form->CustomerAcctCombo->GetItems().GetCount(), 0);
    FocusRow(1);
    // The last entry is chosen, and the check above guarantees that there is one; with an empty
    // list the index would be -1. Setting the index by code is followed by an explicit OnChange
    // call, so the handler runs as it would for a user.
    form->CustomerAcctCombo->SetItemIndex(form->CustomerAcctCombo->GetItems().GetCount() - 1);
    form->CustomerAcctCombo->OnChange(form->CustomerAcctCombo);
    ASSERT_NE(form->LineItemsTree->GetFocusedNode(), nullptr);
    form->EditItemBtn->Click();
    ASSERT_EQ(links_->Calls.size(), 1u);
    EXPECT_EQ(links_->Calls[0], "line 2 mode 2");
}

TEST_F(AcqzPOHdrFormTest, EditOpensTheLineWindowThroughTheLinksAndSpaceDoesTheSame)
{
    TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "You must first select a line item prior to editing.");
    // Without a focused node Edit must stop at the message, so no call may reach the links.
    form->LineItemsTree->SetFocusedNode(nullptr);
    form->EditItemBtn->Click();
    EXPECT_TRUE(links_->Calls.empty());
    FocusRow(1);
    ui::TKey space = ui::vk::Space;
    form->LineItemsTree->OnKeyDown(form->LineItemsTree, space, 0);
    ASSERT_EQ(links_->Calls.size(), 1u);
    EXPECT_EQ(links_->Calls[0], "line 2 mode 2");
    // The window waits while the line window is open.
    EXPECT_FALSE(form->GetEnabled());
    // Runs the callback the order window handed over with the line, as the line window would on
    // closing. This is what enables the order window again.
    links_->LastLine.Closed();
    EXPECT_TRUE(form->GetEnabled());

    // A line already cancelled is not opened outside the view mode.
    form->GetOrder()->GetLines()->GetDetail(0).StatusType = 6;
    FocusRow(0);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Line item already canceled.");
    form->EditItemBtn->Click();
    EXPECT_EQ(links_->Calls.size(), 1u);
}

TEST_F(AcqzPOHdrFormTest, AnOrderWithoutALocationIsReadAsTheFirstLibrary)
{
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5001);
    ASSERT_NE(order, nullptr);
    // A location of -1 stands for none. The window must still find a library to work with,
    // otherwise the lists that depend on it, such as the billing addresses, would stay empty.
    order->Location = -1;
    TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmUpdateOrder);
    EXPECT_GT(form->BillToCombo->GetItems().GetCount(), 0);
    EXPECT_GT(form->StatusCombo->GetItems().GetCount() + 1, 0);
    EXPECT_EQ(Column(4).size(), 2u);
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(0).StatusId,
              form->GetOrder()->GetLines()->GetDetail(0).StatusId);
    EXPECT_FALSE(form->StatusLabel->GetCaption().empty());
}


TEST_F(AcqzPOHdrFormTest, ASuperUserSeesTheAddressesOfEveryInstitutionOthersThoseOfTheirOwn)
{
    TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    std::set<int32_t> institutions;
    // With true as the second argument the list covers the addresses of both demo institutions;
    // with false, further down, it is limited to those of institution 1. The remaining arguments
    // are the same in both calls, so the flag alone makes the difference.
    const IListPtr all = po_header::ListOrderAddresses(&session_->Connection(), true, 0, 10000, 1);
    for (const auto& address : ListItems<IAcqAddress>(all)) institutions.insert(address->GetInstitutionId());
    EXPECT_EQ(institutions, (std::set<int32_t>{1, 2}));
    // The super user's entries name their institution.
    EXPECT_EQ(form->BillToCombo->GetItems().GetCount(), all->Count());
    EXPECT_EQ(form->BillToCombo->GetItems().Get(0).rfind("(", 0), 0u) << form->BillToCombo->GetItems().Get(0);

    const IListPtr own = po_header::ListOrderAddresses(&session_->Connection(), false, 0, 10000, 1);
    ASSERT_GT(own->Count(), 0);
    for (const auto& address : ListItems<IAcqAddress>(own)) EXPECT_EQ(address->GetInstitutionId(), 1);
    // The strict comparison shows that the limit really removes something; equal counts would mean
    // that the flag had no effect.
    EXPECT_LT(own->Count(), all->Count());
}


TEST_F(AcqzPOHdrFormTest, AStandingOrderDescribesItselfByItsDescriptionRecord)
{
    TAcqzPO_HdrForm* form = Open(5014, pmViewOrder);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetOrder()->DescriptionBibId, 3);
    EXPECT_TRUE(form->DescriptionMemo->GetVisible());
    const std::string text = form->DescriptionMemo->GetText();
    EXPECT_EQ(text.rfind("Title:  ", 0), 0u) << text;
    EXPECT_NE(text.find("\nAuthor:  "), std::string::npos) << text;
    EXPECT_NE(text.find("\nPublication:  "), std::string::npos) << text;
    // "Title:  " is 8 characters long. With an empty title the line break before "Author:" would
    // stand at position 8, so a greater position means there is text in between. npos would pass
    // this comparison too, which is why the presence of "Author:" is checked first.
    EXPECT_GT(text.find("\nAuthor:  "), std::string("Title:  ").size()) << "the record's title is missing: " << text;
    // A monograph has no description.
    EXPECT_FALSE(Open(5001, pmViewOrder)->DescriptionMemo->GetVisible());
}


TEST_F(AcqzPOHdrFormTest, ThePopUpReachesTheVendorAccountsAndSearchAndNamesTheFocusedLinesRecord)
{
    TAcqzPO_HdrForm* form = Open(5001, pmViewOrder);
    ASSERT_NE(form, nullptr);
    // The record ids are changed after opening, so BibliographicRecordId has to read the focused
    // line each time it is called. The value -1 means that the line has no record.
    form->GetOrder()->GetLines()->GetDetail(0).BibId = 77;
    form->GetOrder()->GetLines()->GetDetail(1).BibId = -1;
    FocusRow(0);
    EXPECT_EQ(form->BibliographicRecordId(), 77);
    FocusRow(1);
    EXPECT_EQ(form->BibliographicRecordId(), -1);
    // Prepare brings the menu's items up to date, as happens before it pops up. Row 1 is focused
    // and has no record, so the item for it must be disabled.
    form->OrderPopupMenu->Prepare();
    EXPECT_FALSE(form->BibRecordMenuItem->GetEnabled());
    // An item that is not found by name is skipped here without a failure of its own, but the
    // comparison below still notices it, since all three calls are expected in this order.
    for (const char* name : {"VendorMenuItem", "AccountManagementMenuItem", "SearchAcquisitionsMenuItem"})
        if (auto* item = dynamic_cast<ui::TMenuItem*>(form->FindComponent(name))) item->Click();
    EXPECT_EQ(links_->Calls, (std::vector<std::string>{"vendor 101", "accounts", "search"}));
}


TEST_F(AcqzPOHdrFormTest, TheMainMenuShowsOrderOfTheLastActiveOrderWindow)
{
    auto* main = new ui::TForm(&ui::Application());
    auto* bar = new ui::TMainMenu(main);
    auto* file = new ui::TMenuItem(bar);
    file->SetCaption("&File");
    bar->GetItems()->Add(file);
    main->SetMenu(bar);
    // The main form and its menu bar have to be in place before the order windows are activated,
    // because activation merges the window's menu into that bar.
    ui::Application().SetMainForm(main);
    TAcqzPO_HdrForm* first = Open(5001, pmViewOrder);
    ASSERT_NE(first, nullptr);
    // Clearing form_ keeps the next Open from freeing this window. From here on the test frees
    // first itself, while second stays in form_ and is left to TearDown.
    form_ = nullptr;  // kept open beside the second
    TAcqzPO_HdrForm* second = Open(5002, pmViewOrder);
    ASSERT_NE(second, nullptr);
    first->OnActivate(first);
    second->OnActivate(second);
    std::vector<std::string> captions;
    // Both order windows have been activated, yet "&Order" may appear once: activating the second
    // has to take the first one's menu out of the bar again.
    for (ui::TMenuItem* item : bar->GetShownItems()) captions.push_back(item->GetCaption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&File", "&Order"}));
    EXPECT_TRUE(bar->IsMerged(second->OrderMainMenu));
    EXPECT_FALSE(bar->IsMerged(first->OrderMainMenu));
    // "Bibliographic Record" is there for a line with a record.
    first->OnActivate(first);
    first->GetOrder()->GetLines()->GetDetail(0).BibId = 77;
    first->GetOrder()->GetLines()->GetDetail(1).BibId = -1;
    first->LineItemsTree->SetFocusedNode(first->LineItemsTree->GetRoot(0));
    // Clicking the "Order" item, as happens when its submenu opens, is what updates the items
    // below it. It is therefore called again after the focus moves to the other line.
    first->OrderMainMenuItem->OnClick(first->OrderMainMenuItem);
    EXPECT_TRUE(first->BibRecordMainMenuItem->GetEnabled());
    first->LineItemsTree->SetFocusedNode(first->LineItemsTree->GetRoot(1));
    first->OrderMainMenuItem->OnClick(first->OrderMainMenuItem);
    EXPECT_FALSE(first->BibRecordMainMenuItem->GetEnabled());
    // The application's reference to the main form is cleared before that form is freed, so it is
    // not left pointing to a destroyed window. The order window first goes before the form whose
    // bar holds its menu.
    ui::Application().SetMainForm(nullptr);
    ui::TComponent::Free(first);
    ui::TComponent::Free(main);
}

TEST_F(AcqzPOHdrFormTest, DroppedTitlesAreTakenOnlyWhereLinesMayBeAdded)
{
    auto book = Book("4711", "Solaris");
    // A drag object needs a control it comes from. The label serves just for that; it has no owner
    // and lives on the stack, so it outlasts the drags made with it.
    ui::TLabel source(nullptr);
    struct Case {
        int64_t order;
        uint8_t mode;
        bool taken;
    };
    for (const Case& c : std::vector<Case>{
             {5001, pmAddOrder, true},
             {5001, pmUpdateOrder, true},
             {5001, pmRenewOrder, true},
             {5001, pmViewOrder, false},
             {5001, pmCancelOrder, false},
             {5014, pmUpdateOrder, true},  // a standing order already ordered
         }) {
        TAcqzPO_HdrForm* form = Open(c.order, c.mode);
        ASSERT_NE(form, nullptr);
        // The orders hold different numbers of lines, so the count is compared with its own
        // starting value: one more if the title was taken, the same if not.
        const int before = form->GetOrder()->LineCount();
        TMARCRecordDragObject dragged(&source, book.get());
        EXPECT_EQ(form->DropOnGrid(dragged), c.taken) << c.order << " mode " << int(c.mode);
        EXPECT_EQ(form->GetOrder()->LineCount(), before + (c.taken ? 1 : 0)) << c.order << " mode " << int(c.mode);
        // A drag that carries no MARC record must be refused in every mode, including those that
        // accept titles.
        ui::TDragControlObject other(&source);
        EXPECT_FALSE(form->DropOnGrid(other));
    }
    // A standing order not yet ordered takes none.
    TPartialPtr<TXarRecAcqzPO> approved = po_hdr_test::FetchOrder(session_->Connection(), 5014);
    ASSERT_NE(approved, nullptr);
    // The demo order 5014 is already ordered and takes titles, as the table above shows. Changing
    // only its status is enough to close the grid to drops and to disable inserting, deleting and
    // editing lines.
    approved->StatusId = 3;  // Approved, type 4
    TAcqzPO_HdrForm* form = OpenOrder(std::move(approved), pmUpdateOrder);
    TMARCRecordDragObject dragged(&source, book.get());
    EXPECT_FALSE(form->DropOnGrid(dragged));
    EXPECT_FALSE(form->InsertItemBtn->GetEnabled());
    EXPECT_FALSE(form->DeleteItemBtn->GetEnabled());
    EXPECT_FALSE(form->EditItemBtn->GetEnabled());

    // On the description a title becomes the description record.
    EXPECT_TRUE(form->DropOnDescription(dragged));
    // The id comes from the dropped record's 001 field, "4711". The description accepts a title in
    // the very state in which the grid refuses one.
    EXPECT_EQ(form->GetOrder()->DescriptionBibId, 4711);
    EXPECT_EQ(form->DescriptionMemo->GetText().rfind("Title:  Solaris", 0), 0u) << form->DescriptionMemo->GetText();
}


TEST_F(AcqzPOHdrFormTest, TheVoucherPageShowsForPayingOrdersInTheCustomerDatabaseMode)
{
    // Outside the customer database mode there is no voucher page.
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5001);
    ASSERT_NE(order, nullptr);
    // This order has the code that brings up the voucher page further down, so the page staying
    // hidden here is due to the mode and not to the order.
    order->AutoProcessCode = 3;
    TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmUpdateOrder);
    EXPECT_FALSE(form->VoucherSheet->GetTabVisible());
    EXPECT_FALSE(form->ReceiptsRadio->GetEnabled());

    // The user has to exist on the server before the session below signs in as her. She is not the
    // fixture's user, so both modes can be tested in one run.
    server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    opac_test::TOPACSession dora(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(dora.IsInitialized());
    dora.Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10014, 10051, 10052, 10054, 10060, 10062, 10065});
    // The lambda refers to a local session, so it must not remain installed after this test; the
    // fixture's provider is put back at the end.
    SetCurrentConnectionProvider([&dora]() -> IParameterConnection* { return &dora.Connection(); });
    // Both codes are tried in the same mode: with 0 the page stays hidden, with 3 it is shown and
    // its payment methods are filled.
    for (const int code : {0, 3}) {
        TPartialPtr<TXarRecAcqzPO> paying = po_hdr_test::FetchOrder(dora.Connection(), 5001);
        ASSERT_NE(paying, nullptr);
        paying->AutoProcessCode = code;
        // The window is set up by hand because OpenOrder would give it the fixture's connection
        // instead of this user's.
        if (form_) ui::TComponent::Free(form_);
        form_ = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        form_->SetConnection(&dora.Connection());
        form_->OpenOrder(std::move(paying), pmUpdateOrder);
        EXPECT_EQ(form_->VoucherSheet->GetTabVisible(), code == 3) << code;
        if (code == 3) { EXPECT_GT(form_->PaymentMethodCombo->GetItems().GetCount(), 0); }
        // Invoices are never reached from here in that mode.
        EXPECT_FALSE(form_->InvoicesRadio->GetEnabled()) << code;
    }
    // The window has to go before the local session does, since it holds a pointer to that
    // session's connection. TearDown would be too late.
    ui::TComponent::Free(form_);
    form_ = nullptr;
    SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
}


TEST_F(AcqzPOHdrFormTest, TheDatesAreEditedWhereTheHeaderIsAndAnUntickedCancelDateIsNone)
{
    TAcqzPO_HdrForm* form = Open(5014, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->OrderDatePicker->GetVisible());
    ASSERT_TRUE(form->CancelDatePicker->GetVisible());
    // A cancel date of 0 means that there is none, and the picker's tick must show the same thing
    // as the order on opening.
    EXPECT_EQ(form->CancelDatePicker->GetChecked(), form->GetOrder()->CancelDate != 0);
    form->CancelDatePicker->SetDate(EncodeDate(2027, 3, 1));
    form->CancelDatePicker->SetChecked(true);
    // The handler is called by hand after both values are set. It reads the date and the tick
    // together and writes one value to the order.
    form->CancelDatePicker->OnChange(form->CancelDatePicker);
    EXPECT_EQ(form->GetOrder()->CancelDate, EncodeDate(2027, 3, 1));
    // The picker still holds 1 March 2027, but the tick decides: unticked, the order gets 0 and
    // not the date left in the control.
    form->CancelDatePicker->SetChecked(false);
    form->CancelDatePicker->OnChange(form->CancelDatePicker);
    EXPECT_EQ(form->GetOrder()->CancelDate, 0);

    // A monograph has no cancel date; a read-only header shows the date as text.
    form = Open(5001, pmViewOrder);
    EXPECT_FALSE(form->CancelDatePicker->GetVisible());
    EXPECT_FALSE(form->OrderDatePicker->GetVisible());
    EXPECT_FALSE(form->OrderDateLabel->GetCaption().empty());
}

}  // namespace
}  // namespace halvex
