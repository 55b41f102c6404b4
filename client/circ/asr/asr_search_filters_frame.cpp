/*
 * Builds the panel of search filters for stack requests and passes the user's choices to a filters
 * manager. The constructor creates and lays out the controls, Initialize fills the lists and takes
 * the manager, and ApplyFilters checks the input before it hands anything over. Until Initialize
 * has run, the lists are empty and there is no manager. The three location lists hold bare
 * pointers into the frame's own location list, so the lists have to be cleared before that list is
 * replaced or freed. Each checkbox decides whether its list can be used and whether it counts in
 * the search.
 */
#include "client/circ/asr/asr_search_filters_frame.h"

#include <cmath>

#include "client/circ/asr/asr_caption_fit.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Compared with a location's StackRole to choose its list; a location with another role appears in
// none of the three.
constexpr int kBookstackRole = 1, kReadingRoomRole = 2, kWayStationRole = 3;

// Lists start disabled to match their unchecked boxes, and the click handlers enable them. The
// height is held between 70 and 90, while the width may grow from 110.
TListBox* FilterList(TComponent* owner, const char* name, int help)
{
    auto* list = new TListBox(owner);
    list->SetName(name);
    list->SetMultiSelect(true);
    list->SetExtendedSelect(true);
    list->SetHelpContext(help);
    list->SetEnabled(false);
    list->SetMinSize(110, 70);
    list->SetMaxSize(16777215, 90);
    return list;
}

TCheckBox* FilterCheck(TComponent* owner, const char* name, const char* caption)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

// A picker starts with its own checkbox off, which means no limit on that end of the range; the
// date it displays does not count until the box is on.
TDateTimePicker* DatePicker(TComponent* owner, const char* name, int help)
{
    auto* picker = new TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetKind(TDateTimeKind::dtkDate);
    picker->SetShowCheckbox(true);
    picker->SetChecked(false);
    picker->SetHelpContext(help);
    picker->SetMinSize(120, 0);
    return picker;
}

TLabel* FrameLabel(TComponent* owner, const char* name, const char* caption)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

}  // namespace

