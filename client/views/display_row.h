#pragma once
// The rows of the MARC editor's display. A row shows one field (tag mode) or
// one subfield occurrence (labelled mode, labeled_display_row.h) as a set of
// rectangular elements: selection box, tag code, indicators, display type,
// label and data. A row turns its elements' texts to and from the record,
// lays them out for a width, paints them, hit-tests points and knows which
// elements take the focus, in which order, and which are read-only.
//
// Layout units, in pixels: U = 3 x (the canvas font's average character width
// - 2); M = the editor's text margin (the main window measures it; 1 without
// one). Element rectangles have a row-relative top of 0 after Arrange and are
// moved to the row's screen top by Paint, so ElementAt takes screen points.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/types.h"
#include "utilities/object.h"

namespace halvex {

class TMARCTag;

using ui::TCanvas;
using ui::TRect;

// Element kinds; 0 is none.
using TElementKind = std::uint8_t;
enum : TElementKind {
    ekNone = 0,
    ekLabel = 1,
    ekTagCode = 2,
    ekFieldData = 3,
    ekDisplayType = 4,
    ekIndicator1 = 5,
    ekIndicator2 = 6,
    ekSubfieldData = 7,
    ekSelectionMark = 8,
};

// No measured element is taller than this.
inline constexpr int kMaxElementHeight = 102;

// The two cataloguing settings the rows read once ("NonSortingMarkers",
// "MaxLabelExtent"): loaded from the settings at the first use unless set.
struct TDisplayRowSettings {
    std::string NonSortingMarkers = "|";
    int MaxLabelExtent = 40;
};
const TDisplayRowSettings& DisplayRowSettings();
void SetDisplayRowSettings(const TDisplayRowSettings& settings);
// Reads the settings again at the next use.
void ResetDisplayRowSettings();

// M comes from the main window, which lives above this layer.
void SetEditTextMarginSource(std::function<int()> source);
int GetEditTextMargin();

// Whether the database is the customer database (hides the selection boxes);
// the current connection's flag unless replaced (tests).
void SetCustomerDatabaseFlagSource(std::function<bool()> source);
bool IsCustomerDatabase();

// U for the canvas's current font.
int GetCharWidthPadding(TCanvas& canvas);

// Non-sorting marks (U+0088, U+0089, U+0098, U+009C) as the editor shows them
// by the "NonSortingMarkers" setting, and back. Going back, a field that is an
// electronic location with a subfield u keeps every "|".
std::string NonSortingMarksToDisplay(const std::string& text);
std::string NonSortingMarksFromDisplay(const std::string& text, const TMARCTag* tag);

// Draws one element: frame, text inset by M (and 2 pixels when framed), a
// scroll-bar gap and line for elements taller than 101 pixels, grey when not
// enabled. Brush colour and font style are restored.
void PaintElement(TCanvas& canvas, const TRect& rect, bool wordWrap, bool enabled, bool framed, bool bold,
                  const std::string& text, bool rightToLeft = false);
void PaintElementRightAligned(TCanvas& canvas, const TRect& rect, bool wordWrap, bool enabled, bool framed,
                              bool bold, const std::string& text, bool rightToLeft = false);
// The element rectangle of a measured text rectangle: M wider on each side,
// top 0, bottom the text height + 4 but at most 102.
TRect TextRectToCell(const TRect& textRect, int margin);
// Edges included.
bool PointInRect(const TRect& rect, int x, int y);
// The text's height in the width of rect (word breaking or one line).
int MeasureTextHeight(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap);
// The height of one line of text in the canvas font.
int OneLineHeight(TCanvas& canvas, const std::string& text);

// A text height remembered with its text, column and font: the display
// measures every row on each paint pass, and texts rarely change between.
class TTextHeightCache {
public:
    // In the canvas font, bold or not.
    int Measure(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap, bool bold = false);

private:
    bool valid_ = false;
    bool wrap_ = false;
    int left_ = 0;
    int right_ = 0;
    int height_ = 0;
    ui::TFont font_;
    std::string text_;
};

// Heights shared by every row during one pass of the display over a canvas
// (measuring, painting): a record repeats many subfield texts, and a rebuilt
// display's rows have nothing measured yet. One pass measures one canvas, so
// the device the heights depend on stays the same; passes may nest.
class TSharedTextHeights {
public:
    explicit TSharedTextHeights(TCanvas& canvas);
    ~TSharedTextHeights();
    TSharedTextHeights(const TSharedTextHeights&) = delete;
    TSharedTextHeights& operator=(const TSharedTextHeights&) = delete;

