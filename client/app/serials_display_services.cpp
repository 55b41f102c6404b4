/*
 * Turns the enumeration and chronology of holdings fields and of items into text through two
 * stateless adapters. Both build a fresh display object for a call, set its options and return the
 * string it produces, so nothing carries over from one call to the next.
 * InstallSerialsDisplayServices hands the adapters to the setters of the two services, and
 * RemoveSerialsDisplayServices sets both back to null.
 */
#include "client/app/serials_display_services.h"

#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/item_units_formatter.h"
#include "client/opac/holdings/holdings_formatter.h"
#include "client/serials/serials_display.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_value.h"

namespace halvex {

namespace {

class TSerialsHoldingsDisplays : public ISerialsTagDisplays {
public:
    // A start value other than 0 leaves the unclassified chronology out.
    std::string PatternDisplay(const TMARCTag& field, int value, const TMARCTag& pattern, bool supplement,
                               const std::string& language) override
    {
        // The field and the pattern go in by address, so the display is used and dropped within
        // this call while both references are valid.
        TSerialsTagDisplay display(&field, value != 0, &pattern);
        display.SetShowTypeOfUnit(supplement);
        // An empty language leaves the display with the language it starts with.
        if (!language.empty()) display.SetLanguage(language);
        return display.GetDisplay();
    }
    std::string PatternlessDisplay(const TMARCTag& field, bool supplement) override
    {
        TSerialsPatternlessTagDisplay display(&field);
        display.SetShowTypeOfUnit(supplement);
        return display.GetDisplay();
    }
};

class TSerialsItemUnitsDisplay : public ISerialsUnitsDisplay {
public:
    std::string EnumerationText(const TMARCTag& pattern, const std::vector<std::string>& enumeration,
                                const std::vector<std::string>& enumeration2, const std::string& language) override
    {
        // The display below gets plain pointers to values and levels. Both are declared before it,
        // and locals are destroyed in reverse order, so they outlive it.
        const std::unique_ptr<TSerialsEnumValues> values = TSerialsEnumValues::CreateFromLists(enumeration, enumeration2);
        const TSerialsPattern levels(&pattern);
        TSerialsEnumDisplay display(values.get(), &levels);
        display.SetLanguage(language);
        return display.GetDisplay();
    }
    std::string ChronologyText(const TMARCTag& pattern, const std::vector<std::string>& chronology,
                               const std::vector<std::string>& chronology2, const std::string& language) override
    {
        // Unlike the enumeration, the chronology values need the pattern field already when they
        // are made from the lists.
        const std::unique_ptr<TSerialsChronoValues> values =
            TSerialsChronoValues::CreateFromLists(chronology, &pattern, chronology2);
        const TSerialsPattern levels(&pattern);
        TSerialsChronoDisplay display(values.get(), false, &levels);
        display.SetLanguage(language);
        return display.GetDisplay();
    }
};

}  // namespace

void InstallSerialsDisplayServices()
{
    SetSerialsTagDisplays(std::make_shared<TSerialsHoldingsDisplays>());
    SetSerialsUnitsDisplay(std::make_shared<TSerialsItemUnitsDisplay>());
}

void RemoveSerialsDisplayServices()
{
    SetSerialsTagDisplays(nullptr);
    SetSerialsUnitsDisplay(nullptr);
}

}  // namespace halvex
