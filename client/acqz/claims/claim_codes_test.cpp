// The claim code tables: names by code and codes by exact name, translated
// names, and the status list without a connection.

#include <gtest/gtest.h>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/claims/claim_codes.h"
#include "client/shell/data_modules.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// Checks each table in both directions: every listed name leads back to its code, and a code
// outside the table gives an empty name.
TEST(ClaimCodes, NamesAndCodesOfTheThreeTables)
{
    TClaimsStatusesManager statuses;
    TClaimsReasonsManager reasons;
    TClaimsTransmitMethodsManager methods;
    for (const auto& [code, name] : std::vector<std::pair<int32_t, std::string>>{
             {0, "None"}, {6, "Unable to fulfill"}, {7, "Seeking other alternatives"}, {9, "Deleted"},
             {-1, ""}, {10, ""}}) {
        EXPECT_EQ(statuses.FindName(code), name) << code;
        // An empty expected name marks a code without an entry, so there is no name to look back
        // from. The -1 row matters because FindCode answers -1 for an unknown name, and that
        // answer must not name an entry.
        if (!name.empty()) { EXPECT_EQ(statuses.FindCode(name), code) << name; }
    }
    for (const auto& [code, name] : std::vector<std::pair<int32_t, std::string>>{
             {0, "No copies received"}, {4, "Insufficient copies received"}, {-1, ""}, {5, ""}}) {
        EXPECT_EQ(reasons.FindName(code), name) << code;
        if (!name.empty()) { EXPECT_EQ(reasons.FindCode(name), code) << name; }
    }
    EXPECT_EQ(methods.FindName(3), "EDIFACT & Print");
    EXPECT_EQ(methods.FindCode("E-mail"), 1);
    // Exact and whole: letter case and blanks count.
    for (const char* text : {"deleted", "Sent ", "", "EDIFACT &"}) {
        // Near misses: "Sent " differs from status 3 by one trailing blank, and "EDIFACT &" is
        // only the start of method 3's name.
        EXPECT_EQ(statuses.FindCode(text), -1) << text;
        EXPECT_EQ(methods.FindCode(text), -1) << text;
    }

    ui::TStringList list;
    // The entry put in first shows that FillStrings replaces the list: five reasons give a count
    // of 5, where appending would give 6.
    list.Add("left over");
    reasons.FillStrings(list);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.Get(0), "No copies received");
    methods.FillStrings(list);
    EXPECT_EQ(list.ToVector(), (Strings{"Print", "E-mail", "EDIFACT", "EDIFACT & Print"}));
    // Without a connection the status list is only cleared.
    statuses.FillStrings(list, nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

using ClaimCodeNamesTest = ui::testing::TUiTest;

TEST_F(ClaimCodeNamesTest, TranslatedNamesAreReadWhenTheManagerIsMade)
{
    auto* module = ui::Create<TAcqModule>(&ui::Application());
    AcqModule = module;
    // Two statuses with one text: the smaller code is found.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) {
        // An empty answer means no translation, and the manager then takes the module's own text,
        // as "Sent" shows below.
        if (section != "AcqModule") return std::string();
        if (key == "ClaimsStatusFilled" || key == "ClaimsStatusCanceled") return std::string("Clos");
        if (key == "ClaimsReasonWrongItems") return std::string("Mauvais articles");
        return std::string();
    });
    TClaimsStatusesManager statuses;
    TClaimsReasonsManager reasons;
    // The translator is removed between the two status managers, so their different names for
    // status 5 show that each keeps the texts of its own making.
    SetMessageTranslator(nullptr);
    TClaimsStatusesManager later;
    // Cleared before the module is freed so that the global never points at a destroyed component.
    // The lookups below run without the module and so depend on the names the managers stored.
    AcqModule = nullptr;
    ui::TComponent::Free(module);

    // Codes 4 and 5 both read "Clos". The search by name stops at the first entry, 4, while the
    // search by code still tells them apart.
    EXPECT_EQ(statuses.FindCode("Clos"), 4);
    EXPECT_EQ(statuses.FindName(5), "Clos");
    EXPECT_EQ(statuses.FindName(3), "Sent");  // untranslated: the module's own text
    EXPECT_EQ(reasons.FindName(1), "Mauvais articles");
    EXPECT_EQ(reasons.FindCode("Wrong items supplied"), -1);
    EXPECT_EQ(later.FindName(5), "Canceled");
}

}  // namespace
}  // namespace halvex
