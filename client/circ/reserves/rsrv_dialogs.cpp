/*
 * Runs the modal dialog for a course header, the dialog for reserve items, and the requests that
 * send both to the server. CreateReserveList fills a shared pending header through the list dialog
 * and passes it to a new reserves window, which sends it. The item dialog has one set of controls
 * for three modes: SetMode fills them, ValidateInput checks them and WriteEntry copies them into
 * an entry. In mode 0 that entry goes out through TAddReserveItemCommand and the dialog stays
 * open; in the other modes it is the caller's own entry. Two pieces of state outlive a call: the
 * pending header and the pointer to the open add dialog.
 */
#include "client/circ/reserves/rsrv_dialogs.h"

#include <map>

#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// Returns a reference to the owning pointer itself, so callers can fill, replace or reset the one
// pending header. It starts out null and is built on first use.
std::unique_ptr<TXarReserveReqListData>& PendingHeader()
{
    static std::unique_ptr<TXarReserveReqListData> header;
    return header;
}

// The one add dialog that ShowAddReserveItem reuses. It does not own the form; the form's
// destructor sets it back to null.
TCircRsrvItemForm* gAddItem = nullptr;

const std::map<std::string, std::string>& ItemTexts()
{
    static const std::map<std::string, std::string> texts{
        {"CreateReserveItem", "Create Reserve Item"},
        {"ModifyReserveItem", "Modify Reserve Item"},
        {"InvalidItemClass", "Need to select a valid item class"},
        {"InvalidLocation", "Need to select a valid location"},
        {"PastStartEndDates", "You have specified start and end dates that have already elapsed.  Would you like to "
                              "continue and add the new item as an Archived item?"},
        {"InvalidActivePeriod", "Sorry, the Active Period begin date must occur on or before the end date."},
    };
    return texts;
}

// Null without a connection, so every caller has to test the result before using it.
TCirculationParameters* ParametersOf(TConnection* connection)
{
    return connection ? &connection->GetCirculationParameters() : nullptr;
}

// The reserve defaults (item class and location, the period) and the item
// classes' names: asked of the server when the connection has not got them,
// the parameters read again once they are in.
void RequestReserveParameters(TConnection* connection)
{
    if (!connection) return;
    // The first number that is missing triggers one Reload and ends the loop, so the parameters
    // are reloaded at most once per call. When all three are present nothing is reloaded.
    for (int32_t number : {2000, 2001, 2999})
        if (!connection->GetConfigurationParameter(pkCirculation, number)) {
            connection->GetCirculationParameters().Reload();
            return;
        }
}

}  // namespace

// ------------------------------------------------------------ list dialog

