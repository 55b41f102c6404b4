#pragma once
// A combo box whose entries stand for integer or string values that its
// owner supplies through events (library and location pickers).

#include <functional>
#include <string>

#include "platform/ui/std_ctrls.h"

namespace halvex {

using TGetIntegerEvent = std::function<void(ui::TObject* sender, int index, int& value)>;
using TGetStringEvent = std::function<void(ui::TObject* sender, int index, std::string& value)>;

class TLookupComboBox : public ui::TComboBox {
public:
    explicit TLookupComboBox(ui::TComponent* owner);

    // ERangeError "Index out of range" for an index outside the entries.
    int GetIntegerValue(int index) const;
    std::string GetStringValue(int index) const;
    // -1 (empty) when no entry is selected; writing selects the first entry
    // of that value, or none.
    int GetCurrentIntegerValue() const;
    void SetCurrentIntegerValue(int value);
    std::string GetCurrentStringValue() const;
    void SetCurrentStringValue(const std::string& value);

    bool GetAutoSizeDropDown() const { return autoSizeDropDown_; }
    void SetAutoSizeDropDown(bool value) { autoSizeDropDown_ = value; }

    TGetIntegerEvent OnGetIntegerValue;
    TGetStringEvent OnGetStringValue;

    void MouseMove(ui::TShiftState shift, int x, int y) override;
    void DropDown() override;

private:
    bool autoSizeDropDown_ = false;
};

}  // namespace halvex
