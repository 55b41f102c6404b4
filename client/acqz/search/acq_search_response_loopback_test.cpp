// "Acquisitions Search Results" over the stand-in server: which tabs a run
// shows, the memo, the cells of the demo hits, sorting (a strict order,
// rows without a record last), paging at the ends, and a second run that
// replaces only the kinds it searched.
#include "client/acqz/search/acq_search_response_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/acqz/accounts/account_record.h"
#include "client/acqz/accounts/acct_sum_form.h"
#include "client/acqz/accounts/add_acct_form.h"
#include "client/acqz/invoices/invoice_printer.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/requests/purchase_request_form.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/output/file_chooser.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/shell/msg_disp_form.h"
#include "client/acqz/search/acq_search_test_support.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/protocol/records/acquisitions/acq_search_resp.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "client/protocol/records/schema_factory.h"
#include "client/opac/record_view/record_view_seams.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/acquisitions/acq_search_databases.h"
#include "server/sql_statement.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"

namespace halvex {
namespace {

using namespace ui;

// Builds a hit as the client would receive it: the schema's OID goes in as element (1,1) before
// fill adds its own, then the tree is passed through the round trip and a new record is created
// from the outcome. The record returned is therefore not the tree that fill wrote to, and nothing
// may keep a pointer into that tree.
TPartialPtr<TXarGenericRecord> Hit(int schema, const std::function<void(TXarTaggedElement*)>& fill)
{
    auto hit = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, hit->GetRoot());
    fill(hit->GetRoot());
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*hit->GetRoot()->GetElementList()));
}

// The amount is given in hundredths with a scale of two, so 999 stands for 9.99 and its cell reads
// "EUR 9.99". The currency is fixed to EUR. The element is built by hand because the price travels
// as an int-unit content, unlike the plain values the tests put in through SetValue.
void PutPrice(TXarTaggedElement* root, int tag, int64_t hundredths)
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode("EUR");
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(int32_t(tag)));
    element->SetIntUnitContent(amount.GetIntUnitRecord());
    root->AddElement(std::move(element));
}

// Fixture for tests that run against a test server holding the demo orders, logged on as alice.
// The helpers build a search manager, open the results with one row chosen, and read back what the
// trees show.
class AcqSearchResultsWindowTest : public request_test::TRequestWindowTest {
protected:
    // The base set-up comes first because server_ is used right after it. The demo orders are in
    // the catalogue before the log-on, so the searches of a test find them.
    void SetUp() override
    {
        TRequestWindowTest::SetUp();
        server::AddDemoAcqSearchOrders(server_->Catalogue());
        LogOn("alice", "secret");
    }
    void TearDown() override
    {
        // Pending events run while the windows still exist. The forms are then freed by class
        // name, one a pass until the lookup finds none, and before the base tear-down, so that no
        // window outlives the session and server it was opened on.
        ui::testing::ProcessEvents();
        while (TForm* form = FindFormByClass("TAcqSearchResponseForm")) TComponent::Free(form);
        while (TForm* form = FindFormByClass("TMsgDispForm")) TComponent::Free(form);
        while (TForm* form = FindFormByClass("TAcqzAcctSumForm")) TComponent::Free(form);
        TRequestWindowTest::TearDown();
    }
    // Looks only among the components of the given form, so it finds the account windows that this
    // results window owns, in component order. An empty vector means that none was opened.
    static std::vector<TAcqzAddAcctForm*> AccountWindows(TAcqSearchResponseForm& form)
    {
        std::vector<TAcqzAddAcctForm*> windows;
        for (int i = 0; i < form.GetComponentCount(); ++i)
            if (auto* window = dynamic_cast<TAcqzAddAcctForm*>(form.GetComponent(i))) windows.push_back(window);
        return windows;
    }
    // Each pair is a search term and its conjunction, and every term is added under use 4. The
    // callers pass -1 with the first term and 1 with one that follows, as in {"sea", -1},
    // {"peace", 1}. The manager works on the fixture's session, so it must not be used after
    // session_ is reset.
    std::shared_ptr<TAcqSearchFiltersManager> Manager(std::initializer_list<TAcqSearchFlag> kinds,
                                   std::initializer_list<std::pair<const char*, int>> titles)
    {
        auto manager = std::make_shared<TAcqSearchFiltersManager>();
        manager->SetConnection(&session_->Connection());
        for (const auto& [title, conjunction] : titles) manager->AddKeywordTerm(4, title, conjunction);
        for (TAcqSearchFlag kind : kinds) manager->SetFlag(kind, true);
        return manager;
    }
    // The results of one kind with its first row alone chosen.
    TAcqSearchResponseForm* ShowFirstChosen(TAcqSearchFlag flag, TAcqHitKind kind,
                                            std::initializer_list<std::pair<const char*, int>> titles)
    {
        auto* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(), Manager({flag}, titles));
        ui::testing::ProcessEvents();
        TStringTree* tree = form->TreeOf(kind);
        // A fatal assertion cannot be used in a function that returns a value, so an empty tree is
        // only recorded here. The row is then chosen under a guard, and callers that go on to use
        // GetRoot(0) assert the count again.
        EXPECT_GT(tree->GetRootNodeCount(), 0);
        // Whatever the window chose when it opened is dropped first, so that exactly one row is
        // chosen and the single-row commands can be enabled.
        tree->ClearSelection();
        if (tree->GetRootNodeCount() > 0) tree->SetSelected(tree->GetRoot(0), true);
        form->UpdateCommands();
        return form;
    }
    // Walks the nodes from GetFirst on and gives one text for each, empty cells included, so that
    // position i in the result is the i-th node of the walk.
    static std::vector<std::string> Column(TStringTree* tree, int column)
    {
        std::vector<std::string> texts;
        for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
            texts.push_back(tree->GetText(node, column));
        return texts;
    }
};

