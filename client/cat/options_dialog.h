#pragma once
// "Cataloging Options": the user's cataloguing settings (registry section
// "Cataloging") on seven pages, five of them lockable by the server, and the
// editor's keystroke mappings with the small dialog that records a new one.
// The cataloguing command 323 shows it modally; after OK the caller reads the
// change flags to refresh the open editors.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/settings/editor_shortcuts.h"

namespace halvex {

class TMessageString;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListView;
class TMemo;
class TPageControl;
class TRadioButton;
class TRadioGroup;
class TTabSheet;
}  // namespace ui

class TAddNewEditorShortcutForm : public THalvexForm {
public:
    explicit TAddNewEditorShortcutForm(ui::TComponent* owner);

    // Keys held: the modifiers' text ("Shift+", "Ctrl+", "Alt+"); with a key
    // that is no modifier, the shortcut and its text.
    void ShortcutEditKeyDown(ui::TKey key, ui::TShiftState shift);
    void ShortcutEditKeyUp(ui::TKey key, ui::TShiftState shift);
    void OKBtnClick();
    std::string GetText() const;
    // The platform's value: key | 0x2000 Shift | 0x4000 Ctrl | 0x8000 Alt;
    // 0 while none was pressed.
    ui::TShortCut ShortcutCode = 0;

    ui::TLabel* InstructionLabel;
    ui::TEdit* ShortcutEdit;
    ui::TMemo* TextMemo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* ValidateEntries;
};

class TOptionsDlg : public THalvexForm {
public:
    explicit TOptionsDlg(ui::TComponent* owner);

    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void UseMARCLabelsCheckBoxClick();
    void LabelLayoutRadioButtonClick();
    void CopyOptionsTabSheetShow();
    void FormatComboBoxChange();
    void AddMappingButtonClick();
    void DeleteMappingButtonClick();
    void SelectXMLEditorBitBtnClick();
    // The file-choice buttons ("..."): a file dialog whose choice goes into
    // the edit beside the button.
    void SelectWorkformBtnClick();
    void ChooseNoteWkfmBitBtnClick();
    void ChooseHoldingsWkfmBitBtnClick();
    void ChooseOtherWkfmBitBtnClick();
    void ChooseChildWkfmBitBtnClick();
    void ChooseSavedCopiesDestBitBtnClick();
    void SelectLabelSourceFileBtnClick();
    void SelectSpineLabelTemplateButtonClick();
    void SelectPatronLabelTemplateButtonClick();
    void SelectCDLabelTemplateButtonClick();
    void SelectPropertyLabelTemplateButtonClick();
    void SelectHoldingsSpineLabelTemplateButtonClick();
    void SelectPublisherLabelTemplateButtonClick();
    void PublisherAuthIDFileButtonClick();

    bool GetUseMARCLabels() const;
    char GetSubfieldDelimiter() const;
    std::string GetNonSortingMarkers() const;
    int GetMaxLabelExtent() const;

    // The XML editor's check: opens a temporary file in the program and
    // closes it again (no shell); true when that worked. Replaceable in tests.
    static std::function<bool(const std::string& program)> XMLEditorCheck;

    bool LabelsModeChanged = false;
    bool LabelLayoutChanged = false;
    bool DelimiterChanged = false;
    bool MarkersChanged = false;
    bool HiddenTagsChanged = false;
    bool MaxExtentChanged = false;
    bool LabelSourceChanged = false;

    std::shared_ptr<TShortCutList> Shortcuts = std::make_shared<TShortCutList>();

