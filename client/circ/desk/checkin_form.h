#pragma once
// "Check In": the desk where returned items are scanned one after the
// other. Each scan sends a check-in request with the operator's options on
// the window's own connection; the reply lists the item, says where it goes
// ("Requested by", "Route to"), prints the receipt and the slips the reply
// calls for, asks for the number of pieces or whether an in-house use
// should be a normal check-in, and can move the item into a "Check In
// Session" window whose Pay hands its patrons to "Session Payment".
//
// Scans made while a reply is on its way are queued, not lost: the window
// sends the next one only once the last reply has been handled, so there
// is never more than one request of the window outstanding.
//
// A user whom the server does not give "circulation.restrictedCheckinUser"
// the value 0 gets the restricted desk: fixed options, nothing stored.

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/circ/desk/checkin_services.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TListItem;
class TListView;
class TMaskEdit;
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TEdit;
class TUpDown;
}  // namespace ui

class TXarCkInResponse;
class TViewGRS1CircCkInCombiner;
class TMultiColumnListBox;
class IViewPresentation;

inline constexpr const char* kRestrictedCheckinUser = "circulation.restrictedCheckinUser";

// Which of a reply's messages the operator sees (codes and texts in reply
// order), under the window's three options.
struct TCheckInMessageOptions {
    bool SuppressPatronNotes = false;
    bool WarnIfNotCheckedOut = true;
    bool SuppressInTransit = false;
};
struct TCheckInMessageChoice {
    // Indexes into the reply's messages, in order.
    std::vector<int> Shown;
    bool ShowGroup = false;
};
// transitText / transitAwayText: the status names of 5700 and 5720 for the
// institution of the title part's second location; hasTitlePart false when
// the reply has no title part, and then no 24003 is an in-transit notice.
TCheckInMessageChoice ChooseCheckInMessages(const std::vector<std::pair<int, std::string>>& messages,
                                            const TCheckInMessageOptions& options, bool hasTitlePart,
                                            const std::string& transitText, const std::string& transitAwayText);
bool IsPatronNoteCode(int code);

// Whether a chosen check-in moment (date and time of day, to the second)
// lies after now.
bool IsCheckInTimeInFuture(TDateTime chosenDate, TDateTime chosenTime, TDateTime now);

// The requests part of one row: who had the item, who asked for it, where
// it goes.
struct TCheckInRowInfo {
    std::string PatronBarcode;
    std::string RequestedBy;
    std::string RouteTo;
    bool InTransit = false;
};

class TCircCkInForm : public THalvexForm {
public:
    explicit TCircCkInForm(ui::TComponent* owner);
    ~TCircCkInForm() override;

    void FormShow(ui::TObject* sender);
    void ItemNumEditChange(ui::TObject* sender);
    void ItemNumEditKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    void CkInBtnClick(ui::TObject* sender);
    void SelTimeBoxClick(ui::TObject* sender);
    void ItemListViewSelectItem(ui::TObject* sender, ui::TListItem* item, bool selected);
    void ItemListViewContextPopup(ui::TObject* sender, ui::TPoint pos, bool& handled);
    void CheckInPopupPopup(ui::TObject* sender);
    void PatRecPopUpClick(ui::TObject* sender);
    void ItemRecPopUpClick(ui::TObject* sender);
    void ItemReqPopUpClick(ui::TObject* sender);
    void BibRecPopUpClick(ui::TObject* sender);
    void PayButtonClick(ui::TObject* sender);

    void AfterConstruction() override;
    void HandleServerMessage(TXarPDU& pdu) override;
    void LanguageChanged() override;
    void ConnectionChanged() override;

    // Results: completed (the operator closed the "Messages" window with
    // Close, or nothing was shown) and whether messages were shown.
    std::pair<bool, bool> ConfirmCheckInMessages(const TXarCkInResponse& reply);
    // Whether a session window took the item.
    bool HandleCheckIn(const TXarCkInResponse& reply);
    bool AskPieces(const TXarCkInResponse& reply);
    void PrintReceipt(const TXarCkInResponse& reply);
    void PrintSlips(const TXarCkInResponse& reply);
    void MakeSession();

    bool IsRestricted() const { return restricted_; }
    bool IsSession() const { return session_; }
    // Scans waiting for the reply in hand to be handled.
    const std::deque<std::string>& QueuedScans() const { return queue_; }
    const std::vector<TCheckInRowInfo>& Rows() const { return rows_; }
    // The session window the last reply opened (it lives until Pay or Quit).
    TCircCkInForm* LastSessionWindow() const { return lastSession_; }

