/*
 * Runs two small modal dialogs that lead into circulation windows: one picks a library and opens
 * its loans, the other takes an id or barcode and opens the matching requests. Each is started by
 * a free function that creates the dialog, hands over the connection, shows it and releases it
 * afterwards. The show handlers reset the inputs, so connection and mode must be set before
 * ShowModal. The loans dialog remembers its choice and opens the window once the modal loop has
 * ended, while the requests dialog opens its window from within the OK handler.
 */
#include "client/circ/loans/loan_page_access.h"

#include <map>

#include "client/circ/circ_actions.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/loans/loan_form.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

TComponent* AccessOwner()
{
    TForm* main = Application().GetMainForm();
    // The casts give both branches one type; without them the conditional has no common pointer
    // type to convert to.
    return main ? static_cast<TComponent*>(main) : static_cast<TComponent*>(&Application());
}

// OK (default, off until there is something to take) and Cancel, right-aligned
// on the dialog's last row.
template <class TDialog>
void AddOKCancel(TDialog* dialog, TBoxLayout& layout)
{
    dialog->OKBtn = NewRequestControl<TButton>(dialog, "OKBtn", "OK");
    dialog->OKBtn->SetDefault(true);
    dialog->OKBtn->SetEnabled(false);
    // OK gets a handler instead of a fixed modal result, so the handler can refuse the input and
    // keep the dialog open. The lambda drops the return value, which lets this template serve both
    // the void and the bool OKBtnClick.
    dialog->OKBtn->OnClick = [dialog](TObject* s) { dialog->OKBtnClick(s); };
    dialog->CancelBtn = NewRequestControl<TButton>(dialog, "CancelBtn", "Cancel");
    dialog->CancelBtn->SetCancel(true);
    dialog->CancelBtn->SetModalResult(mrCancel);
    auto& buttons = layout.AddRow();
    buttons.AddStretch();
    buttons.Add(dialog->OKBtn);
    buttons.Add(dialog->CancelBtn);
}

}  // namespace

// ------------------------------------------------------------ Loan/Page Access

TLoanPageAccessForm::TLoanPageAccessForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("LoanPageAccessForm");
    SetCaption("Loan/Page Access");
    SetPosition(TPosition::poScreenCenter);
    LocationLabel = NewRequestControl<TLabel>(this, "LocationLabel", "Select Location:");
    LocationCombo = new TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(TComboBoxStyle::csDropDownList);
    LocationCombo->SetMinSize(220, 0);
    LocationLabel->SetFocusControl(LocationCombo);
    // OK follows the selection, so a library can be chosen when none was
    // preselected.
    LocationCombo->OnChange = [this](TObject*) { OKBtn->SetEnabled(LocationCombo->GetItemIndex() >= 0); };
    auto& layout = SetColumnLayout();
    auto& row = layout.AddRow();
    row.Add(LocationLabel);
    row.Add(LocationCombo, 1);
    AddOKCancel(this, layout);
    OnShow = [this](TObject* s) { FormShow(s); };
}

// Defined here, where TLocationList is a complete type, because the unique_ptr in locations_ needs
// that to delete it.
TLoanPageAccessForm::~TLoanPageAccessForm() = default;

