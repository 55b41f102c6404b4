/*
 * Lays out, measures, paints and edits rows that show one MARC tag each as a line of framed cells.
 * CreateRow picks the row class from the tag's class. A paint runs Arrange, which sets the cell
 * rectangles from top 0, then MoveTo, which shifts them to the row's place, and then draws;
 * ElementAt and GetElementRect answer from the same rectangles. GetText and SetText carry text
 * between tag and cell, turning non-sorting marks into visible characters and back. Text heights
 * are kept per row and, during a pass, shared among rows.
 */
#include "client/views/display_row.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/catalogue/issn_marc21_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/forms.h"
#include "utilities/bidi.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Empty until first read or set; ResetDisplayRowSettings empties it again, which makes the next
// DisplayRowSettings call read the registry.
std::optional<TDisplayRowSettings>& StoredSettings() {
    static std::optional<TDisplayRowSettings> settings;
    return settings;
}

std::function<int()>& MarginSource() {
    static std::function<int()> source;
    return source;
}

std::function<bool()>& CustomerFlagSource() {
    static std::function<bool()> source;
    return source;
}

// The four marks in UTF-8.
constexpr const char* kMark88 = "\xC2\x88";
constexpr const char* kMark89 = "\xC2\x89";
constexpr const char* kMark98 = "\xC2\x98";
constexpr const char* kMark9C = "\xC2\x9C";

bool IsMarkAt(const std::string& text, std::size_t i) {
    if (i + 1 >= text.size() || static_cast<unsigned char>(text[i]) != 0xC2) return false;
    const unsigned char c = static_cast<unsigned char>(text[i + 1]);
    return c == 0x88 || c == 0x89 || c == 0x98 || c == 0x9C;
}

TRect Offset(const TRect& r, int dy) { return TRect{r.Left, r.Top + dy, r.Right, r.Bottom + dy}; }

// Every brush or font change resets the painter; the rows paint thousands of
// elements, so only real changes are made.
void SetBrush(TCanvas& canvas, ui::TColor color) {
    if (canvas.GetBrushColor() != color || canvas.GetBrushStyle() != ui::TBrushStyle::bsSolid) canvas.SetBrushColor(color);
}

void SetStyle(TCanvas& canvas, const ui::TFontStyles& style) {
    if (canvas.GetFont().Style == style) return;
    ui::TFont font = canvas.GetFont();
    font.Style = style;
    canvas.SetFont(font);
}

// The frame in the pen's colour, drawn as four fills: the painter strokes a
// pen line hundreds of times slower than it fills, and rows have many frames.
void DrawFrame(TCanvas& canvas, const TRect& rect) {
    const int w = canvas.GetPenWidth();
    SetBrush(canvas, canvas.GetPenColor());
    canvas.FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + w});
    canvas.FillRect(TRect{rect.Left, rect.Bottom - w, rect.Right, rect.Bottom});
    canvas.FillRect(TRect{rect.Left, rect.Top, rect.Left + w, rect.Bottom});
    canvas.FillRect(TRect{rect.Right - w, rect.Top, rect.Right, rect.Bottom});
}

