// The names of leader codes, form-of-item codes and FRBR forms, through the
// message lookup (the language table may replace a text).

#include "client/shell/data_modules.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_testing.h"
#include "utilities/message_lookup.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

// Each test gets its own three modules, made with the application as owner. The fixture keeps
// plain pointers and frees nothing itself.
class CodeNameModulesTest : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        leader = ui::Create<TMARCLeaderFieldNamesModule>(&ui::Application());
        formOfItem = ui::Create<TFormOfItemStringModule>(&ui::Application());
        frbr = ui::Create<TFRBRFieldNamesModule>(&ui::Application());
    }

    // Being a member, this is built before SetUp runs and destroyed after TearDown, so it covers
    // the whole life of a test.
    testing_support::TLanguageFixture language;
    TMARCLeaderFieldNamesModule* leader = nullptr;
    TFormOfItemStringModule* formOfItem = nullptr;
    TFRBRFieldNamesModule* frbr = nullptr;
};

TEST_F(CodeNameModulesTest, TheModulesHoldTheirMessages) {
    // The counts are exact, so adding or removing a message in a module means changing its number
    // here too.
    EXPECT_EQ(leader->GetMessageTable().GetCount(), 65);
    EXPECT_EQ(formOfItem->GetMessageTable().GetCount(), 10);
    EXPECT_EQ(frbr->GetMessageTable().GetCount(), 45);
    EXPECT_EQ(leader->GetName(), "MARCLeaderFieldNamesModule");
}

TEST_F(CodeNameModulesTest, CirculationStatusesAreNamedAndTheFourthByItsCode) {
    auto* old = ui::Create<TOldMessagesModule>(&ui::Application());
    // The lookup is given a pointer to the table inside the module, so it is reset to nullptr at
    // the end. The checks use EXPECT, which carries on after a failure, so the reset is still
    // reached.
    SetOldMessagesModule(&old->GetMessageTable());
    // Code 4 has no text of its own: the lookup hands back the key, "4".
    const std::pair<const char*, const char*> cases[] = {
        {"1", "In House"}, {"2", "Checked Out"}, {"9903", "On Reserve"}, {"4", "4"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(GetUnitMessage("StatusLabels", code), text) << code;
    SetOldMessagesModule(nullptr);
}

TEST_F(CodeNameModulesTest, RecordTypeNames) {
    struct Case {
        int format;
        char code;
        std::string name;
    } cases[] = {
        {0, 'a', "Language material"},
        {1, 'a', ""},
        {0, 'b', "MARC21Type_b"},
        {2, 'h', "Microforms"},
        {3, 'u', "Bildaffisch"},
        {4, 'm', "Multimedia"},
        {5, 'r', "Three-dimensional artifacts and realia"},
        {6, 'a', ""},
        {-1, 'a', ""},
    };
    for (const Case& c : cases) EXPECT_EQ(leader->GetRecordTypeName(c.format, c.code), c.name) << c.format << c.code;
    EXPECT_EQ(leader->GetAuthorityTypeName('z'), "Authority data");
    EXPECT_EQ(leader->GetHoldingsTypeName('y'), "Serial item holdings");
    EXPECT_EQ(leader->GetCommunityInfoTypeName('q'), "Community information");
    EXPECT_EQ(leader->GetPatronTypeName('P'), "Address record");
    EXPECT_EQ(leader->GetNoteTypeName('n'), "NoteType_n");
}

TEST_F(CodeNameModulesTest, FormOfItemAndFRBRNames) {
    EXPECT_EQ(formOfItem->GetFormOfItemName("a"), "Microfilm");
    EXPECT_EQ(formOfItem->GetFormOfItemName("x"), "x");
    EXPECT_EQ(formOfItem->GetFormOfItemName("|"), "No attempt to code");
    EXPECT_EQ(formOfItem->GetFormOfItemName(""), "");
    // Levels 'a' and 'b' share one name. A collection of type 'a' is plain "Collection", while
    // type 'c' puts its own name in front. Types 't' and 'r' give a name without a level part.
    struct Case {
        char type, level;
        std::string name;
    } cases[] = {
        {'a', 'm', "Text/Monograph"},
        {'a', 'a', "Text/Analytic"},
        {'a', 'b', "Text/Analytic"},
        {'a', 'c', "Collection"},
        {'a', 'd', "Subunit"},
        {'a', 'i', "Text/Integrating Resource"},
        {'a', 's', "Text/Serial"},
        {'a', 'x', ""},
        {'c', 'c', "Notated music/Collection"},
        {'g', 'd', "Two-dimensional moving image/Subunit"},
        {'t', 'm', "Manuscript text"},
        {'r', ' ', "Three-dimensional form"},
        {'z', 'm', ""},
        {'b', 'c', ""},
    };
    for (const Case& c : cases) EXPECT_EQ(frbr->GetFormName(c.type, c.level), c.name) << c.type << c.level;
}

TEST_F(CodeNameModulesTest, TheLanguageTableReplacesAText) {
    // The modules already exist when the table is loaded, so the replaced texts show that lookups
    // consult it at call time. Code_b has no row and keeps its built-in text.
    language.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n"
                  "FormOfItemStringModule\tCode_a\tCaption\t1\tMikrofilm\n"
                  "FRBRFieldNamesModule\tTextMonographString\tCaption\t2\tText/Monografi\n");
    EXPECT_EQ(formOfItem->GetFormOfItemName("a"), "Mikrofilm");
    EXPECT_EQ(formOfItem->GetFormOfItemName("b"), "Microfiche");
    EXPECT_EQ(frbr->GetFormName('a', 'm'), "Text/Monografi");
}

}  // namespace
}  // namespace halvex
