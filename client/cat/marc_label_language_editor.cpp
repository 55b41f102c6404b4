/*
 * Keeps a list box and a label set in step while the user adds, renames and deletes label
 * languages. The filling_ flag marks changes the code itself makes to the controls, so that the
 * handlers they may trigger do not take them for user input. A rename goes to the set as it is
 * typed, but the set is sorted and the list refilled when the name field loses focus, and the row
 * is then found again by its text. SetLabels has to come before showing the form, since without a
 * set the list stays empty and the editing handlers return at once.
 */
#include "client/cat/marc_label_language_editor.h"

#include <initializer_list>

#include "client/cat/marc_label_editor.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSection = "TLanguageEditor";

}  // namespace

TLanguageEditor::TLanguageEditor(TComponent* owner) : THalvexForm(owner) {
    SetName("LanguageEditor");
    SetCaption("Edit Languages");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);

    LanguageListBox = new TListBox(this);
    LanguageListBox->SetName("LanguageListBox");
    LanguageListBox->SetHelpContext(617);
    LanguageListLabel = new TLabel(this);
    LanguageListLabel->SetName("LanguageListLabel");
    LanguageListLabel->SetCaption("Language List");
    LanguageListLabel->SetFocusControl(LanguageListBox);
    LanguageNameEdit = new TEdit(this);
    LanguageNameEdit->SetName("LanguageNameEdit");
    LanguageNameEdit->SetHelpContext(618);
    // Nothing is selected yet, so the name field and the Delete button start disabled;
    // ShowSelectedLanguage enables them once a row is chosen.
    LanguageNameEdit->SetEnabled(false);
    LanguageNameLabel = new TLabel(this);
    LanguageNameLabel->SetName("LanguageNameLabel");
    LanguageNameLabel->SetCaption("Language Name");
    LanguageNameLabel->SetFocusControl(LanguageNameEdit);
    DeleteLanguageButton = new TButton(this);
    DeleteLanguageButton->SetName("DeleteLanguageButton");
    DeleteLanguageButton->SetCaption("Delete");
    DeleteLanguageButton->SetHint("Delete Selected Language");
    DeleteLanguageButton->SetHelpContext(616);
    DeleteLanguageButton->SetEnabled(false);
    NewLanguageButton = new TButton(this);
    NewLanguageButton->SetName("NewLanguageButton");
    NewLanguageButton->SetCaption("New");
    NewLanguageButton->SetHint("Create a New Language");
    NewLanguageButton->SetHelpContext(615);
    AddOneLanguageAtATime = new TMessageString(
        this, "AddOneLanguageAtATime",
        "Ovel recommends that the label file be saved after adding each new language.  Saving in this manner will "
        "minimize the processing time to save the label file. Save your changes and continue working by clicking "
        "the Apply button.");

    auto& column = SetColumnLayout();
    column.Add(LanguageListLabel);
    column.Add(LanguageListBox, 1);
    column.Add(LanguageNameLabel);
    column.Add(LanguageNameEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(NewLanguageButton);
    buttons.Add(DeleteLanguageButton);
    LanguageListBox->SetMinSize(220, 200);

    OnShow = [this](TObject*) { FormShow(); };
    OnClose = [this](TObject*, TCloseAction& action) { FormClose(action); };
    // The list reports a changed selection as a click; mouse and keys as the
    // user works it.
    LanguageListBox->OnClick = [this](TObject*) { ShowSelectedLanguage(); };
    LanguageListBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ShowSelectedLanguage(); };
    LanguageListBox->OnKeyUp = [this](TObject*, TKey&, TShiftState) { ShowSelectedLanguage(); };
    LanguageNameEdit->OnChange = [this](TObject*) { LanguageNameEditChange(); };
    LanguageNameEdit->OnExit = [this](TObject*) { LanguageNameExit(); };
    LanguageNameEdit->OnKeyPress = [this](TObject*, char32_t& key) { LanguageNameKeyPress(key); };
    NewLanguageButton->OnClick = [this](TObject*) { NewLanguage(); };
    DeleteLanguageButton->OnClick = [this](TObject*) { DeleteLanguage(); };
}

void TLanguageEditor::BeforeDestruction() {
    // Focus moves while the controls go: their handlers must not run.
    LanguageNameEdit->OnExit = nullptr;
    LanguageNameEdit->OnChange = nullptr;
    THalvexForm::BeforeDestruction();
}

// Rebuilds the rows from the set and restores no selection, so callers that need one select a row
// afterwards.
void TLanguageEditor::FillList() {
    filling_ = true;
    TStrings& items = LanguageListBox->GetItems();
    items.Clear();
    if (labels_) {
        const std::vector<std::string> names = labels_->LanguageNames();
        // Starts at 1 to skip the default language. With the names Default, English and French the
        // rows are English (0) and French (1), so row 1 leads back to language 2.
        for (size_t i = 1; i < names.size(); ++i) items.Add(names[i]);
    }
    filling_ = false;
}

