#pragma once
// The "MARC Label Editor": the labels of one record format in one label
// language, with their target tag, subfield and repeatability and the
// indicator names and values of the target tag. It owns its label set; every
// change goes to the set at once and reaches the file only through Apply, OK
// or the save offered on closing.

#include <functional>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TCustomEdit;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
class TRadioGroup;
}  // namespace ui
class TMARCLabels;

class TMARCLabelEditor : public THalvexForm {
public:
    // The label file of the cataloguing settings.
    explicit TMARCLabelEditor(ui::TComponent* owner);
    ~TMARCLabelEditor() override;
    void BeforeDestruction() override;

    ui::TGroupBox* LanguageLabelGroupBox;
    ui::TComboBox* LanguageNameComboBox;
    ui::TButton* EditLanguageListBtn;
    ui::TRadioGroup* MARCFormatRadioGroupBox;
    ui::TGroupBox* LabelListGroupBox;
    ui::TLabel* LabelNameLabel;
    ui::TListBox* LabelNamesListBox;
    ui::TEdit* LabelEdit;
    ui::TButton* LabelAddBtn;
    ui::TButton* LabelDeleteBtn;
    ui::TGroupBox* LabelTargetGroupBox;
    ui::TLabel* TagNumberLabel;
    ui::TLabel* SubFieldCharLabel;
    ui::TLabel* RepeatableLabel;
    ui::TEdit* TagNumEdit;
    ui::TEdit* SubFieldCharEdit;
    ui::TCheckBox* RepeatableCheckBox;
    ui::TGroupBox* IndicatorsForTagNumberGroupBox;
    ui::TLabel* FirstIndicatorNameLabel;
    ui::TLabel* FirstIndicatorValuesLabel;
    ui::TLabel* SecondIndicatorNameLabel;
    ui::TLabel* SecondIndicatorValuesLabel;
    ui::TEdit* FirstIndicatorNameEdit;
    ui::TMemo* FirstIndicatorValuesMemo;
    ui::TEdit* SecondIndicatorNameEdit;
    ui::TMemo* SecondIndicatorValuesMemo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TButton* ApplyBtn;

    TMARCLabels& GetLabels() { return *labels_; }
    int GetCurrentLabel() const { return currentLabel_; }

    // Handlers.
    void FormCreate();
    void FormClose(ui::TCloseAction& action);
    void LanguageNameComboBoxChange();
    void LabelNamesListBoxClick();
    void LabelNamesListBoxKeyUp();
    void LabelEditChange();
    void LabelEditKeyPress(char32_t& key);
    void LabelEditExit();
    void TagNumEditChange();
    void TagNumEditExit();
    void SubFieldCharEditChange();
    void SubFieldCharEditExit();
    void RepeatableCheckBoxChange();
    void FirstIndicatorNameEditChange();
    void SecondIndicatorNameEditChange();
    void FirstIndicatorValuesMemoExit();
    void SecondIndicatorValuesMemoExit();
    void MARCFormatRadioGroupBoxClick();
    void LabelAddBtnClick();
    void LabelDeleteBtnClick();
    void ApplyBtnClick();
    void OKBtnClick();
    void EditLanguageListClick();

    void SelectLabel();
    void ClearLabel();
    void UpdateLabelControls();
    void UpdateSubfieldControls();
    void UpdateIndicatorControls();
    void ResortLabels();
    void UpdateEditorCaption();

protected:
    void LanguageChanged() override;

private:
    void FillLabelList();
    void FillLanguageList();
    void SelectLastEntry(const std::string& text);
    // Validate, then save; false when the check failed or the save did.
    bool SaveLabels();
    void Refuse(ui::TCustomEdit* edit);
    bool HasSubfields() const;
    // Runs while the change handlers of the filled controls are detached.
    void Quietly(const std::function<void()>& fill);

    std::unique_ptr<TMARCLabels> labels_;
    int currentLabel_ = -1;
    bool filling_ = false;
};

// Label and language names: not empty, neither "\" nor "$".
bool IsValidLabelName(const std::string& name);

// The cataloguing command: the editor, modal over the main window, only
// while a server connection is open (otherwise the message
// "UseLabelEditorWithConnection"). Afterwards, with the cataloguing setting
// "MARCEditorUseLabelsMode" on, reloadEditorLabels runs (every open MARC
// editor reloads its labels).
void ExecuteMARCLabelEditor(const std::function<void()>& reloadEditorLabels);

}  // namespace halvex
