#pragma once
// Labelled mode of the MARC display: one row per control field and one per
// subfield occurrence of a data field, each with the label of the label file.
// Vertical layout puts the label on its own line above the data; horizontal
// layout puts it in a left column of "MaxLabelExtent" percent of the width.
// Each horizontal class derives from its vertical one and clones into it.
//
// Vertical data column of data fields: X0 = L + 28 + 2U + 4M; horizontal
// label column W_L = width x MaxLabelExtent / 100 and data column
// X_H = W_L + 12 + 2U + 4M. A labelled row never owns its field.

#include <memory>
#include <string>
#include <vector>

#include "client/views/display_row.h"

namespace halvex {

class TLabeledDisplayRow : public TMARCDisplayRow {
public:
    TLabeledDisplayRow(TMARCTag* tag, std::string label);

    std::string Label;

    std::string GetText(TElementKind kind) const override;
    void SetText(TElementKind kind, const std::string& text) override;
    int GetTop() const override { return labelRect_.Top; }
    int MeasureHeight(TCanvas& canvas, const TRect& rect) override;
    int GetPaintedHeight() const override { return labelRect_.Height() + dataRect_.Height(); }
    void Arrange(TCanvas& canvas, const TRect& rect) override;
    TRect GetElementRect(TElementKind kind) const override;

    virtual int MeasureLabelHeight(TCanvas& canvas, const TRect& rect);
    virtual int MeasureDataHeight(TCanvas& canvas, const TRect& rect);

    // The label column's right edge in the horizontal layout.
    static int LabelColumnRight(const TRect& rect);
    // X_H, the horizontal layout's data column.
    static int HorizontalDataColumn(const TRect& rect, int u, int m);

protected:
    virtual void ArrangeLabel(TCanvas& canvas, const TRect& rect);
    // The boxes before the data (display type, indicators).
    virtual void ArrangeBoxes(TCanvas&, const TRect&) {}
    virtual void ArrangeData(TCanvas& canvas, const TRect& rect);
    // Where the data column starts and the label's left edge (vertical).
    virtual int DataLeft(const TRect& rect, int u, int m) const;
    virtual int LabelLeft(const TRect& rect, int u, int m) const;
    virtual std::string DataText() const { return GetText(ekSubfieldData); }
    virtual void MoveBoxes(int) {}
    virtual void PaintBoxes(TCanvas&) const {}
    void MoveRects(int labelTop, int restTop);
    // Paint of both layouts: the label above the data, or at top + 2 in its
    // column, right-aligned, beside it.
    void PaintRow(TCanvas& canvas, const TRect& rect, int top, bool horizontal);
    // The horizontal label: bold, one line, as wide as the label column.
    int MeasureOneLineLabel(TCanvas& canvas) const;
    void ArrangeOneLineLabel(TCanvas& canvas, const TRect& rect);
    void CopyLabelTo(TLabeledDisplayRow& clone) const;
    static int OneLineBox(TCanvas& canvas, const std::string& text);

    TRect labelRect_;
    TRect dataRect_;
};

// A control field without display type.
class TFixedFieldDisplayRow : public TLabeledDisplayRow {
public:
    using TLabeledDisplayRow::TLabeledDisplayRow;
    std::string GetText(TElementKind kind) const override;
    void SetText(TElementKind kind, const std::string& text) override;
    std::unique_ptr<TMARCDisplayRow> Clone() const override;
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;
    TElementKind ElementAt(int x, int y) const override;
    TElementKind ElementAtPosition(int position) const override;
    int PositionOfElement(TElementKind kind) const override;
    int ElementCount() const override { return 1; }
};

// A control field with a display type.
class TTypeFixedFieldDisplayRow : public TLabeledDisplayRow {
public:
    using TLabeledDisplayRow::TLabeledDisplayRow;
    std::string GetText(TElementKind kind) const override;
    void SetText(TElementKind kind, const std::string& text) override;
    std::unique_ptr<TMARCDisplayRow> Clone() const override;
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;
    TElementKind ElementAt(int x, int y) const override;
    TElementKind ElementAtPosition(int position) const override;
    int PositionOfElement(TElementKind kind) const override;
    int ElementCount() const override { return 2; }
    TRect GetElementRect(TElementKind kind) const override;

protected:
    void ArrangeBoxes(TCanvas& canvas, const TRect& rect) override;
    int DataLeft(const TRect& rect, int u, int m) const override;
    virtual int TypeLeft(const TRect& rect, int u, int m) const;
    void MoveBoxes(int top) override;
    void PaintBoxes(TCanvas& canvas) const override;

    TRect typeRect_;
};

// The first row of a data field: indicators and the first subfield occurrence.
class TFieldDisplayRow : public TLabeledDisplayRow {
public:
    TFieldDisplayRow(TMARCTag* tag, std::vector<std::string> indicator2Values,
                     std::vector<std::string> indicator1Values, std::string indicator2Label,
                     std::string indicator1Label, bool indicator2Defined, bool indicator1Defined, bool repeatable,
                     int occurrence, char subfieldCode, std::string label);

    char SubfieldCode;
    int Occurrence;
    bool Repeatable;
    bool Indicator1Defined;
    bool Indicator2Defined;
    std::string Indicator1Label;
    std::string Indicator2Label;
    std::vector<std::string> Indicator1Values;
    std::vector<std::string> Indicator2Values;