    // MeasureTextHeight in the canvas's current font, measured once a pass.
    static int Measure(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap);

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    TSharedTextHeights* outer_;
};

class TMARCDisplayRow : public TObject {
public:
    explicit TMARCDisplayRow(TMARCTag* tag);
    ~TMARCDisplayRow() override;
    TMARCDisplayRow(const TMARCDisplayRow&) = delete;
    TMARCDisplayRow& operator=(const TMARCDisplayRow&) = delete;

    // The user may change the field's content (tag permissions, system fields).
    bool Editable = true;
    // Editing the data opens the editor window's fixed-field editor.
    bool UsesFixedFieldEditor = false;
    // The element the editor last focused in this row.
    TElementKind CurrentElement = ekNone;
    // Painted in the last paint pass.
    bool Visible = false;
    // The row's top in display coordinates (set by the display's paint pass).
    int Top = 0;
    bool Selected = false;

    TMARCTag* GetTag() const { return tag_; }
    // Frees an owned previous field and takes this one without ownership.
    void SetTag(TMARCTag* tag);
    bool GetOwnsTag() const { return ownedTag_ != nullptr; }

    virtual std::string GetText(TElementKind kind) const;
    virtual void SetText(TElementKind kind, const std::string& text);
    virtual void SetSelected(bool value);
    virtual std::unique_ptr<TMARCDisplayRow> Clone() const;
    virtual bool IsEditable() const;
    virtual int GetTop() const;
    virtual int MeasureHeight(TCanvas& canvas, const TRect& rect);
    virtual int GetPaintedHeight() const;
    virtual void Paint(TCanvas& canvas, const TRect& rect, int top);
    virtual void PaintSelection(TCanvas& canvas, const TRect& rect, int top);
    virtual TElementKind ElementAt(int x, int y) const;
    virtual bool CanFocusElement(TElementKind kind) const;
    virtual TElementKind ElementAtPosition(int position) const;
    virtual int PositionOfElement(TElementKind kind) const;
    virtual int ElementCount() const;
    virtual void Arrange(TCanvas& canvas, const TRect& rect);
    virtual TRect GetElementRect(TElementKind kind) const;

    std::string GetCurrentText() const { return GetText(CurrentElement); }
    void SetCurrentText(const std::string& text) { SetText(CurrentElement, text); }
    bool IsSelected() const { return Selected; }
    // The text heights another row measured (each checked against its text,
    // column and font when asked): a row made anew for a field a deleted
    // row showed need not measure it again.
    void TakeMeasuredHeights(const TMARCDisplayRow& from) {
        dataHeight_ = from.dataHeight_;
        labelHeight_ = from.labelHeight_;
    }
    void Hide() { Visible = false; }
    TElementKind FirstElement() const { return ElementAtPosition(1); }
    TElementKind LastElement() const { return ElementAtPosition(ElementCount()); }
    bool IsReadOnly(TElementKind kind) const;

    // Labels, whole-field data and subfield data wrap; the others are short.
    static bool IsMultiLine(TElementKind kind);
    // 0: no limit.
    static int MaxLength(TElementKind kind);

protected:
    // The row owns tag (clones).
    void TakeTag(std::unique_ptr<TMARCTag> tag);
    // Keeps a field alive for the row's life without owning it as a row does
    // (labelled clones never own their field).
    void KeepTag(std::unique_ptr<TMARCTag> tag);
    // Copies the flags every clone keeps.
    void CopyFlagsTo(TMARCDisplayRow& clone) const;

    mutable TTextHeightCache dataHeight_;
    mutable TTextHeightCache labelHeight_;

private:
    TMARCTag* tag_ = nullptr;
    std::unique_ptr<TMARCTag> ownedTag_;
    std::unique_ptr<TMARCTag> keptTag_;
};

// Tag mode: one row per field.
class TStandardDisplayRow : public TMARCDisplayRow {
public:
    using TMARCDisplayRow::TMARCDisplayRow;

