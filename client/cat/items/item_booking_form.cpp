/*
 * Shows and changes the bookings of one item. ShowForBarcode reads the item and opens a window,
 * whose Initialize loads pickup locations, bookings and default times. BuildPlan then turns the
 * bookings, the time fields and the chosen day into plan rows, ShowPlan puts them in the tree, and
 * SelectRow fills the fields from a row and sets the buttons. Add, update and delete send a record
 * to the server and finish in AfterChange, which reloads the bookings and rebuilds the plan. Plan
 * entries refer to bookings by index, so bookings_, planner_ and plan_ have to be renewed in that
 * order.
 */
#include "client/cat/items/item_booking_form.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/organisation/consortium_locations.h"
#include "client/organisation/reference_rows.h"
#include "client/cat/items/dialog_buttons.h"
#include "client/cat/items/item_booking_record.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_services.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search_messages.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/text_compare.h"
#include "platform/ui/whats_this.h"

namespace halvex {

using namespace ui;

namespace {

// The name a connection shows: its entry's display text, else its name.
std::string ShownName(const TConnection& connection)
{
    return connection.GetInfo().empty() ? connection.GetName() : connection.GetInfo();
}

// Bookings are searched and presented in the first syntax and patron information in the second.
// The third tells the record factory how to read the MARC data packed inside the patron
// information.
constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";
constexpr const char* kPatronInfoSyntax = "1.2.840.10003.5.1000.24.31";
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";
// Use attributes of the two searches: bookings are found by item id, the patron by barcode.
constexpr int kUseBookingItem = 12;
constexpr int kUsePatronBarcode = 126;
constexpr int kCardView = 20006;
// Bookings are presented a block at a time, as many as the item has.
constexpr int kBookingBlock = 1000;

// The opener lives in a function-local static, so it can be installed before a window exists and
// is shared by the windows. It is empty until then, and PatronRecordActionExecute checks for that.
std::function<void(TConnection*, const std::string&)>& PatronWindowOpener()
{
    static std::function<void(TConnection*, const std::string&)> opener;
    return opener;
}

// The order of the entries matters: UnitOfBox and ShowInterval convert between list index and unit
// by adding or subtracting one.
TComboBox* UnitBox(TComponent* owner, const char* name)
{
    auto* box = new TComboBox(owner);
    box->SetName(name);
    box->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* unit : {"Minutes", "Hours", "Days"}) box->GetItems().Add(unit);
    return box;
}

TEdit* NumberEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetMaxLength(5);
    // Digits and backspace only.
    edit->OnKeyPress = [](TObject*, char32_t& key) {
        // Setting the key to 0 swallows it; 8 is backspace. Text set by other means is not
        // filtered here, so ReadTimes still parses and checks the fields.
        if (!(key >= U'0' && key <= U'9') && key != 8) key = 0;
    };
    return edit;
}

TLabel* LabelFor(TComponent* owner, const char* name, const char* caption, TControl* control)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    // The focus control lets the label's accelerator and click lead to the field; a label may also
    // stand alone with a null control.
    if (control) label->SetFocusControl(control);
    return label;
}

// No selection gives None; otherwise the index is one less than the unit, so "Hours" at index 1
// becomes unit 2.
TBookingUnit UnitOfBox(const TComboBox& box)
{
    const int index = box.GetItemIndex();
    return index < 0 ? TBookingUnit::None : static_cast<TBookingUnit>(index + 1);
}

// The reverse of UnitOfBox: unit 3 selects index 2, "Days", and None clears the selection. A
// cleared box is read back as None.
void ShowInterval(TEdit& edit, TComboBox& box, const TBookingInterval& interval)
{
    edit.SetText(std::to_string(interval.Number));
    box.SetItemIndex(interval.Unit == TBookingUnit::None ? -1 : static_cast<int>(interval.Unit) - 1);
}

// Reduces a record to its four times in chronological order: preparation, start, end, end of
// inspection. The planner works on these copies and not on the records.
TBookingPeriod PeriodOf(const TItemBookingRecord& record)
{
    return {record.GetPrepStart(), record.GetBookedStart(), record.GetBookedEnd(), record.GetInspectEnd()};
}

std::string DateTimeText(TDateTime value) { return FormatDateTime("c", value); }

// The server names times as yyyymmddhhnnss; the librarian reads them in the
// user's own format. Digits that are no such time stay as they are.
std::string WithReadableTimes(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == i) {
            out += text[i++];
            continue;
        }
        const std::string digits = text.substr(i, end - i);
        i = end;
        TDateTime day = 0, time = 0;
        // Called only after the length was found to be 14, so the positions exist and the pieces
        // of two to four digits cannot overflow std::stoi.
        const auto part = [&digits](size_t at, size_t length) { return std::stoi(digits.substr(at, length)); };
        // "20250110093000" is read as 10 January 2025, 09:30:00 and rewritten. Month 13 or hour 25
        // makes an encoder refuse, and the digits are copied unchanged.
        if (digits.size() == 14 && TryEncodeDate(part(0, 4), part(4, 2), part(6, 2), day) &&
            TryEncodeTime(part(8, 2), part(10, 2), part(12, 2), 0, time))
            out += DateTimeText(day + time);
        else
            out += digits;
    }
    return out;
}

// Both sides are put in upper case first, so barcodes that differ only in case compare as equal
// and the result serves as a sort order.
int CompareNoCase(const std::string& a, const std::string& b)
{
    return AnsiCompareStr(UpperCaseSimple(a), UpperCaseSimple(b));
}

}  // namespace

// ---- TPatronBarcodeForm

TPatronBarcodeForm::TPatronBarcodeForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("PatronBarcodeForm");
    SetCaption("Please enter the patron barcode");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    PatronBarcodeEdit = new TEdit(this);
    PatronBarcodeEdit->SetName("PatronBarcodeEdit");
    PatronBarcodeEdit->SetMinSize(180, 0);
    PatronBarcodeLabel = LabelFor(this, "PatronBarcodeLabel", "Patron Barcode: ", PatronBarcodeEdit);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);
    // The dialog opens with an empty field, so OK starts disabled; the change handler below
    // enables it as soon as there is text and disables it when the field is emptied.
    OKButton->SetEnabled(false);
    CancelButton = NewCancelButton(this);
    auto& column = SetColumnLayout();
    column.AddRow().Add(PatronBarcodeLabel);
    column.Add(PatronBarcodeEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    PatronBarcodeEdit->OnChange = [this](TObject*) { OKButton->SetEnabled(!PatronBarcodeEdit->GetText().empty()); };
}

std::string TPatronBarcodeForm::GetBarcode() const { return PatronBarcodeEdit->GetText(); }

// ---- TItemBookingOverviewForm

