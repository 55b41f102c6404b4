#pragma once
// What the registration office's letter roads share: the user's e-mail
// addresses in the settings store the client opens beside its HALVEX.INI
// (the road's config folder, HALVEX_CONFIG_DIR).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/registry.h"

namespace halvex::road {

// The cataloguing settings' reply-to and from addresses.
inline void WriteLetterMailSettings(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    TRegistry store(folder + "/settings.db");
    ASSERT_TRUE(store.OpenKey("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging", true));
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"EmailReplyToAddress", "help@library.example"}, {"EmailFromAddress", "desk@library.example"}})
        store.WriteValue(name, TRegDataType::rdString, value + std::string(1, '\0'));
}

}  // namespace halvex::road
