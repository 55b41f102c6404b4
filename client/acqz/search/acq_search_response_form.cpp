#include "client/acqz/search/acq_search_response_form.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "client/acqz/accounts/account_record.h"
#include "client/acqz/accounts/account_tree.h"
#include "client/acqz/accounts/acct_sum_form.h"
#include "client/acqz/accounts/add_acct_form.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/invoices/invoice_printer.h"
#include "client/acqz/requests/purchase_request_form.h"
#include "client/acqz/search/acq_hit_names.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/acqz/search/acq_search_export.h"
#include "client/acqz/search/acq_search_runs.h"
#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/acquisitions/acq_search_resp.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/output/record_output.h"
#include "client/shell/msg_disp_form.h"
#include "components/string_tree_util.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr uint32_t kHitWindow = 10000;
// Rows whose records are fetched when they come into view, at most.
constexpr int kShownPage = 100;

struct THitKindRow {
    TAcqHitKind Kind;
    TAcqSearchFlag Flag;
    const char* Database;
    const char* ResultSet;
};
// The order the kinds are searched in; the memo shows the first one's text.
const THitKindRow kSearchOrder[] = {
    {TAcqHitKind::PurchaseOrder, TAcqSearchFlag::SearchPurchaseOrders, "DEFAULT-ACQ_PO", "acq_search_po"},
    {TAcqHitKind::Account, TAcqSearchFlag::SearchAccounts, "DEFAULT-ACQ_ACCT", "acq_search_acct"},
    {TAcqHitKind::PurchaseRequest, TAcqSearchFlag::SearchPurchaseRequests, "DEFAULT-ACQ_PR", "acq_search_pr"},
    {TAcqHitKind::Receipt, TAcqSearchFlag::SearchReceipts, "DEFAULT-ACQ_RCPT", "acq_search_rcpt"},
    {TAcqHitKind::Invoice, TAcqSearchFlag::SearchInvoices, "DEFAULT-ACQ_INV", "acq_search_inv"},
    {TAcqHitKind::Payment, TAcqSearchFlag::SearchPayments, "DEFAULT-ACQ_PAY", "acq_search"},
};

struct THitSheet {
    const char* Sheet;
    const char* Tree;
    const char* Caption;
    int Help;
    const char* PageUp;
    const char* PageDown;
    int TitleColumn;  // where a diagnostic's text shows
    std::vector<const char*> Columns;
};
const THitSheet kSheets[kAcqHitKinds] = {
    {"AccountSheet", "AccountTree", "Accounts", 3378, "PageUpBtn", "PageDownBtn", 0,
     {"Fiscal Year", "Account Number", "Account Name", "Location"}},
    {"PurchaseRequestsSheet", "PurchaseRequestTree", "Purchase Requests", 3379, "PRPageUpBtn", "PRPageDownBtn", 1,
     {"Group", "Title", "Quantity", "Date", "Status", "Requesting Staff", "Vendor"}},
    {"PurchaseOrdersSheet", "PurchaseOrderTree", "Purchase Orders", 3380, "POPageUpBtn", "POPageDownBtn", 2,
     {"PO Id", "Line Number", "Title", "Date", "Status", "Vendor", "Quantity", "Price", "Currency"}},
    {"ReceiptsSheet", "ReceiptTree", "Receipts", 3381, "ReceiptPageUpBtn", "ReceiptPageDownBtn", 2,
     {"PO Id", "Line Number", "Title", "Vendor", "Quantity", "Status", "Condition"}},
    {"InvoiceSheet", "InvoiceTree", "Invoices", 3382, "InvoicePageUpBtn", "InvoicePageDownBtn", 4,
     {"Vendor Name", "Invoice Id", "PO Id", "PO Line Number", "Title", "Date", "Status", "Price", "Quantity",
      "Currency"}},
    {"PaymentSheet", "PaymentTree", "Payment", 3383, "PayPageUpBtn", "PayPageDownBtn", 2,
     {"Voucher Id", "Date Paid", "Invoice Name", "Vendor", "Currency"}},
};

