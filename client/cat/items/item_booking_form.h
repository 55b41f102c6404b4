#pragma once
// "Bookings For Item": the bookings of one item on the server (database
// "DEFAULT-ITEMBOOKING"), the plan of the day chosen in the month calendar
// with its free windows, and adding, updating and deleting bookings; the
// patron barcode dialog and the four-month overview belong to it. Every
// exchange goes over the window's own connection.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/booking/booking_plan.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TListView;
class TMemo;
class TMenuItem;
class TMonthCalendar;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

class TItemBookingRecord;

// "Please enter the patron barcode": OK only while the field holds text.
class TPatronBarcodeForm : public THalvexForm {
public:
    explicit TPatronBarcodeForm(ui::TComponent* owner);
    std::string GetBarcode() const;

    ui::TLabel* PatronBarcodeLabel;
    ui::TEdit* PatronBarcodeEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
};

// "Item Bookings Overview": four months from today with the booked days marked.
class TItemBookingOverviewForm : public THalvexForm {
public:
    explicit TItemBookingOverviewForm(ui::TComponent* owner);
    // Modal; the bookings stay the caller's.
    static void ShowOverview(TConnection* connection, const std::vector<TItemBookingRecord*>& bookings);
    // The month after (year, month).
    static void NextMonth(int& year, int& month);
    void SetBookings(const std::vector<TItemBookingRecord*>& bookings);

    ui::TMonthCalendar* Calendars[4];
    ui::TButton* CloseButton;
};

class TItemBookingForm : public THalvexForm {
public:
    explicit TItemBookingForm(ui::TComponent* owner);
    ~TItemBookingForm() override;

    // The item's window, shown; nullptr for an empty barcode (after the
    // message) or an item that could not be opened.
    static TItemBookingForm* ShowForBarcode(TConnection* connection, const std::string& barcode);
    // Opens "Patron Information" for a barcode; set by the program.
    static void SetPatronWindowOpener(std::function<void(TConnection*, const std::string&)> opener);

    void Initialize();
    void LoadBookings();
    void ResetTimes();
    // Reads the requested times and makes the plan of the chosen day; false
    // (after a message) when a number field holds no whole number.
    bool BuildPlan();
    void ShowPlan();
    void MarkBookedDays();
    void ShowSelectedRow();
    void UpdateButtons();
    void ShowPatronCard(const std::string& patronBarcode);
    void AddBooking();
    void UpdateBooking();
    void DeleteBooking();
    void FillBookingList();
    void SelectRow(int row);

    void MonthCalendarClick();
    void RecalculateButtonClick();
    void ResetButtonClick();
    void BookingsPageControlChange();
    void PatronRecordActionExecute();
    void OverviewActionExecute();

    const std::string& GetItemBarcode() const { return itemBarcode_; }
    int32_t GetItemId() const { return itemId_; }
    int GetBookingCount() const;
    TItemBookingRecord* GetBooking(int index) const;
    const std::vector<TPlanRow>& GetPlan() const { return plan_; }
    int GetSelectedRow() const { return selectedRow_; }
    const TBookingPlanner& GetPlanner() const { return planner_; }
    // The location numbers of the pickup box, in its order.
    const std::vector<int32_t>& GetPickupLocations() const { return pickupLocations_; }
    const std::string& GetShownPatron() const { return shownPatron_; }

    ui::TPageControl* BookingsPageControl;
    ui::TTabSheet* DetailsSheet;
    ui::TTabSheet* ListOverviewSheet;
    ui::TStringTree* PlannerTree;
    ui::TMonthCalendar* MonthCalendar;
    ui::TEdit* DurationEdit;
    ui::TComboBox* DurationUnitBox;
    ui::TEdit* PrepTimeEdit;
    ui::TComboBox* PrepTimeUnitBox;
    ui::TEdit* InspectTimeEdit;
    ui::TComboBox* InspectTimeUnitBox;
    ui::TDateTimePicker* StartTimePicker;
    ui::TComboBox* PickupLocationBox;
    ui::TMemo* NotesMemo;
    ui::TMemo* BookingInfoMemo;
    ui::TListView* PatronCardInformation;
    ui::TButton* RecalculateButton;
    ui::TButton* ResetButton;
    ui::TListView* BookingsInfoTree;
    ui::TButton* AddButton;
    ui::TButton* DeleteButton;
    ui::TButton* UpdateButton;
    ui::TButton* CloseButton;
    ui::TPopupMenu* BookingPopupMenu;
    ui::TMenuItem* PatronRecordItem;
    ui::TMenuItem* OverviewItem;

private:
    static std::string Text(const char* name, const char* fallback);
    void CloseOtherWindows();
    void LoadPickupLocations();
    void SelectPickupLocation(int32_t location);
    int32_t CurrentLocation() const;
    // The booking of the selected row; nullptr for a free window.
    TItemBookingRecord* SelectedBooking() const;
    bool ReadTimes(TRequestedTimes& times);
    void ShowTimes(const TRequestedTimes& times);
    // P, B, F and I from the fields and the start-time picker.
    bool FillPeriod(TItemBookingRecord& record);
    void AfterChange();
    void ShowMessages(ui::TForm* messages);
    std::vector<TItemBookingRecord*> Bookings() const;
    int RowOfNode(ui::TVirtualNode* node) const;

    std::string itemBarcode_;
    int32_t itemId_ = 0;
    int32_t shelfLocation_ = 0;
    int32_t itemClass_ = 0;
    TAPISearchPtr bookings_{nullptr, ReleaseSearch};
    TBookingPlanner planner_;
    TBookingInterval minDuration_{1, TBookingUnit::None};
    std::vector<TPlanRow> plan_;
    int selectedRow_ = -1;
    std::vector<int32_t> pickupLocations_;
    std::vector<std::string> pickupNames_;
    std::string shownPatron_;
    TAPISearchPtr patronSearch_{nullptr, ReleaseSearch};
    TPartialPtr<TMARCRec> patron_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    bool addVisible_ = true, deleteVisible_ = true, updateVisible_ = true;
    bool listShown_ = false;
    bool fromList_ = false;
    bool selecting_ = false;
};

}  // namespace halvex
