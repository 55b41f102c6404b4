#pragma once
// Test support: the cataloguing settings a test wants, installed on Globals()
// for the test's lifetime.

#include <memory>
#include <string>

#include "client/protocol/records/globals.h"

namespace halvex::test {

class TFixedCatalogingSettings : public ICatalogingSettingsSource {
public:
    TFixedCatalogingSettings(char delimiter, std::string formatName)
        : delimiter_(delimiter), formatName_(std::move(formatName)) {}
    char GetMARCEditorSubfieldDelimiter() override { return delimiter_; }
    std::string GetBibliographicMARCFormatName() override { return formatName_; }

private:
    char delimiter_;
    std::string formatName_;
};

class TSettingsScope {
public:
    TSettingsScope(char delimiter, int format) {
        Globals().SetSettingsSource(
            std::make_shared<TFixedCatalogingSettings>(delimiter, Globals().GetFormatName(format)));
    }
    ~TSettingsScope() { Globals().SetSettingsSource(nullptr); }
    TSettingsScope(const TSettingsScope&) = delete;
    TSettingsScope& operator=(const TSettingsScope&) = delete;
};

}  // namespace halvex::test
