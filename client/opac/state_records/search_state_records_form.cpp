/*
 * Builds the search dialog, turns its checked criteria into a TSearchByState and passes the
 * finished search on to the results window. The constructor ties each checkbox to the input beside
 * it, and the click handlers keep System ID apart from criteria it excludes. FillStates keeps
 * stateNumbers_ in step with the entries of StateCombo, so that a combo index can be turned back
 * into a state number. SearchButtonClick checks the input, stores the criteria in parameters_ and
 * starts the search. The reply arrives in ReceiveSearch, which needs parameters_ still set to open
 * the results, then gives the search away and releases the window.
 */
#include "client/opac/state_records/search_state_records_form.h"

#include <cmath>

#include "client/shell/module_actions.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/state_records/view_state_records_form.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

constexpr const char* kMissingField = "All selected search options must have a corresponding value.";
constexpr const char* kInvalidStates = "Invalid state permission values.  Please report this error.";
constexpr int kStatesParameter = 14;

// Strips blanks and line breaks at both ends and keeps inner ones: " 900003 " gives "900003". Text
// made of blanks only gives "", which SearchButtonClick relies on to treat it as a missing value.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Has to come before the substr below, which would throw std::out_of_range when started at
    // npos.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

ui::TCheckBox* NewCheckBox(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* box = new ui::TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

// The edit starts disabled; the click handler of its checkbox enables it.
ui::TEdit* NewEdit(ui::TComponent* owner, const char* name)
{
    auto* edit = new ui::TEdit(owner);
    edit->SetName(name);
    edit->SetEnabled(false);
    return edit;
}

}  // namespace

