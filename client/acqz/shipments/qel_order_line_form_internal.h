// The order line editor's shared pieces: the texts and control makers its
// rooms (pages, amounts, saving, volumes) use.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/shipments/qel_order_line_form.h"

namespace halvex::qel_order_line_detail {

constexpr int32_t kQelLineStatuses = 10002;
// Stands first in the volume tab's location list, ahead of the real names, so index 0 there means
// no participant is chosen and Apply refuses the entry with "Select Location".
constexpr const char* kPlaceholderLocation = "-------";

ui::TComboBox* QelCombo(ui::TComponent* owner, const char* name);
ui::TEdit* QelEdit(ui::TComponent* owner, const char* name, int maxLength = 0);
TOvelCurrencyEdit* QelMoneyEdit(ui::TComponent* owner, const char* name);
ui::TTabSheet* QelSheet(ui::TComponent* owner, ui::TPageControl* pages, const char* name, const std::string& caption);
ui::TStringTree* QelTree(ui::TComponent* owner, const char* name,
                         const std::vector<std::pair<const char*, int>>& columns);
// Taking the address with auto works only while the shared function has a single overload; adding
// a second one would stop this line, and the two below, from compiling. Default arguments are not
// available through such a pointer.
constexpr auto QelNumber = &po_line_editor::WholeNumber;
// The money edit holds a scaled integer, not the amount itself: a control value of 750000 is read
// back as 75.
constexpr auto QelEditAmount = &po_line_editor::EditAmount;
constexpr auto QelSetEditAmount = &po_line_editor::SetEditAmount;

}  // namespace halvex::qel_order_line_detail
