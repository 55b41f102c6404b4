#pragma once
// "Reserves Access": a course number, an instructor barcode or an item
// barcode, current or archived lists, and OK opens "View Reserves" for it.
// One window at a time.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
}  // namespace ui

class TCircRsrvAccessForm : public THalvexForm {
public:
    explicit TCircRsrvAccessForm(ui::TComponent* owner);
    ~TCircRsrvAccessForm() override;

    // Course number and current lists, the number edit empty and focused.
    void FormShow();
    void OKBtnClick(ui::TObject* sender);
    // The use attribute the ticked radio asks for: 210, 126 or 127.
    int UseAttribute() const;

    ui::TGroupBox* NumberGroup = nullptr;
    ui::TLabel* NumberLabel = nullptr;
    ui::TEdit* NumberEdit = nullptr;
    ui::TGroupBox* SelectGroup = nullptr;
    ui::TRadioButton* CurrentRadio = nullptr;
    ui::TRadioButton* ArchivedRadio = nullptr;
    ui::TGroupBox* SearchGroup = nullptr;
    ui::TRadioButton* ItemRadio = nullptr;
    ui::TRadioButton* InstructorRadio = nullptr;
    ui::TRadioButton* CourseRadio = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;

private:
    void RadioClick();
};

TCircRsrvAccessForm* CurrentReservesAccessForm();
// Made when needed (owned by the main window) on the connection, shown.
TCircRsrvAccessForm* ShowReservesAccess(TConnection* connection);

}  // namespace halvex