template <class T>
int HitOrder(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int DateOrder(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// A hit without a price sorts before every priced one.
int PriceOrder(const std::optional<TAcqHitPrice>& a, const std::optional<TAcqHitPrice>& b)
{
    if (!a || !b) return HitOrder(a.has_value(), b.has_value());
    return HitOrder(a->Value, b->Value);
}

TAcqHitKind KindOfIndex(size_t index) { return static_cast<TAcqHitKind>(index); }

}  // namespace

TAcqSearchResponseForm::TAcqSearchResponseForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("AcqSearchResponseForm");
    SetCaption("Acquisitions Search Results");
    SetHelpContext(3372);
    SetPosition(TPosition::poScreenCenter);
    for (size_t i = 0; i < kAcqHitKinds; ++i) searches_.emplace_back(nullptr, ReleaseSearch);
    NoResults = new TMessageString(this, "NoResults", "No records found that meet your search criteria.");
    InvalidResponse = new TMessageString(this, "InvalidResponse", "Invalid account response.");
    DifferentCurrency = new TMessageString(
        this, "DifferentCurrency",
        "Cannot merge selected purchase order lines. Selected lines have different currencies or are from "
        "different order types.");
    NoGroup = new TMessageString(this, "NoGroup", "Group belongs to another location.");
    DeletedBib = new TMessageString(this, "DeletedBib", "Deleted Bib");

    SearchResultsMenu = new TPopupMenu(this);
    SearchResultsMenu->SetName("SearchResultsMenu");
    WhatsThisMenuItem = new TMenuItem(this);
    WhatsThisMenuItem->SetName("WhatsThisMenuItem");
    WhatsThisMenuItem->SetCaption("What's This?");
    WhatsThisMenuItem->OnClick = [this](TObject*) {
        auto* control = dynamic_cast<TControl*>(SearchResultsMenu->GetPopupComponent());
        const int context = control && control->GetHelpContext() ? control->GetHelpContext() : GetHelpContext();
        Application().HelpContext(context);
    };
    SearchResultsMenu->GetItems()->Add(WhatsThisMenuItem);
    const auto command = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* action = new TAction(this);
        action->SetName(name);
        action->SetCaption(caption);
        action->OnExecute = [run](TObject*) { run(); };
        action->OnUpdate = [this](TObject*) { UpdateCommands(); };
        auto* item = new TMenuItem(this);
        item->SetName(std::string(name).replace(std::string(name).size() - 6, 6, "MenuItem"));
        item->SetAction(action);
        SearchResultsMenu->GetItems()->Add(item);
        return action;
    };
    const auto separator = [this](const char* name) {
        auto* item = new TMenuItem(this);
        if (*name) item->SetName(name);
        item->SetCaption("-");
        SearchResultsMenu->GetItems()->Add(item);
        return item;
    };
    separator("");
    BibliographicRecordAction =
        command("BibliographicRecordAction", "Bibliographic Record", [this] { OpenBibliographicRecord(); });
    BibMenuItemSeparator = separator("BibMenuItemSeparator");
    AccountSummaryAction = command("AccountSummaryAction", "Account Summary", [this] { OpenAccountSummary(); });
    UpdateAccountAction = command("UpdateAccountAction", "Update Account", [this] { OpenAccount(4); });
    ViewAccountAction = command("ViewAccountAction", "View Account", [this] { OpenAccount(6); });
    AccountMenuItemSeparator = separator("AccountMenuItemSeparator");
    UpdateInvoiceAction = command("UpdateInvoiceAction", "Update Invoice", [this] { OpenInvoice(true); });
    ViewInvoiceAction = command("ViewInvoiceAction", "View Invoice", [this] { OpenInvoice(false); });
    PrintInvoiceAction = command("PrintInvoiceAction", "Print Invoice", [this] { PrintInvoices(); });
    InvoiceMenuItemSeparator = separator("InvoiceMenuItemSeparator");
    UpdatePurchaseRequestAction = command("UpdatePurchaseRequestAction", "Update Purchase Request",
                                          [this] { UpdatePurchaseRequest(); });
    PRMenuItemSeparator = separator("PRMenuItemSeparator");
    UpdatePurchaseOrderAction =
        command("UpdatePurchaseOrderAction", "Update Purchase Order", [this] { OpenPurchaseOrder(2); });
    ViewPurchaseOrderAction = command("ViewPurchaseOrderAction", "View Purchase Order", [this] { OpenPurchaseOrder(1); });
    POCancelAction = command("POCancelAction", "Cancel Purchase Order(s)", [this] { CancelSelectedOrders(); });
    POMergeAction = command("POMergeAction", "Merge Purchase Orders", [this] { MergeSelectedOrders(); });
    POMenuItemSeparator = separator("POMenuItemSeparator");
    UpdateReceiptAction = command("UpdateReceiptAction", "Update Receipt", [this] { OpenReceipt(0); });
    ViewReceiptAction = command("ViewReceiptAction", "View Receipt", [this] { OpenReceipt(1); });
    ReceiptMenuItemSeparator = separator("ReceiptMenuItemSeparator");
    ViewVoucherAction = command("ViewVoucherAction", "View Voucher", [this] { OpenVoucher(); });
    VoucherMenuItemSeparator = separator("VoucherMenuItemSeparator");
    VendorAction = command("VendorAction", "Vendor", [this] { OpenVendor(); });
    VendorMenuItemSeparator = separator("VendorMenuItemSeparator");
    SearchResultsMenu->OnPopup = [this](TObject*) { UpdateCommands(); };
    SaveAsCSVAction = new TAction(this);
    SaveAsCSVAction->SetName("SaveAsCSVAction");
    SaveAsCSVAction->SetCaption("Save as CSV");
    SaveAsCSVAction->OnExecute = [this](TObject*) { SaveAsCSVActionExecute(); };
    SaveAsCSVMenuItem = new TMenuItem(this);
    SaveAsCSVMenuItem->SetName("SaveAsCSVMenuItem");
    SaveAsCSVMenuItem->SetAction(SaveAsCSVAction);
    SearchResultsMenu->GetItems()->Add(SaveAsCSVMenuItem);

    ResultsPageControl = new TPageControl(this);
    ResultsPageControl->SetName("ResultsPageControl");
    // Ctrl+Tab turns to the next kind with hits: Qt's own page keys would
    // also stop on the tabs of kinds that were not searched.
    auto* pageKeys = new TActionList(this);
    for (const bool forward : {true, false}) {
        auto* turn = new TAction(this);
        turn->SetShortCut(ShortCut(vk::Tab, forward ? ssCtrl : ssCtrl | ssShift));
        turn->SetActionList(pageKeys);
        turn->OnExecute = [this, forward](TObject*) { ResultsPageControl->SelectNextPage(forward); };
    }
    for (size_t i = 0; i < kAcqHitKinds; ++i) {
        const THitSheet& row = kSheets[i];
        auto* sheet = new TTabSheet(this);
        sheet->SetName(row.Sheet);
        sheet->SetCaption(row.Caption);
        sheet->SetPageControl(ResultsPageControl);
        auto* tree = new TStringTree(this);
        tree->SetName(row.Tree);
        tree->SetHelpContext(row.Help);
        tree->SetHeaderVisible(true);
        tree->SetRowSelect(true);
        tree->SetMultiSelect(true);
        tree->SetPopupMenu(SearchResultsMenu);
        for (const char* heading : row.Columns) tree->AddColumn(heading, 110);
        const TAcqHitKind kind = KindOfIndex(i);
        tree->OnInitNode = [this, kind](TObject*, TVirtualNode*, TVirtualNode* node, bool& hasChildren) {
            hasChildren = false;
            InitResponseNode(kind, node);
        };
        tree->OnGetText = [this, kind, title = row.TitleColumn](TObject*, TVirtualNode* node, int column,
                                                                 std::string& text) {
            if (TXarRecord* record = RecordOf(node)) {
                text = CellText(kind, record, column);
            } else if (TAPISearch* search = SearchOf(kind); search && column == title) {
                if (auto* diag = dynamic_cast<TXarDiagRec*>(search->FindRecord(node->Index() + 1)))
                    text = diag->GetMessage();
            }
        };
        tree->OnCompareNodes = [this, kind](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
            return CompareRecords(kind, RecordOf(a), RecordOf(b), column);
        };
        tree->OnHeaderClick = [this, tree](TObject*, int column) { HeaderClick(*tree, column); };
        tree->OnClick = [this, tree, kind](TObject*) {
            tree->SetFocus();
            TStringTreeUtil::FocusFirstNode(*tree);
            if (kind == TAcqHitKind::PurchaseOrder) UpdateOrderButtons();
        };
        auto* up = new TButton(this);
        up->SetName(row.PageUp);
        up->SetCaption("Page Up");
        up->OnClick = [this, tree](TObject*) { PageUp(*tree); };
        auto* down = new TButton(this);
        down->SetName(row.PageDown);
        down->SetCaption("Page Down");
        down->OnClick = [this, tree](TObject*) { PageDown(*tree); };
        PageUpButtons[i] = up;
        PageDownButtons[i] = down;
        auto& column = sheet->SetColumnLayout();
        column.Add(tree, 1);
        auto& buttons = column.AddRow();
        buttons.Add(up);
        buttons.Add(down);
        if (kind == TAcqHitKind::PurchaseOrder) {
            CancelBtn = new TButton(this);
            CancelBtn->SetName("CancelBtn");
            CancelBtn->SetCaption("Cancel POs");
            CancelBtn->SetHelpContext(3376);
            CancelBtn->SetEnabled(false);
            MergeBtn = new TButton(this);
            MergeBtn->SetName("MergeBtn");
            MergeBtn->SetCaption("Merge POs");
            MergeBtn->SetHelpContext(3377);
            MergeBtn->SetEnabled(false);
            CancelBtn->OnClick = [this](TObject*) { CancelSelectedOrders(); };
            MergeBtn->OnClick = [this](TObject*) { MergeSelectedOrders(); };
            buttons.Add(CancelBtn);
            buttons.Add(MergeBtn);
            tree->OnFocusChanged = [this, kind](TObject*, TVirtualNode*) {
                FetchShownRecords(kind);
                UpdateOrderButtons();
            };
        } else {
            tree->OnFocusChanged = [this, kind](TObject*, TVirtualNode*) { FetchShownRecords(kind); };
        }
        tree->OnScroll = [this, kind](TObject*) { FetchShownRecords(kind); };
        buttons.AddStretch();
        trees_[i] = tree;
        sheets_[i] = sheet;
    }
    PageUpButtons[0]->SetHelpContext(3373);
    PageDownButtons[0]->SetHelpContext(3374);
    AccountSheet = sheets_[0];
    PurchaseRequestsSheet = sheets_[1];
    PurchaseOrdersSheet = sheets_[2];
    ReceiptsSheet = sheets_[3];
    InvoiceSheet = sheets_[4];
    PaymentSheet = sheets_[5];
    AccountTree = trees_[0];
    PurchaseRequestTree = trees_[1];
    PurchaseOrderTree = trees_[2];
    ReceiptTree = trees_[3];
    InvoiceTree = trees_[4];
    PaymentTree = trees_[5];
    for (TTabSheet* sheet : sheets_) sheet->SetTabVisible(false);

    SearchTermMemo = new TMemo(this);
    SearchTermMemo->SetName("SearchTermMemo");
    SearchTermMemo->SetReadOnly(true);
    SearchTermMemo->SetScrollBars(TScrollStyle::ssVertical);
    SearchTermMemo->SetHelpContext(3384);
    SearchTermMemo->SetPopupMenu(SearchResultsMenu);
    SearchTermMemo->SetMinSize(100, 48);
    SearchTermMemo->SetMaxSize(16777215, 72);
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->SetHelpContext(3375);
    CloseButton->OnClick = [this](TObject*) { Close(); };

    auto& layout = SetColumnLayout();
    layout.Add(SearchTermMemo);
    layout.Add(ResultsPageControl, 1);
    auto& bottom = layout.AddRow();
    bottom.AddStretch();
    bottom.Add(CloseButton);
    SetWidth(862);
    SetHeight(558);
    SetMinSize(870, 592);
    OnShow = [this](TObject*) { FormShow(); };
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    LoadReferenceData();
}