TItemBookingOverviewForm::TItemBookingOverviewForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("ItemBookingOverviewForm");
    SetCaption("Item Bookings Overview");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    auto& column = SetColumnLayout();
    auto& grid = column.AddGrid();
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    // Shows this month and the three after it. Opened on 15 November 2025, the calendars stand at
    // 15 November, 1 December, 1 January 2026 and 1 February 2026.
    for (int i = 0; i < 4; ++i) {
        Calendars[i] = new TMonthCalendar(this);
        Calendars[i]->SetName("MonthCalendar" + std::to_string(i + 1));
        Calendars[i]->SetDate(i == 0 ? Date() : EncodeDate(year, month, 1));
        grid.Add(Calendars[i], i / 2, i % 2);
        NextMonth(year, month);
    }
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->SetDefault(true);
    CloseButton->SetModalResult(mrCancel);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseButton);
}

// Advances the caller's year and month in place: 12/2025 becomes 1/2026. The booking window's own
// calendar uses it too when it marks several months.
void TItemBookingOverviewForm::NextMonth(int& year, int& month)
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

// Asks a planner of its own about the days of the shown months. It holds nothing but the periods,
// so the overview does not depend on the times typed in the booking window.
void TItemBookingOverviewForm::SetBookings(const std::vector<TItemBookingRecord*>& bookings)
{
    TBookingPlanner planner;
    for (TItemBookingRecord* booking : bookings) planner.Bookings.push_back(PeriodOf(*booking));
    for (TMonthCalendar* calendar : Calendars) {
        const int year = calendar->GetShownYear();
        const int month = calendar->GetShownMonth();
        // The marks are in day order from index 0, so day 1 is marks[0] and the list has as many
        // entries as the month has days.
        std::vector<bool> marks;
        for (int day = 1; day <= DaysInMonth(year, month); ++day)
            marks.push_back(planner.IsMarkedInOverview(EncodeDate(year, month, day)));
        calendar->SetMonthMarks(year, month, marks);
    }
    // The barcode comes from the first booking, as the bookings passed in belong to one item. With
    // no bookings, or without a barcode, the plain caption stays.
    if (!bookings.empty() && !bookings.front()->GetItemBarcode().empty())
        SetCaption(ItemUpdateText("TItemBookingOverviewForm", "ItemFormCaption", "Bookings Overview For Item") + " " +
                   bookings.front()->GetItemBarcode() + " - " + (Connection ? ShownName(*Connection) : ""));
}

void TItemBookingOverviewForm::ShowOverview(TConnection* connection, const std::vector<TItemBookingRecord*>& bookings)
{
    auto* overview = Create<TItemBookingOverviewForm>(&Application());
    // Set before SetBookings, which puts the connection's name into the caption.
    if (connection) overview->SetConnection(connection);
    overview->SetBookings(bookings);
    // The window is modal, so the records passed in need to live only until this returns; the form
    // is then freed here.
    overview->ShowModal();
    TComponent::Free(overview);
}

// ---- TItemBookingForm

std::string TItemBookingForm::Text(const char* name, const char* fallback)
{
    return ItemUpdateText("TItemBookingForm", name, fallback);
}

// Replaces the opener for the whole program. An empty function turns the patron record command off
// again.
void TItemBookingForm::SetPatronWindowOpener(std::function<void(TConnection*, const std::string&)> opener)
{
    PatronWindowOpener() = std::move(opener);
}

