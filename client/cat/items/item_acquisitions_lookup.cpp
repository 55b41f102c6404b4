/*
 * Holds one lookup for the whole program, with a do-nothing object standing in until one is
 * installed, and formats depreciation rates as text.
 */
#include "client/cat/items/item_acquisitions_lookup.h"

#include <cstdlib>

namespace halvex {

namespace {
std::shared_ptr<IItemAcquisitionsLookup>& Installed()
{
    static std::shared_ptr<IItemAcquisitionsLookup> lookup;
    return lookup;
}
}  // namespace

void SetItemAcquisitionsLookup(std::shared_ptr<IItemAcquisitionsLookup> lookup) { Installed() = std::move(lookup); }

IItemAcquisitionsLookup& GetItemAcquisitionsLookup()
{
    static TNoItemAcquisitionsLookup none;
    return Installed() ? *Installed() : none;
}

std::string DepreciationText(int32_t hundredths, char decimalSeparator)
{
    const int64_t value = hundredths;
    const int64_t magnitude = std::llabs(value);
    // The sign is written apart, since -50 / 100 is 0 and would lose it; -50 gives "-0.5%".
    std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 100);
    // Adding 100 keeps a leading zero: 1205 gives 105, then "05", and so "12.05%".
    std::string fraction = std::to_string(100 + magnitude % 100).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += decimalSeparator + fraction;
    return text + "%";
}

}  // namespace halvex