// Draws one cell, frame and background first and text over them, then gives the canvas back with
// the brush and font style it came with. Rows paint many cells on one canvas, so a bold style
// would otherwise carry into the next cell.
void PaintElementImpl(TCanvas& canvas, const TRect& rect, bool wordWrap, bool enabled, bool framed, bool bold,
                      const std::string& text, bool rightAligned, bool rightToLeft) {
    const ui::TColor brush = canvas.GetBrushColor();
    const ui::TBrushStyle brushStyle = canvas.GetBrushStyle();
    const ui::TFontStyles style = canvas.GetFont().Style;
    if (framed) {
        DrawFrame(canvas, rect);
        SetBrush(canvas, ui::clWindow);
        canvas.FillRect(TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
    }
    if (!text.empty()) {
        const int m = GetEditTextMargin();
        // The text sits m pixels in from the sides and 2 from top and bottom. TextRectToCell adds
        // the same amounts when it builds a cell around measured text, so the two must change
        // together.
        TRect textRect = framed ? TRect{rect.Left + m, rect.Top + 2, rect.Right - m, rect.Bottom - 2} : rect;
        // A cell at the height cap keeps a strip as wide as a vertical scroll bar free at its
        // right, with a line along the strip's left side. For a framed cell with Right 200, m 1
        // and a bar of 17, the text ends at 182 and the line starts at 182.
        if (rect.Height() > kMaxElementHeight - 1) {
            textRect.Right -= ui::Screen().GetVerticalScrollBarWidth();
            const int x = textRect.Right + m - 1;
            SetBrush(canvas, canvas.GetPenColor());
            canvas.FillRect(TRect{x, textRect.Top - 2, x + canvas.GetPenWidth(), textRect.Bottom + 2});
        }
        ui::TFontStyles textStyle = style;
        textStyle.Bold = bold;
        SetStyle(canvas, textStyle);
        SetBrush(canvas, framed ? ui::clWindow : ui::clBtnFace);
        unsigned flags = ui::dt::NoPrefix | (wordWrap ? ui::dt::WordBreak : ui::dt::SingleLine);
        if (rightAligned) flags |= ui::dt::Right;
        if (rightToLeft) flags |= ui::dt::RtlReading;
        canvas.DrawText(text, textRect, flags);
    }
    if (!enabled) {
        SetBrush(canvas, ui::clSilver);
        canvas.FillRect(TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
    }
    if (canvas.GetBrushColor() != brush || canvas.GetBrushStyle() != brushStyle) {
        // Colour before style: the code counts on SetBrushColor leaving a solid brush, so a saved
        // style that is not solid has to follow it.
        canvas.SetBrushColor(brush);
        if (brushStyle != ui::TBrushStyle::bsSolid) canvas.SetBrushStyle(brushStyle);
    }
    SetStyle(canvas, style);
}

}  // namespace

// Reads the registry once and keeps the result for later calls. The reference points into the
// stored value, so it must not be held across ResetDisplayRowSettings.
const TDisplayRowSettings& DisplayRowSettings() {
    auto& settings = StoredSettings();
    if (!settings) {
        TCatalogingRegistryInterface registry;
        settings = TDisplayRowSettings{registry.GetNonSortingMarkers(), registry.GetMaxLabelExtent()};
    }
    return *settings;
}

void SetDisplayRowSettings(const TDisplayRowSettings& settings) { StoredSettings() = settings; }
void ResetDisplayRowSettings() { StoredSettings().reset(); }

void SetEditTextMarginSource(std::function<int()> source) { MarginSource() = std::move(source); }
// The source is asked on each call, so a changed margin shows at the next layout; without a source
// the margin is 1.
int GetEditTextMargin() { return MarginSource() ? MarginSource()() : 1; }

void SetCustomerDatabaseFlagSource(std::function<bool()> source) { CustomerFlagSource() = std::move(source); }
bool IsCustomerDatabase() { return CustomerFlagSource() ? CustomerFlagSource()() : TQelDatabaseFlag::IsSet(); }

int GetCharWidthPadding(TCanvas& canvas) {
    // Asked for every row of every pass; the font rarely changes.
    static ui::TFont lastFont;
    static int lastPadding = -1;
    if (lastPadding < 0 || !(canvas.GetFont() == lastFont)) {
        lastFont = canvas.GetFont();
        lastPadding = TStringWizard::GetCharWidthPadding(canvas.GetAverageCharWidth());
    }
    return lastPadding;
}

namespace {
TSharedTextHeights*& ActiveTextHeights() {
    thread_local TSharedTextHeights* active = nullptr;
    return active;
}
}  // namespace

struct TSharedTextHeights::TImpl {
    TCanvas* canvas;
    // Per font (a pass uses a few): the heights by wrapping, column and text.
    struct TFontHeights {
        ui::TFont font;
        std::unordered_map<std::string, int> heights;
    };
    std::vector<TFontHeights> fonts;
};

// outer_ takes the enclosing pass before the body makes this one active. Passes can therefore
// nest, and must end in the reverse of the order they began, or the destructor restores the wrong
// one.
TSharedTextHeights::TSharedTextHeights(TCanvas& canvas)
    : impl_(std::make_unique<TImpl>(TImpl{&canvas, {}})), outer_(ActiveTextHeights()) {
    ActiveTextHeights() = this;
}

TSharedTextHeights::~TSharedTextHeights() { ActiveTextHeights() = outer_; }

// Looks in the active pass first and measures on a miss. Without a pass, or when the pass belongs
// to another canvas, it measures directly and keeps nothing.
int TSharedTextHeights::Measure(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap) {
    TSharedTextHeights* pass = ActiveTextHeights();
    if (!pass || pass->impl_->canvas != &canvas) return MeasureTextHeight(canvas, text, rect, wordWrap);
    auto& fonts = pass->impl_->fonts;
    auto entry = std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) { return f.font == canvas.GetFont(); });
    // The insert may move the vector's elements, so entry is taken from its result.
    if (entry == fonts.end()) entry = fonts.insert(fonts.end(), TImpl::TFontHeights{canvas.GetFont(), {}});
    // Left 120, Right 400, wrapped, text abc gives the key 120 400 w abc. The text comes last, so
    // digits or blanks in it cannot be taken for another part. Top and bottom are left out because
    // the height does not depend on them.
    std::string key = std::to_string(rect.Left) + ' ' + std::to_string(rect.Right) + (wordWrap ? " w " : " l ") + text;
    const auto found = entry->heights.find(key);
    if (found != entry->heights.end()) return found->second;
    const int height = MeasureTextHeight(canvas, text, rect, wordWrap);
    entry->heights.emplace(std::move(key), height);
    return height;
}