// Builds the controls and connects their events, but loads nothing: the item and connection are
// set later by ShowForBarcode, and Initialize fills the window.
TItemBookingForm::TItemBookingForm(TComponent* owner) : THalvexForm(owner)
{
    // Several windows may be open (one per item): no component name.
    SetCaption(Text("FormCaption", "Bookings For Item "));
    SetPosition(TPosition::poScreenCenter);
    // The list is cleared before bookings_ is reset because its items point at records of that
    // search. caFree then has the form destroyed, so callers must not keep the pointer after
    // closing it.
    OnClose = [this](TObject*, TCloseAction& action) {
        patron_.reset();
        patronSearch_.reset();
        BookingsInfoTree->Clear();
        bookings_.reset();
        pickupLocations_.clear();
        action = TCloseAction::caFree;
    };

    BookingsPageControl = new TPageControl(this);
    BookingsPageControl->SetName("BookingsPageControl");
    DetailsSheet = new TTabSheet(this);
    DetailsSheet->SetName("DetailsSheet");
    DetailsSheet->SetCaption("Details");
    DetailsSheet->SetPageControl(BookingsPageControl);
    ListOverviewSheet = new TTabSheet(this);
    ListOverviewSheet->SetName("ListOverviewSheet");
    ListOverviewSheet->SetCaption("List Overview");
    ListOverviewSheet->SetPageControl(BookingsPageControl);

    MonthCalendar = new TMonthCalendar(this);
    MonthCalendar->SetName("MonthCalendar");
    MonthCalendar->OnChange = [this](TObject*) { MonthCalendarClick(); };
    // The calendar asks for marks when it turns to another month, and the days around the shown
    // month are worked out again.
    MonthCalendar->OnGetMonthInfo = [this](TObject*, int, int) { MarkBookedDays(); };

    PlannerTree = new TStringTree(this);
    PlannerTree->SetName("PlannerTree");
    PlannerTree->AddColumn("Time", 150);
    PlannerTree->AddColumn("State", 140);
    PlannerTree->SetRowSelect(true);
    PlannerTree->SetMultiSelect(true);
    PlannerTree->SetMinSize(300, 200);
    // The nodes hold only indexes, so the text is looked up in plan_ when it is drawn. The range
    // checks cover nodes that are asked for while the plan is changing.
    PlannerTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = RowOfNode(node);
        if (row < 0 || row >= static_cast<int>(plan_.size()) || plan_[static_cast<size_t>(row)].empty()) return;
        const TPlanRow& entries = plan_[static_cast<size_t>(row)];
        // A root node stands for a whole plan row and shows its first entry; a child's data is the
        // index of its own entry within that row.
        const size_t index = node->Parent ? static_cast<size_t>(std::any_cast<int>(node->Data)) : 0;
        if (index >= entries.size()) return;
        const TPlanEntry& entry = entries[index];
        text = column == 0 ? TBookingPlanner::EntryTimeText(plan_, entry, MonthCalendar->GetDate())
                           : PlanKindText(static_cast<int>(entry.Kind));
    };
    PlannerTree->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
        // SelectRow and ShowPlan move the focus themselves. Without the flag, their changes would
        // come back here and start a second selection.
        if (selecting_ || !node) return;
        SelectRow(RowOfNode(node));
    };
    // Up and Down go from row to row; Left and Right do nothing.
    PlannerTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Left || key == vk::Right) {
            key = 0;
        } else if (key == vk::Up || key == vk::Down) {
            if (!plan_.empty()) {
                const int last = static_cast<int>(plan_.size()) - 1;
                // The selection moves by whole rows and stops at the ends: Up on row 0 stays on 0,
                // Down on the last row stays there, and with nothing selected either key goes to
                // row 0.
                const int row = selectedRow_ < 0 ? 0 : std::clamp(selectedRow_ + (key == vk::Up ? -1 : 1), 0, last);
                SelectRow(row);
            }
            // Clearing the key keeps the tree from also moving its focus to a single entry inside
            // a row.
            key = 0;
        }
    };

    DurationEdit = NumberEdit(this, "DurationEdit");
    DurationUnitBox = UnitBox(this, "DurationUnitBox");
    PrepTimeEdit = NumberEdit(this, "PrepTimeEdit");
    PrepTimeUnitBox = UnitBox(this, "PrepTimeUnitBox");
    InspectTimeEdit = NumberEdit(this, "InspectTimeEdit");
    InspectTimeUnitBox = UnitBox(this, "InspectTimeUnitBox");
    // Puts the default times into the fields, so they can be parsed even before ResetTimes has
    // looked up the item's own.
    ShowTimes(TRequestedTimes{});
    StartTimePicker = new TDateTimePicker(this);
    StartTimePicker->SetName("StartTimePicker");
    StartTimePicker->SetFormat("M/d/yyyy h:mm AP");
    PickupLocationBox = new TComboBox(this);
    PickupLocationBox->SetName("PickupLocationBox");
    PickupLocationBox->SetStyle(TComboBoxStyle::csDropDownList);
    NotesMemo = new TMemo(this);
    NotesMemo->SetName("NotesMemo");
    NotesMemo->SetMinSize(0, 50);
    BookingInfoMemo = new TMemo(this);
    BookingInfoMemo->SetName("BookingInfoMemo");
    BookingInfoMemo->SetReadOnly(true);
    BookingInfoMemo->SetTabStop(false);
    BookingInfoMemo->SetMinSize(0, 40);
    PatronCardInformation = new TListView(this);
    PatronCardInformation->SetName("PatronCardInformation");
    PatronCardInformation->AddColumn("Card Label", 120);
    PatronCardInformation->AddColumn("Card Text", 200);
    PatronCardInformation->SetRowSelect(true);
    PatronCardInformation->SetReadOnly(true);
    PatronCardInformation->SetTabStop(false);
    PatronCardInformation->SetMinSize(0, 90);
    RecalculateButton = new TButton(this);
    RecalculateButton->SetName("RecalculateButton");
    RecalculateButton->SetCaption("Recalculate");
    RecalculateButton->OnClick = [this](TObject*) { RecalculateButtonClick(); };
    ResetButton = new TButton(this);
    ResetButton->SetName("ResetButton");
    ResetButton->SetCaption("Reset");
    ResetButton->OnClick = [this](TObject*) { ResetButtonClick(); };

    auto& details = DetailsSheet->SetRowLayout();
    auto& left = details.AddColumn();
    left.Add(MonthCalendar);
    // The planner and the fields follow below, after the buttons.

    BookingsInfoTree = new TListView(this);
    BookingsInfoTree->SetName("BookingsInfoTree");
    for (const char* caption :
         {"Patron", "Prep Start Date", "Start Date", "End Date", "Inspection End Date", "Pickup Location"})
        BookingsInfoTree->AddColumn(caption, 110);
    BookingsInfoTree->SetRowSelect(true);
    BookingsInfoTree->SetReadOnly(true);
    BookingsInfoTree->OnColumnClick = [this](TObject*, int column) {
        // Clicking the same column again flips the direction, while another column starts
        // ascending. The direction must be settled before CustomSort, whose comparison reads it.
        sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
        sortColumn_ = column;
        BookingsInfoTree->CustomSort([this, column](const TListItem* a, const TListItem* b) {
            auto* x = static_cast<TItemBookingRecord*>(a->GetData());
            auto* y = static_cast<TItemBookingRecord*>(b->GetData());
            int order = 0;
            // Times are compared as values and not as the displayed text, which holds only the
            // date in the user's format and would sort wrongly.
            const auto compareTimes = [](TDateTime p, TDateTime q) { return p < q ? -1 : p > q ? 1 : 0; };
            switch (column) {
            case 0: order = CompareNoCase(x->GetPatronBarcode(), y->GetPatronBarcode()); break;
            case 1: order = compareTimes(x->GetPrepStart(), y->GetPrepStart()); break;
            case 2: order = compareTimes(x->GetBookedStart(), y->GetBookedStart()); break;
            case 3: order = compareTimes(x->GetBookedEnd(), y->GetBookedEnd()); break;
            case 4: order = compareTimes(x->GetInspectEnd(), y->GetInspectEnd()); break;
            default:
                // The pickup location is column 5. The caption is column 0 and not a sub-item, so
                // its text is sub-item 4.
                order = CompareNoCase(const_cast<TListItem*>(a)->GetSubItems()[4],
                                      const_cast<TListItem*>(b)->GetSubItems()[4]);
                break;
            }
            return sortDescending_ ? -order : order;
        });
    };
    BookingsInfoTree->OnSelectionChange = [this](TObject*) {
        // Clearing the list also changes the selection; with nothing selected the window keeps its
        // present source.
        if (!BookingsInfoTree->GetSelected()) return;
        // From here on the patron command takes its booking from the list. SelectRow sets the flag
        // back when a plan row is chosen.
        fromList_ = true;
        PlannerTree->ClearSelection();
        PatronCardInformation->Clear();
        BookingInfoMemo->SetText("");
        UpdateButtons();
    };
    ListOverviewSheet->SetColumnLayout().Add(BookingsInfoTree, 1);
    BookingsPageControl->OnChange = [this](TObject*) { BookingsPageControlChange(); };

    AddButton = new TButton(this);
    AddButton->SetName("AddButton");
    AddButton->SetCaption("Add");
    AddButton->OnClick = [this](TObject*) { AddBooking(); };
    DeleteButton = new TButton(this);
    DeleteButton->SetName("DeleteButton");
    DeleteButton->SetCaption("Delete");
    DeleteButton->OnClick = [this](TObject*) { DeleteBooking(); };
    UpdateButton = new TButton(this);
    UpdateButton->SetName("UpdateButton");
    UpdateButton->SetCaption("Update");
    UpdateButton->OnClick = [this](TObject*) { UpdateBooking(); };
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };

    BookingPopupMenu = new TPopupMenu(this);
    BookingPopupMenu->SetName("BookingPopupMenu");
    AddWhatsThisItem(*BookingPopupMenu, this, "WhatsThisItem");
    PatronRecordItem = BookingPopupMenu->GetItems()->AddItem("&Patron Record");
    PatronRecordItem->SetName("PatronRecordItem");
    PatronRecordItem->OnClick = [this](TObject*) { PatronRecordActionExecute(); };
    OverviewItem = BookingPopupMenu->GetItems()->AddItem("&Overview");
    OverviewItem->SetName("OverviewItem");
    OverviewItem->OnClick = [this](TObject*) { OverviewActionExecute(); };
    SetPopupMenu(BookingPopupMenu);
    auto* menu = new TMainMenu(this);
    menu->SetName("BookingMainMenu");
    TMenuItem* bookingsMenu = menu->GetItems()->AddItem("Item &Bookings");
    bookingsMenu->SetName("ItemBookingsMenu");
    TMenuItem* patronEntry = bookingsMenu->AddItem("&Patron Record");
    patronEntry->SetName("PatronRecordMenuItem");
    patronEntry->OnClick = [this](TObject*) { PatronRecordActionExecute(); };
    TMenuItem* overviewEntry = bookingsMenu->AddItem("&Overview");
    overviewEntry->SetName("OverviewMenuItem");
    overviewEntry->OnClick = [this](TObject*) { OverviewActionExecute(); };
    // The main menu has entries of its own, so their state is copied from the popup's entries when
    // the menu opens. UpdateButtons then needs to maintain only one set.
    bookingsMenu->OnClick = [this, patronEntry, overviewEntry](TObject*) {
        patronEntry->SetEnabled(PatronRecordItem->GetEnabled());
        overviewEntry->SetEnabled(OverviewItem->GetEnabled());
    };
    // The selection may have changed in the list or in the planner, so the commands are brought up
    // to date before the popup appears.
    BookingPopupMenu->OnPopup = [this](TObject*) { UpdateButtons(); };
    SetMenu(menu);

    auto& column = SetColumnLayout();
    column.Add(BookingsPageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(AddButton);
    buttons.Add(DeleteButton);
    buttons.Add(UpdateButton);
    buttons.Add(CloseButton);
    // The rest of the page joins after the buttons: Tab goes from the chosen
    // day to Add, the librarian's main path.
    left.Add(PlannerTree, 1);
    auto& right = details.AddColumn();
    auto& times = right.AddForm();
    // Puts the number and its unit side by side in one form row, with the label leading to the
    // number field.
    const auto timeRow = [this, &times](const char* name, const char* caption, TEdit* edit, TComboBox* box) {
        TBoxLayout& row = times.AddBoxRow(LabelFor(this, name, caption, edit));
        row.Add(edit);
        row.Add(box);
    };
    timeRow("DurationLabel", "Duration: ", DurationEdit, DurationUnitBox);
    timeRow("PrepTimeLabel", "Prep Time: ", PrepTimeEdit, PrepTimeUnitBox);
    timeRow("InspectTimeLabel", "Inspect Time: ", InspectTimeEdit, InspectTimeUnitBox);
    times.AddRow(LabelFor(this, "StartTimeLabel", "Start Time: ", StartTimePicker), StartTimePicker);
    times.AddRow(LabelFor(this, "PickupLocationLabel", "Pickup Location: ", PickupLocationBox), PickupLocationBox);
    auto& recalc = right.AddRow();
    recalc.AddStretch();
    recalc.Add(RecalculateButton);
    recalc.Add(ResetButton);
    right.Add(LabelFor(this, "NotesLabel", "Notes:", NotesMemo));
    right.Add(NotesMemo);
    right.Add(BookingInfoMemo);
    right.Add(PatronCardInformation, 1);

    // Earlier days cannot be chosen.
    MonthCalendar->SetMinDate(Date());
    MonthCalendar->SetDate(Date());
    StartTimePicker->SetDateTime(Date());
    UpdateButtons();
}

