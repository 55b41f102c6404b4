// The order line window on demo orders of the stand-in's order desk, read
// over the real connection: loads that fail never show the window, Save
// without a change stays open, the cancel mode's zero copies, Cancel after
// a notes change, the placeholders of material and location, an unlisted
// ship-to taken only on Save, relinking by a dropped record, the claims
// button of a copied line, the subscription questions, credits, the split
// over two accounts, a fiscal year without accounts, and the title shown
// through view 20007. The volume and location pages: volumes at a set
// price, cancel quantities by mode, the last entry kept, open copies.
#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/line/po_line_test_records.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/line/po_line_money.h"

#include <gtest/gtest.h>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

using po_line_test::DroppedTitle;

// Runs the real window against a demo server started for each test. Open creates a window and
// records in saved_ and closed_ what it reports. The order is kept between calls, so a test can
// prepare a line first and reopen it later to see what was saved.
class AcqzPODtlFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // Without a session the rest of the set-up has no connection to work with, so the test
        // stops here.
        ASSERT_TRUE(session_->IsInitialized());
        // The window reads its lists from these parameters, so they are fetched before the first
        // one opens.
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        // Program start gives the money edits the euro's format.
        TCurrencyFormat* euro = currencies_.GetFormats().Add();
        // With these settings 1234.5 reads as 1,234.50 without a symbol, which is why the tests
        // can compare texts such as "30.00".
        euro->SetCurrencyCode("EUR");
        euro->SetCurrencySymbol("");
        euro->SetDecimalSeparator(".");
        euro->SetThousandSeparator(",");
        euro->SetDecimalDigits(2);
        euro->SetGroupingSize(3);
        euro->SetLeadingZero(true);
        euro->SetCurrencyFormat(0);
        euro->SetNegativeCurrencyFormat(0);
        euro->SetConversionValue(1);
        euro->SetConversionScale(0);
        currencies_.SetDefaultCurrency("EUR");
        // The shared controller is only a pointer to this member, so TearDown has to take it out
        // again before the fixture goes away.
        InstallSharedCurrencyController(&currencies_);
        // Takes the place of the links to other windows and notes each call as text, so that the
        // claims button can be tested without a claims window.
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        SetOrderWindowLinks(links_);
    }
    void TearDown() override
    {
        // The window goes first, while the connection, the currency controller and the links it
        // may use are still there. The global hooks are cleared next, and the session ends before
        // its server does.
        if (form_) ui::TComponent::Free(form_);
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        InstallSharedCurrencyController(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The window on a line of a demo order; nullptr when it did not open.
    TAcqzPO_DtlForm* Open(int64_t orderId, int lineIndex, int mode, bool limited = false, bool copied = false,
                          bool renewal = false)
    {
        // One window at a time: the former one is freed here, so a pointer a test got from an
        // earlier Open must not be used afterwards.
        if (form_) ui::TComponent::Free(form_);
        form_ = nullptr;
        // The order is fetched only when its number differs from the one held. Changes a test made
        // to a line survive, as do the results of an earlier Save; a test that wants a fresh order
        // has to reset order_ itself.
        if (!order_ || order_->OrderId != orderId) order_ = po_hdr_test::FetchOrder(session_->Connection(), orderId);
        // ASSERT macros work only in functions that return void, so the failure is recorded with
        // EXPECT and the function returns by hand.
        EXPECT_NE(order_, nullptr) << orderId;
        if (!order_) return nullptr;
        auto* form = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
        form->SetConnection(&session_->Connection());
        form->SetLimitedUpdate(limited);
        form->SetCopiedOrder(copied);
        // Cleared for each window, so both tell about the latest one only.
        saved_.clear();
        closed_ = false;
        form->OnLineSaved = [this](int32_t quantity, TDateTime date) { saved_.push_back({quantity, date}); };
        // The window frees itself after closing. Forgetting the pointer keeps Open and TearDown
        // from freeing it a second time.
        form->OnClosed = [this] {
            closed_ = true;
            form_ = nullptr;
        };
        // Set before OpenLine, because a load that fails closes the window inside that call, and
        // OnClosed has to find the pointer to clear it.
        form_ = form;
        if (!form->OpenLine(Line(lineIndex), *order_, renewal, mode)) return nullptr;
        ui::testing::ProcessEvents();
        return form;
    }
    // Needs an order, so Open or GiveBinding has to come first, or the test fetches one itself.
    TXarAcqzPODetail& Line(int index) { return order_->GetLines()->GetDetail(index); }
    // The institution's required Binding (Hardback) on a line of the older
    // demo orders, which have none.
    void GiveBinding(int64_t orderId, int lineIndex)
    {
        // Loads the order under the same rule as Open, so the Open that follows finds it in place
        // and keeps the added value.
        if (!order_ || order_->OrderId != orderId) order_ = po_hdr_test::FetchOrder(session_->Connection(), orderId);
        ASSERT_NE(order_, nullptr);
        auto values = std::make_unique<TXarAcqzEnrichedValueList>();
        // A new list already has its first entry, which is filled in place.
        values->GetValue(0).TypeId = 1;
        values->GetValue(0).ValueId = 1;
        Line(lineIndex).SetFirstEnrichedValues(std::move(values));
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TCurrencyController currencies_{nullptr};
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
    // Shared by all windows of one test; the windows write into its lines on Save.
    TPartialPtr<TXarRecAcqzPO> order_;
    // Null while no window is open, including after the window closed itself.
    TAcqzPO_DtlForm* form_ = nullptr;
    // The cancel quantity and date of each OnLineSaved call; -1 and 0 when the save cancelled
    // nothing.
    std::vector<std::pair<int32_t, TDateTime>> saved_;
    bool closed_ = false;
};

TEST_F(AcqzPODtlFormTest, ALoadThatFailsClosesTheWindowUnseen)
{
    // A contract line whose first account is not its customer account's.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Cannot view/update this item. The fund account associated with this item does not "
                              "match the vendor contract customer account's fund account.");
    // The window is created but closes during the load, so OnClosed fires without a save and
    // without the window having been visible.
    EXPECT_EQ(Open(5140, 0, TAcqzPO_DtlForm::kUpdate), nullptr);
    EXPECT_TRUE(closed_);
    EXPECT_TRUE(saved_.empty());
    Responder().VerifyAndClear();
    // A new line of the same order is not checked.
    ASSERT_NE(Open(5140, 0, TAcqzPO_DtlForm::kAdd), nullptr);
    EXPECT_TRUE(form_->GetVisible());
}

// A long title wraps in its label: the window keeps the width it has for a
// short one instead of widening to the whole screen.
TEST_F(AcqzPODtlFormTest, ALongTitleKeepsTheWindowsWidth)
{
    int widths[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // Fetched anew in each round and then changed; Open keeps this order because the number is
        // the same, so the window shows the title set here.
        order_ = po_hdr_test::FetchOrder(session_->Connection(), 5001);
        ASSERT_NE(order_, nullptr);
        std::string title = "A title";
        // Sixty times 19 characters after the first 7 make a title of 1147 characters, far wider
        // than a screen if it did not wrap.
        if (i == 1)
            for (int word = 0; word < 60; ++word) title += " of many long words";
        Line(0).Title = title;
        TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->TitleLabel->GetCaption(), title);
        widths[i] = form->GetWidth();
        // Freed by hand, so form_ is cleared too; the next Open would otherwise free the same
        // window again.
        ui::TComponent::Free(form);
        form_ = nullptr;
        ui::testing::ProcessEvents();
    }
    EXPECT_EQ(widths[1], widths[0]);
}