TOPACSearchStateRecordsForm::TOPACSearchStateRecordsForm(ui::TComponent* owner, TConnection* connection)
    : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("OPACSearchStateRecordsForm");
    SetCaption("Search by State");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    // Closing frees the window, so no pointer to it may be used after Close.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };

    RecordTypeLabel = new TLabel(this);
    RecordTypeLabel->SetName("RecordTypeLabel");
    RecordTypeLabel->SetCaption("Find records of type:");
    RecordTypeCombo = new TComboBox(this);
    RecordTypeCombo->SetName("RecordTypeCombo");
    RecordTypeCombo->SetStyle(TComboBoxStyle::csDropDownList);
    StateCheckbox = NewCheckBox(this, "StateCheckbox", "In state:");
    StateCombo = new TComboBox(this);
    StateCombo->SetName("StateCombo");
    StateCombo->SetStyle(TComboBoxStyle::csDropDownList);
    StateCombo->SetEnabled(false);
    SystemIDCheckbox = NewCheckBox(this, "SystemIDCheckbox", "System ID:");
    SystemIDEdit = NewEdit(this, "SystemIDEdit");
    BibLevelCheckbox = NewCheckBox(this, "BibLevelCheckbox", "With a bib level in:");
    BibLevelEdit = NewEdit(this, "BibLevelEdit");
    TypeCheckbox = NewCheckBox(this, "TypeCheckbox", "With a type in:");
    TypeEdit = NewEdit(this, "TypeEdit");
    UserCheckbox = NewCheckBox(this, "UserCheckbox", "Cataloged by user:");
    UserEdit = NewEdit(this, "UserEdit");
    ImportedFromFileCheckBox = NewCheckBox(this, "ImportedFromFileCheckBox", "Imported from file:");
    ImportedFromFileEdit = NewEdit(this, "ImportedFromFileEdit");
    ValidationCheckBox = NewCheckBox(this, "ValidationCheckBox", "Validation Rule Number:");
    ValidationEdit = NewEdit(this, "ValidationEdit");
    StartDateCheckBox = NewCheckBox(this, "StartDateCheckBox", "Cataloged on or after:");
    StartDateTimePicker = new TDateTimePicker(this);
    StartDateTimePicker->SetName("StartDateTimePicker");
    EndDateCheckBox = NewCheckBox(this, "EndDateCheckBox", "Cataloged on or before:");
    EndDateTimePicker = new TDateTimePicker(this);
    EndDateTimePicker->SetName("EndDateTimePicker");
    SearchButton = new TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("Search");
    SearchButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);

    auto& grid = SetGridLayout();
    grid.Add(RecordTypeLabel, 0, 0);
    grid.Add(RecordTypeCombo, 0, 1);
    // Row 0 holds the record type, so the nine pairs fill rows 1 to 9 and the buttons land in row
    // 10.
    int row = 1;
    for (auto [box, input] : std::initializer_list<std::pair<TControl*, TControl*>>{
             {StateCheckbox, StateCombo},
             {SystemIDCheckbox, SystemIDEdit},
             {BibLevelCheckbox, BibLevelEdit},
             {TypeCheckbox, TypeEdit},
             {UserCheckbox, UserEdit},
             {ImportedFromFileCheckBox, ImportedFromFileEdit},
             {ValidationCheckBox, ValidationEdit},
             {StartDateCheckBox, StartDateTimePicker},
             {EndDateCheckBox, EndDateTimePicker}}) {
        grid.Add(box, row, 0);
        grid.Add(input, row, 1);
        ++row;
    }
    auto& buttons = grid.AddRow(row, 0, 1, 2);
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(CancelButton);
    grid.SetColumnStretch(1, 1);

    StateCheckbox->OnClick = [this](TObject*) { StateCheckboxClick(); };
    SystemIDCheckbox->OnClick = [this](TObject*) { SystemIDCheckboxClick(); };
    // The handler captures box by value, because the loop variable is gone by the time a click
    // arrives.
    for (TCheckBox* box : {BibLevelCheckbox, TypeCheckbox, UserCheckbox})
        box->OnClick = [this, box](TObject*) { CriterionCheckboxClick(box); };
    ImportedFromFileCheckBox->OnClick = [this](TObject*) {
        ImportedFromFileEdit->SetEnabled(ImportedFromFileCheckBox->GetChecked());
    };
    ValidationCheckBox->OnClick = [this](TObject*) { ValidationEdit->SetEnabled(ValidationCheckBox->GetChecked()); };
    StartDateCheckBox->OnClick = [this](TObject*) { DateBoxClick(); };
    EndDateCheckBox->OnClick = [this](TObject*) { DateBoxClick(); };
    StartDateTimePicker->OnChange = [this](TObject*) { StartDateChange(); };
    EndDateTimePicker->OnChange = [this](TObject*) { EndDateChange(); };
    // Lets only digits and backspace through; a key set to 0 is dropped.
    ValidationEdit->OnKeyPress = [](TObject*, char32_t& key) {
        if ((key >= U'0' && key <= U'9') || key == U'\b') return;
        key = 0;
    };
    SearchButton->OnClick = [this](TObject*) { SearchButtonClick(); };
    CancelButton->OnClick = [this](TObject*) { Close(); };

    // Must precede FillStates, which reads the states through GetConnection. With a null
    // connection the state list stays empty and Search returns without sending.
    SetConnection(connection);
    // The entries follow the order of kStateRecordTypes, because SearchButtonClick uses the item
    // index to pick the code: index 2, "Holdings", sends "104". Sorting the combo would send wrong
    // codes.
    for (const TStateRecordType& type : kStateRecordTypes) RecordTypeCombo->GetItems().Add(type.Name);
    RecordTypeCombo->SetItemIndex(0);
    FillStates();
    // The time of day is the fraction of a TDateTime, so floor leaves the bare day. Both pickers
    // start on the same value and neither counts as later than the other.
    const TDateTime today = std::floor(Now());
    StartDateTimePicker->SetDate(today);
    EndDateTimePicker->SetDate(today);
    StartDateTimePicker->SetEnabled(false);
    EndDateTimePicker->SetEnabled(false);
    SetActiveControl(RecordTypeCombo);
}

TOPACSearchStateRecordsForm::~TOPACSearchStateRecordsForm() = default;

// Each row of the table gives the state number in column 0, the right in column 1 and the name in
// column 2. A repeated call rebuilds the list from the table already held.
void TOPACSearchStateRecordsForm::FillStates()
{
    // Asks for the parameter once per window. A null result counts as loaded too, while a call
    // without a connection leaves the flag unset, so that a later call can still load the states.
    if (!statesLoaded_ && GetConnection()) {
        states_ = GetConnection()->GetConfigurationParameter(pkGeneral, kStatesParameter);
        statesLoaded_ = true;
    }
    // Both lists are cleared and filled together: entry n of StateCombo must belong to
    // stateNumbers_[n].
    StateCombo->GetItems().Clear();
    stateNumbers_.clear();
    bool malformed = false;
    for (int row = 0; states_ && row < states_->GetCount(); ++row) {
        const TParameterValue number = states_->GetValue({row, 0});
        const TParameterValue right = states_->GetValue({row, 1});
        // A malformed row is skipped and the rest are still offered. The message waits until after
        // the loop, so many bad rows give one message.
        if (!number.IsInteger() || !right.IsInteger()) {
            malformed = true;
            continue;
        }
        // State 3 with right 1 is offered; state 3 with right 0 and state 0 with right 2 are not.
        if (right.AsInteger() < 1 || number.AsInteger() == 0) continue;
        StateCombo->GetItems().Add(states_->GetValue({row, 2}).AsString());
        stateNumbers_.push_back(number.AsInteger());
    }
    if (malformed) ui::MessageDlg(kInvalidStates, ui::TMsgDlgType::mtError, ui::mbOK);
    // Without any state to offer the checkbox is disabled too, so the user cannot pick a criterion
    // that has no value.
    const bool any = !stateNumbers_.empty();
    StateCheckbox->SetEnabled(any);
    if (!any) StateCombo->SetEnabled(false);
    StateCombo->SetItemIndex(-1);
}

