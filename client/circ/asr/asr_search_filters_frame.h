#pragma once
// The filter panel of the stack-request search: reading rooms, closed
// stacks and way stations of the connection's locations, request statuses,
// three date ranges and the scope, filling a filters manager.

#include <memory>

#include "client/circ/asr/asr_searches.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioButton;
}  // namespace ui
class TLocationList;
class TMessageString;
class IParameterSource;

class TSearchFiltersFrame : public ui::TFrame {
public:
    explicit TSearchFiltersFrame(ui::TComponent* owner);
    ~TSearchFiltersFrame() override;

    // The lists from the connection (nullptr: the current one), today's
    // dates unchecked; keeps the manager.
    void Initialize(IASRSearchFiltersManagerPtr manager, IParameterSource* connection = nullptr);
    // Every list filter that is on has a selection; else the information box.
    bool ValidateSelection();
    // Fills the manager (which the caller cleared); false when the selection
    // is not valid.
    bool ApplyFilters();
    void FreeLocations();

    void ReadingRoomCheckBoxClick(ui::TObject* sender);
    void ClosedStackCheckBoxClick(ui::TObject* sender);
    void WaystationCheckBoxClick(ui::TObject* sender);
    void RequestStatusCheckBoxClick(ui::TObject* sender);

    ui::TGroupBox* FilterGroupBox = nullptr;
    ui::TCheckBox* ReadingRoomCheckBox = nullptr;
    ui::TListBox* ReadingRoomList = nullptr;
    ui::TCheckBox* ClosedStackCheckBox = nullptr;
    ui::TListBox* BookstackLocationList = nullptr;
    ui::TCheckBox* WaystationCheckBox = nullptr;
    ui::TListBox* WaystationList = nullptr;
    ui::TCheckBox* RequestStatusCheckBox = nullptr;
    ui::TListBox* RequestStatusList = nullptr;
    ui::TDateTimePicker* RequestStartDateTime = nullptr;
    ui::TDateTimePicker* RequestStopDateTime = nullptr;
    ui::TDateTimePicker* DeliveredStartDateTime = nullptr;
    ui::TDateTimePicker* DeliveredStopDateTime = nullptr;
    ui::TDateTimePicker* DueStartDateTime = nullptr;
    ui::TDateTimePicker* DueStopDateTime = nullptr;
    ui::TGroupBox* ScopeOfSearchRadioGroup = nullptr;
    ui::TRadioButton* CurrentRadioBtn = nullptr;
    ui::TRadioButton* HistoryRadioBtn = nullptr;
    ui::TRadioButton* BothRadioBtn = nullptr;
    TMessageString* SelectFilter = nullptr;

private:
    IListPtr SelectedLocations(ui::TListBox* list) const;
    std::unique_ptr<TLocationList> locations_;
    IASRSearchFiltersManagerPtr manager_;
    TASRStatusManager statuses_;
};

}  // namespace halvex
