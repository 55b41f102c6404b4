#include "client/acqz/serials/serial_renew_batch_form.h"

#include <algorithm>
#include <exception>

#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "components/currency_controller.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

constexpr int kLineStatuses = 10002;
constexpr int kRenewUseBibId = 12101, kRenewUseHoldingsId = 12104;
constexpr int kBibKind = 3, kHoldingsKind = 4;

std::string RenewalDate(TDateTime value) { return value == 0 ? std::string() : FormatDateTime("ddddd", value); }

}  // namespace

// --- the program's services ---

struct TSerialRenewalServices::TState {
    TConnection* Connection = nullptr;
    std::shared_ptr<IMultiplePORenewManager> Renewer;
    IListPtr Vendors;
    std::unique_ptr<TAcqzStatuses> Statuses;
    std::vector<TPartialPtr<TXarRecAcqzPO>> Copies;
};

TSerialRenewalServices::TSerialRenewalServices(TConnection* connection,
                                               std::shared_ptr<IMultiplePORenewManager> renewer)
    : state_(std::make_unique<TState>())
{
    state_->Connection = connection;
    state_->Renewer = renewer ? std::move(renewer) : std::make_shared<TMultiplePORenewManager>();
    if (!connection) return;
    TCirculationParameters circulation(connection);
    const int32_t institution = circulation.GetInstitution();
    state_->Vendors = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(institution);
    state_->Statuses = std::make_unique<TAcqzStatuses>(connection, institution, kLineStatuses);
}

TSerialRenewalServices::~TSerialRenewalServices() = default;

std::vector<TXarRecAcqzPO*> TSerialRenewalServices::KeepCopies(const std::vector<TXarRecAcqzPO*>& orders)
{
    std::vector<TXarRecAcqzPO*> kept;
    for (TXarRecAcqzPO* order : orders) {
        if (!order) continue;
        auto copy = MakePartial<TXarRecAcqzPO>(order->GetRecordSyntax(), order->WriteRecord());
        if (state_->Connection) copy->SetOwner(state_->Connection);
        kept.push_back(copy.get());
        state_->Copies.push_back(std::move(copy));
    }
    return kept;
}

std::string TSerialRenewalServices::VendorName(int32_t vendorId)
{
    TVendorMatch match(vendorId);
    const std::shared_ptr<IVendor> vendor = FirstMatch<IVendor>(state_->Vendors, match);
    return vendor ? vendor->GetName() : std::string();
}

std::string TSerialRenewalServices::StatusName(int32_t statusId)
{
    return state_->Statuses ? state_->Statuses->FindStatus(statusId).Name : std::string();
}

std::string TSerialRenewalServices::FormatPrice(const TXarAcqzPODetail& line)
{
    const TCurrencyUnit* unit = line.GetUnitPriceAmount();
    if (!unit) return {};
    const TDecimalAmount value = unit->GetValue();
    TCurrencyController* controller = GetSharedCurrencyController();
    if (!controller) return value.ToString();
    return controller->FormatAmount(unit->GetCurrencyCode(), value.Rescaled(CurrencyAmountScale).Digits);
}

bool TSerialRenewalServices::EditLine(TXarRecAcqzPO& order, TXarAcqzPODetail& line, std::function<void()> closed)
{
    TConnection* connection = state_->Connection;
    if (!connection) return false;
    if (!order.GetVendorRecord() && order.VendorId >= 0)
        order.SetVendorRecord(TVendorSearch::FindVendor(connection, std::to_string(order.VendorId)));
    TOrderLineWindowContext context;
    context.Renewal = true;
    context.Closed = std::move(closed);
    // The customer database mode renews through its own line window.
    if (TQelDatabaseFlag::IsSet()) {
        context.Mode = 4;
        return GetOrderWindowLinks().OpenCustomerLine(connection, line, order, context);
    }
    return TAcqzPO_DtlForm::OpenForOrderWindow(connection, line, order, context);
}

void TSerialRenewalServices::RenewOrders(const std::vector<TXarRecAcqzPO*>& orders)
{
    state_->Renewer->RenewOrders(state_->Connection, orders);
}

void TSerialRenewalServices::OpenRecord(int useAttribute, int32_t id, int searchKind)
{
    TConnection* connection = state_->Connection;
    if (!connection || id < 0) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 5, useAttribute, std::to_string(id));
    search->SetSearchKind(static_cast<uint8_t>(searchKind));
    TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
}

// --- the window ---