void TLoanPageAccessForm::FormShow(TObject*)
{
    LocationCombo->SetItemIndex(-1);
    // The entries are cleared before locations_ is replaced below, so the combo does not keep
    // items from the previous list while that list is destroyed.
    LocationCombo->GetItems().Clear();
    if (Connection) {
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        const int current = parameters.GetLocation();
        int institution = -1;
        {
            // A temporary list built with -1 serves only to look up the institution of the current
            // location. If the location is not found, institution stays -1 and the second list is
            // built with the same argument as this one.
            TLocationList all(*Connection, -1);
            if (const TLocationItem* here = all.FindLocation(current)) institution = here->InstitutionId;
        }
        locations_ = std::make_unique<TLocationList>(*Connection, institution);
        locations_->ListLibraries(LocationCombo->GetItems());
        // Integer division drops the last four digits, giving the library id to preselect: 250013
        // / 10000 is 25, times 10000 is 250000. If no entry has that id, nothing is selected and
        // OK stays off.
        const int library = current / 10000 * 10000;
        TStrings& names = LocationCombo->GetItems();
        for (int i = 0; i < names.GetCount(); ++i)
            if (auto* entry = dynamic_cast<const TLocationItem*>(names.GetObject(i)); entry && entry->Id == library)
                LocationCombo->SetItemIndex(i);
    }
    OKBtn->SetEnabled(LocationCombo->GetItemIndex() >= 0);
    SetActiveControl(LocationCombo);
}

// Returns the id of the selected entry, or -1 when nothing is selected or the entry carries no
// TLocationItem.
int TLoanPageAccessForm::SelectedLibrary() const
{
    const int index = LocationCombo->GetItemIndex();
    if (index < 0) return -1;
    auto* entry = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(index));
    return entry ? entry->Id : -1;
}

void TLoanPageAccessForm::OKBtnClick(TObject*)
{
    chosen_ = SelectedLibrary();
    if (chosen_ < 0) return;
    SetModalResult(mrOk);
    // The list is read while the caller waits; the dialog goes first, or
    // its messages would come up over the dialog still on the screen.
    if (!IsModal()) OpenChosenLibrary();
}

void TLoanPageAccessForm::OpenChosenLibrary()
{
    if (chosen_ < 0) return;
    const int library = chosen_;
    // Resetting the choice makes it good for one opening; a second call returns at the check
    // above.
    chosen_ = -1;
    auto* window = Create<TCircLoansForm>(GetOwner() ? GetOwner() : AccessOwner());
    window->SetConnection(Connection);
    window->LoadLibrary(library);
}

void ShowLoanPageAccess(TConnection* connection)
{
    auto* dialog = Create<TLoanPageAccessForm>(AccessOwner());
    if (connection) dialog->SetConnection(connection);
    // Must run before Release, since the chosen library and the connection are read from the
    // dialog.
    if (dialog->ShowModal() == mrOk) dialog->OpenChosenLibrary();
    dialog->Release();
}

// ------------------------------------------------------------ Requests Access

TRequestsAccessForm::TRequestsAccessForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("RequestsAccessForm");
    SetCaption("Requests Access");
    SetPosition(TPosition::poScreenCenter);
    RequestsAccessMethodLabel = NewRequestControl<TLabel>(this, "RequestsAccessMethodLabel", "Bib-id:");
    InputEdit = new TEdit(this);
    InputEdit->SetName("InputEdit");
    InputEdit->SetMaxLength(50);
    InputEdit->SetMinSize(200, 0);
    InputEdit->OnChange = [this](TObject* s) { InputEditChange(s); };
    RequestsAccessMethodLabel->SetFocusControl(InputEdit);
    AllCopiesRadio = NewRequestControl<TRadioButton>(this, "AllCopiesRadio", "All copies");
    // Checked before the click handlers are attached; the label already carries the matching
    // Bib-id text.
    AllCopiesRadio->SetChecked(true);
    HoldingsRadio = NewRequestControl<TRadioButton>(this, "HoldingsRadio", "Holdings");
    SpecificCopyRadio = NewRequestControl<TRadioButton>(this, "SpecificCopyRadio", "Specific copy");
    for (TRadioButton* radio : {AllCopiesRadio, HoldingsRadio, SpecificCopyRadio})
        radio->OnClick = [this](TObject* s) { RadioClick(s); };
    auto& layout = SetColumnLayout();
    auto& row = layout.AddRow();
    row.Add(RequestsAccessMethodLabel);
    row.Add(InputEdit, 1);
    auto& radios = layout.AddRow();
    radios.Add(AllCopiesRadio);
    radios.Add(HoldingsRadio);
    radios.Add(SpecificCopyRadio);
    AddOKCancel(this, layout);
    OnShow = [this](TObject* s) { FormShow(s); };
}

