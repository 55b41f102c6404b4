// "Acquisitions Search Results" over the stand-in server: which tabs a run
// shows, the memo, the cells of the demo hits, sorting (a strict order,
// rows without a record last), paging at the ends, and a second run that
// replaces only the kinds it searched.
#include "client/acqz/search/acq_search_response_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/protocol/records/acq_search_resp.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/po_search_resp.h"
#include "client/protocol/records/schema_factory.h"
#include "client/opac/record_view/record_view_seams.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/acq_search_databases.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using namespace ui;

TPartialPtr<TXarGenericRecord> Hit(int schema, const std::function<void(TXarTaggedElement*)>& fill)
{
    auto hit = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, hit->GetRoot());
    fill(hit->GetRoot());
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*hit->GetRoot()->GetElementList()));
}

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

class AcqSearchResultsWindowTest : public request_test::TRequestWindowTest {
protected:
    void SetUp() override
    {
        TRequestWindowTest::SetUp();
        server::AddDemoAcqSearchOrders(server_->Catalogue());
        LogOn("alice", "secret");
    }
    void TearDown() override
    {
        ui::testing::ProcessEvents();
        while (TForm* form = FindFormByClass("TAcqSearchResponseForm")) TComponent::Free(form);
        while (TForm* form = FindFormByClass("TMsgDispForm")) TComponent::Free(form);
        TRequestWindowTest::TearDown();
    }
    IAcqSearchesManagerPtr Manager(std::initializer_list<TAcqSearchFlag> kinds,
                                   std::initializer_list<std::pair<const char*, int>> titles)
    {
        auto manager = std::make_shared<TAcqSearchFiltersManager>();
        manager->SetConnection(&session_->Connection());
        for (const auto& [title, conjunction] : titles) manager->AddKeywordTerm(4, title, conjunction);
        for (TAcqSearchFlag kind : kinds) manager->SetFlag(kind, true);
        return manager;
    }
    static std::vector<std::string> Column(TStringTree* tree, int column)
    {
        std::vector<std::string> texts;
        for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
            texts.push_back(tree->GetText(node, column));
        return texts;
    }
};

TEST_F(AcqSearchResultsWindowTest, AKindWithoutHitsAloneSaysSoAndTheWindowCloses)
{
    ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                                           "No records found that meet your search criteria.");
    TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                        Manager({TAcqSearchFlag::SearchInvoices}, {{"zzzqqq", -1}}));
    ui::testing::ProcessEvents();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(FindOpenWindow("TAcqSearchResponseForm"), nullptr);
}

TEST_F(AcqSearchResultsWindowTest, EachKindWithHitsHasItsTabAndTheMemoTheFirstSearchedKindsText)
{
    auto* form = TAcqSearchResponseForm::ShowResults(
        &session_->Connection(),
        Manager({TAcqSearchFlag::SearchPurchaseOrders, TAcqSearchFlag::SearchReceipts, TAcqSearchFlag::SearchInvoices,
                 TAcqSearchFlag::SearchPurchaseRequests, TAcqSearchFlag::SearchAccounts},
                {{"sea", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    ASSERT_EQ(FindOpenWindow("TAcqSearchResponseForm"), form);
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
    EXPECT_FALSE(form->SearchTermMemo->GetText().empty());

    const std::vector<std::string> titles = Column(form->PurchaseOrderTree, 2);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "War and Peace"), titles.end());
    for (const std::string& vendor : Column(form->PurchaseOrderTree, 5)) EXPECT_FALSE(vendor.empty());
    for (const std::string& price : Column(form->InvoiceTree, 7)) EXPECT_EQ(price.rfind("EUR ", 0), 0u) << price;

    // Sorting the title column by the sort titles, then the other way.
    for (TStringTree* tree : {form->PurchaseOrderTree, form->InvoiceTree}) {
        const TAcqHitKind kind = tree == form->PurchaseOrderTree ? TAcqHitKind::PurchaseOrder : TAcqHitKind::Invoice;
        const int title = kind == TAcqHitKind::PurchaseOrder ? 2 : 4;
        for (int pass = 0; pass < 2; ++pass) {
            tree->OnHeaderClick(tree, title);
            for (TVirtualNode* node = tree->GetFirst(); node && tree->GetNext(node); node = tree->GetNext(node)) {
                const int order = form->CompareRecords(kind, TAcqSearchResponseForm::RecordOf(node),
                                                       TAcqSearchResponseForm::RecordOf(tree->GetNext(node)), title);
                EXPECT_TRUE(pass == 0 ? order <= 0 : order >= 0) << pass;
            }
        }
    }
}

TEST_F(AcqSearchResultsWindowTest, SortingIsAStrictOrderWithRowsWithoutRecordsLast)
{
    auto* form = Create<TAcqSearchResponseForm>(&Application());
    const auto order = [](int32_t line, const char* sortTitle, std::optional<int64_t> price, double date) {
        return Hit(kPOSearchRespSchema, [=](TXarTaggedElement* root) {
            TGRS1TagAdapter::SetValue(ElementValue(line), 4, 2, -1, false, root);
            TGRS1TagAdapter::SetValue(ElementValue(sortTitle), 4, 37, -1, false, root);
            if (date != 0) TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(date), 4, 6, -1, false, root);
            if (price) PutPrice(root, 8, *price);
        });
    };
    auto ten = order(2, "b", 1000, 45000.5);
    auto alsoTen = order(-2000000000, "a", 1000, 45000.25);
    auto cheaper = order(2000000000, "c", 999, 45001);
    auto unpriced = order(1, "", std::nullopt, 0);
    struct TCase {
        TXarRecord* a;
        TXarRecord* b;
        int column;
        int expected;
    };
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
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseOrder, unpriced.get(), 7), "");
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseOrder, cheaper.get(), 7), "EUR 9.99");
    auto request = Hit(kPRSearchRespSchema, [](TXarTaggedElement* root) {
        TGRS1TagAdapter::SetValue(ElementValue(int32_t{987654}), 4, 26, -1, false, root);
    });
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseRequest, request.get(), 1), "Deleted Bib");
    EXPECT_EQ(form->CellText(TAcqHitKind::PurchaseRequest, request.get(), 3), "");
    TComponent::Free(form);
}

