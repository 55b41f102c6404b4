/*
 * Turns typed text, barcode files and configuration parameters into the values of a batch run, and
 * writes those values onto one item at a time. An absent or empty value means "leave the item as
 * it is", so the same set of values can be applied to item after item. The functions keep no state
 * between calls. ApplyBatchItemFields does not repeat the piece and price checks, so a caller has
 * to make them before the values reach an item.
 */
#include "client/cat/items/batch_item_editor_fields.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "client/cat/items/item_record.h"
#include "client/cat/items/status_command.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// A null connection gives an empty value, which leaves the integer readers below with their
// defaults.
TParameterValue GeneralScalar(IParameterSource* connection, int32_t number)
{
    if (!connection) return {};
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, number);
    return parameter_reads::ValueAt(parameter.get(), {0});
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Text made up of blanks alone comes back empty, since begin and end meet.
std::string Trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// An integer text, blanks around it allowed.
std::optional<int32_t> IntegerText(const std::string& text)
{
    const std::string value = Trimmed(text);
    if (value.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const long long n = std::stoll(value, &used, 10);
        // The used count rejects trailing text such as "12a", which stoll would read as 12.
        // Numbers too large even for long long throw and end in the catch below.
        if (used != value.size() || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(n);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Both "no change" and "bad text" return nullopt; only ok tells them apart. Empty text and "0"
// leave ok true, while "10000" or "abc" sets it false.
std::optional<int32_t> ReadBatchPieces(const std::string& text, bool& ok)
{
    const std::string trimmed = Trimmed(text);
    ok = true;
    if (trimmed.empty()) return std::nullopt;
    const std::optional<int32_t> count = IntegerText(trimmed);
    if (count && *count == 0) return std::nullopt;
    // The digit test also refuses "+5", which IntegerText accepts as 5.
    if (!count || *count < 1 || *count > 9999 || trimmed.find_first_not_of("0123456789") != std::string::npos) {
        ok = false;
        return std::nullopt;
    }
    return count;
}

bool IsBatchPriceText(const std::string& text, const std::string& symbol)
{
    std::string rest = Trimmed(text);
    if (rest.empty()) return true;
    // An empty symbol must skip the loop: find would match it at 0 every time and erase nothing,
    // so the loop would never end.
    if (!symbol.empty())
        for (size_t at = rest.find(symbol); at != std::string::npos; at = rest.find(symbol)) rest.erase(at, symbol.size());
    bool digit = false;
    for (const char c : rest) {
        if (c >= '0' && c <= '9') digit = true;
        else if (!std::strchr(" .,-()", c)) return false;
    }
    // Punctuation or a currency symbol alone is no price; at least one digit is needed.
    return digit;
}

// The largest price that passes is 21474836.47, which is 2147483647 hundredths.
bool IsBatchPriceInRange(const TDecimalAmount& price)
{
    // The item keeps hundredths in a 32-bit element.
    return price.Digits >= 0 && price.Rescaled(2).Digits <= INT32_MAX;
}

std::string BatchItemFlags(std::string flags, std::optional<bool> allowRequest,
                           std::optional<bool> useLoanPeriod)
{
    // A batch change rewrites only the rules the cataloguer set: every copy
    // keeps its own request and loan rules otherwise.
    if (!allowRequest && !useLoanPeriod) return flags;
    if (flags.size() < 3) flags.resize(3, 'N');
    if (allowRequest) flags[0] = *allowRequest ? 'Y' : 'N';
    // The second flag is cleared whichever way the choice goes. For example, "Y" is padded to
    // "YNN", becomes "YNY" when the loan period is chosen, and is returned as "YNYN".
    if (useLoanPeriod) {
        flags[1] = 'N';
        flags[2] = *useLoanPeriod ? 'Y' : 'N';
    }
    if (flags.size() < 5) flags += 'N';
    return flags;
}

void ApplyBatchItemFields(const TBatchItemFieldValues& v, TItemRecord& item)
{
    if (v.ItemClass) item.SetItemClass(*v.ItemClass);
    if (v.CollectionCode) item.SetCollectionCode(*v.CollectionCode);
    if (!v.URL.empty()) item.SetItemURL(v.URL);
    if (v.Location) item.SetLocation(*v.Location);
    if (v.ShelfLocation) item.SetShelfLocation(*v.ShelfLocation);
    if (v.LocationsDiffer && v.UntilChecked) item.SetShelvingLocationUntil(v.UntilDate);
    // Runs after the date is set, so removal wins when both are asked for.
    if (v.RemoveUntil) item.SetShelvingLocationUntil(0);
    if (v.Pieces) item.SetPieceCount(*v.Pieces);
    // Hundredths, as the item window writes them.
    if (v.Price.Digits != 0) item.SetPrice(v.Price);
    // Copy text that is not an integer is passed over without an error.
    if (const auto copy = IntegerText(v.Copy)) item.SetCopyNumber(*copy);
    // Mode 1 writes the first call number only, mode 2 both, and mode 0 neither.
    if ((v.CallNumberMode == 1 || v.CallNumberMode == 2) && !v.CallNumber.empty()) item.SetCallNumber(v.CallNumber);
    if (v.CallNumberMode == 2 && !v.SecondCallNumber.empty()) item.SetSecondCallNumber(v.SecondCallNumber);
    // Items whose units type is 1 keep their units; the others are switched to type 2 along with
    // the new text.
    if (!v.Units.empty() && item.GetUnitsType() != 1) {
        item.SetUnitsType(2);
        item.SetUnits(v.Units);
    }
    if (v.PACCode) item.SetPACCode(*v.PACCode);
    // Turning the loan period off changes only the flag below; the item's stored period stays.
    if (v.UseLoanPeriod.value_or(false)) item.SetLoanPeriod(v.LoanPeriod);
    item.SetFlags(BatchItemFlags(item.GetFlags(), v.AllowRequest, v.UseLoanPeriod));
    if (v.ApplyMask) item.SetMasked(v.Mask);
    static constexpr int32_t kNoteTags[4] = {17, 28, 29, 30};
    for (size_t i = 0; i < 4; ++i) {
        // New text takes precedence over the delete choice for the same note; deleting writes an
        // empty element.
        if (!v.Notes[i].empty()) item.WriteTag(kNoteTags[i], ElementValue(v.Notes[i]));
        else if (v.DeleteNotes[i])
            item.WriteTag(kNoteTags[i], ElementValue(std::string()));
    }
}

std::vector<std::string> ReadBatchBarcodeFile(const std::string& path)
{
    // Binary mode leaves any CR in the line, and Trimmed then removes it.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError("Cannot open file \"" + path + "\"");
    std::vector<std::string> barcodes;
    for (std::string line; std::getline(in, line);) {
        // A file from another system ends its lines with CR LF.
        std::string barcode = Trimmed(line);
        // Blank lines are dropped; order and duplicates are kept.
        if (!barcode.empty()) barcodes.push_back(std::move(barcode));
    }
    return barcodes;
}

int ReadBatchCallNumberMode(IParameterSource* connection)
{
    const TParameterValue value = GeneralScalar(connection, 6);
    const int32_t mode = parameter_reads::IntegerOr(value, 2);
    // Values other than 0 and 1 count as 2, so a stored 7 reads as 2.
    return mode == 0 || mode == 1 ? mode : 2;
}

bool ReadBatchNotifyPreset(IParameterSource* connection)
{
    return parameter_reads::IntegerOr(GeneralScalar(connection, 141), 0) == 1;
}

bool ReadBatchCustomerDatabase(IParameterSource* connection)
{
    const TParameterValue value = GeneralScalar(connection, 156);
    // The parameter may be held as an integer, where nonzero means true; other kinds go through
    // AsBoolean.
    if (value.IsInteger()) return value.GetInteger() != 0;
    return value.AsBoolean();
}

// Parts are separated by "\r". A location without a name is shown by its number, and a command
// named neither ADD nor DELETE is worded as a modification.
std::string BatchQueueEntryText(const IStatusCommand& command, const std::string& statusName,
                                const std::string& locationName)
{
    const std::string name = command.GetName();
    const std::string location =
        locationName.empty() ? std::to_string(command.GetLocationCode()) : locationName;
    // Commands that are not updates have no "latest" choice, so the cast yields null and latest
    // stays false.
    const auto* update = dynamic_cast<const IUpdateStatusCommand*>(&command);
    const bool latest = update && update->OnlyIfLatest();
    if (name == "ADD") return name + "\rNEW STATUS: " + statusName + "\rNEW LOCATION: " + location;
    if (name == "DELETE")
        return name + "\rEXISTING STATUS: " + statusName + "\r" +
               (latest ? "DELETE ONLY IF LATEST" : "DELETE ANY OCCURRENCE");
    return name + "\rEXISTING STATUS: " + statusName + "\rNEW LOCATION: " + location + "\r" +
           (latest ? "MODIFY ONLY IF LATEST" : "MODIFY ANY OCCURRENCE");
}

}  // namespace halvex
