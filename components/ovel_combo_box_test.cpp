// The search and lookup combo boxes: completion keys, sort keys through the
// sort map, lists in server order, values and drop-down widths.

#include "components/ovel_combo_box.h"

#include <gtest/gtest.h>

#include "components/lookup_combo_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

class ComboBoxTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        box = new TOvelComboBox(form);
        box->SetName("VendorCombo");
        lookup = new TLookupComboBox(form);
        auto& column = form->SetColumnLayout();
        column.Add(box);
        column.Add(lookup);
        form->SetBounds(0, 0, 300, 120);
        form->Show();
        ProcessEvents();
    }
    void Fill(const std::vector<std::string>& entries) {
        for (const auto& e : entries) box->GetItems().Add(e);
        box->SetItemIndex(-1);
    }
    struct State {
        int index;
        std::string text;
        int selStart, selLength;
        friend bool operator==(const State&, const State&) = default;
        friend std::ostream& operator<<(std::ostream& os, const State& s) {
            return os << s.index << " '" << s.text << "' " << s.selStart << "+" << s.selLength;
        }
    };
    State Now() const { return {box->GetItemIndex(), box->GetText(), box->GetSelStart(), box->GetSelLength()}; }
    TForm* form = nullptr;
    TOvelComboBox* box = nullptr;
    TLookupComboBox* lookup = nullptr;
};

TEST_F(ComboBoxTest, TypingCompletesToTheFirstMatchingEntry) {
    Fill({"ABC", "ABD", "XYZ"});
    int changes = 0;
    box->OnChange = [&](TObject*) { ++changes; };
    struct Step {
        std::string typed;
        State after;
        int changes;
    };
    const Step steps[] = {
        {"a", {0, "ABC", 1, 2}, 1},
        {"b", {0, "ABC", 2, 1}, 1},
        {"d", {1, "ABD", 0, 3}, 2},   // the whole entry typed: all of it selected
        {"q", {1, "ABD", 0, 3}, 2},   // no entry: the q is dropped
    };
    for (const Step& s : steps) {
        Type(box, s.typed);
        EXPECT_EQ(Now(), s.after) << s.typed;
        EXPECT_EQ(changes, s.changes) << s.typed;
    }
}

TEST_F(ComboBoxTest, TheFocusSelectsTheShownEntrySoTypingSearchesAfresh) {
    Fill({"ABC", "ABD", "XYZ"});
    box->SetItemIndex(1);
    lookup->SetFocus();
    ProcessEvents();
    // The focus set by the program, as a window opening on its chooser does.
    box->SetFocus();
    ProcessEvents();
    EXPECT_EQ(Now(), (State{1, "ABD", 0, 3}));
    // The x starts a new search: XYZ with its untyped rest selected.
    Type(box, "x");
    EXPECT_EQ(Now(), (State{2, "XYZ", 1, 2}));
}

TEST_F(ComboBoxTest, BackspaceCutsOneCharacterOffTheTypedPart) {
    Fill({"ABC", "ABD", "XYZ"});
    Type(box, "ab");
    PressKey(box, vk::Back);
    EXPECT_EQ(Now(), (State{0, "ABC", 1, 2}));
}

TEST_F(ComboBoxTest, AnEmptyBoxFindsNothing) {
    Type(box, "x");
    EXPECT_EQ(box->GetItemIndex(), -1);
    EXPECT_EQ(box->GetText(), "");
    Fill({"ABC"});
    Type(box, "q");   // nothing selected before: the text stays empty
    EXPECT_EQ(Now(), (State{-1, "", 0, 0}));
}

TEST_F(ComboBoxTest, EscapeGoesBackToTheEntryOfTheDropDownAndDeleteDoesNothing) {
    Fill({"ABC", "ABD", "XYZ"});
    Type(box, "ab");
    box->DropDown();
    box->SetSelection(0, 3);
    Type(box, "x");
    EXPECT_EQ(box->GetText(), "XYZ");
    PressKey(box, vk::Escape);
    EXPECT_EQ(box->GetItemIndex(), 0);
    box->SetSelection(0, 0);
    PressKey(box, vk::Delete);
    EXPECT_EQ(box->GetText(), "ABC");
}

