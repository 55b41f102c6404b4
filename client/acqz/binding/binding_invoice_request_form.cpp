/*
 * Asks for an invoice ID, a binder and, when adding, a binding list number, then fetches the
 * invoice and hands it to a TBindingInvoiceForm. The Open functions, called directly or through
 * the registered window factory, create the form, load the binders and preselect one.
 * RequestButtonClick checks the input, offers a choice of lists if no number was typed, runs the
 * search and lets this form go once a record has come back. The mode given to Open sets the
 * caption, the visible fields, the search that runs and the mode of the invoice window.
 */
#include "client/acqz/binding/binding_invoice_request_form.h"

#include <utility>

#include "client/acqz/binding/binding_invoice_form.h"
#include "client/acqz/binding/binding_list_chooser_form.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"

namespace halvex {

namespace {

constexpr const char* kInvalidInputText = "An invoice ID is required to continue.";
// ChooseBindingList offers lists in these two statuses only.
constexpr int32_t kPartiallyBoundStatus = 3;
constexpr int32_t kBoundStatus = 4;

const char* BqCaption(int mode)
{
    switch (mode) {
    case kBindingInvoiceAddMode: return "Add Binding Invoice Request";
    case kBindingInvoiceUpdateMode: return "Update Binding Invoice Request";
    default: return "View Binding Invoice Request";
    }
}

}  // namespace

TBindingInvoiceRequestForm::TBindingInvoiceRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BindingInvoiceRequestForm");
    SetCaption("Binding Invoice Request - QEL");
    InvoiceIdEdit = new ui::TEdit(this);
    InvoiceIdEdit->SetName("InvoiceIdEdit");
    BinderCombo = new ui::TComboBox(this);
    BinderCombo->SetName("BinderCombo");
    BinderCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    ListNumberEdit = new ui::TEdit(this);
    ListNumberEdit->SetName("ListNumberEdit");
    RequestButton = new ui::TButton(this);
    RequestButton->SetName("RequestButton");
    RequestButton->SetCaption("Request");
    // Enter acts as Request here, and Escape acts as Cancel through SetCancel below.
    RequestButton->SetDefault(true);
    RequestButton->OnClick = [this](ui::TObject*) { RequestButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };
    auto& column = SetColumnLayout();
    auto& invoice = column.AddRow();
    invoice.Add(binding_list_ui::Label(this, "InvoiceIdLabel", "Invoice ID:", InvoiceIdEdit));
    invoice.Add(InvoiceIdEdit, 1);
    auto& binder = column.AddRow();
    binder.Add(binding_list_ui::Label(this, "BinderLabel", "Binder:", BinderCombo));
    binder.Add(BinderCombo, 1);
    auto& list = column.AddRow();
    ListNumberLabel = binding_list_ui::Label(this, "ListNumberLabel", "Binding List Number:", ListNumberEdit);
    list.Add(ListNumberLabel);
    list.Add(ListNumberEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestButton);
    buttons.Add(CancelButton);
    SetMinSize(380, 150);
    // Closing destroys the form, so a pointer returned by Open must not be used after that.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TBindingInvoiceRequestForm::~TBindingInvoiceRequestForm() = default;

// Shows the form without waiting for it and returns at once. A binderId of -1 means that no
// particular binder is wanted.
TBindingInvoiceRequestForm* TBindingInvoiceRequestForm::Open(TConnection* connection, int mode, int32_t binderId,
                                                             const std::string& listNumber)
{
    auto* form = new TBindingInvoiceRequestForm(&ui::Application());
    form->SetConnection(connection);
    form->Mode = mode;
    form->BinderCombo->GetItems().Clear();
    // Kept in the form because the combo's entries are made from these vendors, and their objects
    // are asked for ids later.
    form->BinderVendors = TVendorManagerFactory::GetManager(connection)->GetBinderVendors();
    if (form->BinderVendors)
        ForEach(form->BinderVendors->BeginIterator(), form->BinderVendors->EndIterator(),
                std::make_shared<TVendorLoader>(form->BinderCombo->GetItems()));
    // With binders 4, 9 and 120 in the combo, -1 selects index 0 and 120 selects index 2. An id
    // that is not listed, or an empty combo, leaves -1, so nothing is selected. If an id occurs
    // twice, the later entry wins, as the loop runs to the end.
    int index = -1;
    ui::TStrings& binders = form->BinderCombo->GetItems();
    if (binderId == -1 && binders.GetCount() > 0) index = 0;
    for (int i = 0; binderId != -1 && i < binders.GetCount(); ++i)
        if (ObjectId(binders.GetObject(i)) == binderId) index = i;
    form->BinderCombo->SetItemIndex(index);
    form->ListNumberEdit->SetText(listNumber);
    // Only adding reads the list number, so the other modes hide the field together with its
    // label.
    if (mode != kBindingInvoiceAddMode) {
        form->ListNumberLabel->SetVisible(false);
        form->ListNumberEdit->SetVisible(false);
    }
    form->SetCaption(BqCaption(mode));
    form->SetActiveControl(form->InvoiceIdEdit);
    form->Show();
    form->InvoiceIdEdit->SetFocus();
    return form;
}

TBindingInvoiceRequestForm* TBindingInvoiceRequestForm::OpenAdd(TConnection* connection, int32_t binderId,
                                                                const std::string& listNumber)
{
    return Open(connection, kBindingInvoiceAddMode, binderId, listNumber);
}

TBindingInvoiceRequestForm* TBindingInvoiceRequestForm::OpenUpdate(TConnection* connection, int32_t binderId,
                                                                   const std::string& listNumber)
{
    return Open(connection, kBindingInvoiceUpdateMode, binderId, listNumber);
}

TBindingInvoiceRequestForm* TBindingInvoiceRequestForm::OpenView(TConnection* connection, int32_t binderId,
                                                                 const std::string& listNumber)
{
    return Open(connection, kBindingInvoiceViewMode, binderId, listNumber);
}

void TBindingInvoiceRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TBindingInvoiceRequestForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        // The menu's actions give no connection: the current one.
        TConnectionHandler* handler = GetConnectionHandler();
        // A connection in the request takes precedence; the handler is asked only without one and
        // may itself be absent.
        TConnection* connection =
            request.Connection ? request.Connection : handler ? handler->GetCurrentConnection() : nullptr;
        // Without a connection no window is made, since loading the binders in Open needs one.
        if (!connection) return nullptr;
        if (request.Mode == wmUpdate) return OpenUpdate(connection, -1, "");
        if (request.Mode == wmView) return OpenView(connection, -1, "");
        // Modes other than update and view open the form for adding.
        return OpenAdd(connection, -1, "");
    });
}

