/*
 * Maps a library language code to a locale name, then writes a date in that locale through
 * ui::FormatLocaleDate. The constructor does all the work, so the two public strings are complete
 * once the object exists.
 */
#include "client/output/letters/marc_language_date.h"

#include <cctype>
#include <map>

#include "platform/ui/locale_dates.h"

namespace halvex {

std::string TMARCLanguageDateInterpreter::LocaleOf(const std::string& languageCode)
{
    static const std::map<std::string, std::string> locales = {
        {"ara", "ar_AE"}, {"cat", "ca_ES"}, {"chi", "zh_TW"}, {"dan", "da_DK"}, {"dut", "nl_NL"}, {"eng", "en_US"},
        {"fin", "fi_FI"}, {"jpn", "ja_JP"}, {"swe", "sv_SE"}, {"ukr", "uk_UA"}, {"fre", "fr_FR"}, {"ger", "de_DE"},
        {"gre", "el_GR"}, {"heb", "he_IL"}, {"ita", "it_IT"}, {"ind", "id_ID"}, {"ice", "is_IS"}, {"kor", "ko_KR"},
        {"tha", "th_TH"}, {"vie", "vi_VN"}, {"lav", "lv_LV"}, {"nor", "nb_NO"}, {"pol", "pl_PL"}, {"por", "pt_PT"},
        {"rum", "ro_RO"}, {"rus", "ru_RU"}, {"slo", "sk_SK"}, {"spa", "es_ES"}, {"tur", "tr_TR"},
    };
    std::string code;
    // The table's keys are lower case, so "FRE" becomes "fre" and finds fr_FR. The cast matters
    // because std::tolower is undefined for negative char values.
    for (char c : languageCode) code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = locales.find(code);
    return found == locales.end() ? "en_US" : found->second;
}

TMARCLanguageDateInterpreter::TMARCLanguageDateInterpreter(const std::string& languageCode, TDateTime date,
                                                           const std::string& picture)
    : LocaleName(LocaleOf(languageCode))
{
    // LocaleName is already set here; only DateText stays empty.
    if (picture.empty()) return;
    int year = 0, month = 0, day = 0;
    DecodeDate(date == 0 ? Date() : date, year, month, day);
    DateText = ui::FormatLocaleDate(LocaleName, picture, year, month, day);
}

}  // namespace halvex
