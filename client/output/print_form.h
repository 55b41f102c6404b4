#pragma once
// "Print": the format of a data set (one registered generator, never the
// MARC exchange file), the range, the copies and printing in the background
// over a second connection. The format last printed for bibliographic
// records is the user's choice of the next Print window.

#include <string>
#include <vector>

#include "client/output/export/format_generator.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TExportDataSet;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TRadioButton;
class TUpDown;
}  // namespace ui

class TPrintForm : public THalvexForm {
public:
    explicit TPrintForm(ui::TComponent* owner);

    // Fills the window for the data set (not owned); nothing when it is the
    // one shown already.
    void SetDataSet(TExportDataSet* dataSet);
    TExportDataSet* GetDataSet() const { return dataSet_; }
    // The generator of the chosen format; nullptr when the list is empty.
    IFormatGeneratorPtr GetSelectedGenerator() const;
    // "Print In Background" is shown and checked.
    bool PrintInBackground() const;
    void ShowBackgroundOption(bool show);
    // The copies field as a number; 1 when it holds none.
    int GetCopies() const;
    // The generator option of the range: 0 All, 1 Selected Records, 2
    // Selected with Child Records.
    int GetRangeOption() const;
    // Stores the chosen format of bibliographic records before the window
    // closes with OK.
    void OKBtnClick();

    ui::TGroupBox* PrintingGroupBox;
    ui::TLabel* DataSetTypeLabel;
    ui::TLabel* FormatLabel;
    ui::TComboBox* FormatCombo;
    ui::TCheckBox* BackgroundPrint;
    ui::TGroupBox* RangeGroupBox;
    ui::TRadioButton* AllRadio;
    ui::TRadioButton* SelectedRecordsRadio;
    ui::TRadioButton* SelectWithChildRadioButton;
    ui::TGroupBox* CopiesGroupBox;
    ui::TLabel* NumberOfCopiesLabel;
    ui::TMaskEdit* NumberOfCopiesMask;
    ui::TUpDown* NumberOfCopiesUpDown;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TButton* PrinterSetupButton;

private:
    void EnableRange(bool enabled);
    bool ShowsBibliographicRecords() const;

    TExportDataSet* dataSet_ = nullptr;
    // The generators of the list's entries, in the list's order.
    std::vector<IFormatGeneratorPtr> generators_;
};

// A generator's format name as the lists compare it: without the
// translators' row numbers.
std::string PlainFormatName(const IFormatGenerator& generator);

}  // namespace halvex