// The trees go with the window's components; their nodes only point.
TAcqSearchResponseForm::~TAcqSearchResponseForm() = default;

void TAcqSearchResponseForm::LoadReferenceData()
{
    names_ = std::make_unique<TAcqHitNames>(GetConnection());
    supplierMode_ = TQelSupplier::IsSupplierConfigured();
}

TAcqSearchResponseForm* TAcqSearchResponseForm::ShowResults(TConnection* connection,
                                                           const IAcqSearchesManagerPtr& manager)
{
    auto* form = dynamic_cast<TAcqSearchResponseForm*>(FindFormByClass("TAcqSearchResponseForm"));
    if (!form) {
        form = Create<TAcqSearchResponseForm>(&Application());
        if (connection && connection != form->GetConnection()) form->SetConnection(connection);
    }
    form->manager_ = manager;
    form->RunSearches();
    return form;
}

void TAcqSearchResponseForm::RunSearches()
{
    SearchTermMemo->Clear();
    auto* messages = Create<TMsgDispForm>(&Application());
    messages_ = messages->GetReporter();
    // A run with nothing to say leaves no hidden Messages window behind.
    struct TRunEnd {
        std::shared_ptr<IMessageReporter> messages;
        ~TRunEnd() { TMsgDispForm::FreeIfNotShown(messages); }
    } runEnd{messages_};
    if (!manager_ || !GetConnection()) return;
    for (const THitKindRow& row : kSearchOrder) {
        if (!manager_->GetFlag(row.Flag)) continue;
        const size_t slot = static_cast<size_t>(row.Kind);
        trees_[slot]->Clear();
        searches_[slot].reset();
        searches_[slot] = RunAcqSearch(*GetConnection(), *manager_, row.Database, row.ResultSet, kHitWindow);
        TAPISearch& search = *searches_[slot];
        if (search.GetState() == ssNotStarted) continue;  // nothing to search with
        if (SearchTermMemo->GetText().empty()) SearchTermMemo->SetText(search.GetQueryText());
        if (search.GetDiagnosticCount() > 0) {
            messages_->AddMessage(search.GetDiagnostic(0)->GetMessage());
            messages_->ShowIfNotEmpty();
        } else if (search.GetResultCount() < 1) {
            sheets_[slot]->SetTabVisible(false);
        } else {
            sheets_[slot]->SetTabVisible(true);
            {
                // The tree makes all its nodes at once: those beyond the
                // window wait until they are shown.
                filling_ = true;
                trees_[slot]->SetRootNodeCount(search.GetResultCount());
                filling_ = false;
            }
            SetWindowState(TWindowState::wsNormal);
        }
    }
    bool anyShown = false;
    for (TTabSheet* sheet : sheets_) anyShown = anyShown || sheet->GetTabVisible();
    if (anyShown) {
        Show();
        BringToFront();
        FormShow();
        return;
    }
    MessageDlg(NoResults->GetCaption(), TMsgDlgType::mtInformation, mbOK);
    Close();
}

