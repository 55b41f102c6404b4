/*
 * Lets the user pick the code and the location of one special status and writes both back into the
 * caller's object on OK. SetStatus stores the pointer, FillLists loads the two lists and
 * ShowStatus selects the current values; after that ShowModal may run. FillLists reads the
 * connection, ItemLocation and the loan filter flags, so the opener has to set them before
 * SetStatus. Each combo box runs parallel to a vector of numbers, and an index in one is used
 * directly in the other. The status object changes in OKBtnClick alone, after Validate has
 * accepted both selections.
 */
#include "client/cat/items/item_information/edit_item_status_form.h"

#include <algorithm>

#include "client/organisation/consortium_locations.h"
#include "client/organisation/reference_rows.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_services.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_compare.h"
#include "utilities/exceptions.h"

namespace halvex {

using namespace ui;

namespace {
constexpr int32_t kAutoDenyLoanPage = 166;
constexpr int32_t kSpecialStatuses = 3;
constexpr int32_t kWithdrawnStatus = 5710;
constexpr int kLoansHelpContext = 2441;

std::string StatusFormText(const char* key, const char* fallback)
{
    return ItemUpdateText("TEditItemStatusForm", key, fallback);
}

}  // namespace

void SortByName(TNumberedNames& entries)
{
    // The pairs are sorted whole, so a number stays beside its name; callers later split them into
    // a list and a parallel vector.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return AnsiCompareStr(UpperCaseSimple(a.first), UpperCaseSimple(b.first)) < 0;
    });
}

bool TAutoDenyLoanPageFlag::IsSet(IParameterSource* connection)
{
    return parameter_flags::ReadFlag(connection, kAutoDenyLoanPage);
}

TEditItemStatusForm::TEditItemStatusForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("EditItemStatusForm");
    SetCaption("Edit Status");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    StatusCombo = new TComboBox(this);
    StatusCombo->SetName("StatusCombo");
    StatusCombo->SetStyle(TComboBoxStyle::csDropDownList);
    StatusCombo->SetMinSize(220, 0);
    StatusLabel = new TLabel(this);
    StatusLabel->SetName("StatusLabel");
    StatusLabel->SetCaption("&Status:");
    StatusLabel->SetFocusControl(StatusCombo);
    LocationCombo = new TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(TComboBoxStyle::csDropDownList);
    LocationCombo->SetMinSize(220, 0);
    LocationLabel = new TLabel(this);
    LocationLabel->SetName("LocationLabel");
    LocationLabel->SetCaption("&Location:");
    LocationLabel->SetFocusControl(LocationCombo);
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // OK gets no modal result of its own: OKBtnClick sets it after the checks, so a failed check
    // leaves the dialog open.
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    auto& form = column.AddForm();
    form.AddRow(StatusLabel, StatusCombo);
    form.AddRow(LocationLabel, LocationCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(StatusCombo);
}

void TEditItemStatusForm::SetAddMode(bool flag)
{
    // The constructor's caption already fits the initial false, so SetAddMode(false) on a fresh
    // form leaves that caption in place.
    if (flag == addMode_) return;
    addMode_ = flag;
    SetCaption(flag ? StatusFormText("AddStatusCaption", "Add New Status")
                    : StatusFormText("EditStatusCaption", "Edit Status"));
}

void TEditItemStatusForm::SetStatus(TItemSpecialStatus* status)
{
    status_ = status;
    // The lists come first because ShowStatus turns the code and location into positions in them.
    // With a null status the lists are still filled, but nothing is selected.
    FillLists();
    ShowStatus();
}

