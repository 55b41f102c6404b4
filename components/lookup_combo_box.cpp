#include "components/lookup_combo_box.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

using namespace ui;

TLookupComboBox::TLookupComboBox(TComponent* owner) : TComboBox(owner) { SetMouseTracking(true); }

int TLookupComboBox::GetIntegerValue(int index) const {
    if (index < 0 || index >= const_cast<TLookupComboBox*>(this)->GetItems().GetCount())
        throw ERangeError("Index out of range");
    int value = -1;
    if (OnGetIntegerValue) OnGetIntegerValue(const_cast<TLookupComboBox*>(this), index, value);
    return value;
}

std::string TLookupComboBox::GetStringValue(int index) const {
    if (index < 0 || index >= const_cast<TLookupComboBox*>(this)->GetItems().GetCount())
        throw ERangeError("Index out of range");
    std::string value;
    if (OnGetStringValue) OnGetStringValue(const_cast<TLookupComboBox*>(this), index, value);
    return value;
}

int TLookupComboBox::GetCurrentIntegerValue() const {
    int index = GetItemIndex();
    return index < 0 ? -1 : GetIntegerValue(index);
}

void TLookupComboBox::SetCurrentIntegerValue(int value) {
    SetItemIndex(-1);
    for (int i = 0, n = GetItems().GetCount(); i < n; ++i)
        if (GetIntegerValue(i) == value) {
            SetItemIndex(i);
            return;
        }
}

std::string TLookupComboBox::GetCurrentStringValue() const {
    int index = GetItemIndex();
    return index < 0 ? std::string() : GetStringValue(index);
}

void TLookupComboBox::SetCurrentStringValue(const std::string& value) {
    SetItemIndex(-1);
    for (int i = 0, n = GetItems().GetCount(); i < n; ++i)
        if (GetStringValue(i) == value) {
            SetItemIndex(i);
            return;
        }
}

void TLookupComboBox::MouseMove(TShiftState shift, int x, int y) {
    int index = GetItemIndex();
    if (index >= 0) SetHint(GetItems().Get(index));
    TComboBox::MouseMove(shift, x, y);
}

void TLookupComboBox::DropDown() {
    auto* form = dynamic_cast<TForm*>(GetOwner());
    if (form && autoSizeDropDown_) {
        TCanvas canvas;
        canvas.SetFont(form->GetFont());
        int widest = 0;
        TStrings& items = GetItems();
        for (int i = 0, n = items.GetCount(); i < n; ++i) widest = std::max(widest, canvas.TextWidth(items.Get(i)));
        int scrollBar = items.GetCount() > GetDropDownCount() ? GetScrollBarSize() + 8 : 0;
        SetDropDownWidth(std::min(scrollBar + std::max(widest, GetWidth()), int(0.8 * Screen().GetWidth())));
    }
    TComboBox::DropDown();
}

}  // namespace halvex