void TAcqSearchResponseForm::FormShow()
{
    for (TAcqHitKind kind : {TAcqHitKind::Account, TAcqHitKind::PurchaseRequest, TAcqHitKind::PurchaseOrder,
                             TAcqHitKind::Receipt, TAcqHitKind::Invoice, TAcqHitKind::Payment}) {
        if (!SheetOf(kind)->GetTabVisible()) continue;
        ResultsPageControl->SetActivePage(SheetOf(kind));
        TStringTree* tree = TreeOf(kind);
        if (tree->CanFocus()) tree->SetFocus();
        SetActiveControl(tree);
        TStringTreeUtil::FocusFirstNode(*tree);
        return;
    }
}

TAcqHitKind TAcqSearchResponseForm::ActiveKind() const
{
    for (size_t i = 0; i < kAcqHitKinds; ++i)
        if (ResultsPageControl->GetActivePage() == sheets_[i]) return KindOfIndex(i);
    return TAcqHitKind::Account;
}

TXarRecord* TAcqSearchResponseForm::RecordOf(TVirtualNode* node)
{
    if (!node) return nullptr;
    TXarRecord* const* record = std::any_cast<TXarRecord*>(&node->Data);
    return record ? *record : nullptr;
}

void TAcqSearchResponseForm::InitResponseNode(TAcqHitKind kind, TVirtualNode* node)
{
    node->Data = static_cast<TXarRecord*>(nullptr);
    TAPISearch* search = SearchOf(kind);
    if (!search || node->Index() >= search->GetResultCount()) return;
    const uint32_t position = static_cast<uint32_t>(node->Index()) + 1;
    TXarRecord* record = search->FindRecord(position);
    if (!record && !filling_) {
        // Beyond the window: the records up to this one.
        search->SetWindowCount(std::max(search->GetWindowCount(), position));
        search->Update();
        record = search->FindRecord(position);
    }
    if (record && !dynamic_cast<TXarDiagRec*>(record)) {
        const bool ofKind = [&] {
            switch (kind) {
            case TAcqHitKind::Account: return dynamic_cast<TAccountSearchResp*>(record) != nullptr;
            case TAcqHitKind::PurchaseRequest: return dynamic_cast<TPRSearchResp*>(record) != nullptr;
            case TAcqHitKind::PurchaseOrder: return dynamic_cast<TPOSearchResp*>(record) != nullptr;
            case TAcqHitKind::Receipt: return dynamic_cast<TReceiptSearchResp*>(record) != nullptr;
            case TAcqHitKind::Invoice: return dynamic_cast<TInvoiceSearchResp*>(record) != nullptr;
            case TAcqHitKind::Payment: return dynamic_cast<TPaymentSearchResp*>(record) != nullptr;
            }
            return false;
        }();
        if (ofKind) node->Data = record;
    }
}

void TAcqSearchResponseForm::FetchShownRecords(TAcqHitKind kind)
{
    TStringTree* tree = TreeOf(kind);
    TAPISearch* search = SearchOf(kind);
    if (filling_ || !search || !tree || tree->GetRootNodeCount() == 0) return;
    // The rows in view, a page at most: those still without their record.
    TVirtualNode* node = tree->GetNodeAt(1, 1);
    if (!node) node = tree->GetFirst();
    std::vector<TVirtualNode*> waiting;
    for (int row = 0; node && row < kShownPage; node = tree->GetNextVisible(node), ++row) {
        if (row > 0 && tree->GetDisplayRect(node, 0).Top > tree->GetHeight()) break;
        if (!RecordOf(node) && !search->FindRecord(static_cast<uint32_t>(node->Index()) + 1)) waiting.push_back(node);
    }
    if (TVirtualNode* focused = tree->GetFocusedNode(); focused && !RecordOf(focused) &&
                                                        !search->FindRecord(static_cast<uint32_t>(focused->Index()) + 1))
        waiting.push_back(focused);
    if (waiting.empty()) return;
    uint32_t last = 0;
    for (TVirtualNode* row : waiting) last = std::max(last, static_cast<uint32_t>(row->Index()) + 1);
    tree->BeginUpdate();
    search->SetWindowCount(std::max(search->GetWindowCount(), last));
    search->Update();
    for (TVirtualNode* row : waiting) tree->ReinitNode(row);
    tree->EndUpdate();
}

std::string TAcqSearchResponseForm::FormatHitDate(double date, bool withTime) const
{
    if (date == 0) return "";
    return FormatDateTime(withTime ? "c" : FormatSettings().ShortDateFormat, date);
}

