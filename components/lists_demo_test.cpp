// Drives the lists demonstration window headless, as a librarian would:
// picking vendors by their first letters (accented and Cyrillic ones too),
// sorting and copying headings that keep their pictures, reading a cut name
// from its label's hint.

#include "components/demo/lists_demo.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_testing.h"

namespace halvex::demo {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

class ListsDemoTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TListsDemoForm>(&Application());
        form->SetBounds(0, 0, 640, 520);
        form->Show();
        ProcessEvents();
    }
    TListsDemoForm* form = nullptr;
};

TEST_F(ListsDemoTest, PicksVendorsByTheirFirstLetters) {
    EXPECT_EQ(form->GetActiveControl(), form->VendorCombo);
    struct Case { std::string typed, vendor; };
    for (const Case& c : {Case{"a", "ABC Books"}, Case{"abd", "ABD Press"}, Case{"abo", "Åbo Akademi Bookshop"},
                          Case{"é", "Émile Bernard Livres"}, Case{"в", "Вера и Слово"}, Case{"ζ", "Ζωή Εκδόσεις"}}) {
        form->VendorCombo->SetItemIndex(-1);
        Type(form->VendorCombo, c.typed);
        EXPECT_EQ(form->VendorCombo->GetText(), c.vendor) << c.typed;
        EXPECT_EQ(form->VendorNameLabel->GetCaption(), c.vendor) << c.typed;
    }
}

TEST_F(ListsDemoTest, ReadsACutNameFromTheLabelsHint) {
    form->VendorCombo->SetItemIndex(-1);
    Type(form->VendorCombo, "acme");
    const std::string name = "Acme Library Supplies International Limited";
    ASSERT_EQ(form->VendorNameLabel->GetCaption(), name);
    form->VendorNameLabel->MouseMove(0, 2, 2);
    EXPECT_EQ(form->VendorNameLabel->GetHint(), name);
    form->VendorCombo->MouseMove(0, 2, 2);
    EXPECT_EQ(form->VendorCombo->GetHint(), name);
}

TEST_F(ListsDemoTest, HeadingsAreSortedWithTheirPicturesAndCopiedByKeyboard) {
    TMultiColumnListBox* list = form->HeadingsList;
    // In the locale's order Ælfric sorts as Aelfric; "Cats" twice, ordered
    // by kind: Name before Subject.
    EXPECT_EQ(list->GetItems().Get(0), "Ælfric, Abbot of Eynsham\tName\t5");
    EXPECT_EQ(list->GetItems().Get(1), "Cats\tName\t3");
    EXPECT_EQ(list->GetItems().Get(2), "Cats\tSubject\t128");
    for (int r = 0; r < list->GetItems().GetCount(); ++r) {
        std::string kind = list->GetCell(r, 1);
        const TBitmap* picture = list->GetBitmap(r);
        EXPECT_EQ(picture, kind == "See" ? &form->SeePicture : kind == "See also" ? &form->SeeAlsoPicture : nullptr)
            << list->GetItems().Get(r);
    }
    list->GetList().SetFocus();
    list->SetItemIndex(1);
    PressKey(&list->GetList(), vk::Down);
    EXPECT_EQ(list->GetItemIndex(), 2);
    PressKey(&list->GetList(), 'C', ssCtrl);
    EXPECT_EQ(GetClipboardText(), "Cats Subject 128");
}

TEST_F(ListsDemoTest, LookupAndLoansAnswerTheirValues) {
    form->LocationCombo->SetCurrentIntegerValue(7);
    EXPECT_EQ(form->LocationCombo->GetText(), "Branch: North Side Community Reading Room");
    EXPECT_EQ(form->LocationCombo->GetCurrentIntegerValue(), 7);
    form->LoansList->GetItems().GetItem(0)->SetSelected(true);
    form->LoansList->GetItems().GetItem(2)->SetSelected(true);
    form->LoansList->SetFocus();
    PressKey(form->LoansList, 'C', ssCtrl);
    EXPECT_EQ(GetClipboardText(),
              "31234000123 Anna Karenina 2026-12-29\r\n31234000789 The Cat Who Came for Christmas 2027-01-12");
}

// The orders arrive unsorted; the grid shows them by order number and keeps
// each row's cells together, and the arrows walk the rows.
TEST_F(ListsDemoTest, OrdersAreSortedByNumberAndWalkedByRow) {
    TOvelGrid* grid = form->OrdersGrid;
    ASSERT_FALSE(grid->GetClear());
    ASSERT_EQ(grid->GetRowCount(), 4);
    const char* expected[][2] = {{"ORD-0093", "ABC Books"},
                                 {"ORD-0101", "Émile Bernard Livres"},
                                 {"ORD-0107", "XYZ Media"},
                                 {"ORD-0112", "Borgen Forlag"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(grid->GetCells(0, r), expected[r][0]);
        EXPECT_EQ(grid->GetCells(1, r), expected[r][1]);
    }
    grid->SetFocus();
    EXPECT_EQ(grid->GetRow(), 0);
    PressKey(grid, vk::Down);
    PressKey(grid, vk::Down);
    EXPECT_EQ(grid->GetRow(), 2);
    PressKey(grid, vk::Up);
    EXPECT_EQ(grid->GetRow(), 1);
}

}  // namespace
}  // namespace halvex::demo