// Remembers one result, for a row that asks for the same text at the same width again. A change of
// text, sides, wrapping or font, weight included, measures afresh; a different Top does not.
int TTextHeightCache::Measure(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap, bool bold) {
    ui::TFont font = canvas.GetFont();
    font.Style.Bold = bold;
    if (valid_ && wrap_ == wordWrap && left_ == rect.Left && right_ == rect.Right && text_ == text && font_ == font)
        return height_;
    const ui::TFont old = canvas.GetFont();
    // The bold variant has to be on the canvas before measuring, because the shared heights are
    // looked up by the canvas's current font. The old font goes back afterwards.
    if (!(old == font)) canvas.SetFont(font);
    height_ = TSharedTextHeights::Measure(canvas, text, rect, wordWrap);
    if (!(old == font)) canvas.SetFont(old);
    valid_ = true;
    wrap_ = wordWrap;
    left_ = rect.Left;
    right_ = rect.Right;
    text_ = text;
    font_ = font;
    return height_;
}

// With the marker setting | every mark becomes a bar; otherwise 88 and 98 become { and 89 and 9C
// become }. So C2 98, The, C2 9C, Hobbit shows as {The }Hobbit.
std::string NonSortingMarksToDisplay(const std::string& text) {
    if (text.find('\xC2') == std::string::npos) return text;
    const bool bar = DisplayRowSettings().NonSortingMarkers == "|";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsMarkAt(text, i)) {
            out += text[i];
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[++i]);
        out += bar ? '|' : (c == 0x88 || c == 0x98) ? '{' : '}';
    }
    return out;
}

// Turns the typed characters back into marks before text is stored. Bars look alike, so their role
// is counted from the end: the last closes, the one before it opens, and so on. In |The |Hobbit
// the first bar becomes 98 and the second 9C; a single bar becomes a closing mark. Only 98 and 9C
// are written, so text that held 88 and 89 comes back with the other pair.
std::string NonSortingMarksFromDisplay(const std::string& text, const TMARCTag* tag) {
    const bool bar = DisplayRowSettings().NonSortingMarkers == "|";
    if (bar) {
        if (text.find('|') == std::string::npos) return text;
        // An address keeps its bars.
        if (dynamic_cast<const TElectronicLocationTag*>(tag) && tag->CountSubfields('u') > 0) return text;
        std::string out;
        bool closing = true;  // the last bar closes the non-sorting part
        for (std::size_t i = text.size(); i-- > 0;) {
            if (text[i] != '|') {
                out.insert(out.begin(), text[i]);
                continue;
            }
            out.insert(0, closing ? kMark9C : kMark98);
            closing = !closing;
        }
        return out;
    }
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '{') out += kMark98;
        else if (c == '}') out += kMark9C;
        else out += c;
    }
    return out;
}

void PaintElement(TCanvas& canvas, const TRect& rect, bool wordWrap, bool enabled, bool framed, bool bold,
                  const std::string& text, bool rightToLeft) {
    PaintElementImpl(canvas, rect, wordWrap, enabled, framed, bold, text, false, rightToLeft);
}

void PaintElementRightAligned(TCanvas& canvas, const TRect& rect, bool wordWrap, bool enabled, bool framed,
                              bool bold, const std::string& text, bool rightToLeft) {
    PaintElementImpl(canvas, rect, wordWrap, enabled, framed, bold, text, true, rightToLeft);
}

// Builds the cell around a measured text rectangle, with its top at 0. With margin 1, a text
// rectangle of 121, 2, 399, 18 gives the cell 120, 0, 400, 20: 16 of text plus 2 above and 2
// below, unless the cap is lower.
TRect TextRectToCell(const TRect& textRect, int margin) {
    return TRect{textRect.Left - margin, 0, textRect.Right + margin,
                 std::min(textRect.Height() + 4, kMaxElementHeight)};
}

// Right and bottom count as inside, one pixel more than a fill covers. The cells from the tag code
// on lie at least 4 pixels apart, so no point falls in two of them.
bool PointInRect(const TRect& rect, int x, int y) {
    return x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
}

