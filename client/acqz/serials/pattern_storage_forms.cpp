/*
 * Saves, lists, loads and deletes named serial patterns through modal windows. Each request builds
 * a record manager on the form's connection and gives it the reporter of a new message window,
 * which is shown afterwards only if it collected lines. The load and delete windows share a list
 * whose items carry the records themselves, so a click works on the selected record and not on its
 * name. Execute must fill that list before the window opens, and the buttons act on what it holds.
 */
#include "client/acqz/serials/pattern_storage_forms.h"

#include "client/acqz/shared/acq_form_controls.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/serials/pattern_record.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// The first count code points of the text.
std::string FirstCodePoints(const std::string& text, int count)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut falls
    // only before a lead byte. With count 2, "éab" is C3 A9 61 62: seen is 1 after C3, 2 after 61,
    // and at 62 the first three bytes, "éa", are returned. Shorter text comes back whole.
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == count) return text.substr(0, i);
    }
    return text;
}

// The message window of one request: shown when it holds lines, else freed.
void ShowPatternMessages(TMsgDispForm* messages)
{
    // Has to run after the request, when the lines are in. In the empty case the window is
    // destroyed here and the caller's pointer is dead.
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
}

}  // namespace

void TSerialPatternDisplayVisitor::Visit(TXarRecord* record)
{
    // A null record would also fail the cast and be listed as an error, which is why List drops
    // nulls first. The item carries the record in both cases, so a record of another kind can
    // still be selected and deleted.
    if (auto* pattern = dynamic_cast<TXarSerialPatternRecord*>(record))
        items_.AddObject(pattern->GetName(), record);
    else
        items_.AddObject(kNotAPattern, record);
}

// ---- Save