TItemBookingForm::~TItemBookingForm() = default;

// Returns the opened window, or nullptr when the barcode is empty, there is no connection or the
// item could not be opened. The window frees itself on closing, so the caller does not own it.
TItemBookingForm* TItemBookingForm::ShowForBarcode(TConnection* connection, const std::string& barcode)
{
    if (barcode.empty()) {
        MessageDlg(GetNewMessage("ItemBarcodeMustExistForBooking"), TMsgDlgType::mtError, mbOK);
        return nullptr;
    }
    if (!connection) return nullptr;
    // Must come before the bookings are searched: Bookings() takes only records that arrive as
    // TItemBookingRecord and skips others.
    RegisterItemBookingRecordClass();
    auto* window = Create<TItemBookingForm>(&Application());
    window->SetConnection(connection);
    auto* messages = Create<TMsgDispForm>(&Application());
    // A record with nothing but the barcode serves as the key; OpenRecord fetches the item itself.
    auto item = MakePartial<TItemRecord>();
    item->SetBarcode(barcode);
    {
        // The manager lives only in this block, so it is gone before ShowMessages shows or frees
        // the window that supplied its reporter. What the booking window needs is copied out of
        // the record first.
        TRecordManager manager(SearchConnectionOf(*connection), std::move(item), messages->GetReporter());
        manager.OpenRecord();
        auto* opened = manager.GetState() == rsOpen ? dynamic_cast<TItemRecord*>(manager.GetRecord()) : nullptr;
        if (opened) {
            window->itemBarcode_ = opened->GetBarcode();
            window->itemId_ = opened->GetItemID();
            window->shelfLocation_ = opened->GetShelfLocation();
            window->itemClass_ = opened->GetItemClass();
            for (int i = 1; i <= opened->GetStatusCount(); ++i) {
                TItemStatus* status = opened->GetStatus(i);
                const int32_t code = status->GetCode();
                // These statuses give the planner the time the item went out. The due date is
                // added only if the status carries circulation data, and if several match, the
                // last one wins.
                if (code == 1 || code == 2 || code == 9903) {
                    window->planner_.CheckOut = status->GetDate();
                    if (auto* circ = dynamic_cast<TItemCircStatus*>(status)) window->planner_.Due = circ->GetDueDate();
                } else if (code == 2700) {
                    try {
                        // The reserves class replaces the item's own because ResetTimes looks up
                        // the booking times by shelf location and item class.
                        window->itemClass_ = opened->GetReserveItemClass();
                    } catch (const std::exception&) {
                        // A reserves class that is no number leaves the item's own.
                    }
                }
            }
        }
    }
    window->ShowMessages(messages);
    // The barcode was copied only from an opened item, so an empty one means that opening failed.
    // The reasons have been handed to the message window, and the unused form is freed.
    if (window->itemBarcode_.empty()) {
        TComponent::Free(window);
        return nullptr;
    }
    window->Initialize();
    return window;
}

// Takes over the message window: without messages it is freed here, otherwise the times in its
// lines are made readable before it is shown. Callers must not use the pointer afterwards.
void TItemBookingForm::ShowMessages(TForm* messages)
{
    auto* display = dynamic_cast<TMsgDispForm*>(messages);
    if (display && display->GetMessageCount() > 0) {
        const std::vector<std::string> lines = display->GetMessages();
        for (size_t i = 0; i < lines.size(); ++i) display->SetMessage(static_cast<int>(i), WithReadableTimes(lines[i]));
        display->ShowIfNotEmpty();
    }
    else
        TComponent::Free(messages);
}

