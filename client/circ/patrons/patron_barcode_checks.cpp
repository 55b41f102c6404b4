/*
 * Checks patron barcodes and derives the next one of a series, leaving the check-digit rule to
 * patron_ids. CheckBarcodes first asks the parameter switch and only then runs IsValid over the
 * record's barcode fields. GetNextBarcode relies on IsValid too, as its arithmetic needs 13 plain
 * digits.
 */
#include "client/circ/patrons/patron_barcode_checks.h"

#include <cstdint>

#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/patron_ids/patron_barcode.h"

namespace halvex {

// The rule itself is shared with Tarvik (utilities/patron_ids).
int TItemPatronBarcodeValidator::ComputeCheckDigit(const std::string& barcode)
{
    return patron_ids::BarcodeCheckDigit(barcode);
}

bool TItemPatronBarcodeValidator::IsValid(const std::string& barcode)
{
    return patron_ids::IsValidBarcode(barcode);
}

std::string TItemPatronBarcodeValidator::GetNextBarcode(const std::string& barcode)
{
    if (!IsValid(barcode)) return {};
    // Thirteen digits fit a 64-bit integer with room to spare.
    std::int64_t number = 0;
    for (size_t i = 0; i < patron_ids::kDigitsBeforeCheck; ++i) number = number * 10 + (barcode[i] - '0');
    // The number loses its leading zeros, so they are put back below: 0000000000099 becomes 100,
    // then ten zeros are added for 0000000000100. The check digit is computed afresh from that
    // result.
    std::string next = std::to_string(number + 1);
    if (next.size() > patron_ids::kDigitsBeforeCheck) throw EBarcodeTooLarge("Next barcode is no longer valid");
    next.insert(0, patron_ids::kDigitsBeforeCheck - next.size(), '0');
    return next + static_cast<char>('0' + ComputeCheckDigit(next));
}

bool TCodabarMod10Validation::IsEnabled(IParameterSource* connection)
{
    return parameter_flags::ReadFlag(connection, 180);
}

bool TPatronManager::CheckBarcodes(const TMARCRec& record, IParameterSource* connection)
{
    // With the switch off, every record passes, whatever its barcodes hold.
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
