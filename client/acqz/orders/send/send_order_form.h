#pragma once
// "Send Orders": one send-orders request for a chosen set of orders (all
// outstanding, one order, a vendor's, the user's, a date range's, the rush
// orders; optionally of one location, optionally their cancellations). Send
// hands the answer to the send summary; Report first lists it in "Report
// Order Summary", where the user picks what the summary works on. A single
// order sent before offers a printed copy.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioGroup;
class TStringTree;
}  // namespace ui
class TMessageString;
class TOvelComboBox;
class TXarPDU;
class TXarOrdersSentData;
class TXarSendOrdersResponse;

// The choices in the group's order and the selection code each sends.
enum : int { soAllOutstanding = 0, soSingleOrder, soByVendor, soByUser, soByDate, soRushOrders };
int SendSelectionKind(int choice);

class TAcqzSendOrderForm : public THalvexForm {
public:
    explicit TAcqzSendOrderForm(ui::TComponent* owner);
    ~TAcqzSendOrderForm() override;

    // "&Send Orders...": a window on the current connection with "All
    // Outstanding" chosen.
    static void RegisterWindow();
    static TAcqzSendOrderForm* Open(TConnection* connection);

    void FormCreate();
    void SendByRadioGroupClick();
    void CancelCheckBoxClick();
    void FilterCheckBoxClick();
    void SendBtnClick();
    void ReportButtonClick();

    // The request the chosen row sends (nullptr when its check refuses,
    // after the message); for the window and its tests.
    std::unique_ptr<TXarPDU> BuildRequest();
    // "" unless a cancellation template other than "None" is chosen.
    std::string GetTemplatePrefix() const;
    int32_t GetLocationFilter() const;
    int GetCancelFlag() const { return cancelFlag_; }

    ui::TRadioGroup* SendByRadioGroup;
    ui::TLabel* PONumberLabel;
    ui::TEdit* PONumberEdit;
    ui::TLabel* VendorLabel;
    TOvelComboBox* VendorCombo;
    ui::TLabel* StartLabel;
    ui::TDateTimePicker* StartDatePicker;
    ui::TLabel* StopLabel;
    ui::TDateTimePicker* StopDatePicker;
    ui::TCheckBox* FilterCheckBox;
    ui::TComboBox* LocationCombo;
    ui::TGroupBox* CancelGroupBox;
    ui::TCheckBox* CancelCheckBox;
    ui::TComboBox* CancelFileCombo;
    ui::TButton* SendBtn;
    ui::TButton* CancelBtn;
    ui::TButton* ReportBtn;
    TMessageString* NoPOCancelFile;
    TMessageString* PrintCanceledCopy;

private:
    std::string Message(const TMessageString* message) const;
    bool CheckChoice();
    void Transmit();
    void HandleFailure(const TXarSendOrdersResponse& response);
    void PrintCopy(int printKind);
    void FillLocations();
    int Choice() const;

    std::vector<int32_t> vendorIds_;
    int cancelFlag_ = 0;
    bool filter_ = false;
    int32_t filterMode_ = 0;
    bool report_ = false;
};

class TAcqzReportOrderSummaryForm : public THalvexForm {
public:
    explicit TAcqzReportOrderSummaryForm(ui::TComponent* owner);
    ~TAcqzReportOrderSummaryForm() override;

    void ShowReport(std::unique_ptr<TXarSendOrdersResponse> response, int cancelFlag, int selectionKind);
    void RecordTreeColumnClick();
    void SelectAllButtonClick();
    void DeSelectAllButtonClick();
    void TransmitButtonClick();

    int GetEntryCount() const;
    TXarOrdersSentData* GetEntry(int index) const;
    static bool Selectable(const TXarOrdersSentData& entry);

    ui::TStringTree* RecordTree;
    ui::TButton* SelectAllButton;
    ui::TButton* DeSelectAllButton;
    ui::TButton* TransmitButton;
    ui::TButton* CancelButton;

private:
    std::string CellText(const TXarOrdersSentData& entry, int column);
    void Toggle(TXarOrdersSentData& entry, bool selected);

    std::unique_ptr<TXarSendOrdersResponse> response_;
    int cancelFlag_ = 0;
    int selectionKind_ = 0;
};

}  // namespace halvex
