#pragma once
// "MARC Orders/Requests Load Options": the record-load options string of a
// vendor's MARC orders or requests edited as duplicate tests, merges, a
// character set and free options, or taken from a load options file (whose
// use and path are kept per user and kind).

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TListBox;
class TOpenDialog;
}  // namespace ui

class TEDIMARCLoadOptsForm : public THalvexForm {
public:
    explicit TEDIMARCLoadOptsForm(ui::TComponent* owner);

    // Owned by the application, modal; true with the built string after OK.
    static bool Run(const std::string& caption, bool requests, std::string& options);

    void SetRequests(bool requests) { requests_ = requests; }
    void SetOptions(const std::string& options) { options_ = options; }
    const std::string& GetOptions() const { return options_; }
    void LoadFromOptions();
    // OK: checks, builds the string and closes; false (and open) when a
    // check or the options file fails.
    bool BuildOptions();
    // The failed checks' texts joined by a blank; empty when all pass.
    std::string CheckText() const;

    void FileStateClick();
    void TestsClick();
    void MergesClick();
    void CharacterSetClick();
    void BrowseClick();
    void AddTestClick();
    void EditTestClick();
    void DeleteTestClick();
    void AddMergeClick();
    void EditMergeClick();
    void DeleteMergeClick();

    ui::TCheckBox* LoadOptionsFileCheckBox;
    ui::TEdit* FileNameEdit;
    ui::TButton* BrowseButton;
    ui::TCheckBox* DuplicateTestsCheckBox;
    ui::TListBox* DuplicateTestsList;
    ui::TButton* AddTestButton;
    ui::TButton* EditTestButton;
    ui::TButton* DeleteTestButton;
    ui::TCheckBox* MergesCheckBox;
    ui::TListBox* MergesList;
    ui::TButton* AddMergeButton;
    ui::TButton* EditMergeButton;
    ui::TButton* DeleteMergeButton;
    ui::TCheckBox* CharacterSetCheckBox;
    ui::TComboBox* CharacterSetCombo;
    ui::TEdit* OtherOptionsEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    ui::TOpenDialog* OpenDialog;

    TMessageString* SelectMergeBeforeDelete;
    TMessageString* SelectMergeBeforeEdit;
    TMessageString* SelectDuplicteTestBeforeDelete;
    TMessageString* SelectDuplicateTestBeforeEdit;
    TMessageString* AndWithSpaces;
    TMessageString* UndefinedMergeName;
    TMessageString* RepeatedBibDominantTag;
    TMessageString* UnusedBibMerge;
    TMessageString* RepeatedBibMergeName;
    TMessageString* SelectLoadOptionsFileString;

private:
    void EnableTests(bool on);
    void EnableMerges(bool on);
    std::string Message(const TMessageString* text) const;

    bool requests_ = false;
    std::string options_;
};

}  // namespace halvex