TCircRsrvAddForm::TCircRsrvAddForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircRsrvAddForm");
    SetCaption("Create Reserve List");
    SetPosition(TPosition::poScreenCenter);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    HeaderGroup = NewRequestControl<TGroupBox>(this, "HeaderGroup", "List Info");
    InstructorLabel = NewRequestControl<TLabel>(this, "InstructorLabel", "&Instructor Barcodes:");
    InstructorEdit = new TEdit(this);
    InstructorEdit->SetName("InstructorEdit");
    InstructorEdit->SetMaxLength(50);
    InstructorEdit->SetHelpContext(496);
    InstructorLabel->SetFocusControl(InstructorEdit);
    InstructorListBox = new TListBox(this);
    InstructorListBox->SetName("InstructorListBox");
    InstructorListBox->SetHelpContext(2148);
    InstructorListBox->SetMinSize(200, 70);
    AddButton = NewRequestControl<TButton>(this, "AddButton", "&Add");
    AddButton->SetHelpContext(2147);
    DeleteButton = NewRequestControl<TButton>(this, "DeleteButton", "&Delete");
    DeleteButton->SetHelpContext(2117);
    CourseLabel = NewRequestControl<TLabel>(this, "CourseLabel", "&Course Number:");
    CourseEdit = new TEdit(this);
    CourseEdit->SetName("CourseEdit");
    CourseEdit->SetHelpContext(497);
    CourseLabel->SetFocusControl(CourseEdit);
    SectionLabel = NewRequestControl<TLabel>(this, "SectionLabel", "Course &Section:");
    SectionEdit = new TEdit(this);
    SectionEdit->SetName("SectionEdit");
    SectionEdit->SetHelpContext(498);
    SectionLabel->SetFocusControl(SectionEdit);
    TitleLabel = NewRequestControl<TLabel>(this, "TitleLabel", "Course &Title:");
    TitleEdit = new TEdit(this);
    TitleEdit->SetName("TitleEdit");
    TitleEdit->SetHelpContext(499);
    TitleLabel->SetFocusControl(TitleEdit);
    OKBtn = NewRequestControl<TButton>(this, "OKBtn", "OK");
    OKBtn->SetHelpContext(543);
    // Stays off until UpdateOK finds a course number, a title and at least one instructor in the
    // list.
    OKBtn->SetEnabled(false);
    CancelBtn = NewRequestControl<TButton>(this, "CancelBtn", "Cancel");
    CancelBtn->SetHelpContext(1002);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    // The section is left out because UpdateOK does not look at it: a list may be created without
    // one.
    for (TEdit* edit : {InstructorEdit, CourseEdit, TitleEdit}) edit->OnChange = [this](TObject*) { UpdateOK(); };
    AddButton->OnClick = [this](TObject* s) { AddButtonClick(s); };
    DeleteButton->OnClick = [this](TObject* s) { DeleteButtonClick(s); };
    OKBtn->OnClick = [this](TObject* s) { OKBtnClick(s); };
    // Enter in the barcode field adds the barcode instead of closing the dialog. Setting the key
    // to 0 marks it as handled, so it is not processed any further.
    InstructorEdit->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        key = 0;
        AddButtonClick(s);
    };
    // The list answers to the keyboard as well: Delete removes the selected barcode, and Enter
    // acts as OK. OKBtnClick tests the button itself, so Enter does nothing while OK is disabled.
    InstructorListBox->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
        if (key == vk::Delete) {
            key = 0;
            DeleteButtonClick(s);
        } else if (key == vk::Return) {
            key = 0;
            OKBtnClick(s);
        }
    };
    // Enter in the course fields is OK.
    for (TEdit* edit : {CourseEdit, SectionEdit, TitleEdit})
        edit->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
            if (key != vk::Return) return;
            key = 0;
            OKBtnClick(s);
        };

    {
        auto& group = HeaderGroup->SetGridLayout();
        group.Add(InstructorLabel, 0, 0);
        group.Add(InstructorEdit, 0, 1);
        group.Add(AddButton, 0, 2);
        group.Add(InstructorListBox, 1, 1);
        group.Add(DeleteButton, 1, 2);
        group.Add(CourseLabel, 2, 0);
        group.Add(CourseEdit, 2, 1, 1, 2);
        group.Add(SectionLabel, 3, 0);
        group.Add(SectionEdit, 3, 1, 1, 2);
        group.Add(TitleLabel, 4, 0);
        group.Add(TitleEdit, 4, 1, 1, 2);
    }
    auto& layout = SetColumnLayout();
    layout.Add(HeaderGroup, 1);
    auto& buttons = layout.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    // A barcode and Enter, then Tab through the course's number, section and title.
    SetTabOrder({InstructorEdit, CourseEdit, SectionEdit, TitleEdit, InstructorListBox, AddButton, DeleteButton,
                 OKBtn, CancelBtn});
    OnShow = [this](TObject*) {
        SetActiveControl(InstructorEdit);
        if (InstructorEdit->CanFocus()) InstructorEdit->SetFocus();
    };
}

// Empties all fields first, then fills them from the header if there is one, so nothing from an
// earlier load remains. Text slots 1, 2 and 3 are the course number, title and section, the same
// numbering SaveHeader writes. A null header gives a blank dialog.
void TCircRsrvAddForm::LoadHeader(const TXarReserveReqListData* header)
{
    if (!header) {
        const std::string caption = GetText("", "FormCaption", "Caption");
        SetCaption(caption.empty() ? "Create Reserve List" : caption);
    }
    for (TEdit* edit : {InstructorEdit, CourseEdit, SectionEdit, TitleEdit}) edit->SetText("");
    InstructorListBox->GetItems().Clear();
    if (header) {
        for (int i = 0; i < header->GetInstructorCount(); ++i) {
            const std::string barcode = TStringWizard::TrimSpaces(header->GetInstructor(i));
            if (!barcode.empty()) InstructorListBox->GetItems().Add(barcode);
        }
        CourseEdit->SetText(header->GetText(1));
        TitleEdit->SetText(header->GetText(2));
        SectionEdit->SetText(header->GetText(3));
    }
    // Takes the first open patron window that has a barcode and then stops. Going through
    // AddButtonClick means a barcode the header already brought in is only selected, not listed
    // twice.
    if (TCIRCRegistryInterface().GetAutoPopulateBarcode())
        for (TForm* form : Screen().GetForms())
            if (auto* patron = dynamic_cast<TCircPatInfoForm*>(form);
                patron && patron->IsOpen() && !patron->GetPatronBarcode().empty()) {
                InstructorEdit->SetText(patron->GetPatronBarcode());
                AddButtonClick(nullptr);
                break;
            }
    UpdateOK();
}