// Scans from the bottom and stops at the first match: if rows 1 and 3 hold the same text, row 3 is
// selected. Without a match the index stays -1, which means no selection.
void TLanguageEditor::SelectLastEntry(const std::string& text) {
    TStrings& items = LanguageListBox->GetItems();
    int found = -1;
    for (int i = items.GetCount() - 1; i >= 0 && found < 0; --i)
        if (items[i] == text) found = i;
    LanguageListBox->SetItemIndex(found);
}

void TLanguageEditor::FormShow() { FillList(); }

void TLanguageEditor::ShowSelectedLanguage() {
    if (filling_) return;
    const int selected = LanguageListBox->GetItemIndex();
    if (selected < 0) return;
    // Without the flag, setting the text would reach LanguageNameEditChange and be handled as a
    // rename.
    filling_ = true;
    LanguageNameEdit->SetText(LanguageListBox->GetItems()[selected]);
    filling_ = false;
    LanguageNameEdit->SetEnabled(true);
    DeleteLanguageButton->SetEnabled(true);
}

void TLanguageEditor::ClearLanguage() {
    filling_ = true;
    LanguageNameEdit->SetText("");
    filling_ = false;
    LanguageNameEdit->SetEnabled(false);
    DeleteLanguageButton->SetEnabled(false);
}

// Carries each change of the text into the list row and the set. It does not sort, so the selected
// row stays where it is while the user types, and it leaves the validity check to
// LanguageNameExit.
void TLanguageEditor::LanguageNameEditChange() {
    if (filling_ || !labels_) return;
    const int selected = LanguageListBox->GetItemIndex();
    if (selected < 0) return;
    const std::string text = LanguageNameEdit->GetText();
    filling_ = true;
    LanguageListBox->GetItems().Put(selected, text);
    filling_ = false;
    labels_->RenameLanguage(selected + 1, text);
}

// Selecting the whole text lets the next key typed replace the refused name.
void TLanguageEditor::Refuse() {
    Beep();
    LanguageNameEdit->SetFocus();
    LanguageNameEdit->SelectAll();
}

void TLanguageEditor::LanguageNameExit() {
    if (!labels_) return;
    const std::string text = LanguageNameEdit->GetText();
    if (!IsValidLabelName(text)) {
        Refuse();
        return;
    }
    // The set is sorted before the refill so that row numbers match set positions again; the old
    // selection is useless after that, hence the search by text.
    labels_->SortLanguages();
    FillList();
    SelectLastEntry(text);
}

void TLanguageEditor::LanguageNameKeyPress(char32_t& key) {
    if (key != U'\r') return;
    // A zero key tells the edit that Enter has been dealt with.
    key = 0;
    if (IsValidLabelName(LanguageNameEdit->GetText())) NewLanguageButton->Click();
    else Refuse();
}

void TLanguageEditor::NewLanguage() {
    if (!labels_) return;
    ShowFormMessage(this, AddOneLanguageAtATime, TMsgDlgType::mtWarning, mbOK);
    labels_->AddLanguage();
    labels_->SortLanguages();
    FillList();
    // The sort may have put the new language in any row, so it is looked up by its name. This
    // relies on the set naming a new language with this same message text.
    SelectLastEntry(Globals().GetUnitMessage("MARCLabels", "NewLanguage", "New Language"));
    ShowSelectedLanguage();
    LanguageNameEdit->SetFocus();
    LanguageNameEdit->SelectAll();
}

void TLanguageEditor::DeleteLanguage() {
    if (!labels_) return;
    const int selected = LanguageListBox->GetItemIndex();
    if (selected < 0) return;
    if (TCatalogingRegistryInterface().GetShowDeleteWarnings()) {
        std::string text = GetText(kSection, "ConfirmDeleteLanguage", "Caption");
        if (text.empty()) text = "Are you sure you want to delete the language?";
        if (MessageDlg(text, TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk) return;
    }
    // The set and the list drop the same position, so the remaining rows still match without a
    // refill.
    labels_->DeleteLanguage(selected + 1);
    TStrings& items = LanguageListBox->GetItems();
    filling_ = true;
    items.Delete(selected);
    filling_ = false;
    const int count = items.GetCount();
    if (count == 0) {
        ClearLanguage();
        return;
    }
    // The row that moves up is selected next, or the new last one. Of three rows, deleting row 1
    // selects row 1 again, while deleting row 2 leaves a count of 2 and selects row 1.
    LanguageListBox->SetItemIndex(selected < count ? selected : count - 1);
    ShowSelectedLanguage();
}

// Compares the rows pair by pair as exact text, so names that differ in case count as different.
bool TLanguageEditor::HasDuplicateNames() const {
    TStrings& items = LanguageListBox->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        for (int j = i + 1; j < items.GetCount(); ++j)
            if (items[i] == items[j]) return true;
    return false;
}

void TLanguageEditor::FormClose(TCloseAction& action) {
    if (!HasDuplicateNames()) return;
    Beep();
    std::string text = GetText(kSection, "DuplicateLanguage", "Caption");
    if (text.empty()) text = "There is a duplicate language in the list. Language names must be unique.";
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
    // caNone cancels the close, so the user stays in the dialog until the names differ.
    action = TCloseAction::caNone;
}

}  // namespace halvex
