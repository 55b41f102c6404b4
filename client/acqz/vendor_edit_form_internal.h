// The vendor window's shared pieces: the control makers and readers its
// rooms (pages, entries, customer accounts) use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "components/currency_controller.h"

namespace halvex::vendor_edit_form_detail {

// Address tab to address type.
constexpr int32_t kTabAddressType[6] = {vaOrder, vaClaim, vaPayment, vaReturns, vaOther, vaDefault};

// Returns the shared pointer itself by reference, so a caller can put in or clear the source that
// all users see.
std::shared_ptr<IVendorBindingCodes>& BindingCodes();
std::shared_ptr<IVendorBindingNames>& BindingNames();
std::string CurrencyCodeOr(const std::string& code);
// Takes one inner vector per row, its texts in column order; select is the row to select, with -1
// for none.
void FillList(ui::TListView* list, const std::vector<std::vector<std::string>>& rows, int select);
ui::TCheckBox* NewCheck(ui::TComponent* owner, const char* name, const char* caption);
ui::TComboBox* NewCombo(ui::TComponent* owner, const char* name, const std::vector<std::string>& items);
TOvelNumericEdit* NewCountEdit(ui::TComponent* owner, const char* name, int max);
ui::TEdit* NewEdit(ui::TComponent* owner, const char* name, int maxLength = 0);
ui::TGroupBox* NewGroup(ui::TComponent* owner, const char* caption);
ui::TListView* NewList(ui::TComponent* owner, const char* name, const std::vector<std::string>& columns);
ui::TTabSheet* NewPage(ui::TComponent* owner, ui::TPageControl* pages, const char* name, const char* caption);
// Two decimals unless the caller asks for more, as the price increase edit does with four.
TOvelPercentEdit* NewPercentEdit(ui::TComponent* owner, const char* name, int max, int decimals = 2);
TDecimalAmount ReadPercent(TOvelPercentEdit* edit);
// The currency edits count in ten-thousandths: 1.25, held in the record as digits 125 with 2
// decimals, is 12500 here.
TCurrencyAmount TenThousandths(const TCurrencyUnit* amount);
std::string Trim(const std::string& text);
// The opposite direction, from an edit's amount to a record's unit; the caller owns the result.
std::unique_ptr<TCurrencyUnit> UnitOf(TCurrencyAmount value, const std::string& code);

}  // namespace halvex::vendor_edit_form_detail
