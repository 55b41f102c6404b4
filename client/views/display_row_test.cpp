// Tag-mode rows: layout in U, M and the data column D, the height cap, hit
// tests, element texts, the non-sorting marks, read-only and focus rules.

#include "client/views/display_row.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display_test_support.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex::views_test {
namespace {

// Gives each test one record to add fields to and builds rows straight over those fields. Most
// tests construct the row class they want by hand, so flags that TDisplayRowFactory would set,
// such as Editable and UsesFixedFieldEditor, keep their defaults unless the test sets them.
class TagRowTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        record_ = MakePartial<TMARCRec>();
    }
    // For a control field with a display type the indicators argument carries that type: "007"
    // with "c" has type c. The returned pointer is what the rows are built on.
    TMARCTag* Add(const std::string& code, const std::string& indicators, const std::string& data) {
        return record_->InsertTag(code, indicators, data);
    }
    // Rows made from these fields do not own them, so the record has to outlive every use of such
    // a row.
    TPartialPtr<TMARCRec> record_;
};

// Dark means that the three channels sum to less than 384, red being the low byte. Mid grey (128,
// 128, 128) sums to exactly 384 and is not dark; (127, 127, 127) sums to 381 and is. Lines and
// text count as ink this way, light backgrounds do not.
bool Dark(ui::TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r + g + b < 3 * 128;
}

TEST_F(TagRowTest, LayoutOfEveryTagRowClassInUnitsAndDataColumn) {
    TMARCTag* control = Add("001", "", "ocm123");
    TMARCTag* typed = Add("007", "c", "r un");
    // The indicator boxes are still laid out for a field without indicators, so the data column
    // does not shift from row to row.
    TMARCTag* field = Add("245", "", "\\a Title");  // no indicators defined
    ASSERT_TRUE(IsTypeDisplayedField(typed));
    for (int m : {1, 3}) {
        // m is captured by value, so the stored function stays valid after the loop variable is
        // gone.
        SetEditTextMarginSource([m] { return m; });
        for (int left : {0, 10}) {
            const TRect area{left, 0, 500, 400};
            const int u = U(), h = LineHeight() + 4;
            // Indicator 2 ends at left + 32 + 5u + 6m, and d adds up to left + 36 + 6u + 8m, so
            // one box width plus 4 pixels lies between them. With left 0 and M 1, d is 6u + 44;
            // with left 10 and M 3 it is 6u + 70.
            const int d = left + 20 + (u + 2 * m) + 4 + (3 * u + 2 * m) + 4 + (u + 2 * m) + 4 + (u + 2 * m) + 4;
            EXPECT_EQ(TStandardDisplayRow::DataColumn(left, u, m), d);
            TFixedTagDisplayRow fixed(control);
            TTypeFixedTagDisplayRow typeFixed(typed);
            TTagDisplayRow tagRow(field);
            // The tag code starts at left + 24 whatever U and M are; each indicator starts 4
            // pixels after the box before it. A display type box takes the data column itself and
            // pushes the data right by its width plus 4. An element the class does not have gives
            // an empty rectangle.
            const struct {
                TStandardDisplayRow* Row;
                TElementKind Kind;
                TRect Expected;
            } cases[] = {
                {&fixed, ekSelectionMark, {left, 0, left + u + 2 * m, h}},
                {&fixed, ekTagCode, {left + 24, 0, left + 24 + 3 * u + 2 * m, h}},
                {&fixed, ekFieldData, {d, 0, 500, h}},
                {&typeFixed, ekDisplayType, {d, 0, d + u + 2 * m, h}},
                {&typeFixed, ekFieldData, {d + u + 2 * m + 4, 0, 500, h}},
                {&tagRow, ekIndicator1, {left + 28 + 3 * u + 2 * m, 0, left + 28 + 4 * u + 4 * m, h}},
                {&tagRow, ekIndicator2, {left + 32 + 4 * u + 4 * m, 0, left + 32 + 5 * u + 6 * m, h}},
                {&tagRow, ekFieldData, {d, 0, 500, h}},
                {&tagRow, ekDisplayType, {}},
                {&fixed, ekIndicator1, {}},
            };
            for (const auto& c : cases) {
                c.Row->Arrange(Canvas(), area);
                EXPECT_EQ(c.Row->GetElementRect(c.Kind), c.Expected)
                    << c.Row->ClassName() << " kind " << int(c.Kind) << " M " << m << " L " << left;
            }
            EXPECT_EQ(tagRow.MeasureHeight(Canvas(), area), h);
            // The painted height is just the height of the arranged data box, so it is already
            // valid here although this row was never painted.
            EXPECT_EQ(tagRow.GetPaintedHeight(), h);
        }
    }
}

