/*
 * Edits the processing settings kept in the circulation registry: forced days, default user and
 * user override. The constructor builds the controls, FormCreate fills them from the registry and
 * the connection's user list, and SaveButtonClick checks the days and writes everything back.
 * ShowTarvikProcessConfig runs these steps in the order they need, with the connection set before
 * FormCreate.
 */
#include "client/circ/offline/tarvik_process_config_form.h"

#include <algorithm>
#include <charconv>

#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/circ_registry.h"

namespace halvex {

using namespace ui;

namespace {

// Nine digits reach 999999999, which still fits the 32-bit day count; ten digits might not.
constexpr int kDaysDigits = 9;

}  // namespace

TTarvikProcessConfigForm::TTarvikProcessConfigForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("TarvikProcessConfigForm");
    SetCaption("Tarvik Process Configuration");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    UserNotFoundWarning = new TMessageString(this, "UserNotFoundWarning",
                                             "The user previously configured can no longer be found on this database.");
    DaysMissingWarning =
        new TMessageString(this, "DaysMissingWarning", "Enter the number of days, or untick Force.");

    ForceGroupBox = new TGroupBox(this);
    ForceGroupBox->SetName("ForceGroupBox");
    ForceGroupBox->SetCaption("   ");
    ForceCheckBox = new TCheckBox(this);
    ForceCheckBox->SetName("ForceCheckBox");
    ForceCheckBox->SetCaption("&Force");
    DaysLabel = new TLabel(this);
    DaysLabel->SetName("DaysLabel");
    DaysLabel->SetCaption("&Days:");
    DaysEdit = new TEdit(this);
    DaysEdit->SetName("DaysEdit");
    DaysEdit->SetMaxLength(kDaysDigits);
    DaysLabel->SetFocusControl(DaysEdit);
    // Days can be edited only under Force. FormCreate sets this state again from the stored value.
    DaysLabel->SetEnabled(false);
    DaysEdit->SetEnabled(false);
    UserLabel = new TLabel(this);
    UserLabel->SetName("UserLabel");
    UserLabel->SetCaption("Default &User:");
    UserComboBox = new TComboBox(this);
    UserComboBox->SetName("UserComboBox");
    UserComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    UserLabel->SetFocusControl(UserComboBox);
    UserOverrideCheckBox = new TCheckBox(this);
    UserOverrideCheckBox->SetName("UserOverrideCheckBox");
    UserOverrideCheckBox->SetCaption("User &Override");
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("&Save");
    SaveButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    // Cancel closes the dialog by its modal result alone. Save has none here, because its input
    // must pass the check first.
    CancelButton->SetModalResult(mrCancel);

    auto& box = ForceGroupBox->SetGridLayout();
    box.Add(ForceCheckBox, 0, 0);
    auto& days = box.AddRow(1, 0);
    days.Add(DaysLabel);
    days.Add(DaysEdit, 1);
    auto& grid = SetGridLayout();
    grid.Add(ForceGroupBox, 0, 0);
    auto& user = grid.AddRow(1, 0);
    user.Add(UserLabel);
    user.Add(UserComboBox, 1);
    grid.Add(UserOverrideCheckBox, 2, 0);
    auto& buttons = grid.AddRow(3, 0);
    buttons.AddStretch(1);
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    grid.SetColumnStretch(0, 1);
    SetWidth(340);
    SetHeight(230);

    ForceCheckBox->OnClick = [this](halvex::TObject*) { ForceCheckBoxClick(); };
    DaysEdit->OnKeyPress = [](halvex::TObject*, char32_t& key) {
        // 8 is the backspace. Setting the key to 0 drops the keystroke, so letters, signs and
        // blanks cannot be typed.
        if (key != 8 && (key < U'0' || key > U'9')) key = 0;
    };
    SaveButton->OnClick = [this](halvex::TObject*) {
        // After a refused save no modal result is set, so the dialog stays open for a correction.
        if (SaveButtonClick()) SetModalResult(mrOk);
    };
    OnShow = [this](halvex::TObject*) {
        // FormCreate finds the missing user before the window is visible, so the warning waits in
        // this flag until the form is shown. It is cleared before the message, which therefore
        // appears once.
        if (userMissing_) {
            userMissing_ = false;
            MessageDlg(GetFormMessage(this, UserNotFoundWarning), TMsgDlgType::mtWarning, mbOK);
        }
    };
}