TEST_F(AcqzPODtlFormTest, SaveWithoutAChangeStaysOpen)
{
    // All three modes use the same order, which also shows that opening and pressing Save left the
    // line as it was for the next round.
    for (const int mode : {TAcqzPO_DtlForm::kAdd, TAcqzPO_DtlForm::kUpdate, TAcqzPO_DtlForm::kRenew}) {
        TAcqzPO_DtlForm* form = Open(5001, 0, mode);
        ASSERT_NE(form, nullptr) << mode;
        EXPECT_EQ(form->CopiesEdit->GetText(), "2");
        EXPECT_EQ(form->PriceValue(), TDecimalAmount::Parse("25"));
        // Totals are whole numbers with four decimals: 2 copies at 25.00 are 50.00, or 500000.
        EXPECT_EQ(form->TotalValue(), 500000);
        // DoneBtnClick returns at its change test, so neither the checks nor ApplyAndClose run.
        form->DoneBtn->Click();
        ui::testing::ProcessEvents();
        EXPECT_FALSE(closed_) << mode;
        EXPECT_TRUE(saved_.empty()) << mode;
        EXPECT_EQ(Line(0).ActionCode, kPOActionUnchanged);
        EXPECT_TRUE(form->GetVisible());
    }
}

// Save stops on a line without its required enriched data and shows the
// page filled, as the user's own visit to it does.
TEST_F(AcqzPODtlFormTest, TheEnrichedDataPageSaveGoesToComesUpFilled)
{
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    // GiveBinding is left out on purpose here, so the required value is missing. The new text
    // marks the line as changed; without that Save would return before its checks.
    form->CopiesEdit->SetText("3");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Required Enriched Data type is not set.");
    form->DoneBtn->Click();
    ui::testing::ProcessEvents();
    Responder().VerifyAndClear();
    EXPECT_FALSE(closed_);
    ASSERT_EQ(form->LineItemPageControl->GetActivePage(), form->EnrichedSheet);
    // Entries in the tree prove that the page was filled by the failed check, since setting the
    // active page from code does not run the change handler.
    EXPECT_GT(form->AcqEnrichedValuesFrame->EnrichedValuesTree->GetRootNodeCount(), 0);
}

TEST_F(AcqzPODtlFormTest, CancelModeWithNoCopiesToCancelStillApplies)
{
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kCancel);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->CancelQtyEdit->GetVisible());
    // The line has 2 copies, and no more than these can be cancelled.
    EXPECT_EQ(form->CancelQtyUpDown->GetMax(), 2);
    EXPECT_EQ(form->StatusCombo->GetText(), "Cancelled");
    form->CancelQtyUpDown->SetPosition(0);
    form->CancelQuantityChange();
    // With none of the copies cancelled the total stays at 2 times 25.00.
    EXPECT_EQ(form->TotalValue(), 500000);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No copies are selected for cancellation.");
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    // The quantity is 0 and not -1: the cancel mode was applied, only for no copies.
    EXPECT_EQ(saved_[0].first, 0);
    EXPECT_TRUE(closed_);
}

TEST_F(AcqzPODtlFormTest, CancelAfterANotesChangeKeepsOnlyTheNotes)
{
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->NotesBtn->GetCaption(), "Notes");
    Responder().ExpectForm("TAcqzNotesForm", [this](ui::TForm& window) {
        auto& notes = static_cast<TAcqzNotesForm&>(window);
        // The inner expectation has to be in place before the Add button is clicked, because that
        // click opens the editor and returns only after it closed.
        Responder().ExpectForm("TAcqzEditNotesForm", [](ui::TForm& editorWindow) {
            auto& editor = static_cast<TAcqzEditNotesForm&>(editorWindow);
            editor.NoteMemo->SetText("Ask for the hardback");
            editor.SaveButton->Click();
        });
        notes.AddButton->Click();
        notes.SaveButton->Click();
    });
    form->NotesBtnClick();
    EXPECT_EQ(form->NotesBtn->GetCaption(), "Notes*");
    // An edit of the price is dropped by Cancel.
    form->CopiesEdit->SetText("7");
    // The notes went to the line when their window was saved, so Cancel reports a save, but the
    // seven copies typed before remain in the window and are dropped.
    form->CancelBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    // -1 tells the opener that the save has nothing to do with cancelling copies.
    EXPECT_EQ(saved_[0].first, -1);
    EXPECT_TRUE(Line(0).Changed);
    EXPECT_EQ(Line(0).ActionCode, kPOActionModified);
    ASSERT_NE(Line(0).GetNotes(), nullptr);
    EXPECT_EQ(Line(0).GetNotes()->GetNotes().GetCount(), 1);
    EXPECT_EQ(Line(0).Quantity, 2);
}