// The Messages windows still alive, shown or not.
int MessageWindowsAlive()
{
    // Counts by type among all the application's forms, hidden ones too. A form already released
    // may still be listed while it waits to be destroyed, so it is left out.
    int count = 0;
    for (ui::TForm* form : ui::Application().Forms())
        count += dynamic_cast<TMsgDispForm*>(form) != nullptr && !form->IsReleased();
    return count;
}

// The message has to be expected before the run, since it is answered while the run or its events
// go on. It is verified after the events, and only then is the window looked for.
TEST_F(AcqSearchResultsWindowTest, AKindWithoutHitsAloneSaysSoAndTheWindowCloses)
{
    ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                                           "No records found that meet your search criteria.");
    // The returned pointer is not kept: with no hits at all the window closes itself, and a
    // pointer to it could dangle once the events have run.
    TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                        Manager({TAcqSearchFlag::SearchInvoices}, {{"zzzqqq", -1}}));
    ui::testing::ProcessEvents();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(FindOpenWindow("TAcqSearchResponseForm"), nullptr);
    // The run had nothing for its Messages window: none is left behind.
    EXPECT_EQ(MessageWindowsAlive(), 0);
}

// Runs five of the six kinds over the demo data and checks the row counts, the tabs, the memo and
// then the sorting by a click on the title header. Payments are left out on purpose, to show that
// a kind not searched gets no tab.
TEST_F(AcqSearchResultsWindowTest, EachKindWithHitsHasItsTabAndTheMemoTheFirstSearchedKindsText)
{
    auto* form = TAcqSearchResponseForm::ShowResults(
        &session_->Connection(),
        Manager({TAcqSearchFlag::SearchPurchaseOrders, TAcqSearchFlag::SearchReceipts, TAcqSearchFlag::SearchInvoices,
                 TAcqSearchFlag::SearchPurchaseRequests, TAcqSearchFlag::SearchAccounts},
                {{"sea", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    ASSERT_EQ(FindOpenWindow("TAcqSearchResponseForm"), form);
    EXPECT_EQ(MessageWindowsAlive(), 0);
    // A search backwards limited to position 0 is a prefix test, so the caption may carry more
    // text after these words.
    EXPECT_EQ(form->GetCaption().rfind("Acquisitions Search Results", 0), 0u);
    EXPECT_EQ(form->PurchaseOrderTree->GetRootNodeCount(), 3);
    EXPECT_EQ(form->ReceiptTree->GetRootNodeCount(), 1);
    EXPECT_EQ(form->InvoiceTree->GetRootNodeCount(), 5);
    EXPECT_EQ(form->PurchaseRequestTree->GetRootNodeCount(), 1);
    EXPECT_TRUE(form->AccountSheet->GetTabVisible());  // accounts index no titles: every account
    EXPECT_FALSE(form->PaymentSheet->GetTabVisible());  // never searched
    // The accounts tab comes first, its first row focused.
    EXPECT_EQ(form->ResultsPageControl->GetActivePage(), form->AccountSheet);
    EXPECT_EQ(form->GetActiveControl(), form->AccountTree);
    EXPECT_NE(form->AccountTree->GetFocusedNode(), nullptr);
    // The orders were searched first.
    EXPECT_EQ(form->SearchTermMemo->GetText(), form->SearchOf(TAcqHitKind::PurchaseOrder)->GetQueryText());
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(form->SearchTermMemo->GetText().empty());

    const std::vector<std::string> titles = Column(form->PurchaseOrderTree, 2);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "War and Peace"), titles.end());
    for (const std::string& vendor : Column(form->PurchaseOrderTree, 5)) EXPECT_FALSE(vendor.empty());
    for (const std::string& price : Column(form->InvoiceTree, 7)) EXPECT_EQ(price.rfind("EUR ", 0), 0u) << price;

    // Sorting the title column by the sort titles, then the other way.
    for (TStringTree* tree : {form->PurchaseOrderTree, form->InvoiceTree}) {
        // The title sits in a different column for each kind, 2 for orders and 4 for invoices, so
        // kind and column have to be chosen together.
        const TAcqHitKind kind = tree == form->PurchaseOrderTree ? TAcqHitKind::PurchaseOrder : TAcqHitKind::Invoice;
        const int title = kind == TAcqHitKind::PurchaseOrder ? 2 : 4;
        for (int pass = 0; pass < 2; ++pass) {
            // The first click on a header sorts upwards and the second downwards. The direction is
            // remembered for each tree, so the invoices start upwards again although the orders
            // were just turned round.
            tree->OnHeaderClick(tree, title);
            for (TVirtualNode* node = tree->GetFirst(); node && tree->GetNext(node); node = tree->GetNext(node)) {
                // Comparing each node with the next is enough to prove the whole order. Equal
                // titles compare as 0, which both passes accept, so ties may stand either way.
                const int order = form->CompareRecords(kind, TAcqSearchResponseForm::RecordOf(node),
                                                       TAcqSearchResponseForm::RecordOf(tree->GetNext(node)), title);
                EXPECT_TRUE(pass == 0 ? order <= 0 : order >= 0) << pass;
            }
        }
    }
}

// Compares hand-made records, so the form needs neither a connection nor a search here. Both
// directions of a pair are checked for most columns, because a comparison that answers the same
// way round for both would make sorting unpredictable.
TEST_F(AcqSearchResultsWindowTest, SortingIsAStrictOrderWithRowsWithoutRecordsLast)
{
    auto* form = Create<TAcqSearchResponseForm>(&Application());
    // Makes an order hit with the line in element 2, the sort title in 37, the date in 6 and the
    // price in 8. A date of 0 and an empty price leave their elements out altogether, which is how
    // the unpriced hit differs from one with a price of zero.
    const auto order = [](int32_t line, const char* sortTitle, std::optional<int64_t> price, double date) {
        return Hit(kPOSearchRespSchema, [=](TXarTaggedElement* root) {
            TGRS1TagAdapter::SetValue(ElementValue(line), 4, 2, -1, false, root);
            TGRS1TagAdapter::SetValue(ElementValue(sortTitle), 4, 37, -1, false, root);
            if (date != 0) TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(date), 4, 6, -1, false, root);
            if (price) PutPrice(root, 8, *price);
        });
    };
    // The values are picked for the edges. The first two share the price 10.00 but differ in
    // everything else, and their dates differ by a quarter of a day only, so a comparison of whole
    // days would wrongly call them equal.
    auto ten = order(2, "b", 1000, 45000.5);
    // The line numbers of this hit and the next lie 4000000000 apart. Subtracting them in 32 bits
    // would wrap -4000000000 to 294967296, a positive result that turns the order round, so the
    // comparison must not be a plain difference.
    auto alsoTen = order(-2000000000, "a", 1000, 45000.25);
    auto cheaper = order(2000000000, "c", 999, 45001);
    auto unpriced = order(1, "", std::nullopt, 0);
    // The expected value is the exact result, -1, 0 or 1, and not just its sign. Column 1 compares
    // the line, 2 the sort title, 3 the date and 7 the price.
    struct TCase {
        TXarRecord* a;
        TXarRecord* b;
        int column;
        int expected;
    };
    // Equal prices give 0 with no other column to break the tie. A missing price sorts before
    // 9.99, while a missing record sorts after any record: (ten, none) is -1, (none, ten) is 1,
    // and two missing ones are equal.
    const TCase cases[] = {
        {ten.get(), alsoTen.get(), 7, 0},         {ten.get(), cheaper.get(), 7, 1},
        {cheaper.get(), ten.get(), 7, -1},        {unpriced.get(), cheaper.get(), 7, -1},
        {cheaper.get(), unpriced.get(), 7, 1},    {alsoTen.get(), cheaper.get(), 1, -1},  // no overflow
        {cheaper.get(), alsoTen.get(), 1, 1},     {ten.get(), alsoTen.get(), 3, 1},
        {alsoTen.get(), ten.get(), 3, -1},        {ten.get(), ten.get(), 3, 0},
        {alsoTen.get(), ten.get(), 2, -1},        {ten.get(), nullptr, 2, -1},
        {nullptr, ten.get(), 7, 1},               {nullptr, nullptr, 1, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(form->CompareRecords(TAcqHitKind::PurchaseOrder, c.a, c.b, c.column), c.expected)
            << c.column << " " << (c.a ? "a" : "-") << (c.b ? "b" : "-");
    // What the cells show for a deleted title and a hit without a price.
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseOrder, unpriced.get(), 2), "Deleted Bib");
    // A missing price shows as an empty cell, not as a zero amount, so the user can tell the two
    // apart.
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseOrder, unpriced.get(), 7), "");
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseOrder, cheaper.get(), 7), "EUR 9.99");
    // This request carries nothing but element 26. Its title column, 1 here and not 2 as for
    // orders, falls back to the deleted-title text, and column 3 stays empty.
    auto request = Hit(kPRSearchRespSchema, [](TXarTaggedElement* root) {
        TGRS1TagAdapter::SetValue(ElementValue(int32_t{987654}), 4, 26, -1, false, root);
    });
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseRequest, request.get(), 1), "Deleted Bib");
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseRequest, request.get(), 3), "");
    TComponent::Free(form);
}

