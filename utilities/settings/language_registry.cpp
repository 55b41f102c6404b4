#include "utilities/settings/language_registry.h"

namespace halvex {

const std::array<const char*, 42>& TLanguageRegistryInterface::GetLanguages() {
    static const std::array<const char*, 42> languages = {
        "Arabic",
        "Azeri",
        "Catalan",
        "Chinese",
        "ChineseTrad",
        "Danish",
        "Dutch",
        "English",
        "Finnish",
        "French",
        "FrenchBelgium",
        "FrenchFrance",
        "German",
        "Greek",
        "Hebrew",
        "Hindi",
        "Icelandic",
        "Indonesian",
        "Inuktitut",
        "Irish",
        "Italian",
        "Japanese",
        "Korean",
        "Latvian",
        "Malay",
        "Norwegian",
        "Polish",
        "Portuguese",
        "Punjabi",
        "Romanian",
        "Russian",
        "Slovak",
        "Spanish",
        "Swedish",
        "Tamazight",
        "Tamil",
        "Thai",
        "Turkish",
        "Ukranian",
        "Urdu",
        "Vietnamese",
        "Welsh"};
    return languages;
}

}  // namespace halvex