// Returns the id of the selected vendor, not its position, or -1 when nothing is selected.
int32_t TBindingInvoiceRequestForm::ChosenBinder() const
{
    const int index = BinderCombo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(BinderCombo->GetItems().GetObject(index));
}

// Returns the number of the list the user picks among those of this binder. An empty string means
// that there is no number to go on with.
std::string TBindingInvoiceRequestForm::ChooseBindingList(int32_t binderId)
{
    TBindingListFilterManager filter(GetConnection());
    TIntegerList binders;
    binders.Add(binderId);
    filter.SetUseBinders(true);
    filter.SetBinders(binders);
    TIntegerList statuses;
    statuses.Add(kPartiallyBoundStatus);
    statuses.Add(kBoundStatus);
    filter.SetUseStatuses(true);
    filter.SetStatuses(statuses);
    // A failed search and one without results end alike, and the chooser is not opened for an
    // empty list.
    if (!filter.Search() || filter.GetResults().empty()) return "";
    return TBindingListChooserForm::Choose(filter.GetResults());
}

void TBindingInvoiceRequestForm::RequestButtonClick()
{
    const std::string invoiceId = InvoiceIdEdit->GetText();
    const int32_t binder = ChosenBinder();
    if (invoiceId.empty() || binder < 0) {
        ui::MessageDlg(kInvalidInputText, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (Mode == kBindingInvoiceAddMode && ListNumberEdit->GetText().empty()) {
        const std::string chosen = ChooseBindingList(binder);
        // Without a choice the form stays open with its input, so the user can type a number or
        // try again.
        if (chosen.empty()) return;
        // The choice goes into the field because the search below reads it from there; it also
        // stays for a further attempt.
        ListNumberEdit->SetText(chosen);
    }
    TQelBindingInvoiceSearchManager search(GetConnection());
    // Adding asks for a new invoice built from the binding list, while update and view request an
    // invoice by its ID and binder.
    if (Mode == kBindingInvoiceAddMode)
        search.SearchNewInvoice(invoiceId, binder, ListNumberEdit->GetText());
    else
        search.RequestInvoice(invoiceId, binder, 1, kBindingInvoiceFirstPage);
    // With no record the form stays open, and an invoice window that is already open is left
    // alone.
    if (!search.HasRecord()) return;
    if (ui::TForm* open = FindOpenWindow("TBindingInvoiceForm")) open->Close();
    auto* invoice = new TBindingInvoiceForm(&ui::Application());
    invoice->SetConnection(GetConnection());
    // The connection and mode are set before LoadInvoice, so they are in place when the record is
    // loaded.
    invoice->SetMode(Mode);
    invoice->LoadInvoice(search.GetRecord());
    // This runs inside the click handler of the form's own button, so the form is released rather
    // than deleted on the spot, which would destroy the button during its event.
    Release();
}

}  // namespace halvex