// Replaces the header's instructors with the listed ones. They are cleared first because the
// pending header can be saved more than once, and the barcodes would otherwise pile up. Text still
// in the barcode field but not yet added is not saved.
void TCircRsrvAddForm::SaveHeader(TXarReserveReqListData& header) const
{
    header.ClearInstructors();
    TStrings& rows = InstructorListBox->GetItems();
    for (int i = 0; i < rows.GetCount(); ++i) header.AddInstructor(rows.Get(i));
    header.SetText(1, CourseEdit->GetText());
    header.SetText(2, TitleEdit->GetText());
    header.SetText(3, SectionEdit->GetText());
}

void TCircRsrvAddForm::UpdateOK()
{
    // Counts the listed instructors, not the text in the barcode field: a barcode typed but not
    // added does not enable OK.
    OKBtn->SetEnabled(!CourseEdit->GetText().empty() && !TitleEdit->GetText().empty() &&
                      InstructorListBox->GetItems().GetCount() > 0);
}

// Adds the typed barcode unless the same text is already listed; in that case the existing row is
// selected. With "123" in row 0, typing "123" again gives at = 0, selects that row and adds
// nothing. Empty text is ignored. The field is then emptied for the next barcode.
void TCircRsrvAddForm::AddButtonClick(TObject*)
{
    const std::string text = InstructorEdit->GetText();
    if (text.empty()) return;
    TStrings& rows = InstructorListBox->GetItems();
    int at = -1;
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.Get(i) == text) at = i;
    if (at < 0) at = rows.Add(text);
    InstructorListBox->SetItemIndex(at);
    InstructorEdit->SetText("");
    UpdateOK();
}

// Removes the selected row and keeps a selection, so that several rows can be deleted in
// succession. Of three rows, deleting row 0 selects the new row 0, the one that followed; deleting
// row 2 leaves two rows and selects row 1. Without a valid selection nothing happens.
void TCircRsrvAddForm::DeleteButtonClick(TObject*)
{
    TStrings& rows = InstructorListBox->GetItems();
    const int at = InstructorListBox->GetItemIndex();
    if (at < 0 || at >= rows.GetCount()) return;
    rows.Delete(at);
    if (rows.GetCount() > 0) InstructorListBox->SetItemIndex(at < rows.GetCount() ? at : rows.GetCount() - 1);
    UpdateOK();
}

// The key handlers call this directly, past the button, so the enabled state has to be tested
// here. Setting the modal result ends ShowModal in CreateReserveList, which then saves the fields.
void TCircRsrvAddForm::OKBtnClick(TObject*)
{
    if (!OKBtn->GetEnabled()) return;
    SetModalResult(mrOk);
}

// ------------------------------------------------------------ item dialog

