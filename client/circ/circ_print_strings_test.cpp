// The circulation print strings through the module's lookup.

#include <gtest/gtest.h>

#include <set>

#include "client/circ/circ_modules.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

// Looks up the texts of the print strings module by key, with a fresh module for each test, made
// after the base class has set up the user interface. The language fixture stays unloaded except
// in the override test, so the other tests see the module's own texts.
class CircPrintStringsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        module = ui::Create<TCircPrintStringsModule>(&ui::Application());
    }
    testing_support::TLanguageFixture language;
    TCircPrintStringsModule* module = nullptr;
};

TEST_F(CircPrintStringsTest, EveryKeyOnceWithItsText)
{
    EXPECT_EQ(module->GetName(), "CircPrintStringsModule");
    const TMessageTable& table = module->GetMessageTable();
    ASSERT_EQ(table.GetCount(), 80);
    // A set drops duplicates, so 80 names from 80 entries means that no key occurs twice.
    std::set<std::string> keys;
    for (int i = 0; i < table.GetCount(); ++i) keys.insert(table.GetEntry(i).Name);
    EXPECT_EQ(keys.size(), 80u);
    // Trailing blanks and colons belong to the texts.
    EXPECT_EQ(module->GetText("UseExistingPatron"), "Continue using Patron ");
    EXPECT_EQ(module->GetText("TarvikAmountPaid"), "Amount Paid:");
    EXPECT_EQ(module->GetText("LateRenewalMessage"), "Late Renewal");
}

TEST_F(CircPrintStringsTest, KeysAreTrimmedAndUnknownKeysComeBack)
{
    const struct {
        const char* Key;
        const char* Text;
    } cases[] = {
        {"AuditAmount", "Amount"},
        {"  AuditAmount  ", "Amount"},
        {"\tAuditAmount\r\n", "Amount"},
        {"NoSuchHeading", "NoSuchHeading"},
        {" NoSuchHeading ", "NoSuchHeading"},
    };
    // The brackets in the failure text make blanks around a key visible.
    for (const auto& c : cases) {
        std::string text;
        module->GetText(c.Key, text);
        EXPECT_EQ(text, c.Text) << "[" << c.Key << "]";
    }
}

TEST_F(CircPrintStringsTest, TheLanguageTableOverridesATextOfTheModule)
{
    // The second row has a key this module knows but another module's name, so "AuditDate" must
    // stay "Date". The leading blank in " AuditAmount" checks that trimming comes before the
    // language table is asked.
    language.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n"
                  "CircPrintStringsModule\tAuditAmount\tCaption\t1\tBelopp\n"
                  "OtherModule\tAuditDate\tCaption\t2\tDatum\n");
    EXPECT_EQ(module->GetText(" AuditAmount"), "Belopp");
    EXPECT_EQ(module->GetText("AuditDate"), "Date");
}

}  // namespace
}  // namespace halvex