// The order matters. Locations must be in the box before one is selected, and bookings and default
// times must be in place before BuildPlan reads them. SelectRow comes after ShowPlan, which clears
// the selection.
void TItemBookingForm::Initialize()
{
    LoadPickupLocations();
    SelectPickupLocation(CurrentLocation());
    LoadBookings();
    ResetTimes();
    BuildPlan();
    ShowPlan();
    MarkBookedDays();
    SelectRow(plan_.empty() ? -1 : 0);
    SetCaption(Text("FormCaption", "Bookings For Item ") + itemBarcode_ + " - " +
               (Connection ? ShownName(*Connection) : ""));
    // Staff start from the day.
    SetActiveControl(MonthCalendar);
    Show();
    CloseOtherWindows();
}

// Leaves one window per item. It runs after this window is shown, so the newest one stays and
// older ones for the same item close.
void TItemBookingForm::CloseOtherWindows()
{
    for (TForm* form : Screen().GetForms()) {
        auto* other = dynamic_cast<TItemBookingForm*>(form);
        if (!other || other == this) continue;
        // Either match is enough, so the same item is recognised even if its barcode was changed
        // while the other window was open.
        if (other->itemBarcode_ == itemBarcode_ || other->itemId_ == itemId_) other->Close();
    }
}

// The workstation's location, used as the default pickup location; 0 without a connection.
int32_t TItemBookingForm::CurrentLocation() const
{
    return Connection ? Connection->GetCirculationParameters().GetLocation() : 0;
}

// Fills the box and two parallel lists, so that a box index also finds the location's id and name.
// The three are cleared and extended together and must stay in step.
void TItemBookingForm::LoadPickupLocations()
{
    pickupLocations_.clear();
    pickupNames_.clear();
    PickupLocationBox->GetItems().Clear();
    if (!Connection) return;
    const int32_t institution = Connection->GetCirculationParameters().GetInstitution();
    const TConsortiumLocationManager locations(Connection);
    for (const ILocationPtr& location : ListItems<ILocation>(locations.GetAllLocations())) {
        // With an institution set, only its own locations are offered; 0 or less lets the
        // locations of the whole consortium through.
        if (institution > 0 && location->GetInstitutionId() != institution) continue;
        pickupLocations_.push_back(location->GetId());
        pickupNames_.push_back(location->GetName());
        PickupLocationBox->GetItems().Add(location->GetName());
    }
}

// With no locations the box stays unselected, and AddBooking and UpdateBooking then refuse with a
// message.
void TItemBookingForm::SelectPickupLocation(int32_t location)
{
    PickupLocationBox->SetItemIndex(pickupLocations_.empty() ? -1 : FindPickupLocationIndex(pickupLocations_, location));
}

// Drops the old search and with it the records it handed out, so pointers from Bookings() or
// GetBooking() must not be kept across this call. The planner's periods are then copied anew.
void TItemBookingForm::LoadBookings()
{
    bookings_.reset();
    if (!Connection) return;
    bookings_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), kItemBookingDatabase, kBookingBlock,
                                             kUseBookingItem, std::to_string(itemId_));
    // The syntax is named in both the search and the present request, so the records come in the
    // same form whichever of the two returns them.
    bookings_->GetSearchRequest().SetString(5, kGRS1Syntax);
    bookings_->GetPresentRequest().SetPreferredRecordSyntax(kGRS1Syntax);
    bookings_->Execute();
    planner_.Bookings.clear();
    // Filled in the order of Bookings(), because plan entries carry an index that GetBooking
    // applies to that same list.
    for (TItemBookingRecord* booking : Bookings()) planner_.Bookings.push_back(PeriodOf(*booking));
    OverviewItem->SetEnabled(!planner_.Bookings.empty());
}

// Returns the booking records of the current search, still owned by bookings_. A failed or missing
// search gives an empty list.
std::vector<TItemBookingRecord*> TItemBookingForm::Bookings() const
{
    std::vector<TItemBookingRecord*> records;
    if (!bookings_ || bookings_->Failed()) return records;
    // Results count from 1 and the returned list from 0. Records of another class are skipped: if
    // result 2 of 3 is one, index 1 is result 3.
    for (int i = 1; i <= bookings_->GetResultCount(); ++i)
        if (auto* record = dynamic_cast<TItemBookingRecord*>(bookings_->FindRecord(static_cast<std::uint32_t>(i))))
            records.push_back(record);
    return records;
}

int TItemBookingForm::GetBookingCount() const { return static_cast<int>(planner_.Bookings.size()); }

// An index outside the list gives nullptr, which SelectedBooking relies on for plan entries that
// refer to no booking.
TItemBookingRecord* TItemBookingForm::GetBooking(int index) const
{
    const std::vector<TItemBookingRecord*> records = Bookings();
    return index >= 0 && index < static_cast<int>(records.size()) ? records[static_cast<size_t>(index)] : nullptr;
}

void TItemBookingForm::ShowTimes(const TRequestedTimes& times)
{
    ShowInterval(*PrepTimeEdit, *PrepTimeUnitBox, times.Prep);
    ShowInterval(*DurationEdit, *DurationUnitBox, times.Duration);
    ShowInterval(*InspectTimeEdit, *InspectTimeUnitBox, times.Inspect);
}

// Starts from the defaults and overwrites them with the times set for the item's shelf location
// and class. It fills only the fields and minDuration_; the caller has to rebuild the plan.
void TItemBookingForm::ResetTimes()
{
    TRequestedTimes times;
    if (Connection) {
        try {
            if (std::unique_ptr<TBookingTimes> row =
                    Connection->GetGeneralParameters().GetBookingTimes(shelfLocation_, itemClass_)) {
                // A time whose unit is none of minutes, hours and days keeps
                // its default: it could place no booking.
                const auto take = [](int32_t number, int32_t unit, TBookingInterval& interval) {
                    // A row with number 3 and unit 2 gives 3 hours. Unit 0 or 4 leaves the
                    // default, since the cast would give a unit the boxes do not offer.
                    if (unit >= 1 && unit <= 3) interval = {number, static_cast<TBookingUnit>(unit)};
                };
                take(row->PrepTime, row->PrepTimeUnit, times.Prep);
                take(row->InspectTime, row->InspectTimeUnit, times.Inspect);
                take(row->Duration, row->DurationUnit, times.Duration);
                take(row->Limit, row->LimitUnit, times.MinDuration);
            }
        } catch (const std::exception&) {
            // Cells that are no numbers: the fields keep what they show.
        }
    }
    // Without booking times the defaults come back.
    ShowTimes(times);
    // The minimum has no field in the window, so it is kept here and ReadTimes puts it back into
    // the requested times.
    minDuration_ = times.MinDuration;
    // Lets the planner shorten the duration again; BuildPlan shows a shortened result in the
    // duration fields.
    planner_.AutoShorten = true;
}

