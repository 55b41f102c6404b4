// The credit window's shared pieces: the texts, message box and control
// makers its rooms (changes, loading and saving) use.
#pragma once

#include <cstdint>
#include <string>

#include "client/acqz/credits/credit_form.h"
#include "platform/ui/dialogs.h"

namespace halvex::credit_form_detail {

constexpr const char* kCreditFormUnit = "TAcqzCreditForm";
constexpr int32_t kCreditStatusesParameter = 10017;
constexpr const char* kNoFiscalYearEntry = "-------";
constexpr int kUseVendorNumber = 12;
constexpr int kUseBibNumber = 12101;

void CrAskForOrders(TAPISearch& search);
bool CrHasOwnNotes(const TXarAcqzAttachedNotes* notes);
TDecimalAmount CrSum(const TDecimalAmount& a, const TDecimalAmount& b, int sign);
void CreditBox(const std::string& text, ui::TMsgDlgType type = ui::TMsgDlgType::mtError);
std::string CreditText(const char* key, const char* english);

}  // namespace halvex::credit_form_detail
