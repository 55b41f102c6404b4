#pragma once
// Section "Language": the display language of the user interface and which of
// the 42 languages the language menu offers.

#include <array>
#include <string>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TLanguageRegistryInterface : public TRegistryInterface {
public:
    TLanguageRegistryInterface() : TRegistryInterface("Language") {}

    // The language words in the class's order; each flag's key is the word
    // followed by "Enabled" ("UkranianEnabled" spelled so).
    static const std::array<const char*, 42>& GetLanguages();

    std::string GetLanguageName() const { return ReadString("LanguageName", "English"); }
    void SetLanguageName(const std::string& value) { WriteString("LanguageName", value); }

    // A flag never written is true, so a new user is offered every language.
    bool GetLanguageEnabled(const std::string& language) const { return ReadBool(language + "Enabled", true); }
    void SetLanguageEnabled(const std::string& language, bool value) { WriteBool(language + "Enabled", value); }

    bool GetArabicEnabled() const { return GetLanguageEnabled("Arabic"); }
    void SetArabicEnabled(bool value) { SetLanguageEnabled("Arabic", value); }
    bool GetAzeriEnabled() const { return GetLanguageEnabled("Azeri"); }
    void SetAzeriEnabled(bool value) { SetLanguageEnabled("Azeri", value); }
    bool GetCatalanEnabled() const { return GetLanguageEnabled("Catalan"); }
    void SetCatalanEnabled(bool value) { SetLanguageEnabled("Catalan", value); }
    bool GetChineseEnabled() const { return GetLanguageEnabled("Chinese"); }
    void SetChineseEnabled(bool value) { SetLanguageEnabled("Chinese", value); }
    bool GetChineseTradEnabled() const { return GetLanguageEnabled("ChineseTrad"); }
    void SetChineseTradEnabled(bool value) { SetLanguageEnabled("ChineseTrad", value); }
    bool GetDanishEnabled() const { return GetLanguageEnabled("Danish"); }
    void SetDanishEnabled(bool value) { SetLanguageEnabled("Danish", value); }
    bool GetDutchEnabled() const { return GetLanguageEnabled("Dutch"); }
    void SetDutchEnabled(bool value) { SetLanguageEnabled("Dutch", value); }
    bool GetEnglishEnabled() const { return GetLanguageEnabled("English"); }
    void SetEnglishEnabled(bool value) { SetLanguageEnabled("English", value); }
    bool GetFinnishEnabled() const { return GetLanguageEnabled("Finnish"); }
    void SetFinnishEnabled(bool value) { SetLanguageEnabled("Finnish", value); }
    bool GetFrenchEnabled() const { return GetLanguageEnabled("French"); }
    void SetFrenchEnabled(bool value) { SetLanguageEnabled("French", value); }
    bool GetFrenchBelgiumEnabled() const { return GetLanguageEnabled("FrenchBelgium"); }
    void SetFrenchBelgiumEnabled(bool value) { SetLanguageEnabled("FrenchBelgium", value); }
    bool GetFrenchFranceEnabled() const { return GetLanguageEnabled("FrenchFrance"); }
    void SetFrenchFranceEnabled(bool value) { SetLanguageEnabled("FrenchFrance", value); }
    bool GetGermanEnabled() const { return GetLanguageEnabled("German"); }
    void SetGermanEnabled(bool value) { SetLanguageEnabled("German", value); }
    bool GetGreekEnabled() const { return GetLanguageEnabled("Greek"); }
    void SetGreekEnabled(bool value) { SetLanguageEnabled("Greek", value); }
    bool GetHebrewEnabled() const { return GetLanguageEnabled("Hebrew"); }
    void SetHebrewEnabled(bool value) { SetLanguageEnabled("Hebrew", value); }
    bool GetHindiEnabled() const { return GetLanguageEnabled("Hindi"); }
    void SetHindiEnabled(bool value) { SetLanguageEnabled("Hindi", value); }
    bool GetIcelandicEnabled() const { return GetLanguageEnabled("Icelandic"); }
    void SetIcelandicEnabled(bool value) { SetLanguageEnabled("Icelandic", value); }
    bool GetIndonesianEnabled() const { return GetLanguageEnabled("Indonesian"); }
    void SetIndonesianEnabled(bool value) { SetLanguageEnabled("Indonesian", value); }
    bool GetInuktitutEnabled() const { return GetLanguageEnabled("Inuktitut"); }
    void SetInuktitutEnabled(bool value) { SetLanguageEnabled("Inuktitut", value); }
    bool GetIrishEnabled() const { return GetLanguageEnabled("Irish"); }
    void SetIrishEnabled(bool value) { SetLanguageEnabled("Irish", value); }
    bool GetItalianEnabled() const { return GetLanguageEnabled("Italian"); }
    void SetItalianEnabled(bool value) { SetLanguageEnabled("Italian", value); }
    bool GetJapaneseEnabled() const { return GetLanguageEnabled("Japanese"); }
    void SetJapaneseEnabled(bool value) { SetLanguageEnabled("Japanese", value); }
    bool GetKoreanEnabled() const { return GetLanguageEnabled("Korean"); }
    void SetKoreanEnabled(bool value) { SetLanguageEnabled("Korean", value); }
    bool GetLatvianEnabled() const { return GetLanguageEnabled("Latvian"); }
    void SetLatvianEnabled(bool value) { SetLanguageEnabled("Latvian", value); }
    bool GetMalayEnabled() const { return GetLanguageEnabled("Malay"); }
    void SetMalayEnabled(bool value) { SetLanguageEnabled("Malay", value); }
    bool GetNorwegianEnabled() const { return GetLanguageEnabled("Norwegian"); }
    void SetNorwegianEnabled(bool value) { SetLanguageEnabled("Norwegian", value); }
    bool GetPolishEnabled() const { return GetLanguageEnabled("Polish"); }
    void SetPolishEnabled(bool value) { SetLanguageEnabled("Polish", value); }
    bool GetPortugueseEnabled() const { return GetLanguageEnabled("Portuguese"); }
    void SetPortugueseEnabled(bool value) { SetLanguageEnabled("Portuguese", value); }
    bool GetPunjabiEnabled() const { return GetLanguageEnabled("Punjabi"); }
    void SetPunjabiEnabled(bool value) { SetLanguageEnabled("Punjabi", value); }
    bool GetRomanianEnabled() const { return GetLanguageEnabled("Romanian"); }
    void SetRomanianEnabled(bool value) { SetLanguageEnabled("Romanian", value); }
    bool GetRussianEnabled() const { return GetLanguageEnabled("Russian"); }
    void SetRussianEnabled(bool value) { SetLanguageEnabled("Russian", value); }
    bool GetSlovakEnabled() const { return GetLanguageEnabled("Slovak"); }
    void SetSlovakEnabled(bool value) { SetLanguageEnabled("Slovak", value); }
    bool GetSpanishEnabled() const { return GetLanguageEnabled("Spanish"); }
    void SetSpanishEnabled(bool value) { SetLanguageEnabled("Spanish", value); }
    bool GetSwedishEnabled() const { return GetLanguageEnabled("Swedish"); }
    void SetSwedishEnabled(bool value) { SetLanguageEnabled("Swedish", value); }
    bool GetTamazightEnabled() const { return GetLanguageEnabled("Tamazight"); }
    void SetTamazightEnabled(bool value) { SetLanguageEnabled("Tamazight", value); }
    bool GetTamilEnabled() const { return GetLanguageEnabled("Tamil"); }
    void SetTamilEnabled(bool value) { SetLanguageEnabled("Tamil", value); }
    bool GetThaiEnabled() const { return GetLanguageEnabled("Thai"); }
    void SetThaiEnabled(bool value) { SetLanguageEnabled("Thai", value); }
    bool GetTurkishEnabled() const { return GetLanguageEnabled("Turkish"); }
    void SetTurkishEnabled(bool value) { SetLanguageEnabled("Turkish", value); }
    bool GetUkranianEnabled() const { return GetLanguageEnabled("Ukranian"); }
    void SetUkranianEnabled(bool value) { SetLanguageEnabled("Ukranian", value); }
    bool GetUrduEnabled() const { return GetLanguageEnabled("Urdu"); }
    void SetUrduEnabled(bool value) { SetLanguageEnabled("Urdu", value); }
    bool GetVietnameseEnabled() const { return GetLanguageEnabled("Vietnamese"); }
    void SetVietnameseEnabled(bool value) { SetLanguageEnabled("Vietnamese", value); }
    bool GetWelshEnabled() const { return GetLanguageEnabled("Welsh"); }
    void SetWelshEnabled(bool value) { SetLanguageEnabled("Welsh", value); }
};

}  // namespace halvex
