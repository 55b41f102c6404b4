// The check-box list view: rows painted by the control itself (colours,
// check and state images, the focus rectangle, right to left) and copying.

#include "components/halvex_list_view.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

// The screen colour of a system colour, as a bitmap shows it.
TColor Shown(TColor colour) {
    TBitmap b(1, 1);
    b.GetCanvas().SetBrushColor(colour);
    b.GetCanvas().FillRect(TRect{0, 0, 1, 1});
    return b.GetPixel(0, 0);
}

TImageList* SolidImages(TComponent* owner, TColor colour) {
    auto* images = new TImageList(owner);
    images->SetSize(16, 16);
    TBitmap b(16, 16);
    b.GetCanvas().SetBrushColor(colour);
    b.GetCanvas().FillRect(TRect{0, 0, 16, 16});
    images->Add(b);
    return images;
}

class HalvexListViewTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        view = new THalvexListView(form);
        form->SetColumnLayout().Add(view, 1);
        view->AddColumn("Barcode", 80);
        view->AddColumn("Title", 60);
        view->AddColumn("Due", 60);
        for (auto row : {std::vector<std::string>{"ab", "t1", "d1"}, {"cd", "t2"}, {"ef", "t3", "d3"}}) {
            TListItem* item = view->GetItems().Add();
            item->SetCaption(row[0]);
            for (size_t i = 1; i < row.size(); ++i) item->GetSubItems().Add(row[i]);
        }
        form->SetBounds(0, 0, 300, 200);
        form->Show();
        ProcessEvents();
    }
    TListItem* Item(int i) { return view->GetItems().GetItem(i); }
    TForm* form = nullptr;
    THalvexListView* view = nullptr;
};

TEST_F(HalvexListViewTest, CopiesSelectedRowsAsLinesOfBlankSeparatedTexts) {
    view->SetMultiSelect(true);
    SetClipboardText("unchanged");
    view->CopyToClipboard();
    EXPECT_EQ(GetClipboardText(), "unchanged");
    Item(0)->SetSelected(true);
    Item(1)->SetSelected(true);
    view->CopyToClipboard();
    // The missing sub-item counts as empty; no line ends in a blank.
    EXPECT_EQ(GetClipboardText(), "ab t1 d1\r\ncd t2");
}

TEST_F(HalvexListViewTest, SelectionColoursFollowFocusEnabledStateAndHideSelection) {
    const int y = 1;   // above the text
    struct Case {
        const char* what;
        TListItemDrawState state;
        bool hideSelection, rowSelect;
        TColor caption, subItem;
    };
    const Case cases[] = {
        {"not selected", {false, false, true, true}, true, false, clWindow, clWindow},
        {"selected, focused", {true, false, true, true}, true, false, clHighlight, clWindow},
        {"selected, focused, row select", {true, false, true, true}, true, true, clHighlight, clHighlight},
        {"selected, unfocused", {true, false, false, true}, false, false, cl3DLight, clWindow},
        {"selected, unfocused, hidden", {true, false, false, true}, true, true, clWindow, clWindow},
        {"disabled", {false, false, false, false}, true, false, cl3DLight, cl3DLight},
        {"disabled, selected", {true, false, false, false}, false, false, clHighlight, cl3DLight},
    };
    for (const Case& c : cases) {
        view->SetHideSelection(c.hideSelection);
        view->SetRowSelect(c.rowSelect);
        TBitmap row = view->RenderRow(Item(0), c.state);
        EXPECT_EQ(row.GetPixel(4, y), Shown(c.caption)) << c.what;
        EXPECT_EQ(row.GetPixel(120, y), Shown(c.subItem)) << c.what;
    }
}

TEST_F(HalvexListViewTest, StateImagesReplaceTheCheckBoxes) {
    view->SetCheckboxes(true);
    Item(0)->SetChecked(true);
    TBitmap row = view->RenderRow(Item(0), {});
    // The check box sits left of the caption: its frame is black.
    EXPECT_EQ(row.GetPixel(3, 5), clBlack);
    EXPECT_EQ(row.GetPixel(4 + 5, 8), clBlack);   // the tick
    EXPECT_NE(view->RenderRow(Item(1), {}).GetPixel(4 + 5, 8), clBlack);   // unchecked: no tick

    view->SetStateImages(SolidImages(form, clRed));
    Item(0)->SetStateIndex(0);
    row = view->RenderRow(Item(0), {});
    EXPECT_EQ(row.GetPixel(3, 5), clRed);
    EXPECT_EQ(row.GetPixel(9, 8), clRed);
}

TEST_F(HalvexListViewTest, FocusRectangleSurroundsTheCaptionAreaWithoutRowSelect) {
    TListItemDrawState focused{false, true, true, true};
    TBitmap plain = view->RenderRow(Item(0), {false, false, true, true});
    TBitmap row = view->RenderRow(Item(0), focused);
    EXPECT_NE(row.GetPixel(2, 5), plain.GetPixel(2, 5));      // the caption area's left edge
    EXPECT_EQ(row.GetPixel(150, 0), plain.GetPixel(150, 0));  // nothing over the sub-items
    view->SetRowSelect(true);
    row = view->RenderRow(Item(0), focused);
    bool framed = false;
    for (int x = 140; x < 160; ++x) framed = framed || row.GetPixel(x, 0) != plain.GetPixel(x, 0);
    EXPECT_TRUE(framed);   // the whole row
}

TEST_F(HalvexListViewTest, RightToLeftRowsAreTheMirroredLayout) {
    view->SetSmallImages(SolidImages(form, clBlue));
    Item(0)->SetImageIndex(0);
    TListItemDrawState selected{true, false, true, true};
    TBitmap ltr = view->RenderRow(Item(0), selected);
    view->SetBiDiMode(TBiDiMode::bdRightToLeft);
    TBitmap rtl = view->RenderRow(Item(0), selected);
    const int w = ltr.GetWidth();
    ASSERT_EQ(rtl.GetWidth(), w);
    // The small image and the caption's highlight are on the right.
    EXPECT_EQ(ltr.GetPixel(5, 5), clBlue);
    EXPECT_EQ(rtl.GetPixel(w - 6, 5), clBlue);
    EXPECT_EQ(ltr.GetPixel(20, 1), Shown(clHighlight));
    EXPECT_EQ(rtl.GetPixel(w - 21, 1), Shown(clHighlight));
    EXPECT_EQ(rtl.GetPixel(20, 1), Shown(clWindow));
}

TEST_F(HalvexListViewTest, PaintsRowsOnScreenThroughTheOwnerDrawing) {
    view->SetItemIndex(0);
    view->SetFocus();
    ProcessEvents();
    TBitmap shot = form->Snapshot();
    bool highlight = false;
    for (int y = 0; y < shot.GetHeight() && !highlight; ++y)
        for (int x = 0; x < 80 && !highlight; ++x) highlight = shot.GetPixel(x, y) == Shown(clHighlight);
    EXPECT_TRUE(highlight);
    EXPECT_EQ(view->GetRowHeight(), view->RowHeight());
}

}  // namespace
}  // namespace halvex
