// The tree edit links on a string tree whose texts live in the test: what
// each link writes back, when it writes nothing, and where the focus goes.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "components/string_tree_util.h"
#include "components/tree_edit_links.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// The values serve both as tree column numbers and as positions in each row of texts, so their
// order must match the AddColumn loop in SetUp and the row literals there.
enum { NameCol, ChoiceCol, DateCol, AmountCol };

// The tree keeps no texts of its own here: OnGetText reads texts, and OnNewText logs to written
// and then stores the text back. The fixture also holds a reference to the latest link of each
// kind, which lets a test work the editor directly while the tree runs the edit.
class TreeEditLinksTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        SetCurrencyLocale(TCurrencyLocale{});
        TCurrencyFormat* format = controller.GetFormats().Add();
        format->SetCurrencyCode("USD");
        format->SetCurrencySymbol("$");
        format->SetDecimalSeparator(".");
        format->SetThousandSeparator(",");
        format->SetDecimalDigits(2);
        format->SetGroupingSize(3);
        format->SetLeadingZero(true);
        controller.SetDefaultCurrency("USD");
        form = Create<TForm>(&Application());
        form->SetBounds(0, 0, 640, 300);
        auto& column = form->SetColumnLayout();
        tree = new TStringTree(form);
        // Sits outside the tree to take the focus away from an editor.
        other = new TEdit(form);
        column.Add(tree, 1);
        column.Add(other);
        for (const char* c : {"Name", "Choice", "Date", "Amount"}) tree->AddColumn(c, 140);
        // The second row has an empty date and amount, and the third has a date text that cannot
        // be parsed, so the special cases have a row ready.
        texts = {{"first", "Alpha", "3/14/2026", "12.50"},
                 {"second", "Øst", "", ""},
                 {"third", "Beta", "soon", "7"}};
        tree->OnGetText = [this](TObject*, TVirtualNode* node, int col, std::string& text) {
            text = texts[size_t(node->Index())][size_t(col)];
        };
        tree->OnNewText = [this](TObject*, TVirtualNode* node, int col, const std::string& text) {
            // Logging each call, not comparing texts afterwards, separates "nothing written" from
            // "the same text written again".
            written.emplace_back(node->Index(), col, text);
            texts[size_t(node->Index())][size_t(col)] = text;
        };
        entries.Add("Alpha");
        entries.Add("Beta");
        entries.Add("Gamma");
        entries.Add("Åland");
        entries.Add("Øst");
        // Each new edit replaces the kept link. searchBox is read here, so a test has to set it
        // before it starts the edit.
        tree->OnCreateEditLink = [this](TObject*, TVirtualNode*, int col) -> std::shared_ptr<IStringTreeEditLink> {
            switch (col) {
                case ChoiceCol: return combo = std::make_shared<TComboEditLink>(entries, searchBox, true);
                case DateCol: return date = std::make_shared<TDateTimeEditLink>(TDateTimeKind::dtkDate);
                case AmountCol: {
                    money = std::make_shared<TCurrencyEditLink>();
                    money->Edit()->SetController(&controller);
                    return money;
                }
                default: return nullptr;
            }
        };
        // Must equal the number of rows in texts, because the handlers index it by node without a
        // bounds check.
        tree->SetRootNodeCount(3);
        form->Show();
        tree->SetFocus();
        ProcessEvents();
    }
    void TearDown() override {
        // The links own their editor controls, so these references go before the base class takes
        // the UI down.
        combo.reset();
        date.reset();
        money.reset();
        TUiTest::TearDown();
    }
    TVirtualNode* Node(int i) { return tree->GetRoot(i); }
    // A focus loss ends the edit once the events in hand are handled.
    bool WaitUntilEnded() {
        // The limit of 100 rounds turns an edit that does not end into a failed expectation
        // instead of a hang.
        for (int i = 0; i < 100 && tree->IsEditing(); ++i) ProcessEvents();
        return !tree->IsEditing();
    }
    // Starts the combo edit with its list closed again.
    TComboBox* EditChoice(int row) {
        // EditNode raises OnCreateEditLink, which fills combo; before this call combo is empty or
        // belongs to an earlier edit.
        EXPECT_TRUE(tree->EditNode(Node(row), ChoiceCol));
        combo->Box()->SetDroppedDown(false);
        combo->Box()->SetFocus();   // as the closing list gives it back
        ProcessEvents();
        // The box belongs to the link in combo, so the pointer is good until the next combo edit
        // replaces that link.
        return combo->Box();
    }

    TForm* form = nullptr;
    TStringTree* tree = nullptr;
    TEdit* other = nullptr;
    TStringList entries;
    bool searchBox = false;
    // Currency edits are given a pointer to this member. It outlasts them because TearDown drops
    // the links before the fixture is destroyed.
    TCurrencyController controller;
    std::vector<std::vector<std::string>> texts;
    // Row, column and text of each OnNewText call, in order.
    std::vector<std::tuple<int, int, std::string>> written;
    std::shared_ptr<TComboEditLink> combo;
    std::shared_ptr<TDateTimeEditLink> date;
    std::shared_ptr<TCurrencyEditLink> money;
};