TCircRsrvItemForm::TCircRsrvItemForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircRsrvItemForm");
    SetCaption("Create Reserve Item");
    SetPosition(TPosition::poScreenCenter);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    ItemInfoGroupBox = NewRequestControl<TGroupBox>(this, "ItemInfoGroupBox", "Item Info");
    ItemNumLabel = NewRequestControl<TLabel>(this, "ItemNumLabel", "Item &Barcode:");
    ItemNumEdit = new TEdit(this);
    ItemNumEdit->SetName("ItemNumEdit");
    ItemNumEdit->SetHelpContext(547);
    ItemNumLabel->SetFocusControl(ItemNumEdit);
    ItemLabel = NewRequestControl<TLabel>(this, "ItemLabel", "Item &Class:");
    ItemCombo = new TComboBox(this);
    ItemCombo->SetName("ItemCombo");
    ItemCombo->SetStyle(TComboBoxStyle::csDropDownList);
    ItemCombo->SetHelpContext(548);
    ItemLabel->SetFocusControl(ItemCombo);
    LocationLabel = NewRequestControl<TLabel>(this, "LocationLabel", "Reserve &Location:");
    LocationCombo = new TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(TComboBoxStyle::csDropDownList);
    LocationCombo->SetHelpContext(551);
    LocationLabel->SetFocusControl(LocationCombo);
    PeriodLabel = NewRequestControl<TLabel>(this, "PeriodLabel", "Active &Period:");
    BeginEdit = new TDateTimePicker(this);
    BeginEdit->SetName("BeginEdit");
    PeriodLabel->SetFocusControl(BeginEdit);
    ToLabel = NewRequestControl<TLabel>(this, "ToLabel", "to");
    EndEdit = new TDateTimePicker(this);
    EndEdit->SetName("EndEdit");
    AllowReqCheck = NewRequestControl<TCheckBox>(this, "AllowReqCheck", "&Allow Requests:");
    AllowReqCheck->SetHelpContext(552);
    OKBtn = NewRequestControl<TButton>(this, "OKBtn", "OK");
    OKBtn->SetHelpContext(553);
    OKBtn->SetDefault(true);
    OKBtn->SetEnabled(false);
    CancelBtn = NewRequestControl<TButton>(this, "CancelBtn", "Cancel");
    CancelBtn->SetHelpContext(1002);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    // A modal result only ends a dialog run by ShowModal. In mode 0 the dialog is modeless, so
    // Cancel has to close it explicitly, and OnClose then frees it.
    CancelBtn->OnClick = [this](TObject*) {
        if (mode_ == kCreate) Close();
    };

    // OK follows the barcode field: on with text, off without. SetMode relies on this in modes 0
    // and 1 and overrides it in mode 2, where the field stays empty.
    ItemNumEdit->OnChange = [this](TObject*) { OKBtn->SetEnabled(!ItemNumEdit->GetText().empty()); };
    // Wide enough for the whole date beside mode 2's check box.
    for (TDateTimePicker* picker : {BeginEdit, EndEdit}) picker->SetMinSize(130, 0);
    // Once changed in mode 2 a date counts: its check box shows, ticked.
    for (TDateTimePicker* picker : {BeginEdit, EndEdit})
        picker->OnChange = [this, picker](TObject*) {
            // A check box that already shows is left alone, so a date the user has unticked is not
            // ticked again by this handler.
            if (mode_ == kModifySeveral && !picker->GetShowCheckbox()) {
                picker->SetShowCheckbox(true);
                picker->SetChecked(true);
            }
        };
    OKBtn->OnClick = [this](TObject* s) { OKBtnClick(s); };

    {
        auto& group = ItemInfoGroupBox->SetGridLayout();
        group.Add(ItemNumLabel, 0, 0);
        group.Add(ItemNumEdit, 0, 1, 1, 3);
        group.Add(ItemLabel, 1, 0);
        group.Add(ItemCombo, 1, 1, 1, 3);
        group.Add(LocationLabel, 2, 0);
        group.Add(LocationCombo, 2, 1, 1, 3);
        group.Add(PeriodLabel, 3, 0);
        group.Add(BeginEdit, 3, 1);
        group.Add(ToLabel, 3, 2);
        group.Add(EndEdit, 3, 3);
        group.Add(AllowReqCheck, 4, 0, 1, 2);
    }
    auto& layout = SetColumnLayout();
    layout.Add(ItemInfoGroupBox, 1);
    auto& buttons = layout.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    OnShow = [this](TObject*) {
        // Modes 1 and 2 write their result into the caller's entry, so SetEntry has to be called
        // before the dialog is shown.
        if (mode_ != kCreate && !entry_) throw Exception("Return data is not assigned");
        // The barcode field is disabled in modes 1 and 2 and cannot take the focus there, so the
        // item class comes first.
        TControl* first = mode_ == kCreate ? static_cast<TControl*>(ItemNumEdit) : ItemCombo;
        SetActiveControl(first);
        if (first->CanFocus()) first->SetFocus();
    };
    // The modeless dialog has no caller waiting to release it and frees itself on closing. In
    // modes 1 and 2 the close action is left as it is.
    OnClose = [this](TObject*, TCloseAction& action) {
        if (mode_ == kCreate) action = TCloseAction::caFree;
    };
}