TEST_F(AcqzPODtlFormTest, PlaceholdersOfMaterialAndLocation)
{
    GiveBinding(5001, 0);
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Line(0).MaterialType, -1);
    EXPECT_EQ(form->MaterialCombo->GetText(), "-------");
    // Seven material types and the placeholder after them. The placeholder is selected because the
    // line has -1.
    EXPECT_EQ(form->MaterialCombo->GetItems().GetCount(), 8);
    EXPECT_EQ(form->SourceCombo->GetText(), "-------");
    EXPECT_EQ(form->CollectionCombo->GetText(), "-------");
    EXPECT_EQ(form->LocationCombo->GetText(), "Main Library");
    EXPECT_EQ(form->LocationCombo->GetItems().Get(0), "-------");
    // The order without a location is read at 10000: its statuses.
    EXPECT_NE(form->StatusCombo->GetItems().IndexOf("Approved"), -1);
    form->VendorTitleEdit->SetText("VT-1");
    // Called by hand to tell the window of the edit, as the control does when a user types; Save
    // needs a change to do anything.
    form->DetailWinControlChange(form->VendorTitleEdit);
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    // Saving with the placeholder selected gives -1 again and not 8, the number its position would
    // suggest.
    EXPECT_EQ(Line(0).MaterialType, -1);
    EXPECT_EQ(Line(0).LocationId, 10000);
    EXPECT_EQ(Line(0).CollectionCodeId, -1);
    EXPECT_EQ(Line(0).VendorTitleId, "VT-1");
    EXPECT_EQ(Line(0).ActionCode, kPOActionModified);
    EXPECT_TRUE(Line(0).Changed);
}

TEST_F(AcqzPODtlFormTest, OrderWithoutALocationCountsAsMain)
{
    order_ = po_hdr_test::FetchOrder(session_->Connection(), 5001);
    ASSERT_NE(order_, nullptr);
    // Both the order and the line lose their location: the lists then fall back to those of the
    // main library, while the line's own combo shows the placeholder.
    order_->Location = -1;
    Line(0).LocationId = -1;
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_NE(form->StatusCombo->GetItems().IndexOf("Pending"), -1);
    EXPECT_EQ(form->LocationCombo->GetText(), "-------");
    EXPECT_NE(form->ShipToCombo->GetItems().IndexOf("(HCL) Main Library Acquisitions"), -1)
        << form->ShipToCombo->GetItems().Get(0);
}

