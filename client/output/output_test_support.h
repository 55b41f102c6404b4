#pragma once
// Test helpers of the output tests: the program's settings as e-mail needs
// them, in the test's own folders. Header only: for *_test.cpp files.

#include <cstdlib>
#include <string>

#include "client/protocol/halvex_ini_file.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/singleton.h"

namespace halvex::output_test {

// HALVEX.INI of the configuration folder ($HALVEX_CONFIG_DIR) and the
// sender's addresses of the cataloguing settings.
inline void UseTestMailSettings()
{
    TSingleton<THalvexIniFile>::Instance().Open(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/");
    TCatalogingRegistryInterface settings;
    settings.SetEmailFromAddress("desk@library.example");
    settings.SetEmailReplyToAddress("help@library.example");
}

}  // namespace halvex::output_test