    std::string GetText(TElementKind kind) const override;
    void SetText(TElementKind kind, const std::string& text) override;
    void SetSelected(bool value) override;
    int GetTop() const override { return selectionRect_.Top; }
    int MeasureHeight(TCanvas& canvas, const TRect& rect) override;
    int GetPaintedHeight() const override { return dataRect_.Height(); }
    void PaintSelection(TCanvas& canvas, const TRect& rect, int top) override;
    void Arrange(TCanvas& canvas, const TRect& rect) override;
    TRect GetElementRect(TElementKind kind) const override;

    virtual void ArrangeData(TCanvas& canvas, const TRect& rect);

    // The data column of every tag-mode row.
    static int DataColumn(int left, int u, int m);

protected:
    // Where the data box starts.
    virtual int DataStart(int left, int u, int m) const { return DataColumn(left, u, m); }
    // Moves the arranged rectangles to the screen top.
    virtual void MoveTo(int top);
    void PaintSelectionBox(TCanvas& canvas) const;
    void PaintTagCode(TCanvas& canvas, bool rightToLeft) const;
    // The single-line box height of a text (" " when empty).
    static int LineBoxHeight(TCanvas& canvas, const std::string& text);

    TRect selectionRect_;
    TRect tagRect_;
    TRect dataRect_;
    std::string mark_ = " ";
};

// A control field without display type.
class TFixedTagDisplayRow : public TStandardDisplayRow {
public:
    using TStandardDisplayRow::TStandardDisplayRow;
    std::unique_ptr<TMARCDisplayRow> Clone() const override;
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;
    TElementKind ElementAt(int x, int y) const override;
    TElementKind ElementAtPosition(int position) const override;
    int PositionOfElement(TElementKind kind) const override;
    int ElementCount() const override { return 2; }
};

// A control field with a display type (006, 007).
class TTypeFixedTagDisplayRow : public TStandardDisplayRow {
public:
    using TStandardDisplayRow::TStandardDisplayRow;
    std::unique_ptr<TMARCDisplayRow> Clone() const override;
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;
    TElementKind ElementAt(int x, int y) const override;
    TElementKind ElementAtPosition(int position) const override;
    int PositionOfElement(TElementKind kind) const override;
    int ElementCount() const override { return 3; }
    void Arrange(TCanvas& canvas, const TRect& rect) override;
    TRect GetElementRect(TElementKind kind) const override;

protected:
    int DataStart(int left, int u, int m) const override;
    void MoveTo(int top) override;

private:
    TRect typeRect_;
};

// A data field.
class TTagDisplayRow : public TStandardDisplayRow {
public:
    using TStandardDisplayRow::TStandardDisplayRow;
    std::unique_ptr<TMARCDisplayRow> Clone() const override;
    bool IsEditable() const override;
    void Paint(TCanvas& canvas, const TRect& rect, int top) override;
    TElementKind ElementAt(int x, int y) const override;
    TElementKind ElementAtPosition(int position) const override;
    // One less for the ISSN field of a record under the register's control:
    // its tag code takes no focus.
    int PositionOfElement(TElementKind kind) const override;
    int ElementCount() const override { return 4; }
    void Arrange(TCanvas& canvas, const TRect& rect) override;
    TRect GetElementRect(TElementKind kind) const override;

protected:
    void MoveTo(int top) override;
    bool IsRegisterControlledISSN() const;

private:
    TRect indicator1Rect_;
    TRect indicator2Rect_;
};

// The digital-object repository's field: shown, never edited or selected.
class TFenraDiplayTagRow : public TTagDisplayRow {
public:
    using TTagDisplayRow::TTagDisplayRow;
    bool IsEditable() const override { return false; }
    bool CanFocusElement(TElementKind) const override { return false; }
    TElementKind ElementAtPosition(int) const override { return ekNone; }
    int PositionOfElement(TElementKind) const override { return 0; }
    int ElementCount() const override { return 0; }
};

// Field classes the rows and the display tell apart.
bool IsRawField(const TMARCTag* tag);
bool IsTypeDisplayedField(const TMARCTag* tag);
// Edited through the fixed-field editor: UNIMARC 1xx always; a field with a
// display type or an 008 unless the settings let the editor change 008.
bool UsesFixedFieldEditorFor(const TMARCTag* tag);

class TDisplayRowFactory {
public:
    TDisplayRowFactory() = delete;
    // A tag-mode row that does not own the field.
    static std::unique_ptr<TMARCDisplayRow> CreateRow(TMARCTag* tag);
};

}  // namespace halvex