TEST_F(ComboBoxTest, ListsInServerOrderAreSearchedFromTheTop) {
    // The deletion reasons come in the server's order, not the search's.
    Fill({"Withdrawn", "Damaged", "Duplicate", "Lost", "Discarded"});
    Type(box, "d");
    EXPECT_EQ(box->GetItemIndex(), 1);
    Type(box, "u");
    EXPECT_EQ(box->GetItemIndex(), 2);
    box->SetSelection(0, 100);
    Type(box, "w");
    EXPECT_EQ(box->GetItemIndex(), 0);
}

TEST_F(ComboBoxTest, AccentedAndCyrillicLettersFoldByTheirCase) {
    Fill({"вера", "Émile", "émilie", "Борис", "Zola", "𐐀𐐯𐑅"});
    SortComboItems(*box);
    // Z (5A) before É (C3 89) before Б (D0 91) before В (D0 92) before the
    // Deseret letters (F0 ...), bytes of the upper forms.
    EXPECT_EQ(box->GetItems().ToVector(),
              (std::vector<std::string>{"Zola", "Émile", "émilie", "Борис", "вера", "𐐀𐐯𐑅"}));
    struct Case { std::string typed; int index; std::string text; };
    for (const Case& c : {Case{"б", 3, "Борис"}, Case{"в", 4, "вера"}, Case{"Émili", 2, "émilie"},
                          Case{"𐐨", 5, "𐐀𐐯𐑅"}}) {
        box->SetItemIndex(-1);
        Type(box, c.typed);
        EXPECT_EQ(box->GetItemIndex(), c.index) << c.typed;
        EXPECT_EQ(box->GetText(), c.text) << c.typed;
        // The typed characters, not their bytes, start the selection.
        EXPECT_EQ(box->GetSelStart(), TStringWizard::UTF8CharCount(c.typed)) << c.typed;
    }
}

TEST_F(ComboBoxTest, SortKeysAreSearchedInSortForm) {
    Fill({"Acme, The", "Ébène Livres", "Zeta"});
    box->SetSortKeys(std::vector<std::string>{"ACME", "EBENE LIVRES", "ZETA"});
    ASSERT_TRUE(box->HasSortMap()) << "sort2-intl.map not found in the data folder";
    struct Case { std::string typed; int index; };
    for (const Case& c : {Case{"é", 1}, Case{"z", 2}, Case{"a", 0}, Case{"eb", 1}}) {
        box->SetItemIndex(-1);
        Type(box, c.typed);
        EXPECT_EQ(box->GetItemIndex(), c.index) << c.typed;
    }
    EXPECT_EQ(box->GetMappedSearchText(), "EB");
}

