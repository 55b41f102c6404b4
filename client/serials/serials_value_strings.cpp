#include "client/serials/serials_value_strings.h"

#include <cctype>
#include <unordered_map>

#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"

namespace halvex {

namespace {

constexpr const char* kSection = "SerialsValueStrings";
constexpr const char* kProperty = "Caption";
constexpr size_t kMostAnswers = 4096;

std::vector<TMessageEntry> Entries()
{
    std::vector<TMessageEntry> entries;
    for (int i = 0; i <= 29; ++i) {
        const int last = i % 10;
        const bool teen = i >= 10 && i <= 20;
        const char* suffix = teen || last == 0 || last > 3 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
        entries.push_back({"OrdinalSuffix" + std::to_string(i), suffix});
    }
    const char* months[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "June", "July", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
    for (int i = 0; i < 12; ++i) {
        const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
        entries.push_back({"MonthName" + number, months[i]});
    }
    const char* seasons[] = {"Spring", "Summer", "Autumn", "Winter"};
    for (int i = 0; i < 4; ++i) entries.push_back({"SeasonName" + std::to_string(21 + i), seasons[i]});
    entries.push_back({"SerialsSeason", "season"});
    entries.push_back({"SerialsYear", "year"});
    entries.push_back({"SerialsMonth", "month"});
    entries.push_back({"SerialsDay", "day"});
    return entries;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const TMessageEntry* FindEntry(std::string_view key)
{
    const TMessageTable& table = SerialsValueStringsMessages();
    if (const TMessageEntry* entry = table.Find(key)) return entry;
    for (int i = 0; i < table.GetCount(); ++i)
        if (SameName(table.GetEntry(i).Name, key)) return &table.GetEntry(i);
    return nullptr;
}

// Every field of a holdings list asks for its month and season names again,
// and each question is a query of the table's file: the answers are kept
// until a table is opened or closed or the in-context mode changes.
struct TAnswers {
    unsigned long long Revision = 0;
    bool InContext = false;
    // By language, key and fallback, each ended by a NUL.
    std::unordered_map<std::string, std::string> Texts;
};

TAnswers& Answers()
{
    // Never freed: a singleton's last words at program end may still ask.
    static TAnswers& answers = *new TAnswers;
    return answers;
}

// The table's answer with the language switched for the lookup.
std::string Lookup(const std::string& key, const std::string& language, const std::string& fallback)
{
    TLanguageTable& table = LanguageTable();
    TAnswers& answers = Answers();
    if (answers.Revision != table.GetRevision() || answers.InContext != table.InContext) {
        answers.Texts.clear();
        answers.Revision = table.GetRevision();
        answers.InContext = table.InContext;
    }
    std::string question = language.empty() ? table.LanguageName : language;
    question.append(1, '\0').append(key).append(1, '\0').append(fallback).append(1, '\0');
    if (const auto found = answers.Texts.find(question); found != answers.Texts.end()) return found->second;

    const std::string kept = table.LanguageName;
    std::string text = fallback;
    try {
        if (!language.empty()) table.LanguageName = language;
        text = table.GetTranslation(kSection, key, kProperty, fallback);
    } catch (const EAssertionFailed&) {
        table.LanguageName = kept;
        throw;
    } catch (const std::exception&) {
        // A failed read is asked again next time.
        table.LanguageName = kept;
        return fallback;
    }
    table.LanguageName = kept;
    // Keys come from field values ("SeasonName0021"): a bound on what is kept.
    if (answers.Texts.size() >= kMostAnswers) answers.Texts.clear();
    answers.Texts.emplace(std::move(question), text);
    return text;
}

}  // namespace

const TMessageTable& SerialsValueStringsMessages()
{
    static const TMessageTable table(kSection, Entries());
    return table;
}

std::string SerialsValueStringsMessage(std::string_view key, const std::string& language)
{
    std::string text = Lookup(std::string(key), language, std::string());
    if (!text.empty()) return text;
    if (const TMessageEntry* entry = FindEntry(key)) return entry->Caption;
    return std::string(key);
}

std::string SerialsValueText(const std::string& key, const std::string& language)
{
    const TMessageEntry* entry = FindEntry(key);
    return Lookup(key, language, entry ? entry->Caption : std::string());
}

std::string SerialsValueTranslation(const std::string& key, const std::string& language)
{
    return Lookup(key, language, std::string());
}

}  // namespace halvex