int OneLineHeight(TCanvas& canvas, const std::string& text) {
    // One line is as tall as the font, whatever its text: kept per font.
    static ui::TFont lastFont;
    static int lastHeight = -1;
    if (lastHeight < 0 || !(canvas.GetFont() == lastFont)) {
        lastFont = canvas.GetFont();
        lastHeight = MeasureTextHeight(canvas, " ", TRect{0, 0, 10000, 0}, false);
    }
    (void)text;  // one line: newlines count as blanks
    return lastHeight;
}

// CalcRect makes DrawText work out the rectangle without drawing. It works on a copy, so the
// caller's rectangle stays as it was. The result holds for the font now on the canvas.
int MeasureTextHeight(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap) {
    TRect r = rect;
    canvas.DrawText(text, r, ui::dt::CalcRect | ui::dt::NoPrefix | (wordWrap ? ui::dt::WordBreak : ui::dt::SingleLine));
    return r.Height();
}

bool IsRawField(const TMARCTag* tag) { return dynamic_cast<const TRawTag*>(tag) != nullptr; }
bool IsTypeDisplayedField(const TMARCTag* tag) { return dynamic_cast<const TRawTypeDisplayedTag*>(tag) != nullptr; }

// UNIMARC 1xx fields always go to the fixed field editor. Type-displayed fields and raw field 008
// go there only while the registry does not allow editing 008 in the MARC editor; the registry is
// read just for those.
bool UsesFixedFieldEditorFor(const TMARCTag* tag) {
    if (dynamic_cast<const TUNIMARC1xxTag*>(tag)) return true;
    const bool fixed = IsTypeDisplayedField(tag) || (IsRawField(tag) && tag->GetTagNumber() == 8);
    return fixed && !TCatalogingRegistryInterface().GetEdit008InMARCEditor();
}

// ---- TMARCDisplayRow

TMARCDisplayRow::TMARCDisplayRow(TMARCTag* tag) : tag_(tag) {}
TMARCDisplayRow::~TMARCDisplayRow() = default;

// The row only points at this tag, so the caller has to keep it alive. Setting the same pointer
// again returns early; otherwise a tag the row owns would be destroyed while still in use.
void TMARCDisplayRow::SetTag(TMARCTag* tag) {
    if (tag == tag_) return;
    ownedTag_.reset();
    tag_ = tag;
}

void TMARCDisplayRow::TakeTag(std::unique_ptr<TMARCTag> tag) {
    tag_ = tag.get();
    ownedTag_ = std::move(tag);
}

// Like TakeTag, but the tag goes to keptTag_, which SetTag and TakeTag leave alone, so it outlives
// a later switch of the row to another tag.
void TMARCDisplayRow::KeepTag(std::unique_ptr<TMARCTag> tag) {
    ownedTag_.reset();
    tag_ = tag.get();
    keptTag_ = std::move(tag);
}

// Selected is not among the flags: the base Clone copies it itself, while the standard rows'
// clones leave it out and start with an empty mark.
void TMARCDisplayRow::CopyFlagsTo(TMARCDisplayRow& clone) const {
    clone.Editable = Editable;
    clone.UsesFixedFieldEditor = UsesFixedFieldEditor;
}

std::string TMARCDisplayRow::GetText(TElementKind) const { return {}; }
void TMARCDisplayRow::SetText(TElementKind, const std::string&) {}

// For a TFenraDigitalContentTag the call is ignored and Selected stays as it was;
// TStandardDisplayRow clears it instead.
void TMARCDisplayRow::SetSelected(bool value) {
    if (!dynamic_cast<const TFenraDigitalContentTag*>(tag_)) Selected = value;
}

// The clone owns a copy of the tag, so edits to one row do not reach the other.
std::unique_ptr<TMARCDisplayRow> TMARCDisplayRow::Clone() const {
    auto clone = std::make_unique<TMARCDisplayRow>(nullptr);
    if (tag_) clone->TakeTag(tag_->Clone());
    CopyFlagsTo(*clone);
    clone->Selected = Selected;
    return clone;
}

bool TMARCDisplayRow::IsEditable() const { return !TISSNMARC21Adapter::IsProtectedTag(tag_); }
int TMARCDisplayRow::GetTop() const { return 0; }
int TMARCDisplayRow::MeasureHeight(TCanvas&, const TRect&) { return 0; }
int TMARCDisplayRow::GetPaintedHeight() const { return 0; }

void TMARCDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int) {
    Arrange(canvas, rect);
    Visible = true;
}

void TMARCDisplayRow::PaintSelection(TCanvas& canvas, const TRect& rect, int) {
    Arrange(canvas, rect);
    Visible = true;
}

