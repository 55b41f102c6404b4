#pragma once
// The small windows that act on one stack request: "Cancel Stack Request"
// (a reason and a note), "Renew Stack Request" (the granted lapse date or
// one picked), "ASR Re-Route Form" (another reading room, with a seat where
// the room needs one), "Seat Selection", "Stack Request Change Item" (a new
// item barcode) and "Re-Print Slip" (a slip code and a location).
//
// Each works on the connection it is given (nullptr: the connection
// handler's current one). A button that sends is off while its request is
// under way, so a second Enter cannot send twice, and off while its chooser
// is empty, so nothing undefined is sent.

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TRadioButton;
}  // namespace ui

class TASRCancelReasonParameters;
class TASRReadingRoomManager;
class TCancelStackRequestManager;
class TMessageString;
class TOvelComboBox;
class TRenewStackRequestManager;
class TSlipCodeParameters;
class TLocationList;

class TASRCancelForm : public THalvexForm {
public:
    TASRCancelForm(ui::TComponent* owner, TConnection* connection);
    ~TASRCancelForm() override;

    void FormCreate();
    void FormShow(ui::TObject* sender);
    void OKButtonClick(ui::TObject* sender);

    int32_t RequestId = -1;
    std::string Title;
    bool ShowDetail = false;

    ui::TGroupBox* RequestDetailsGroupBox = nullptr;
    ui::TLabel* RequestIdLabel = nullptr;
    ui::TEdit* RequestIdEdit = nullptr;
    ui::TLabel* TitleLabel = nullptr;
    ui::TEdit* TitleEdit = nullptr;
    ui::TLabel* ReasonLabel = nullptr;
    ui::TComboBox* ReasonCombo = nullptr;
    ui::TLabel* NoteLabel = nullptr;
    ui::TMemo* NoteMemo = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    TMessageString* CancelFailed = nullptr;

    static constexpr const char* NoReasons = "NO CANCELLATION REASONS IN DATABASE!";

private:
    std::unique_ptr<TASRCancelReasonParameters> reasons_;
    std::unique_ptr<TCancelStackRequestManager> manager_;
};

// Makes the cancel window for the request and shows it modally; the result
// is OK when the server cancelled it.
ui::TModalResult ShowCancelForm(int32_t requestId, const std::string& title, bool showDetail,
                                TConnection* connection = nullptr);

class TASRRenewForm : public THalvexForm {
public:
    TASRRenewForm(ui::TComponent* owner, TConnection* connection);
    ~TASRRenewForm() override;

    // The first call: what the server would grant. True when a date came,
    // so the window is worth showing.
    bool AskDefault();
    void FormShow(ui::TObject* sender);
    void UseDefaultRadioButtonClick(ui::TObject* sender);
    void SelectLapseDateRadioButtonClick(ui::TObject* sender);
    void OKButtonClick(ui::TObject* sender);
    void CancelButtonClick(ui::TObject* sender);

    int32_t RequestId = -1;

    ui::TRadioButton* UseDefaultRadioButton = nullptr;
    ui::TLabel* DefaultDateLabel = nullptr;
    ui::TRadioButton* SelectLapseDateRadioButton = nullptr;
    ui::TDateTimePicker* SelectLapseDateDateTimePicker = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    TMessageString* Renewed = nullptr;

private:
    std::unique_ptr<TRenewStackRequestManager> manager_;
    bool override_ = false;
    TDateTime granted_ = 0;
};

// Asks the server what it would grant and shows the window only when a lapse
// date came; the result is OK when the renewal was made.
ui::TModalResult ShowRenewForm(int32_t requestId, TConnection* connection = nullptr);

class TASRSeatRequestForm : public THalvexForm {
public:
    explicit TASRSeatRequestForm(ui::TComponent* owner);

    // The room's seats of the connection's parameter 71, the first chosen.
    void FillSeats(int32_t readingRoom);
    // -1 when none is chosen.
    int32_t GetSeatNumber() const;
    std::string GetSeatName() const;

    ui::TLabel* InstructionLabel = nullptr;
    ui::TComboBox* SeatSelectionCombo = nullptr;
    ui::TButton* OK = nullptr;
    ui::TButton* Cancel = nullptr;
};

class TASRReRouteForm : public THalvexForm {
public:
    TASRReRouteForm(ui::TComponent* owner, TConnection* connection);
    ~TASRReRouteForm() override;

    void FormShow(ui::TObject* sender);
    void OKButtonClick(ui::TObject* sender);

    // Inputs.
    std::string PatronBarcode;
    int32_t ItemId = -1;
    // Outputs: -1 for none.
    int32_t ReadingRoom = -1;
    int32_t Seat = -1;

    ui::TLabel* SelectReRouteLabel = nullptr;
    TOvelComboBox* ReadingRoomCombo = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    TMessageString* NeedMoreInfo = nullptr;

private:
    std::unique_ptr<TASRReadingRoomManager> manager_;
};

class TASRRequestItemChangeInfoForm : public THalvexForm {
public:
    explicit TASRRequestItemChangeInfoForm(ui::TComponent* owner);

    void SaveBtnClick(ui::TObject* sender);
    std::string GetBarcode() const;

    ui::TLabel* UserInstructionsLabel = nullptr;
    ui::TLabel* ItemBarcodeLabel = nullptr;
    ui::TEdit* ItemBarcodeEdit = nullptr;
    ui::TButton* SaveBtn = nullptr;
    ui::TButton* Cancel = nullptr;
    TMessageString* EnterBarcode = nullptr;

    static constexpr int kMaxBarcode = 50;
};

class TRePrintSlipForm : public THalvexForm {
public:
    TRePrintSlipForm(ui::TComponent* owner, TConnection* connection);
    ~TRePrintSlipForm() override;

    void FormShow(ui::TObject* sender);
    void PrintButtonClick(ui::TObject* sender);
    void CancelButtonClick(ui::TObject* sender);

    int32_t RequestId = -1;

    ui::TLabel* SlipCodeLabel = nullptr;
    TOvelComboBox* SlipCodeCombo = nullptr;
    ui::TLabel* LocationLabel = nullptr;
    TOvelComboBox* LocationCombo = nullptr;
    ui::TButton* PrintButton = nullptr;
    ui::TButton* CancelButton = nullptr;

private:
    void UpdatePrint();

    std::unique_ptr<TSlipCodeParameters> slipCodes_;
    std::unique_ptr<TLocationList> locations_;
};

}  // namespace halvex
