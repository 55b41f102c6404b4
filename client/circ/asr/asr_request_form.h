#pragma once
// "New Stack Request": one patron and one item (or a holdings record without
// an item). It lists the reading rooms open to the patron, asks the server
// whether the request can be placed, says in words when and where the item
// will be ready (or who has it and whether a reservation can wait for it)
// and on Confirm places it. "Stack Request Additional Information" asks for
// the details that qualify a request for an unlisted or multi-item entry,
// "Last useful date" for the date a reservation stops being of use.

#include <cstdint>
#include <memory>
#include <string>

#include "client/circ/asr/asr_new_stack_request.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TButton;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
}  // namespace ui

class TASRReadingRoomManager;
class TMARCRec;
class TMessageString;
class TOvelComboBox;
class TXarOvelItemRecord;

class TASRAddInfoForm : public THalvexForm {
public:
    explicit TASRAddInfoForm(ui::TComponent* owner);

    void FormShow(ui::TObject* sender);
    void OKButtonClick(ui::TObject* sender);

    // Input: the entry is made of several items.
    bool MultiItem = false;
    // Output after OK: one IASRFormInput per field with text, in field order.
    IListPtr FormInputs;

    ui::TLabel* UserInstructions = nullptr;
    ui::TLabel* YearDateLabel = nullptr;
    ui::TEdit* YearDateEdit = nullptr;
    ui::TLabel* VolumeLabel = nullptr;
    ui::TEdit* VolumeEdit = nullptr;
    ui::TLabel* PartLabel = nullptr;
    ui::TEdit* PartEdit = nullptr;
    ui::TLabel* IssueLabel = nullptr;
    ui::TEdit* IssueEdit = nullptr;
    ui::TLabel* PagesLabel = nullptr;
    ui::TEdit* PagesEdit = nullptr;
    ui::TLabel* OtherLabel = nullptr;
    ui::TEdit* OtherEdit = nullptr;
    ui::TLabel* AuthorLabel = nullptr;
    ui::TEdit* AuthorEdit = nullptr;
    ui::TLabel* TitleLabel = nullptr;
    ui::TEdit* TitleEdit = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelBtn = nullptr;
    TMessageString* BlockItemInstructions = nullptr;
    TMessageString* NeedOneEntry = nullptr;
};

class TLastNeededDateForm : public THalvexForm {
public:
    explicit TLastNeededDateForm(ui::TComponent* owner);

    ui::TLabel* LastNeededDateLabel = nullptr;
    ui::TDateTimePicker* LastNeededDatePicker = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
};
TDateTime GetLastNeededDate(const TLastNeededDateForm& form);
void SetLastNeededDate(TLastNeededDateForm& form, TDateTime date);

class TASRRequestForm : public THalvexForm {
public:
    TASRRequestForm(ui::TComponent* owner, TConnection* connection);
    ~TASRRequestForm() override;

    // Fills the window for the patron and the item (nullptr: the holdings
    // record `record` without an item). False when no reading room came.
    bool Fill(const std::string& patronBarcode, const TMARCRec* patronRecord, const TXarOvelItemRecord* item,
              const TMARCRec* record);
    // Whether the server would place or reserve anything; otherwise its
    // reasons are shown in a message window.
    bool PreCheck();

    void ContinueButtonClick(ui::TObject* sender);
    void ConfirmRequestButtonClick(ui::TObject* sender);
    void CancelRequestButtonClick(ui::TObject* sender);

    // The values the next check sends (tests read them).
    int32_t GetPatronId() const { return patronId_; }
    int32_t GetItemId() const { return itemId_; }
    int32_t GetHoldingsId() const { return holdingsId_; }
    int32_t GetReadingRoom() const { return readingRoom_; }
    int32_t GetSeat() const { return seat_; }
    const INewStackRequestPtr& GetCurrentRequest() const { return request_; }

    ui::TGroupBox* ItemInformationGroupBox = nullptr;
    ui::TLabel* TitleFieldLabel = nullptr;
    ui::TLabel* AuthorFieldLabel = nullptr;
    ui::TLabel* CallNoFieldLabel = nullptr;
    ui::TLabel* PubDateFieldLabel = nullptr;
    ui::TLabel* VolumeFieldLabel = nullptr;
    ui::TLabel* BarcodeFieldLabel = nullptr;
    ui::TLabel* LocationFieldLabel = nullptr;
    ui::TGroupBox* ReadingRoomGroupBox = nullptr;
    TOvelComboBox* ReadingRoomComboBox = nullptr;
    ui::TButton* ContinueButton = nullptr;
    ui::TGroupBox* RequestStatusGroupBox = nullptr;
    ui::TMemo* RequestStatusMemo = nullptr;
    ui::TLabel* NotesLabel = nullptr;
    ui::TMemo* NotesMemo = nullptr;
    ui::TButton* ConfirmRequestButton = nullptr;
    ui::TButton* CancelRequestButton = nullptr;

private:
    std::string Text(const char* name) const;
    TNewStackRequestValues Values(TDateTime lastNeeded, IListPtr formInputs) const;
    void AvailabilityCheck();
    void Append(const std::string& text);

    std::string patronBarcode_;
    int32_t patronId_ = -1;
    int32_t itemId_ = -1;
    int32_t holdingsId_ = -1;
    bool hasItem_ = false;
    bool multiItem_ = false;
    int32_t readingRoom_ = -1;
    int32_t seat_ = -1;
    std::string seatName_;
    IListPtr formInputs_;
    bool detailsNeeded_ = false;
    std::unique_ptr<TASRReadingRoomManager> rooms_;
    INewStackRequestPtr request_;
};

// Makes and fills the window; shows it (not modally) when a request is
// possible and answers it, else frees it and answers nullptr. A holdings
// record whose control number is no number gives a message and no window.
TASRRequestForm* ShowNewStackRequestForm(const std::string& patronBarcode, const TMARCRec* patronRecord,
                                         const TXarOvelItemRecord* itemRecord, const TMARCRec* bibRecord,
                                         TConnection* connection = nullptr);

}  // namespace halvex