TElementKind TMARCDisplayRow::ElementAt(int, int) const { return ekNone; }
// Position 0 means the element cannot take the focus, so a row class can decide this through
// PositionOfElement.
bool TMARCDisplayRow::CanFocusElement(TElementKind kind) const { return PositionOfElement(kind) != 0; }
TElementKind TMARCDisplayRow::ElementAtPosition(int) const { return ekNone; }
int TMARCDisplayRow::PositionOfElement(TElementKind) const { return 0; }
int TMARCDisplayRow::ElementCount() const { return 0; }
void TMARCDisplayRow::Arrange(TCanvas&, const TRect&) {}
TRect TMARCDisplayRow::GetElementRect(TElementKind) const { return {}; }

// The Editable flag chooses between two rules. When set, a cell is writable if it can take the
// focus and the row does not use the fixed field editor. When clear, as CreateRow leaves it for
// fixed field rows, data is read-only and the other cells depend on the tag.
bool TMARCDisplayRow::IsReadOnly(TElementKind kind) const {
    if (Editable) return !(CanFocusElement(kind) && !UsesFixedFieldEditor);
    if (!tag_) return true;
    const int number = tag_->GetTagNumber();
    const bool isProtected = TISSNMARC21Adapter::IsProtectedTag(tag_);
    switch (kind) {
        case ekTagCode:
            // Among UNIMARC 1xx fields only 100 has its code locked by number, so the code of a
            // 105 stays writable unless another test applies.
            return IsTypeDisplayedField(tag_) || (IsRawField(tag_) && number == 8) ||
                   (dynamic_cast<const TUNIMARC1xxTag*>(tag_) && number == 100) || number == 999 || isProtected;
        case ekFieldData:
        case ekSubfieldData:
            return true;
        default:
            return dynamic_cast<const THalvexTag*>(tag_) || dynamic_cast<const TOvelSortTag*>(tag_) || isProtected;
    }
}

bool TMARCDisplayRow::IsMultiLine(TElementKind kind) {
    return kind == ekLabel || kind == ekFieldData || kind == ekSubfieldData;
}

int TMARCDisplayRow::MaxLength(TElementKind kind) {
    switch (kind) {
        case ekTagCode: return 3;
        case ekDisplayType:
        case ekIndicator1:
        case ekIndicator2:
        case ekSelectionMark: return 1;
        default: return 0;
    }
}

// ---- TStandardDisplayRow

int TStandardDisplayRow::DataColumn(int left, int u, int m) {
    // u is the width allowed for one character and m the text margin. With left 0, u 8 and m 1 the
    // sum is 20+10+4+26+4+10+4+10+4 = 92, which is where TTypeFixedTagDisplayRow puts its type
    // cell.
    return left + 20 + (u + 2 * m) + 4 + (3 * u + 2 * m) + 4 + (u + 2 * m) + 4 + (u + 2 * m) + 4;
}

int TStandardDisplayRow::LineBoxHeight(TCanvas& canvas, const std::string& text) {
    return std::min(OneLineHeight(canvas, text.empty() ? " " : text) + 4, kMaxElementHeight);
}

// The mark is answered first because it belongs to the row and not the tag, so it works without a
// tag. Raw fields give their data unchanged and no indicators.
std::string TStandardDisplayRow::GetText(TElementKind kind) const {
    if (kind == ekSelectionMark) return mark_;
    const TMARCTag* tag = GetTag();
    if (!tag) return {};
    switch (kind) {
        case ekTagCode:
            return tag->GetTagCode();
        case ekFieldData:
            return IsRawField(tag) ? tag->GetData() : NonSortingMarksToDisplay(tag->GetRawData());
        case ekDisplayType:
            if (auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(tag)) {
                const char type = typed->GetDisplayType();
                // A blank type shows as an empty cell; SetText turns empty text back into a blank,
                // so the round trip keeps it.
                return type == ' ' ? std::string() : std::string(1, type);
            }
            return {};
        case ekIndicator1:
            return IsRawField(tag) ? std::string() : tag->GetIndicator1();
        case ekIndicator2:
            return IsRawField(tag) ? std::string() : tag->GetIndicator2();
        default:
            return {};
    }
}

// Writes straight to the tag, the reverse of GetText. Without a tag, or for the indicators of a
// raw field, the text is dropped.
void TStandardDisplayRow::SetText(TElementKind kind, const std::string& text) {
    if (kind == ekSelectionMark) {
        mark_ = text;
        return;
    }
    TMARCTag* tag = GetTag();
    if (!tag) return;
    switch (kind) {
        case ekTagCode:
            tag->SetTagCode(text);
            break;
        case ekFieldData:
            if (IsRawField(tag)) tag->SetData(text);
            else tag->SetData(NonSortingMarksFromDisplay(text, tag));
            break;
        case ekDisplayType:
            if (auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(tag)) typed->SetDisplayType(text.empty() ? ' ' : text[0]);
            break;
        case ekIndicator1:
            if (!IsRawField(tag)) tag->SetIndicator1(text);
            break;
        case ekIndicator2:
            if (!IsRawField(tag)) tag->SetIndicator2(text);
            break;
        default:
            break;
    }
}

