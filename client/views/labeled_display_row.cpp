/*
 * Lays out, measures, paints and edits rows that show a MARC tag as a label with boxes for its
 * data. PaintRow drives the work: Arrange places the rectangles near y = 0, MoveRects shifts them
 * to the row's top, and then they are painted. Row kinds add a type box or indicator boxes by
 * overriding the left-edge and box hooks, and the horizontal kinds put the label in a column at
 * the left. GetElementRect and ElementAt read the rectangles left by the last arrangement, so they
 * mean nothing before one. Text edits go straight to the row's tag, while the label is kept in the
 * row.
 */
#include "client/views/labeled_display_row.h"

#include <algorithm>

#include "client/protocol/records/catalogue/issn_marc21_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"

namespace halvex {

namespace {

// Moves top and bottom together, so the height is kept.
TRect Offset(const TRect& r, int dy) { return TRect{r.Left, r.Top + dy, r.Right, r.Bottom + dy}; }

bool IsControlledISSNSubfield(const TMARCTag* tag, char code) {
    // The cast gives null for a null tag as well as for another tag class, so both count as not
    // controlled.
    auto* issn = dynamic_cast<const TISSNTag*>(tag);
    return issn && issn->IsRegisterControlledSubfield(code);
}

// Converts non-sorting marks to their display form; SetSubfieldText converts them back. The two
// must stay a pair, or reading a text and storing it unchanged would alter the tag.
std::string SubfieldText(const TMARCTag* tag, char code, int occurrence) {
    return tag ? NonSortingMarksToDisplay(tag->GetRawSubfield(code, occurrence)) : std::string();
}

void SetSubfieldText(TMARCTag* tag, char code, int occurrence, const std::string& text) {
    if (tag) tag->SetSubfield(code, occurrence, NonSortingMarksFromDisplay(text, tag));
}

// Positions count from 1. With the order {ekIndicator2, ekSubfieldData}, position 2 is the data,
// and 0 or 3 gives ekNone.
TElementKind AtPosition(const std::vector<TElementKind>& order, int position) {
    return position >= 1 && position <= static_cast<int>(order.size()) ? order[position - 1] : TElementKind{ekNone};
}

// The inverse of AtPosition, with 0 for an element that is not in the order.
int PositionIn(const std::vector<TElementKind>& order, TElementKind kind) {
    if (kind == ekNone) return 0;
    auto it = std::find(order.begin(), order.end(), kind);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
}

}  // namespace

// ---- TLabeledDisplayRow

TLabeledDisplayRow::TLabeledDisplayRow(TMARCTag* tag, std::string label) : TMARCDisplayRow(tag), Label(std::move(label)) {}

// Knows only the label. Derived rows handle their own kinds and pass the rest here, so an unknown
// kind reads as empty and is ignored when set.
std::string TLabeledDisplayRow::GetText(TElementKind kind) const { return kind == ekLabel ? Label : std::string(); }

void TLabeledDisplayRow::SetText(TElementKind kind, const std::string& text) {
    if (kind == ekLabel) Label = text;
}

int TLabeledDisplayRow::LabelColumnRight(const TRect& rect) {
    // MaxLabelExtent is a percentage of the row's width. With Left 10, width 400 and extent 30 the
    // column ends at 130; multiplying before dividing keeps the integer result from being rounded
    // early.
    return rect.Left + rect.Width() * DisplayRowSettings().MaxLabelExtent / 100;
}

int TLabeledDisplayRow::HorizontalDataColumn(const TRect& rect, int u, int m) {
    // Leaves room for two indicator boxes of width u + 2m, with gaps of 4 before, between and
    // after them. With u = 8 and m = 2 the data starts 36 to the right of the label column.
    return LabelColumnRight(rect) + 12 + 2 * u + 4 * m;
}

int TLabeledDisplayRow::OneLineBox(TCanvas& canvas, const std::string& text) {
    // An empty text is measured as a space, so that an empty box is still one line high. The 4 is
    // 2 above and 2 below the text.
    return std::min(OneLineHeight(canvas, text.empty() ? " " : text) + 4, kMaxElementHeight);
}

// By default the label and the data share the row's left edge, since the data stands below the
// label.
int TLabeledDisplayRow::LabelLeft(const TRect& rect, int, int) const { return rect.Left; }
int TLabeledDisplayRow::DataLeft(const TRect& rect, int, int) const { return rect.Left; }

// Places the label at top 0; MoveRects brings it to its final position. The height must be
// measured with the same left and right edges as in MeasureLabelHeight, or the row's measured and
// painted heights would differ.
void TLabeledDisplayRow::ArrangeLabel(TCanvas& canvas, const TRect& rect) {
    const int left = LabelLeft(rect, GetCharWidthPadding(canvas), GetEditTextMargin());
    const int height = labelHeight_.Measure(canvas, Label, TRect{left, 0, rect.Right, 0}, true, true);
    labelRect_ = TRect{left, 0, rect.Right, std::min(height, kMaxElementHeight)};
}

void TLabeledDisplayRow::ArrangeData(TCanvas& canvas, const TRect& rect) {
    const int m = GetEditTextMargin();
    const int left = DataLeft(rect, GetCharWidthPadding(canvas), m);
    const std::string text = DataText();
    // The text is inset by m at the sides and by 2 at the top; TextRectToCell then turns the text
    // rectangle into the cell around it.
    TRect textRect{left + m, 2, rect.Right - m, 2};
    // Empty data is measured as a space, so the cell keeps the height of a line to click in and
    // type into.
    textRect.Bottom = 2 + dataHeight_.Measure(canvas, text.empty() ? " " : text, textRect, true);
    dataRect_ = TextRectToCell(textRect, m);
}

// Resets the rectangles to tops near 0. It has to run before each MoveRects, which shifts relative
// to the current position and would otherwise add up from one paint to the next.
void TLabeledDisplayRow::Arrange(TCanvas& canvas, const TRect& rect) {
    ArrangeLabel(canvas, rect);
    ArrangeBoxes(canvas, rect);
    ArrangeData(canvas, rect);
}

int TLabeledDisplayRow::MeasureLabelHeight(TCanvas& canvas, const TRect& rect) {
    const int left = LabelLeft(rect, GetCharWidthPadding(canvas), GetEditTextMargin());
    return std::min(labelHeight_.Measure(canvas, Label, TRect{left, 0, rect.Right, 0}, true, true), kMaxElementHeight);
}

// Measures with the same text rectangle as ArrangeData and adds 4 for the space above and below,
// up to the height limit.
int TLabeledDisplayRow::MeasureDataHeight(TCanvas& canvas, const TRect& rect) {
    const int m = GetEditTextMargin();
    const int left = DataLeft(rect, GetCharWidthPadding(canvas), m);
    const std::string text = DataText();
    const int height = dataHeight_.Measure(canvas, text.empty() ? " " : text, TRect{left + m, 2, rect.Right - m, 2}, true);
    return std::min(height + 4, kMaxElementHeight);
}

// The sum for stacked rows, where the label stands above the data. Both parts are virtual steps or
// shared measures, so a row kind with another label layout changes its part only.
int TLabeledDisplayRow::MeasureHeight(TCanvas& canvas, const TRect& rect) {
    return MeasureLabelHeight(canvas, rect) + MeasureDataHeight(canvas, rect);
}

// Derived rows answer for their own boxes first; a kind that no one knows gives an empty
// rectangle.
TRect TLabeledDisplayRow::GetElementRect(TElementKind kind) const {
    if (kind == ekLabel) return labelRect_;
    if (kind == ekSubfieldData) return dataRect_;
    return {};
}

int TLabeledDisplayRow::MeasureOneLineLabel(TCanvas& canvas) const {
    // The width of 10000 stands in for the row's width, so the label's height does not depend on
    // how wide the label column is.
    return std::min(labelHeight_.Measure(canvas, Label, TRect{0, 0, 10000, 0}, false, true), kMaxElementHeight);
}

void TLabeledDisplayRow::ArrangeOneLineLabel(TCanvas& canvas, const TRect& rect) {
    // Fills the whole label column, so that the right-aligned labels of successive rows end at the
    // same edge.
    labelRect_ = TRect{rect.Left, 0, LabelColumnRight(rect), MeasureOneLineLabel(canvas)};
}

// The label moves separately from the rest because stacked rows put it above the data and
// horizontal rows beside it. The boxes move by the same amount as the data, so they stay on its
// line.
void TLabeledDisplayRow::MoveRects(int labelTop, int restTop) {
    labelRect_ = Offset(labelRect_, labelTop);
    dataRect_ = Offset(dataRect_, restTop);
    MoveBoxes(restTop);
}

// Arranges, shifts and paints in that order, and leaves the final rectangles in place for hit
// testing and editing.
void TLabeledDisplayRow::PaintRow(TCanvas& canvas, const TRect& rect, int top, bool horizontal) {
    Arrange(canvas, rect);
    Visible = true;
    if (horizontal) {
        // The label goes 2 lower than the row's top because the data text is itself inset by 2 in
        // its cell; this brings the two texts level.
        MoveRects(top + 2, top);
        PaintElementRightAligned(canvas, labelRect_, false, true, false, true, Label);
    } else {
        // The boxes and the data start where the label ends: with top 100 and a label 18 high they
        // start at 118.
        MoveRects(top, top + labelRect_.Height());
        PaintElement(canvas, labelRect_, true, true, false, true, Label);
    }
    PaintBoxes(canvas);
    PaintElement(canvas, dataRect_, true, true, true, false, DataText());
}

// The last step of the Clone methods: it carries over the base row's flags, which the constructors
// do not take.
void TLabeledDisplayRow::CopyLabelTo(TLabeledDisplayRow& clone) const {
    CopyFlagsTo(clone);
    clone.Label = Label;
}

// ---- TFixedFieldDisplayRow

std::string TFixedFieldDisplayRow::GetText(TElementKind kind) const {
    // Fixed fields have no subfields, so the data element is the tag's whole data. A row without a
    // tag reads as empty, and text set on it is dropped.
    if (kind == ekSubfieldData) return GetTag() ? GetTag()->GetData() : std::string();
    return TLabeledDisplayRow::GetText(kind);
}

void TFixedFieldDisplayRow::SetText(TElementKind kind, const std::string& text) {
    if (kind == ekSubfieldData) {
        if (GetTag()) GetTag()->SetData(text);
        return;
    }
    TLabeledDisplayRow::SetText(kind, text);
}

// The new row starts without a tag and then keeps its own copy, so edits in the clone do not reach
// this row's tag. A row without a tag gives a clone without one.
std::unique_ptr<TMARCDisplayRow> TFixedFieldDisplayRow::Clone() const {
    auto clone = std::make_unique<TFixedFieldDisplayRow>(nullptr, Label);
    if (GetTag()) clone->KeepTag(GetTag()->Clone());
    CopyLabelTo(*clone);
    return clone;
}

void TFixedFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, false); }