// Covers paging from the last row, from the first row and between them, and then a second run in
// the same window that searches for invoices alone.
TEST_F(AcqSearchResultsWindowTest, PagingStaysAtTheEndsAndASecondRunReplacesOnlyItsKinds)
{
    auto* form = TAcqSearchResponseForm::ShowResults(
        &session_->Connection(),
        Manager({TAcqSearchFlag::SearchPurchaseOrders, TAcqSearchFlag::SearchInvoices}, {{"sea", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    TStringTree* invoices = form->InvoiceTree;
    ASSERT_EQ(invoices->GetRootNodeCount(), 5);
    // Root nodes count from 0, so the last of five is 4. The fatal check on the count above keeps
    // this index in range.
    TVirtualNode* last = invoices->GetRoot(4);
    invoices->ClearSelection();
    invoices->SetSelected(last, true);
    // With no page left below, the chosen row must stay chosen and alone. Paging up from the first
    // row is held to the same rule further down.
    form->PageDown(*invoices);
    EXPECT_EQ(invoices->GetSelectedNodes(), std::vector<TVirtualNode*>{last});
    TVirtualNode* first = invoices->GetRoot(0);
    invoices->ClearSelection();
    invoices->SetSelected(first, true);
    form->PageUp(*invoices);
    EXPECT_EQ(invoices->GetSelectedNodes(), std::vector<TVirtualNode*>{first});
    // From the first row there is room to move: the focus lands on another row, and that row alone
    // is chosen. How far it moves is left open, since only the change of row is checked.
    form->PageDown(*invoices);
    EXPECT_EQ(invoices->GetSelectedNodes(), std::vector<TVirtualNode*>{invoices->GetFocusedNode()});
    EXPECT_NE(invoices->GetFocusedNode(), first);

    // Only the invoices again, by another title: the orders stay as they were.
    TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                        Manager({TAcqSearchFlag::SearchInvoices}, {{"zzzqqq", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqSearchResponseForm"), form);
    // A kind that was searched again and found nothing loses its tab and its old rows. The orders
    // were not part of this run, so their tab and three rows remain, and the active page moves on
    // to them.
    EXPECT_FALSE(form->InvoiceSheet->GetTabVisible());
    EXPECT_EQ(form->InvoiceTree->GetRootNodeCount(), 0);
    EXPECT_TRUE(form->PurchaseOrdersSheet->GetTabVisible());
    EXPECT_EQ(form->PurchaseOrderTree->GetRootNodeCount(), 3);
    EXPECT_EQ(form->ResultsPageControl->GetActivePage(), form->PurchaseOrdersSheet);
}

// The windows the commands ask the program for, as they were asked.
class TRecordedWindows : public IAcqStatusWindowService {
public:
    // Notes the order, mode and caller of each request as one line of text, so that a test can
    // compare a whole sequence of commands at once. The owner and the connection are not noted.
    void OpenPurchaseOrder(TComponent*, TConnection*, const std::string& orderId, int mode, int caller) override
    {
        Opened.push_back("order " + orderId + " mode " + std::to_string(mode) + " by " + std::to_string(caller));
    }
    void RequestReceiptsByPOId(TConnection*, const std::string& orderId, bool viewing, int line) override
    {
        Opened.push_back("receipts " + orderId + " line " + std::to_string(line) + (viewing ? " view" : " update"));
    }
    // The unnamed number is left out of the note, so a test on the text says nothing about it.
    void OpenInvoice(TConnection*, int mode, int vendor, const std::string& invoiceId, int, bool update) override
    {
        Opened.push_back("invoice " + invoiceId + " of " + std::to_string(vendor) + " mode " + std::to_string(mode) +
                         (update ? " update" : ""));
    }
    void OpenVoucher(TComponent*, TConnection*, const std::string& voucherId, int mode) override
    {
        Opened.push_back("voucher " + voucherId + " mode " + std::to_string(mode));
    }
    // Requests for credits and purchase requests leave no trace, so an empty list does not prove
    // that these two were not asked for.
    void OpenCredit(TConnection*, const std::string&, int, int) override {}
    void OpenPurchaseRequest(TConnection*, const TMARCRec&) override {}
    std::vector<std::string> Opened;
};

// For each tab the visible commands depend on the kind, while being enabled depends on the choice
// of a row. Both are checked for every command in the list, then the shown ones are run against
// the recording service.
TEST_F(AcqSearchResultsWindowTest, TheCommandsOfEachTabOpenTheWindowsBehindTheHit)
{
    auto windows = std::make_shared<TRecordedWindows>();
    // The service is shared by the whole program, so it is put in before any command runs and
    // taken out again at the end of the test. Otherwise later tests would go on writing to this
    // recorder.
    SetAcqStatusWindowService(windows);
    auto* form = TAcqSearchResponseForm::ShowResults(
        &session_->Connection(),
        Manager({TAcqSearchFlag::SearchPurchaseOrders, TAcqSearchFlag::SearchReceipts, TAcqSearchFlag::SearchInvoices},
                {{"war", -1}}));
    ui::testing::ProcessEvents();
    struct TCase {
        TTabSheet* sheet;
        TStringTree* tree;
        std::vector<TAction*> shown;
    };
    const std::vector<TAction*> all = {form->UpdateInvoiceAction,       form->ViewInvoiceAction,
                                       form->UpdatePurchaseOrderAction, form->ViewPurchaseOrderAction,
                                       form->UpdateReceiptAction,       form->ViewReceiptAction,
                                       form->ViewVoucherAction,         form->VendorAction};
    const TCase cases[] = {
        {form->PurchaseOrdersSheet, form->PurchaseOrderTree,
         {form->UpdatePurchaseOrderAction, form->ViewPurchaseOrderAction, form->VendorAction}},
        {form->ReceiptsSheet, form->ReceiptTree,
         {form->ViewPurchaseOrderAction, form->UpdateReceiptAction, form->ViewReceiptAction, form->VendorAction}},
    };
    for (const TCase& c : cases) {
        // Names the tab in each failure, as the same checks run for both.
        SCOPED_TRACE(c.sheet->GetName());
        form->ResultsPageControl->SetActivePage(c.sheet);
        c.tree->ClearSelection();
        form->UpdateCommands();
        // With no row chosen, a command of the active tab is still visible but disabled. Commands
        // of other tabs must be both hidden and disabled.
        for (TAction* action : all) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), action) != c.shown.end();
            EXPECT_EQ(action->GetVisible(), shown) << action->GetName();
            EXPECT_FALSE(action->GetEnabled()) << action->GetName();  // nothing chosen
        }
        c.tree->SetSelected(c.tree->GetRoot(0), true);
        form->UpdateCommands();
        for (TAction* action : c.shown) EXPECT_TRUE(action->GetEnabled()) << action->GetName();
        // The commands run in the order they are listed, which fixes the order of the notes: two
        // from the orders tab and three from the receipts tab make five. The vendor command is
        // checked but not run, since the recording service has no call for it.
        for (TAction* action : c.shown)
            if (action != form->VendorAction) action->Execute();
    }
    // From the receipts the order opens for viewing only.
    EXPECT_EQ(windows->Opened, (std::vector<std::string>{"order ED / 5500 mode 2 by 5001", "order ED / 5500 mode 1 by 5001",
                                                         "order ED / 5500 mode 1 by 5001", "receipts ED / 5500 line 1 update",
                                                         "receipts ED / 5500 line 1 view"}));
    SetAcqStatusWindowService(nullptr);
}

TEST_F(AcqSearchResultsWindowTest, CancelNeedsEveryChosenLineOnOrderAndMergeTwoLines)
{
    // A use no order indexes: every order line.
    auto manager = std::make_shared<TAcqSearchFiltersManager>();
    // This manager is built by hand because the fixture's helper always searches under use 4, and
    // here every order line is wanted.
    manager->SetConnection(&session_->Connection());
    manager->AddKeywordTerm(1016, "x", -1);
    manager->SetFlag(TAcqSearchFlag::SearchPurchaseOrders, true);
    auto* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(), manager);
    ui::testing::ProcessEvents();
    TStringTree* tree = form->PurchaseOrderTree;
    TVirtualNode* onOrder = nullptr;
    TVirtualNode* approved = nullptr;
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
        auto* order = dynamic_cast<TPOSearchResp*>(TAcqSearchResponseForm::RecordOf(node));
        // Lines that cannot be updated are passed over: Cancel needs a line open to change, so
        // such a line would keep it disabled whatever its status and spoil the test of the status
        // rule.
        if (!order || !order->CanUpdate()) continue;
        if (!onOrder && tree->GetText(node, 4) == "On Order") onOrder = node;
        if (!approved && tree->GetText(node, 4) == "Approved") approved = node;
    }
    // Both nodes must exist before the table below is built, since it would otherwise choose null
    // nodes.
    ASSERT_TRUE(onOrder && approved);
    struct TCase {
        std::vector<TVirtualNode*> chosen;
        bool cancel;
        bool merge;
    };
    // One line on order can be cancelled but has nothing to merge with. Adding the approved line
    // makes two, so Merge comes on, while Cancel goes off because one chosen line is not on order.
    // The approved line alone allows neither.
    for (const TCase& c : {TCase{{}, false, false}, TCase{{onOrder}, true, false},
                           TCase{{onOrder, approved}, false, true}, TCase{{approved}, false, false}}) {
        tree->ClearSelection();
        for (TVirtualNode* node : c.chosen) tree->SetSelected(node, true);
        form->UpdateCommands();
        // The button and the action offer the same command, so they must agree in each case.
        EXPECT_EQ(form->CancelBtn->GetEnabled(), c.cancel) << c.chosen.size();
        EXPECT_EQ(form->POCancelAction->GetEnabled(), c.cancel) << c.chosen.size();
        EXPECT_EQ(form->MergeBtn->GetEnabled(), c.merge) << c.chosen.size();
    }
    // Another tab hides both.
    form->ResultsPageControl->SetActivePage(form->InvoiceSheet);
    form->UpdateCommands();
    EXPECT_FALSE(form->POCancelAction->GetVisible());
    EXPECT_FALSE(form->POMergeAction->GetVisible());
}

// The first kind searched (the orders) asks by a use no acquisitions
// database reads; the other kinds ask as the window does.
class TOrdersRefusedManager : public TAcqSearchFiltersManager {
public:
    // The refusing term is kept in a second manager, so this one's own terms stay valid for the
    // kinds that follow.
    TOrdersRefusedManager() { refused_.AddKeywordTerm(9999, "war", -1); }
    // Only the first query built is taken from refused_; each later one comes from this manager.
    // That hits the orders only while they are searched first and each kind builds its query once,
    // and the same object used for a second run would refuse nothing.
    void BuildKeywordQuery(TXarQuery& query) override
    {
        if (calls_++ == 0) refused_.BuildKeywordQuery(query);
        else TAcqSearchFiltersManager::BuildKeywordQuery(query);
    }

private:
    TAcqSearchFiltersManager refused_;
    int calls_ = 0;
};

// A failed search of one kind must not stop the next. The orders get a diagnostic and no tab, the
// receipts get theirs and become the active page, and the diagnostic's text is shown in the
// Messages window.
TEST_F(AcqSearchResultsWindowTest, ARefusedOrderSearchGoesToMessagesAndTheReceiptsStillShow)
{
    auto manager = std::make_shared<TOrdersRefusedManager>();
    manager->SetConnection(&session_->Connection());
    manager->AddKeywordTerm(4, "war", -1);
    manager->SetFlag(TAcqSearchFlag::SearchPurchaseOrders, true);
    manager->SetFlag(TAcqSearchFlag::SearchReceipts, true);
    auto* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(), manager);
    ui::testing::ProcessEvents();
    ASSERT_EQ(FindOpenWindow("TAcqSearchResponseForm"), form);
    // Fatal, because the lines below read diagnostic 0. Condition 114 is what the server answers
    // for the use it does not read.
    ASSERT_EQ(form->SearchOf(TAcqHitKind::PurchaseOrder)->GetDiagnosticCount(), 1);
    EXPECT_EQ(form->SearchOf(TAcqHitKind::PurchaseOrder)->GetDiagnostic(0)->GetCondition(), 114);
    EXPECT_FALSE(form->PurchaseOrdersSheet->GetTabVisible());  // as it was
    EXPECT_TRUE(form->ReceiptsSheet->GetTabVisible());
    EXPECT_EQ(form->ResultsPageControl->GetActivePage(), form->ReceiptsSheet);
    auto* messages = dynamic_cast<TMsgDispForm*>(FindOpenWindow("TMsgDispForm"));
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->GetVisible());
    // Comparing the whole list also shows that the receipts added no message of their own.
    EXPECT_EQ(messages->GetMessages(),
              std::vector<std::string>{form->SearchOf(TAcqHitKind::PurchaseOrder)->GetDiagnostic(0)->GetMessage()});
}