TEST_F(TagRowTest, TallDataIsCappedWithAScrollBarGapAndLine) {
    std::string text = "\\a";
    // Sixty words need far more lines in a 500 pixel row than the height cap leaves room for.
    for (int i = 0; i < 60; ++i) text += " word" + std::to_string(i);
    TTagDisplayRow row(Add("500", "  ", text));
    const TRect area{0, 0, 500, 1200};
    EXPECT_EQ(row.MeasureHeight(Canvas(), area), kMaxElementHeight);
    ui::TBitmap bitmap(500, 200);
    bitmap.GetCanvas().SetFont(HarnessFont());
    // Painting at 20 puts the capped box at 20 to 122, which fits in the 200 pixel high bitmap, so
    // every sampled point below exists.
    row.Paint(bitmap.GetCanvas(), area, 20);
    const TRect data = row.GetElementRect(ekFieldData);
    EXPECT_EQ(data.Top, 20);
    EXPECT_EQ(data.Height(), kMaxElementHeight);
    EXPECT_EQ(row.GetPaintedHeight(), kMaxElementHeight);
    // The line at the scroll bar's left edge; the gap right of it stays empty.
    const int m = GetEditTextMargin();
    const int barWidth = ui::Screen().GetVerticalScrollBarWidth();
    // With a bar of 3 pixels or less the loop over the gap would visit no pixel and pass without
    // checking anything.
    ASSERT_GT(barWidth, 4);
    // The margin cancels out: the line is at data.Right - barWidth - 1. With a right edge of 500
    // and a bar 17 wide that is 482.
    const int lineX = (data.Right - m - barWidth) + m - 1;
    const ui::TBitmap shot(bitmap);
    // The 2 pixels left out at top, bottom and right keep the box's own frame out of the samples.
    // Here y runs 22, 29 and so on up to 113.
    for (int y = data.Top + 2; y < data.Bottom - 2; y += 7) {
        EXPECT_TRUE(Dark(shot.GetPixel(lineX, y))) << y;
        for (int x = lineX + 2; x < data.Right - 2; ++x) EXPECT_FALSE(Dark(shot.GetPixel(x, y))) << x << "," << y;
    }
    // Text reaches close to the line: the gap is the scroll bar's, not more.
    bool textNearLine = false;
    // One dark pixel in the strip of 39 columns left of the line is enough, since wrapped lines
    // end at different places.
    for (int y = data.Top + 2; y < data.Bottom - 2 && !textNearLine; ++y)
        for (int x = lineX - 40; x < lineX - 1; ++x) textNearLine = textNearLine || Dark(shot.GetPixel(x, y));
    EXPECT_TRUE(textNearLine);
}

