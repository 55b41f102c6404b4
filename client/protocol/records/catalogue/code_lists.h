#pragma once
// MARC language and country names as message texts: one message-string
// component per code, named "Code_" followed by the code, so that the
// language table can translate each name (section: the module's name).
//
// The built-in captions are the English names the system itself relies on
// ("fre" French (France), "und" Undetermined, "xxu" United States, ...);
// every other name comes from the language table's entry for the component.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "utilities/message_lookup.h"

namespace halvex {

class TMARCLanguageNamesModule : public TMessageTable {
public:
    TMARCLanguageNamesModule();
    // The program's module, made on first use.
    static const TMARCLanguageNamesModule& Default();

    // "English" for an empty code, "|||" and a code without a component;
    // else the component's name. "French" reads as "French (France)", and
    // "Chinese" as "ChineseTrad" while the patron editor parameter is 1.
    std::string GetLanguageName(const std::string& code) const;
    // A text of up to three characters is a code (its message, the
    // component's name when it has none), a longer one a name kept as it is.
    std::string ResolveLanguageName(const std::string& text) const;
    // Every component's name, with the component.
    void GetLanguageList(std::vector<std::pair<std::string, const TMessageEntry*>>& list) const;
    // The text after the first "_" ("Code_eng" -> "eng").
    static std::string GetCodeFromName(const std::string& name);

    // The patron editor parameter (the application shell's); without a
    // source it reads 0.
    static void SetPatronEditorParameterSource(std::function<int()> source);

private:
    std::string NameOf(const TMessageEntry& entry) const;
};

class TMARC21CountriesModule : public TMessageTable {
public:
    TMARC21CountriesModule();
    static const TMARC21CountriesModule& Default();

    // The message of "Code_" + the trimmed code; the component name for a
    // code without one.
    std::string LookupCountryName(const std::string& code) const;
    // The code itself when no component has it or its text is empty.
    std::string GetCountryName(const std::string& code) const;
    // The name itself when no component's message equals it.
    std::string GetCountryCode(const std::string& name) const;
    void GetCountryNames(std::vector<std::string>& list) const;
};

}  // namespace halvex