TSerialRenewBatchForm::TSerialRenewBatchForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialRenewBatchForm");
    SetCaption("Serial Order Renewal");
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    SetPosition(ui::TPosition::poScreenCenter);
    SetMaxSize(868, 447);

    RenewalTree = new ui::TStringTree(this);
    RenewalTree->SetName("RenewalTree");
    RenewalTree->SetMultiSelect(true);
    RenewalTree->SetRowSelect(true);
    RenewalTree->SetHeaderVisible(true);
    for (const auto& [caption, width] : std::vector<std::pair<const char*, int>>{{"PO Id", 150},
                                                                              {"Line Number", 50},
                                                                              {"Title", 150},
                                                                              {"Vendor", 150},
                                                                              {"Quantity", 50},
                                                                              {"Price", 100},
                                                                              {"Start Subscription", 75},
                                                                              {"End Subscription", 75},
                                                                              {"Status", 78}})
        RenewalTree->AddColumn(caption, width);
    RenewalTree->SetMinSize(760, 300);
    RenewalTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node && !node->Parent ? GetCellText(node->Index(), column) : std::string();
    };
    RenewalTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { UpdateActions(); };

    const auto action = [this](const char* name, const char* caption, std::function<void()> execute) {
        auto* made = new ui::TAction(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->OnExecute = [execute](ui::TObject*) { execute(); };
        return made;
    };
    EditAction = action("EditAction", "Edit", [this] { EditActionExecute(); });
    RemovePOAction = action("RemovePOAction", "Remove from list", [this] { RemovePOActionExecute(); });
    CancelAction = action("CancelAction", "Cancel", [this] { Close(); });
    RenewAction = action("RenewAction", "Renew", [this] { RenewActionExecute(); });
    BibRecordAction = action("BibRecordAction", "Bibliographic Record", [this] { BibRecordActionExecute(); });
    HoldingsRecordAction =
        action("HoldingsRecordAction", "Holdings Record", [this] { HoldingsRecordActionExecute(); });
    for (ui::TAction* a : {EditAction, RemovePOAction, RenewAction, BibRecordAction, HoldingsRecordAction})
        a->OnUpdate = [this](ui::TObject*) { UpdateActions(); };

    const auto button = [this](const char* name, ui::TAction* bound) {
        auto* made = new ui::TButton(this);
        made->SetName(name);
        made->SetAction(bound);
        return made;
    };
    EditButton = button("EditButton", EditAction);
    RemoveButton = button("RemoveButton", RemovePOAction);
    CancelButton = button("CancelButton", CancelAction);
    CancelButton->SetCancel(true);
    RenewButton = button("RenewButton", RenewAction);

    RenewalPopup = new ui::TPopupMenu(this);
    RenewalPopup->SetName("RenewalPopup");
    ui::AddWhatsThisItem(*RenewalPopup, this, "WhatsThisMenuItem");
    const auto entry = [this](const char* name, const char* caption, ui::TAction* bound) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        if (bound) item->SetAction(bound);
        RenewalPopup->GetItems()->Add(item);
    };
    entry("PopupSeparator", "-", nullptr);
    entry("BibRecordMenuItem", "Bibliographic Record", BibRecordAction);
    entry("HoldingsRecordMenuItem", "Holdings Record", HoldingsRecordAction);
    RenewalTree->SetPopupMenu(RenewalPopup);

    auto& column = SetColumnLayout();
    column.Add(RenewalTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(EditButton);
    buttons.Add(RemoveButton);
    buttons.AddStretch();
    buttons.Add(CancelButton);
    buttons.Add(RenewButton);
    SetActiveControl(RenewalTree);
    OnClose = [](ui::TObject*, ui::TCloseAction& closing) { closing = ui::TCloseAction::caFree; };
}

TSerialRenewBatchForm::~TSerialRenewBatchForm() = default;

TSerialRenewBatchForm* TSerialRenewBatchForm::ShowSerialRenewBatch(
    const std::vector<TXarRecAcqzPO*>& orders, std::vector<std::shared_ptr<IPODetailInfo>> lineInfos,
    std::shared_ptr<ISerialRenewalServices> services)
{
    auto* window = ui::Create<TSerialRenewBatchForm>(&ui::Application());
    window->Start(orders, std::move(lineInfos), std::move(services));
    window->Show();
    return window;
}

TSerialRenewBatchForm* TSerialRenewBatchForm::ShowForConnection(
    TConnection* connection, const std::vector<TXarRecAcqzPO*>& orders,
    const std::vector<std::shared_ptr<IPODetailInfo>>& lineInfos, std::shared_ptr<IMultiplePORenewManager> renewer)
{
    if (!connection) return nullptr;
    auto services = std::make_shared<TSerialRenewalServices>(connection, std::move(renewer));
    const std::vector<TXarRecAcqzPO*> copies = services->KeepCopies(orders);
    // The entries are the search manager's; the window renumbers its own.
    std::vector<std::shared_ptr<IPODetailInfo>> entries;
    for (const auto& entry : lineInfos)
        if (entry) entries.push_back(std::make_shared<TPODetailInfo>(entry->GetNumber(), entry->GetLineNumber()));
    TSerialRenewBatchForm* window = ShowSerialRenewBatch(copies, std::move(entries), services);
    window->SetConnection(connection);
    return window;
}

