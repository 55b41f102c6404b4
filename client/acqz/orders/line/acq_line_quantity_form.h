#pragma once
// "Line Quantity": the modal prompt for a quantity per volume that the
// customer line and receipt windows show before they distribute copies.
// A caller that needs a positive quantity keeps the requirement (the
// default); one that does not switches it off before showing the window.

#include <cstdint>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TAcqLineQuantityForm : public THalvexForm {
public:
    explicit TAcqLineQuantityForm(ui::TComponent* owner);

    // After modal result OK: the quantity read (-1 when the text was no
    // whole number).
    int32_t GetQuantity() const { return quantity_; }
    void SetQuantity(int32_t quantity) { quantity_ = quantity; }
    bool GetRequirePositive() const { return requirePositive_; }
    void SetRequirePositive(bool value) { requirePositive_ = value; }

    void OKButtonClick();

    ui::TLabel* QuantityLabel;
    ui::TEdit* LineQuantityEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* EnterValidQty;

protected:
    void BeforeShow() override;

private:
    int32_t quantity_ = 1;
    bool requirePositive_ = true;
};

}  // namespace halvex