// Vendor lists show more than their sort keys (the institution before the
// name, "None" chosen in a list without an edit part): each typed letter goes
// on from the letters typed before, not from the shown text; a letter that
// finds nothing is dropped and the run goes on without it.
TEST_F(ComboBoxTest, TypedLettersGoOnWhereTheShownEntryDiffersFromItsKey) {
    struct Case {
        const char* name;
        TComboBoxStyle style;
        std::vector<std::string> entries, keys;
        int selected;
    };
    const Case cases[] = {
        {"labelled vendors", TComboBoxStyle::csDropDown,
         {"(HCL) Dana Press", "(HCL) Demo Books Ltd", "(HCL) Demo Books Trading", "(HCL) Zenith Supply"},
         {"DANA PRESS", "DEMO BOOKS", "DEMO BOOKS TRADING", "ZENITH SUPPLY"}, -1},
        {"a list with None chosen", TComboBoxStyle::csDropDownList,
         {"Dana Press", "Demo Books Ltd", "Demo Books Trading", "None", "Zenith Supply"},
         {"DANA PRESS", "DEMO BOOKS", "DEMO BOOKS TRADING", "NONE", "ZENITH SUPPLY"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->GetItems().Clear();
        box->SetStyle(c.style);
        Fill(c.entries);
        box->SetSortKeys(c.keys);
        box->SetItemIndex(c.selected);
        lookup->SetFocus();
        ProcessEvents();
        box->SetFocus();
        ProcessEvents();
        const struct {
            const char* typed;
            int index;
        } steps[] = {{"d", 0}, {"e", 1}, {"q", 1}, {"mo books", 1}, {" ", 2}, {"x", 2}, {"t", 2}};
        for (const auto& step : steps) {
            Type(box, step.typed);
            EXPECT_EQ(box->GetItemIndex(), step.index) << step.typed;
        }
        // Backspace takes the last typed letter back: "DEMO BOOKS ".
        PressKey(box, vk::Back);
        EXPECT_EQ(box->GetItemIndex(), 2);
        PressKey(box, vk::Back);
        EXPECT_EQ(box->GetItemIndex(), 1);
        // Back in the box, a new name: the focus selects the shown entry, and a
        // list starts a new run with a letter the old one cannot take.
        lookup->SetFocus();
        ProcessEvents();
        box->SetFocus();
        ProcessEvents();
        Type(box, "z");
        EXPECT_EQ(box->GetItemIndex(), c.style == TComboBoxStyle::csDropDownList ? 4 : 3);
    }
}

TEST_F(ComboBoxTest, SortComboItemsKeepsTheObjects) {
    TObject a, b, c;
    box->GetItems().AddObject("beta", &b);
    box->GetItems().AddObject("Alpha", &a);
    box->GetItems().AddObject("gamma", &c);
    SortComboItems(*box);
    EXPECT_EQ(box->GetItems().ToVector(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(box->GetItems().GetObject(0), &a);
    EXPECT_EQ(box->GetItems().GetObject(2), &c);
}

TEST_F(ComboBoxTest, TheHintIsTheSelectedEntry) {
    Fill({"A long vendor name"});
    box->MouseMove(0, 1, 1);
    EXPECT_EQ(box->GetHint(), "");
    box->SetItemIndex(0);
    box->MouseMove(0, 1, 1);
    EXPECT_EQ(box->GetHint(), "A long vendor name");
}

TEST_F(ComboBoxTest, DropDownWidthStaysBetweenTheBoxAndMostOfTheScreen) {
    box->SetAutoSizeDropDown(true);
    Fill({"A", "B"});
    box->DropDown();
    EXPECT_EQ(box->GetDropDownWidth(), box->GetWidth());
    box->GetItems().Add(std::string(400, 'W'));
    box->DropDown();
    EXPECT_EQ(box->GetDropDownWidth(), int(0.8 * Screen().GetWidth()));

    lookup->SetAutoSizeDropDown(true);
    lookup->GetItems().Add("x");
    lookup->DropDown();
    EXPECT_EQ(lookup->GetDropDownWidth(), lookup->GetWidth());
    lookup->GetItems().Add(std::string(400, 'W'));
    lookup->DropDown();
    EXPECT_EQ(lookup->GetDropDownWidth(), int(0.8 * Screen().GetWidth()));
}

TEST_F(ComboBoxTest, LookupValuesComeFromTheOwner) {
    for (const char* e : {"Main", "Branch", "Annex", "Store"}) lookup->GetItems().Add(e);
    EXPECT_EQ(lookup->GetCurrentIntegerValue(), -1);
    EXPECT_EQ(lookup->GetIntegerValue(0), -1);   // no handler
    EXPECT_EQ(lookup->GetCurrentStringValue(), "");
    const int values[] = {10, 20, 20, 30};
    lookup->OnGetIntegerValue = [&](TObject*, int index, int& value) { value = values[index]; };
    lookup->OnGetStringValue = [&](TObject*, int index, std::string& value) { value = "L" + std::to_string(index); };
    lookup->SetCurrentIntegerValue(20);
    EXPECT_EQ(lookup->GetItemIndex(), 1);   // the first of two equal values
    lookup->SetCurrentIntegerValue(99);
    EXPECT_EQ(lookup->GetItemIndex(), -1);
    lookup->SetCurrentStringValue("L3");
    EXPECT_EQ(lookup->GetItemIndex(), 3);
    EXPECT_EQ(lookup->GetCurrentIntegerValue(), 30);
    lookup->SetCurrentStringValue("l3");
    EXPECT_EQ(lookup->GetItemIndex(), -1);
    for (int bad : {-1, 4}) {
        try {
            lookup->GetIntegerValue(bad);
            ADD_FAILURE() << bad;
        } catch (const ERangeError& e) {
            EXPECT_STREQ(e.what(), "Index out of range");
        }
        EXPECT_THROW(lookup->GetStringValue(bad), ERangeError);
    }
}

}  // namespace
}  // namespace halvex