TEST_F(AcqSearchResultsWindowTest, ARowWhosePositionHoldsADiagnosticShowsItsTextAsTitleAndIsNotSaved)
{
    // The session is closed before its server is replaced. The new server starts with its own
    // catalogue, so the demo orders added in the set-up have to be added again, and alice has to
    // log on again.
    session_.reset();
    server::TServerOptions options;
    options.Faults.Diag16Position = 2;
    server_ = std::make_unique<server::testing::TTestServer>(options);
    server::AddDemoAcqSearchOrders(server_->Catalogue());
    LogOn("alice", "secret");
    // The program's texts of diagnostics.
    SetDiagnosticMessageFormatter([](const IDiagnostic& d) { return FormatDiagnostic(d); });
    auto* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                                     Manager({TAcqSearchFlag::SearchPurchaseOrders}, {{"sea", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    TStringTree* tree = form->PurchaseOrderTree;
    ASSERT_EQ(tree->GetRootNodeCount(), 3);
    // Positions in the search count from 1 and root nodes from 0, so the diagnostic at position 2
    // belongs to GetRoot(1).
    auto* diagnostic = dynamic_cast<TXarDiagRec*>(form->SearchOf(TAcqHitKind::PurchaseOrder)->FindRecord(2));
    ASSERT_NE(diagnostic, nullptr);
    EXPECT_EQ(diagnostic->GetCondition(), 16);
    TVirtualNode* refused = tree->GetRoot(1);
    // A diagnostic is held by the search but does not count as the row's record, so code that acts
    // on a row must expect null here even though the row is shown.
    EXPECT_EQ(TAcqSearchResponseForm::RecordOf(refused), nullptr);
    EXPECT_EQ(tree->GetText(refused, 2), diagnostic->GetMessage());
    EXPECT_FALSE(diagnostic->GetMessage().empty());
    for (int column : {0, 1, 3, 7}) EXPECT_EQ(tree->GetText(refused, column), "") << column;
    EXPECT_NE(TAcqSearchResponseForm::RecordOf(tree->GetRoot(0)), nullptr);
    // Three rows are shown and one has no record, so two are collected. The export to a file
    // therefore skips the refused row.
    EXPECT_EQ(form->CollectActivePageRecords().size(), 2u);
    // The formatter is set for the whole program, so it is taken back to keep it from reaching
    // other tests.
    SetDiagnosticMessageFormatter(nullptr);
}

TEST_F(AcqSearchResultsWindowTest, MergeIsRefusedWhenAChosenLineIsInAnotherCurrency)
{
    // Two lines in EUR and one in USD all match the term "bulk", which gives the three rows
    // expected below.
    server::AddAcqSearchBulkOrderLines(server_->Catalogue(), 230, 2, "EUR");
    server::AddAcqSearchBulkOrderLines(server_->Catalogue(), 231, 1, "USD");
    auto* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                                     Manager({TAcqSearchFlag::SearchPurchaseOrders}, {{"bulk", -1}}));
    ui::testing::ProcessEvents();
    TStringTree* tree = form->PurchaseOrderTree;
    ASSERT_EQ(tree->GetRootNodeCount(), 3);
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) tree->SetSelected(node, true);
    form->UpdateCommands();
    // Merge is enabled by the number of lines alone. The currencies are compared only when the
    // command runs, so the mixed choice is refused with a message and not by a disabled command.
    ASSERT_TRUE(form->POMergeAction->GetEnabled());
    ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, form->DifferentCurrency->GetCaption());
    form->POMergeAction->Execute();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(FindOpenWindow("TAcqzPORequestForm"), nullptr);  // nothing merged
}