TEST_F(TreeEditLinksTest, DownWithTheListClosedWritesAndSelectsTheNextNode) {
    TComboBox* box = EditChoice(0);
    EXPECT_EQ(box->GetItemIndex(), -1);   // nothing preselected
    // Checks the horizontal half of SetBounds: the editor starts at the left edge of the edited
    // column, not of the tree.
    EXPECT_EQ(box->GetLeft(), tree->GetDisplayRect(Node(0), ChoiceCol).Left);
    // Gamma is not the last entry, so a Down that went to the list would move on to Åland, and the
    // written text would show it.
    box->SetItemIndex(2);
    PressKey(box, vk::Down);
    EXPECT_FALSE(tree->IsEditing());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], std::make_tuple(0, int(ChoiceCol), std::string("Gamma")));
    EXPECT_EQ(tree->GetText(Node(0), ChoiceCol), "Gamma");
    EXPECT_EQ(tree->GetFocusedNode(), Node(1));
    EXPECT_TRUE(tree->GetSelected(Node(1)));
}

TEST_F(TreeEditLinksTest, WithTheListDroppedDownMovesInTheList) {
    ASSERT_TRUE(tree->EditNode(Node(0), ChoiceCol));
    ProcessEvents();
    // Nothing here opened the list: starting the edit drops it down, which is why EditChoice
    // closes it again.
    ASSERT_TRUE(combo->Box()->GetDroppedDown());
    PressKey(combo->Box(), vk::Down);
    EXPECT_TRUE(tree->IsEditing());
    EXPECT_TRUE(written.empty());
    combo->Box()->SetDroppedDown(false);
    PressKey(combo->Box(), vk::Up);   // closed: Up ends and moves up (there is nothing above)
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(tree->GetFocusedNode(), Node(0));
}

TEST_F(TreeEditLinksTest, LosingTheFocusWritesAndEscapeWritesNothing) {
    // A click elsewhere in the tree ends the edit, as the list's focus loss does.
    EditChoice(0)->SetItemIndex(1);
    TRect third = tree->GetDisplayRect(Node(2), NameCol);
    // The small offsets put the click inside the Name cell of the third row, away from the edited
    // cell.
    ClickAt(tree, third.Left + 5, third.Top + 3);
    ASSERT_TRUE(WaitUntilEnded());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(std::get<2>(written[0]), "Beta");

    written.clear();
    // The third row holds Beta, so choosing Alpha gives Escape a real change to discard.
    EditChoice(2)->SetItemIndex(0);
    PressKey(combo->Box(), vk::Escape);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(tree->GetText(Node(2), ChoiceCol), "Beta");
}

