// The order window's shared pieces: the texts and control makers its rooms
// (pages, the grid, lines) use.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/window/po_hdr_form.h"

namespace halvex::po_hdr_form_detail {

constexpr const char* kUnit = "TAcqzPO_HdrForm";
constexpr int32_t kOrderLineStatusesNumber = 10002;
// The main menu's place of "Order" beside the record view's "View Record".
constexpr int kOrderMenuGroup = 22;

using po_fields::Trimmed;
using po_fields::ValueOf;

int CompareAmounts(const TDecimalAmount& a, const TDecimalAmount& b);
std::string Money(const TDecimalAmount& value, const std::string& code);
ui::TComboBox* NewCombo(ui::TComponent* owner, const char* name);
ui::TRadioButton* NewRadio(ui::TComponent* owner, const char* name, const std::string& caption);

}  // namespace halvex::po_hdr_form_detail