TSearchFiltersFrame::TSearchFiltersFrame(TComponent* owner) : TFrame(owner)
{
    SetName("SearchFiltersFrame");
    // One message serves all four filters; ValidateSelection shows it.
    SelectFilter = new TMessageString(this, "SelectFilter", "Please select at least one value for each selected filter.");
    FilterGroupBox = new TGroupBox(this);
    FilterGroupBox->SetName("FilterGroupBox");
    FilterGroupBox->SetCaption("Filters");

    ReadingRoomCheckBox = FilterCheck(this, "ReadingRoomCheckBox", "Reading Room");
    ReadingRoomList = FilterList(this, "ReadingRoomList", 2172);
    ClosedStackCheckBox = FilterCheck(this, "ClosedStackCheckBox", "Closed Stack");
    BookstackLocationList = FilterList(this, "BookstackLocationList", 2173);
    WaystationCheckBox = FilterCheck(this, "WaystationCheckBox", "Way Station");
    WaystationList = FilterList(this, "WaystationList", 2174);
    RequestStatusCheckBox = FilterCheck(this, "RequestStatusCheckBox", "Request Status");
    RequestStatusList = FilterList(this, "RequestStatusList", 2175);
    // Sorting means that a row's index says nothing about the status's place in statuses_, so
    // ApplyFilters finds rows by their object instead.
    RequestStatusList->SetSorted(true);
    ReadingRoomCheckBox->OnClick = [this](TObject* s) { ReadingRoomCheckBoxClick(s); };
    ClosedStackCheckBox->OnClick = [this](TObject* s) { ClosedStackCheckBoxClick(s); };
    WaystationCheckBox->OnClick = [this](TObject* s) { WaystationCheckBoxClick(s); };
    RequestStatusCheckBox->OnClick = [this](TObject* s) { RequestStatusCheckBoxClick(s); };

    RequestStartDateTime = DatePicker(this, "RequestStartDateTime", 2176);
    RequestStopDateTime = DatePicker(this, "RequestStopDateTime", 2176);
    DeliveredStartDateTime = DatePicker(this, "DeliveredStartDateTime", 2177);
    DeliveredStopDateTime = DatePicker(this, "DeliveredStopDateTime", 2177);
    DueStartDateTime = DatePicker(this, "DueStartDateTime", 2178);
    DueStopDateTime = DatePicker(this, "DueStopDateTime", 2178);

    ScopeOfSearchRadioGroup = new TGroupBox(this);
    ScopeOfSearchRadioGroup->SetName("ScopeOfSearchRadioGroup");
    ScopeOfSearchRadioGroup->SetCaption("Scope of Search");
    ScopeOfSearchRadioGroup->SetHelpContext(2179);
    const auto radio = [this](const char* name, const char* caption) {
        auto* button = new TRadioButton(this);
        button->SetName(name);
        button->SetCaption(caption);
        return button;
    };
    CurrentRadioBtn = radio("CurrentRadioBtn", "Recent");
    HistoryRadioBtn = radio("HistoryRadioBtn", "History");
    BothRadioBtn = radio("BothRadioBtn", "All");
    // All is the starting scope, and ApplyFilters makes no SetScope call for it.
    BothRadioBtn->SetChecked(true);
    auto& scope = ScopeOfSearchRadioGroup->SetColumnLayout();
    scope.Add(CurrentRadioBtn);
    scope.Add(HistoryRadioBtn);
    scope.Add(BothRadioBtn);
    scope.AddStretch();

    // The four lists and the scope above, the three date ranges below.
    auto& grid = FilterGroupBox->SetGridLayout();
    // Each pair takes one column, the checkbox in row 0 and its list in row 1. After the loop
    // column is 4, the next free one, and the lines below rely on that.
    int column = 0;
    for (auto [box, list] : {std::pair<TCheckBox*, TListBox*>{ReadingRoomCheckBox, ReadingRoomList},
                             {ClosedStackCheckBox, BookstackLocationList},
                             {WaystationCheckBox, WaystationList},
                             {RequestStatusCheckBox, RequestStatusList}}) {
        grid.Add(box, 0, column);
        grid.Add(list, 1, column);
        grid.SetColumnStretch(column, 1);
        ++column;
    }
    for (TControl* control : std::initializer_list<TControl*>{ReadingRoomCheckBox, ClosedStackCheckBox,
                                                              WaystationCheckBox, RequestStatusCheckBox, CurrentRadioBtn,
                                                              HistoryRadioBtn, BothRadioBtn})
        asr_caption_fit::KeepCaptionWhole(control);
    // The scope box goes into column 4 and spans both rows, beside checkboxes and lists alike.
    grid.Add(ScopeOfSearchRadioGroup, 0, column, 2, 1);
    // Spans all 5 columns (4 + 1) below the lists. The dates get a grid of their own inside it, so
    // their columns need not line up with the lists, and the stretch takes the spare width to
    // their right.
    auto& dateLines = grid.AddRow(2, 0, 1, column + 1);
    auto& dates = dateLines.AddGrid();
    dateLines.AddStretch();
    int row = 0;
    // Each call fills one row with label, picker, label, picker and then advances row, which is
    // captured by reference; the three calls below use rows 0, 1 and 2.
    const auto range = [&](const char* fromName, const char* fromCaption, TDateTimePicker* from,
                           const char* toName, TDateTimePicker* to) {
        dates.Add(FrameLabel(this, fromName, fromCaption), row, 0);
        dates.Add(from, row, 1);
        dates.Add(FrameLabel(this, toName, "To:"), row, 2);
        dates.Add(to, row, 3);
        ++row;
    };
    range("RequestStartLabel", "Request Date From:", RequestStartDateTime, "RequestStopLabel", RequestStopDateTime);
    range("DeliveredStartLabel", "Date Delivered From:", DeliveredStartDateTime, "DeliveredStopLabel",
          DeliveredStopDateTime);
    range("DueStartLabel", "Date Due From:", DueStartDateTime, "DueStopLabel", DueStopDateTime);
    SetColumnLayout().Add(FilterGroupBox, 1);
}

TSearchFiltersFrame::~TSearchFiltersFrame() = default;