    ui::TPageControl* OptionsPageControl;
    ui::TTabSheet* FileOptionsTabSheet;
    ui::TTabSheet* WorkformsTabSheet;
    ui::TTabSheet* DisplayOptionsTabSheet;
    ui::TTabSheet* CopyOptionsTabSheet;
    ui::TTabSheet* KeystrokeMappingsTabSheet;
    ui::TTabSheet* LabelPrintingTabSheet;
    ui::TTabSheet* OtherOptionsTabSheet;
    // File Options
    ui::TEdit* DestSavedCopiesEdit;
    ui::TButton* ChooseSavedCopiesDestBitBtn;
    ui::TComboBox* CharacterSetComboBox;
    ui::TCheckBox* RetainOVELSORTTagCheckBox;
    ui::TCheckBox* RetainHALVEXTagCheckBox;
    ui::TCheckBox* Retain010TagHyphensCheckBox;
    ui::TCheckBox* ISSNMARCConvertCheckBox;
    ui::TCheckBox* CopyCatConvertAuthBibLvlsCheckBox;
    // Workforms
    ui::TEdit* DefaultWorkformEdit;
    ui::TEdit* DefaultNotesWkfmEdit;
    ui::TEdit* DefaultHoldingsWkfmEdit;
    ui::TEdit* DefaultOtherWkfmEdit;
    ui::TEdit* DefaultChildWkfmEdit;
    ui::TLabel* DefaultChildWkfmLabel;
    ui::TButton* SelectWorkformBtn;
    ui::TButton* ChooseNoteWkfmBitBtn;
    ui::TButton* ChooseHoldingsWkfmBitBtn;
    ui::TButton* ChooseOtherWkfmBitBtn;
    ui::TButton* ChooseChildWkfmBitBtn;
    // Display Options
    ui::TCheckBox* UseMARCLabelsCheckBox;
    ui::TRadioButton* HorizRadioButton;
    ui::TRadioButton* VertRadioButton;
    ui::TEdit* LabelSourceFileEdit;
    ui::TButton* SelectLabelSourceFileBtn;
    ui::TComboBox* MaxLabelExtentComboBox;
    ui::TRadioGroup* SubfieldDelimiterRadioGroup;
    ui::TRadioGroup* NonSortingMarkersRadioGroup;
    ui::TEdit* TagsNotToDisplayEdit;
    ui::TCheckBox* IgnoreOVELSORTTagCheckBox;
    ui::TCheckBox* Tag880Display;
    // Copy Options
    ui::TEdit* TagsNotToCopyEdit;
    ui::TEdit* SubfieldsNotToCopyEdit;
    ui::TEdit* DataNotToCopyEdit;
    ui::TCheckBox* AddSymbolCheckBox;
    ui::TEdit* CopyCat003ValuesEdit;
    // Editor Keystroke Mappings
    ui::TListView* KeystrokeMappingTree;
    ui::TButton* AddMappingButton;
    ui::TButton* DeleteMappingButton;
    // Label Printing
    ui::TEdit* SpineLabelTemplateEdit;
    ui::TEdit* PatronLabelTemplateEdit;
    ui::TEdit* CDLabelTemplateEdit;
    ui::TEdit* PropertyLabelTemplateEdit;
    ui::TEdit* HoldingsSpineLabelTemplateEdit;
    ui::TEdit* HoldingsSpineSubfieldsEdit;
    ui::TButton* SelectSpineLabelTemplateButton;
    ui::TButton* SelectPatronLabelTemplateButton;
    ui::TButton* SelectCDLabelTemplateButton;
    ui::TButton* SelectPropertyLabelTemplateButton;
    ui::TButton* SelectHoldingsSpineLabelTemplateButton;
    ui::TGroupBox* ZunPublisherGroupBox;
    ui::TEdit* PublisherLabelTemplateEdit;
    ui::TEdit* PublisherAuthIDFileEdit;
    ui::TCheckBox* UseFileOfPublisherAuthIDsCheckBox;
    ui::TButton* SelectPublisherLabelTemplateButton;
    ui::TButton* PublisherAuthIDFileButton;
    // Other Options
    ui::TComboBox* FormatComboBox;
    ui::TEdit* DefaultLibrarySymbolEdit;
    ui::TCheckBox* FileSaveValidationCheckBox;
    ui::TCheckBox* DatabaseSaveValidationCheckBox;
    ui::TCheckBox* SpecificRulesCheckBox;
    ui::TCheckBox* ShowDeleteWarningsCheckBox;
    ui::TCheckBox* MaskNewRecordsCheckBox;
    ui::TCheckBox* EditFixedFieldsDirectlyCheckBox;
    ui::TCheckBox* MultipleEditorsCheckBox;
    ui::TCheckBox* OverwriteVariableFieldsCheckBox;
    ui::TCheckBox* UseKamsyEditorCheckBox;
    ui::TCheckBox* UsePatronEditorCheckBox;
    ui::TCheckBox* PrintRequestSlipCheckBox;
    ui::TEdit* EmailReplyToAddressEdit;
    ui::TEdit* EmailFromAddressEdit;
    ui::TEdit* XMLEditorEdit;
    ui::TButton* SelectXMLEditorBitBtn;
    ui::TRadioButton* AnalyticRecordSourceTag001;
    ui::TRadioButton* AnalyticRecordSourceTag035;
    // The mail server the program's e-mail goes through. The password edit
    // starts empty and an empty one keeps the stored password; a user left
    // empty drops it.
    ui::TGroupBox* MailServerGroupBox;
    ui::TEdit* MailHostEdit;
    ui::TEdit* MailPortEdit;
    ui::TComboBox* MailSecurityComboBox;  // STARTTLS, SMTPS, none (this computer only)
    ui::TEdit* MailUserEdit;
    ui::TEdit* MailPasswordEdit;
    ui::TEdit* MailCAFileEdit;
    ui::TButton* SelectMailCAFileButton;
    ui::TEdit* MailTimeoutEdit;

    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    TMessageString* XMLEditorTestExplanation;
    TMessageString* XMLEditorTestSuccess;
    TMessageString* XMLEditorTestFailure;
    TMessageString* SelectDefaultWorkform;
    TMessageString* SpineLabelTemplateEditSelectMessageString;
    TMessageString* PatronLabelTemplateEditSelectMessageString;
    TMessageString* CDLabelTemplateEditSelectMessageString;
    TMessageString* PropertyLabelTemplateEditSelectMessageString;
    TMessageString* HoldingsSpineLabelTemplateEditSelectMessageString;
    TMessageString* MailCAFileEditSelectMessageString;

private:
    void ApplyLabelRules();
    void ApplyExtentRule();
    void FillMappingTree();
    void ChooseWorkform(ui::TEdit* edit, const std::string& title);
    void ChooseTemplate(ui::TEdit* edit);
    void LoadMailServer();
    // False, with the reason shown, when a port or time-out is no number.
    bool CheckMailServer();
    void SaveMailServer();
};

// After OK: the open MARC editors take what changed (records their new
// subfield delimiter, the display rows their markers and label width, every
// display rebuilt, a new labels mode applied); the active one gets the focus.
void ApplyCatalogingOptions(const TOptionsDlg& dialog);

// Shows the dialog modally (owned by the main window) and frees it; true
// after OK, when ApplyCatalogingOptions has run. The flags of the dialog
// reach changed before it goes.
bool ExecuteCatalogingOptions(const std::function<void(const TOptionsDlg&)>& changed = nullptr);

}  // namespace halvex
