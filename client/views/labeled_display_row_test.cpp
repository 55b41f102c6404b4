// Labelled rows: both layouts in U, M, X0, W_L and X_H, heights, undefined
// indicators, focus, texts and clones.

#include "client/views/labeled_display_row.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display_test_support.h"

namespace halvex::views_test {
namespace {

// Checks the labelled rows by measuring, arranging and painting them on a test canvas and
// comparing rectangles, texts and focus positions with values worked out by hand. GoogleTest
// builds a new fixture for each test, so SetUp makes a fresh record with two control fields and
// one data field, and edits in one test can't reach the next. Rows refer to these fields by raw
// pointer, and text set through a row is read back from the field itself. Geometry tests follow
// the order Arrange or Paint first, then GetElementRect, because those calls place the rectangles.
class LabeledRowTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        record_ = MakePartial<TMARCRec>();
        control_ = record_->InsertTag("001", "", "ocm123");
        typed_ = record_->InsertTag("007", "c", "r un");
        // Two occurrences of subfield a with a b between them let the tests tell an occurrence
        // number from a position in the field: occurrence 1 of a is "again", not "sub".
        field_ = record_->InsertTag("245", "10", "\\a Title \\b sub \\a again");
    }
    // Measures one line in bold, the label's font. The harness font is put back before returning,
    // since later LineHeight() calls on the same canvas are meant to measure regular text.
    int BoldLineHeight() {
        ui::TFont bold = HarnessFont();
        bold.Style.Bold = true;
        Canvas().SetFont(bold);
        const int h = LineHeight();
        Canvas().SetFont(HarnessFont());
        return h;
    }
    // Builds the row for occurrence 0 of subfield a. The constructor takes the second indicator's
    // arguments before the first's, so defined2 is passed ahead of defined1; both are bool, and a
    // swap would compile without a warning.
    std::unique_ptr<TFieldDisplayRow> FieldRow(bool horizontal, bool defined1, bool defined2) {
        if (horizontal)
            return std::make_unique<THorizontalFieldDisplayRow>(field_, std::vector<std::string>{}, std::vector<std::string>{},
                                                                "", "", defined2, defined1, false, 0, 'a', "Title");
        return std::make_unique<TFieldDisplayRow>(field_, std::vector<std::string>{}, std::vector<std::string>{}, "", "",
                                                  defined2, defined1, false, 0, 'a', "Title");
    }
    TPartialPtr<TMARCRec> record_;
    TMARCTag* control_ = nullptr;
    TMARCTag* typed_ = nullptr;
    TMARCTag* field_ = nullptr;
};