TEST_F(AcqzPODtlFormTest, AnUnlistedShipToIsTakenOnSaveNeverInViewMode)
{
    TAcqzPO_DtlForm* view = Open(5142, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(view, nullptr);
    // Ship-to 3 is not in the list, so the combo shows its first entry instead.
    EXPECT_EQ(view->ShipToCombo->GetItemIndex(), 0);
    EXPECT_FALSE(view->DoneBtn->GetEnabled());
    EXPECT_EQ(view->CancelBtn->GetCaption(), "&OK");
    view->CancelBtn->Click();
    // The combo shows another ship-to, but closing a view writes nothing, so the stored one
    // remains.
    EXPECT_EQ(Line(0).ShipToId, 3);
    EXPECT_TRUE(saved_.empty());

    TAcqzPO_DtlForm* form = Open(5142, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    const std::string first = form->ShipToCombo->GetText();
    EXPECT_EQ(Line(0).ShipToId, 3);  // not before Save
    // The barcode is changed only to give Save something to do; the ship-to shown is taken along
    // with it.
    form->BarcodeEdit->SetText("21000000000001");
    form->DetailWinControlChange(form->BarcodeEdit);
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    // The line now has the ship-to of the entry that was shown, which is neither the old one nor
    // the value for none.
    EXPECT_NE(Line(0).ShipToId, 3);
    EXPECT_NE(Line(0).ShipToId, -1);
    EXPECT_EQ(Line(0).RequestorBarcode, "21000000000001");
}

TEST_F(AcqzPODtlFormTest, RelinkingByADroppedRecord)
{
    auto record = DroppedTitle("4711");
    // The drag object gets a plain pointer, so the record has to live as long as the drag is used,
    // here until the end of the test.
    TMARCRecordDragObject drag(nullptr, record.get());
    TAcqzPO_DtlForm* refused = Open(5001, 0, TAcqzPO_DtlForm::kDelete);
    ASSERT_NE(refused, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Sorry, the line item cannot be relinked. Please open the record for updating.");
    // The delete mode refuses the drop with a message, and the line is not marked as changed.
    EXPECT_FALSE(refused->BibInfoListBoxDragDrop(drag));
    EXPECT_FALSE(refused->IsLineChanged());
    refused->CancelBtn->Click();
    EXPECT_EQ(Line(0).BibId, 1);

    GiveBinding(5001, 0);
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    // A record number with letters cannot become a BibId, so the drop is ignored without a
    // message.
    auto letters = DroppedTitle("ab12");
    TMARCRecordDragObject ignored(nullptr, letters.get());
    EXPECT_FALSE(form->BibInfoListBoxDragDrop(ignored));
    EXPECT_FALSE(form->IsLineChanged());
    // Still the one message from the refused drop above, so the ignored record added none.
    EXPECT_TRUE(Responder().Messages().size() == 1u);
    // The same drag the delete mode refused is accepted in an update. Number, title, author and
    // standard number wait in the window until Save.
    EXPECT_TRUE(form->BibInfoListBoxDragDrop(drag));
    EXPECT_TRUE(form->IsLineChanged());
    EXPECT_TRUE(form->DoneBtn->GetEnabled());
    EXPECT_EQ(Line(0).BibId, 1);  // only Save writes it
    EXPECT_GT(form->BibInfoListBox->GetItems().GetCount(), 0);
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    // The number is taken from the record itself, and the other fields follow in the same step, so
    // the line describes one record only.
    EXPECT_EQ(Line(0).BibId, 4711);
    EXPECT_EQ(Line(0).Title, "A Dropped Title");
    EXPECT_EQ(Line(0).Author, "New, Author");
    EXPECT_EQ(Line(0).StandardNumber, "9780000000999");
}

TEST_F(AcqzPODtlFormTest, ClaimsStayDisabledForACopiedLine)
{
    struct Case {
        int64_t order;
        int mode;
        bool copied;
        bool enabled;
    };
    const Case cases[] = {
        {5003, TAcqzPO_DtlForm::kUpdate, false, true},   // sent (status type 5)
        {5003, TAcqzPO_DtlForm::kView, false, true},
        {5003, TAcqzPO_DtlForm::kAdd, false, false},
        {5003, TAcqzPO_DtlForm::kUpdate, true, false},  // copied
        {5001, TAcqzPO_DtlForm::kUpdate, false, false},  // not sent
        {5014, TAcqzPO_DtlForm::kView, false, true},     // a continuation
    };
    for (const Case& c : cases) {
        TAcqzPO_DtlForm* form = Open(c.order, 0, c.mode, false, c.copied);
        ASSERT_NE(form, nullptr) << c.order;
        EXPECT_EQ(form->ClaimsBtn->GetEnabled(), c.enabled) << c.order << " " << c.mode << " " << c.copied;
    }
    // The last case opened another order, so 5003 is fetched anew and the window starts from an
    // unchanged line.
    TAcqzPO_DtlForm* form = Open(5003, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    bool cancelRequested = false;
    // Set after Open, which hooks only the save and close events.
    form->OnLineCancelRequested = [&cancelRequested] { cancelRequested = true; };
    form->ClaimsBtnClick();
    ASSERT_EQ(links_->Calls.size(), 1u);
    EXPECT_EQ(links_->Calls[0], "claims 5003 editable");
    // The claims window cancelled the line: the window comes back to cancel copies.
    ASSERT_TRUE(links_->ClaimsCancel);
    // Plays the part of the claims window reporting that it cancelled the line. The same window
    // loads the line again in the cancel mode; no new one is opened.
    links_->ClaimsCancel();
    EXPECT_TRUE(cancelRequested);
    EXPECT_EQ(form->GetMode(), TAcqzPO_DtlForm::kCancel);
    EXPECT_TRUE(form->CancelQtyEdit->GetVisible());
    EXPECT_EQ(Line(0).ActionCode, kPOActionModified);
}

TEST_F(AcqzPODtlFormTest, ARefusedUpdateClaimsOnlyWhileTheLineHasOpenCopies)
{
    struct Case {
        const char* what;
        int64_t order;
        int mode;
        bool refused;
        const char* call;
    };
    const Case cases[] = {
        // 5 ordered at Main, 2 received; the order is sent (status type 5).
        {"open copies, refused", 5240, TAcqzPO_DtlForm::kView, true, "claims 5240 editable"},
        {"open copies, viewed", 5240, TAcqzPO_DtlForm::kView, false, "claims 5240 read only"},
        // Its one copy received: the refusal does not count, the mode does.
        {"all received, refused in view", 5141, TAcqzPO_DtlForm::kView, true, "claims 5141 read only"},
        {"all received, refused in update", 5141, TAcqzPO_DtlForm::kUpdate, true, "claims 5141 editable"},
    };
    for (const Case& c : cases) {
        TAcqzPO_DtlForm* form = Open(c.order, 0, c.mode);
        ASSERT_NE(form, nullptr) << c.what;
        form->SetUpdateRefused(c.refused);
        // Of the 5 copies of order 5240 only 2 are received, so 3 are still open. The single copy
        // of 5141 is received, so none is, and the mode alone decides how the claims open.
        EXPECT_EQ(form->HasOpenCopies(), c.order == 5240) << c.what;
        // The recorder is shared by all rounds, so earlier calls are dropped before each click.
        links_->Calls.clear();
        form->ClaimsBtnClick();
        ASSERT_EQ(links_->Calls.size(), 1u) << c.what;
        EXPECT_EQ(links_->Calls[0], c.call) << c.what;
    }
}

TEST_F(AcqzPODtlFormTest, EndBeforeStartAsksAndNoStays)
{
    GiveBinding(5013, 0);
    TAcqzPO_DtlForm* form = Open(5013, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->EnumerationSheet->GetTabVisible());
    EXPECT_EQ(form->EnumerationMemo->GetText(), "Vol. 151, nos. 1-12");
    EXPECT_EQ(form->PriceValue(), TDecimalAmount::Parse("120"));
    // One copy at 120.00, with four decimals.
    EXPECT_EQ(form->TotalValue(), 1200000);
    EXPECT_TRUE(form->StartPicker->GetChecked());
    // Ten days before the start, so the check of the end date has to ask.
    form->EndPicker->SetDate(form->StartPicker->GetDate() - 10);
    form->DetailWinControlChange(form->EndPicker);
    Responder().ExpectMessage(
        mrNo, TMsgDlgType::mtWarning,
        "Are you sure you want the End Subscription date to be before the Start Subscription date?");
    form->DoneBtn->Click();
    EXPECT_TRUE(saved_.empty());
    EXPECT_FALSE(closed_);
    EXPECT_EQ(form->LineItemPageControl->GetActivePage(), form->EnumerationSheet);
    // After No the line still has its old date, because the question comes before anything is
    // written.
    const TDateTime end = Line(0).SubscriptionEnd;
    EXPECT_NE(end, form->EndPicker->GetDate());

    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning, "");
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    // Yes saves the dates as they were entered; the window does not correct them.
    EXPECT_LT(Line(0).SubscriptionEnd, Line(0).SubscriptionStart);
}

TEST_F(AcqzPODtlFormTest, CreditsAreListed)
{
    TAcqzPO_DtlForm* form = Open(5141, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->CreditsSheet->GetTabVisible());
    ASSERT_EQ(form->CreditTree->GetRootNodeCount(), 2);
    ui::TVirtualNode* first = form->CreditTree->GetFirst();
    EXPECT_EQ(form->CreditTree->GetText(first, 0), "CR-7");
    EXPECT_EQ(form->CreditTree->GetText(first, 1), "Specific");
    EXPECT_NE(form->CreditTree->GetText(first, 2).find("5.00"), std::string::npos);
    EXPECT_EQ(form->CreditTree->GetText(form->CreditTree->GetNext(first), 1), "Prepaid");
    // This frees the first window, so form must not be used from here on.
    TAcqzPO_DtlForm* plain = Open(5001, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->CreditsSheet->GetTabVisible());
}

TEST_F(AcqzPODtlFormTest, PriceCopiesAndASplitOverTwoAccounts)
{
    GiveBinding(5001, 0);
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->AccountMCListBox->GetItems().GetCount(), 1);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "At least one account must be selected. Add a new account before deleting this one.");
    // The only account cannot be deleted: the split needs at least one entry, so the list stays as
    // it was.
    form->DeleteAccountBtn->Click();
    ASSERT_EQ(form->WorkingAccounts()->Count(), 1);
    EXPECT_NE(form->AccountMCListBox->GetItems().Get(0).find("GEN-BOOKS\t100\t"), std::string::npos)
        << form->AccountMCListBox->GetItems().Get(0);
    // 300000 stands for 30.00, so three copies make 90.00, or 900000.
    form->UnitPriceEdit->SetValue(300000);
    form->CopiesEdit->SetText("3");
    form->DetailWinControlChange(form->CopiesEdit);
    // Leaving the field is what brings the total up to date, so the exit handler is called by hand
    // after the text was set.
    form->PriceEditExit(form->CopiesEdit);
    EXPECT_EQ(form->TotalValue(), 900000);
    // The first account has to give up its share before the second one gets 40 percent, so that
    // both add up to 100.
    form->PercentEdit->SetText("60");
    form->PercentEditExit();
    form->AddAccountBtn->Click();
    ASSERT_EQ(form->WorkingAccounts()->Count(), 2);
    // Another account than the first.
    const int other = form->AccountCombo->GetItems().IndexOf("Fiction");
    ASSERT_GE(other, 0);
    form->AccountCombo->SetItemIndex(other);
    // Selecting by code does not run the combo's handler, and only the handler passes the chosen
    // account on to the entry.
    form->AccountComboChange();
    form->PercentEdit->SetText("40");
    form->PercentEditExit();
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    const TXarAcqzPOAccountList* accounts = Line(0).GetAccounts();
    ASSERT_EQ(accounts->Count(), 2);
    EXPECT_EQ(accounts->GetAccount(0).GetAccountId(), 2);
    EXPECT_EQ(accounts->GetAccount(0).GetPercent(), TDecimalAmount::Parse("60"));
    EXPECT_EQ(accounts->GetAccount(1).GetAccountId(), 3);
    EXPECT_EQ(accounts->GetAccount(1).GetPercent(), TDecimalAmount::Parse("40"));
    // 40 percent of 90.00.
    EXPECT_EQ(accounts->GetAccount(1).GetAmount()->GetValue(), TDecimalAmount::Parse("36"));
    EXPECT_EQ(Line(0).Quantity, 3);
    EXPECT_EQ(Line(0).GetUnitPrice()->GetValue(), TDecimalAmount::Parse("30"));
    EXPECT_EQ(Line(0).GetLineTotal(), TDecimalAmount::Parse("90"));
}

TEST_F(AcqzPODtlFormTest, TheSameAccountTwiceIsRefusedOnSave)
{
    GiveBinding(5001, 0);
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    // The new entry is then given "Books", the account the line already uses, so the split names
    // it twice.
    form->AddAccountBtn->Click();
    const int books = form->AccountCombo->GetItems().IndexOf("Books");
    ASSERT_GE(books, 0);
    form->AccountCombo->SetItemIndex(books);
    form->AccountComboChange();
    Responder().ExpectMessage(ui::mrOk, TMsgDlgType::mtError, "Cannot select duplicate accounts");
    form->DoneBtn->Click();
    EXPECT_TRUE(saved_.empty());
    EXPECT_FALSE(closed_);
    // The window edits a copy of the accounts, so the refused second entry did not reach the line.
    EXPECT_EQ(Line(0).GetAccounts()->Count(), 1);
}

TEST_F(AcqzPODtlFormTest, ATypedAmountBecomesAWholePercentOfTheLine)
{
    GiveBinding(5001, 0);
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    form->AddAccountBtn->Click();
    const int other = form->AccountCombo->GetItems().IndexOf("Fiction");
    ASSERT_GE(other, 0);
    form->AccountCombo->SetItemIndex(other);
    form->AccountComboChange();
    // 16.50 of 2 x 25.00 is 33 %, and the entry then shows 33 % of 50.00.
    ui::TKey key = 'x';
    // A key press goes to the edit first, as when a user types, so that leaving it treats the
    // amount as typed.
    form->AmountEdit->OnKeyDown(form->AmountEdit, key, 0);
    form->AmountEdit->SetValue(165000);
    form->AmountEditExit();
    const TXarAcqzPOAccount& entry = form->WorkingAccounts()->GetAccount(1);
    // 16.50 divided by the line total of 50.00 is 0.33. The percentage is what the entry keeps,
    // and the amount is worked out from it again.
    EXPECT_EQ(entry.GetPercent(), TDecimalAmount::Parse("33"));
    EXPECT_EQ(entry.GetAmount()->GetValue(), TDecimalAmount::Parse("16.5"));
    form->PercentEdit->SetText("");
    // The edits belong to the entry selected in the list, so the first account has to be selected
    // before its percentage is changed.
    form->AccountMCListBox->SetItemIndex(0);
    form->AccountMCListBoxClick();
    form->PercentEdit->SetText("67");
    form->PercentEditExit();
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    ASSERT_EQ(Line(0).GetAccounts()->Count(), 2);
    // 67 percent of 50.00; together with the 16.50 of the other account the line total is fully
    // covered.
    EXPECT_EQ(Line(0).GetAccounts()->GetAccount(0).GetAmount()->GetValue(), TDecimalAmount::Parse("33.5"));
}

TEST_F(AcqzPODtlFormTest, RenewalTotalsFollowTheRenewalPage)
{
    GiveBinding(5013, 0);
    // The arguments after the mode are limited, copied and renewal. The last one puts the renewal
    // page in place of the header page.
    TAcqzPO_DtlForm* form = Open(5013, 0, TAcqzPO_DtlForm::kRenew, true, false, true);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->RenewalSheet->GetTabVisible());
    EXPECT_FALSE(form->HeaderSheet->GetTabVisible());
    EXPECT_EQ(form->RenewalCopiesEdit->GetText(), "1");
    EXPECT_EQ(form->RenewalTotalLabel->GetValue(), 1200000);
    form->RenewalCopiesEdit->SetText("2");
    form->DetailWinControlChange(form->RenewalCopiesEdit);
    // 2 copies at 120.00 are 240.00; with the price raised to 130.00 below they are 260.00.
    EXPECT_EQ(form->RenewalTotalLabel->GetValue(), 2400000);
    form->RenewalPriceEdit->SetValue(1300000);
    form->DetailWinControlChange(form->RenewalPriceEdit);
    EXPECT_EQ(form->RenewalTotalLabel->GetValue(), 2600000);
    EXPECT_EQ(Line(0).Quantity, 1);  // only Save writes it
    form->DoneBtn->Click();
    ASSERT_EQ(saved_.size(), 1u);
    // With the header page hidden, Save takes quantity and price from the renewal page.
    EXPECT_EQ(Line(0).Quantity, 2);
    EXPECT_EQ(Line(0).GetUnitPrice()->GetValue(), TDecimalAmount::Parse("130"));
}

