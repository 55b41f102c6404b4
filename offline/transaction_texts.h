#pragma once
// What one transaction becomes: a line of the station's transaction file,
// which the server parses (exact to the character), and a row of the main
// window's list, which is only shown. Each kind of transaction gives its
// data text (the line's fields after the user) and its display text.
//
// Line: type ";" yyyymmddhhnnss ";" location ";" user [";" data]
// Row:  number TAB type name TAB date and time TAB location TAB user TAB display

#include <cstdint>
#include <optional>
#include <string>

#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex::tarvik {

enum TTransactionType : int {
    ttLogIn = 0,
    ttCheckIn = 1,
    ttCheckOut = 2,
    ttRenewal = 3,
    ttAddFee = 4,
    ttPayment = 5,
    ttNewPatron = 6,
    ttUsageCount = 7,
};

// "Log-in", "Check-in", ...; empty for a number outside 0-7.
std::string TransactionTypeName(int type);

std::string TransactionLine(int type, TDateTime time, std::int32_t location, const std::string& user,
                            const std::string& data);
// A list row's data for a barcode scanned while a message was up: not
// recorded, to be scanned again.
std::string RefusedScanText(const std::string& barcode);
std::string TransactionRow(int number, int type, TDateTime time, const std::string& location,
                           const std::string& user, const std::string& display);

struct TTransactionTexts {
    std::string Display;
    std::string Data;
};

enum class TLoanKind { Regular = 1, InHouse = 2, Selected = 3 };

// The item number a batch renewal writes in place of an item.
inline constexpr const char* kBatchRenewalItem = "-1";

TTransactionTexts CheckInTexts(const std::string& item, std::optional<TDateTime> selectedTime);
// Check-out and renewal (kBatchRenewalItem shows as "Batch"); the time
// only with TLoanKind::Selected.
TTransactionTexts LoanTexts(const std::string& patron, const std::string& item, TLoanKind kind,
                            TDateTime selectedTime = 0);
TTransactionTexts AddFeeTexts(const std::string& patron, std::int32_t category, const std::string& categoryName,
                              const TDecimalAmount& amount);
TTransactionTexts PaymentTexts(const std::string& patron, const TDecimalAmount& amount);
TTransactionTexts NewPatronTexts(const std::string& patron);
TTransactionTexts UsageCountTexts(const std::string& item);

// The amount in hundredths, rounded to the nearest (halves to the even
// neighbour): 12.5 is 1250, 0.125 is 12, -5 is -500.
std::int64_t AmountInHundredths(const TDecimalAmount& amount);
// The amount as entered, without trailing zeros, with the locale's decimal
// separator: "12.5", "0.125", "-5".
std::string AmountDisplay(const TDecimalAmount& amount);

// What a typed field keeps out: ";" (it would start a field of its own in
// the line) and control characters (a line break would start a line).
bool IsRefusedInField(char32_t c);
// The text without them.
std::string WithoutRefused(const std::string& text);

}  // namespace halvex::tarvik