// Reads the three intervals from the fields and stops at the first that does not parse, with a
// message and the focus on that field. On false, times may be partly filled and must not be used.
bool TItemBookingForm::ReadTimes(TRequestedTimes& times)
{
    struct TField {
        TEdit* Edit;
        TComboBox* Box;
        TBookingInterval* Interval;
        const char* Name;
        const char* Fallback;
    };
    const TField fields[] = {
        {DurationEdit, DurationUnitBox, &times.Duration, "NoDuration", "Please enter the duration as a whole number."},
        {PrepTimeEdit, PrepTimeUnitBox, &times.Prep, "NoPrepTime", "Please enter the prep time as a whole number."},
        {InspectTimeEdit, InspectTimeUnitBox, &times.Inspect, "NoInspectTime",
         "Please enter the inspect time as a whole number."},
    };
    for (const TField& field : fields) {
        if (ParseInterval(field.Edit->GetText(), UnitOfBox(*field.Box), *field.Interval)) continue;
        MessageDlg(Text(field.Name, field.Fallback), TMsgDlgType::mtError, mbOK);
        // Focus is moved only in a visible window, because the plan is also built in Initialize
        // before the form is shown.
        if (GetVisible() && field.Edit->CanFocus()) field.Edit->SetFocus();
        return false;
    }
    times.MinDuration = minDuration_;
    return true;
}

// Computes the plan for the chosen day from the fields. If a field cannot be read it returns false
// and plan_ keeps its old rows, so callers skip ShowPlan in that case.
bool TItemBookingForm::BuildPlan()
{
    TRequestedTimes times;
    if (!ReadTimes(times)) return false;
    const bool autoShorten = planner_.AutoShorten;
    planner_.Times = times;
    planner_.AutoShorten = autoShorten;
    // Taken anew for each plan, so a window left open does not offer times that have passed since.
    planner_.Now = Now();
    plan_ = planner_.BuildPlan(MonthCalendar->GetDate());
    // A shortened duration shows in its fields.
    if (!(planner_.Times.Duration == times.Duration))
        ShowInterval(*DurationEdit, *DurationUnitBox, planner_.Times.Duration);
    return true;
}

// Maps a root or one of its entries to the plan row. Only the root's data is a row number; a
// child's data is an entry number, so the parent is read instead.
int TItemBookingForm::RowOfNode(TVirtualNode* node) const
{
    if (!node) return -1;
    const TVirtualNode* root = node->Parent ? node->Parent : node;
    return std::any_cast<int>(root->Data);
}

void TItemBookingForm::ShowPlan()
{
    // Clearing and filling the tree can move its focus; the flag keeps OnFocusChanged from
    // selecting a row of a half-built tree.
    selecting_ = true;
    PlannerTree->BeginUpdate();
    PlannerTree->Clear();
    for (size_t row = 0; row < plan_.size(); ++row) {
        // One root per plan row and one child per entry, with their indexes as data. OnGetText and
        // RowOfNode depend on this two-level shape.
        TVirtualNode* parent = PlannerTree->AddChild(nullptr, static_cast<int>(row));
        for (size_t entry = 0; entry < plan_[row].size(); ++entry)
            PlannerTree->AddChild(parent, static_cast<int>(entry));
    }
    PlannerTree->EndUpdate();
    PlannerTree->FullExpand();
    selecting_ = false;
    // The old row number means nothing in the new plan. The caller chooses a row afterwards
    // through SelectRow, which also refreshes the fields and buttons.
    selectedRow_ = -1;
}

// The one place that changes the chosen row: it highlights the row, fills the fields and updates
// the buttons. A row past the end, or -1, means no selection.
void TItemBookingForm::SelectRow(int row)
{
    if (row >= static_cast<int>(plan_.size())) row = -1;
    selectedRow_ = row;
    fromList_ = false;
    selecting_ = true;
    PlannerTree->ClearSelection();
    if (TVirtualNode* root = row >= 0 ? PlannerTree->GetRoot(row) : nullptr) {
        PlannerTree->SetFocusedNode(root);
        PlannerTree->SetSelected(root, true);
        // The entries are selected along with their root, so a row of several lines looks like one
        // choice.
        for (int i = 0; i < root->ChildCount(); ++i) PlannerTree->SetSelected(root->Child(i), true);
        PlannerTree->ScrollIntoView(root);
    }
    selecting_ = false;
    ShowSelectedRow();
    UpdateButtons();
}

TItemBookingRecord* TItemBookingForm::SelectedBooking() const
{
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(plan_.size())) return nullptr;
    const TPlanRow& row = plan_[static_cast<size_t>(selectedRow_)];
    // The first entry decides which booking a row belongs to. For a row without a booking the
    // index is out of range and the result is nullptr.
    return row.empty() ? nullptr : GetBooking(row.front().Booking);
}

void TItemBookingForm::MarkBookedDays()
{
    // From the month before the one shown, a month at a time.
    int year = MonthCalendar->GetShownYear();
    int month = MonthCalendar->GetShownMonth() - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
    // Covers the shown month and its neighbours, whose days can also appear on the page. With
    // January 2025 shown, the pages are December 2024, January and February 2025.
    for (int page = 0; page < 3; ++page) {
        std::vector<bool> marks;
        for (int day = 1; day <= DaysInMonth(year, month); ++day)
            marks.push_back(planner_.IsMarkedInCalendar(EncodeDate(year, month, day)));
        MonthCalendar->SetMonthMarks(year, month, marks);
        TItemBookingOverviewForm::NextMonth(year, month);
    }
}

