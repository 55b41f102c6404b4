#include "client/circ/patrons/patron_barcode_checks.h"

#include <cstdint>

#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace {
constexpr size_t kDigitsBeforeCheck = 13;
constexpr size_t kBarcodeLength = 14;
}  // namespace

int TItemPatronBarcodeValidator::ComputeCheckDigit(const std::string& barcode)
{
    // A shorter text has no 13 digits to weigh.
    if (barcode.size() < kDigitsBeforeCheck) return -1;
    int sum = 0;
    for (size_t i = 0; i < kDigitsBeforeCheck; ++i) {
        const char c = barcode[i];
        if (c < '0' || c > '9') return -1;
        int product = (c - '0') * ((i % 2 == 0) ? 2 : 1);
        if (product > 9) product = product / 10 + product % 10;
        sum += product;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

bool TItemPatronBarcodeValidator::IsValid(const std::string& barcode)
{
    if (barcode.size() != kBarcodeLength) return false;
    const int digit = ComputeCheckDigit(barcode);
    return digit >= 0 && barcode[kDigitsBeforeCheck] == static_cast<char>('0' + digit);
}

std::string TItemPatronBarcodeValidator::GetNextBarcode(const std::string& barcode)
{
    if (!IsValid(barcode)) return {};
    // Thirteen digits fit a 64-bit integer with room to spare.
    std::int64_t number = 0;
    for (size_t i = 0; i < kDigitsBeforeCheck; ++i) number = number * 10 + (barcode[i] - '0');
    std::string next = std::to_string(number + 1);
    if (next.size() > kDigitsBeforeCheck) throw EBarcodeTooLarge("Next barcode is no longer valid");
    next.insert(0, kDigitsBeforeCheck - next.size(), '0');
    return next + static_cast<char>('0' + ComputeCheckDigit(next));
}

bool TCodabarMod10Validation::IsEnabled(IParameterSource* connection)
{
    return parameter_flags::ReadFlag(connection, 180);
}

bool TPatronManager::CheckBarcodes(const TMARCRec& record, IParameterSource* connection)
{
    if (!TCodabarMod10Validation::IsEnabled(connection)) return true;
    for (int i = 0, count = record.CountTags(15); i < count; ++i) {
        const TMARCTag* tag = record.FindTag(15, i);
        if (!TItemPatronBarcodeValidator::IsValid(tag->GetSubfield('a', 0))) return false;
    }
    for (int i = 0, count = record.CountTags(16); i < count; ++i) {
        const TMARCTag* tag = record.FindTag(16, i);
        if (tag->GetSubfield('a', 0).empty()) continue;
        if (!TItemPatronBarcodeValidator::IsValid(tag->GetSubfield('a', 0))) return false;
    }
    return true;
}

}  // namespace halvex