std::string TAcqSearchResponseForm::CellText(TAcqHitKind kind, TXarRecord* record, int column) const
{
    const auto title = [this](const std::string& text) { return text.empty() ? DeletedBib->GetCaption() : text; };
    switch (kind) {
    case TAcqHitKind::Account: {
        auto& hit = dynamic_cast<TAccountSearchResp&>(*record);
        switch (column) {
        case 0: return names_->FiscalYearName(hit.GetFiscalYearId());
        case 1: return hit.GetAccountNumber();
        case 2: return hit.GetAccountName();
        case 3: return names_->LocationName(hit.GetLocationId());
        }
        break;
    }
    case TAcqHitKind::PurchaseRequest: {
        auto& hit = dynamic_cast<TPRSearchResp&>(*record);
        switch (column) {
        case 0: {
            if (!names_->HasGroups()) return "";
            return names_->GroupName(hit.GetGroupId()).value_or(NoGroup->GetCaption());
        }
        case 1: return title(hit.GetTitle());
        case 2: return std::to_string(hit.GetQuantity());
        case 3: return FormatHitDate(hit.GetDate(), false);
        case 4: return names_->RequestStatusName(hit.GetStatusId());
        case 5: return hit.GetRequestingStaff();
        case 6: return names_->VendorName(hit.GetVendorId());
        }
        break;
    }
    case TAcqHitKind::PurchaseOrder: {
        auto& hit = dynamic_cast<TPOSearchResp&>(*record);
        switch (column) {
        case 0: return hit.GetOrderNumber();
        case 1: return std::to_string(hit.GetLineNumber());
        case 2: return title(hit.GetTitle());
        case 3: return FormatHitDate(hit.GetOrderDate(), true);
        case 4: return names_->OrderStatusName(hit.GetStatusId());
        case 5: return names_->VendorName(hit.GetVendorId());
        case 6: return std::to_string(hit.GetQuantity());
        case 7: return AcqHitPriceText(AcqOrderPrice(hit));
        case 8: return hit.GetCurrencyCode();
        }
        break;
    }
    case TAcqHitKind::Receipt: {
        auto& hit = dynamic_cast<TReceiptSearchResp&>(*record);
        switch (column) {
        case 0: return hit.GetPOId();
        case 1: return std::to_string(hit.GetLineNumber());
        case 2: return title(hit.GetTitle());
        case 3: return names_->VendorName(hit.GetVendorId());
        case 4: return std::to_string(hit.GetQuantity());
        case 5: return names_->ReceiptStatusName(hit.GetStatusId());
        case 6: return names_->ConditionName(hit.GetConditionId());
        }
        break;
    }
    case TAcqHitKind::Invoice: {
        auto& hit = dynamic_cast<TInvoiceSearchResp&>(*record);
        switch (column) {
        case 0: return names_->VendorName(hit.GetVendorId());
        case 1: return hit.GetInvoiceId();
        case 2: return hit.GetPOId();
        case 3: return std::to_string(hit.GetLineNumber());
        case 4: return title(hit.GetTitle());
        case 5: return FormatHitDate(hit.GetDate(), true);
        case 6: return names_->InvoiceStatusName(hit.GetStatusId());
        case 7: return AcqHitPriceText(hit.GetPrice());
        case 8: return std::to_string(hit.GetQuantity());
        case 9: return hit.GetCurrency();
        }
        break;
    }
    case TAcqHitKind::Payment: {
        auto& hit = dynamic_cast<TPaymentSearchResp&>(*record);
        switch (column) {
        case 0: return hit.GetVoucherId();
        case 1: return FormatHitDate(hit.GetDatePaid(), true);
        case 2: return hit.GetInvoiceId();
        case 3: return names_->VendorName(hit.GetVendorId());
        case 4: return hit.GetCurrency();
        }
        break;
    }
    }
    return "";
}

int TAcqSearchResponseForm::CompareRecords(TAcqHitKind kind, TXarRecord* a, TXarRecord* b, int column) const
{
    // Rows without a record go after all others, so the order stays strict.
    if (!a || !b) return HitOrder(a == nullptr, b == nullptr);
    const auto text = [&](int c) { return HitOrder(CellText(kind, a, c), CellText(kind, b, c)); };
    switch (kind) {
    case TAcqHitKind::Account: return text(column);
    case TAcqHitKind::PurchaseRequest: {
        auto& x = dynamic_cast<TPRSearchResp&>(*a);
        auto& y = dynamic_cast<TPRSearchResp&>(*b);
        switch (column) {
        case 1: return HitOrder(x.GetSortTitle(), y.GetSortTitle());
        case 2: return HitOrder(x.GetQuantity(), y.GetQuantity());
        case 3: return DateOrder(x.GetDate(), y.GetDate());
        case 6: return HitOrder(names_->VendorSortName(x.GetVendorId()), names_->VendorSortName(y.GetVendorId()));
        default: return text(column);
        }
    }
    case TAcqHitKind::PurchaseOrder: {
        auto& x = dynamic_cast<TPOSearchResp&>(*a);
        auto& y = dynamic_cast<TPOSearchResp&>(*b);
        switch (column) {
        case 1: return HitOrder(x.GetLineNumber(), y.GetLineNumber());
        case 2: return HitOrder(x.GetTitleSortKey(), y.GetTitleSortKey());
        case 3: return DateOrder(x.GetOrderDate(), y.GetOrderDate());
        case 5: return HitOrder(names_->VendorSortName(x.GetVendorId()), names_->VendorSortName(y.GetVendorId()));
        case 6: return HitOrder(x.GetQuantity(), y.GetQuantity());
        case 7: return PriceOrder(AcqOrderPrice(x), AcqOrderPrice(y));
        default: return text(column);
        }
    }
    case TAcqHitKind::Receipt: {
        auto& x = dynamic_cast<TReceiptSearchResp&>(*a);
        auto& y = dynamic_cast<TReceiptSearchResp&>(*b);
        switch (column) {
        case 1: return HitOrder(x.GetLineNumber(), y.GetLineNumber());
        case 2: return HitOrder(x.GetSortTitle(), y.GetSortTitle());
        case 3: return HitOrder(names_->VendorSortName(x.GetVendorId()), names_->VendorSortName(y.GetVendorId()));
        case 4: return HitOrder(x.GetQuantity(), y.GetQuantity());
        default: return text(column);
        }
    }
    case TAcqHitKind::Invoice: {
        auto& x = dynamic_cast<TInvoiceSearchResp&>(*a);
        auto& y = dynamic_cast<TInvoiceSearchResp&>(*b);
        switch (column) {
        case 0: return HitOrder(names_->VendorSortName(x.GetVendorId()), names_->VendorSortName(y.GetVendorId()));
        case 3: return HitOrder(x.GetLineNumber(), y.GetLineNumber());
        case 4: return HitOrder(x.GetSortTitle(), y.GetSortTitle());
        case 5: return DateOrder(x.GetDate(), y.GetDate());
        case 7: return PriceOrder(x.GetPrice(), y.GetPrice());
        case 8: return HitOrder(x.GetQuantity(), y.GetQuantity());
        default: return text(column);
        }
    }
    case TAcqHitKind::Payment: {
        auto& x = dynamic_cast<TPaymentSearchResp&>(*a);
        auto& y = dynamic_cast<TPaymentSearchResp&>(*b);
        switch (column) {
        case 1: return DateOrder(x.GetDatePaid(), y.GetDatePaid());
        case 3: return HitOrder(names_->VendorSortName(x.GetVendorId()), names_->VendorSortName(y.GetVendorId()));
        default: return text(column);
        }
    }
    }
    return 0;
}