// Fills the fields for one of three cases: a booking, a row with no or one entry, or a row with
// free time. The start time can be edited in the first and last case only.
void TItemBookingForm::ShowSelectedRow()
{
    const TPlanRow* row = selectedRow_ >= 0 && selectedRow_ < static_cast<int>(plan_.size())
                              ? &plan_[static_cast<size_t>(selectedRow_)]
                              : nullptr;
    if (TItemBookingRecord* booking = SelectedBooking()) {
        NotesMemo->SetText(booking->GetNotes());
        BookingInfoMemo->SetText(PlanKindText(static_cast<int>(TPlanKind::Booked)) + " " +
                                 DateTimeText(booking->GetBookedStart()) + " - " +
                                 DateTimeText(booking->GetBookedEnd()));
        TBookingInterval prep{0, TBookingUnit::Days}, inspect{0, TBookingUnit::Days}, duration{0, TBookingUnit::Days};
        // The later time comes first in these calls. A booking from 10:00 to 12:00 with
        // preparation from 9:30 has 30 minutes of preparation and 2 hours of duration.
        SplitInterval(prep, booking->GetBookedStart(), booking->GetPrepStart());
        SplitInterval(inspect, booking->GetInspectEnd(), booking->GetBookedEnd());
        SplitInterval(duration, booking->GetBookedEnd(), booking->GetBookedStart());
        ShowInterval(*PrepTimeEdit, *PrepTimeUnitBox, prep);
        ShowInterval(*InspectTimeEdit, *InspectTimeUnitBox, inspect);
        ShowInterval(*DurationEdit, *DurationUnitBox, duration);
        StartTimePicker->SetDateTime(booking->GetBookedStart());
        StartTimePicker->SetEnabled(true);
        SelectPickupLocation(booking->GetPickupLocation());
        ShowPatronCard(booking->GetPatronBarcode());
        return;
    }
    if (!row || row->empty()) {
        BookingInfoMemo->SetText("");
        StartTimePicker->SetDateTime(Now());
        StartTimePicker->SetEnabled(false);
    } else if (row->size() < 2) {
        // With a single entry there is no free stretch to start in, so its time is shown but the
        // picker is locked.
        const std::string text = TBookingPlanner::EntryTimeText(plan_, row->front(), MonthCalendar->GetDate());
        BookingInfoMemo->SetText(text);
        StartTimePicker->SetDateTime(row->front().Time);
        StartTimePicker->SetEnabled(false);
    } else {
        // In a row of two or more entries the second holds the start of the free time and the
        // third, if present, its end. The start is also proposed as the start of the booking.
        std::string text = PlanKindText(static_cast<int>(TPlanKind::Available)) + " " + DateTimeText((*row)[1].Time);
        if (row->size() > 2) text += " - " + DateTimeText((*row)[2].Time);
        BookingInfoMemo->SetText(text);
        StartTimePicker->SetDateTime((*row)[1].Time);
        StartTimePicker->SetEnabled(true);
    }
    // Reached only for rows without a booking; a booking returns earlier with its own pickup
    // location.
    SelectPickupLocation(CurrentLocation());
}

// Derives the buttons from the chosen plan row alone, so it must run after a change of
// selectedRow_ or plan_. With no row, add, delete and update are off.
void TItemBookingForm::UpdateButtons()
{
    const TPlanRow* row = selectedRow_ >= 0 && selectedRow_ < static_cast<int>(plan_.size())
                              ? &plan_[static_cast<size_t>(selectedRow_)]
                              : nullptr;
    const bool add = row && TBookingPlanner::RowAllowsAdd(*row);
    const bool change = row && TBookingPlanner::RowAllowsChange(*row);
    AddButton->SetEnabled(add);
    DeleteButton->SetEnabled(change);
    UpdateButton->SetEnabled(change);
    // The patron command follows the side last used: the selected line of the list, or the booking
    // of the chosen plan row.
    PatronRecordItem->SetEnabled(fromList_ ? BookingsInfoTree->GetSelected() != nullptr : SelectedBooking() != nullptr);
    OverviewItem->SetEnabled(!planner_.Bookings.empty());
}

// Looks the patron up on the server and writes the card through a view chosen by the record's type
// and level. A lookup that found nothing leaves patron_ empty, so the next call for the same
// barcode tries again.
void TItemBookingForm::ShowPatronCard(const std::string& patronBarcode)
{
    if (patronBarcode == shownPatron_ && patron_) return;
    shownPatron_ = patronBarcode;
    patron_.reset();
    PatronCardInformation->Clear();
    if (!Connection || patronBarcode.empty()) return;
    patronSearch_ = TCirculationSearch::Create(SearchConnectionOf(*Connection), kPatronInfoSuffix, patronBarcode,
                                               kUsePatronBarcode, kPatronInfoSyntax, false);
    patronSearch_->Execute();
    // A failed search and one without results are treated alike: no record, and the card stays
    // empty without a message.
    TXarRecord* found =
        !patronSearch_->Failed() && patronSearch_->GetResultCount() > 0 ? patronSearch_->FindRecord(1) : nullptr;
    auto* general = dynamic_cast<TXarGeneralRecord*>(found);
    if (!general) return;
    // Read as the patron information record also where its class is not registered.
    const TXarRecExt2709 info(general->GetRecordSyntax(), general->GetData());
    patron_ = TMARCRecFactory::CreateRecord(info.RecordData(), kMARC21Syntax);
    if (!patron_) return;
    std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, kCardView,
                                                           TMARCGeneralAdapter::GetRecordType(*patron_),
                                                           TMARCGeneralAdapter::GetBibLevel(*patron_));
    auto presentation = TViewPresentationFactory::CreatePresentation(PatronCardInformation, 0);
    // The combiner writes the view's fields into the list view; if either the view or the
    // presentation is missing, the card stays empty.
    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *patron_).Write(0);
}

