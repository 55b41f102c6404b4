/*
 * Draws shapes, text and images through a QPainter, and keeps the images that can be drawn on. A
 * canvas holds its own font, pen and brush settings, and Apply copies them to the painter whenever
 * it is active. Drawing calls go through Ready, which restarts the painter of a bitmap's canvas if
 * it has ended. A bitmap ends that painter before its image is replaced, copied or saved, so a
 * canvas keeps its settings and pen position across such changes.
 */
#include "platform/ui/canvas.h"

#include <QtCore/QBuffer>
#include <QtGui/QFontMetrics>
#include <QtGui/QImageReader>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>
#include <QtWidgets/QStyleOptionFocusRect>

#include <algorithm>

#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

namespace detail {

void CanvasImpl::Apply() {
    // An ended painter (a bitmap resized, a paint event over) takes the
    // settings when it starts again (Ready); setting them now only warns.
    if (!painter || !painter->isActive()) return;
    painter->setFont(ToQFont(font));
    if (penStyle == TPenStyle::psClear) {
        painter->setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(penColor));
        pen.setWidth(penWidth);
        pen.setStyle(penStyle == TPenStyle::psDash ? Qt::DashLine : penStyle == TPenStyle::psDot ? Qt::DotLine : Qt::SolidLine);
        // Qt's default square cap would make a wide line stick out by half its width at both ends.
        if (penWidth > 1) pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
    }
    if (brushStyle == TBrushStyle::bsClear) painter->setBrush(Qt::NoBrush);
    else painter->setBrush(ToQColor(brushColor));
}

// Returns whether drawing can go ahead. Only a canvas that owns its painter and knows its target
// can restart; one on a borrowed painter stays unusable once that painter has ended.
bool CanvasImpl::Ready() {
    if (painter && painter->isActive()) return true;
    if (target && owned) {
        owned->begin(target);
        painter = owned.get();
        device = target;
        // Starting a painter resets its pen, brush and font, so the stored settings have to be put
        // back.
        Apply();
        return true;
    }
    return false;
}

// While this points to a vector, the text calls append what they are asked to paint, even when
// there is no active painter. The vector belongs to whoever sets the pointer and must outlive its
// use.
std::vector<std::string>* paintedTexts = nullptr;

// Wraps a painter that the caller keeps and must keep alive as long as the canvas draws with it.
// Apply runs at once so that the painter starts with this font and a window-coloured brush.
std::unique_ptr<TCanvas> MakeCanvas(QPainter* painter, const TFont& font) {
    auto impl = std::make_unique<CanvasImpl>();
    impl->painter = painter;
    impl->device = painter ? painter->device() : nullptr;
    impl->font = font;
    impl->brushColor = clWindow;
    auto canvas = std::make_unique<TCanvas>(std::move(impl));
    canvas->Impl()->Apply();
    return canvas;
}

}  // namespace detail

using detail::Q;

TCanvas::TCanvas() : impl_(std::make_unique<detail::CanvasImpl>()) { detail::EnsureApp(); }
TCanvas::TCanvas(std::unique_ptr<detail::CanvasImpl> impl) : impl_(std::move(impl)) {}
TCanvas::~TCanvas() = default;

const TFont& TCanvas::GetFont() const { return impl_->font; }
void TCanvas::SetFont(const TFont& font) { impl_->font = font; impl_->Apply(); }
TColor TCanvas::GetBrushColor() const { return impl_->brushColor; }
// Choosing a colour also makes the brush solid, so a clear brush has to be set after the colour,
// not before it.
void TCanvas::SetBrushColor(TColor color) { impl_->brushColor = color; impl_->brushStyle = TBrushStyle::bsSolid; impl_->Apply(); }
TBrushStyle TCanvas::GetBrushStyle() const { return impl_->brushStyle; }
void TCanvas::SetBrushStyle(TBrushStyle style) { impl_->brushStyle = style; impl_->Apply(); }
TColor TCanvas::GetPenColor() const { return impl_->penColor; }
void TCanvas::SetPenColor(TColor color) { impl_->penColor = color; impl_->Apply(); }
int TCanvas::GetPenWidth() const { return impl_->penWidth; }
// Qt treats width 0 as a hairline that ignores scaling, so the width is kept at 1 or more.
void TCanvas::SetPenWidth(int width) { impl_->penWidth = std::max(1, width); impl_->Apply(); }
void TCanvas::SetPenStyle(TPenStyle style) { impl_->penStyle = style; impl_->Apply(); }