void TEditItemStatusForm::FillLists()
{
    if (!Connection) return;
    StatusCombo->Clear();
    LocationCombo->Clear();
    statusCodes_.clear();
    locationNumbers_.clear();
    TCirculationParameters& parameters = Connection->GetCirculationParameters();
    // The institution comes from the item's location, not from the status's own, and narrows the
    // status list below.
    const int32_t institution = parameters.GetInstitutionOfLocation(ItemLocation);

    // The institution's special statuses, each with its own code.
    const bool autoDeny = TAutoDenyLoanPageFlag::IsSet(Connection);
    // -1 means no filtering. With the switch on and both loan filters set, LoanFilterA wins and
    // column 4 is read; with the switch off neither filter counts.
    const int filterColumn = autoDeny && LoanFilterA ? 4 : autoDeny && LoanFilterB ? 5 : -1;
    TNumberedNames statuses;
    if (auto table = Connection->GetConfigurationParameter(pkGeneral, kSpecialStatuses)) {
        for (int row = 0; row < table->GetCount(); ++row) {
            // The try stands inside the loop, so one bad row is dropped and the rows after it are
            // still read.
            try {
                if (table->GetValue({row, 2}).AsInteger() != institution) continue;
                const int32_t code = table->GetValue({row, 0}).AsInteger();
                if (!TCirculationParameters::IsAssignableStatus(code)) continue;
                // While a filter is active, code 5710 is left out whatever its row says, and so is
                // a row whose filter column is true.
                if (filterColumn >= 0 && (code == kWithdrawnStatus || table->GetValue({row, filterColumn}).AsBoolean()))
                    continue;
                statuses.emplace_back(table->GetValue({row, 1}).AsString(), code);
            } catch (const std::exception&) {
                // a row that does not convert is no status
            }
        }
    }
    // Sorting has to happen before the names and codes are split below; sorting the combo box
    // afterwards would pair names with wrong codes.
    SortByName(statuses);
    for (const auto& [name, code] : statuses) {
        StatusCombo->GetItems().Add(name);
        statusCodes_.push_back(code);
    }

    TNumberedNames locations;
    // A consortium offers the accessible locations of this one institution; otherwise the complete
    // location list is taken as it is.
    if (Connection->GetGeneralParameters().IsConsortium()) {
        TConsortiumLocationManager manager(Connection);
        for (const ILocationPtr& location : ListItems<ILocation>(manager.GetAccessibleLocations()))
            if (location->GetInstitutionId() == institution) locations.emplace_back(location->GetName(), location->GetId());
    } else {
        for (const TCodedName& entry : parameters.GetLocationNames()) locations.emplace_back(entry.Name, entry.Code);
    }
    SortByName(locations);
    for (const auto& [name, number] : locations) {
        LocationCombo->GetItems().Add(name);
        locationNumbers_.push_back(number);
    }
}

void TEditItemStatusForm::ShowStatus()
{
    // Both selections are cleared first, so a value missing from its list shows as no selection,
    // which ShowModal and Validate test for.
    StatusCombo->SetItemIndex(-1);
    LocationCombo->SetItemIndex(-1);
    if (!status_) return;
    const auto code = std::find(statusCodes_.begin(), statusCodes_.end(), status_->GetCode());
    // The distance from the start is the list index: with codes {12, 7, 30} a status of code 7
    // selects entry 1.
    if (code != statusCodes_.end()) StatusCombo->SetItemIndex(static_cast<int>(code - statusCodes_.begin()));
    const auto location = std::find(locationNumbers_.begin(), locationNumbers_.end(), status_->GetLocation());
    if (location != locationNumbers_.end())
        LocationCombo->SetItemIndex(static_cast<int>(location - locationNumbers_.begin()));
}

TModalResult TEditItemStatusForm::ShowModal()
{
    if (!status_) throw Exception("EditItemStatusForm: cannot activate without a valid status object.");
    // The warning does not stop the dialog; it opens with no status selected, and Validate then
    // insists on a choice.
    if (!addMode_ && StatusCombo->GetItemIndex() < 0)
        MessageDlg(StatusFormText("UnknownStatus",
                                  "This status is not in the list of valid statuses.  \r\n"
                                  " If you edit it, you must choose a new status."),
                   TMsgDlgType::mtWarning, mbOK);
    if (LoansHelp) StatusCombo->SetHelpContext(kLoansHelpContext);
    return TForm::ShowModal();
}

bool TEditItemStatusForm::Validate()
{
    const int status = StatusCombo->GetItemIndex();
    // The upper bound matters as much as the lower one, since OKBtnClick uses the index on the
    // vector without a further check.
    if (status < 0 || status >= static_cast<int>(statusCodes_.size())) {
        MessageDlg(StatusFormText("ValidateStatusFailure", "You must select a status from the list."),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    const int location = LocationCombo->GetItemIndex();
    if (location < 0 || location >= static_cast<int>(locationNumbers_.size())) {
        MessageDlg(StatusFormText("ValidateLocationFailure", "You must select a location from the location list."),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

void TEditItemStatusForm::OKBtnClick()
{
    // Without a connection there is nothing to choose from.
    if (!Connection || !status_) return;
    if (!Validate()) return;
    // Both values are written after both were validated, so the status is never left with a new
    // code and an old location.
    status_->SetCode(statusCodes_[StatusCombo->GetItemIndex()]);
    status_->SetLocation(locationNumbers_[LocationCombo->GetItemIndex()]);
    SetModalResult(mrOk);
}

}  // namespace halvex
