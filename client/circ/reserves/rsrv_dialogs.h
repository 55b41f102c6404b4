#pragma once
// The dialogs behind "View Reserves": "Create Reserve List" edits a course
// header (create, save as, modify); "Create Reserve Item" edits an item
// entry: mode 0 adds items one barcode after the other (modeless), mode 1
// changes one item, mode 2 several at once (only what was set). The add
// command sends one add-item request and hands the reply to the window.

#include <memory>
#include <string>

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
class TListBox;
}  // namespace ui
class TCircReservesForm;
class TXarReserveReqItemData;
class TXarReserveReqListData;

class TCircRsrvAddForm : public THalvexForm {
public:
    explicit TCircRsrvAddForm(ui::TComponent* owner);

    // Null resets the caption too. Blank instructors are left out; with
    // "AutoPopulateBarcode" the open patron's barcode is added.
    void LoadHeader(const TXarReserveReqListData* header);
    void SaveHeader(TXarReserveReqListData& header) const;
    void AddButtonClick(ui::TObject* sender);
    void DeleteButtonClick(ui::TObject* sender);
    void OKBtnClick(ui::TObject* sender);
    void UpdateOK();

    ui::TGroupBox* HeaderGroup = nullptr;
    ui::TLabel* InstructorLabel = nullptr;
    ui::TEdit* InstructorEdit = nullptr;
    ui::TListBox* InstructorListBox = nullptr;
    ui::TButton* AddButton = nullptr;
    ui::TButton* DeleteButton = nullptr;
    ui::TLabel* CourseLabel = nullptr;
    ui::TEdit* CourseEdit = nullptr;
    ui::TLabel* SectionLabel = nullptr;
    ui::TEdit* SectionEdit = nullptr;
    ui::TLabel* TitleLabel = nullptr;
    ui::TEdit* TitleEdit = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
};

class TCircRsrvItemForm : public THalvexForm {
public:
    enum : int { kCreate = 0, kModifyOne = 1, kModifySeveral = 2 };

    explicit TCircRsrvItemForm(ui::TComponent* owner);
    ~TCircRsrvItemForm() override;

    void SetMode(int mode);
    int GetMode() const { return mode_; }
    // Modes 1 and 2: the caller's entry, filled on OK.
    void SetEntry(TXarReserveReqItemData* entry) { entry_ = entry; }
    // Mode 0: the list the items go on.
    void SetTarget(TCircReservesForm* window, const std::string& courseId, bool archived);
    bool ValidateInput();
    void OKBtnClick(ui::TObject* sender);

    ui::TGroupBox* ItemInfoGroupBox = nullptr;
    ui::TLabel* ItemNumLabel = nullptr;
    ui::TEdit* ItemNumEdit = nullptr;
    ui::TLabel* ItemLabel = nullptr;
    ui::TComboBox* ItemCombo = nullptr;
    ui::TLabel* LocationLabel = nullptr;
    ui::TComboBox* LocationCombo = nullptr;
    ui::TLabel* PeriodLabel = nullptr;
    ui::TDateTimePicker* BeginEdit = nullptr;
    ui::TLabel* ToLabel = nullptr;
    ui::TDateTimePicker* EndEdit = nullptr;
    ui::TCheckBox* AllowReqCheck = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;

private:
    std::string Text(const std::string& key) const;
    void WriteEntry(TXarReserveReqItemData& entry) const;

    int mode_ = kCreate;
    TXarReserveReqItemData* entry_ = nullptr;
    TCircReservesForm* window_ = nullptr;
    std::string courseId_;
    bool archived_ = false;
};

// Sends one add-item request (function 6) for the list over the reserves
// window's connection and hands a reserve reply to the window.
class TAddReserveItemCommand {
public:
    TAddReserveItemCommand(const std::string& courseId, TCircReservesForm* window, bool archived);
    void Execute(const TXarReserveReqItemData& entry);

private:
    std::string courseId_;
    TCircReservesForm* window_;
    bool archived_;
};

// The item dialog in mode 0 for the list, modeless, reused while open.
TCircRsrvItemForm* ShowAddReserveItem(TCircReservesForm* window, const std::string& courseId, bool archived);
TCircRsrvItemForm* CurrentAddReserveItemForm();

// "Create...": the list dialog from the pending header, then a hidden
// "View Reserves" creating the list; a refused create opens the dialog
// again with what was typed.
void CreateReserveList(TConnection* connection);
// The course header kept while a create is under way (nullptr when none).
TXarReserveReqListData* PendingReserveHeader();
void DropPendingReserveHeader();

}  // namespace halvex