TEST_F(TagRowTest, HitTestsIncludeEveryEdgeAndFollowThePaintedTop) {
    TTagDisplayRow row(Add("245", "10", "\\a Title"));
    const TRect area{0, 0, 500, 400};
    // Painting moves the rectangles from a top of 0 to 100, so they are fetched after it and hold
    // screen points.
    row.Paint(Canvas(), area, 100);
    EXPECT_TRUE(row.Visible);
    EXPECT_EQ(row.GetTop(), 100);
    const TRect sel = row.GetElementRect(ekSelectionMark);
    const TRect tag = row.GetElementRect(ekTagCode);
    const TRect ind1 = row.GetElementRect(ekIndicator1);
    const TRect data = row.GetElementRect(ekFieldData);
    // Boxes are 4 pixels apart: 2 past the tag code hits nothing, while 4 past indicator 1 is
    // exactly the left edge of indicator 2. The last point, at y 5, would hit only if the
    // rectangles were still relative to the row.
    const struct {
        int X, Y;
        TElementKind Expected;
    } cases[] = {
        {sel.Left, sel.Top, ekSelectionMark},     {sel.Right, sel.Bottom, ekSelectionMark},
        {tag.Left, tag.Bottom, ekTagCode},        {tag.Right, tag.Top, ekTagCode},
        {tag.Right + 2, tag.Top + 1, ekNone},     {ind1.Left, ind1.Top, ekIndicator1},
        {ind1.Right + 4, ind1.Top, ekIndicator2}, {data.Right, data.Bottom, ekFieldData},
        {data.Left, data.Bottom + 1, ekNone},     {sel.Left, 5, ekNone},
    };
    for (const auto& c : cases) EXPECT_EQ(row.ElementAt(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

// Within a display pass rows share measured heights: a text measured once
// must not answer for another font, column width, wrapping or canvas.
TEST_F(TagRowTest, SharedHeightsKeepFontWidthWrappingAndCanvasApart) {
    const std::string text = "Place of the heading, with a longer name that wraps in a narrow column";
    ui::TBitmap other(300, 300);
    ui::TFont large = HarnessFont();
    large.Size = 14;
    other.GetCanvas().SetFont(large);
    ui::TFont bold = HarnessFont();
    bold.Style.Bold = true;
    // Neighbouring cases differ in as little as one property, so a height remembered without that
    // property in its key would come back for the wrong case. The third case keeps the right edge
    // and moves only the left, making the column 80 wide instead of 90.
    const struct {
        TCanvas* Canvas;
        ui::TFont Font;
        int Left, Right;
        bool Wrap;
    } cases[] = {
        {&Canvas(), HarnessFont(), 0, 400, true},  {&Canvas(), HarnessFont(), 0, 90, true},
        {&Canvas(), HarnessFont(), 10, 90, true},  {&Canvas(), bold, 0, 90, true},
        {&Canvas(), HarnessFont(), 0, 90, false}, {&other.GetCanvas(), large, 0, 90, true},
    };
    // The reference heights are taken before the test opens its pass, so they do not come from the
    // shared heights being tested.
    std::vector<int> expected;
    for (const auto& c : cases) {
        c.Canvas->SetFont(c.Font);
        expected.push_back(MeasureTextHeight(*c.Canvas, text, TRect{c.Left, 0, c.Right, 0}, c.Wrap));
    }
    // If most cases had equal heights, a mixed-up answer would go unnoticed; at least four
    // different heights are required.
    ASSERT_GT(std::set<int>(expected.begin(), expected.end()).size(), 3u) << "the cases must measure apart";
    TSharedTextHeights pass(Canvas());
    // The first round meets each case new, the second asks for them again after all the others
    // have been stored.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(cases); ++i) {
            cases[i].Canvas->SetFont(cases[i].Font);
            EXPECT_EQ(TSharedTextHeights::Measure(*cases[i].Canvas, text, TRect{cases[i].Left, 0, cases[i].Right, 0},
                                                  cases[i].Wrap),
                      expected[i])
                << "case " << i << ", round " << round;
        }
    Canvas().SetFont(HarnessFont());
}

TEST_F(TagRowTest, NonSortingMarksRoundTrip) {
    const std::string article = "\xC2\x98The \xC2\x9CMan";
    // The literals are split because a hex escape takes every hex digit that follows: "\x88A"
    // would read the A as part of the number.
    const std::string startEnd = "\xC2\x88" "A\xC2\x89 b";
    TMARCTag* title = Add("245", "10", "\\a x");
    title->SetRawSubfield('a', 0, article);
    TMARCTag* link = Add("856", "40", "\\u http://example.org/a \\z note");
    TMARCTag* note = Add("856", "40", "\\z only a note");
    // With one marker for both ends, position decides on the way back: a "|" that opens the text
    // becomes the start mark, one that first follows text becomes the end mark, and later ones
    // alternate. So "a|b|c|d" gives end, start, end. With "{}" each end has its own sign, but
    // U+0088 and U+0089 come back as U+0098 and U+009C.
    const struct {
        const char* Markers;
        const TMARCTag* Tag;
        std::string Stored;
        std::string Shown;
        std::string Back;
    } cases[] = {
        {"|", title, article, "|The |Man", article},
        {"|", title, "a|b|c|d", "a|b|c|d", "a\xC2\x9C" "b\xC2\x98" "c\xC2\x9C" "d"},
        {"|", link, "", "http://x.org/a|b", "http://x.org/a|b"},
        {"|", note, "", "a|b", "a\xC2\x9C" "b"},
        {"{}", title, article, "{The }Man", article},
        {"{}", title, startEnd, "{A} b", "\xC2\x98" "A\xC2\x9C b"},
    };
    for (const auto& c : cases) {
        SetDisplayRowSettings(TDisplayRowSettings{c.Markers, 40});
        // An empty Stored marks a case that is tested only from display to record.
        if (!c.Stored.empty()) {
            EXPECT_EQ(NonSortingMarksToDisplay(c.Stored), c.Shown) << c.Shown;
        }
        EXPECT_EQ(NonSortingMarksFromDisplay(c.Shown, c.Tag), c.Back) << c.Shown;
    }
    // Through the row: the whole field's display text and back.
    SetDisplayRowSettings(TDisplayRowSettings{"|", 40});
    TTagDisplayRow row(title);
    EXPECT_EQ(row.GetText(ekFieldData), "\\a |The |Man");
    // The marks are resolved within the subfield, so the "|" right after "\a " counts as opening
    // the text. The blank before "\b" separates the subfields and does not end up in a.
    row.SetText(ekFieldData, "\\a |A |Book \\b sub");
    EXPECT_EQ(title->GetRawSubfield('a', 0), "\xC2\x98" "A \xC2\x9C" "Book");
    EXPECT_EQ(title->GetSubfield('b', 0), "sub");
}

TEST_F(TagRowTest, ElementTextsOfTagRows) {
    TMARCTag* typed = Add("006", " ", "abc");
    TTypeFixedTagDisplayRow typeRow(typed);
    EXPECT_EQ(typeRow.GetText(ekDisplayType), "");
    // Only the first character is kept as the type. An empty text stores a blank, which in turn
    // reads back as empty.
    typeRow.SetText(ekDisplayType, "mx");
    EXPECT_EQ(static_cast<TRawTypeDisplayedTag*>(typed)->GetDisplayType(), 'm');
    typeRow.SetText(ekDisplayType, "");
    EXPECT_EQ(static_cast<TRawTypeDisplayedTag*>(typed)->GetDisplayType(), ' ');
    EXPECT_EQ(typeRow.GetText(ekFieldData), "abc");

    TMARCTag* title = Add("245", "1 ", "\\a Title");
    TTagDisplayRow row(title);
    EXPECT_EQ(row.GetText(ekTagCode), "245");
    EXPECT_EQ(row.GetText(ekIndicator1), "1");
    EXPECT_EQ(row.GetText(ekIndicator2), "");
    // The conversion fails before the field is touched, so the number is still 245 afterwards.
    EXPECT_THROW(row.SetText(ekTagCode, "24x"), EConvertError);
    EXPECT_EQ(title->GetTagNumber(), 245);
    row.SetText(ekTagCode, "246");
    EXPECT_EQ(title->GetTagNumber(), 246);
    // The other indicator is kept: "1 " becomes "14".
    row.SetText(ekIndicator2, "4");
    EXPECT_EQ(title->GetIndicators(), "14");
    row.SetSelected(true);
    EXPECT_EQ(row.GetText(ekSelectionMark), "X");
    row.SetSelected(false);
    EXPECT_EQ(row.GetText(ekSelectionMark), " ");

    // A row without a field reads empty and keeps only its mark.
    TTagDisplayRow empty(nullptr);
    empty.SetText(ekTagCode, "100");
    empty.SetText(ekSelectionMark, "X");
    EXPECT_EQ(empty.GetText(ekTagCode), "");
    EXPECT_EQ(empty.GetText(ekSelectionMark), "X");

    // A clone owns a copy of the field and starts unselected.
    row.SetSelected(true);
    row.Editable = false;
    auto clone = row.Clone();
    EXPECT_TRUE(clone->GetOwnsTag());
    EXPECT_NE(clone->GetTag(), title);
    EXPECT_FALSE(clone->Selected);
    // The clone's mark is empty, not the " " that deselecting leaves, so a mark other than "X" can
    // be either.
    EXPECT_EQ(clone->GetText(ekSelectionMark), "");
    EXPECT_FALSE(clone->Editable);
    EXPECT_EQ(clone->GetText(ekFieldData), row.GetText(ekFieldData));
}

TEST_F(TagRowTest, ReadOnlyAndFocusRules) {
    TMARCTag* title = Add("245", "10", "\\a Title");
    TMARCTag* local = Add("999", "  ", "\\a HALVEX         ");
    TMARCTag* control = Add("008", "", "910710c19910701nju           00010 eng  ");
    auto issnRecord = MakePartial<TMARC21IssnRec>();
    TMARCTag* issn = issnRecord->InsertTag("022", "  ", "\\a 1234-5679");
    TMARCTag* protectedTag = issnRecord->InsertTag("035", "  ", "\\a (X)1");
    ASSERT_NE(dynamic_cast<TISSNTag*>(issn), nullptr);

    struct TCase {
        const char* Name;
        TMARCDisplayRow* Row;
        bool Editable;
        std::vector<std::pair<TElementKind, bool>> ReadOnly;
    };
    // Several rows may stand on the same field; titleRow, titleLocked and later fenraRow all show
    // title, each with its own flags.
    TTagDisplayRow titleRow(title), titleLocked(title), localRow(local), issnRow(issn), protectedRow(protectedTag);
    auto controlRow = TDisplayRowFactory::CreateRow(control);
    EXPECT_TRUE(controlRow->UsesFixedFieldEditor);
    EXPECT_FALSE(controlRow->Editable);
    titleLocked.Editable = false;
    localRow.Editable = false;
    protectedRow.Editable = false;
    // Editable alone does not settle what is read-only. With it false, the 245 still lets its tag
    // code and indicators change and locks only the data, while the 999 locks all three. The
    // selection mark is read-only even in an editable row.
    const TCase cases[] = {
        {"245", &titleRow, true, {{ekTagCode, false}, {ekIndicator1, false}, {ekFieldData, false}, {ekSelectionMark, true}}},
        {"245 locked", &titleLocked, false, {{ekTagCode, false}, {ekIndicator1, false}, {ekFieldData, true}}},
        {"999", &localRow, false, {{ekTagCode, true}, {ekIndicator1, true}, {ekFieldData, true}}},
        {"008", controlRow.get(), false, {{ekTagCode, true}, {ekFieldData, true}}},
        {"035 ISSN", &protectedRow, false, {{ekTagCode, true}, {ekIndicator1, true}}},
    };
    for (const auto& c : cases)
        for (const auto& [kind, readOnly] : c.ReadOnly)
            EXPECT_EQ(c.Row->IsReadOnly(kind), readOnly) << c.Name << " kind " << int(kind);
    EXPECT_FALSE(protectedRow.IsEditable());
    EXPECT_TRUE(titleRow.IsEditable());

    // The register's 022 loses the tag code's focus only under the register's control.
    EXPECT_EQ(issnRow.PositionOfElement(ekTagCode), 1);
    EXPECT_TRUE(issnRow.IsEditable());
    // The existing row answers differently at once, because it looks at the record's state on each
    // call. Position 0 means no focus; the elements after the tag code move up by one, yet
    // ElementCount stays 4.
    issnRecord->SetISSNRegisterControl(true);
    EXPECT_EQ(issnRow.PositionOfElement(ekTagCode), 0);
    EXPECT_FALSE(issnRow.CanFocusElement(ekTagCode));
    EXPECT_EQ(issnRow.PositionOfElement(ekIndicator1), 1);
    EXPECT_EQ(issnRow.PositionOfElement(ekFieldData), 3);
    EXPECT_EQ(issnRow.ElementCount(), 4);
    EXPECT_FALSE(issnRow.IsEditable());

    // Focus orders of the classes.
    TFixedTagDisplayRow fixedRow(control);
    TTypeFixedTagDisplayRow typeRow(Add("007", "c", "r"));
    TFenraDiplayTagRow fenraRow(title);
    // Positions start at 1, and ElementAtPosition and PositionOfElement must be inverses over each
    // class's order. For the empty order, FirstElement asks for position 1 and LastElement for
    // position 0, and both must give ekNone.
    const struct {
        TMARCDisplayRow* Row;
        std::vector<TElementKind> Order;
    } orders[] = {
        {&fixedRow, {ekTagCode, ekFieldData}},
        {&typeRow, {ekTagCode, ekDisplayType, ekFieldData}},
        {&titleRow, {ekTagCode, ekIndicator1, ekIndicator2, ekFieldData}},
        {&fenraRow, {}},
    };
    for (const auto& o : orders) {
        ASSERT_EQ(o.Row->ElementCount(), static_cast<int>(o.Order.size())) << o.Row->ClassName();
        for (int i = 0; i < static_cast<int>(o.Order.size()); ++i) {
            EXPECT_EQ(o.Row->ElementAtPosition(i + 1), o.Order[i]) << o.Row->ClassName();
            EXPECT_EQ(o.Row->PositionOfElement(o.Order[i]), i + 1) << o.Row->ClassName();
        }
        EXPECT_EQ(o.Row->FirstElement(), o.Order.empty() ? TElementKind{ekNone} : o.Order.front());
        EXPECT_EQ(o.Row->LastElement(), o.Order.empty() ? TElementKind{ekNone} : o.Order.back());
    }
    EXPECT_FALSE(fenraRow.CanFocusElement(ekFieldData));
    EXPECT_FALSE(fenraRow.IsEditable());
}

TEST_F(TagRowTest, FactoryChoosesTheClassAndTheFixedFieldEditor) {
    // In these four cases Editable is simply the opposite of the fixed-field flag: content that
    // belongs to that editor is not changed in the row.
    const struct {
        const char* Code;
        const char* Indicators;
        const char* Data;
        const char* Class;
        bool FixedFieldEditor;
    } cases[] = {
        {"001", "", "123", "TFixedTagDisplayRow", false},
        {"008", "", "910710s1991", "TFixedTagDisplayRow", true},
        {"007", "c", "r", "TTypeFixedTagDisplayRow", true},
        {"245", "10", "\\a T", "TTagDisplayRow", false},
    };
    for (const auto& c : cases) {
        auto row = TDisplayRowFactory::CreateRow(Add(c.Code, c.Indicators, c.Data));
        EXPECT_EQ(row->ClassName(), c.Class) << c.Code;
        EXPECT_EQ(row->UsesFixedFieldEditor, c.FixedFieldEditor) << c.Code;
        EXPECT_EQ(row->Editable, !c.FixedFieldEditor) << c.Code;
        EXPECT_FALSE(row->GetOwnsTag());
    }
}

TEST_F(TagRowTest, CustomerDatabaseHidesTheSelectionBoxButNotPaintSelection) {
    TTagDisplayRow row(Add("245", "10", "\\a Title"));
    const TRect area{0, 0, 500, 400};
    ui::TBitmap plain(500, 60), customer(500, 60), selected(500, 60);
    for (ui::TBitmap* b : {&plain, &customer, &selected}) b->GetCanvas().SetFont(HarnessFont());
    customerDatabase_ = false;
    row.Paint(plain.GetCanvas(), area, 0);
    // The flag is read while painting, so the same row object loses its box without being rebuilt.
    customerDatabase_ = true;
    row.Paint(customer.GetCanvas(), area, 0);
    const TRect sel = row.GetElementRect(ekSelectionMark);
    // Selected is set directly, not through SetSelected, so the mark text has to be brought in
    // line by the painting calls before it can read "X".
    row.Selected = true;
    row.Paint(selected.GetCanvas(), area, 0);
    row.PaintSelection(selected.GetCanvas(), area, 0);
    EXPECT_EQ(row.GetText(ekSelectionMark), "X");
    // Half way down the box's left edge lies the frame, clear of the mark's text, so the pixel
    // tells whether the box itself was drawn.
    const int y = (sel.Top + sel.Bottom) / 2;
    EXPECT_TRUE(Dark(ui::TBitmap(plain).GetPixel(sel.Left, y)));
    EXPECT_FALSE(Dark(ui::TBitmap(customer).GetPixel(sel.Left, y)));
    EXPECT_TRUE(Dark(ui::TBitmap(selected).GetPixel(sel.Left, y)));
}

}  // namespace
}  // namespace halvex::views_test