void TStandardDisplayRow::SetSelected(bool value) {
    Selected = value && !dynamic_cast<const TFenraDigitalContentTag*>(GetTag());
    mark_ = Selected ? "X" : " ";
}

// Sets the cells from top 0. MoveTo adds to what is there, so Arrange must come again before the
// next MoveTo or the shift would count twice. With left 0, u 8 and m 1 the mark spans 0 to 10 and
// the tag code 24 to 50.
void TStandardDisplayRow::Arrange(TCanvas& canvas, const TRect& rect) {
    const int u = GetCharWidthPadding(canvas);
    const int m = GetEditTextMargin();
    const int left = rect.Left;
    selectionRect_ = TRect{left, 0, left + u + 2 * m, LineBoxHeight(canvas, " ")};
    tagRect_ = TRect{left + 24, 0, left + 24 + 3 * u + 2 * m, LineBoxHeight(canvas, GetText(ekTagCode))};
    ArrangeData(canvas, rect);
}

void TStandardDisplayRow::ArrangeData(TCanvas& canvas, const TRect& rect) {
    const int m = GetEditTextMargin();
    const int start = DataStart(rect.Left, GetCharWidthPadding(canvas), m);
    const std::string text = GetText(ekFieldData);
    TRect textRect{start + m, 2, rect.Right - m, 2};
    // Empty data is measured as one blank, so the cell keeps the height of a line.
    textRect.Bottom = 2 + dataHeight_.Measure(canvas, text.empty() ? " " : text, textRect, true);
    dataRect_ = TextRectToCell(textRect, m);
}

// Asks for the height with the same text, sides and wrapping as ArrangeData, so whichever runs
// second can use the kept value, and the result equals the height of dataRect_. A change to one
// has to be made in the other.
int TStandardDisplayRow::MeasureHeight(TCanvas& canvas, const TRect& rect) {
    const int m = GetEditTextMargin();
    const int start = DataStart(rect.Left, GetCharWidthPadding(canvas), m);
    const std::string text = GetText(ekFieldData);
    const int height = dataHeight_.Measure(canvas, text.empty() ? " " : text, TRect{start + m, 2, rect.Right - m, 2}, true);
    return std::min(height + 4, kMaxElementHeight);
}

TRect TStandardDisplayRow::GetElementRect(TElementKind kind) const {
    switch (kind) {
        case ekSelectionMark: return selectionRect_;
        case ekTagCode: return tagRect_;
        case ekFieldData: return dataRect_;
        default: return {};
    }
}

void TStandardDisplayRow::MoveTo(int top) {
    selectionRect_ = Offset(selectionRect_, top);
    tagRect_ = Offset(tagRect_, top);
    dataRect_ = Offset(dataRect_, top);
}

void TStandardDisplayRow::PaintSelectionBox(TCanvas& canvas) const {
    PaintElement(canvas, selectionRect_, false, true, true, true, mark_);
}

void TStandardDisplayRow::PaintTagCode(TCanvas& canvas, bool rightToLeft) const {
    PaintElement(canvas, tagRect_, false, true, true, false, GetText(ekTagCode), rightToLeft);
}

void TStandardDisplayRow::PaintSelection(TCanvas& canvas, const TRect& rect, int top) {
    Arrange(canvas, rect);
    Visible = true;
    // Taken from Selected again, because SetText and the clone functions can leave mark_ out of
    // step with it.
    mark_ = Selected ? "X" : " ";
    MoveTo(top);
    PaintSelectionBox(canvas);
}

// ---- TFixedTagDisplayRow

std::unique_ptr<TMARCDisplayRow> TFixedTagDisplayRow::Clone() const {
    auto clone = std::make_unique<TFixedTagDisplayRow>(nullptr);
    if (GetTag()) clone->TakeTag(GetTag()->Clone());
    CopyFlagsTo(*clone);
    clone->mark_.clear();
    return clone;
}

void TFixedTagDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) {
    Arrange(canvas, rect);
    Visible = true;
    MoveTo(top);
    // The mark box is not drawn for a customer database, but Arrange still reserves its place, so
    // the tag code does not shift.
    if (!IsCustomerDatabase()) PaintSelectionBox(canvas);
    PaintTagCode(canvas, false);
    PaintElement(canvas, dataRect_, true, true, true, false, GetText(ekFieldData));
}