namespace {
QRect QR(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
}  // namespace

void TCanvas::FillRect(const TRect& rect) {
    if (impl_->brushStyle == TBrushStyle::bsClear || !impl_->Ready()) return;
    impl_->painter->fillRect(QR(rect), detail::ToQColor(impl_->brushColor));
}

// The outline takes the brush colour, not the pen colour; save and restore keep the canvas's own
// pen and brush in place.
void TCanvas::FrameRect(const TRect& rect) {
    if (!impl_->Ready()) return;
    impl_->painter->save();
    impl_->painter->setPen(detail::ToQColor(impl_->brushColor));
    impl_->painter->setBrush(Qt::NoBrush);
    // Qt's outline with a one-pixel pen covers one pixel more than the rectangle's size each way.
    // A 10 by 5 rect is therefore drawn as 9 by 4 and covers exactly 10 by 5 pixels.
    impl_->painter->drawRect(QR(rect).adjusted(0, 0, -1, -1));
    impl_->painter->restore();
}

void TCanvas::Rectangle(const TRect& rect) {
    if (impl_->Ready()) impl_->painter->drawRect(QR(rect).adjusted(0, 0, -1, -1));
}

void TCanvas::Ellipse(const TRect& rect) {
    if (impl_->Ready()) impl_->painter->drawEllipse(QR(rect).adjusted(0, 0, -1, -1));
}

// The dotted line is painted normally, so drawing it a second time does not erase it as the
// Windows call of the same name does.
void TCanvas::DrawFocusRect(const TRect& rect) {
    if (!impl_->Ready()) return;
    impl_->painter->save();
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    impl_->painter->setPen(pen);
    impl_->painter->setBrush(Qt::NoBrush);
    impl_->painter->drawRect(QR(rect).adjusted(0, 0, -1, -1));
    impl_->painter->restore();
}

void TCanvas::MoveTo(int x, int y) { impl_->penPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
    if (impl_->Ready()) impl_->painter->drawLine(impl_->penPos.X, impl_->penPos.Y, x, y);
    // The position moves even when nothing could be drawn, so a chain of lines keeps its corners.
    impl_->penPos = {x, y};
}

TPoint TCanvas::GetPenPos() const { return impl_->penPos; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (detail::paintedTexts) detail::paintedTexts->push_back(text);
    if (!impl_->Ready()) return;
    // Measuring against the device makes the metrics follow its resolution.
    QFontMetrics fm(detail::ToQFont(impl_->font), impl_->device);
    if (impl_->brushStyle == TBrushStyle::bsSolid)
        impl_->painter->fillRect(QRect(x, y, fm.horizontalAdvance(Q(text)), fm.height()), detail::ToQColor(impl_->brushColor));
    impl_->painter->save();
    impl_->painter->setPen(detail::ToQColor(impl_->font.Color));
    // Callers give the top of the text while Qt expects the baseline: y 20 with an ascent of 9
    // draws at 29.
    impl_->painter->drawText(x, y + fm.ascent(), Q(text));
    impl_->painter->restore();
    impl_->penPos = {x + fm.horizontalAdvance(Q(text)), y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
    if (detail::paintedTexts) detail::paintedTexts->push_back(text);
    if (!impl_->Ready()) return;
    impl_->painter->save();
    // Intersecting keeps a clip that is already set, so the text cannot spill outside it.
    impl_->painter->setClipRect(QR(rect), Qt::IntersectClip);
    if (impl_->brushStyle == TBrushStyle::bsSolid) impl_->painter->fillRect(QR(rect), detail::ToQColor(impl_->brushColor));
    QFontMetrics fm(detail::ToQFont(impl_->font), impl_->device);
    impl_->painter->setPen(detail::ToQColor(impl_->font.Color));
    impl_->painter->drawText(x, y + fm.ascent(), Q(text));
    impl_->painter->restore();
}

// Prepares the text by the flags, then measures it for CalcRect or paints it. The order matters:
// markers, tabs and line breaks are settled before the text is shortened, so the width is compared
// with what will be shown.
int TCanvas::DrawText(const std::string& input, TRect& rect, unsigned flags) {
    QString text = Q(input);
    if (!(flags & dt::NoPrefix)) {
        // "&x" underlines x in the system; we drop the marker and keep "&&" as "&".
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            // The character after a marker is copied unseen, so "&File" gives "File", "A && B"
            // gives "A & B" and "&&&x" gives "&x". An ampersand at the very end stays.
            if (text[i] == '&' && i + 1 < text.size()) { out += text[++i]; continue; }
            out += text[i];
        }
        text = out;
    }
    if (!(flags & dt::ExpandTabs)) text.replace('\t', ' ');
    QFont font = detail::ToQFont(impl_->font);
    QFontMetrics fm(font, impl_->device);
    // Without AlignAbsolute, Qt would swap left and right when the layout direction is right to
    // left.
    int align = Qt::AlignLeft | Qt::AlignAbsolute;
    if (flags & dt::Center) align = Qt::AlignHCenter;
    else if (flags & dt::Right) align = Qt::AlignRight | Qt::AlignAbsolute;
    int valign = Qt::AlignTop;
    // Vertical placement counts for single-line text only; otherwise the text starts at the top.
    if (flags & dt::SingleLine) {
        if (flags & dt::VCenter) valign = Qt::AlignVCenter;
        else if (flags & dt::Bottom) valign = Qt::AlignBottom;
    }
    bool rtl = flags & dt::RtlReading;
    bool wrap = (flags & dt::WordBreak) && !(flags & dt::SingleLine);
    // A Windows line end becomes one space: "a\r\nb" turns into "a b".
    if (flags & dt::SingleLine) text.replace('\n', ' ').remove('\r');
    int width = std::max(0, rect.Width());
    if ((flags & (dt::EndEllipsis | dt::PathEllipsis)) && !wrap)
        text = fm.elidedText(text, (flags & dt::PathEllipsis) ? Qt::ElideMiddle : Qt::ElideRight, width);
    QRect bounds;
    int qflags = align | valign | (wrap ? Qt::TextWordWrap : 0) | (flags & dt::ExpandTabs ? Qt::TextExpandTabs : 0);
    if (flags & dt::CalcRect) {
        // Unwrapped text is measured in a box wide enough not to limit it, while wrapped text
        // keeps the caller's width.
        QRect r = fm.boundingRect(QRect(rect.Left, rect.Top, wrap ? std::max(1, width) : 100000, 100000),
                                  (qflags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom)) | Qt::AlignLeft | Qt::AlignTop, text);
        int w = text.isEmpty() ? 0 : r.width();
        int h = (text.isEmpty() || !wrap) ? fm.height() : std::max(r.height(), fm.height());
        // Left and Top stay put. A text 40 wide in a rect with Left 5 gives Right 45; an empty
        // text is 0 wide but still one line high.
        rect.Right = rect.Left + (wrap ? std::min(std::max(w, 0), std::max(width, w)) : w);
        rect.Bottom = rect.Top + h;
        return h;
    }
    // Measuring has returned by now, so only text meant for painting is recorded, in its shortened
    // form and without the direction marks added below.
    if (detail::paintedTexts) detail::paintedTexts->push_back(detail::S(text));
    if (!impl_->Ready()) {
        // With nothing to paint on, callers still get a height to lay out by.
        QRect r = fm.boundingRect(QR(rect), qflags, text);
        return r.height();
    }
    impl_->painter->save();
    if (!(flags & dt::NoClip)) impl_->painter->setClipRect(QR(rect), Qt::IntersectClip);
    impl_->painter->setPen(detail::ToQColor(impl_->font.Color));
    impl_->painter->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    if (rtl) text = QChar(0x202B) + text + QChar(0x202C);   // right-to-left embedding
    impl_->painter->drawText(QR(rect), qflags, text, &bounds);
    impl_->painter->restore();
    return bounds.height();
}

