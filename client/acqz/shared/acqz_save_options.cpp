#include "client/acqz/shared/acqz_save_options.h"

namespace halvex {

std::string TAcqzSaveOptions::SectionName(const std::string& connectionName, std::int32_t locationNumber)
{
    // The separator keeps "Lib1" at 10000 apart from "Lib" at 110000.
    return connectionName + "#" + std::to_string(locationNumber);
}

TAcqzSaveOptions::TAcqzSaveOptions(const std::string& connectionName, std::int32_t locationNumber)
    : section_(SectionName(connectionName, locationNumber))
{
}

}  // namespace halvex
