#pragma once
// What the binding list window's files share.

#include <any>
#include <charconv>
#include <string>

#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/organisation/reference_rows.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"

namespace halvex::binding_list_ui {

inline constexpr const char* kSelectTitleMsg = "Please select at least one title line.";

inline void Error(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

using acq_controls::Label;

// A barcode's number: any length of digits, read as 64 bits; -1 when it is
// blank, negative or no number.
inline int64_t BarcodeNumber(const std::string& text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return -1;
    return value;
}

inline TQelBindingTitleRecord* TitleOfNode(const ui::TVirtualNode* node)
{
    if (!node) return nullptr;
    if (const auto* title = std::any_cast<TQelBindingTitleRecord*>(&node->Data)) return *title;
    return nullptr;
}

inline TQelBoundCopyRecord* CopyOfNode(const ui::TVirtualNode* node)
{
    if (!node) return nullptr;
    if (const auto* copy = std::any_cast<TQelBoundCopyRecord*>(&node->Data)) return *copy;
    return nullptr;
}

// The entry carrying the id; none when no entry has it.
inline void SelectById(ui::TComboBox& combo, int32_t id)
{
    int index = -1;
    for (int i = 0; i < combo.GetItems().GetCount() && index < 0; ++i)
        if (ObjectId(combo.GetItems().GetObject(i)) == id) index = i;
    combo.SetItemIndex(index);
}

// The id of the chosen entry; -1 when none is chosen.
inline int32_t ChosenId(ui::TComboBox& combo)
{
    const int index = combo.GetItemIndex();
    return index >= 0 && index < combo.GetItems().GetCount() ? ObjectId(combo.GetItems().GetObject(index)) : -1;
}

}  // namespace halvex::binding_list_ui
