// A value-list control of an archive window: stored values shown, and a
// value the list lacks given back as it was stored.

#include "client/cat/kamsy/kamsy_value_choice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/cat/kamsy/template_manager.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

// Writes a small value-list file for each test and loads its sections into controls. lists_ is
// shared with every choice made here, since Load fills it and the later code and description
// lookups read from it.
class KamsyValueChoiceTest : public kamsy_test::KamsyTest {
protected:
    void SetUp() override
    {
        // The base comes first: it makes the folder that WriteList writes into.
        KamsyTest::SetUp();
        // REELBIB_CT pairs each text with a code. The other two sections hold bare texts, which
        // come back as their own codes, as in "Yes|Yes".
        WriteList("REELBIB.TXT",
                  "[REELBIB_CT]\nBlack and white, CT_BW\nColour, CT_COLOUR\nMixed, CT_MIXED\n\n"
                  "[REELBIB_LO]\nVault A\nVault B\n\n"
                  "[REELBIB_WD]\nNo\nYes\n\n");
        lists_ = std::make_shared<TTemplateFieldManager>();
    }
    // A control over a section of the file, loaded.
    std::unique_ptr<TKamsyValueChoice> Load(ui::TComboBox& combo, const std::string& section)
    {
        // The choice keeps a pointer to the control, so the control has to outlive it; the tests
        // declare the control first.
        auto choice = std::make_unique<TKamsyValueChoice>(combo, lists_, section);
        TTemplateManager file("REELBIB.TXT");
        choice->Load(file);
        return choice;
    }
    std::unique_ptr<TKamsyValueChoice> Load(ui::TListBox& list, const std::string& section)
    {
        auto choice = std::make_unique<TKamsyValueChoice>(list, lists_, section);
        TTemplateManager file("REELBIB.TXT");
        choice->Load(file);
        return choice;
    }
    ITemplateFieldManagerPtr lists_;
};

// One string for a whole value: a listed colour gives "CT_COLOUR|Colour", a kept text without a
// code "|Hand coloured|kept", and the empty value "|".
std::string Show(const TKamsyListValue& value)
{
    return value.Code + "|" + value.Description + (value.Kept ? "|kept" : "");
}

TEST_F(KamsyValueChoiceTest, APickOnlyComboShowsAndGivesBackEveryStoredValue)
{
    struct TCase {
        const char* Name;
        std::string Code, Text;
        std::string Shown, Value;
        int Count;
    };
    // Count tells the two paths apart: 3 is the list alone, 4 means that one kept entry was added
    // at its end.
    const TCase cases[] = {
        {"code of the list", "CT_COLOUR", "", "Colour", "CT_COLOUR|Colour", 3},
        {"code and text: the code decides", "CT_BW", "Colour", "Black and white", "CT_BW|Black and white", 3},
        {"text of the list, case ignored", "", "mixed", "Mixed", "CT_MIXED|Mixed", 3},
        {"code without a description", "CT_SEPIA", "", "CT_SEPIA", "CT_SEPIA|CT_SEPIA|kept", 4},
        {"code the list lacks, with its text", "CT_SEPIA", "Sepia", "Sepia", "CT_SEPIA|Sepia|kept", 4},
        {"text the list lacks", "", "yes(see the notes)", "yes(see the notes)", "|yes(see the notes)|kept", 4},
        {"nothing stored", "", "", "", "|", 3},
    };
    for (const TCase& c : cases) {
        // A new combo box for each case, so that no kept entry or selection carries over into the
        // next one's count.
        ui::TComboBox combo(nullptr);
        combo.SetStyle(ui::TComboBoxStyle::csDropDownList);
        auto choice = Load(combo, "REELBIB_CT");
        choice->ShowValue(c.Code, c.Text);
        EXPECT_EQ(combo.GetText(), c.Shown) << c.Name;
        EXPECT_EQ(Show(choice->GetValue()), c.Value) << c.Name;
        EXPECT_EQ(combo.GetItems().GetCount(), c.Count) << c.Name;
    }
}

TEST_F(KamsyValueChoiceTest, AKeptValueLastsUntilTheUserPicksAnother)
{
    ui::TComboBox combo(nullptr);
    combo.SetStyle(ui::TComboBoxStyle::csDropDownList);
    auto choice = Load(combo, "REELBIB_WD");
    choice->ShowText("Yes-see notes");
    // Shown again (a second record into the same window): one entry only.
    choice->ShowText("Yes-see notes");
    // Two listed entries and one kept.
    EXPECT_EQ(combo.GetItems().GetCount(), 3);
    EXPECT_EQ(Show(choice->GetValue()), "|Yes-see notes|kept");

    // Index 1 is the listed "Yes". The kept entry is still among the items, but the value now
    // comes from the list.
    combo.SetItemIndex(1);
    EXPECT_EQ(Show(choice->GetValue()), "Yes|Yes");

    // Loading the lists anew forgets what was kept.
    TTemplateManager file("REELBIB.TXT");
    choice->Load(file);
    EXPECT_EQ(combo.GetItems().GetCount(), 2);
}

TEST_F(KamsyValueChoiceTest, AnEditableComboTakesTheValueAsItsText)
{
    ui::TComboBox combo(nullptr);
    combo.SetStyle(ui::TComboBoxStyle::csDropDown);
    auto choice = Load(combo, "REELBIB_LO");
    choice->ShowText("Laboratory Nord");
    // Still the two listed vaults: the text went into the edit part, so the value has no code and
    // is not marked as kept.
    EXPECT_EQ(combo.GetItems().GetCount(), 2);
    EXPECT_EQ(combo.GetText(), "Laboratory Nord");
    EXPECT_EQ(Show(choice->GetValue()), "|Laboratory Nord");

    choice->ShowText("vault b");
    EXPECT_EQ(Show(choice->GetValue()), "Vault B|Vault B");
    // The text begins like an entry but does not equal it, so it is taken as typed and finds no
    // code.
    combo.SetText("Vault B annexe");
    EXPECT_EQ(Show(choice->GetValue()), "|Vault B annexe");
}

TEST_F(KamsyValueChoiceTest, AListBoxSelectsEveryStoredValueInListOrder)
{
    ui::TListBox list(nullptr);
    list.SetMultiSelect(true);
    auto choice = Load(list, "REELBIB_CT");
    // Each call adds to the selection, and the empty code adds nothing. GetValues walks the items
    // by index, so the result runs 0, 2 and then the kept entry at 3, whatever the order of the
    // calls.
    choice->ShowCode("CT_MIXED");
    choice->ShowText("Hand coloured");
    choice->ShowCode("CT_BW");
    choice->ShowCode("");
    std::vector<std::string> values;
    for (const TKamsyListValue& value : choice->GetValues()) values.push_back(Show(value));
    EXPECT_EQ(values, (std::vector<std::string>{"CT_BW|Black and white", "CT_MIXED|Mixed", "|Hand coloured|kept"}));
    EXPECT_EQ(list.GetItems().GetCount(), 4);
}

}  // namespace
}  // namespace halvex