TCircRsrvItemForm::~TCircRsrvItemForm()
{
    // Only the registered dialog clears the pointer: instances used for modes 1 and 2 must not
    // unregister an open add dialog when they go away.
    if (gAddItem == this) gAddItem = nullptr;
}

std::string TCircRsrvItemForm::Text(const std::string& key) const
{
    return RequestWindowText("TCircRsrvItemForm", key, ItemTexts());
}

// Only stores the target; it is read when OK is clicked in mode 0. An open dialog can therefore be
// pointed at another list, and the next barcode goes there.
void TCircRsrvItemForm::SetTarget(TCircReservesForm* window, const std::string& courseId, bool archived)
{
    window_ = window;
    courseId_ = courseId;
    archived_ = archived;
}

// Sets every control up for the mode, starting with the two combo lists, which are emptied and
// filled again. The connection has to be set before this call, or the lists stay empty. In mode 1
// the entry has to be set before it too, because the fields are read from it here.
void TCircRsrvItemForm::SetMode(int mode)
{
    mode_ = mode;
    RequestReserveParameters(Connection);
    TCirculationParameters* parameters = ParametersOf(Connection);
    ItemCombo->GetItems().Clear();
    LocationCombo->GetItems().Clear();
    if (parameters) {
        if (const TParameterStrings* names = parameters->GetReserveItemTypeNames())
            for (const std::string& name : names->ToVector()) ItemCombo->GetItems().Add(name);
        for (const TCodedName& location : parameters->GetLocationNames()) LocationCombo->GetItems().Add(location.Name);
    }
    // The combos hold names while the entries hold codes, so a code is turned into its name first
    // and then looked up. An empty name means no selection.
    const auto choose = [](TComboBox* combo, const std::string& name) {
        combo->SetItemIndex(name.empty() ? -1 : combo->GetItems().IndexOf(name));
    };
    BeginEdit->SetShowCheckbox(false);
    EndEdit->SetShowCheckbox(false);
    // The grayed state means "leave as it is", which makes sense only when several items are
    // changed at once.
    AllowReqCheck->SetAllowGrayed(mode == kModifySeveral);
    SetCaption(Text(mode == kCreate ? "CreateReserveItem" : "ModifyReserveItem"));
    switch (mode) {
    case kCreate:
        ItemNumEdit->SetText("");
        ItemNumEdit->SetEnabled(true);
        // The item class, location and period start from the reserve defaults. Without parameters
        // both combos have no selection and both dates are today.
        choose(ItemCombo, parameters ? parameters->GetReserveItemTypeName(parameters->GetReserveDefaultItemType()) : "");
        choose(LocationCombo, parameters ? parameters->GetLocationName(parameters->GetReserveDefaultLocation()) : "");
        BeginEdit->SetDate(parameters ? parameters->GetReserveBeginDate() : Date());
        EndEdit->SetDate(parameters ? parameters->GetReserveEndDate() : Date());
        AllowReqCheck->SetChecked(false);
        break;
    case kModifyOne:
        // The barcode identifies the item being changed, so it is shown but cannot be edited.
        // WriteEntry puts the same text back into the entry.
        ItemNumEdit->SetEnabled(false);
        if (entry_) {
            ItemNumEdit->SetText(entry_->GetText(1));
            BeginEdit->SetDate(entry_->GetDate(1));
            EndEdit->SetDate(entry_->GetDate(2));
            AllowReqCheck->SetChecked(entry_->GetFlag(1));
            choose(ItemCombo, parameters ? parameters->GetReserveItemTypeName(entry_->GetField(1)) : "");
            choose(LocationCombo, parameters ? parameters->GetLocationName(entry_->GetField(2)) : "");
        }
        break;
    // Mode 2 starts with everything marked as unchanged: no selection, both dates unticked and the
    // check box grayed. WriteEntry skips whatever is still in that state.
    default:
        ItemNumEdit->SetText("");
        ItemNumEdit->SetEnabled(false);
        BeginEdit->SetDate(Date());
        EndEdit->SetDate(Date());
        BeginEdit->SetShowCheckbox(true);
        BeginEdit->SetChecked(false);
        EndEdit->SetShowCheckbox(true);
        EndEdit->SetChecked(false);
        AllowReqCheck->SetState(TCheckBoxState::cbGrayed);
        ItemCombo->SetItemIndex(-1);
        LocationCombo->SetItemIndex(-1);
        // Has to come after the barcode is emptied above, because that field's change handler
        // turns OK off when there is no text.
        OKBtn->SetEnabled(true);
        break;
    }
}