TEST_F(TreeEditLinksTest, WhatAComboEditWritesBack) {
    struct Case {
        const char* what;
        bool searchBox;
        int row;
        // A position in entries, where 2 is Gamma, 3 is Åland and 4 is Øst; the search box case
        // expects 2 to be Gamma after sorting too.
        int choose;   // -1: no choice
        bool writes;
        // What the cell should hold afterwards, whether or not anything was written.
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a drop-down list left without a choice passes an empty text", false, 0, -1, true, ""},
        {"the entry the cell had writes nothing", false, 0, 0, false, "Alpha"},
        {"a non-ASCII entry comes back unchanged", false, 0, 3, true, "Åland"},
        {"the same non-ASCII entry writes nothing", false, 1, 4, false, "Øst"},
        {"the search box", true, 2, 2, true, "Gamma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases change these cells, so each case restores all three rows; Refresh follows
        // because the tree is not told about direct changes to texts.
        texts[0][ChoiceCol] = "Alpha";
        texts[1][ChoiceCol] = "Øst";
        texts[2][ChoiceCol] = "Beta";
        tree->Refresh();
        written.clear();
        searchBox = c.searchBox;
        TComboBox* box = EditChoice(c.row);
        if (c.choose >= 0) box->SetItemIndex(c.choose);
        PressKey(box, vk::Return);
        EXPECT_FALSE(tree->IsEditing());
        EXPECT_EQ(written.size(), c.writes ? 1u : 0u);
        EXPECT_EQ(tree->GetText(Node(c.row), ChoiceCol), c.text);
        // The third row is the last one and has no next node, so its focus is not checked.
        if (c.row < 2) { EXPECT_EQ(tree->GetFocusedNode(), Node(c.row + 1)); }   // Enter moves down
    }
    // The search box sorted its copy of the entries; the caller's list is untouched.
    EXPECT_EQ(combo->Box()->GetItems()[0], "Alpha");
    EXPECT_EQ(entries[3], "Åland");
}

TEST_F(TreeEditLinksTest, DateEditsWriteAChangedDateAndNothingForAnEmptyCell) {
    ASSERT_TRUE(tree->EditNode(Node(0), DateCol));
    EXPECT_EQ(date->Picker()->GetDate(), EncodeDate(2026, 3, 14));
    date->Picker()->SetDate(EncodeDate(2026, 3, 20));
    PressKey(date->Picker(), vk::Return);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(std::get<2>(written[0]), "3/20/2026");
    EXPECT_EQ(tree->GetFocusedNode(), Node(1));

    written.clear();
    ASSERT_TRUE(tree->EditNode(Node(1), DateCol));   // empty
    // The picker now differs from the cell, yet nothing may be written: the rule for empty cells
    // comes before the comparison.
    date->Picker()->SetDate(EncodeDate(2026, 1, 2));
    PressKey(date->Picker(), vk::Return);
    EXPECT_TRUE(written.empty());

    ASSERT_TRUE(tree->EditNode(Node(2), DateCol));   // "soon" is no date
    EXPECT_EQ(date->Picker()->GetDate(), Date());
    PressKey(date->Picker(), vk::Down, ssShift);       // consumed, the edit goes on
    EXPECT_TRUE(tree->IsEditing());
    // Ends the edit through the tree without a key, so EndEdit is exercised apart from the key
    // handling.
    tree->EndEditNode();
    EXPECT_EQ(written.size(), 1u);   // today differs from "soon"
}

TEST_F(TreeEditLinksTest, CurrencyEditsWriteOnlyAChangedAmountExactly) {
    ASSERT_TRUE(tree->EditNode(Node(1), AmountCol));   // an empty cell reads as 0
    EXPECT_EQ(money->GetValue(), 0);
    tree->EndEditNode();
    EXPECT_TRUE(written.empty());
    // The loaded 0 equals the 0 read back, so the cell stays empty instead of turning into "0".
    EXPECT_EQ(tree->GetText(Node(1), AmountCol), "");

    ASSERT_TRUE(tree->EditNode(Node(0), AmountCol));
    // Amounts count ten-thousandths, so 12.50 * 10000 = 125000.
    EXPECT_EQ(money->GetValue(), 125000);
    // The shortest text of this amount is "12.5", while the cell holds "12.50". Comparing amounts
    // instead of texts is what leaves the cell as the user typed it.
    tree->EndEditNode();   // unchanged
    EXPECT_TRUE(written.empty());

    ASSERT_TRUE(tree->EditNode(Node(0), AmountCol));
    // 123456700 / 10000 = 12345.67. The expected text has no thousand separator although the USD
    // format defines one, since the cell gets the plain decimal text and not the displayed one.
    money->SetValue(123456700);
    other->SetFocus();   // focus loss ends it
    ASSERT_TRUE(WaitUntilEnded());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(std::get<2>(written[0]), "12345.67");
}

TEST(StringTreeUtil, FocusFirstNodeOnlyWhenNothingIsSelected) {
    // This test does not use the fixture, so it has to start the application itself.
    StartApplication();
    struct Case {
        const char* what;
        int nodes;
        int selected;   // -1 none
        // A function rather than a node, because the nodes do not exist until the loop has built
        // the tree for the case.
        TVirtualNode* (*expectFocus)(TStringTree&);
        int expectSelected;
    };
    for (const Case& c : std::vector<Case>{
             {"an empty tree", 0, -1, [](TStringTree&) -> TVirtualNode* { return nullptr; }, -1},
             {"a selection stays", 3, 2, [](TStringTree& t) { return t.GetRoot(2); }, 2},
             {"nothing selected", 3, -1, [](TStringTree& t) { return t.GetRoot(0); }, 0}}) {
        SCOPED_TRACE(c.what);
        auto* form = Create<TForm>(&Application());
        auto* tree = new TStringTree(form);
        form->SetColumnLayout().Add(tree, 1);
        tree->SetRootNodeCount(c.nodes);
        if (c.selected >= 0) tree->SetFocusedNode(tree->GetRoot(c.selected));
        // Clearing after the focus is set makes the starting selection depend on the next line
        // alone, whether or not focusing a node selects it.
        tree->ClearSelection();
        if (c.selected >= 0) tree->SetSelected(tree->GetRoot(c.selected), true);
        TStringTreeUtil::FocusFirstNode(*tree);
        EXPECT_EQ(tree->GetFocusedNode(), c.expectFocus(*tree));
        auto selected = tree->GetSelectedNodes();
        if (c.expectSelected < 0) {
            EXPECT_TRUE(selected.empty());
        } else {
            ASSERT_EQ(selected.size(), 1u);
            EXPECT_EQ(selected[0], tree->GetRoot(c.expectSelected));
        }
        // The tree was created with the form as its owner, so it is not freed separately; each
        // case gets a new pair.
        TComponent::Free(form);
    }
}

}  // namespace
}  // namespace halvex
