#pragma once
// What the batch item editor writes into every item: the values of its
// element controls, taken once per run, and the rules that turn them into
// item elements. Also the barcode file and the queue display's texts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class TItemRecord;
class IStatusCommand;
class IParameterSource;

// An unset optional, an empty text or a 0 leaves its element unchanged.
struct TBatchItemFieldValues {
    std::optional<int32_t> ItemClass;
    std::optional<int32_t> CollectionCode;  // a code other than the blank first entry
    std::string URL;
    std::optional<int32_t> Location;
    std::optional<int32_t> ShelfLocation;
    bool LocationsDiffer = false;           // as list positions
    bool UntilChecked = false;
    TDateTime UntilDate = 0;
    bool RemoveUntil = false;
    std::optional<int32_t> Pieces;
    TDecimalAmount Price;
    std::string Copy;
    int CallNumberMode = 2;
    std::string CallNumber;
    std::string SecondCallNumber;
    std::string Units;
    std::optional<int32_t> PACCode;         // checked and chosen
    std::optional<bool> UseLoanPeriod;      // unset: neither loan rule chosen
    int32_t LoanPeriod = 0;
    std::optional<bool> AllowRequest;       // unset: the box is undetermined
    bool ApplyMask = false;
    bool Mask = false;
    // Public notes (17), staff notes (28), check-out alert (29), check-in alert (30).
    std::array<std::string, 4> Notes;
    std::array<bool, 4> DeleteNotes{};
};

// Writes the values into the item in the editor's fixed order.
void ApplyBatchItemFields(const TBatchItemFieldValues& values, TItemRecord& item);

// The number of pieces a text asks for: none for an empty text (or 0, which
// leaves the item's), a count from 1 to 9999, else unset with ok false.
std::optional<int32_t> ReadBatchPieces(const std::string& text, bool& ok);
// Whether the price edit's text reads as an amount: digits, blanks, the
// separators, a sign or parentheses and the currency symbol, with a digit
// among them (an empty text too: it leaves the price).
bool IsBatchPriceText(const std::string& text, const std::string& symbol);
// Whether a price fits the item's price element (hundredths in 32 bits, not
// below 0).
bool IsBatchPriceInRange(const TDecimalAmount& price);

// The flag string after the circulation rules: position 1 Y/N from allow
// request, 2 "N" and 3 "Y" with a loan period of the item's own once a loan
// rule is chosen; one "N" appended when then shorter than 5. A rule left
// unset keeps its positions, and with none set the string stays as it was.
std::string BatchItemFlags(std::string flags, std::optional<bool> allowRequest,
                           std::optional<bool> useLoanPeriod);

// The barcodes of a ".mie" file: one a line, blanks and line ends trimmed,
// empty lines skipped. EFileError when the file cannot be read.
std::vector<std::string> ReadBatchBarcodeFile(const std::string& path);

// General parameter 6: 0, 1 or 2 as given; anything else (or none) 2.
int ReadBatchCallNumberMode(IParameterSource* connection);
// General parameter 141 holds the integer 1.
bool ReadBatchNotifyPreset(IParameterSource* connection);
// General parameter 156 (customer database) is set.
bool ReadBatchCustomerDatabase(IParameterSource* connection);

// The queue display's lines of a command, joined by a carriage return.
// statusName and locationName name its codes (a location without a name
// shows as its number).
std::string BatchQueueEntryText(const IStatusCommand& command, const std::string& statusName,
                                const std::string& locationName);

}  // namespace halvex