// Answers from the rectangles the last Arrange and MoveTo left, so x and y are in the coordinates
// of the last paint.
TElementKind TFixedTagDisplayRow::ElementAt(int x, int y) const {
    if (PointInRect(selectionRect_, x, y)) return ekSelectionMark;
    if (PointInRect(tagRect_, x, y)) return ekTagCode;
    if (PointInRect(dataRect_, x, y)) return ekFieldData;
    return ekNone;
}

TElementKind TFixedTagDisplayRow::ElementAtPosition(int position) const {
    switch (position) {
        case 1: return ekTagCode;
        case 2: return ekFieldData;
        default: return ekNone;
    }
}

int TFixedTagDisplayRow::PositionOfElement(TElementKind kind) const {
    switch (kind) {
        case ekTagCode: return 1;
        case ekFieldData: return 2;
        default: return 0;
    }
}

// ---- TTypeFixedTagDisplayRow

std::unique_ptr<TMARCDisplayRow> TTypeFixedTagDisplayRow::Clone() const {
    auto clone = std::make_unique<TTypeFixedTagDisplayRow>(nullptr);
    if (GetTag()) clone->TakeTag(GetTag()->Clone());
    CopyFlagsTo(*clone);
    clone->mark_.clear();
    return clone;
}

// Leaves room for the type cell: with left 0, u 8 and m 1 the type spans 92 to 102 and the data
// starts at 106.
int TTypeFixedTagDisplayRow::DataStart(int left, int u, int m) const {
    return DataColumn(left, u, m) + u + 2 * m + 4;
}

void TTypeFixedTagDisplayRow::Arrange(TCanvas& canvas, const TRect& rect) {
    TStandardDisplayRow::Arrange(canvas, rect);
    const int u = GetCharWidthPadding(canvas);
    const int m = GetEditTextMargin();
    const int d = DataColumn(rect.Left, u, m);
    typeRect_ = TRect{d, 0, d + u + 2 * m, LineBoxHeight(canvas, GetText(ekDisplayType))};
}

TRect TTypeFixedTagDisplayRow::GetElementRect(TElementKind kind) const {
    return kind == ekDisplayType ? typeRect_ : TStandardDisplayRow::GetElementRect(kind);
}

// A cell added by a derived row has to be shifted here too, or it would be drawn and hit-tested as
// if the row were at top 0.
void TTypeFixedTagDisplayRow::MoveTo(int top) {
    TStandardDisplayRow::MoveTo(top);
    typeRect_ = Offset(typeRect_, top);
}

void TTypeFixedTagDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) {
    Arrange(canvas, rect);
    Visible = true;
    MoveTo(top);
    if (!IsCustomerDatabase()) PaintSelectionBox(canvas);
    PaintTagCode(canvas, false);
    PaintElement(canvas, typeRect_, false, true, true, false, GetText(ekDisplayType));
    PaintElement(canvas, dataRect_, true, true, true, false, GetText(ekFieldData));
}

TElementKind TTypeFixedTagDisplayRow::ElementAt(int x, int y) const {
    if (PointInRect(selectionRect_, x, y)) return ekSelectionMark;
    if (PointInRect(tagRect_, x, y)) return ekTagCode;
    if (PointInRect(typeRect_, x, y)) return ekDisplayType;
    if (PointInRect(dataRect_, x, y)) return ekFieldData;
    return ekNone;
}

TElementKind TTypeFixedTagDisplayRow::ElementAtPosition(int position) const {
    switch (position) {
        case 1: return ekTagCode;
        case 2: return ekDisplayType;
        case 3: return ekFieldData;
        default: return ekNone;
    }
}

// The numbers must match ElementAtPosition: the type comes between tag code and data.
int TTypeFixedTagDisplayRow::PositionOfElement(TElementKind kind) const {
    switch (kind) {
        case ekTagCode: return 1;
        case ekDisplayType: return 2;
        case ekFieldData: return 3;
        default: return 0;
    }
}

// ---- TTagDisplayRow

std::unique_ptr<TMARCDisplayRow> TTagDisplayRow::Clone() const {
    auto clone = std::make_unique<TTagDisplayRow>(nullptr);
    if (GetTag()) clone->TakeTag(GetTag()->Clone());
    CopyFlagsTo(*clone);
    clone->mark_.clear();
    return clone;
}

// False for a null tag, for other tag classes and for a tag without an owner; the tests run in
// that order, so no null pointer is followed.
bool TTagDisplayRow::IsRegisterControlledISSN() const {
    const TMARCTag* tag = GetTag();
    return dynamic_cast<const TISSNTag*>(tag) && tag->GetOwner() && tag->GetOwner()->GetISSNRegisterControl();
}

