// The order line window's shared pieces: the control makers and choices
// its rooms (pages, money, saving) use.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/orders/line/po_dtl_form.h"

namespace halvex::po_dtl_form_detail {

constexpr const char* kDtlUnit = "TAcqzPO_DtlForm";
constexpr int32_t kLineStatusesNumber = 10002;
constexpr int32_t kLineRecordView = 20007;
using po_line_editor::EditAmount;
using po_line_editor::SetEditAmount;
using po_line_editor::WholeNumber;

ui::TComboBox* DtlCombo(ui::TComponent* owner, const char* name);
ui::TEdit* DtlEdit(ui::TComponent* owner, const char* name, int maxLength = 0);
TOvelCurrencyEdit* DtlMoneyEdit(ui::TComponent* owner, const char* name);
ui::TDateTimePicker* DtlPicker(ui::TComponent* owner, const char* name, bool checkbox);
bool DtlSameText(const std::string& a, const std::string& b);
ui::TTabSheet* DtlSheet(ui::TComponent* owner, ui::TPageControl* pages, const char* name, const std::string& caption);
// The money code hands over the line's unit price, discount and surcharge here without testing
// them first, while RenewalTotals tests the last two before it counts them. A line without a
// discount or surcharge therefore reaches this call with a null pointer, which has to yield an
// amount that can be shown in the edit.
TDecimalAmount UnitValue(const TCurrencyUnit* unit);

}  // namespace halvex::po_dtl_form_detail