TEST_F(AcqSearchResultsWindowTest, PagingStaysAtTheEndsAndASecondRunReplacesOnlyItsKinds)
{
    auto* form = TAcqSearchResponseForm::ShowResults(
        &session_->Connection(),
        Manager({TAcqSearchFlag::SearchPurchaseOrders, TAcqSearchFlag::SearchInvoices}, {{"sea", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    TStringTree* invoices = form->InvoiceTree;
    ASSERT_EQ(invoices->GetRootNodeCount(), 5);
    TVirtualNode* last = invoices->GetRoot(4);
    invoices->ClearSelection();
    invoices->SetSelected(last, true);
    form->PageDown(*invoices);
    EXPECT_EQ(invoices->GetSelectedNodes(), std::vector<TVirtualNode*>{last});
    TVirtualNode* first = invoices->GetRoot(0);
    invoices->ClearSelection();
    invoices->SetSelected(first, true);
    form->PageUp(*invoices);
    EXPECT_EQ(invoices->GetSelectedNodes(), std::vector<TVirtualNode*>{first});
    form->PageDown(*invoices);
    EXPECT_EQ(invoices->GetSelectedNodes(), std::vector<TVirtualNode*>{invoices->GetFocusedNode()});
    EXPECT_NE(invoices->GetFocusedNode(), first);

    // Only the invoices again, by another title: the orders stay as they were.
    TAcqSearchResponseForm::ShowResults(&session_->Connection(),
                                        Manager({TAcqSearchFlag::SearchInvoices}, {{"zzzqqq", -1}, {"peace", 1}}));
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqSearchResponseForm"), form);
    EXPECT_FALSE(form->InvoiceSheet->GetTabVisible());
    EXPECT_EQ(form->InvoiceTree->GetRootNodeCount(), 0);
    EXPECT_TRUE(form->PurchaseOrdersSheet->GetTabVisible());
    EXPECT_EQ(form->PurchaseOrderTree->GetRootNodeCount(), 3);
    EXPECT_EQ(form->ResultsPageControl->GetActivePage(), form->PurchaseOrdersSheet);
}

// The windows the commands ask the program for, as they were asked.
class TRecordedWindows : public IAcqStatusWindowService {
public:
    void OpenPurchaseOrder(TComponent*, TConnection*, const std::string& orderId, int mode, int caller) override
    {
        Opened.push_back("order " + orderId + " mode " + std::to_string(mode) + " by " + std::to_string(caller));
    }
    void RequestReceiptsByPOId(TConnection*, const std::string& orderId, bool viewing, int line) override
    {
        Opened.push_back("receipts " + orderId + " line " + std::to_string(line) + (viewing ? " view" : " update"));
    }
    void OpenInvoice(TConnection*, int mode, int vendor, const std::string& invoiceId, int, bool update) override
    {
        Opened.push_back("invoice " + invoiceId + " of " + std::to_string(vendor) + " mode " + std::to_string(mode) +
                         (update ? " update" : ""));
    }
    void OpenVoucher(TComponent*, TConnection*, const std::string& voucherId, int mode) override
    {
        Opened.push_back("voucher " + voucherId + " mode " + std::to_string(mode));
    }
    void OpenCredit(TConnection*, const std::string&, int, int) override {}
    void OpenPurchaseRequest(TConnection*, const TMARCRec&) override {}
    std::vector<std::string> Opened;
};

TEST_F(AcqSearchResultsWindowTest, TheCommandsOfEachTabOpenTheWindowsBehindTheHit)
{
    auto windows = std::make_shared<TRecordedWindows>();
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
        SCOPED_TRACE(c.sheet->GetName());
        form->ResultsPageControl->SetActivePage(c.sheet);
        c.tree->ClearSelection();
        form->UpdateCommands();
        for (TAction* action : all) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), action) != c.shown.end();
            EXPECT_EQ(action->GetVisible(), shown) << action->GetName();
            EXPECT_FALSE(action->GetEnabled()) << action->GetName();  // nothing chosen
        }
        c.tree->SetSelected(c.tree->GetRoot(0), true);
        form->UpdateCommands();
        for (TAction* action : c.shown) EXPECT_TRUE(action->GetEnabled()) << action->GetName();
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
        if (!order || !order->CanUpdate()) continue;
        if (!onOrder && tree->GetText(node, 4) == "On Order") onOrder = node;
        if (!approved && tree->GetText(node, 4) == "Approved") approved = node;
    }
    ASSERT_TRUE(onOrder && approved);
    struct TCase {
        std::vector<TVirtualNode*> chosen;
        bool cancel;
        bool merge;
    };
    for (const TCase& c : {TCase{{}, false, false}, TCase{{onOrder}, true, false},
                           TCase{{onOrder, approved}, false, true}, TCase{{approved}, false, false}}) {
        tree->ClearSelection();
        for (TVirtualNode* node : c.chosen) tree->SetSelected(node, true);
        form->UpdateCommands();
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

}  // namespace
}  // namespace halvex