// May be called again to refill the frame. It leaves the four filter checkboxes and the scope as
// they are, but empties the selections and switches the dates off.
void TSearchFiltersFrame::Initialize(IASRSearchFiltersManagerPtr manager, IParameterSource* connection)
{
    // Comes before locations_ is replaced, because the old rows point to entries that the
    // replacement destroys.
    for (TListBox* list : {ReadingRoomList, BookstackLocationList, WaystationList}) list->Clear();
    // A null connection means the current parameter connection.
    if (!connection) connection = GetCurrentParameterConnection();
    locations_ = std::make_unique<TLocationList>(connection, -1);
    for (int i = 0; i < locations_->GetCount(); ++i) {
        const TLocationItem& entry = locations_->GetEntry(i);
        TListBox* list = entry.StackRole == kReadingRoomRole ? ReadingRoomList
                         : entry.StackRole == kBookstackRole ? BookstackLocationList
                         : entry.StackRole == kWayStationRole ? WaystationList
                                                              : nullptr;
        // The row carries a pointer to the entry, not a copy, so locations_ has to live as long as
        // the row. The const_cast serves AddObject's parameter; SelectedLocations reads the entry
        // back as const.
        if (list) list->GetItems().AddObject(entry.Name, const_cast<TLocationItem*>(&entry));
    }
    RequestStatusList->Clear();
    statuses_.FillStrings(RequestStatusList->GetItems());
    // A TDateTime counts days, with the time of day as its fraction, so floor gives midnight
    // today.
    const TDateTime today = std::floor(Now());
    for (TDateTimePicker* picker : {RequestStartDateTime, RequestStopDateTime, DeliveredStartDateTime,
                                    DeliveredStopDateTime, DueStartDateTime, DueStopDateTime}) {
        picker->SetDate(today);
        picker->SetChecked(false);
    }
    // The manager may be null; ApplyFilters then validates the input and passes nothing on.
    manager_ = std::move(manager);
}

// A checked filter with no selected row is refused, as it would name nothing to search for. The
// first such filter shows the message and ends the check, so the user sees one message at a time.
// Unchecked filters pass whatever their lists hold.
bool TSearchFiltersFrame::ValidateSelection()
{
    for (auto [box, list] : {std::pair<TCheckBox*, TListBox*>{ReadingRoomCheckBox, ReadingRoomList},
                             {ClosedStackCheckBox, BookstackLocationList},
                             {WaystationCheckBox, WaystationList},
                             {RequestStatusCheckBox, RequestStatusList}})
        if (box->GetChecked() && list->GetSelCount() == 0) {
            MessageDlg(GetFrameMessageString(this, SelectFilter), TMsgDlgType::mtInformation, mbOK);
            return false;
        }
    return true;
}

// Makes new ILocation objects from id, name and institution instead of handing out the row
// pointers, which belong to locations_. With no row selected the result is an empty list, not
// null.
IListPtr TSearchFiltersFrame::SelectedLocations(TListBox* list) const
{
    IListPtr locations = TStdTypedListFactory::CreateList<ILocation>();
    for (int i = 0; i < list->GetItems().GetCount(); ++i) {
        if (!list->GetSelected(i)) continue;
        // A row whose object is missing or of another type gives null here and is passed over.
        if (const auto* entry = dynamic_cast<const TLocationItem*>(list->GetItems().GetObject(i)))
            locations->Append(TLocationFactory::CreateLocation(entry->Id, entry->Name, entry->InstitutionId));
    }
    return locations;
}