// Reports the first problem found, moves the focus to the control concerned and returns false. A
// period that begins and ends on the same day is accepted. The item class and location are
// required only in mode 0; in the other modes an empty selection leaves the entry's value
// unchanged.
bool TCircRsrvItemForm::ValidateInput()
{
    if (EndEdit->GetDate() < BeginEdit->GetDate()) {
        MessageDlg(Text("InvalidActivePeriod"), TMsgDlgType::mtError, mbOK);
        if (BeginEdit->CanFocus()) BeginEdit->SetFocus();
        return false;
    }
    if (mode_ == kCreate && ItemCombo->GetItemIndex() < 0) {
        MessageDlg(Text("InvalidItemClass"), TMsgDlgType::mtError, mbOK);
        if (ItemCombo->CanFocus()) ItemCombo->SetFocus();
        return false;
    }
    if (mode_ == kCreate && LocationCombo->GetItemIndex() < 0) {
        MessageDlg(Text("InvalidLocation"), TMsgDlgType::mtError, mbOK);
        if (LocationCombo->CanFocus()) LocationCombo->SetFocus();
        return false;
    }
    return true;
}

// Copies the controls into the entry: text 1 is the barcode, dates 1 and 2 the period, flag 1
// whether requests are allowed, field 1 the item class and field 2 the location. Modes 0 and 1
// write barcode, dates and flag unconditionally. In mode 2, with only the end date ticked and a
// location chosen, just date 2 and field 2 are written.
void TCircRsrvItemForm::WriteEntry(TXarReserveReqItemData& entry) const
{
    TCirculationParameters* parameters = ParametersOf(Connection);
    const bool all = mode_ != kModifySeveral;
    if (mode_ != kModifySeveral) entry.SetText(1, ItemNumEdit->GetText());
    if (all || BeginEdit->GetChecked()) entry.SetDate(1, BeginEdit->GetDate());
    if (all || EndEdit->GetChecked()) entry.SetDate(2, EndEdit->GetDate());
    if (all || AllowReqCheck->GetState() != TCheckBoxState::cbGrayed)
        entry.SetFlag(1, AllowReqCheck->GetState() == TCheckBoxState::cbChecked);
    // Turns the selected name back into its code, the reverse of what SetMode does. Without
    // parameters the code is -1.
    if (ItemCombo->GetItemIndex() >= 0)
        entry.SetField(1, parameters ? parameters->GetReserveItemTypeCode(ItemCombo->GetText()) : -1);
    if (LocationCombo->GetItemIndex() >= 0) {
        const int32_t number = parameters ? parameters->GetLocationNumber(LocationCombo->GetText()) : -1;
        // A location number of 0 or less is stored as -1, so the entry holds either a positive
        // number or -1.
        entry.SetField(2, number > 0 ? number : -1);
    }
}

// Modes 1 and 2 fill the caller's entry and end the dialog; mode 0 sends a new entry and stays
// open. The caller's entry is written only here, so cancelling leaves it untouched.
void TCircRsrvItemForm::OKBtnClick(TObject*)
{
    if (!OKBtn->GetEnabled()) return;
    if (!ValidateInput()) return;
    // Asks only when both dates lie before today: a period from yesterday to today passes without
    // a question. Any answer but Yes returns to the dialog with its fields intact.
    if (mode_ == kCreate && BeginEdit->GetDate() < Date() && EndEdit->GetDate() < Date() &&
        MessageDlg(Text("PastStartEndDates"), TMsgDlgType::mtWarning, mbYes | mbCancel) != mrYes)
        return;
    if (mode_ != kCreate) {
        if (entry_) WriteEntry(*entry_);
        SetModalResult(mrOk);
        return;
    }
    TXarReserveReqItemData entry;
    WriteEntry(entry);
    TAddReserveItemCommand(courseId_, window_, archived_).Execute(entry);
    // Ready for the next barcode.
    ItemNumEdit->SetEnabled(true);
    // Only the barcode is emptied. The item class, location, period and check box stay, so a run
    // of items with the same settings needs one barcode each. Execute shows its own error message,
    // so this step follows a failed send as well.
    ItemNumEdit->SetText("");
    if (ItemNumEdit->CanFocus()) ItemNumEdit->SetFocus();
}

