#pragma once
// What the files of "Item Information" (item_information_*.cpp) share: the
// record types, limits and parameter numbers they all use, the reading of
// texts and tags, and the small makers of the window's controls.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_services.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::item_information_internal {

using namespace ui;

constexpr int32_t kBibType = 101;
constexpr int32_t kHoldingsType = 104;
constexpr int kMaxBarcodeLength = 50;
constexpr int kMaxCopyDigits = 9;
constexpr int32_t kNoStatusEditCode = 2700;

inline std::string FormText(const char* key, const char* fallback)
{
    return ItemUpdateText("TItemInformationForm", key, fallback);
}

inline void ErrorBox(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

inline bool AllDigits(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An integer tag; fallback when absent or not a number.
inline int32_t TagInteger(const TItemRecord& item, int32_t tag, int32_t fallback)
{
    const auto [value, absent] = item.ReadOptionalTag(tag);
    if (absent || value.IsUnassigned() || value.IsNull()) return fallback;
    try {
        return value.AsInteger();
    } catch (const std::exception&) {
        return fallback;
    }
}

// The index of the first entry standing for number; -1 when none.
inline int IndexOfNumber(const std::vector<int32_t>& numbers, int32_t number)
{
    const auto found = std::find(numbers.begin(), numbers.end(), number);
    return found == numbers.end() ? -1 : static_cast<int>(found - numbers.begin());
}

inline int32_t SelectedNumber(TComboBox* combo, const std::vector<int32_t>& numbers, int32_t none)
{
    const int index = combo->GetItemIndex();
    return index >= 0 && index < static_cast<int>(numbers.size()) ? numbers[index] : none;
}

// A control of class T with its name and caption.
template <class T>
T* NewCaptioned(TComponent* owner, const std::string& name, const std::string& caption)
{
    auto* control = new T(owner);
    control->SetName(name);
    control->SetCaption(caption);
    return control;
}

inline TLabel* NewLabel(TComponent* owner, const std::string& name, const std::string& caption, TControl* focus = nullptr)
{
    auto* label = NewCaptioned<TLabel>(owner, name, caption);
    if (focus) label->SetFocusControl(focus);
    return label;
}

// An item's price is shown as the currency edits show money, in the home
// currency's layout ("12,50 €"), so the Batch Item Editor and this window
// give one amount one form; without the server's currencies, plainly
// ("12.50").
// Showing a price loads the server's currencies when due, as a currency edit
// joining the controller does; reading one takes what was loaded.
inline const TCurrencyFormat* ItemPriceFormat(bool load)
{
    if (load) EnsureCurrencyFormatsLoaded();
    const TCurrencyController* controller = GetSharedCurrencyController();
    return controller ? controller->FindFormat("") : nullptr;
}

inline std::string ItemPriceText(const TDecimalAmount& price)
{
    const TCurrencyFormat* format = ItemPriceFormat(true);
    if (!format) return price.Rescaled(2).ToString();
    return format->FormatValue(format->GetCurrencyCode(), price.Rescaled(CurrencyAmountScale).Digits);
}

// The price as typed, in that layout or with a point ("7,25 €", "7,25",
// "7.25"); an empty text is no price. False when the text is no amount.
inline bool ReadItemPrice(const std::string& text, TDecimalAmount& price)
{
    if (text.find_first_not_of(" \t") == std::string::npos) {
        price = TDecimalAmount{0, 2};
        return true;
    }
    TCurrencyAmount amount = 0;
    if (!amount_text::ReadAmount(text, ItemPriceFormat(false), amount)) return false;
    price = TDecimalAmount{amount, CurrencyAmountScale};
    return true;
}

inline TEdit* NewEdit(TComponent* owner, const std::string& name, int maxLength = 0)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

inline TComboBox* NewCombo(TComponent* owner, const std::string& name, TComboBoxStyle style = TComboBoxStyle::csDropDown)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(style);
    combo->SetMinSize(180, 0);
    return combo;
}

inline TCheckBox* NewCheck(TComponent* owner, const std::string& name, const std::string& caption)
{
    return NewCaptioned<TCheckBox>(owner, name, caption);
}

inline TRadioButton* NewRadio(TComponent* owner, const std::string& name, const std::string& caption)
{
    return NewCaptioned<TRadioButton>(owner, name, caption);
}

inline TButton* NewButton(TComponent* owner, const std::string& name, const std::string& caption)
{
    return NewCaptioned<TButton>(owner, name, caption);
}

inline TMemo* NewMemo(TComponent* owner, const std::string& name)
{
    auto* memo = new TMemo(owner);
    memo->SetName(name);
    memo->SetMaxLength(2000);
    return memo;
}

inline TTabSheet* NewSheet(TComponent* owner, TPageControl* pages, const std::string& name, const std::string& caption)
{
    auto* sheet = NewCaptioned<TTabSheet>(owner, name, caption);
    sheet->SetPageControl(pages);
    return sheet;
}

}  // namespace halvex::item_information_internal
