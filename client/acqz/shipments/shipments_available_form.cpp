/*
 * Shows a shipper's unbilled shipments and moves the chosen lines out of the candidates record
 * into an invoice record, which then goes to the invoice window. The two static entry points fill
 * the private fields before the shared modal step, which also frees the form. Whether target_ and
 * invoiceWindow_ are set decides if OK extends the invoice being edited or builds a new one. The
 * tree keeps no text of its own: a row's index is the position of its line in the candidates, so
 * rows and lines must stay in step.
 */
#include "client/acqz/shipments/shipments_available_form.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/shipment_invoice_form.h"
#include "client/acqz/vendors.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/iterators.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

// Walks the connection's shipper vendors for the first whose id matches. A missing connection,
// list or match gives an empty name, so the caption merely ends after its fixed part.
std::string ShipperVendorName(TConnection* connection, int32_t shipperId)
{
    if (!connection) return {};
    const IListPtr shippers = TVendorManagerFactory::GetManager(connection)->GetShipperVendors();
    if (!shippers) return {};
    TVendorMatch match(shipperId);
    const IStdIteratorPtr found = FindIf(shippers->BeginIterator(), shippers->EndIterator(), match);
    // Tested before GetValue, since the end iterator stands on no vendor.
    if (found->IsEqual(shippers->EndIterator())) return {};
    const IVendorPtr vendor = Supports<IVendor>(found->GetValue());
    return vendor ? vendor->GetName() : std::string();
}

std::string ShipmentLineText(IQelShipmentInvoiceLine& line, int column)
{
    switch (column) {
    case 0: return line.GetShipmentId();
    case 1: return line.GetTrackingNumber();
    // Zero means that no date is set; formatted, it would look like a real date.
    case 2: return line.GetShipmentDate() == 0 ? std::string() : FormatDateTime("c", line.GetShipmentDate());
    case 3: return std::to_string(line.GetPieces());
    default: return {};
    }
}

TQelShipmentsAvailableForm::TQelShipmentsAvailableForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("QelShipmentsAvailableForm");
    SetCaption("Available Shipments for Shipper - ");
    NonSelected = new TMessageString(this, "NonSelected", "At least one shipment must be selected");
    FormCaption = new TMessageString(this, "FormCaption", "Available Shipments for Shipper - ");
    InvoiceSearchRecordTree = new ui::TStringTree(this);
    InvoiceSearchRecordTree->SetName("InvoiceSearchRecordTree");
    InvoiceSearchRecordTree->SetMultiSelect(true);
    InvoiceSearchRecordTree->SetRowSelect(true);
    InvoiceSearchRecordTree->SetMinSize(560, 160);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Shipment ID", 120}, {"Tracking Number", 160}, {"Shipment Date", 160}, {"Number of Pieces", 110}})
        InvoiceSearchRecordTree->AddColumn(caption, width);
    // Asked for each cell when the tree needs its text. Only root nodes have text, as each root
    // node is one shipment line.
    InvoiceSearchRecordTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node && !node->Parent ? Cell(node->Index(), column) : std::string();
    };
    OKButton = acq_controls::Button(this, "OKButton", "OK");
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](ui::TObject*) { OKButtonClick(); };
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };
    auto& column = SetColumnLayout();
    column.AddRow().Add(InvoiceSearchRecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    // Filling waits for the show event because the candidates are set only after the constructor
    // has run.
    OnShow = [this](ui::TObject*) { FormShow(); };
}

TQelShipmentsAvailableForm::~TQelShipmentsAvailableForm() = default;

// Both entry points end here. ShowModal returns once the window is closed, and the form is then
// freed with the candidates nobody chose, so a caller must not touch the form afterwards.
void TQelShipmentsAvailableForm::ShowWith(TQelShipmentsAvailableForm* form)
{
    const int32_t shipper = form->candidates_ ? form->candidates_->GetShipperId() : 0;
    form->SetCaption(GetFormMessage(form, form->FormCaption) + ShipperVendorName(form->GetConnection(), shipper));
    form->ShowModal();
    ui::TComponent::Free(form);
}

// Leaves target_ and invoiceWindow_ null, which tells OKButtonClick to build a new invoice. The
// form owns both records from here, so Cancel releases them with it.
void TQelShipmentsAvailableForm::ShowForNewInvoice(TConnection* connection, int mode, TPartialPtr<TVendorRecord> vendor,
                                                   TPartialPtr<TQelShipmentInvoiceRecord> candidates)
{
    auto* form = ui::Create<TQelShipmentsAvailableForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    form->mode_ = mode;
    form->candidates_ = std::move(candidates);
    form->vendor_ = std::move(vendor);
    ShowWith(form);
}

