/*
 * Holds the one process-wide connection source and calls it anew for each request, so the settings
 * follow a change of connection.
 */
#include "utilities/settings/settings_connection.h"

namespace halvex {

namespace {

TSettingsConnectionSource& Source() {
    static TSettingsConnectionSource source;
    return source;
}

}  // namespace

void SetSettingsConnectionSource(TSettingsConnectionSource source) { Source() = std::move(source); }

std::shared_ptr<ISettingsConnection> GetCurrentSettingsConnection() {
    // Calling an empty std::function would throw, so it is tested first.
    return Source() ? Source()() : nullptr;
}

}  // namespace halvex