// Adds the register test to the base rule, so a controlled ISSN is not editable even when its tag
// is not protected.
bool TTagDisplayRow::IsEditable() const {
    return !IsRegisterControlledISSN() && !TISSNMARC21Adapter::IsProtectedTag(GetTag());
}

void TTagDisplayRow::Arrange(TCanvas& canvas, const TRect& rect) {
    TStandardDisplayRow::Arrange(canvas, rect);
    const int u = GetCharWidthPadding(canvas);
    const int m = GetEditTextMargin();
    // Needs tagRect_, so the base Arrange has to run first. With left 0, u 8 and m 1 the tag code
    // ends at 50 and the indicators span 54 to 64 and 68 to 78.
    const int left1 = tagRect_.Right + 4;
    indicator1Rect_ = TRect{left1, 0, left1 + u + 2 * m, LineBoxHeight(canvas, GetText(ekIndicator1))};
    const int left2 = indicator1Rect_.Right + 4;
    indicator2Rect_ = TRect{left2, 0, left2 + u + 2 * m, LineBoxHeight(canvas, GetText(ekIndicator2))};
}

TRect TTagDisplayRow::GetElementRect(TElementKind kind) const {
    if (kind == ekIndicator1) return indicator1Rect_;
    if (kind == ekIndicator2) return indicator2Rect_;
    return TStandardDisplayRow::GetElementRect(kind);
}

void TTagDisplayRow::MoveTo(int top) {
    TStandardDisplayRow::MoveTo(top);
    indicator1Rect_ = Offset(indicator1Rect_, top);
    indicator2Rect_ = Offset(indicator2Rect_, top);
}

void TTagDisplayRow::Paint(TCanvas& canvas, const TRect& rect, int top) {
    Arrange(canvas, rect);
    Visible = true;
    MoveTo(top);
    // Read once, as the direction of the data also sets that of the tag code and indicators.
    const std::string data = GetText(ekFieldData);
    // The row reads as its first strong character does.
    const bool rtl = GetTextDirection(data) == tdRightToLeft;
    if (!IsCustomerDatabase()) PaintSelectionBox(canvas);
    PaintTagCode(canvas, rtl);
    PaintElement(canvas, indicator1Rect_, false, true, true, false, GetText(ekIndicator1), rtl);
    PaintElement(canvas, indicator2Rect_, false, true, true, false, GetText(ekIndicator2), rtl);
    PaintElement(canvas, dataRect_, true, true, true, false, data, rtl);
}

TElementKind TTagDisplayRow::ElementAt(int x, int y) const {
    if (PointInRect(selectionRect_, x, y)) return ekSelectionMark;
    if (PointInRect(tagRect_, x, y)) return ekTagCode;
    if (PointInRect(indicator1Rect_, x, y)) return ekIndicator1;
    if (PointInRect(indicator2Rect_, x, y)) return ekIndicator2;
    if (PointInRect(dataRect_, x, y)) return ekFieldData;
    return ekNone;
}

TElementKind TTagDisplayRow::ElementAtPosition(int position) const {
    switch (position) {
        case 1: return ekTagCode;
        case 2: return ekIndicator1;
        case 3: return ekIndicator2;
        case 4: return ekFieldData;
        default: return ekNone;
    }
}

int TTagDisplayRow::PositionOfElement(TElementKind kind) const {
    int position = 0;
    switch (kind) {
        case ekTagCode: position = 1; break;
        case ekIndicator1: position = 2; break;
        case ekIndicator2: position = 3; break;
        case ekFieldData: position = 4; break;
        default: return 0;
    }
    // For a register-controlled ISSN the tag code goes from 1 to 0, so CanFocusElement refuses it
    // and IsReadOnly, with Editable set, reports it read-only. The indicators become 1 and 2 and
    // the data 3.
    return IsRegisterControlledISSN() ? position - 1 : position;
}

// ---- TDisplayRowFactory

std::unique_ptr<TMARCDisplayRow> TDisplayRowFactory::CreateRow(TMARCTag* tag) {
    std::unique_ptr<TMARCDisplayRow> row;
    // The type test comes first, so a tag that passes both tests gets the row with the type cell.
    // A null tag passes neither and gets a TTagDisplayRow.
    if (IsTypeDisplayedField(tag)) row = std::make_unique<TTypeFixedTagDisplayRow>(tag);
    else if (IsRawField(tag)) row = std::make_unique<TFixedTagDisplayRow>(tag);
    else row = std::make_unique<TTagDisplayRow>(tag);
    if (UsesFixedFieldEditorFor(tag)) {
        // With Editable clear, IsReadOnly judges by the tag and locks the data cell.
        row->Editable = false;
        row->UsesFixedFieldEditor = true;
    }
    return row;
}

}  // namespace halvex