int TCanvas::TextWidth(const std::string& text) const {
    QFontMetrics fm(detail::ToQFont(impl_->font), impl_->device);
    return fm.horizontalAdvance(Q(text));
}

int TCanvas::TextHeight(const std::string&) const {
    QFontMetrics fm(detail::ToQFont(impl_->font), impl_->device);
    return fm.height();
}

int TCanvas::GetLineSpacing() const {
    QFontMetrics fm(detail::ToQFont(impl_->font), impl_->device);
    return fm.height() + fm.leading();
}

int TCanvas::GetAverageCharWidth() const {
    QFontMetrics fm(detail::ToQFont(impl_->font), impl_->device);
    return fm.averageCharWidth();
}

TSize TCanvas::TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (!bitmap.IsEmpty() && impl_->Ready()) impl_->painter->drawImage(QPoint(x, y), bitmap.Impl()->image);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    if (!bitmap.IsEmpty() && impl_->Ready()) impl_->painter->drawImage(QR(rect), bitmap.Impl()->image);
}

TRect TCanvas::GetClipRect() const {
    // No painter gives an empty rectangle; an active painter without a clip gives the whole
    // device.
    if (!impl_->painter) return {};
    // An ended painter clips nothing (asking it would only warn).
    QRect r = impl_->painter->isActive() && impl_->painter->hasClipping() ? impl_->painter->clipBoundingRect().toRect()
                                            : QRect(0, 0, impl_->device ? impl_->device->width() : 0,
                                                    impl_->device ? impl_->device->height() : 0);
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

// ---- TBitmap

TBitmap::TBitmap() : impl_(std::make_unique<detail::BitmapImpl>()) {}
TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }
TBitmap::~TBitmap() {
    // The painter must end before the image it draws on is destroyed.
    EndCanvas();
    canvas_.reset();
}
// Copies the image only; the new bitmap makes its own canvas, with default settings, when first
// asked.
TBitmap::TBitmap(const TBitmap& other) : impl_(std::make_unique<detail::BitmapImpl>()) {
    other.EndCanvas();
    impl_->image = other.impl_->image;
}
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        EndCanvas();
        other.EndCanvas();
        // The image is assigned inside impl_, which is never replaced, so the address an existing
        // canvas holds stays valid and its next drawing lands on the new image.
        impl_->image = other.impl_->image;
    }
    return *this;
}