TEST_F(AcqzPODtlFormTest, ADisabledYearIsReportedUnlessTheLineIsExempt)
{
    // Expected before the window is opened, because the message appears while the line loads.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "An account being used for this line item is associated with a disabled fiscal year. "
                              "Please select a different account.");
    TAcqzPO_DtlForm* form = Open(5143, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    Responder().VerifyAndClear();
    // The messages of the first line are dropped, so the check for none below speaks only of the
    // exempt line.
    Responder().ClearMessages();
    ASSERT_NE(Open(5143, 1, TAcqzPO_DtlForm::kUpdate), nullptr);
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(AcqzPODtlFormTest, TheTitleComesThroughView20007)
{
    TAcqzPO_DtlForm* form = Open(5001, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    // The record arrives through the event loop some time after the window opened. The count of
    // rounds is limited, so a missing record fails the test instead of hanging it.
    for (int i = 0; i < 200 && form->BibInfoListBox->GetItems().GetCount() == 0; ++i)
        ui::testing::ProcessEvents();
    ASSERT_GT(form->BibInfoListBox->GetItems().GetCount(), 0);
    // The stand-in's own view, not the built-in list of titles.
    EXPECT_NE(session_->Connection().GetConfigurationParameter(0, 20007), nullptr);
    EXPECT_EQ(form->BibInfoListBox->GetCell(0, 0), "Title:");
    // Record 1 of the test catalogue.
    EXPECT_NE(form->BibInfoListBox->GetCell(0, 1).find("How to program a computer"), std::string::npos);
    EXPECT_EQ(form->BibInfoListBox->GetCell(1, 0), "Author:");
}

// The volume and location pages on demo lines.
std::unique_ptr<TXarAcqzVolumePartList> PartsEmptyVolumes()
{
    // A new list already has one entry; reset, it is the empty entry that stands for a line
    // without volumes.
    auto list = std::make_unique<TXarAcqzVolumePartList>();
    list->GetVolumePart(0).Reset();
    return list;
}

// "Total Price:" without the line's discount and surcharge.
std::string PartsBaseTotal(const TAcqzPO_DtlForm& form)
{
    // The total has the discount taken off and the surcharge added, so both steps are undone. With
    // a base of 180, a discount of 18 and a surcharge of 5 the total is 167, and 167 plus 18 less
    // 5 gives 180 again. Normalized drops the trailing zeros, so the text is "180".
    const TDecimalAmount total = po_line_money::FromTotal(form.TotalValue());
    return po_decimal::Subtract(po_decimal::Add(total, form.DiscountValue()), form.SurchargeValue()).Normalized().ToString();
}

TEST_F(AcqzPODtlFormTest, ThreeVolumesAtASetPriceGiveTheLineItsCopiesAndTotal)
{
    GiveBinding(5015, 0);
    TXarAcqzPODetail& line = Line(0);
    line.SetVolumeParts(PartsEmptyVolumes());
    TAcqzPO_DtlForm* form = Open(5015, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->VolumeSheet->GetTabVisible());
    EXPECT_FALSE(form->LocationsSheet->GetTabVisible());
    // The copies follow from the volumes, so they cannot be typed.
    EXPECT_FALSE(form->CopiesEdit->GetEnabled());
    form->SetCheckBox->SetChecked(true);
    EXPECT_EQ(form->VolumeUnitPriceLabel->GetCaption(), "Set Price:");
    form->VolumeQuantityEdit->SetText("2");
    form->FromEdit->SetText("3");
    EXPECT_EQ(form->ToEdit->GetText(), "3");  // From is copied into To
    // To is changed after From, because entering From overwrites it.
    form->ToEdit->SetText("5");
    form->VolumeUnitPriceEdit->SetValue(900000);
    form->ApplyBtnClick();
    // Volumes 3 to 5 make three entries of 2 copies each, so 6 copies in all. The set price of
    // 90.00 is spread over the three volumes at 30.00 each, and 6 times 30.00 gives the 180
    // checked below.
    ASSERT_EQ(form->WorkingVolumes()->Count(), 3);
    EXPECT_EQ(form->VolumeTree->GetText(form->VolumeTree->GetRoot(2), 1), "5");
    EXPECT_EQ(form->VolumeTree->GetText(form->VolumeTree->GetRoot(2), 2), "30.00");
    EXPECT_EQ(form->CopiesEdit->GetText(), "6");
    EXPECT_EQ(PartsBaseTotal(*form), "180");  // before discount and surcharge
    // Applying clears the fields, ready for the next volumes.
    EXPECT_EQ(form->FromEdit->GetText(), "");
    EXPECT_FALSE(line.SetPriceFlag);  // the window's edits reach the line on Save
    form->DoneBtnClick();
    ASSERT_NE(line.GetVolumeParts(), nullptr);
    EXPECT_EQ(line.GetVolumeParts()->Count(), 3);
    EXPECT_EQ(line.Quantity, 6);
    EXPECT_TRUE(line.SetPriceFlag);

    // Volumes added later at a unit price clear it again.
    form = Open(5015, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    form->VolumeQuantityEdit->SetText("1");
    form->FromEdit->SetText("6");
    form->VolumeUnitPriceEdit->SetValue(100000);
    form->ApplyBtnClick();
    form->DoneBtnClick();
    EXPECT_EQ(line.GetVolumeParts()->Count(), 4);
    // The added volume has a price of its own, so the line's prices no longer come from a price
    // for the set.
    EXPECT_FALSE(line.SetPriceFlag);
}

TEST_F(AcqzPODtlFormTest, InTheCancelModeAVolumeTakesNoMoreThanItsOutstandingCopies)
{
    GiveBinding(5241, 0);
    TXarAcqzPODetail& line = Line(0);
    // Changed before the window opens, because it works on its own copy of the volumes. 5 copies
    // less 2 received leave 3 that can still be cancelled.
    line.GetVolumeParts()->GetVolumePart(1).Quantity = 5;
    line.GetVolumeParts()->GetVolumePart(1).ReceivedQuantity = 2;
    TAcqzPO_DtlForm* form = Open(5241, 0, TAcqzPO_DtlForm::kCancel);
    ASSERT_NE(form, nullptr);
    // The Modify button works on the focused entry, so the second volume is focused first.
    form->VolumeTree->SetFocusedNode(form->VolumeTree->GetRoot(1));
    form->ModifyBtnClick();
    ASSERT_TRUE(form->VolumeCancelQtyEdit->GetVisible());
    // When cancelling, only the quantity can be entered; the volume itself stays as it is.
    EXPECT_FALSE(form->ToEdit->GetEnabled());
    struct Case {
        const char* typed;
        bool taken;
    };
    // The refused 4 comes first: the entry stays open for correction, so the 3 is typed into the
    // same one and then accepted.
    for (const Case& c : std::vector<Case>{{"4", false}, {"3", true}}) {
        SCOPED_TRACE(c.typed);
        form->VolumeCancelQtyEdit->SetText(c.typed);
        if (!c.taken) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Enter a valid cancel quantity");
        form->ApplyBtnClick();
        Responder().VerifyAndClear();
        EXPECT_EQ(form->IsModifyingVolume(), !c.taken);
    }
    EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(1).CancelledQuantity, 3);
    // The line's cancel quantity is the sum over its volumes, and only this one has copies
    // cancelled.
    EXPECT_EQ(form->CancelQuantityOfVolumes(), 3);
}

TEST_F(AcqzPODtlFormTest, TheLastVolumeAndTheLastLocationAreNotDeleted)
{
    GiveBinding(5015, 0);
    Line(0).SetVolumeParts(PartsEmptyVolumes());
    TAcqzPO_DtlForm* form = Open(5015, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Cannot delete last volume.");
    // With only the empty entry in the list there is nothing left that may be deleted.
    form->DeleteBtnClick();
    Responder().VerifyAndClear();

    form = Open(5016, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->WorkingLocations()->Count(), 2);
    form->LineLocationTree->SetFocusedNode(form->LineLocationTree->GetRoot(0));
    form->DeleteButtonClick();
    EXPECT_EQ(form->WorkingLocations()->Count(), 1);
    // The two places held 2 copies and 1 copy, so deleting the first leaves 1 for the line.
    EXPECT_EQ(form->CopiesEdit->GetText(), "1");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Cannot delete last Location");
    form->DeleteButtonClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->WorkingLocations()->Count(), 1);
}

TEST_F(AcqzPODtlFormTest, InTheAddModeTheCopiesAreTheLocationsOrderTotal)
{
    GiveBinding(5016, 0);
    // The add mode has no received copies to show, so that total stays hidden.
    TAcqzPO_DtlForm* form = Open(5016, 0, TAcqzPO_DtlForm::kAdd);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->LocationsSheet->GetTabVisible());
    EXPECT_FALSE(form->CopiesEdit->GetEnabled());
    EXPECT_FALSE(form->ReceivedTotalCaption->GetVisible());
    EXPECT_EQ(form->CopiesEdit->GetText(), "3");
    EXPECT_EQ(form->OrderTotalLabel->GetCaption(), "3");
    // Column 2 holds the quantity. 5 copies here and 1 at the second place make 6, which the
    // line's copies follow at once.
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), 2, "5");
    EXPECT_EQ(form->OrderTotalLabel->GetCaption(), "6");
    EXPECT_EQ(form->CopiesEdit->GetText(), "6");
    // Text that is no whole number keeps the quantity.
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), 2, "5x");
    EXPECT_EQ(form->CopiesEdit->GetText(), "6");
    // Column 1 holds the location, entered by its name and stored by its number.
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(1), 1, "Main Library");
    EXPECT_EQ(form->WorkingLocations()->GetLocation(1).LocationId, 10000);
    form->DoneBtnClick();
    // The working places reach the line only on Save.
    EXPECT_EQ(Line(0).GetMultipleLocations()->GetLocation(0).Copies, 5);
    EXPECT_EQ(Line(0).Quantity, 6);
}