// Tests the rectangles of the last arrangement, so the point must be in the same coordinates as
// the top given to Paint. Where rectangles overlap, the label wins.
TElementKind TFixedFieldDisplayRow::ElementAt(int x, int y) const {
    if (PointInRect(labelRect_, x, y)) return ekLabel;
    if (PointInRect(dataRect_, x, y)) return ekSubfieldData;
    return ekNone;
}

// The data is the only element that takes a position; the label has none, here and in the other
// rows.
TElementKind TFixedFieldDisplayRow::ElementAtPosition(int position) const {
    return position == 1 ? ekSubfieldData : ekNone;
}

int TFixedFieldDisplayRow::PositionOfElement(TElementKind kind) const { return kind == ekSubfieldData ? 1 : 0; }

// ---- TTypeFixedFieldDisplayRow

std::string TTypeFixedFieldDisplayRow::GetText(TElementKind kind) const {
    if (kind == ekSubfieldData) return GetTag() ? GetTag()->GetData() : std::string();
    if (kind == ekDisplayType) {
        // Only a TRawTypeDisplayedTag has a display type. With another tag the type reads as
        // empty, and setting it does nothing.
        auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(GetTag());
        return typed ? std::string(1, typed->GetDisplayType()) : std::string();
    }
    return TLabeledDisplayRow::GetText(kind);
}