TSavePatternForm::TSavePatternForm(ui::TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetName("SavePatternForm");
    SetCaption("Save Pattern to Database");
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    SetPosition(ui::TPosition::poOwnerFormCenter);
    SetConnection(connection);
    PatternNameLabel = new ui::TLabel(this);
    PatternNameLabel->SetCaption("Pattern Name:");
    PatternNameEdit = new ui::TEdit(this);
    PatternNameEdit->SetName("PatternNameEdit");
    // SaveButtonClick cuts the name again by code points, so the stored name keeps to the limit
    // whatever unit the edit counts in.
    PatternNameEdit->SetMaxLength(kMaxNameLength);
    PatternNameLabel->SetFocusControl(PatternNameEdit);
    SaveButton = acq_controls::Button(this, "SaveButton", "Save");
    // Save gets no modal result of its own, unlike Cancel: the click must be able to refuse and
    // leave the window open.
    SaveButton->SetDefault(true);
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetModalResult(ui::mrCancel);
    CancelButton->SetCancel(true);
    EnterANameMessageString =
        new TMessageString(this, "EnterANameMessageString", "You must enter a name for the pattern to save it.");
    auto& column = SetColumnLayout();
    column.Add(PatternNameLabel);
    column.Add(PatternNameEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetMinSize(360, 120);
    SetActiveControl(PatternNameEdit);
    // Enter in the name is Save: the default button.
    SaveButton->OnClick = [this](ui::TObject*) { SaveButtonClick(); };
}

int TSavePatternForm::Execute(const std::string& patternText)
{
    // Set before ShowModal, because SaveButtonClick reads it while that call is still running.
    patternText_ = patternText;
    return static_cast<int>(ShowModal());
}

void TSavePatternForm::SaveButtonClick()
{
    const std::string name = FirstCodePoints(PatternNameEdit->GetText(), kMaxNameLength);
    if (name.empty()) {
        ui::MessageDlg(GetFormMessage(this, EnterANameMessageString), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // Without a connection nothing is sent and the window stays open.
    if (!GetConnection()) return;
    TPartialPtr<TXarSerialPatternRecord> record = TXarSerialPatternRecord::Create();
    record->SetName(name);
    record->SetPatternText(patternText_);
    // Created before the manager, which takes its reporter from it.
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kSerialPatternDatabase,
                                 messages->GetReporter());
    const bool saved = manager.InsertRecord(record.get());
    ShowPatternMessages(messages);
    // A refused save keeps the window and its name for another try.
    if (saved) SetModalResult(ui::mrOk);
}

// ---- the list of the load and delete windows

TPatternListForm::TPatternListForm(ui::TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetPosition(ui::TPosition::poOwnerFormCenter);
    SetConnection(connection);
    PatternNameLabel = new ui::TLabel(this);
    PatternNameLabel->SetCaption("Pattern Name:");
    PatternNameListBox = new ui::TListBox(this);
    PatternNameListBox->SetName("PatternNameListBox");
    PatternNameListBox->SetSorted(true);
    PatternNameLabel->SetFocusControl(PatternNameListBox);
    SetMinSize(360, 300);
    SetActiveControl(PatternNameListBox);
}

// Defined here because the header only forward-declares TSimpleRecordManager, and unique_ptr needs
// the complete type to delete it.
TPatternListForm::~TPatternListForm() = default;

// The derived constructors call this last, once their buttons exist. Both handlers keep their own
// copy of run, since the parameter is gone when they fire. The first button gets no modal result,
// so run alone decides whether the window closes.
void TPatternListForm::LayOut(ui::TButton* first, ui::TButton* second, std::function<void()> run)
{
    first->SetDefault(true);
    second->SetModalResult(ui::mrCancel);
    second->SetCancel(true);
    auto& column = SetColumnLayout();
    column.Add(PatternNameLabel);
    column.Add(PatternNameListBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(first);
    buttons.Add(second);
    // Enter in the list is the default button.
    first->OnClick = [run](ui::TObject*) { run(); };
    PatternNameListBox->OnDblClick = [run](ui::TObject*) { run(); };
}

int TPatternListForm::Execute()
{
    // Lists afresh on each call, so a form shown twice does not offer the old records.
    if (!List()) return 0;
    return static_cast<int>(ShowModal());
}

bool TPatternListForm::List()
{
    // Clearing comes before Manager is replaced, so no item still points to a record of the
    // earlier listing when the old manager goes.
    PatternNameListBox->Clear();
    if (!GetConnection()) return false;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    // Must precede ListAll: Visit can take a name only from a record that arrives as
    // TXarSerialPatternRecord.
    RegisterSerialPatternRecordClass();
    // Held by the form, not as a local like the managers for saving and deleting, so it lives on
    // while the items carry the records it listed.
    Manager = std::make_unique<TSimpleRecordManager>(SearchConnectionOf(*GetConnection()), kSerialPatternDatabase,
                                                     messages->GetReporter());
    TSerialPatternDisplayVisitor visitor(PatternNameListBox->GetItems());
    const bool listed = Manager->ListAll([&visitor](TXarRecord* record) {
        if (record) visitor.Visit(record);
    });
    ShowPatternMessages(messages);
    // Selecting the first item lets Enter work at once; an empty or failed listing is left without
    // a selection.
    if (listed && PatternNameListBox->GetItems().GetCount() > 0) PatternNameListBox->SetItemIndex(0);
    return listed;
}

TXarRecord* TPatternListForm::SelectedRecord() const
{
    const int index = PatternNameListBox->GetItemIndex();
    // The list box gives a negative index when nothing is selected, and that must not reach
    // GetObject.
    if (index < 0) return nullptr;
    return dynamic_cast<TXarRecord*>(PatternNameListBox->GetItems().GetObject(index));
}

// ---- Load

TLoadPatternForm::TLoadPatternForm(ui::TComponent* owner, TConnection* connection)
    : TPatternListForm(owner, connection)
{
    SetName("LoadPatternForm");
    SetCaption("Load Pattern from Database");
    LoadButton = acq_controls::Button(this, "LoadButton", "Load");
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    SelectAPatternMessageString =
        new TMessageString(this, "SelectAPatternMessageString", "You must select a pattern in order to load it.");
    LayOut(LoadButton, CancelButton, [this] { LoadButtonClick(); });
}

void TLoadPatternForm::LoadButtonClick()
{
    // Cleared first, so a click that finds no selection cannot leave the text of an earlier load
    // behind.
    patternText_.clear();
    TXarRecord* record = SelectedRecord();
    if (!record) {
        // An empty list offers nothing to select, so the click is then ignored without a message.
        if (PatternNameListBox->GetItems().GetCount() > 0)
            ui::MessageDlg(GetFormMessage(this, SelectAPatternMessageString), ui::TMsgDlgType::mtInformation,
                           ui::mbOK);
        return;
    }
    // A record of another kind gives no pattern, so nothing is added.
    if (auto* pattern = dynamic_cast<TXarSerialPatternRecord*>(record)) patternText_ = pattern->GetPatternText();
    // Also reached for a record of another kind, so mrOk can come with an empty text; callers have
    // to check GetPatternText as well.
    SetModalResult(ui::mrOk);
}

// ---- Delete

TDeletePatternForm::TDeletePatternForm(ui::TComponent* owner, TConnection* connection)
    : TPatternListForm(owner, connection)
{
    SetName("DeletePatternForm");
    SetCaption("Delete Pattern from Database");
    DeleteButton = acq_controls::Button(this, "DeleteButton", "Delete");
    CloseButton = acq_controls::Button(this, "CloseButton", "Close");
    SelectAPatternMessageString =
        new TMessageString(this, "SelectAPatternMessageString", "You must select a pattern in order to delete it.");
    DeleteConfirmation =
        new TMessageString(this, "DeleteConfirmation", "Are you sure you want to delete the selected pattern?");
    LayOut(DeleteButton, CloseButton, [this] { DeleteButtonClick(); });
}

// Sets no modal result on any path, so the window stays open and several patterns can be deleted
// in turn.
void TDeletePatternForm::DeleteButtonClick()
{
    if (PatternNameListBox->GetItems().GetCount() == 0) return;
    // The setting is tested first, so with warnings switched off the question is never asked. Any
    // answer but Yes keeps the record.
    if (TCatalogingRegistryInterface().GetShowDeleteWarnings() &&
        ui::MessageDlg(GetFormMessage(this, DeleteConfirmation), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) !=
            ui::mrYes)
        return;
    TXarRecord* record = SelectedRecord();
    if (!record) {
        ui::MessageDlg(GetFormMessage(this, SelectAPatternMessageString), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (!GetConnection()) return;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kSerialPatternDatabase,
                                 messages->GetReporter());
    const bool deleted = manager.DeleteRecord(record);
    ShowPatternMessages(messages);
    // A refused delete keeps its row, so the list goes on matching the database.
    if (!deleted) return;
    // Read before the row is removed, because the new selection is worked out from the old
    // position.
    const int index = PatternNameListBox->GetItemIndex();
    PatternNameListBox->GetItems().Delete(index);
    const int count = PatternNameListBox->GetItems().GetCount();
    // Moves to the row above the deleted one. Of three rows, deleting index 2 selects 1, and
    // deleting index 0 selects the new row 0; deleting the last remaining row gives -1, no
    // selection.
    PatternNameListBox->SetItemIndex(count == 0 ? -1 : index > 0 ? index - 1 : 0);
}

}  // namespace halvex
