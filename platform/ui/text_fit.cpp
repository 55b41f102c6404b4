/*
 * Makes room for texts wider than their widgets. TextFitWidth measures the need; FitToText then
 * widens the widget into free space, pushes the neighbours on its right if allowed, and as a last
 * resort shrinks the font, measuring again after each step. FitChildren does this for a
 * container's direct children from left to right, so that a widget is measured where earlier
 * pushes have left it.
 */
#include "platform/ui/qt/text_fit_p.h"

#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <algorithm>
#include <vector>

namespace halvex::ui::detail {

namespace {

// The smallest font a caption is shrunk to; below it a cut text reads better.
constexpr double kSmallestPoint = 6.5;
// The gap kept to a neighbour that the widget grows towards.
constexpr int kNeighbourGap = 4;

// Drops the "&" that marks a shortcut letter, which takes no width: "&Save" gives "Save", "A && B"
// gives "A & B". A lone "&" at the end stays.
QString WithoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Adds the style's margin and frame on both sides to the text's width. 0 for an empty caption,
// which FitToText takes as nothing to fit.
int ButtonFitWidth(const QPushButton* button) {
    if (button->text().isEmpty()) return 0;
    const QStyle* style = button->style();
    int width = button->fontMetrics().horizontalAdvance(WithoutMnemonic(button->text()));
    width += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    width += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    return width;
}

// A combo box shows its current entry whole; the longer entries of its list
// open in the drop-down.
int ComboFitWidth(const QComboBox* combo) {
    const QString text = combo->currentText();
    if (text.isEmpty()) return 0;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = text;
    const QSize contents(combo->fontMetrics().horizontalAdvance(text) + 4, combo->fontMetrics().height());
    // The style adds the frame and the arrow to the contents' size.
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width();
}

// A layout sets its widgets' geometry itself and would undo a resize made here.
bool LaidOut(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

// Shrinks the widget's font until its text fits `width`; leaves the font as
// it was when even the smallest does not.
void ShrinkFont(QWidget* widget, int width) {
    const QFont original = widget->font();
    QFont font = original;
    // A font set in pixels has no point size, so it is stepped in pixels, with the limit converted
    // at 4/3 pixel to the point.
    const bool points = font.pointSizeF() > 0;
    double size = points ? font.pointSizeF() : font.pixelSize();
    const double smallest = points ? kSmallestPoint : kSmallestPoint * 4 / 3;
    // A 9 point font is tried at 8.5, 8, 7.5, 7 and 6.5; 6 would fall below the limit.
    while (size - 0.5 >= smallest) {
        size -= 0.5;
        if (points) font.setPointSizeF(size);
        else font.setPixelSize(int(size));
        // The font must be on the widget before measuring, since TextFitWidth reads it from there.
        widget->setFont(font);
        if (TextFitWidth(widget) <= width) return;
    }
    widget->setFont(original);
}

}  // namespace

// 0 means that the widget is not to be fitted: it opts out by property, has no text, or is of
// another kind. Wrapped and rich text labels are left out too.
int TextFitWidth(const QWidget* widget) {
    if (!widget || widget->property("halvexNoFit").toBool()) return 0;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) return 0;
        return label->sizeHint().width();
    }
    if (auto* button = qobject_cast<const QPushButton*>(widget)) return ButtonFitWidth(button);
    if (auto* box = qobject_cast<const QCheckBox*>(widget)) return box->text().isEmpty() ? 0 : box->sizeHint().width();
    if (auto* radio = qobject_cast<const QRadioButton*>(widget))
        return radio->text().isEmpty() ? 0 : radio->sizeHint().width();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return spin->sizeHint().width();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return ComboFitWidth(combo);
    return 0;
}

void FitToText(QWidget* widget, bool push) {
    if (!widget || widget->isWindow() || LaidOut(widget)) return;
    const int needed = TextFitWidth(widget);
    const QRect bounds = widget->geometry();
    if (needed <= bounds.width()) return;
    QWidget* parent = widget->parentWidget();
    if (!parent) return;

    // The neighbours of its row: siblings on its right that share some of its height.
    std::vector<QWidget*> row;
    int nearest = parent->width();
    int farthest = 0;
    for (QObject* object : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(object);
        if (!sibling || sibling == widget || sibling->isHidden() || sibling->isWindow()) continue;
        const QRect other = sibling->geometry();
        // bottom() is the last row inside the rectangle, so siblings that merely touch above or
        // below do not count.
        if (other.top() > bounds.bottom() || other.bottom() < bounds.top()) continue;
        if (other.left() <= bounds.left()) continue;
        row.push_back(sibling);
        nearest = std::min(nearest, other.left());
        farthest = std::max(farthest, other.right() + 1);
    }
    // Keeps at most 4 pixels free, or the present gap if that is smaller. A widget at 10 that is
    // 50 wide, with its neighbour at 80, gets gap 4 and room 66; with the neighbour at 62 the gap
    // is 2 and the room stays 50.
    const int gap = std::clamp(nearest - (bounds.right() + 1), 0, kNeighbourGap);
    const int room = row.empty() ? parent->width() - bounds.left() : nearest - gap - bounds.left();
    // Never narrower than now, even when the room is less.
    int width = std::max(bounds.width(), std::min(needed, room));
    if (width < needed && push && !row.empty()) {
        const int shift = needed - width;
        // The whole row moves by the same shift or not at all, so distances within it stay.
        // Needing 90 with room for 66 shifts it by 24, provided its right end stays inside the
        // parent.
        if (farthest + shift <= parent->width()) {
            for (QWidget* sibling : row) sibling->move(sibling->x() + shift, sibling->y());
            width = needed;
        }
    }
    if (width != bounds.width()) widget->resize(width, bounds.height());
    // Reached with a width still too small when pushing was not allowed or did not fit.
    if (width < needed) ShrinkFont(widget, width);
}

void FitChildren(QWidget* container) {
    if (!container) return;
    std::vector<QWidget*> children;
    for (QObject* object : container->children())
        if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow() && !child->isHidden())
            children.push_back(child);
    // Left to right because a push moves only widgets further right, which are then fitted at
    // their new places. The stable sort keeps child order for equal positions.
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    for (QWidget* child : children) FitToText(child, true);
}

}  // namespace halvex::ui::detail
