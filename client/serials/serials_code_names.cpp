/*
 * Defines the constant tables that pair each code with its English name, two digits for months and
 * seasons and two letters for days.
 */
#include "client/serials/serials_code_names.h"

namespace halvex {

// The "00" entry makes the index equal the month number: entry 3 is "03", March.
const std::array<TSerialsCodeNamePair, 13> SerialsMonthCodes = {{
    {"00", "(No value selected)"},
    {"01", "January"},
    {"02", "February"},
    {"03", "March"},
    {"04", "April"},
    {"05", "May"},
    {"06", "June"},
    {"07", "July"},
    {"08", "August"},
    {"09", "September"},
    {"10", "October"},
    {"11", "November"},
    {"12", "December"},
}};

const std::array<TSerialsCodeNamePair, 4> SerialsSeasonCodes = {{
    {"21", "Spring"},
    {"22", "Summer"},
    {"23", "Autumn"},
    {"24", "Winter"},
}};

const std::array<TSerialsCodeNamePair, 7> SerialsDayCodes = {{
    {"mo", "Monday"},
    {"tu", "Tuesday"},
    {"we", "Wednesday"},
    {"th", "Thursday"},
    {"fr", "Friday"},
    {"sa", "Saturday"},
    {"su", "Sunday"},
}};

}  // namespace halvex