std::string TRequestsAccessForm::Text(const std::string& key) const
{
    // Built once and passed along as the default texts; a key used by RadioClick or OKBtnClick
    // needs its entry here.
    static const std::map<std::string, std::string> defaults = {
        {"BibId", "Bib-id:"},
        {"ItemBarcode", "Item Barcode:"},
        {"HoldingsId", "Holdings Id:"},
        {"InvalidID", "Id must be numeric"},
        {"InvalidLength", "Maximum length is 9 digits"},
    };
    return RequestWindowText("TRequestsAccessForm", key, defaults);
}

void TRequestsAccessForm::FormShow(TObject*)
{
    InputEdit->SetText("");
    if (Mode == ramStackRequests) {
        AllCopiesRadio->SetVisible(false);
        SpecificCopyRadio->SetVisible(false);
    } else {
        SpecificCopyRadio->SetEnabled(true);
    }
    // Set directly, so OK is off even if clearing an already empty field raises no change event.
    OKBtn->SetEnabled(false);
    SetActiveControl(InputEdit);
}

void TRequestsAccessForm::RadioClick(TObject*)
{
    if (HoldingsRadio->GetChecked()) RequestsAccessMethodLabel->SetCaption(Text("HoldingsId"));
    else if (SpecificCopyRadio->GetChecked()) RequestsAccessMethodLabel->SetCaption(Text("ItemBarcode"));
    else RequestsAccessMethodLabel->SetCaption(Text("BibId"));
}

void TRequestsAccessForm::InputEditChange(TObject*) { OKBtn->SetEnabled(!InputEdit->GetText().empty()); }

bool TRequestsAccessForm::OKBtnClick(TObject*)
{
    const std::string input = InputEdit->GetText();
    // Holdings and bib ids become an int, so they must be one to nine digits. The largest,
    // 999999999, fits a 32-bit int, so std::stoi below cannot overflow. Length is tested first:
    // "1234567890" gives InvalidLength, "12a" gives InvalidID, and empty input counts as a length
    // error. A barcode skips this check and stays text.
    if (HoldingsRadio->GetChecked() || AllCopiesRadio->GetChecked()) {
        const char* refusal = nullptr;
        if (input.empty() || input.size() > 9) refusal = "InvalidLength";
        else if (input.find_first_not_of("0123456789") != std::string::npos) refusal = "InvalidID";
        if (refusal) {
            MessageDlg(Text(refusal), TMsgDlgType::mtInformation, mbOK);
            SetActiveControl(InputEdit);
            // No modal result has been set yet, so the dialog stays open with the focus back in
            // the field.
            return false;
        }
    }
    SetModalResult(mrOk);
    // The mode is tested before the radio buttons, so for stack requests they do not affect which
    // window opens, and the input is passed on as text.
    if (Mode == ramStackRequests) {
        if (auto windows = GetCircModuleWindows()) windows->ShowStackRequestSearch(Connection, input);
    } else if (SpecificCopyRadio->GetChecked()) {
        ShowItemRequests(Connection, input);
    } else if (HoldingsRadio->GetChecked()) {
        ShowHoldingsRequests(Connection, std::stoi(input));
    } else {
        ShowBibRequests(Connection, std::stoi(input));
    }
    return true;
}

void ShowRequestsAccess(int mode, TConnection* connection)
{
    auto* dialog = Create<TRequestsAccessForm>(AccessOwner());
    if (connection) dialog->SetConnection(connection);
    // FormShow reads Mode to decide which radio buttons to hide, so it has to be set before the
    // dialog is shown.
    dialog->Mode = mode;
    dialog->ShowModal();
    dialog->Release();
}

}  // namespace halvex