void TSerialRenewBatchForm::Start(const std::vector<TXarRecAcqzPO*>& orders,
                                  std::vector<std::shared_ptr<IPODetailInfo>> lineInfos,
                                  std::shared_ptr<ISerialRenewalServices> services)
{
    orders_ = orders;
    lineInfos_ = std::move(lineInfos);
    services_ = std::move(services);
    rows_.assign(lineInfos_.size(), TRow());
    // Every line is marked for renewal now, not when its row is first
    // painted, so rows never scrolled into view renew too.
    for (int row = 0; row < GetRowCount(); ++row) InitRow(row);
    RenewalTree->SetRootNodeCount(GetRowCount());
    if (GetRowCount() > 0) {
        ui::TVirtualNode* first = RenewalTree->GetRoot(0);
        RenewalTree->SetFocusedNode(first);
        RenewalTree->SetSelected(first, true);
    }
    UpdateActions();
}

TXarRecAcqzPO* TSerialRenewBatchForm::OrderOf(const std::string& orderId) const
{
    return orderId.empty() ? nullptr : TPOFinder::FindByNumber(orderId, orders_);
}

void TSerialRenewBatchForm::InitRow(int row)
{
    TRow& data = rows_[static_cast<size_t>(row)];
    const auto& info = lineInfos_[static_cast<size_t>(row)];
    data.OrderId = info ? info->GetNumber() : std::string();
    data.LineNumber = info ? info->GetLineNumber() : -1;
    data.Line = nullptr;
    TXarRecAcqzPO* order = OrderOf(data.OrderId);
    if (!order || data.LineNumber < 1 || data.LineNumber > order->LineCount()) return;
    data.Line = &order->GetLines()->GetDetail(data.LineNumber - 1);
    data.Line->ActionCode = kPOActionRenewed;
}

std::string TSerialRenewBatchForm::GetCellText(int row, int column)
{
    if (row < 0 || row >= GetRowCount()) return {};
    const TRow& data = rows_[static_cast<size_t>(row)];
    TXarRecAcqzPO* order = OrderOf(data.OrderId);
    const TXarAcqzPODetail* line = data.Line;
    if (!order || !line) return {};
    switch (column) {
    case kOrderColumn: return data.OrderId;
    case kLineColumn: return std::to_string(line->LineNumber);
    case kTitleColumn: return line->Title;
    case kVendorColumn: return services_ ? services_->VendorName(order->VendorId) : std::string();
    case kQuantityColumn: return std::to_string(line->Quantity);
    case kPriceColumn: return services_ ? services_->FormatPrice(*line) : std::string();
    case kStartColumn: return RenewalDate(line->SubscriptionStart);
    case kEndColumn: return RenewalDate(line->SubscriptionEnd);
    case kStatusColumn: return services_ ? services_->StatusName(line->StatusId) : std::string();
    default: return {};
    }
}

std::vector<int> TSerialRenewBatchForm::SelectedRows() const
{
    std::vector<int> rows;
    for (ui::TVirtualNode* node : RenewalTree->GetSelectedNodes())
        if (node && !node->Parent) rows.push_back(node->Index());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TSerialRenewBatchForm::SelectRows(const std::vector<int>& rows)
{
    // Focus first: moving the focus selects the focused row alone.
    if (!rows.empty() && rows.front() >= 0 && rows.front() < GetRowCount())
        RenewalTree->SetFocusedNode(RenewalTree->GetRoot(rows.front()));
    RenewalTree->ClearSelection();
    for (int row : rows)
        if (row >= 0 && row < GetRowCount()) RenewalTree->SetSelected(RenewalTree->GetRoot(row), true);
    UpdateActions();
}

TXarAcqzPODetail* TSerialRenewBatchForm::SingleSelectedLine() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.size() == 1 ? rows_[static_cast<size_t>(rows.front())].Line : nullptr;
}

void TSerialRenewBatchForm::UpdateActions()
{
    const size_t selected = SelectedRows().size();
    EditAction->SetEnabled(selected == 1);
    RemovePOAction->SetEnabled(selected >= 1);
    RenewAction->SetEnabled(GetRowCount() > 0);
    BibRecordAction->SetEnabled(selected == 1);
    const TXarAcqzPODetail* line = SingleSelectedLine();
    HoldingsRecordAction->SetEnabled(line && line->HoldingsRecordId != -1);
}