    ui::TPanel* ItemNumEditPanel = nullptr;
    ui::TLabel* ItemNumLabel = nullptr;
    ui::TMaskEdit* ItemNumEdit = nullptr;
    ui::TButton* CkInBtn = nullptr;
    ui::TGroupBox* ItemsGroup = nullptr;
    ui::TListView* ItemListView = nullptr;
    ui::TLabel* ReqByLabel = nullptr;
    ui::TLabel* ReqByData = nullptr;
    ui::TLabel* ReqAtLabel = nullptr;
    ui::TLabel* ReqAtData = nullptr;
    ui::TGroupBox* InfoGroup = nullptr;
    ui::TLabel* AmnestyData = nullptr;
    ui::TLabel* CkInDateData = nullptr;
    ui::TGroupBox* SettingGroup = nullptr;
    ui::TCheckBox* AutoFineBox = nullptr;
    ui::TCheckBox* SelTimeBox = nullptr;
    ui::TDateTimePicker* TimeEdit = nullptr;
    ui::TLabel* DateLabel = nullptr;
    ui::TDateTimePicker* DateEdit = nullptr;
    ui::TCheckBox* InHouseUsageBox = nullptr;
    ui::TCheckBox* WarnIfAvailableCheckBox = nullptr;
    ui::TCheckBox* SuppressPatronNotesCheckBox = nullptr;
    ui::TCheckBox* SkipRequestedCheckBox = nullptr;
    ui::TCheckBox* SuppressInTransitCheckBox = nullptr;
    ui::TGroupBox* PrintOptionsGroupBox = nullptr;
    ui::TCheckBox* PrintReceiptCheckBox = nullptr;
    ui::TCheckBox* InTransitSlipCheckBox = nullptr;
    ui::TCheckBox* RequestedSlipCheckBox = nullptr;
    ui::TCheckBox* BilledMaterialCheckBox = nullptr;
    ui::TCheckBox* RequestedInTransitSlipCheckBox = nullptr;
    ui::TCheckBox* PrintWrapperCheckbox = nullptr;
    ui::TCheckBox* AgencyRequestedSlipCheckBox = nullptr;
    ui::TCheckBox* PrintWrapperAtAnyCheckinLocCheckBox = nullptr;
    ui::TCheckBox* DeleteNextRequest = nullptr;
    ui::TGroupBox* ActivityGroupBox = nullptr;
    ui::TLabel* FinesData = nullptr;
    ui::TLabel* RequestedData = nullptr;
    ui::TLabel* BilledData = nullptr;
    ui::TLabel* OverdueData = nullptr;
    ui::TLabel* BlocksData = nullptr;
    ui::TLabel* ItemClassData = nullptr;
    TMultiColumnListBox* PatronInformationHeader = nullptr;
    ui::TButton* QuitButton = nullptr;
    ui::TButton* PayButton = nullptr;
    ui::TPopupMenu* CheckInPopup = nullptr;
    ui::TMenuItem* WhatsThisPopup = nullptr;
    ui::TMenuItem* PatronSeparator = nullptr;
    ui::TMenuItem* PatRecPopUp = nullptr;
    ui::TMenuItem* PatActPopUp = nullptr;
    ui::TMenuItem* PatAcctPopUp = nullptr;
    ui::TMenuItem* ItemSeparator = nullptr;
    ui::TMenuItem* ItemRecPopUp = nullptr;
    ui::TMenuItem* ItemReqPopUp = nullptr;
    ui::TMenuItem* BibSeparator = nullptr;
    ui::TMenuItem* BibRecPopUp = nullptr;

    // The design size, which is also the smallest.
    static constexpr int kDesignWidth = 481;
    static constexpr int kDesignHeight = 389;

private:
    void BuildControls();
    void ApplyRestrictedLayout();
    void FitToControls();
    void ReadSettings();
    void StoreSetting(ui::TCheckBox* box);
    void BindList();
    // One scan from its first request to its end, re-sends included.
    void RunScan(const std::string& barcode);
    // "the Check In command" for the last item barcode.
    void SendCheckIn();
    void HandleReply(std::unique_ptr<TXarMessage> reply);
    void Report(TCheckInOutcome outcome);
    void FinishRow(const TXarCkInResponse& reply, const std::string& itemClassLabel);
    void ShowRowPatron(const std::string& patronBarcode);
    void SelectRow(int index);
    TCheckInRowInfo RowInfoOf(const TXarCkInResponse& reply);
    int SelectedRow() const;
    std::string SelectedItemBarcode() const;
    std::string Text(const char* name, const char* text);
    void ResetPickerLimit();

    bool restricted_ = true;
    bool session_ = false;
    bool loading_ = false;
    bool busy_ = false;
    bool reported_ = false;
    // The request in hand asked for in-house usage.
    bool inHouseSent_ = false;
    bool piecesHandled_ = true;
    int piecesToSend_ = -1;
    std::string piecesText_;
    std::string lastItem_;
    bool payDesign_ = false, quitDesign_ = false;
    bool pay_ = false, sessionChosen_ = false;
    std::deque<std::string> queue_;
    std::vector<TCheckInRowInfo> rows_;
    std::vector<std::string> itemClasses_;
    std::shared_ptr<IViewPresentation> presentation_;
    std::shared_ptr<TViewGRS1CircCkInCombiner> combiner_;
    TCircCkInForm* lastSession_ = nullptr;
    // The successful reply in hand; its row takes it over.
    std::unique_ptr<TXarCkInResponse> pending_;
};

// "Check In: Number of Pieces": how many of an item's pieces come back,
// with the notes on them.
class TPiecesCheckInForm : public THalvexForm {
public:
    explicit TPiecesCheckInForm(ui::TComponent* owner);

    void Prepare();
    void OKButtonClick(ui::TObject* sender);
    void ViewPatronButtonClick(ui::TObject* sender);
    void PiecesEditKeyPress(ui::TObject* sender, char32_t& key);

    std::string PatronBarcode;
    int Pieces = 1;
    std::string PiecesText;
    // The dialog belongs to a check-in window (help 2479 on "View Patron").
    bool FromCheckIn = true;

    ui::TLabel* PiecesLabel = nullptr;
    ui::TEdit* PiecesEdit = nullptr;
    ui::TUpDown* PiecesUpDown = nullptr;
    ui::TMemo* ItemNotesMemo = nullptr;
    ui::TButton* ViewPatronButton = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;

    static constexpr int kNotesLimit = 2000;
};

// The desk's one Check In window: made on first use, shown again (restored
// from minimized) afterwards. Owned by owner (the main window).
TCircCkInForm* ShowCheckInWindow(ui::TComponent* owner);
// The open desk window, nullptr when none.
TCircCkInForm* GetCheckInWindow();
// "Check &In..." on F4, owned by owner: opens the desk window for owner,
// enabled while there is a current connection.
ui::TAction* NewCheckInAction(ui::TComponent* owner);

}  // namespace halvex