void TTarvikProcessConfigForm::FormCreate()
{
    const TCIRCRegistryInterface circ;
    ForceCheckBox->SetChecked(circ.GetTarvikForce());
    // Called directly so that the days field matches the box whatever its stored state was.
    ForceCheckBoxClick();
    // Kept beside the edit field, because saving without Force stores this number and ignores the
    // field.
    days_ = circ.GetTarvikDays();
    DaysEdit->SetText(std::to_string(days_));
    UserComboBox->GetItems().Clear();
    // userNumbers_ runs parallel to the items of the combo box: the number at an index belongs to
    // the name at that index. Both are emptied and filled together.
    userNumbers_.clear();
    if (Connection) {
        const TUserParamList users(Connection);
        std::vector<std::pair<std::string, std::int32_t>> names;
        for (int i = 0; i < users.GetCount(); ++i)
            names.emplace_back(users.GetUser(i).GetDisplayName(), users.GetUser(i).UserNumber);
        // Pairs sort by name and then by number, so users with the same name stand in the order of
        // their numbers.
        std::stable_sort(names.begin(), names.end());
        for (const auto& [name, number] : names) {
            UserComboBox->GetItems().Add(name);
            userNumbers_.push_back(number);
        }
        const std::string wanted = users.GetUserDisplayName(circ.GetTarvikUser());
        const int at = UserComboBox->GetItems().IndexOf(wanted);
        UserComboBox->SetItemIndex(at);
        // A name that is not in the list gives -1, which leaves the box without a selection and
        // raises the warning on show.
        userMissing_ = at < 0;
    } else {
        // Without a connection there are no names to offer. The rest of the form still works, and
        // saving leaves the stored user as it is.
        UserComboBox->SetEnabled(false);
        UserLabel->SetEnabled(false);
    }
    UserOverrideCheckBox->SetChecked(circ.GetTarvikUserOverride());
}

void TTarvikProcessConfigForm::ForceCheckBoxClick()
{
    const bool force = ForceCheckBox->GetChecked();
    DaysEdit->SetEnabled(force);
    DaysLabel->SetEnabled(force);
}

bool TTarvikProcessConfigForm::SaveButtonClick()
{
    const bool force = ForceCheckBox->GetChecked();
    // Starts from the stored days, so saving without Force writes them back unchanged.
    std::int32_t days = days_;
    if (force) {
        const std::string text = DaysEdit->GetText();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
        // The whole text must be a number that fits: "14" passes, while an empty field fails, and
        // so does "14x", where parsing stops before the end.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            MessageDlg(GetFormMessage(this, DaysMissingWarning), TMsgDlgType::mtWarning, mbOK);
            if (DaysEdit->CanFocus()) DaysEdit->SetFocus();
            return false;
        }
    }
    // Nothing is written before the check has passed, so a refused save leaves every setting
    // untouched.
    TCIRCRegistryInterface circ;
    circ.SetTarvikForce(force);
    circ.SetTarvikDays(days);
    const int index = UserComboBox->GetItemIndex();
    // With nothing selected, as after the missing user warning, the previously stored user number
    // stays.
    if (Connection && index >= 0 && index < static_cast<int>(userNumbers_.size()))
        circ.SetTarvikUser(userNumbers_[static_cast<size_t>(index)]);
    circ.SetTarvikUserOverride(UserOverrideCheckBox->GetChecked());
    return true;
}

void ShowTarvikProcessConfig()
{
    auto* form = Create<TTarvikProcessConfigForm>(&Application());
    TConnectionHandler* handler = GetConnectionHandler();
    // The form also opens without a login, then with a null connection.
    form->SetConnection(handler ? handler->GetCurrentConnection() : nullptr);
    form->FormCreate();
    form->ShowModal();
    // The modal result is not needed, since saving has already written the settings by now.
    TComponent::Free(form);
}

}  // namespace halvex
