#pragma once
// A list box whose rows carry a check box each (the system's
// TCheckListBox): Space or a click on the box ticks and unticks a row.

#include <functional>

#include "platform/ui/std_ctrls.h"

namespace halvex::ui {

class TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TComponent* owner);

    // Setting a row's tick from the program fires no OnClickCheck.
    bool GetChecked(int index) const;
    void SetChecked(int index, bool checked);
    int CheckedCount() const;
    // The user ticked or unticked a row.
    std::function<void(TObject* sender, int index)> OnClickCheck;
    // As the user does: flips the row's tick and fires OnClickCheck.
    void ToggleChecked(int index);
    // Space flips the current row.
    void KeyDown(TKey& key, TShiftState shift) override;

private:
    // Rows added since the last call get their check box.
    void MakeCheckable() const;
};

}  // namespace halvex::ui