void TAcqSearchResponseForm::HeaderClick(TStringTree& tree, int column)
{
    const bool again = tree.GetSortColumn() == column;
    TSortDirection direction = TSortDirection::sdAscending;
    if (again && sortDescending_[&tree] == false) direction = TSortDirection::sdDescending;
    sortDescending_[&tree] = direction == TSortDirection::sdDescending;
    tree.SortTree(column, direction);
}

void TAcqSearchResponseForm::PageDown(TStringTree& tree) { PageBy(tree, true); }

void TAcqSearchResponseForm::PageUp(TStringTree& tree) { PageBy(tree, false); }

// From the first chosen row a screenful on; it stays on a row at the end.
void TAcqSearchResponseForm::PageBy(TStringTree& tree, bool forward)
{
    const std::vector<TVirtualNode*> selected = tree.GetSelectedNodes();
    if (selected.empty()) return;
    TVirtualNode* start = selected.front();
    TVirtualNode* reached = start;
    const int client = tree.GetClientHeight() > 0 ? tree.GetClientHeight() : 200;
    const auto step = [&tree, forward](TVirtualNode* node) {
        return forward ? tree.GetNextVisible(node) : tree.GetPreviousVisible(node);
    };
    int sum = 0;
    for (TVirtualNode* next = step(start); next && sum < client; next = step(next)) {
        const int height = tree.GetDisplayRect(next, 0).Height();
        sum += height > 0 ? height : 18;
        reached = next;
    }
    tree.SetFocus();
    tree.SetFocusedNode(reached);
    tree.SetSelected(reached, true);
    if (reached != start) tree.SetSelected(start, false);
}

TXarRecord* TAcqSearchResponseForm::FirstSelectedRecord() const
{
    const std::vector<TVirtualNode*> selected = TreeOf(ActiveKind())->GetSelectedNodes();
    return selected.empty() ? nullptr : RecordOf(selected.front());
}

void TAcqSearchResponseForm::UpdateCommands()
{
    const TAcqHitKind kind = ActiveKind();
    const size_t chosen = TreeOf(kind)->GetSelectedNodes().size();
    const bool one = chosen == 1;
    const auto on = [kind](std::initializer_list<TAcqHitKind> kinds) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    using K = TAcqHitKind;
    // A command the user's rights take away stays hidden on every tab.
    const auto permitted = [this](TAction* action) {
        TMenuItem* items = SearchResultsMenu->GetItems();
        for (int i = 0; i < items->GetCount(); ++i)
            if (items->GetItem(i)->GetAction() == action) return IsPermitted(items->GetItem(i));
        return true;
    };
    const auto set = [&](TAction* action, bool visible, bool enabled) {
        visible = visible && permitted(action);
        action->SetVisible(visible);
        action->SetEnabled(visible && enabled);
    };
    auto* order = dynamic_cast<TPOSearchResp*>(FirstSelectedRecord());
    set(BibliographicRecordAction, on({K::PurchaseOrder, K::Receipt, K::Invoice}), one);
    set(AccountSummaryAction, on({K::Account}), one);
    set(UpdateAccountAction, on({K::Account}), one);
    set(ViewAccountAction, on({K::Account}), one);
    set(UpdateInvoiceAction, on({K::Invoice}), one);
    set(ViewInvoiceAction, on({K::Invoice, K::Payment}), one);
    set(PrintInvoiceAction, on({K::Invoice}) && chosen > 0, true);
    set(UpdatePurchaseRequestAction, on({K::PurchaseRequest}), one);
    set(UpdatePurchaseOrderAction, on({K::PurchaseOrder}) && !supplierMode_, one && order && order->CanUpdate());
    set(ViewPurchaseOrderAction, on({K::PurchaseOrder, K::Receipt, K::Invoice}), one);
    set(UpdateReceiptAction, on({K::Receipt}), one);
    set(ViewReceiptAction, on({K::Receipt, K::Invoice}), one);
    set(ViewVoucherAction, on({K::Payment}), one);
    set(VendorAction, !on({K::Account}) && !supplierMode_, one);
    UpdateOrderButtons();
    const bool orders = on({K::PurchaseOrder}) && !supplierMode_;
    set(POCancelAction, orders, CancelBtn->GetEnabled());
    set(POMergeAction, orders, MergeBtn->GetEnabled());
    // Each separator shows while a command of the group before it does.
    const auto follow = [](TMenuItem* separator, std::initializer_list<TAction*> group) {
        bool shown = false;
        for (TAction* action : group) shown = shown || action->GetVisible();
        separator->SetVisible(shown);
    };
    follow(BibMenuItemSeparator, {BibliographicRecordAction});
    follow(AccountMenuItemSeparator, {AccountSummaryAction, UpdateAccountAction, ViewAccountAction});
    follow(InvoiceMenuItemSeparator, {UpdateInvoiceAction, ViewInvoiceAction, PrintInvoiceAction});
    follow(PRMenuItemSeparator, {UpdatePurchaseRequestAction});
    follow(POMenuItemSeparator, {UpdatePurchaseOrderAction, ViewPurchaseOrderAction, POCancelAction, POMergeAction});
    follow(ReceiptMenuItemSeparator, {UpdateReceiptAction, ViewReceiptAction});
    follow(VoucherMenuItemSeparator, {ViewVoucherAction});
    follow(VendorMenuItemSeparator, {VendorAction});
}