// Checks which commands the accounts tab offers, then opens one account twice, for viewing and for
// updating, and its summary twice.
TEST_F(AcqSearchResultsWindowTest, TheAccountCommandsOpenTheChosenAccountFetchedAfresh)
{
    auto* form = ShowFirstChosen(TAcqSearchFlag::SearchAccounts, TAcqHitKind::Account, {{"sea", -1}});
    TStringTree* tree = form->AccountTree;
    ASSERT_GT(tree->GetRootNodeCount(), 0);
    struct TCase {
        TAction* action;
        bool shown;
    };
    for (const TCase& c : {TCase{form->AccountSummaryAction, true}, TCase{form->ViewAccountAction, true},
                           TCase{form->UpdateAccountAction, true}, TCase{form->BibliographicRecordAction, false},
                           TCase{form->VendorAction, false}, TCase{form->PrintInvoiceAction, false},
                           TCase{form->UpdatePurchaseRequestAction, false}, TCase{form->POMergeAction, false}}) {
        // One row is chosen, so for these commands visible and enabled go together, and a single
        // flag serves for both checks.
        EXPECT_EQ(c.action->GetVisible(), c.shown) << c.action->GetName();
        EXPECT_EQ(c.action->GetEnabled(), c.shown) << c.action->GetName();
    }
    EXPECT_TRUE(form->AccountMenuItemSeparator->GetVisible());
    for (TMenuItem* separator : {form->BibMenuItemSeparator, form->InvoiceMenuItemSeparator, form->POMenuItemSeparator,
                                 form->VendorMenuItemSeparator})
        EXPECT_FALSE(separator->GetVisible()) << separator->GetName();

    auto* hit = dynamic_cast<TAccountSearchResp*>(TAcqSearchResponseForm::RecordOf(tree->GetRoot(0)));
    ASSERT_NE(hit, nullptr);
    form->ViewAccountAction->Execute();
    form->UpdateAccountAction->Execute();
    const std::vector<TAcqzAddAcctForm*> windows = AccountWindows(*form);
    ASSERT_EQ(windows.size(), 2u);
    struct TOpened {
        int mode;
        bool locked;
    };
    // The windows are found in the order they were opened, so the first is the view and the second
    // the update. Only the record fetched for an update is locked.
    const TOpened opened[] = {{TAcqzAddAcctForm::kView, false}, {TAcqzAddAcctForm::kModify, true}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NE(windows[i]->GetRecord(), nullptr);
        EXPECT_EQ(windows[i]->GetRecord()->Id, hit->GetId());
        EXPECT_EQ(windows[i]->GetRecord()->FiscalYearId, hit->GetFiscalYearId());
        EXPECT_EQ(windows[i]->GetMode(), opened[i].mode);
        EXPECT_EQ(windows[i]->GetRecord()->IsLocked(), opened[i].locked);
    }
    // Each request has a record of its own.
    EXPECT_NE(windows[0]->GetRecord(), windows[1]->GetRecord());
    form->AccountSummaryAction->Execute();
    TForm* summary = FindOpenWindow("TAcqzAcctSumForm");
    ASSERT_NE(summary, nullptr);
    // Asking a second time must find the summary window that is already open, so the pointer stays
    // the same.
    form->AccountSummaryAction->Execute();
    EXPECT_EQ(FindOpenWindow("TAcqzAcctSumForm"), summary);
    // The account windows go before the records they show.
    TComponent::Free(form);
}