void TTypeFixedFieldDisplayRow::SetText(TElementKind kind, const std::string& text) {
    if (kind == ekSubfieldData) {
        if (GetTag()) GetTag()->SetData(text);
    } else if (kind == ekDisplayType) {
        // The type is a single character: "am" stores 'a', and an empty text stores a space
        // because text[0] would be no usable type.
        if (auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(GetTag())) typed->SetDisplayType(text.empty() ? ' ' : text[0]);
    } else {
        TLabeledDisplayRow::SetText(kind, text);
    }
}

// Copies the tag as well, so that the clone's data and display type can be changed on their own.
std::unique_ptr<TMARCDisplayRow> TTypeFixedFieldDisplayRow::Clone() const {
    auto clone = std::make_unique<TTypeFixedFieldDisplayRow>(nullptr, Label);
    if (GetTag()) clone->KeepTag(GetTag()->Clone());
    CopyLabelTo(*clone);
    return clone;
}

void TTypeFixedFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, false); }

// The stacked row indents its type box by 20. The horizontal row overrides this, and DataLeft and
// ArrangeBoxes follow because both start from it.
int TTypeFixedFieldDisplayRow::TypeLeft(const TRect& rect, int, int) const { return rect.Left + 20; }

int TTypeFixedFieldDisplayRow::DataLeft(const TRect& rect, int u, int m) const {
    // Skips the type box, which is u + 2m wide, and a gap of 4. With Left 0, u = 8 and m = 2 the
    // box spans 20 to 32 and the data starts at 36.
    return TypeLeft(rect, u, m) + u + 2 * m + 4;
}

