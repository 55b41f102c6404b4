#pragma once
// The programs a road test starts: this build's halvex-server and halvex,
// with the checkout's data and the shared demo catalogue.

#include <string>

#include <gtest/gtest.h>

#include "utilities/testing/road.h"

namespace halvex::road {

inline test_support::TRoadPrograms Programs() {
    return {HALVEX_SERVER_PROGRAM, HALVEX_CLIENT_PROGRAM, HALVEX_SOURCE_DIR, HALVEX_SHARED_DATA};
}

// The caption of the main window once logged in ends with the location and
// the server's entry.
inline const std::string kLoggedIn = " - Main Library - Library server on this computer";

// "Connect to Server" with the first entry, "Halvex Access" as alice.
inline bool LogIn(test_support::TRoad& road) {
    if (!road.WaitForWindow("Connect to Server")) return false;
    if (!road.WaitForShown("Connect to Server", "Library server on this computer")) return false;
    road.Keys("Return");
    if (!road.WaitForShown("Halvex Access")) return false;
    road.Type("alice");
    road.Keys("Tab");
    road.Type("secret");
    road.Keys("Return");
    return road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.size() > kLoggedIn.size() &&
                w.Caption.compare(w.Caption.size() - kLoggedIn.size(), kLoggedIn.size(), kLoggedIn) == 0)
                return true;
        return false;
    });
}

// Every window shown, for a failure message.
inline std::string Shown(test_support::TRoad& road) {
    std::string out;
    for (const auto& w : road.Windows()) out += w.Dump();
    return out;
}

}  // namespace halvex::road
