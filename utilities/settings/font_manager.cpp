#include "utilities/settings/font_manager.h"

#include "platform/registry/ini_file.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr const char* Section = "Main";

}  // namespace

TIniFileFontManager::TIniFileFontManager(std::shared_ptr<TIniFile> iniFile) : iniFile_(std::move(iniFile)) {
    HX_ASSERT(iniFile_ != nullptr, "TIniFileFontManager: nil INI file");
}

std::string TIniFileFontManager::GetFontName() const { return iniFile_->ReadString(Section, "FontName", "Tahoma"); }

std::int32_t TIniFileFontManager::GetFontSize() const { return iniFile_->ReadInteger(Section, "FontSize", 8); }

bool TIniFileFontManager::GetFontBold() const { return iniFile_->ReadBool(Section, "FontBold", false); }

void TIniFileFontManager::SetFontName(const std::string& name) { iniFile_->WriteString(Section, "FontName", name); }

void TIniFileFontManager::SetFontSize(std::int32_t size) { iniFile_->WriteInteger(Section, "FontSize", size); }

void TIniFileFontManager::SetFontBold(bool bold) { iniFile_->WriteBool(Section, "FontBold", bold); }

}  // namespace halvex