void TTypeFixedFieldDisplayRow::ArrangeBoxes(TCanvas& canvas, const TRect& rect) {
    const int u = GetCharWidthPadding(canvas);
    const int m = GetEditTextMargin();
    const int left = TypeLeft(rect, u, m);
    // The width must stay the one DataLeft allows for, or the box and the data would overlap or
    // drift apart.
    typeRect_ = TRect{left, 0, left + u + 2 * m, OneLineBox(canvas, GetText(ekDisplayType))};
}

// Called from MoveRects with the data's shift, so the type box stays level with the data.
void TTypeFixedFieldDisplayRow::MoveBoxes(int top) { typeRect_ = Offset(typeRect_, top); }

void TTypeFixedFieldDisplayRow::PaintBoxes(TCanvas& canvas) const {
    PaintElement(canvas, typeRect_, false, true, true, false, GetText(ekDisplayType));
}

// Only the type box is this class's own; the label and data rectangles are kept by the base.
TRect TTypeFixedFieldDisplayRow::GetElementRect(TElementKind kind) const {
    return kind == ekDisplayType ? typeRect_ : TLabeledDisplayRow::GetElementRect(kind);
}

TElementKind TTypeFixedFieldDisplayRow::ElementAt(int x, int y) const {
    if (PointInRect(labelRect_, x, y)) return ekLabel;
    if (PointInRect(typeRect_, x, y)) return ekDisplayType;
    if (PointInRect(dataRect_, x, y)) return ekSubfieldData;
    return ekNone;
}

// The type comes before the data, as on the screen. PositionOfElement must give the same numbers
// in reverse, or moving between elements would land on the wrong one.
TElementKind TTypeFixedFieldDisplayRow::ElementAtPosition(int position) const {
    return position == 1 ? ekDisplayType : position == 2 ? ekSubfieldData : ekNone;
}

int TTypeFixedFieldDisplayRow::PositionOfElement(TElementKind kind) const {
    return kind == ekDisplayType ? 1 : kind == ekSubfieldData ? 2 : 0;
}

// ---- TFieldDisplayRow

TFieldDisplayRow::TFieldDisplayRow(TMARCTag* tag, std::vector<std::string> indicator2Values,
                                   std::vector<std::string> indicator1Values, std::string indicator2Label,
                                   std::string indicator1Label, bool indicator2Defined, bool indicator1Defined,
                                   bool repeatable, int occurrence, char subfieldCode, std::string label)
    : TLabeledDisplayRow(tag, std::move(label)),
      SubfieldCode(subfieldCode),
      Occurrence(occurrence),
      Repeatable(repeatable),
      Indicator1Defined(indicator1Defined),
      Indicator2Defined(indicator2Defined),
      Indicator1Label(std::move(indicator1Label)),
      Indicator2Label(std::move(indicator2Label)),
      Indicator1Values(std::move(indicator1Values)),
      Indicator2Values(std::move(indicator2Values)) {}