TEST_F(LabeledRowTest, BothLayoutsInUnitsAndColumns) {
    const TRect area{0, 0, 500, 800};
    // 500 x 40 / 100 = 200, so the expected columns below assume a label extent of 40 percent.
    EXPECT_EQ(TLabeledDisplayRow::LabelColumnRight(area), 200);
    for (int m : {1, 3}) {
        // The margin is captured by value, so the stored function stays valid after this
        // iteration's m is gone.
        SetEditTextMarginSource([m] { return m; });
        const int u = U(), h = LineHeight() + 4, lb = BoldLineHeight();
        // The sum of the boxes before the data: indent 20, two indicator boxes of u + 2m each, and
        // a gap of 4 after each box. With m = 1 this gives 32 + 2u.
        const int x0 = 28 + 2 * u + 4 * m;
        // The same sum starting from the label column: 200 + 4, two boxes and two gaps of 4, hence
        // 212.
        const int xh = 212 + 2 * u + 4 * m;
        EXPECT_EQ(TLabeledDisplayRow::HorizontalDataColumn(area, u, m), xh);
        TFixedFieldDisplayRow fixed(control_, "Control number");
        TTypeFixedFieldDisplayRow typeFixed(typed_, "Physical description");
        auto fieldRow = FieldRow(false, true, true);
        TAttachedFieldDisplayRow attached(field_, true, 0, 'b', "Subtitle");
        THorizontalFixedFieldDisplayRow hFixed(control_, "Control number");
        THorizontalTypeFixedFieldDisplayRow hTypeFixed(typed_, "Physical description");
        auto hField = FieldRow(true, true, true);
        THorizontalAttachedFieldDisplayRow hAttached(field_, true, 0, 'b', "Subtitle");
        // Arrange leaves label and data both at top 0 and settles only columns and sizes; Paint
        // does the stacking. The horizontal type box takes the second indicator's place, which
        // lines its data up with that of data fields, while the vertical one starts at 20 and its
        // data at 24 + u + 2m.
        const struct {
            TLabeledDisplayRow* Row;
            TElementKind Kind;
            TRect Expected;
        } cases[] = {
            {&fixed, ekLabel, {0, 0, 500, lb}},
            {&fixed, ekSubfieldData, {0, 0, 500, h}},
            {&typeFixed, ekDisplayType, {20, 0, 20 + u + 2 * m, h}},
            {&typeFixed, ekSubfieldData, {24 + u + 2 * m, 0, 500, h}},
            {fieldRow.get(), ekIndicator1, {20, 0, 20 + u + 2 * m, h}},
            {fieldRow.get(), ekIndicator2, {24 + u + 2 * m, 0, 24 + 2 * u + 4 * m, h}},
            {fieldRow.get(), ekLabel, {x0, 0, 500, lb}},
            {fieldRow.get(), ekSubfieldData, {x0, 0, 500, h}},
            {&attached, ekLabel, {x0, 0, 500, lb}},
            {&attached, ekSubfieldData, {x0, 0, 500, h}},
            {&hFixed, ekLabel, {0, 0, 200, lb}},
            {&hFixed, ekSubfieldData, {xh, 0, 500, h}},
            {&hTypeFixed, ekDisplayType, {208 + u + 2 * m, 0, 208 + 2 * u + 4 * m, h}},
            {&hTypeFixed, ekSubfieldData, {xh, 0, 500, h}},
            {hField.get(), ekIndicator1, {204, 0, 204 + u + 2 * m, h}},
            {hField.get(), ekIndicator2, {208 + u + 2 * m, 0, 208 + 2 * u + 4 * m, h}},
            {hField.get(), ekLabel, {0, 0, 200, lb}},
            {hField.get(), ekSubfieldData, {xh, 0, 500, h}},
            {&hAttached, ekSubfieldData, {xh, 0, 500, h}},
        };
        for (const auto& c : cases) {
            c.Row->Arrange(Canvas(), area);
            EXPECT_EQ(c.Row->GetElementRect(c.Kind), c.Expected) << c.Row->ClassName() << " kind " << int(c.Kind) << " M " << m;
        }
        // Vertical rows add label and data heights; horizontal rows count the data alone, because
        // the label stands beside it.
        EXPECT_EQ(fixed.MeasureHeight(Canvas(), area), lb + h);
        EXPECT_EQ(hFixed.MeasureHeight(Canvas(), area), h);
        // Painted: the vertical data below its label, the horizontal label 2 pixels down.
        fieldRow->Paint(Canvas(), area, 50);
        EXPECT_EQ(fieldRow->GetElementRect(ekLabel).Top, 50);
        EXPECT_EQ(fieldRow->GetElementRect(ekSubfieldData).Top, 50 + lb);
        // The indicator boxes move down with the data, not with the label.
        EXPECT_EQ(fieldRow->GetElementRect(ekIndicator1).Top, 50 + lb);
        EXPECT_EQ(fieldRow->GetPaintedHeight(), lb + h);
        hField->Paint(Canvas(), area, 50);
        EXPECT_EQ(hField->GetElementRect(ekLabel).Top, 52);
        EXPECT_EQ(hField->GetElementRect(ekSubfieldData).Top, 50);
        EXPECT_EQ(hField->GetPaintedHeight(), h);
    }
}