void TBitmap::EndCanvas() const {
    // The canvas object stays valid; its painter restarts on the next drawing.
    if (canvas_ && canvas_->Impl()->owned && canvas_->Impl()->owned->isActive()) canvas_->Impl()->owned->end();
}

int TBitmap::GetWidth() const { return impl_->image.width(); }
int TBitmap::GetHeight() const { return impl_->image.height(); }

void TBitmap::SetSize(int width, int height) {
    EndCanvas();
    // The old picture is not kept: the result is all white. Negative sizes count as 0, which
    // leaves a null image that IsEmpty reports.
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    impl_->image = image;
}

bool TBitmap::IsEmpty() const { return impl_->image.isNull() || impl_->image.width() == 0; }

TColor TBitmap::GetPixel(int x, int y) const {
    // Points outside the image, and so any point of an empty bitmap, give clNone.
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return clNone;
    return detail::FromQColor(impl_->image.pixelColor(x, y));
}

TCanvas& TBitmap::GetCanvas() {
    if (!canvas_) {
        detail::EnsureApp();
        auto impl = std::make_unique<detail::CanvasImpl>();
        impl->owned = std::make_unique<QPainter>(&impl_->image);
        impl->painter = impl->owned.get();
        impl->device = &impl_->image;
        // Ready restarts the painter on target after EndCanvas has stopped it.
        impl->target = &impl_->image;
        canvas_ = std::make_unique<TCanvas>(std::move(impl));
        canvas_->Impl()->Apply();
    }
    return *canvas_;
}

bool TBitmap::LoadFromFile(const std::string& path) {
    EndCanvas();
    QImage image;
    // Loading into a local image leaves the old picture in place on failure.
    if (!image.load(Q(path))) return false;
    impl_->image = image.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool TBitmap::LoadFromData(const std::vector<std::uint8_t>& bytes) {
    EndCanvas();
    QImage image;
    if (!image.loadFromData(bytes.data(), int(bytes.size()))) return false;
    // Converting gives loaded pictures the same pixel format as those made by SetSize.
    impl_->image = image.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool TBitmap::SaveToFile(const std::string& path) const {
    EndCanvas();
    // With no format named, Qt picks it from the file's extension.
    return impl_->image.save(Q(path));
}

}  // namespace halvex::ui