// The indicators are read from the tag as they are, while the data goes through the display
// conversion for this row's code and occurrence.
std::string TFieldDisplayRow::GetText(TElementKind kind) const {
    switch (kind) {
        case ekIndicator1: return GetTag() ? GetTag()->GetIndicator1() : std::string();
        case ekIndicator2: return GetTag() ? GetTag()->GetIndicator2() : std::string();
        case ekSubfieldData: return SubfieldText(GetTag(), SubfieldCode, Occurrence);
        default: return TLabeledDisplayRow::GetText(kind);
    }
}

// Writes to the same places GetText reads from. Without a tag, indicators and data are dropped;
// the label is still set, because it belongs to the row.
void TFieldDisplayRow::SetText(TElementKind kind, const std::string& text) {
    switch (kind) {
        case ekIndicator1:
            if (GetTag()) GetTag()->SetIndicator1(text);
            break;
        case ekIndicator2:
            if (GetTag()) GetTag()->SetIndicator2(text);
            break;
        case ekSubfieldData:
            SetSubfieldText(GetTag(), SubfieldCode, Occurrence, text);
            break;
        default:
            TLabeledDisplayRow::SetText(kind, text);
    }
}

std::unique_ptr<TMARCDisplayRow> TFieldDisplayRow::Clone() const {
    // The arguments follow the constructor's order, with the second indicator before the first.
    // Each pair has the same type, so swapping them would compile without a message.
    auto clone = std::make_unique<TFieldDisplayRow>(nullptr, Indicator2Values, Indicator1Values, Indicator2Label,
                                                    Indicator1Label, Indicator2Defined, Indicator1Defined, Repeatable,
                                                    Occurrence, SubfieldCode, Label);
    if (GetTag()) clone->KeepTag(GetTag()->Clone());
    CopyLabelTo(*clone);
    return clone;
}

// Two separate locks: the subfield of an ISSN tag may be controlled by the register, or the whole
// tag may be protected. Either one makes the row read-only.
bool TFieldDisplayRow::IsEditable() const {
    return !IsControlledISSNSubfield(GetTag(), SubfieldCode) && !TISSNMARC21Adapter::IsProtectedTag(GetTag());
}

void TFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, false); }

// The virtual left edge from which ArrangeBoxes places both indicator boxes, so the horizontal row
// needs to override only this.
int TFieldDisplayRow::Indicator1Left(const TRect& rect, int, int) const { return rect.Left + 20; }

// The offset is the indent of 20, two boxes of u + 2m and two gaps of 4. With Left 0, u = 8 and m
// = 2 the boxes span 20 to 32 and 36 to 48, and the label and data start at 52.
int TFieldDisplayRow::LabelLeft(const TRect& rect, int u, int m) const { return rect.Left + 28 + 2 * u + 4 * m; }
int TFieldDisplayRow::DataLeft(const TRect& rect, int u, int m) const { return rect.Left + 28 + 2 * u + 4 * m; }

void TFieldDisplayRow::ArrangeBoxes(TCanvas& canvas, const TRect& rect) {
    const int u = GetCharWidthPadding(canvas);
    const int m = GetEditTextMargin();
    const int left1 = Indicator1Left(rect, u, m);
    indicator1Rect_ = TRect{left1, 0, left1 + u + 2 * m, OneLineBox(canvas, GetText(ekIndicator1))};
    // Derived from the first box, so the two cannot overlap. A change to this gap or to the box
    // width also has to go into LabelLeft and DataLeft, which repeat the sum.
    const int left2 = indicator1Rect_.Right + 4;
    indicator2Rect_ = TRect{left2, 0, left2 + u + 2 * m, OneLineBox(canvas, GetText(ekIndicator2))};
}

// Both boxes take the data's shift, which keeps them on the data's line.
void TFieldDisplayRow::MoveBoxes(int top) {
    indicator1Rect_ = Offset(indicator1Rect_, top);
    indicator2Rect_ = Offset(indicator2Rect_, top);
}

