/*
 * Reads the station from an existing settings file and refreshes two of its sections from the
 * server. Both directions go through ExistingSettingsFile, whose empty result stops them before a
 * TIniFile is opened.
 */
#include "client/circ/offline/tarvik_ini.h"

#include <unistd.h>

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/connection/connection.h"
#include "platform/registry/ini_file.h"
#include "utilities/station_files.h"

namespace halvex {
namespace {

constexpr int kPatronEditorParameter = 141;

// The settings file when it exists; empty otherwise.
std::string ExistingSettingsFile()
{
    const std::string folder = OfflineFolder();
    if (folder.empty()) return {};
    const std::string path = OfflineSettingsPath(folder);
    return access(path.c_str(), F_OK) == 0 ? path : std::string();
}

}  // namespace

void TTarvikIni::ReadStation(std::string& station)
{
    // Cleared first, so a value from an earlier call cannot survive a missing file.
    station.clear();
    const std::string path = ExistingSettingsFile();
    if (!path.empty()) station = TIniFile(path).ReadString("MAIN", "station", "");
}

void TTarvikIni::UpdateFromServer(TConnection& connection)
{
    TCirculationParameters& circulation = connection.GetCirculationParameters();
    const TCodedNames& locations = circulation.GetLocationNames();
    // Leaving here keeps the old section instead of emptying it.
    if (locations.empty()) return;
    const std::string path = ExistingSettingsFile();
    if (path.empty()) return;
    TIniFile ini(path);
    // Erased first, or locations the server no longer has would remain.
    ini.EraseSection("LOCATIONS");
    for (const TCodedName& location : locations)
        ini.WriteString("LOCATIONS", std::to_string(location.Code), location.Name);
    const auto editor = connection.GetConfigurationParameter(pkGeneral, kPatronEditorParameter);
    // A missing parameter counts as 0 and writes false.
    ini.WriteBool("CUSTOMER", "Dunq", parameter_reads::IntegerOr(parameter_reads::ValueAt(editor.get(), {0}), 0) == 1);
}

}  // namespace halvex
