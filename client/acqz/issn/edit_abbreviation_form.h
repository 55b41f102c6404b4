#pragma once
// "ISSN Edit Serials Title Word Abbreviation": one title-word abbreviation
// added (mode 0) or edited (mode 1): word, abbreviation, comment and its
// languages. Save checks, stores the fields into the record and sends it to
// "DEFAULT-ZAZIV"; a new word that the list has already asks first.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TListBox;
class TMemo;
} // namespace ui
class TDBLanguages;
class TMessageString;
class TSerialAbbreviationRecord;

class TEditAbbreviationForm : public THalvexForm {
public:
    enum : int { kAddMode = 0, kEditMode = 1 };

    TEditAbbreviationForm(ui::TComponent* owner, TConnection* connection);
    ~TEditAbbreviationForm() override;

    // Not owned; set before SetMode.
    void SetRecord(TSerialAbbreviationRecord* record) { record_ = record; }
    // The caption, then the fields from the record.
    void SetMode(int mode);
    int GetMode() const { return mode_; }

    void SaveButtonClick();
    void CancelButtonClick();

    ui::TLabel* WordLabel;
    ui::TEdit* WordEdit;
    ui::TLabel* AbbreviationLabel;
    ui::TEdit* AbbreviationEdit;
    ui::TLabel* CommentLabel;
    ui::TMemo* CommentMemo;
    ui::TLabel* LanguageLabel;
    ui::TListBox* LanguageListBox;
    ui::TLabel* CreatedLabel;
    ui::TLabel* CreatedValue;
    ui::TLabel* ModifiedLabel;
    ui::TLabel* ModifiedValue;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;
    TMessageString* AddAbbreviation;
    TMessageString* UpdateAbbreviation;
    TMessageString* EnterWord;
    TMessageString* EnterAbbreviation;
    TMessageString* SelectLanguage;
    TMessageString* ConfirmSave;

private:
    std::string Message(const TMessageString* message) const;
    void Load();
    bool Validate();
    void Store();
    bool Send();

    TSerialAbbreviationRecord* record_ = nullptr;
    int mode_ = kAddMode;
    std::unique_ptr<TDBLanguages> languages_;
};

} // namespace halvex