TEST_F(AcqSearchResultsWindowTest, PrintInvoicePrintsEveryChosenInvoiceWithTheChosenTemplate)
{
    RegisterInvoiceRecordClasses();  // as the program does at its start
    auto output = std::make_shared<output_test::TRecordingRecordOutput>();
    SetRecordOutput(output);
    auto* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                                     Manager({TAcqSearchFlag::SearchInvoices}, {{"sea", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    TStringTree* tree = form->InvoiceTree;
    // At least three rows are needed, as the loop below chooses the roots 0 to 2.
    ASSERT_GE(tree->GetRootNodeCount(), 3);
    form->ResultsPageControl->SetActivePage(form->InvoiceSheet);
    tree->ClearSelection();
    form->UpdateCommands();
    EXPECT_FALSE(form->PrintInvoiceAction->GetVisible());  // nothing chosen
    for (int i = 0; i < 3; ++i) tree->SetSelected(tree->GetRoot(i), true);
    form->UpdateCommands();
    EXPECT_TRUE(form->PrintInvoiceAction->GetVisible());
    EXPECT_TRUE(form->PrintInvoiceAction->GetEnabled());
    EXPECT_TRUE(form->InvoiceMenuItemSeparator->GetVisible());
    struct TCase {
        bool choose;
        size_t printed;
    };
    // The chooser is cancelled first and accepted second. The recorder is not emptied between the
    // two, so the counts are running totals: 0 after the cancelled run, then 1.
    for (const TCase& c : {TCase{false, 0}, TCase{true, 1}}) {
        // The answer is set up before the command runs, because the chooser opens and has to be
        // answered while Execute is still going on.
        ui::testing::Responder().ExpectForm("TFileChooser", [&c](TForm& window) {
            auto& chooser = dynamic_cast<TFileChooser&>(window);
            (c.choose ? chooser.OKBtn : chooser.CancelBtn)->Click();
        });
        form->PrintInvoiceAction->Execute();
        ui::testing::ProcessEvents();
        ui::testing::Responder().VerifyAndClear();
        ASSERT_EQ(output->Calls.size(), c.printed) << c.choose;
    }
    auto* job = dynamic_cast<TExportInvoices*>(output->Calls[0].Data.get());
    ASSERT_NE(job, nullptr);
    // Three chosen invoices make one job holding three, not three jobs. Together with the single
    // recorded call this fixes the batching.
    EXPECT_EQ(job->GetCount(), 3);
    SetRecordOutput(nullptr);
}

TEST_F(AcqSearchResultsWindowTest, UpdatePurchaseRequestOpensTheRequestFetchedByItsId)
{
    auto* form = ShowFirstChosen(TAcqSearchFlag::SearchPurchaseRequests, TAcqHitKind::PurchaseRequest, {{"sea", -1}});
    TStringTree* tree = form->PurchaseRequestTree;
    ASSERT_GT(tree->GetRootNodeCount(), 0);
    ASSERT_TRUE(form->UpdatePurchaseRequestAction->GetEnabled());
    EXPECT_TRUE(form->PRMenuItemSeparator->GetVisible());
    auto* hit = dynamic_cast<TPRSearchResp*>(TAcqSearchResponseForm::RecordOf(tree->GetRoot(0)));
    ASSERT_NE(hit, nullptr);
    // The id is copied now because the hit belongs to the results window's search, and that window
    // is freed before the last comparison.
    const int32_t id = hit->GetId();
    form->UpdatePurchaseRequestAction->Execute();
    auto* request = dynamic_cast<TPurchaseRequestForm*>(FindOpenWindow("TPurchaseRequestForm"));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetWorkingRecord().GetRequestId(), id);
    EXPECT_EQ(request->GetMode(), TPurchaseRequestForm::pmUpdate);
    // The results going first leaves the request window its own record.
    TComponent::Free(form);
    EXPECT_EQ(request->GetWorkingRecord().GetRequestId(), id);
}

TEST_F(AcqSearchResultsWindowTest, BibliographicRecordShowsTheRecordTheLineOrders)
{
    auto windows = std::make_shared<opac_test::TRecordingOPACWindows>();
    SetOPACWindows(windows);
    auto* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                                     Manager({TAcqSearchFlag::SearchPurchaseOrders}, {{"war", -1}}));
    ui::testing::ProcessEvents();
    TStringTree* tree = form->PurchaseOrderTree;
    ASSERT_EQ(tree->GetRootNodeCount(), 1);
    // The window may have chosen a row as it opened, so the choice is cleared to reach the case
    // without one. The method is called directly and must answer with a message and open nothing.
    tree->ClearSelection();
    ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, form->NoResults->GetCaption());
    form->OpenBibliographicRecord();  // nothing chosen
    ui::testing::Responder().VerifyAndClear();
    EXPECT_TRUE(windows->Calls.empty());
    tree->SetSelected(tree->GetRoot(0), true);
    form->UpdateCommands();
    ASSERT_TRUE(form->BibliographicRecordAction->GetEnabled());
    EXPECT_TRUE(form->BibMenuItemSeparator->GetVisible());
    form->BibliographicRecordAction->Execute();
    ui::testing::ProcessEvents();
    // This is the only call recorded, so the attempt without a chosen row asked for no window.
    EXPECT_EQ(windows->Calls, std::vector<std::string>{"ShowRecordView 1"});
    ASSERT_NE(windows->Manager, nullptr);
    TAPISearch* search = windows->Manager->GetSearch();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetResultCount(), 1);
    auto* order = dynamic_cast<TPOSearchResp*>(TAcqSearchResponseForm::RecordOf(tree->GetRoot(0)));
    ASSERT_NE(order, nullptr);
    // The catalogue is searched by the bibliographic id held in the order hit. The rendered query
    // is the use, a colon and that id, and the single result above shows that the id names one
    // record.
    EXPECT_EQ(acq_search_test::Render(search->GetSearchRequest().GetQuery().GetRoot()),
              "12101:" + std::to_string(order->GetBibId()));
    EXPECT_EQ(search->GetSearchKind(), 3);
    SetOPACWindows(nullptr);
}

