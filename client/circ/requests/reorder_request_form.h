#pragma once
// "Reorder Request": the new queue position of a request, from 1.

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TReorderRequestForm : public THalvexForm {
public:
    explicit TReorderRequestForm(ui::TComponent* owner);

    void SetCurrentPosition(int position);
    // The box as a number; 0 when it holds none.
    int GetNewPosition() const;
    // The box's text is a new position: a number above 0 other than the
    // current one. Otherwise the reason is shown and the box focused.
    bool CheckPosition();

    ui::TLabel* PositionLabel = nullptr;
    ui::TEdit* PositionEdit = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelBtn = nullptr;

private:
    int current_ = 0;
};

}  // namespace halvex
