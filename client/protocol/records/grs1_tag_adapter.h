#pragma once
// Typed reads and writes of single GRS-1 elements under a parent, by tag
// type, tag number and occurrence: how every module record reads and writes
// its fields. A missing or unreadable element reads as the caller's default.
//
// Occurrence -1 is any (the first match for a read). By-occurrence true
// compares the occurrence with the elements' own occurrence numbers, false
// counts the matching children 1, 2, ... in order.

#include <cstdint>
#include <string>

#include "client/protocol/records/grs1_element.h"

namespace halvex {

class TGRS1TagAdapter {
public:
    TGRS1TagAdapter() = delete;

    // Children of parent with the tag (occurrences not read); 0 for nullptr.
    static int CountElements(int32_t tagType, int32_t tagNumber, const TXarTaggedElement* parent);
    static TXarTaggedElement* FindElement(int32_t tagType, int32_t tagNumber, int32_t occurrence, bool byOccurrence,
                                          const TXarTaggedElement* parent);

    static int32_t GetInteger(int32_t defaultValue, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                              bool byOccurrence, const TXarTaggedElement* parent);
    static bool GetBoolean(bool defaultValue, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                           bool byOccurrence, const TXarTaggedElement* parent);
    static std::string GetString(const std::string& defaultValue, int32_t tagType, int32_t tagNumber,
                                 int32_t occurrence, bool byOccurrence, const TXarTaggedElement* parent);
    static double GetFloat(double defaultValue, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                           bool byOccurrence, const TXarTaggedElement* parent);

    // Occurrence -1: every matching element is replaced by one new element
    // at the end of parent's children (occurrence 1); an unassigned value
    // only deletes them. Another occurrence: an existing element gets the
    // value in place (SetContent's exceptions pass on), a missing one is
    // added as a new element. A new element whose value cannot be stored is
    // dropped without a word, and the elements it would replace stay.
    static void SetValue(const ElementValue& value, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                         bool byOccurrence, TXarTaggedElement* parent);

    // The value converted, the default when it does not convert.
    static int32_t VariantToInteger(int32_t defaultValue, const ElementValue& value);
    static bool VariantToBoolean(bool defaultValue, const ElementValue& value);
    static std::string VariantToString(const std::string& defaultValue, const ElementValue& value);
    static double VariantToFloat(double defaultValue, const ElementValue& value);
};

}  // namespace halvex
