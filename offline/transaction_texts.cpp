/*
 * Builds the texts of a transaction from the values passed in and keeps no state between calls.
 * The functions that return TTransactionTexts turn an entry into a pair: Data, which
 * TransactionLine appends after its four leading fields, and Display, which goes into the last
 * column of TransactionRow. Fields are joined without escaping, so typed text has to be filtered
 * by the rule of IsRefusedInField beforehand. Amounts are exact in Display but whole hundredths in
 * Data.
 */
#include "offline/transaction_texts.h"

#include <algorithm>
#include <cstdint>

#include "offline/tarvik_globals.h"
#include "utilities/exceptions.h"
#include "utilities/utf8.h"

namespace halvex::tarvik {

namespace {

// The platform's default date-time form, as the display texts show a time.
std::string DefaultDateTime(TDateTime value) { return FormatDateTime("", value); }

std::string KindData(TLoanKind kind, TDateTime selectedTime) {
    switch (kind) {
        case TLoanKind::Regular:
            return "1";
        case TLoanKind::InHouse:
            return "2";
        case TLoanKind::Selected:
            // The time is a further field after the kind, so this kind alone gives two fields,
            // such as "3;20240106100000".
            return "3;" + FormatTransactionTime(selectedTime);
    }
    return {};
}

std::string KindName(TLoanKind kind, TDateTime selectedTime) {
    switch (kind) {
        case TLoanKind::Regular:
            return "Regular";
        case TLoanKind::InHouse:
            return "In-house";
        case TLoanKind::Selected:
            return "Selected; Time: " + DefaultDateTime(selectedTime);
    }
    return {};
}

}  // namespace

std::string TransactionTypeName(int type) {
    static const char* const names[] = {"Log-in",  "Check-in",   "Check-out",  "Renewal",
                                        "Add Fee", "Payment", "New Patron", "Usage Count"};
    // The range test comes before the indexing, and the names must stay in the order of
    // TTransactionType.
    return type >= 0 && type < 8 ? names[type] : "";
}

std::string TransactionLine(int type, TDateTime time, std::int32_t location, const std::string& user,
                            const std::string& data) {
    std::string line = std::to_string(type) + ";" + FormatTransactionTime(time) + ";" + std::to_string(location) +
                       ";" + user;
    // Without data there is no separator either: a log-in ends at the user with four fields, not
    // with an empty fifth.
    if (!data.empty()) line += ";" + data;
    return line;
}

std::string RefusedScanText(const std::string& barcode) {
    return "Not recorded: " + barcode + " was scanned while a message was up; scan it again";
}

std::string TransactionRow(int number, int type, TDateTime time, const std::string& location,
                           const std::string& user, const std::string& display) {
    // All six columns are written even when the display is empty; the row then ends in a tab.
    return std::to_string(number) + "\t" + TransactionTypeName(type) + "\t" + FormatDateTime("ddddd hh:nn:ss", time) +
           "\t" + location + "\t" + user + "\t" + display;
}

TTransactionTexts CheckInTexts(const std::string& item, std::optional<TDateTime> selectedTime) {
    if (!selectedTime) return {"Item: " + item, item};
    return {"Item: " + item + "; Time: " + DefaultDateTime(*selectedTime),
            item + ";" + FormatTransactionTime(*selectedTime)};
}

TTransactionTexts LoanTexts(const std::string& patron, const std::string& item, TLoanKind kind,
                            TDateTime selectedTime) {
    // Only the display says "Batch"; Data still carries "-1".
    const std::string shownItem = item == kBatchRenewalItem ? "Batch" : item;
    return {"Patron: " + patron + "; Item: " + shownItem + "; Type: " + KindName(kind, selectedTime),
            patron + ";" + item + ";" + KindData(kind, selectedTime)};
}

// The category's name is only shown and its number only written: 12.5 in category 3 gives "3;1250"
// after the patron. Throws EIntOverflow if the hundredths do not fit in 64 bits.
TTransactionTexts AddFeeTexts(const std::string& patron, std::int32_t category, const std::string& categoryName,
                              const TDecimalAmount& amount) {
    return {"Patron: " + patron + "; Category: " + categoryName + "; Amount: " + AmountDisplay(amount),
            patron + ";" + std::to_string(category) + ";" + std::to_string(AmountInHundredths(amount))};
}

TTransactionTexts PaymentTexts(const std::string& patron, const TDecimalAmount& amount) {
    return {"Patron: " + patron + "; Amount: " + AmountDisplay(amount),
            patron + ";" + std::to_string(AmountInHundredths(amount))};
}

TTransactionTexts NewPatronTexts(const std::string& patron) { return {"Patron: " + patron, patron}; }

TTransactionTexts UsageCountTexts(const std::string& item) { return {"Item: " + item, item}; }

std::int64_t AmountInHundredths(const TDecimalAmount& amount) {
    using Wide = __int128;
    Wide digits = amount.Digits;
    std::int32_t scale = amount.Scale;
    for (; scale < 2; ++scale) {
        digits *= 10;
        // Tested after every step, so the 128-bit product cannot itself overflow.
        if (digits > INT64_MAX || digits < INT64_MIN) throw EIntOverflow("Integer overflow");
    }
    Wide divisor = 1;
    for (; scale > 2; --scale) {
        divisor *= 10;
        // Less than half a hundredth: 4 at scale 3 gives 8 against 10. Leaving here also stops the
        // divisor from outgrowing its type at a large scale.
        if (divisor > digits * 2 && divisor > -digits * 2) return 0;
    }
    Wide quotient = digits / divisor;
    const Wide twice = (digits % divisor) * 2;
    const Wide magnitude = twice < 0 ? -twice : twice;
    // Division cuts toward zero and the quotient may be 0, so the sign of the step comes from
    // digits. 135 at scale 3 gives 13 and a remainder of 5, a tie with 13 odd, hence 14; 125 stays
    // at 12.
    if (magnitude > divisor || (magnitude == divisor && quotient % 2 != 0)) quotient += digits < 0 ? -1 : 1;
    if (quotient > INT64_MAX || quotient < INT64_MIN) throw EIntOverflow("Integer overflow");
    return static_cast<std::int64_t>(quotient);
}

std::string AmountDisplay(const TDecimalAmount& amount) {
    std::string text = amount.Normalized().ToString();
    std::replace(text.begin(), text.end(), '.', FormatSettings().DecimalSeparator);
    return text;
}

bool IsRefusedInField(char32_t c) { return c == U';' || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

std::string WithoutRefused(const std::string& text) {
    // The test needs code points: in UTF-8 the bytes 0x80-0x9F also occur inside ordinary letters.
    std::u32string kept = UTF8ToUTF32(text);
    kept.erase(std::remove_if(kept.begin(), kept.end(), IsRefusedInField), kept.end());
    return UTF32ToUTF8(kept);
}

}  // namespace halvex::tarvik