TEST_F(AcqzPODtlFormTest, ALocationQuantityBelowOneStaysAsTypedForTheSaveToRefuse)
{
    // Put back to the old quantity, a mistyped -1 was saved as the copy before
    // it; kept, the order's save refuses the entry with its message.
    GiveBinding(5016, 0);
    TAcqzPO_DtlForm* form = Open(5016, 0, TAcqzPO_DtlForm::kAdd);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->CopiesEdit->GetText(), "3");
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), 2, "5");
    // A number below one is kept as typed, unlike text that is no number. 5 and -1 add up to 4.
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(1), 2, "-1");
    EXPECT_EQ(form->LineLocationTree->GetText(form->LineLocationTree->GetRoot(1), 2), "-1");
    EXPECT_EQ(form->OrderTotalLabel->GetCaption(), "4");
    form->DoneBtnClick();
    // The window lets this pass, because its own check sees 4 copies for the line and both places
    // have a ship-to.
    EXPECT_EQ(Line(0).GetMultipleLocations()->GetLocation(1).Copies, -1);
}

TEST_F(AcqzPODtlFormTest, CancelQuantitiesOnTheLocationsPage)
{
    struct Case {
        const char* what;
        int64_t order;
        const char* typed;
        const char* refusal;  // empty: taken
    };
    const std::vector<Case> cases{
        {"a serial takes any quantity", 5013, "7", ""},
        {"a serial takes no negative one", 5013, "-1", "Enter a valid cancel quantity"},
        {"more than outstanding", 5242, "2", "Cancel quantity entered exceeds quantity eligible for canceling"},
        {"outstanding", 5242, "1", ""},
        {"negative", 5242, "-1", "Enter a valid cancel quantity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some rounds use the same order, and GiveBinding would keep the one held. Resetting it
        // gives each case a fresh line.
        order_.reset();
        GiveBinding(c.order, 0);
        TXarAcqzPODetail& line = Line(0);
        if (c.order == 5013) {
            auto places = std::make_unique<TXarAcqzMultipleLocationList>();
            // The serial has a single copy here, so taking 7 shows that its cancel quantity is not
            // held against the copies.
            places->GetLocation(0).Copies = 1;
            places->GetLocation(0).LocationId = 10001;
            places->GetLocation(0).ShipToId = 1;
            line.SetMultipleLocations(std::move(places));
        }
        TAcqzPO_DtlForm* form = Open(c.order, 0, TAcqzPO_DtlForm::kCancel);
        ASSERT_NE(form, nullptr);
        // A refused entry must leave the former quantity, which is therefore noted before the
        // edit.
        const int32_t before = form->WorkingLocations()->GetLocation(0).CancelledCopies;
        if (*c.refusal) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, c.refusal);
        // Column 4 holds the cancel quantity.
        form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), 4, c.typed);
        Responder().VerifyAndClear();
        EXPECT_EQ(form->WorkingLocations()->GetLocation(0).CancelledCopies,
                  *c.refusal ? before : std::stoi(c.typed));
    }
}

