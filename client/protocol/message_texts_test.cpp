// The program-wide and the diagnostic message modules give every component a
// text of its own: a component without one would show its bare name to the
// user ("DoYouWantToContinue"), as would a condition the program names
// itself without an entry in the diagnostic module ("Diagnostic18001").

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/new_messages.h"

namespace halvex {
namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \r\n\t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \r\n\t") - first + 1);
}

// A name of more than one word ("LowFunds", "Diagnostic18001"): shown as
// it stands it is a key, not a text; "Books" or "OPAC" read as their own text.
bool IsKey(const std::string& name)
{
    for (size_t i = 1; i < name.size(); ++i)
        if (std::islower(static_cast<unsigned char>(name[i - 1])) &&
            (std::isupper(static_cast<unsigned char>(name[i])) || std::isdigit(static_cast<unsigned char>(name[i]))))
            return true;
    return false;
}

TEST(MessageTexts, EveryComponentOfBothModulesHasAText)
{
    SetMessageTranslator(nullptr);
    const TMessageTable* modules[] = {&TSingleton<TNewMessages>::Instance(),
                                      &TSingleton<TDiagnosticMessageModule>::Instance()};
    for (const TMessageTable* module : modules) {
        ASSERT_GT(module->GetCount(), 0) << module->GetName();
        for (int i = 0; i < module->GetCount(); ++i) {
            const TMessageEntry& entry = module->GetEntry(i);
            const std::string text = Trimmed(entry.Caption);
            EXPECT_FALSE(text.empty()) << module->GetName() << "/" << entry.Name;
            EXPECT_FALSE(text == entry.Name && IsKey(entry.Name)) << module->GetName() << "/" << entry.Name;
        }
    }
}

// The conditions the program looks up by their number rather than through a
// diagnostic's formatter.
TEST(MessageTexts, TheConditionsTheProgramNamesHaveTheirTexts)
{
    SetMessageTranslator(nullptr);
    for (const int condition : {3278, 3296, 3297, 3298, 18000, 18001, 18003}) {
        const std::string key = "Diagnostic" + std::to_string(condition);
        const std::string text = Trimmed(GetDiagnosticMessage(key));
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NE(text, key);
    }
}

}  // namespace
}  // namespace halvex