TEST_F(LabeledRowTest, LongLabelsWrapVerticallyAndStayOnOneLineHorizontally) {
    const TRect area{0, 0, 500, 800};
    const std::string label = "A very long label that names the field and says far more than its column can hold";
    TAttachedFieldDisplayRow vertical(field_, false, 0, 'b', label);
    THorizontalAttachedFieldDisplayRow horizontal(field_, false, 0, 'b', label);
    const int lb = BoldLineHeight();
    EXPECT_GT(vertical.MeasureLabelHeight(Canvas(), area), lb);
    vertical.Paint(Canvas(), area, 0);
    // The data starts where the wrapped label ends, so a row that reserved a single label line
    // would fail here and in the next check.
    EXPECT_EQ(vertical.GetElementRect(ekSubfieldData).Top, vertical.GetElementRect(ekLabel).Bottom);
    EXPECT_GT(vertical.GetElementRect(ekSubfieldData).Top, lb);
    EXPECT_EQ(horizontal.MeasureLabelHeight(Canvas(), area), lb);
    horizontal.Arrange(Canvas(), area);
    // The label rectangle keeps the column width of 200 however long the text is, so it can't run
    // into the data column.
    EXPECT_EQ(horizontal.GetElementRect(ekLabel), (TRect{0, 0, 200, lb}));
}

TEST_F(LabeledRowTest, UndefinedIndicatorsAreGreyBoxesWithoutFocus) {
    const TRect area{0, 0, 500, 800};
    const struct {
        bool Defined1, Defined2;
        std::vector<TElementKind> Order;
    } cases[] = {
        {true, true, {ekIndicator1, ekIndicator2, ekSubfieldData}},
        {false, true, {ekIndicator2, ekSubfieldData}},
        {true, false, {ekIndicator1, ekSubfieldData}},
        {false, false, {ekSubfieldData}},
    };
    for (bool horizontal : {false, true})
        for (const auto& c : cases) {
            auto row = FieldRow(horizontal, c.Defined1, c.Defined2);
            // Must stop the case on a mismatch, since the loop below indexes Order by the row's
            // own count.
            ASSERT_EQ(row->ElementCount(), static_cast<int>(c.Order.size()));
            // Positions start at 1 and skip undefined indicators: with only the second one
            // defined, position 1 is ekIndicator2 and position 2 the data.
            for (int i = 0; i < row->ElementCount(); ++i) EXPECT_EQ(row->ElementAtPosition(i + 1), c.Order[i]);
            EXPECT_EQ(row->FirstElement(), c.Order.front());
            EXPECT_EQ(row->CanFocusElement(ekIndicator1), c.Defined1);
            EXPECT_FALSE(row->CanFocusElement(ekLabel));
            ui::TBitmap bitmap(500, 100);
            bitmap.GetCanvas().SetFont(HarnessFont());
            row->Paint(bitmap.GetCanvas(), area, 0);
            const TRect box = row->GetElementRect(ekIndicator1);
            const ui::TBitmap shot(bitmap);
            // Samples two pixels inside the box's left edge at mid height. Comparing with
            // !Defined1 checks both directions: silver when undefined, another colour when
            // defined.
            EXPECT_EQ(shot.GetPixel(box.Left + 2, (box.Top + box.Bottom) / 2) == ui::clSilver, !c.Defined1);
            // A click on the label is a label, never a row element.
            const TRect label = row->GetElementRect(ekLabel);
            EXPECT_EQ(row->ElementAt(label.Left, label.Top), ekLabel);
        }
}

