/*
 * Shows the known languages in a list where the selected entries are the enabled ones.
 * FillLanguageList reads the flags from the registry, and SaveSelection writes them back by
 * position, so the list must keep the order of GetLanguageInfos. UpdateOkButton follows each fill
 * and click, and OkButtonClick ends the dialog only after a save.
 */
#include "client/shell/language_picker.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/language_registry.h"

namespace halvex {

using namespace ui;

TLangDispPickForm::TLangDispPickForm(TComponent* owner) : THalvexForm(owner) {
    SetName("LangDispPickForm");
    SetCaption("Available Languages");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    SetHelpContext(1060);

    LanguageList = new TListBox(this);
    LanguageList->SetName("LanguageList");
    LanguageList->SetMultiSelect(true);
    LanguageList->SetExtendedSelect(false);   // a click toggles an entry
    LanguageList->SetHelpContext(1060);
    LanguageLabel = new TLabel(this);
    LanguageLabel->SetName("LanguageLabel");
    LanguageLabel->SetCaption("Languages:");
    LanguageLabel->SetFocusControl(LanguageList);
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetDefault(true);
    OkButton->SetHelpContext(1061);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetHelpContext(1062);
    NeedOneSelected = new TMessageString(this, "NeedOneSelected", "You must have at least one language selected.");

    auto& column = SetColumnLayout();
    column.Add(LanguageLabel);
    column.Add(LanguageList, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkButton);
    buttons.Add(CancelButton);
    LanguageList->SetMinSize(220, 320);

    OnCreate = [this](TObject*) { FormCreate(); };
    OnShow = [this](TObject*) { FormShow(); };
    LanguageList->OnClick = [this](TObject*) { LanguageListClick(); };
    OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
    // Closing frees the form, so a caller must neither use nor free its pointer once the close is
    // processed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

void TLangDispPickForm::FormCreate() { FillLanguageList(); }

// Fills again at each show, so flags changed since creation are picked up and an unsaved selection
// is dropped.
void TLangDispPickForm::FormShow() { FillLanguageList(); }

void TLangDispPickForm::LanguageListClick() { UpdateOkButton(); }

void TLangDispPickForm::FillLanguageList() {
    TLanguageRegistryInterface registry;
    TStrings& items = LanguageList->GetItems();
    // Without this, the fill at show would append a second copy of the languages to the one from
    // FormCreate.
    items.Clear();
    for (const TLanguageInfo& info : GetLanguageInfos()) {
        int index = items.Add(info.Caption);
        LanguageList->SetSelected(index, registry.GetLanguageEnabled(info.RegistryWord));
    }
    UpdateOkButton();
}

void TLangDispPickForm::UpdateOkButton() { OkButton->SetEnabled(LanguageList->GetSelCount() > 0); }

bool TLangDispPickForm::SaveSelection() {
    // Returns before any write, so a refused save leaves the flags as they were.
    if (LanguageList->GetSelCount() == 0) return false;
    TLanguageRegistryInterface registry;
    const auto& infos = GetLanguageInfos();
    // Entry i belongs to infos[i]; sorting the list would write flags to the wrong languages.
    // Unselected entries are written as false, and the second bound keeps the index inside infos.
    for (int i = 0; i < LanguageList->GetItems().GetCount() && i < int(infos.size()); ++i)
        registry.SetLanguageEnabled(infos[size_t(i)].RegistryWord, LanguageList->GetSelected(i));
    return true;
}

void TLangDispPickForm::OkButtonClick() {
    // On failure no modal result is set, so the dialog stays open and the selection can be
    // corrected.
    if (SaveSelection()) SetModalResult(mrOk);
    else MessageDlg(GetFormMessage(this, NeedOneSelected), TMsgDlgType::mtError, mbOK);
}

}  // namespace halvex
