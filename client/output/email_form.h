#pragma once
// "E-mail Records": the format of a data set (never the MARC exchange file),
// the character mapping of the body (ISO-8859-1 or ISO-8859-15, which
// exclude each other), the attachment choice, and the address and subject.
// OK checks the address and sends; a refused address keeps the window open.
// The three check boxes are the user's settings, written at every click.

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
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
}  // namespace ui

class THalvexEmailForm : public THalvexForm {
public:
    explicit THalvexEmailForm(ui::TComponent* owner);

    // Fills the window for the data set (not owned), then puts the preset
    // address into Send To.
    void SetDataSet(TExportDataSet* dataSet);
    TExportDataSet* GetDataSet() const { return dataSet_; }
    void SetSendTo(const std::string& address) { sendTo_ = address; }
    void SetColumns(bool columns) { columns_ = columns; }
    bool GetColumns() const { return columns_; }
    // nullptr when the list is empty.
    IFormatGeneratorPtr GetSelectedGenerator() const;
    std::string GetSendTo() const;
    std::string GetSubject() const;
    // Checks the address; sends and closes with OK when it passes.
    void OKBtnClick();

    ui::TGroupBox* RecordInformationGroupBox;
    ui::TLabel* DataSetTypeLabel;
    ui::TLabel* FormatLabel;
    ui::TComboBox* FormatCombo;
    ui::TCheckBox* MapToISO88591CheckBox;
    ui::TCheckBox* MapToISO885915CheckBox;
    ui::TCheckBox* SendAttachmentCheckBox;
    ui::TGroupBox* RangeGroupBox;
    ui::TRadioButton* AllRadio;
    ui::TRadioButton* SelectedRecordsRadio;
    ui::TGroupBox* MessageInformationGroupBox;
    ui::TLabel* SendToLabel;
    ui::TEdit* SendToEdit;
    ui::TLabel* SubjectLabel;
    ui::TEdit* SubjectEdit;
    ui::TLabel* NoteLabel;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    // The refusal texts of Send To (translated by the window's name).
    static constexpr const char* MultibyteInSendToErrorMessage =
        "Sorry, Halvex does not support the data you have entered in the Send To field.  The data in both the Send "
        "To and Subject fields will be removed.  With these fields empty, your default email client will launch a "
        "composition window and you can enter the data there directly.";
    static constexpr const char* MultibyteInSendToWithSubjectErrorMessage =
        "Sorry, Halvex does not support the data you have entered in the Send To field.  The data in both the Send "
        "To and Subject fields will be removed.  With these fields empty, your default email client will launch a "
        "composition window and you can enter the data there directly.  Do you want Halvex to automatically copy "
        "the Subject data to your clipboard so you can paste it into the email message?";

private:
    void MappingClick(ui::TCheckBox* clicked);
    void StoreSettings();
    void SendToChange();
    bool CheckAddress();
    std::string Message(const char* name, const char* text);

    TExportDataSet* dataSet_ = nullptr;
    std::vector<IFormatGeneratorPtr> generators_;
    std::string sendTo_;
    bool columns_ = false;
    bool loading_ = true;
    bool clearing_ = false;
};

// The mapping file of the body's character set ("catalog\mappings\...");
// empty without one.
std::string EmailMappingFile(bool iso88591, bool iso885915);

}  // namespace halvex
