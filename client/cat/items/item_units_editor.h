#pragma once
// "Item Units Editor": the enumeration and chronology values of a serial
// item entered against one captions-and-pattern field (853) of its holdings
// record. It never talks to the server; the item window reads the results
// after OK and sends them with the item's next save.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/serials/chronology_edit.h"
#include "client/serials/enumeration_edit.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMARCRec;
class TSerialsPattern;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
}  // namespace ui

class TItemUnitsEditor : public THalvexForm {
public:
    explicit TItemUnitsEditor(ui::TComponent* owner);
    ~TItemUnitsEditor() override;

    // The record stays the caller's while the dialog is open.
    void SetHoldingsRecord(const TMARCRec* record);
    // $8 of the chosen pattern; 0 without a choice or for no number.
    int32_t GetPatternLink() const;
    // Chooses the 853 whose link number (before any ".") is link; nothing
    // changes when there is none.
    void SelectPatternByLink(int32_t link);
    void SetAdd863(bool flag);
    bool GetAdd863() const;
    void SetEnumerationValues(const std::vector<std::string>& values) { EnumerationFrame->SetValues(values); }
    void SetEnumerationValues2(const std::vector<std::string>& values) { EnumerationFrame->SetValues2(values); }
    void SetChronologyValues(const std::vector<std::string>& values) { ChronologyFrame->SetValues(values); }
    void SetChronologyValues2(const std::vector<std::string>& values) { ChronologyFrame->SetValues2(values); }
    std::vector<std::string> GetEnumerationValues() const { return EnumerationFrame->GetValues(); }
    std::vector<std::string> GetEnumerationValues2() const { return EnumerationFrame->GetValues2(); }
    std::vector<std::string> GetChronologyValues() const { return ChronologyFrame->GetValues(); }
    std::vector<std::string> GetChronologyValues2() const { return ChronologyFrame->GetValues2(); }

    ui::TComboBox* PatternCombo;
    TEnumerationEditFrame* EnumerationFrame;
    TChronologyEditFrame* ChronologyFrame;
    ui::TCheckBox* Add863CheckBox;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

private:
    void ApplyPattern();

    const TMARCRec* record_ = nullptr;
    // The enumeration frame's pattern, kept while the frame shows it.
    std::unique_ptr<TSerialsPattern> pattern_;
};

}  // namespace halvex