// Changing a box from code runs its click handler as a user's click does. Writing only on a real
// change keeps handlers that uncheck each other's boxes from causing needless rounds.
void TOPACSearchStateRecordsForm::SetChecked(ui::TCheckBox* box, bool checked)
{
    if (box->GetChecked() != checked) box->SetChecked(checked);
}

void TOPACSearchStateRecordsForm::StateCheckboxClick()
{
    const bool on = StateCheckbox->GetChecked();
    StateCombo->SetEnabled(on);
    // Checking the box selects the first state at once, so the criterion has a value without a
    // further choice; unchecking clears the selection.
    StateCombo->SetItemIndex(on && !stateNumbers_.empty() ? 0 : -1);
    if (on) SetChecked(SystemIDCheckbox, false);
}

void TOPACSearchStateRecordsForm::SystemIDCheckboxClick()
{
    const bool on = SystemIDCheckbox->GetChecked();
    SystemIDEdit->SetEnabled(on);
    // This return ends the mutual unchecking. Checking State unchecks System ID, which runs this
    // handler with on false; without the return the loop below would uncheck State again.
    if (!on) return;
    // Each box unchecked here runs its own handler, which also disables its input and, for State,
    // clears the combo.
    for (ui::TCheckBox* box : {StateCheckbox, UserCheckbox, BibLevelCheckbox, TypeCheckbox}) SetChecked(box, false);
}

void TOPACSearchStateRecordsForm::CriterionCheckboxClick(ui::TCheckBox* box)
{
    // Every box other than the first two maps to UserEdit, so a further box wired to this handler
    // needs its own case here.
    ui::TEdit* input = box == BibLevelCheckbox ? BibLevelEdit : box == TypeCheckbox ? TypeEdit : UserEdit;
    input->SetEnabled(box->GetChecked());
    if (box->GetChecked()) SetChecked(SystemIDCheckbox, false);
}

void TOPACSearchStateRecordsForm::DateBoxClick()
{
    // Both pickers are set from both boxes, so the one handler serves whichever box was clicked.
    StartDateTimePicker->SetEnabled(StartDateCheckBox->GetChecked());
    EndDateTimePicker->SetEnabled(EndDateCheckBox->GetChecked());
    if (StartDateCheckBox->GetChecked()) SetChecked(SystemIDCheckbox, false);
}

// Keeps the start from lying after the end by moving the end: with an end of 8 December, a start
// of 10 December makes both the 10th. This also moves a disabled picker.
void TOPACSearchStateRecordsForm::StartDateChange()
{
    if (adjusting_) return;
    // Setting the other picker can run EndDateChange, which returns at once while this flag is
    // set, so the two handlers cannot answer each other.
    adjusting_ = true;
    if (EndDateTimePicker->GetDate() < StartDateTimePicker->GetDate())
        EndDateTimePicker->SetDate(StartDateTimePicker->GetDate());
    adjusting_ = false;
}

void TOPACSearchStateRecordsForm::EndDateChange()
{
    if (adjusting_) return;
    adjusting_ = true;
    // The mirror case moves the start: with a start of 8 December, an end of 5 December makes both
    // the 5th.
    if (StartDateTimePicker->GetDate() > EndDateTimePicker->GetDate())
        StartDateTimePicker->SetDate(EndDateTimePicker->GetDate());
    adjusting_ = false;
}