TCircRsrvItemForm* CurrentAddReserveItemForm() { return gAddItem; }

// Makes the dialog if none is open; otherwise reuses it. A dialog already in mode 0 keeps its item
// class, location and period and loses only the barcode. The window must not be null, since a new
// dialog takes its owner and connection from it.
TCircRsrvItemForm* ShowAddReserveItem(TCircReservesForm* window, const std::string& courseId, bool archived)
{
    TCircRsrvItemForm* form = gAddItem;
    if (!form) {
        form = Create<TCircRsrvItemForm>(window);
        // Comes before SetMode, which reads the parameters through the connection.
        form->SetConnection(window->GetConnection());
        gAddItem = form;
        form->SetMode(TCircRsrvItemForm::kCreate);
    } else if (form->GetMode() != TCircRsrvItemForm::kCreate) {
        form->SetMode(TCircRsrvItemForm::kCreate);
    } else {
        form->ItemNumEdit->SetText("");
        form->ItemNumEdit->SetEnabled(true);
    }
    form->SetTarget(window, courseId, archived);
    form->Show();
    form->BringToFront();
    return form;
}

// ------------------------------------------------------------ add command

TAddReserveItemCommand::TAddReserveItemCommand(const std::string& courseId, TCircReservesForm* window, bool archived)
    : courseId_(courseId), window_(window), archived_(archived)
{
}

// Sends the request and waits for the reply. A null window or a missing connection is raised as an
// exception and ends, like other errors, in a message box, so the caller gets no result to test.
void TAddReserveItemCommand::Execute(const TXarReserveReqItemData& entry)
{
    try {
        TConnection* connection = window_ ? window_->GetConnection() : nullptr;
        if (!connection) throw Exception("no connection");
        TXarReserveRequest request(connection);
        request.SetField(1, 127);
        request.SetText(1, entry.GetText(1));
        request.SetFlag(1, archived_);
        request.SetField(2, 6);
        request.SetText(2, courseId_);
        request.SetItem(&entry);
        // The window gets the entry before the request goes out, so it already has it when
        // UseCommandResults handles the reply.
        window_->KeepItemEntry(entry);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // A reply of another type is passed over without a message. The reply is owned here and
        // destroyed at the end of the block, so the window may use the reference only during the
        // call.
        if (auto* response = dynamic_cast<TXarReserveResponse*>(reply.get())) window_->UseCommandResults(*response);
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// ------------------------------------------------------------ create

TXarReserveReqListData* PendingReserveHeader() { return PendingHeader().get(); }
// Destroys the header, so a pointer obtained earlier from PendingReserveHeader must not be used
// afterwards.
void DropPendingReserveHeader() { PendingHeader().reset(); }

// Runs the list dialog modally, then sends the create request through a new reserves window.
// Cancelling drops the pending header, so the next call starts blank. After OK the header stays
// pending when this function returns, and DropPendingReserveHeader has to be called to clear it.
void CreateReserveList(TConnection* connection)
{
    if (!connection) return;
    try {
        // A header still pending is reused, which brings back what was typed before; a new one is
        // made only when there is none.
        if (!PendingHeader()) PendingHeader() = std::make_unique<TXarReserveReqListData>();
        auto* dialog = Create<TCircRsrvAddForm>(&Application());
        dialog->SetConnection(connection);
        // The null call is there for the caption, which LoadHeader resets only without a header.
        // The second call empties the fields again and fills them from the pending header.
        dialog->LoadHeader(nullptr);
        dialog->LoadHeader(PendingHeader().get());
        const TModalResult answer = dialog->ShowModal();
        // The fields are read while the dialog still exists, so this has to come before Release.
        if (answer == mrOk) dialog->SaveHeader(*PendingHeader());
        dialog->Release();
        if (answer != mrOk) {
            DropPendingReserveHeader();
            return;
        }
        auto* window = Create<TCircReservesForm>(&Application());
        window->SetConnection(connection);
        TXarReserveRequest request(connection);
        request.SetField(1, 210);
        request.SetText(1, PendingHeader()->GetText(1));
        request.SetFlag(1, false);
        // Field 2 carries the function: 1 creates a list here, where the add command sends 6 for
        // an item.
        request.SetField(2, 1);
        request.SetText(2, "N/A");
        request.SetCourse(PendingHeader().get());
        window->SendReserveRequest(request);
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

}  // namespace halvex