void TSerialRenewBatchForm::EditActionExecute()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1 || !services_) return;
    editedRow_ = rows.front();
    TRow& data = rows_[static_cast<size_t>(editedRow_)];
    TXarRecAcqzPO* order = OrderOf(data.OrderId);
    if (!order || !data.Line) return;
    SetEnabled(false);
    try {
        if (!services_->EditLine(*order, *data.Line, [this] { LineEditorClosed(); })) SetEnabled(true);
    } catch (const std::exception& e) {
        SetEnabled(true);
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TSerialRenewBatchForm::LineEditorClosed()
{
    if (editedRow_ >= 0 && editedRow_ < GetRowCount()) RenewalTree->InvalidateNode(RenewalTree->GetRoot(editedRow_));
    editedRow_ = -1;
    SetEnabled(true);
    RenewalTree->Refresh();
}

void TSerialRenewBatchForm::RemovePOActionExecute()
{
    // Rows are found again by their order and line after each removal,
    // since every removal shifts the rows after it.
    std::vector<std::pair<std::string, int32_t>> chosen;
    const std::vector<int> selected = SelectedRows();
    for (int row : selected)
        chosen.emplace_back(rows_[static_cast<size_t>(row)].OrderId, rows_[static_cast<size_t>(row)].LineNumber);
    for (const auto& [orderId, lineNumber] : chosen) {
        TXarRecAcqzPO* order = OrderOf(orderId);
        if (!order) continue;
        int row = -1;
        for (int r = 0; r < GetRowCount() && row < 0; ++r)
            if (rows_[static_cast<size_t>(r)].OrderId == orderId && rows_[static_cast<size_t>(r)].LineNumber == lineNumber)
                row = r;
        if (row < 0) continue;
        const TPODetailInfoMatch match(orderId, lineNumber);
        const auto info = std::find_if(lineInfos_.begin(), lineInfos_.end(),
                                       [&match](const std::shared_ptr<IPODetailInfo>& e) { return e && match.Execute(*e); });
        // The line by its number, not its position, so a gap in the
        // numbering never removes another line.
        TXarAcqzPODetailList* lines = order->GetLines();
        int position = -1;
        for (int i = 0; lines && i < lines->Count() && position < 0; ++i)
            if (lines->GetDetail(i).LineNumber == lineNumber) position = i;
        if (position < 0) continue;
        if (info != lineInfos_.end()) lineInfos_.erase(info);
        lines->Delete(position);
        rows_.erase(rows_.begin() + row);
        RenewalTree->DeleteNode(RenewalTree->GetRoot(row));
        if (lines->Count() > 0) {
            for (int i = position; i < lines->Count(); ++i) lines->GetDetail(i).LineNumber = i + 1;
            for (int r = 0; r < GetRowCount(); ++r) {
                TRow& other = rows_[static_cast<size_t>(r)];
                if (other.OrderId != orderId || other.LineNumber <= position + 1) continue;
                for (const auto& entry : lineInfos_)
                    if (entry && entry->GetNumber() == orderId && entry->GetLineNumber() == other.LineNumber) {
                        entry->SetLineNumber(other.LineNumber - 1);
                        break;
                    }
                other.LineNumber -= 1;
                other.Line = &lines->GetDetail(other.LineNumber - 1);
                RenewalTree->InvalidateNode(RenewalTree->GetRoot(r));
            }
        } else {
            orders_.erase(std::remove(orders_.begin(), orders_.end(), order), orders_.end());
        }
    }
    RenewalTree->Refresh();
    // The row that took the first removed one's place is selected, so the
    // keys can go on removing.
    if (!selected.empty() && GetRowCount() > 0) SelectRows({std::min(selected.front(), GetRowCount() - 1)});
    UpdateActions();
}

void TSerialRenewBatchForm::RenewActionExecute()
{
    if (services_) services_->RenewOrders(orders_);
    Close();
}

void TSerialRenewBatchForm::BibRecordActionExecute()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1 || !services_) return;
    const TXarAcqzPODetail* line = rows_[static_cast<size_t>(rows.front())].Line;
    if (line && line->BibId != -1) services_->OpenRecord(kRenewUseBibId, line->BibId, kBibKind);
}

void TSerialRenewBatchForm::HoldingsRecordActionExecute()
{
    const TXarAcqzPODetail* line = SingleSelectedLine();
    if (line && line->HoldingsRecordId != -1 && services_)
        services_->OpenRecord(kRenewUseHoldingsId, line->HoldingsRecordId, kHoldingsKind);
}

}  // namespace halvex