void TOPACSearchStateRecordsForm::SearchButtonClick()
{
    const std::pair<ui::TCheckBox*, ui::TEdit*> needed[] = {{SystemIDCheckbox, SystemIDEdit},
                                                            {UserCheckbox, UserEdit},
                                                            {BibLevelCheckbox, BibLevelEdit},
                                                            {TypeCheckbox, TypeEdit},
                                                            {ImportedFromFileCheckBox, ImportedFromFileEdit}};
    // Stops at the first missing value, so one message appears however many are empty. parameters_
    // is still untouched here and keeps the criteria of the previous search, if there was one.
    for (const auto& [box, input] : needed) {
        if (box->GetChecked() && Trimmed(input->GetText()).empty()) {
            ui::MessageDlg(kMissingField, ui::TMsgDlgType::mtInformation, ui::mbOK);
            return;
        }
    }
    if (!GetConnection()) return;
    auto parameters = std::make_unique<TSearchByState>();
    const int type = RecordTypeCombo->GetItemIndex();
    // With nothing selected the index is -1 and the first type, "Bib", is used.
    parameters->RecordKey = kStateRecordTypes[type < 0 ? 0 : type].Code;
    // The id goes before the type code: " 900003 " with "Bib" gives the key "900003 101".
    if (SystemIDCheckbox->GetChecked())
        parameters->RecordKey = Trimmed(SystemIDEdit->GetText()) + " " + parameters->RecordKey;
    if (UserCheckbox->GetChecked()) parameters->CatalogedBy = Trimmed(UserEdit->GetText());
    if (BibLevelCheckbox->GetChecked()) parameters->BibLevels = Trimmed(BibLevelEdit->GetText());
    if (TypeCheckbox->GetChecked()) parameters->RecordTypes = Trimmed(TypeEdit->GetText());
    if (ImportedFromFileCheckBox->GetChecked()) parameters->ImportedFromFile = Trimmed(ImportedFromFileEdit->GetText());
    if (ValidationCheckBox->GetChecked()) parameters->ValidationRule = Trimmed(ValidationEdit->GetText());
    if (StateCheckbox->GetChecked()) {
        const int index = StateCombo->GetItemIndex();
        // The range check turns a missing selection into -1, which means that no state is sent.
        parameters->State = index >= 0 && index < static_cast<int>(stateNumbers_.size())
                                ? stateNumbers_[static_cast<size_t>(index)]
                                : -1;
    }
    // The dates are copied even when their boxes are unchecked; the two flags decide whether they
    // count.
    parameters->HasStartDate = StartDateCheckBox->GetChecked();
    parameters->StartDate = StartDateTimePicker->GetDate();
    parameters->HasEndDate = EndDateCheckBox->GetChecked();
    parameters->EndDate = EndDateTimePicker->GetDate();
    // Stored before Execute, because ReceiveSearch reads parameters_ when the reply comes.
    parameters_ = std::move(parameters);
    parameters_->Execute(
        *GetConnection(),
        [](TObject* target, TObject*, TAPISearch* done) {
            // The handler owns done from here on. A target of another class, or none, cannot take
            // it, so the other branch wraps it in a TAPISearchPtr that releases it at the end of
            // the block.
            if (auto* window = dynamic_cast<TOPACSearchStateRecordsForm*>(target)) {
                window->ReceiveSearch(done);
            } else {
                TAPISearchPtr released(done, ReleaseSearch);
            }
        },
        this);
}

void TOPACSearchStateRecordsForm::ReceiveSearch(TAPISearch* search)
{
    if (!search) return;
    // A search already held in search_ must not be wrapped a second time, or two owners would
    // release it.
    const bool isNew = search != search_.get();
    if (isNew) search_ = TAPISearchPtr(search, ReleaseSearch);
    // After an error the window stays open with its criteria, so the user can change them and
    // search again.
    if (search->ShowErrors() || !isNew || !parameters_) return;
    // The search moves to the results window, which leaves search_ empty; the criteria are still
    // owned here during the call.
    TOPACViewStateRecordsForm::ShowResults(*parameters_, std::move(search_));
    Release();
}

void TOPACSearchStateRecordsForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* response = dynamic_cast<TXarExtendedServicesResponse*>(&pdu)) {
        if (response->GetDiagnosticCount() > 0) {
            // Owned by the application rather than by this form, so the messages can outlast it.
            // All diagnostics of one response share one window, and a response without any shows
            // nothing.
            auto* window = ui::Create<TMsgDispForm>(&ui::Application());
            for (int i = 0; i < response->GetDiagnosticCount(); ++i)
                if (TXarDiagRec* diagnostic = response->GetDiagnostic(i)) window->AddMessage(diagnostic->GetMessage());
            window->Show();
        }
        return;
    }
    ui::MessageDlg("TOPACViewStateRecordsForm: unsupported PDU class " + pdu.ClassName(), ui::TMsgDlgType::mtError,
                   ui::mbOK);
    Close();
}

void RegisterSearchByStateWindow(bool on)
{
    if (!on) {
        RegisterWindowFactory("TOPACSearchStateRecordsForm", nullptr);
        return;
    }
    RegisterWindowFactory("TOPACSearchStateRecordsForm", [](ui::TComponent* owner, const TWindowRequest& request) {
        // The connection named in the request wins; the module's current one is only the fallback.
        TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection();
        return static_cast<ui::TForm*>(ui::Create<TOPACSearchStateRecordsForm>(owner, connection));
    });
}

}  // namespace halvex