// Works out the four times of a booking from the fields. The record is changed only after the
// checks pass, so a false result leaves it as it was.
bool TItemBookingForm::FillPeriod(TItemBookingRecord& record)
{
    TRequestedTimes times;
    if (!ReadTimes(times)) return false;
    const TDateTime start = StartTimePicker->GetDateTime();
    // The start field is when the loan begins; preparation lies before it. With a start at 10:00
    // and 30 minutes of preparation, 9:30 is the time that must not be past.
    const TDateTime prep = SubtractInterval(times.Prep, start);
    // A booking already under way may keep its start; no other starts in the past.
    const bool kept = record.GetBookingId() != 0 && std::fabs(prep - record.GetPrepStart()) < 1.0 / 86400;
    if (!kept && prep < Now()) {
        MessageDlg(Text("PastStart", "The booking cannot start before now: choose a later start time."),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    record.SetBookedStart(start);
    record.SetPrepStart(prep);
    // The end is counted from the start and the inspection from the end: 10:00 with 2 hours and 15
    // minutes of inspection gives 12:00 and 12:15.
    const TDateTime end = AddInterval(times.Duration, start);
    record.SetBookedEnd(end);
    record.SetInspectEnd(AddInterval(times.Inspect, end));
    return true;
}

// Runs after an insert, update or delete whether or not the server accepted it, so the window
// shows what is really stored. Record pointers taken before it are no longer valid.
void TItemBookingForm::AfterChange()
{
    LoadBookings();
    MarkBookedDays();
    // Saved first because ShowPlan resets selectedRow_. If row 4 was chosen and the new plan has
    // only 3 rows, the selection goes to row 0.
    const int row = selectedRow_;
    if (BuildPlan()) ShowPlan();
    SelectRow(row >= 0 && row < static_cast<int>(plan_.size()) ? row : (plan_.empty() ? -1 : 0));
}

// Asks for the patron, builds a new record from the fields and inserts it. Cancelling, or times
// that do not pass FillPeriod, ends it before anything is sent.
void TItemBookingForm::AddBooking()
{
    if (PickupLocationBox->GetItemIndex() < 0) {
        MessageDlg(Text("NoLocationsMessage", "Sorry, the booking cannot be initiated until at least one pickup "
                                              "location has been defined in the Wemble."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    auto* dialog = Create<TPatronBarcodeForm>(&Application());
    const bool ok = dialog->ShowModal() == mrOk;
    // Read before the dialog is freed, since the text lives in its edit field.
    const std::string patron = dialog->GetBarcode();
    TComponent::Free(dialog);
    if (!ok || !Connection) return;
    auto record = TItemBookingRecord::Create();
    record->SetItemBarcode(itemBarcode_);
    record->SetPatronBarcode(patron);
    if (!FillPeriod(*record)) return;
    // The box index is valid for pickupLocations_ because both were filled together, and a missing
    // selection was turned away at the top.
    record->SetPickupLocation(pickupLocations_[static_cast<size_t>(PickupLocationBox->GetItemIndex())]);
    if (!NotesMemo->GetText().empty()) record->SetNotes(NotesMemo->GetText());
    auto* messages = Create<TMsgDispForm>(&Application());
    TSimpleRecordManager(SearchConnectionOf(*Connection), kItemBookingDatabase, messages->GetReporter())
        .InsertRecord(record.get());
    ShowMessages(messages);
    AfterChange();
}

// Changes the record of the current search in place and sends it. If the server refuses,
// AfterChange replaces the altered copy with the stored one.
void TItemBookingForm::UpdateBooking()
{
    if (PickupLocationBox->GetItemIndex() < 0) {
        MessageDlg(Text("NoLocationsMessage", "Sorry, the booking cannot be initiated until at least one pickup "
                                              "location has been defined in the Wemble."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    TItemBookingRecord* booking = SelectedBooking();
    if (!booking || !Connection) return;
    if (!FillPeriod(*booking)) return;
    booking->SetPickupLocation(pickupLocations_[static_cast<size_t>(PickupLocationBox->GetItemIndex())]);
    // Set even when empty, unlike in AddBooking, so that clearing the memo removes the notes of an
    // existing booking.
    booking->SetNotes(NotesMemo->GetText());
    auto* messages = Create<TMsgDispForm>(&Application());
    TSimpleRecordManager(SearchConnectionOf(*Connection), kItemBookingDatabase, messages->GetReporter())
        .UpdateRecord(booking);
    ShowMessages(messages);
    AfterChange();
}

// Deletes the booking of the chosen row at once, without a question; the outcome is reported
// through the message window.
void TItemBookingForm::DeleteBooking()
{
    TItemBookingRecord* booking = SelectedBooking();
    if (!booking || !Connection) return;
    auto* messages = Create<TMsgDispForm>(&Application());
    TSimpleRecordManager(SearchConnectionOf(*Connection), kItemBookingDatabase, messages->GetReporter())
        .DeleteRecord(booking);
    ShowMessages(messages);
    AfterChange();
}

// Fills the list from the records already loaded, without a new search. The sub-items follow the
// column order, on which the sort by pickup location depends.
void TItemBookingForm::FillBookingList()
{
    BookingsInfoTree->Clear();
    for (TItemBookingRecord* booking : Bookings()) {
        TListItem* item = BookingsInfoTree->GetItems().Add();
        item->SetCaption(booking->GetPatronBarcode());
        item->GetSubItems().Add(FormatDateTime("ddddd", booking->GetPrepStart()));
        item->GetSubItems().Add(FormatDateTime("ddddd", booking->GetBookedStart()));
        item->GetSubItems().Add(FormatDateTime("ddddd", booking->GetBookedEnd()));
        item->GetSubItems().Add(FormatDateTime("ddddd", booking->GetInspectEnd()));
        std::string pickup;
        // The record holds only the location's id. One that is not among the offered locations,
        // such as another institution's, leaves the cell empty.
        for (size_t i = 0; i < pickupLocations_.size(); ++i)
            if (pickupLocations_[i] == booking->GetPickupLocation()) pickup = pickupNames_[i];
        item->GetSubItems().Add(pickup);
        // The list does not own the record: sorting and the patron command read it through this
        // pointer, so it is valid only while the present bookings_ lives.
        item->SetData(booking);
    }
}

void TItemBookingForm::BookingsPageControlChange()
{
    const bool list = BookingsPageControl->GetActivePage() == ListOverviewSheet;
    // Acts only on a real change of page. A second pass for the list page would save the hidden
    // state of the buttons and later restore them as hidden.
    if (list == listShown_) return;
    listShown_ = list;
    if (list) {
        // The buttons work on a plan row, so they are hidden on the list page and their earlier
        // visibility is kept for the way back.
        addVisible_ = AddButton->GetVisible();
        deleteVisible_ = DeleteButton->GetVisible();
        updateVisible_ = UpdateButton->GetVisible();
        AddButton->SetVisible(false);
        DeleteButton->SetVisible(false);
        UpdateButton->SetVisible(false);
        // Filled on each switch to the page, so the list picks up bookings changed on the details
        // page.
        FillBookingList();
    } else {
        AddButton->SetVisible(addVisible_);
        DeleteButton->SetVisible(deleteVisible_);
        UpdateButton->SetVisible(updateVisible_);
    }
}

// A new day means a new plan. If the time fields cannot be read, the old plan stays and its first
// row is selected again.
void TItemBookingForm::MonthCalendarClick()
{
    if (BuildPlan()) ShowPlan();
    SelectRow(plan_.empty() ? -1 : 0);
    MarkBookedDays();
}

// Applies edited times to the plan. SelectRow then fills the fields from the first row, which puts
// a booking's own times there if that row is one.
void TItemBookingForm::RecalculateButtonClick()
{
    if (BuildPlan()) ShowPlan();
    SelectRow(plan_.empty() ? -1 : 0);
}

// Like RecalculateButtonClick, but discards the typed times first, so BuildPlan reads the values
// set for the item's class and location.
void TItemBookingForm::ResetButtonClick()
{
    ResetTimes();
    if (BuildPlan()) ShowPlan();
    SelectRow(plan_.empty() ? -1 : 0);
}

// Finds the patron from the list or the plan row, whichever was used last, and passes the barcode
// to the installed opener. Without a patron or an opener nothing happens.
void TItemBookingForm::PatronRecordActionExecute()
{
    std::string patron;
    if (fromList_) {
        if (TListItem* item = BookingsInfoTree->GetSelected())
            patron = static_cast<TItemBookingRecord*>(item->GetData())->GetPatronBarcode();
    } else if (TItemBookingRecord* booking = SelectedBooking()) {
        patron = booking->GetPatronBarcode();
    }
    if (patron.empty() || !PatronWindowOpener()) return;
    // The window is disabled while the opener runs, so the booking cannot be changed underneath
    // it; the catch block enables it again before passing an exception on.
    SetEnabled(false);
    try {
        PatronWindowOpener()(Connection, patron);
    } catch (...) {
        SetEnabled(true);
        throw;
    }
    SetEnabled(true);
}

void TItemBookingForm::OverviewActionExecute()
{
    // The menu entry is disabled without bookings as well, but its state may lag behind, so the
    // list is checked here too.
    if (planner_.Bookings.empty()) return;
    TItemBookingOverviewForm::ShowOverview(Connection, Bookings());
}

}  // namespace halvex