void TFieldDisplayRow::PaintBoxes(TCanvas& canvas) const {
    // An indicator that is not defined for the field is still painted, but with its flag passed as
    // false where the other elements pass true.
    PaintElement(canvas, indicator1Rect_, false, Indicator1Defined, true, false, GetText(ekIndicator1));
    PaintElement(canvas, indicator2Rect_, false, Indicator2Defined, true, false, GetText(ekIndicator2));
}

TRect TFieldDisplayRow::GetElementRect(TElementKind kind) const {
    if (kind == ekIndicator1) return indicator1Rect_;
    if (kind == ekIndicator2) return indicator2Rect_;
    return TLabeledDisplayRow::GetElementRect(kind);
}

// Looks at the rectangles only; whether an element can be reached by position is decided by
// FocusOrder.
TElementKind TFieldDisplayRow::ElementAt(int x, int y) const {
    if (PointInRect(labelRect_, x, y)) return ekLabel;
    if (PointInRect(indicator1Rect_, x, y)) return ekIndicator1;
    if (PointInRect(indicator2Rect_, x, y)) return ekIndicator2;
    if (PointInRect(dataRect_, x, y)) return ekSubfieldData;
    return ekNone;
}

// Lists the elements that can be stepped through, leaving out undefined indicators and a
// register-controlled ISSN subfield. If only indicator 2 is defined, it is position 1 and the data
// position 2. The list can be empty.
std::vector<TElementKind> TFieldDisplayRow::FocusOrder() const {
    std::vector<TElementKind> order;
    if (Indicator1Defined) order.push_back(ekIndicator1);
    if (Indicator2Defined) order.push_back(ekIndicator2);
    if (!IsControlledISSNSubfield(GetTag(), SubfieldCode)) order.push_back(ekSubfieldData);
    return order;
}

// This and the next two methods build on FocusOrder, so position, element and count agree even
// when the tag or the flags change between calls.
TElementKind TFieldDisplayRow::ElementAtPosition(int position) const { return AtPosition(FocusOrder(), position); }
int TFieldDisplayRow::PositionOfElement(TElementKind kind) const { return PositionIn(FocusOrder(), kind); }
int TFieldDisplayRow::ElementCount() const { return static_cast<int>(FocusOrder().size()); }

// ---- TAttachedFieldDisplayRow

TAttachedFieldDisplayRow::TAttachedFieldDisplayRow(TMARCTag* tag, bool repeatable, int occurrence, char subfieldCode,
                                                   std::string label)
    : TLabeledDisplayRow(tag, std::move(label)), SubfieldCode(subfieldCode), Occurrence(occurrence), Repeatable(repeatable) {}

// Shows one subfield and has no indicators, so those kinds fall through to the base and read as
// empty.
std::string TAttachedFieldDisplayRow::GetText(TElementKind kind) const {
    if (kind == ekSubfieldData) return SubfieldText(GetTag(), SubfieldCode, Occurrence);
    return TLabeledDisplayRow::GetText(kind);
}

void TAttachedFieldDisplayRow::SetText(TElementKind kind, const std::string& text) {
    if (kind == ekSubfieldData) SetSubfieldText(GetTag(), SubfieldCode, Occurrence, text);
    else TLabeledDisplayRow::SetText(kind, text);
}

// Code and occurrence are kept, so the clone addresses the same subfield in its own copy of the
// tag.
std::unique_ptr<TMARCDisplayRow> TAttachedFieldDisplayRow::Clone() const {
    auto clone = std::make_unique<TAttachedFieldDisplayRow>(nullptr, Repeatable, Occurrence, SubfieldCode, Label);
    if (GetTag()) clone->KeepTag(GetTag()->Clone());
    CopyLabelTo(*clone);
    return clone;
}

// The same rule as for TFieldDisplayRow; the two must agree for rows that show subfields of one
// tag.
bool TAttachedFieldDisplayRow::IsEditable() const {
    return !IsControlledISSNSubfield(GetTag(), SubfieldCode) && !TISSNMARC21Adapter::IsProtectedTag(GetTag());
}

void TAttachedFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, false); }

// The same offset as in TFieldDisplayRow, although no boxes are drawn here, so that the subfields
// of a field line up under its first row.
int TAttachedFieldDisplayRow::LabelLeft(const TRect& rect, int u, int m) const { return rect.Left + 28 + 2 * u + 4 * m; }
int TAttachedFieldDisplayRow::DataLeft(const TRect& rect, int u, int m) const { return rect.Left + 28 + 2 * u + 4 * m; }

TElementKind TAttachedFieldDisplayRow::ElementAt(int x, int y) const {
    if (PointInRect(labelRect_, x, y)) return ekLabel;
    if (PointInRect(dataRect_, x, y)) return ekSubfieldData;
    return ekNone;
}

// Position 1 exists only while the subfield is not register-controlled; otherwise the row has no
// position at all.
TElementKind TAttachedFieldDisplayRow::ElementAtPosition(int position) const {
    return position == 1 && ElementCount() == 1 ? ekSubfieldData : ekNone;
}

int TAttachedFieldDisplayRow::PositionOfElement(TElementKind kind) const {
    return kind == ekSubfieldData && ElementCount() == 1 ? 1 : 0;
}

// Either 0 or 1, worked out from the tag on each call. The two position methods above rely on it.
int TAttachedFieldDisplayRow::ElementCount() const { return IsControlledISSNSubfield(GetTag(), SubfieldCode) ? 0 : 1; }

// ---- horizontal layout

int THorizontalFixedFieldDisplayRow::MeasureLabelHeight(TCanvas& canvas, const TRect&) { return MeasureOneLineLabel(canvas); }
// Goes together with MeasureLabelHeight above: both use MeasureOneLineLabel, so the measured and
// the arranged label heights are equal. The other horizontal rows pair them in the same way.
void THorizontalFixedFieldDisplayRow::ArrangeLabel(TCanvas& canvas, const TRect& rect) { ArrangeOneLineLabel(canvas, rect); }
// Passing true makes PaintRow put the label beside the data and align it to the right.
void THorizontalFixedFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, true); }

int THorizontalTypeFixedFieldDisplayRow::MeasureLabelHeight(TCanvas& canvas, const TRect&) { return MeasureOneLineLabel(canvas); }
void THorizontalTypeFixedFieldDisplayRow::ArrangeLabel(TCanvas& canvas, const TRect& rect) { ArrangeOneLineLabel(canvas, rect); }
void THorizontalTypeFixedFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, true); }
int THorizontalTypeFixedFieldDisplayRow::TypeLeft(const TRect& rect, int u, int m) const {
    // Puts the type box where a horizontal field row has its second indicator: a gap of 4, one box
    // width and another gap of 4. With the label column ending at 120, u = 8 and m = 2, the box
    // starts at 140.
    return LabelColumnRight(rect) + 8 + u + 2 * m;
}

int THorizontalFieldDisplayRow::MeasureLabelHeight(TCanvas& canvas, const TRect&) { return MeasureOneLineLabel(canvas); }
void THorizontalFieldDisplayRow::ArrangeLabel(TCanvas& canvas, const TRect& rect) { ArrangeOneLineLabel(canvas, rect); }
void THorizontalFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, true); }
// The first box starts 4 after the label column, and the second follows from it in ArrangeBoxes.
// With the column ending at 120, u = 8 and m = 2 they span 124 to 136 and 140 to 152, and
// HorizontalDataColumn gives 156.
int THorizontalFieldDisplayRow::Indicator1Left(const TRect& rect, int, int) const { return LabelColumnRight(rect) + 4; }

int THorizontalAttachedFieldDisplayRow::MeasureLabelHeight(TCanvas& canvas, const TRect&) { return MeasureOneLineLabel(canvas); }
// The label is limited to the label column here, so the stacked indent from LabelLeft plays no
// part in its rectangle.
void THorizontalAttachedFieldDisplayRow::ArrangeLabel(TCanvas& canvas, const TRect& rect) { ArrangeOneLineLabel(canvas, rect); }
void THorizontalAttachedFieldDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) { PaintRow(canvas, rect, top, true); }

}  // namespace halvex