TEST_F(LabeledRowTest, TextsAndCodesOfTheRows) {
    SetDisplayRowSettings(TDisplayRowSettings{"|", 40});
    TTypeFixedFieldDisplayRow typeRow(typed_, "Type");
    EXPECT_EQ(typeRow.GetText(ekDisplayType), "c");
    // An empty display type is stored as a space, so the getter returns " " afterwards and not an
    // empty string.
    typeRow.SetText(ekDisplayType, "");
    EXPECT_EQ(static_cast<TRawTypeDisplayedTag*>(typed_)->GetDisplayType(), ' ');
    EXPECT_EQ(typeRow.GetText(ekDisplayType), " ");
    typeRow.SetText(ekSubfieldData, "r mn");
    // The data is written without the display type, which the field keeps apart from it.
    EXPECT_EQ(typed_->GetData(), "r mn");

    auto first = FieldRow(false, true, true);
    TAttachedFieldDisplayRow second(field_, true, 1, 'a', "Title");
    EXPECT_EQ(first->GetText(ekSubfieldData), "Title");
    EXPECT_EQ(second.GetText(ekSubfieldData), "again");
    second.SetText(ekSubfieldData, "|The |End");
    // The first bar becomes U+0098 and the second U+009C, the control characters around a
    // non-sorting part, and GetText turns them back into bars. The literal is split because E is a
    // hex digit and would otherwise be read as part of the \x9C escape.
    EXPECT_EQ(field_->GetRawSubfield('a', 1), "\xC2\x98The \xC2\x9C" "End");
    EXPECT_EQ(second.GetText(ekSubfieldData), "|The |End");
    first->SetText(ekIndicator2, "4");
    EXPECT_EQ(first->GetText(ekIndicator2), "4");
    first->SetText(ekLabel, "Main title");
    EXPECT_EQ(first->Label, "Main title");

    // The register's subfields of an ISSN record stored on the server take no focus.
    auto issnRecord = MakePartial<TMARC21IssnRec>();
    issnRecord->SetInDatabase(true);
    TMARCTag* issn = issnRecord->InsertTag("022", "  ", "\\a 1234-5679 \\z 1111-1111");
    // Both indicators are undefined here, so the data is the only element that could take focus;
    // once the register controls it, the count drops to 0.
    TFieldDisplayRow controlled(issn, {}, {}, "", "", false, false, false, 0, 'a', "ISSN");
    TAttachedFieldDisplayRow free(issn, false, 0, 'z', "Cancelled ISSN");
    EXPECT_EQ(controlled.ElementCount(), 0);
    // 0 means the element has no position, as real positions start at 1.
    EXPECT_EQ(controlled.PositionOfElement(ekSubfieldData), 0);
    EXPECT_FALSE(controlled.IsEditable());
    // The lock applies to single subfields: z of the same stored field stays editable.
    EXPECT_EQ(free.ElementCount(), 1);
    EXPECT_TRUE(free.IsEditable());
}

TEST_F(LabeledRowTest, ClonesBecomeTheVerticalClassAndNeverOwnTheirField) {
    auto hField = FieldRow(true, true, false);
    // The values set here and the unequal indicator flags differ from one another on purpose, so a
    // clone that drops Editable or swaps the two indicators is noticed.
    hField->Editable = false;
    hField->Indicator1Values = {"0 - No", "1 - Yes"};
    THorizontalAttachedFieldDisplayRow hAttached(field_, true, 1, 'a', "Title");
    THorizontalTypeFixedFieldDisplayRow hType(typed_, "Type");
    THorizontalFixedFieldDisplayRow hFixed(control_, "Number");
    const struct {
        TMARCDisplayRow* Row;
        const char* CloneClass;
    } cases[] = {
        {hField.get(), "TFieldDisplayRow"},
        {&hAttached, "TAttachedFieldDisplayRow"},
        {&hType, "TTypeFixedFieldDisplayRow"},
        {&hFixed, "TFixedFieldDisplayRow"},
    };
    for (const auto& c : cases) {
        auto clone = c.Row->Clone();
        EXPECT_EQ(clone->ClassName(), c.CloneClass);
        EXPECT_FALSE(clone->GetOwnsTag());
        ASSERT_NE(clone->GetTag(), nullptr);
        // The clone refers to a separate tag object with equal content, though it doesn't own that
        // tag either.
        EXPECT_NE(clone->GetTag(), c.Row->GetTag());
        EXPECT_EQ(clone->GetTag()->GetRawData(), c.Row->GetTag()->GetRawData());
        EXPECT_EQ(clone->GetText(ekLabel), c.Row->GetText(ekLabel));
        EXPECT_EQ(clone->Editable, c.Row->Editable);
    }
    auto fieldClone = hField->Clone();
    auto* asField = dynamic_cast<TFieldDisplayRow*>(fieldClone.get());
    EXPECT_EQ(asField->Indicator1Values, hField->Indicator1Values);
    EXPECT_TRUE(asField->Indicator1Defined);
    EXPECT_FALSE(asField->Indicator2Defined);
    auto attachedClone = hAttached.Clone();
    EXPECT_EQ(dynamic_cast<TAttachedFieldDisplayRow*>(attachedClone.get())->Occurrence, 1);
    // The occurrence number still finds the second a in the cloned tag, which therefore holds the
    // whole field and not just the row's own subfield.
    EXPECT_EQ(attachedClone->GetText(ekSubfieldData), "again");
}

}  // namespace
}  // namespace halvex::views_test