TEST_F(AcqzPODtlFormTest, OpenCopiesAreThoseNeitherReceivedNorCancelled)
{
    TAcqzPO_DtlForm* form = Open(5242, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->HasOpenCopies());
    // The next part changes the line, so it starts from a newly fetched order.
    order_.reset();
    GiveBinding(5242, 0);
    TXarAcqzPODetail& line = Line(0);
    TXarAcqzMultipleLocationList* places = line.GetMultipleLocations();
    // Every copy at each place is now received, so nothing is left to claim.
    for (int i = 0; i < places->Count(); ++i) places->GetLocation(i).ReceivedCopies = places->GetLocation(i).Copies;
    form = Open(5242, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->HasOpenCopies());
}

// The title shown is the line's own record, found by its record number:
// the same title a search by that number finds, for each line.
TEST_F(AcqzPODtlFormTest, EachLineShowsTheRecordOfItsOwnNumber)
{
    for (const int index : {0, 1}) {
        TAcqzPO_DtlForm* form = Open(5001, index, TAcqzPO_DtlForm::kView);
        ASSERT_NE(form, nullptr);
        const int32_t bib = Line(index).BibId;
        SCOPED_TRACE("bib " + std::to_string(bib));
        // An independent search for the same record number, so the window's title is compared with
        // the catalogue and not with the title stored on the line.
        TAPISearchPtr byNumber = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()), "", 1,
                                                              12101, std::to_string(bib));
        // Search and present both ask for the same record syntax; the cast to TMARCRec below works
        // only if a MARC record comes back.
        byNumber->GetSearchRequest().SetString(5, "1.2.840.10003.5.10");
        byNumber->GetPresentRequest().SetPreferredRecordSyntax("1.2.840.10003.5.10");
        byNumber->Execute();
        ASSERT_EQ(byNumber->GetResultCount(), 1);
        const auto* record = dynamic_cast<const TMARCRec*>(byNumber->FindRecord(1));
        ASSERT_NE(record, nullptr);
        // Only the first 12 characters are compared, so a difference in how the rest of the title
        // is displayed does not matter. An empty title is ruled out next, since it would be found
        // in any text.
        const std::string title = TMARCGeneralAdapter::GetTitle(record, true).substr(0, 12);
        ASSERT_FALSE(title.empty());
        for (int i = 0; i < 200 && form->BibInfoListBox->GetItems().GetCount() == 0; ++i)
            ui::testing::ProcessEvents();
        ASSERT_GT(form->BibInfoListBox->GetItems().GetCount(), 0);
        EXPECT_NE(form->BibInfoListBox->GetCell(0, 1).find(title), std::string::npos)
            << form->BibInfoListBox->GetCell(0, 1) << " / " << title;
    }
}

}  // namespace
}  // namespace halvex