    std::string GetText(TElementKind kind) const override;
    void SetText(TElementKind kind, const std::string& text) override;
    std::unique_ptr<TMARCDisplayRow> Clone() const override;
    bool IsEditable() const override;
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;
    TElementKind ElementAt(int x, int y) const override;
    TElementKind ElementAtPosition(int position) const override;
    int PositionOfElement(TElementKind kind) const override;
    int ElementCount() const override;
    TRect GetElementRect(TElementKind kind) const override;

protected:
    void ArrangeBoxes(TCanvas& canvas, const TRect& rect) override;
    virtual int Indicator1Left(const TRect& rect, int u, int m) const;
    int DataLeft(const TRect& rect, int u, int m) const override;
    int LabelLeft(const TRect& rect, int u, int m) const override;
    void MoveBoxes(int top) override;
    void PaintBoxes(TCanvas& canvas) const override;
    // The focus order: the defined indicators, then the data unless the
    // ISSN register controls the subfield.
    std::vector<TElementKind> FocusOrder() const;

    TRect indicator1Rect_;
    TRect indicator2Rect_;
};

// A further subfield occurrence of the same data field.
class TAttachedFieldDisplayRow : public TLabeledDisplayRow {
public:
    TAttachedFieldDisplayRow(TMARCTag* tag, bool repeatable, int occurrence, char subfieldCode, std::string label);

    char SubfieldCode;
    int Occurrence;
    bool Repeatable;

    std::string GetText(TElementKind kind) const override;
    void SetText(TElementKind kind, const std::string& text) override;
    std::unique_ptr<TMARCDisplayRow> Clone() const override;
    bool IsEditable() const override;
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;
    TElementKind ElementAt(int x, int y) const override;
    TElementKind ElementAtPosition(int position) const override;
    int PositionOfElement(TElementKind kind) const override;
    int ElementCount() const override;

protected:
    int DataLeft(const TRect& rect, int u, int m) const override;
    int LabelLeft(const TRect& rect, int u, int m) const override;
};

// The horizontal layout. Each class overrides what places the label and the
// boxes against the label column, the heights and the painting.
class THorizontalFixedFieldDisplayRow : public TFixedFieldDisplayRow {
public:
    using TFixedFieldDisplayRow::TFixedFieldDisplayRow;
    int MeasureHeight(TCanvas& canvas, const TRect& rect) override { return MeasureDataHeight(canvas, rect); }
    int MeasureLabelHeight(TCanvas& canvas, const TRect& rect) override;
    int GetPaintedHeight() const override { return dataRect_.Height(); }
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;

protected:
    void ArrangeLabel(TCanvas& canvas, const TRect& rect) override;
    int DataLeft(const TRect& rect, int u, int m) const override { return HorizontalDataColumn(rect, u, m); }
};

class THorizontalTypeFixedFieldDisplayRow : public TTypeFixedFieldDisplayRow {
public:
    using TTypeFixedFieldDisplayRow::TTypeFixedFieldDisplayRow;
    int MeasureHeight(TCanvas& canvas, const TRect& rect) override { return MeasureDataHeight(canvas, rect); }
    int MeasureLabelHeight(TCanvas& canvas, const TRect& rect) override;
    int GetPaintedHeight() const override { return dataRect_.Height(); }
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;

protected:
    void ArrangeLabel(TCanvas& canvas, const TRect& rect) override;
    int TypeLeft(const TRect& rect, int u, int m) const override;
};

class THorizontalFieldDisplayRow : public TFieldDisplayRow {
public:
    using TFieldDisplayRow::TFieldDisplayRow;
    int MeasureHeight(TCanvas& canvas, const TRect& rect) override { return MeasureDataHeight(canvas, rect); }
    int MeasureLabelHeight(TCanvas& canvas, const TRect& rect) override;
    int GetPaintedHeight() const override { return dataRect_.Height(); }
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;

protected:
    void ArrangeLabel(TCanvas& canvas, const TRect& rect) override;
    int Indicator1Left(const TRect& rect, int u, int m) const override;
    int DataLeft(const TRect& rect, int u, int m) const override { return HorizontalDataColumn(rect, u, m); }
};

class THorizontalAttachedFieldDisplayRow : public TAttachedFieldDisplayRow {
public:
    using TAttachedFieldDisplayRow::TAttachedFieldDisplayRow;
    int MeasureHeight(TCanvas& canvas, const TRect& rect) override { return MeasureDataHeight(canvas, rect); }
    int MeasureLabelHeight(TCanvas& canvas, const TRect& rect) override;
    int GetPaintedHeight() const override { return dataRect_.Height(); }
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;

protected:
    void ArrangeLabel(TCanvas& canvas, const TRect& rect) override;
    int DataLeft(const TRect& rect, int u, int m) const override { return HorizontalDataColumn(rect, u, m); }
};

// The field row and attached rows of a subfield occurrence.
inline bool IsSubfieldRow(const TMARCDisplayRow* row) {
    return dynamic_cast<const TFieldDisplayRow*>(row) || dynamic_cast<const TAttachedFieldDisplayRow*>(row);
}

}  // namespace halvex
