#pragma once
// The output texts: the format names of the Print and E-mail windows'
// Format lists and of page headings ("PSE" keys), read through the language
// table by key with the English text as fallback.

#include <string>

#include "client/shell/data_modules.h"

namespace halvex {

class TLanguageTable;
class TMessageTable;

// While it lives, translated texts come without the translators' row
// numbers, which would make a format name unrecognisable.
class TRowNumbersOff {
public:
    TRowNumbersOff();
    ~TRowNumbersOff();
    TRowNumbersOff(const TRowNumbersOff&) = delete;
    TRowNumbersOff& operator=(const TRowNumbersOff&) = delete;

private:
    TLanguageTable& table_;
    bool saved_;
};

// The 45 texts, section "PSEModule".
const TMessageTable& PSEMessageTable();
// An output text by key in the user's language; the key itself when unknown.
std::string GetPSEText(const std::string& key);

class TPSEModule : public TMessageDataModule {
public:
    explicit TPSEModule(ui::TComponent* owner);

    // A stored (English) name of the five print formats the Print window
    // remembers in the user's language; empty for any other name.
    static std::string TranslateFormatName(const std::string& storedName);
    // A shown name of those five and "Holdings Menu List" back to English;
    // any other name unchanged.
    static std::string UntranslateFormatName(const std::string& shownName);
};

}  // namespace halvex