TEST_F(AcqSearchResultsWindowTest, ForASupplierTheVendorOrderUpdateCancelAndMergeAreGone)
{
    // The parameter is loaded between closing the old session and logging on again, so that the
    // new session starts with it. The session made by the set-up began without it.
    session_.reset();
    server_->Parameters().LoadText("0 186 tree 240", "test");
    LogOn("alice", "secret");
    auto* form = TAcqSearchResponseForm::ShowResults(
        &session_->Connection(), Manager({TAcqSearchFlag::SearchPurchaseOrders}, {{"sea", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    TStringTree* tree = form->PurchaseOrderTree;
    ASSERT_EQ(tree->GetRootNodeCount(), 3);
    // One row is the case in which the vendor and update commands could appear, and three rows the
    // case in which Merge could. Both must stay away for a supplier.
    for (const size_t chosen : {size_t{1}, size_t{3}}) {
        tree->ClearSelection();
        for (size_t i = 0; i < chosen; ++i) tree->SetSelected(tree->GetRoot(static_cast<int>(i)), true);
        form->UpdateCommands();
        for (TAction* gone : {form->VendorAction, form->UpdatePurchaseOrderAction, form->POCancelAction, form->POMergeAction})
            EXPECT_FALSE(gone->GetVisible()) << gone->GetName() << " " << chosen;
        EXPECT_FALSE(form->CancelBtn->GetEnabled()) << chosen;
        EXPECT_FALSE(form->MergeBtn->GetEnabled()) << chosen;
        EXPECT_FALSE(form->VendorMenuItemSeparator->GetVisible());
        EXPECT_TRUE(form->ViewPurchaseOrderAction->GetVisible());
        // The separator belongs to its group, so it stays as long as one command of the group is
        // visible, while the vendor group has none left and loses its separator.
        EXPECT_TRUE(form->POMenuItemSeparator->GetVisible());  // View Purchase Order stays
    }
}

TEST_F(AcqSearchResultsWindowTest, ACommandTheUsersRightsTakeAwayStaysHidden)
{
    session_.reset();
    // The rights name the menu items and not the actions. A 0 takes the command away and a 1
    // leaves it, so the second entry shows that being listed does not hide a command by itself.
    server_->Parameters().LoadText("0 1 tree [\"AcqSearchResponseForm\" \"VendorMenuItem\" 0] "
                                   "[\"AcqSearchResponseForm\" \"ViewPurchaseOrderMenuItem\" 1]",
                                   "test");
    LogOn("alice", "secret");
    LoadParameterList(session_->Connection(), 0, {1});  // the rights, as logging on loads them
    auto* form = ShowFirstChosen(TAcqSearchFlag::SearchPurchaseOrders, TAcqHitKind::PurchaseOrder,
                                 {{"sea", -1}, {"peace", 1}});
    // A row is chosen on the orders tab, where the vendor command would normally show. Updating
    // the commands must not bring back what the rights took away, and the separator goes with it.
    EXPECT_FALSE(form->VendorAction->GetVisible());
    EXPECT_FALSE(form->VendorAction->GetEnabled());
    EXPECT_FALSE(form->VendorMenuItemSeparator->GetVisible());
    EXPECT_TRUE(form->ViewPurchaseOrderAction->GetVisible());
    EXPECT_TRUE(form->ViewPurchaseOrderAction->GetEnabled());
}

TEST_F(AcqSearchResultsWindowTest, AnAccountGoneSinceTheSearchOpensNothingAndIsToldOnce)
{
    auto* form = ShowFirstChosen(TAcqSearchFlag::SearchAccounts, TAcqHitKind::Account, {{"sea", -1}});
    TStringTree* tree = form->AccountTree;
    ASSERT_GT(tree->GetRootNodeCount(), 0);
    auto* hit = dynamic_cast<TAccountSearchResp*>(TAcqSearchResponseForm::RecordOf(tree->GetRoot(0)));
    ASSERT_NE(hit, nullptr);
    // The account is deleted after its hit has reached the window, so the row still looks usable
    // while the fetch behind the command finds nothing. The id is copied into the function, which
    // then needs nothing from the hit.
    server_->Catalogue().WithDatabase([id = hit->GetId()](sqlite3* db) {
        server::TStatement(db, "DELETE FROM accounts WHERE id = ?").Bind(1, id).Run();
    });
    // Only the answer is given and no text, so the test does not depend on the wording of the
    // message.
    ui::testing::Responder().ExpectMessage(mrOk);
    form->ViewAccountAction->Execute();
    ui::testing::ProcessEvents();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_TRUE(AccountWindows(*form).empty());
}

}  // namespace
}  // namespace halvex