void TAcqSearchResponseForm::UpdateOrderButtons()
{
    const std::vector<TVirtualNode*> selected = PurchaseOrderTree->GetSelectedNodes();
    MergeBtn->SetEnabled(selected.size() >= 2 && !supplierMode_);
    bool cancel = !selected.empty() && !supplierMode_;
    for (TVirtualNode* node : selected) {
        if (!cancel) break;
        if (auto* order = dynamic_cast<TPOSearchResp*>(RecordOf(node)))
            cancel = names_->OrderStatusType(order->GetStatusId()) == 5 && order->CanUpdate();
    }
    CancelBtn->SetEnabled(cancel);
}

void TAcqSearchResponseForm::CancelSelectedOrders()
{
    std::vector<std::pair<std::string, int32_t>> lines;
    for (TVirtualNode* node : PurchaseOrderTree->GetSelectedNodes())
        if (auto* order = dynamic_cast<TPOSearchResp*>(RecordOf(node)))
            lines.emplace_back(order->GetOrderNumber(), order->GetLineNumber());
    if (!lines.empty()) CancelOrderLines(GetConnection(), lines, &Application());
}

void TAcqSearchResponseForm::MergeSelectedOrders()
{
    TPOMergeSearchManager merge(GetConnection());
    const TPOSearchResp* first = nullptr;
    for (TVirtualNode* node : PurchaseOrderTree->GetSelectedNodes()) {
        auto* order = dynamic_cast<TPOSearchResp*>(RecordOf(node));
        if (!order) continue;
        if (!first) first = order;
        if (order->GetCurrencyCode() != first->GetCurrencyCode() || order->GetOrderType() != first->GetOrderType()) {
            MessageDlg(DifferentCurrency->GetCaption(), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        merge.AddLine(order->GetMergeLineId());
    }
    if (first) merge.Execute();
}

void TAcqSearchResponseForm::OpenPurchaseOrder(int mode)
{
    TXarRecord* record = FirstSelectedRecord();
    auto service = GetAcqStatusWindowService();
    if (!record || !service) return;
    std::string orderId;
    if (auto* order = dynamic_cast<TPOSearchResp*>(record)) orderId = order->GetOrderNumber();
    else if (auto* receipt = dynamic_cast<TReceiptSearchResp*>(record)) orderId = receipt->GetPOId(), mode = 1;
    else if (auto* invoice = dynamic_cast<TInvoiceSearchResp*>(record)) orderId = invoice->GetPOId(), mode = 1;
    else return;
    service->OpenPurchaseOrder(&Application(), GetConnection(), orderId, mode, 5001);
}

void TAcqSearchResponseForm::OpenReceipt(int mode)
{
    TXarRecord* record = FirstSelectedRecord();
    auto service = GetAcqStatusWindowService();
    if (!record || !service) return;
    if (auto* receipt = dynamic_cast<TReceiptSearchResp*>(record))
        service->RequestReceiptsByPOId(GetConnection(), receipt->GetPOId(), mode == 1, receipt->GetLineNumber());
    else if (auto* invoice = dynamic_cast<TInvoiceSearchResp*>(record))
        service->RequestReceiptsByPOId(GetConnection(), invoice->GetPOId(), true, invoice->GetLineNumber());
}

void TAcqSearchResponseForm::OpenInvoice(bool update)
{
    TXarRecord* record = FirstSelectedRecord();
    auto service = GetAcqStatusWindowService();
    if (!record || !service) return;
    if (auto* invoice = dynamic_cast<TInvoiceSearchResp*>(record))
        service->OpenInvoice(GetConnection(), update ? 2 : 1, invoice->GetVendorId(), invoice->GetInvoiceId(), -1,
                             update);
    else if (auto* payment = dynamic_cast<TPaymentSearchResp*>(record))
        service->OpenInvoice(GetConnection(), 1, payment->GetVendorId(), payment->GetInvoiceId(), -1, false);
}

void TAcqSearchResponseForm::OpenVoucher()
{
    auto* payment = dynamic_cast<TPaymentSearchResp*>(FirstSelectedRecord());
    auto service = GetAcqStatusWindowService();
    if (payment && service) service->OpenVoucher(&Application(), GetConnection(), payment->GetVoucherId(), 1);
}

void TAcqSearchResponseForm::OpenVendor()
{
    TXarRecord* record = FirstSelectedRecord();
    int32_t vendor = 0;
    if (auto* hit = dynamic_cast<TPRSearchResp*>(record)) vendor = hit->GetVendorId();
    else if (auto* hit = dynamic_cast<TPOSearchResp*>(record)) vendor = hit->GetVendorId();
    else if (auto* hit = dynamic_cast<TReceiptSearchResp*>(record)) vendor = hit->GetVendorId();
    else if (auto* hit = dynamic_cast<TInvoiceSearchResp*>(record)) vendor = hit->GetVendorId();
    else if (auto* hit = dynamic_cast<TPaymentSearchResp*>(record)) vendor = hit->GetVendorId();
    if (!record) {
        MessageDlg(NoResults->GetCaption(), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TVendorEditForm::OpenVendor(GetConnection(), std::to_string(vendor));
}

void TAcqSearchResponseForm::SaveAsCSVActionExecute()
{
    auto output = GetRecordOutput();
    if (!output) return;
    output->SaveToFile(std::make_shared<TExportAcqSearchData>(CollectActivePageRecords(), GetConnection(), "",
                                                              static_cast<int>(ActiveKind())),
                       std::make_shared<TAcqSearchCSVGenerator>());
}

std::vector<TXarRecord*> TAcqSearchResponseForm::CollectActivePageRecords()
{
    std::vector<TXarRecord*> records;
    const TAcqHitKind kind = ActiveKind();
    TStringTree* tree = TreeOf(kind);
    // Every row is saved: the records not shown yet come in one run.
    if (TAPISearch* search = SearchOf(kind); search && search->GetResultCount() > 0) {
        search->SetWindowCount(std::max(search->GetWindowCount(), static_cast<uint32_t>(search->GetResultCount())));
        search->Update();
    }
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
        if (!RecordOf(node)) tree->ReinitNode(node);
        if (TXarRecord* record = RecordOf(node)) records.push_back(record);
    }
    return records;
}

void TAcqSearchResponseForm::OpenAccountSummary()
{
    if (TForm* open = FindFormByClass("TAcqzAcctSumForm")) {
        open->Show();
        open->BringToFront();
        return;
    }
    if (!GetConnection()) return;
    auto* summary = Create<TAcqzAcctSumForm>(&Application());
    summary->SetConnection(GetConnection());
    summary->Open();
}

void TAcqSearchResponseForm::OpenAccount(int mode)
{
    auto* hit = dynamic_cast<TAccountSearchResp*>(FirstSelectedRecord());
    if (!hit || !GetConnection()) return;
    // Only this request's answer may open a window.
    account_.reset();
    accountAnswered_ = false;
    RegisterAccountRecordClass();
    std::unique_ptr<TXarMessage> reply =
        FetchAccount(GetConnection(), hit->GetId(), hit->GetFiscalYearId(), mode == TAcqzAddAcctForm::kModify);
    if (!reply) return;
    DispatchAPIMessage(this, *reply);
    if (!account_) {
        // A refused or empty answer has been explained already.
        if (accountAnswered_) MessageDlg(NoResults->GetCaption(), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (mode == TAcqzAddAcctForm::kModify) account_->SetLocked(true);
    auto* editor = Create<TAcqzAddAcctForm>(this);
    editor->SetConnection(GetConnection());
    editor->SetRecord(account_.get());
    // The editor works on the record until this window goes.
    accounts_.push_back(std::move(account_));
    editor->Open(mode);
}

void TAcqSearchResponseForm::HandleServerMessage(TXarPDU& pdu)
{
    auto* response = dynamic_cast<TXarSearchResponse*>(&pdu);
    if (!response) {
        MessageDlg(InvalidResponse->GetCaption(), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (!CheckAcqSearchResponse(*response)) return;
    accountAnswered_ = true;
    bool otherKind = false;
    account_ = TakeAccountRecord(*response, otherKind);
}

void TAcqSearchResponseForm::UpdatePurchaseRequest()
{
    auto* hit = dynamic_cast<TPRSearchResp*>(FirstSelectedRecord());
    if (!hit || !GetConnection()) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kPurchaseRequestDatabase,
                                                        1, 5222, std::to_string(hit->GetId()));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    if (search->ShowErrors()) return;
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    auto* request = dynamic_cast<TPurchaseRequestRecord*>(record.get());
    if (!request) return;
    record.release();
    TPurchaseRequestForm::OpenFetchedForUpdate(TPartialPtr<TPurchaseRequestRecord>(request), GetConnection());
}

void TAcqSearchResponseForm::OpenBibliographicRecord()
{
    TXarRecord* record = FirstSelectedRecord();
    int32_t bib = -1;
    if (auto* hit = dynamic_cast<TPOSearchResp*>(record)) bib = hit->GetBibId();
    else if (auto* hit = dynamic_cast<TReceiptSearchResp*>(record)) bib = hit->GetBibId();
    else if (auto* hit = dynamic_cast<TInvoiceSearchResp*>(record)) bib = hit->GetBibId();
    if (!record || !GetConnection()) {
        MessageDlg(NoResults->GetCaption(), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), "", 1, 12101, std::to_string(bib));
    search->SetSearchKind(3);
    bibManager_ = TTitlesSearchManager::Create(std::move(search), false, -1);
    bibManager_->ShowResults(true);
}

void TAcqSearchResponseForm::PrintInvoices()
{
    if (!GetConnection()) return;
    std::vector<TInvoiceSearchResp*> invoices;
    for (TVirtualNode* node : InvoiceTree->GetSelectedNodes())
        if (auto* invoice = dynamic_cast<TInvoiceSearchResp*>(RecordOf(node))) invoices.push_back(invoice);
    if (invoices.empty()) return;
    const std::string chosen = TAcqModule::ChooseInvoiceTemplate(this);
    if (chosen.empty()) return;
    auto printer = TInvoicePrinter::Create(chosen, *GetConnection());
    for (TInvoiceSearchResp* invoice : invoices) printer->AddInvoice(invoice->GetInvoiceId(), invoice->GetVendorId());
    printer->Print();
}

void TAcqSearchResponseForm::BeforeDestruction()
{
    // The account windows first: they work on this window's records.
    std::vector<TAcqzAddAcctForm*> editors;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* editor = dynamic_cast<TAcqzAddAcctForm*>(GetComponent(i))) editors.push_back(editor);
    for (TAcqzAddAcctForm* editor : editors) TComponent::Free(editor);
    THalvexForm::BeforeDestruction();
}

}  // namespace halvex
