#pragma once
// The reminder lists' small windows: "Add Reminder" (a user reminder of a
// holdings record or issue, sent as a serials request, or of an order or
// order line, stored as a new acquisition reminder), "Set Ignore Until
// Date" (the new date the list applies to its selected reminders) and
// "General Reminders Request" (the acquisitions "Re&minders..." window that
// opens either list with a filter).

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/marc_rec.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TRadioButton;
class TRadioGroup;
}  // namespace ui
class TAcquisitionReminderRecord;
class TMessageString;
class TOvelComboBox;

class TSerialsAddRemindersForm : public THalvexForm {
public:
    enum : int { kMaxRemark = 60 };
    explicit TSerialsAddRemindersForm(ui::TComponent* owner);

    // The open window, else a new one owned by caller on caller's
    // connection. Its state is reset for every opener.
    static TSerialsAddRemindersForm* GetAddReminderForm(THalvexForm* caller);

    // The window keeps a copy of the record.
    void SetHoldingsRecord(const TMARCRec* record);
    const TMARCRec* GetHoldingsRecord() const { return holdings_.get(); }
    int32_t IssueId = -1;
    int32_t PurchaseOrderId = -1;
    int32_t OrderLineId = -1;
    int32_t Module = -1;
    void ResetState();

    void OKBtnClick();
    void HandleServerMessage(TXarPDU& pdu) override;

    ui::TEdit* RemarkEdit;
    ui::TDateTimePicker* IgnoreUntilDateTime;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* RemarkToLong;
    TMessageString* ReminderAdded;

private:
    void AddAcquisitionReminder(const std::string& remark);
    void AddSerialReminder(const std::string& remark);
    TPartialPtr<TMARCRec> holdings_;
};

class TSerialsIgnoreUntilForm : public THalvexForm {
public:
    explicit TSerialsIgnoreUntilForm(ui::TComponent* owner);

    void LoadSerial(int32_t reminderId, int32_t module, TDateTime date);
    void LoadAcquisition(TAcquisitionReminderRecord* record, int32_t module);
    // The day chosen, at 00:00.
    TDateTime GetNewDate() const;

    void IncrementClick();
    void OKBtnClick();

    ui::TDateTimePicker* OriginalDateTime;
    ui::TDateTimePicker* NewDateTime;
    ui::TRadioGroup* IgnoreDateRadioGroup;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    int32_t reminderId_ = -1;
    TAcquisitionReminderRecord* record_ = nullptr;
    int32_t module_ = -1;
};

class TSerialsGeneralRemindersRequestForm : public THalvexForm {
public:
    explicit TSerialsGeneralRemindersRequestForm(ui::TComponent* owner);
    // Joins the window to the acquisitions "Re&minders..." action.
    static void RegisterWindow();

    // Fills the location, vendor and order type lists from the connection.
    void ConnectionChanged() override;
    void LocationChanged() override;
    void TypeClick(int index);
    void OKBtnClick();

    static constexpr int kTypeCount = 9;
    ui::TRadioButton* TypeButtons[kTypeCount];
    ui::TComboBox* LocationBox;
    ui::TDateTimePicker* FromDateTime;
    ui::TDateTimePicker* ToDateTime;
    TOvelComboBox* VendorCombo;
    TOvelComboBox* OrderTypeCombo;
    ui::TLabel* OrderTypeLabel;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    void SerialsRule();
    void AcquisitionsRule();
    int Checked() const;
};

}  // namespace halvex
