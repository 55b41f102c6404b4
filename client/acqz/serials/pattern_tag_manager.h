#pragma once
// Joins the MARC editor's holdings record and the pattern editor: a copy of
// the 853 under edit (or a new one with the next link number) is edited,
// every Apply writes it into the record at once, and Cancel puts the field
// back as it was (or takes a new one away). The field is followed by its
// link number ($8), so another 853 is never touched, and rewritten where it
// stands.

#include <functional>
#include <memory>
#include <string>

namespace halvex {

namespace ui {
class TComponent;
}
class TConnection;
class TMARCRec;
class TMARCTag;
class TPatternEditorForm;

class TSerialsPatternTagManager {
public:
    // field: an 853 of the record, or nullptr for a new pattern.
    TSerialsPatternTagManager(TMARCRec& record, ui::TComponent* owner, TMARCTag* field);
    ~TSerialsPatternTagManager();

    // The next link number into the field's $8 (the largest whole number
    // before a "." of the record's 853 $8s, plus 1); the number of 853s.
    int AssignLinkNumber(TMARCTag& field);
    // Shows the pattern editor on the connection; Cancel restores.
    void EditPattern(TConnection* connection);
    void Apply(TPatternEditorForm& editor);
    void WriteBack();
    void Restore();

    const TMARCTag& GetWorkingField() const { return *workingField_; }
    const TMARCTag& GetSavedField() const { return *savedField_; }
    int GetFieldIndex() const { return fieldIndex_; }
    bool IsNew() const { return isNew_; }
    // The record's language for the issue list (008/22-24); empty without 008.
    static std::string RecordLanguage(const TMARCRec& record);

    // After each write into the record and when editing ends.
    std::function<void(TSerialsPatternTagManager&)> OnUpdate;
    // Before the added field of a new pattern leaves the record on Cancel,
    // so that a display lets go of its rows.
    std::function<void(const TMARCTag&)> OnFieldDeleting;

private:
    // The record's 853 that carries the saved field's link number.
    TMARCTag* RecordField() const;

    TMARCRec& record_;
    ui::TComponent* owner_;
    std::unique_ptr<TMARCTag> workingField_;
    std::unique_ptr<TMARCTag> savedField_;
    int fieldIndex_ = 0;
    bool isNew_ = false;
    TPatternEditorForm* editor_ = nullptr;
};

}  // namespace halvex
