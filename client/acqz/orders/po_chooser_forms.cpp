#include "client/acqz/orders/po_chooser_forms.h"

#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_window.h"
#include "client/organisation/locations.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

// --- Select PO ---

TSelectPOForm::TSelectPOForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SelectPOForm");
    SetCaption("Select PO");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SelectLabel = new TLabel(this);
    SelectLabel->SetName("SelectLabel");
    SelectLabel->SetCaption("Please select a Purchase Order");
    POListBox = new TListBox(this);
    POListBox->SetName("POListBox");
    POListBox->SetMinSize(260, 140);
    SelectLabel->SetFocusControl(POListBox);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    MakeSelection = new TMessageString(this, "MakeSelection", "Please make a selection.");

    auto& column = SetColumnLayout();
    column.Add(SelectLabel);
    column.Add(POListBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
}

void TSelectPOForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(POListBox);
}

void TSelectPOForm::SetOrderWindows(const std::vector<IPurchaseOrderWindow*>& windows)
{
    TStrings& items = POListBox->GetItems();
    items.Clear();
    for (IPurchaseOrderWindow* window : windows) items.Add(window ? window->GetOrderNumber() : std::string());
    selected_ = -1;
}

void TSelectPOForm::OKButtonClick()
{
    const int index = POListBox->GetItemIndex();
    if (index < 0) {
        MessageDlg(GetFormMessage(this, MakeSelection), TMsgDlgType::mtError, mbOK);
        return;
    }
    selected_ = index;
    SetModalResult(mrOk);
}

int TSelectPOForm::ChooseOrderWindow(const std::vector<IPurchaseOrderWindow*>& windows)
{
    auto* form = ui::Create<TSelectPOForm>(&Application());
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{form};
    form->SetOrderWindows(windows);
    return form->ShowModal() == mrOk ? form->GetSelectedIndex() : -1;
}

// --- PO By Id ---

TPOByIdForm::TPOByIdForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("POByIdForm");
    designCaption_ = "PO By Id";
    SetCaption(designCaption_);
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(630, 304);
    POSearchRecordTree = new TStringTree(this);
    POSearchRecordTree->SetName("POSearchRecordTree");
    POSearchRecordTree->SetRowSelect(true);
    POSearchRecordTree->AddColumn("PO Id", 200);
    POSearchRecordTree->AddColumn("Vendor", 200);
    POSearchRecordTree->AddColumn("Lines", 75);
    POSearchRecordTree->AddColumn("Date", 121);
    POSearchRecordTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        RowText(node, column, text);
    };
    POSearchRecordTree->OnDblClick = [this](TObject*) { Choose(); };
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](TObject*) { Choose(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    NonSelected = new TMessageString(this, "NonSelected", "A PO must be selected.");

    auto& column = SetColumnLayout();
    column.Add(POSearchRecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
}

void TPOByIdForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    LoadOrders();
    SetActiveControl(POSearchRecordTree);
}

void TPOByIdForm::LoadOrders()
{
    SetCaption(designCaption_ + " - " + numberText_);
    IParameterSource* connection = GetConnection();
    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager(connection);
    const TLocationList locations(connection, -1);
    const TLocationItem* location = locations.FindLocation(location_);
    vendors_ = location ? vendors->GetInstitutionVendors(location->InstitutionId) : vendors->GetVendors();
    POSearchRecordTree->Clear();
    POSearchRecordTree->SetRootNodeCount(search_ ? search_->GetResultCount() : 0);
    SetWindowState(TWindowState::wsNormal);
}

TXarRecAcqzPO* TPOByIdForm::OrderOfRow(int row)
{
    if (!search_ || row < 0 || row >= search_->GetResultCount()) return nullptr;
    const auto position = static_cast<std::uint32_t>(row + 1);
    if (!search_->FindRecord(position) && !fetching_) {
        // The window waits while the next orders come.
        fetching_ = true;
        SetEnabled(false);
        POSearchRecordTree->BeginUpdate();
        search_->SetWindowStart(position);
        search_->SetWindowCount(kFetchCount);
        search_->Update();
        POSearchRecordTree->EndUpdate();
        SetEnabled(true);
        fetching_ = false;
    }
    return dynamic_cast<TXarRecAcqzPO*>(search_->FindRecord(position));
}

void TPOByIdForm::RowText(TVirtualNode* node, int column, std::string& text)
{
    text.clear();
    TXarRecAcqzPO* order = node ? OrderOfRow(node->Index()) : nullptr;
    if (!order) return;
    switch (column) {
    case 0:
        text = order->OrderNumber;
        break;
    case 1: {
        if (!vendors_) break;
        TVendorMatch match(order->VendorId);
        if (const IVendorPtr vendor = FirstMatch<IVendor>(vendors_, match)) text = vendor->GetName();
        break;
    }
    case 2:
        text = std::to_string(order->GetLines() ? order->GetLines()->Count() : 0);
        break;
    case 3:
        text = FormatDateTime("c", order->OrderDate);
        break;
    default:
        break;
    }
}

void TPOByIdForm::Choose()
{
    TVirtualNode* node = POSearchRecordTree->GetFocusedNode();
    TXarRecAcqzPO* order = node ? OrderOfRow(node->Index()) : nullptr;
    if (!order) {
        MessageDlg(GetFormMessage(this, NonSelected), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    chosen_ = order;
    if (order->OrderNumber.find('/') != std::string::npos) {
        numberText_ = order->OrderNumber;
        useAttribute_ = kUseOrderNumber;
    } else {
        numberText_ = std::to_string(order->OrderId);
        useAttribute_ = kUseOrderId;
    }
    SetModalResult(mrOk);
}

}  // namespace halvex