// The target is borrowed and must outlive this call. It belongs together with invoiceWindow: with
// a target but no window, OKButtonClick would open a new invoice window with an empty record.
void TQelShipmentsAvailableForm::ShowForInvoice(TConnection* connection, int mode,
                                                TQelShipmentInvoiceForm* invoiceWindow,
                                                TQelShipmentInvoiceRecord* target,
                                                TPartialPtr<TQelShipmentInvoiceRecord> candidates)
{
    auto* form = ui::Create<TQelShipmentsAvailableForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    form->mode_ = mode;
    form->invoiceWindow_ = invoiceWindow;
    form->target_ = target;
    form->candidates_ = std::move(candidates);
    ShowWith(form);
}

void TQelShipmentsAvailableForm::FormShow()
{
    InvoiceSearchRecordTree->Clear();
    if (candidates_) InvoiceSearchRecordTree->SetRootNodeCount(static_cast<int>(candidates_->GetLines().size()));
    // The first row starts focused and selected, so Return alone takes the first shipment and
    // shift+Down extends from there.
    if (InvoiceSearchRecordTree->GetFirst()) {
        InvoiceSearchRecordTree->SetFocusedNode(InvoiceSearchRecordTree->GetFirst());
        InvoiceSearchRecordTree->SetSelected(InvoiceSearchRecordTree->GetFirst(), true);
    }
    InvoiceSearchRecordTree->SetFocus();
}

std::string TQelShipmentsAvailableForm::Cell(int index, int column)
{
    if (!candidates_) return {};
    TQelShipmentInvoiceLines& lines = candidates_->GetLines();
    // With three lines, index 3 gives empty text instead of reading past the end.
    if (index < 0 || index >= static_cast<int>(lines.size())) return {};
    return ShipmentLineText(*lines[static_cast<size_t>(index)], column);
}

void TQelShipmentsAvailableForm::OKButtonClick()
{
    const std::vector<ui::TVirtualNode*> selected = InvoiceSearchRecordTree->GetSelectedNodes();
    selectedCount_ = static_cast<int>(selected.size());
    // Nothing has been changed yet, so after the message the window stays open for another choice.
    if (selectedCount_ == 0 || !candidates_) {
        ui::MessageDlg(GetFormMessage(this, NonSelected), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // A new invoice takes only the header values from the candidates; its lines are added below.
    // newTarget_ owns the record while target_ merely points at it.
    if (!target_) {
        newTarget_ = MakePartial<TQelShipmentInvoiceRecord>();
        target_ = newTarget_.get();
        target_->SetRecordNumber(candidates_->GetRecordNumber());
        target_->SetInvoiceId(candidates_->GetInvoiceId());
        target_->SetShipperId(candidates_->GetShipperId());
        target_->SetStatus(candidates_->GetStatus());
        target_->SetTotal(candidates_->GetTotal());
        target_->SetInvoiceDate(candidates_->GetInvoiceDate());
        target_->SetAutoPaymentAllowed(candidates_->GetAutoPaymentAllowed());
        target_->SetAutoPayment(candidates_->GetAutoPayment());
    }
    // In tree order; each element moves from the candidates into the target.
    std::vector<std::shared_ptr<IQelShipmentInvoiceLine>> chosen;
    // The lines are collected before any is erased, because erasing shifts the positions that the
    // nodes refer to. With rows 0 and 2 of three chosen, erasing the first at once would leave no
    // line at index 2. The shared pointers keep the lines alive between the two lists.
    TQelShipmentInvoiceLines& lines = candidates_->GetLines();
    for (ui::TVirtualNode* node = InvoiceSearchRecordTree->GetFirst(); node;
         node = InvoiceSearchRecordTree->GetNext(node))
        if (!node->Parent && InvoiceSearchRecordTree->GetSelected(node) && node->Index() < static_cast<int>(lines.size()))
            chosen.push_back(lines[static_cast<size_t>(node->Index())]);
    for (const auto& line : chosen) {
        // Out of the candidates' list; AddLine moves its element out of their tree.
        lines.erase(std::find(lines.begin(), lines.end(), line));
        target_->GetLines().push_back(line);
        target_->AddLine(*line);
    }
    // The rows no longer match the shortened list, so they go before another window is brought in.
    InvoiceSearchRecordTree->Clear();
    // An invoice window already open gets its own record back to recompute. Otherwise the vendor
    // and the new record are handed over, leaving this form owning neither.
    if (invoiceWindow_) TQelShipmentInvoiceForm::SetInvoice(invoiceWindow_, target_);
    else TQelShipmentInvoiceForm::OpenInvoice(GetConnection(), mode_, std::move(vendor_), std::move(newTarget_));
    // Ends the modal loop, upon which ShowWith frees the form.
    Close();
}

}  // namespace halvex
