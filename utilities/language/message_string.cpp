/*
 * Implements the message component's constructor and the fixed list of display languages with its
 * lookup by column name. The list is one static array, and FindLanguageInfo walks it and hands out
 * pointers into it, so results stay valid for the rest of the program and are not to be freed.
 */
#include "utilities/language/message_string.h"

namespace halvex {

TMessageString::TMessageString(ui::TComponent* owner, const std::string& name, const std::string& caption)
    : TComponent(owner), caption_(caption) {
    // An empty name is not passed on, so the component keeps whatever name its base constructor
    // gave it.
    if (!name.empty()) SetName(name);
}

// The array is built on the first call and shared by all later ones. Its size is part of the type:
// a 43rd row does not compile, but removing a row without lowering 42 leaves a last entry of null
// pointers, which FindLanguageInfo would turn into strings. The four words of a row may differ, as
// in "Chinese Trad" for the menu but "ChineseTrad" for the column, or the column "French
// (Belgium)" with the registry word "FrenchBelgium".
const std::array<TLanguageInfo, 42>& GetLanguageInfos() {
    // "French (Switzerland)" is the plain French language of the registry.
    static const std::array<TLanguageInfo, 42> infos{{
        {"ArabicLanguageAction", "Arabic", "Arabic", "Arabic"},
        {"AzeriLanguageAction", "Azeri", "Azeri", "Azeri"},
        {"CatalanLanguageAction", "Catalan", "Catalan", "Catalan"},
        {"ChineseLanguageAction", "Chinese", "Chinese", "Chinese"},
        {"ChineseTradLanguageAction", "Chinese Trad", "ChineseTrad", "ChineseTrad"},
        {"DanishLanguageAction", "Danish", "Danish", "Danish"},
        {"DutchLanguageAction", "Dutch", "Dutch", "Dutch"},
        {"EnglishLanguageAction", "English", "English", "English"},
        {"FinnishLanguageAction", "Finnish", "Finnish", "Finnish"},
        {"FrenchBelgiumLanguageAction", "French (Belgium)", "French (Belgium)", "FrenchBelgium"},
        {"FrenchFranceLanguageAction", "French (France)", "French (France)", "FrenchFrance"},
        {"FrenchLanguageAction", "French (Switzerland)", "French (Switzerland)", "French"},
        {"GermanLanguageAction", "German", "German", "German"},
        {"GreekLanguageAction", "Greek", "Greek", "Greek"},
        {"HebrewLanguageAction", "Hebrew", "Hebrew", "Hebrew"},
        {"HindiLanguageAction", "Hindi", "Hindi", "Hindi"},
        {"IcelandicLanguageAction", "Icelandic", "Icelandic", "Icelandic"},
        {"IndonesianLanguageAction", "Indonesian", "Indonesian", "Indonesian"},
        {"InuktitutLanguageAction", "Inuktitut", "Inuktitut", "Inuktitut"},
        {"IrishLanguageAction", "Irish", "Irish", "Irish"},
        {"ItalianLanguageAction", "Italian", "Italian", "Italian"},
        {"JapaneseLanguageAction", "Japanese", "Japanese", "Japanese"},
        {"KoreanLanguageAction", "Korean", "Korean", "Korean"},
        {"LatvianLanguageAction", "Latvian", "Latvian", "Latvian"},
        {"MalayLanguageAction", "Malay", "Malay", "Malay"},
        {"NorwegianLanguageAction", "Norwegian", "Norwegian", "Norwegian"},
        {"PolishLanguageAction", "Polish", "Polish", "Polish"},
        {"PortugueseLanguageAction", "Portuguese", "Portuguese", "Portuguese"},
        {"PunjabiLanguageAction", "Punjabi", "Punjabi", "Punjabi"},
        {"RomanianLanguageAction", "Romanian", "Romanian", "Romanian"},
        {"RussianLanguageAction", "Russian", "Russian", "Russian"},
        {"SlovakLanguageAction", "Slovak", "Slovak", "Slovak"},
        {"SpanishLanguageAction", "Spanish", "Spanish", "Spanish"},
        {"SwedishLanguageAction", "Swedish", "Swedish", "Swedish"},
        {"TamazightLanguageAction", "Tamazight", "Tamazight", "Tamazight"},
        {"TamilLanguageAction", "Tamil", "Tamil", "Tamil"},
        {"ThaiLanguageAction", "Thai", "Thai", "Thai"},
        {"TurkishLanguageAction", "Turkish", "Turkish", "Turkish"},
        {"UkranianLanguageAction", "Ukranian", "Ukranian", "Ukranian"},
        {"UrduLanguageAction", "Urdu", "Urdu", "Urdu"},
        {"VietnameseLanguageAction", "Vietnamese", "Vietnamese", "Vietnamese"},
        {"WelshLanguageAction", "Welsh", "Welsh", "Welsh"},
    }};
    return infos;
}

const TLanguageInfo* FindLanguageInfo(const std::string& languageName) {
    // Takes its text by value, so the caller's string stays unchanged. Only A to Z are folded,
    // independent of the locale; other bytes must match exactly.
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return text;
    };
    // Only the column name is compared, not the menu caption: "chinesetrad" finds its row,
    // "Chinese Trad" does not. "NATIVE", which the command line can set as the language, has no
    // row here and gives nullptr, so callers must check the result.
    for (const TLanguageInfo& info : GetLanguageInfos())
        if (lower(info.LanguageName) == lower(languageName)) return &info;
    return nullptr;
}

}  // namespace halvex
