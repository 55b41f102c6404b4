#pragma once
// "Search by State": asks the server for the records catalogers left in a
// workflow state, by record type, state, user, cataloguing dates,
// bibliographic levels, types, import file or validation rule, or by system
// id. A search that did not fail opens "Records by State" and closes this
// window.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/opac/state_records/search_by_state.h"

namespace halvex {

class TConfigurationParameter;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
}  // namespace ui

// The record types offered, with the code each sends.
struct TStateRecordType {
    const char* Name;
    const char* Code;
};
inline constexpr TStateRecordType kStateRecordTypes[] = {
    {"Bib", "101"}, {"Authority", "102"}, {"Holdings", "104"}, {"Patron", "105"}};

class TOPACSearchStateRecordsForm : public THalvexForm {
public:
    TOPACSearchStateRecordsForm(ui::TComponent* owner, TConnection* connection);
    ~TOPACSearchStateRecordsForm() override;

    // The state names the user may see (right 1 or more, state not 0), in
    // table order, with their numbers.
    void FillStates();
    void StateCheckboxClick();
    void SystemIDCheckboxClick();
    void CriterionCheckboxClick(ui::TCheckBox* box);
    void DateBoxClick();
    void StartDateChange();
    void EndDateChange();
    void SearchButtonClick();
    // The parameters the last Search made (nullptr before one).
    const TSearchByState* GetSearchParameters() const { return parameters_.get(); }
    // The reply of the search.
    void ReceiveSearch(TAPISearch* search);
    void HandleServerMessage(TXarPDU& pdu) override;

    ui::TLabel* RecordTypeLabel;
    ui::TComboBox* RecordTypeCombo;
    ui::TCheckBox* StateCheckbox;
    ui::TComboBox* StateCombo;
    ui::TCheckBox* SystemIDCheckbox;
    ui::TEdit* SystemIDEdit;
    ui::TCheckBox* BibLevelCheckbox;
    ui::TEdit* BibLevelEdit;
    ui::TCheckBox* TypeCheckbox;
    ui::TEdit* TypeEdit;
    ui::TCheckBox* UserCheckbox;
    ui::TEdit* UserEdit;
    ui::TCheckBox* ImportedFromFileCheckBox;
    ui::TEdit* ImportedFromFileEdit;
    ui::TCheckBox* ValidationCheckBox;
    ui::TEdit* ValidationEdit;
    ui::TCheckBox* StartDateCheckBox;
    ui::TDateTimePicker* StartDateTimePicker;
    ui::TCheckBox* EndDateCheckBox;
    ui::TDateTimePicker* EndDateTimePicker;
    ui::TButton* SearchButton;
    ui::TButton* CancelButton;

private:
    void SetChecked(ui::TCheckBox* box, bool checked);

    std::unique_ptr<TConfigurationParameter> states_;
    std::vector<int> stateNumbers_;  // per StateCombo entry
    bool statesLoaded_ = false;
    std::unique_ptr<TSearchByState> parameters_;
    TAPISearchPtr search_{nullptr, ReleaseSearch};
    bool adjusting_ = false;
};

// The window factory of the OPAC module's "Search by State".
void RegisterSearchByStateWindow(bool on);

}  // namespace halvex
