#pragma once
// The stored publication patterns of "DEFAULT-PATTERN": "Save Pattern to
// Database" keeps a pattern text under a name, "Load Pattern from Database"
// chooses one, "Delete Pattern from Database" removes them one by one. The
// load and delete windows list every record of the database by name, sorted;
// a record of another kind lists as "Error: record is not a pattern".

#include <functional>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TListBox;
class TStrings;
}  // namespace ui
class TMessageString;
class TSimpleRecordManager;
class TXarRecord;

// Adds each listed record to the items, carrying the record.
class TSerialPatternDisplayVisitor {
public:
    explicit TSerialPatternDisplayVisitor(ui::TStrings& items) : items_(items) {}
    void Visit(TXarRecord* record);
    static constexpr const char* kNotAPattern = "Error: record is not a pattern";

private:
    ui::TStrings& items_;
};

class TSavePatternForm : public THalvexForm {
public:
    TSavePatternForm(ui::TComponent* owner, TConnection* connection);
    // Keeps the text (two indicators, then the subfields) and shows the
    // window; mrOk once saved.
    int Execute(const std::string& patternText);
    void SaveButtonClick();
    const std::string& GetPatternText() const { return patternText_; }

    static constexpr int kMaxNameLength = 200;

    ui::TLabel* PatternNameLabel;
    ui::TEdit* PatternNameEdit;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;
    TMessageString* EnterANameMessageString;

private:
    std::string patternText_;
};

// The list both the load and the delete window show.
class TPatternListForm : public THalvexForm {
public:
    ~TPatternListForm() override;
    // Lists the database's records; false (messages shown) when that fails.
    bool List();
    // Lists and shows the window; 0 when the list could not be made.
    int Execute();
    // The record of the selected item; nullptr when none is selected.
    TXarRecord* SelectedRecord() const;

    ui::TLabel* PatternNameLabel;
    ui::TListBox* PatternNameListBox;

protected:
    TPatternListForm(ui::TComponent* owner, TConnection* connection);
    // The label, the list and the two buttons; the first is the default,
    // the second closes, and a double-click in the list runs `run`.
    void LayOut(ui::TButton* first, ui::TButton* second, std::function<void()> run);

    std::unique_ptr<TSimpleRecordManager> Manager;
};

class TLoadPatternForm : public TPatternListForm {
public:
    // Execute gives mrOk when a pattern was chosen.
    TLoadPatternForm(ui::TComponent* owner, TConnection* connection);
    void LoadButtonClick();
    // Empty unless a pattern record was loaded.
    const std::string& GetPatternText() const { return patternText_; }

    ui::TButton* LoadButton;
    ui::TButton* CancelButton;
    TMessageString* SelectAPatternMessageString;

private:
    std::string patternText_;
};

class TDeletePatternForm : public TPatternListForm {
public:
    TDeletePatternForm(ui::TComponent* owner, TConnection* connection);
    void DeleteButtonClick();

    ui::TButton* DeleteButton;
    ui::TButton* CloseButton;
    TMessageString* SelectAPatternMessageString;
    TMessageString* DeleteConfirmation;
};

}  // namespace halvex