// False means the input was refused and the manager is untouched, since validation comes before
// the first setter. A filter, date or scope that is not chosen makes no call at all, so the
// manager keeps what it already held for it.
bool TSearchFiltersFrame::ApplyFilters()
{
    if (!ValidateSelection()) return false;
    if (!manager_) return true;
    // The checkbox matters as well as the selection: unchecking disables the list but leaves its
    // rows selected, and those must not count. After ValidateSelection a checked box has at least
    // one row.
    if (ReadingRoomCheckBox->GetChecked() && ReadingRoomList->GetSelCount() > 0) {
        manager_->SetReadingRoomFilter(true);
        manager_->SetReadingRooms(SelectedLocations(ReadingRoomList));
    }
    if (ClosedStackCheckBox->GetChecked() && BookstackLocationList->GetSelCount() > 0) {
        manager_->SetClosedStackFilter(true);
        manager_->SetClosedStacks(SelectedLocations(BookstackLocationList));
    }
    if (WaystationCheckBox->GetChecked() && WaystationList->GetSelCount() > 0) {
        manager_->SetWayStationFilter(true);
        manager_->SetWayStations(SelectedLocations(WaystationList));
    }
    if (RequestStatusCheckBox->GetChecked() && RequestStatusList->GetSelCount() > 0) {
        manager_->SetStatusFilter(true);
        IListPtr chosen = TStdTypedListFactory::CreateList<IASRStatus>();
        const IListPtr all = statuses_.GetStatuses();
        TStrings& items = RequestStatusList->GetItems();
        // Walks statuses_ rather than the rows, so chosen follows the order of statuses_ and not
        // the sorted display. A null list makes no rounds.
        for (int i = 0; all && i < all->Count(); ++i) {
            const auto status = std::dynamic_pointer_cast<IASRStatus>(all->GetItem(i));
            if (!status) continue;
            // Finds the row by the object made from the status code. The result is -1 if the
            // status has no row, so the index is tested before GetSelected uses it.
            const int index = items.IndexOfObject(IdObject(status->GetCode()));
            if (index >= 0 && RequestStatusList->GetSelected(index)) chosen->Append(status);
        }
        manager_->SetStatuses(chosen);
    }
    // Removes the time of day, so a picker holding 45000.75 gives 45000.0. Both ends of a range
    // are thus passed as whole days.
    const auto date = [](TDateTimePicker* picker) { return picker->GetChecked() ? std::floor(picker->GetDate()) : 0.0; };
    if (RequestStartDateTime->GetChecked()) manager_->SetRequestDateFrom(date(RequestStartDateTime));
    if (RequestStopDateTime->GetChecked()) manager_->SetRequestDateTo(date(RequestStopDateTime));
    if (DeliveredStartDateTime->GetChecked()) manager_->SetDeliveredDateFrom(date(DeliveredStartDateTime));
    if (DeliveredStopDateTime->GetChecked()) manager_->SetDeliveredDateTo(date(DeliveredStopDateTime));
    if (DueStartDateTime->GetChecked()) manager_->SetDueDateFrom(date(DueStartDateTime));
    if (DueStopDateTime->GetChecked()) manager_->SetDueDateTo(date(DueStopDateTime));
    // Recent is passed as 0 and History as 1.
    if (CurrentRadioBtn->GetChecked()) manager_->SetScope(0);
    else if (HistoryRadioBtn->GetChecked()) manager_->SetScope(1);
    return true;
}

// The lists are cleared first, because their rows point into locations_. Afterwards a checked
// location filter has no rows to select and fails validation until Initialize fills the lists
// again; the status list is not touched.
void TSearchFiltersFrame::FreeLocations()
{
    for (TListBox* list : {ReadingRoomList, BookstackLocationList, WaystationList}) list->Clear();
    locations_.reset();
}

// Like its three siblings below, copies the checkbox's state to the list, so it gives the right
// result however often it runs. The selection survives unchecking and is there again when the box
// is checked once more.
void TSearchFiltersFrame::ReadingRoomCheckBoxClick(TObject*) { ReadingRoomList->SetEnabled(ReadingRoomCheckBox->GetChecked()); }
void TSearchFiltersFrame::ClosedStackCheckBoxClick(TObject*)
{
    BookstackLocationList->SetEnabled(ClosedStackCheckBox->GetChecked());
}
void TSearchFiltersFrame::WaystationCheckBoxClick(TObject*) { WaystationList->SetEnabled(WaystationCheckBox->GetChecked()); }
void TSearchFiltersFrame::RequestStatusCheckBoxClick(TObject*)
{
    RequestStatusList->SetEnabled(RequestStatusCheckBox->GetChecked());
}

}  // namespace halvex
