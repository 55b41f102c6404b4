/*
 * Builds picture lists, tabbed pages, column lists and trees on Qt widgets, keeping the program's
 * own item objects beside the widgets' rows. Each list item and tree node owns a Qt row and stores
 * a pointer to itself in column 0, so a signal that names a row leads back to its item. Changes
 * that must stay silent run under a QSignalBlocker or, for pages, under the changing_ flag; what
 * passes those reaches the assigned handlers. Item order and row order have to stay equal, as do
 * page order and tab order.
 */
#include "platform/ui/com_ctrls.h"
#include "platform/ui/qt/com_ctrls_p.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/ui_p.h"
#include "utilities/date_time.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

// Named, not anonymous: the controls' rooms share these helpers.
namespace com_ctrls_detail {

// Valid positions run from 0 to count - 1: with three entries 2 passes and 3 throws, and an empty
// list refuses any index.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

Qt::Alignment QAlign(TAlignment a) {
    switch (a) {
        case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A null list or an index outside it, such as -1, gives an empty icon instead of an exception, so
// callers can pass a picture index on unchecked.
QIcon IconOf(const TImageList* images, int index) {
    if (!images || index < 0 || index >= images->GetCount()) return QIcon();
    return QIcon(QPixmap::fromImage(images->GetBitmap(index).Impl()->image));
}

// Day 0 of a TDateTime; whole days count from here in both directions.
const QDate kEpoch(1899, 12, 30);

// The whole part picks the day and the size of the fraction the time, also before day 0: 2.25 is 1
// January 1900 06:00 and -1.25 is 29 December 1899 06:00. Infinity and NaN become day 0 at
// midnight.
QDateTime ToQDateTime(TDateTime value) {
    if (!std::isfinite(value)) value = 0;
    double days = std::trunc(value);
    double fraction = std::fabs(value - days);
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    // A fraction a hair under 1 can round up to the full 86400000 ms, which is no valid time of
    // day, so it stays on the day's last millisecond.
    if (ms >= 86400000) ms = 86399999;
    return QDateTime(kEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Mirrors ToQDateTime: before day 0 the time is taken away from the day number, so 29 December
// 1899 06:00 gives -1 - 0.25 = -1.25, not -0.75.
TDateTime FromQDateTime(const QDateTime& dt) {
    double days = double(kEpoch.daysTo(dt.date()));
    double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + fraction : days - fraction;
}

// The data role in column 0 under which list rows and tree nodes alike keep the pointer to their
// item; both FromHandle methods and ListTree::ItemOf read it back.
constexpr int kItemRole = Qt::UserRole + 2;

}  // namespace com_ctrls_detail

using namespace com_ctrls_detail;

// ---- TImageList

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}
TImageList::~TImageList() = default;

// Sizes below 1 become 1. Pictures added earlier keep the size they have; Add fits later ones to
// the new size.
void TImageList::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// A picture of another size is stretched to the list's without keeping its proportions: 32x16 in a
// 16x16 list is squeezed to half its width. Returns the new picture's index.
int TImageList::Add(const TBitmap& bitmap) {
    TBitmap copy(bitmap);
    if (copy.GetWidth() != width_ || copy.GetHeight() != height_) {
        copy.Impl()->image = copy.Impl()->image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    images_.push_back(copy);
    return int(images_.size()) - 1;
}

// Returns -1 and leaves the list as it was when the file does not load.
int TImageList::AddFromFile(const std::string& path) {
    TBitmap bitmap;
    if (!bitmap.LoadFromFile(path)) return -1;
    return Add(bitmap);
}

const TBitmap& TImageList::GetBitmap(int index) const {
    CheckIndex(index, GetCount());
    return images_[size_t(index)];
}

// Unlike GetBitmap, an index outside the list draws nothing and throws nothing.
void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
    if (index < 0 || index >= GetCount()) return;
    canvas.Draw(x, y, images_[size_t(index)]);
}

// ---- TTabSheet / TPageControl

namespace {
// The cast holds because the constructor attaches a PageTabWidget as the control's widget.
QTabWidget* Tabs(const TPageControl* p) { return static_cast<QTabWidget*>(detail::ControlAccess::Impl(p)->widget.data()); }

// Qt's own Ctrl+Tab passes only disabled tabs by and would open a hidden
// page (a monograph list's serial tab); the page control's turn passes hidden
// ones too and reports the change as the user's.
class PageTabWidget : public QTabWidget {
public:
    explicit PageTabWidget(TPageControl* owner) : owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both are
        // accepted here and both turn backwards below.
        const bool turn = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
                          (event->modifiers() & Qt::ControlModifier);
        if (!turn) {
            QTabWidget::keyPressEvent(event);
            return;
        }
        // One shown page: the key goes on to a page control around this one.
        if (!owner_->OverridesShortCut(vk::Tab, ssCtrl)) {
            event->ignore();
            return;
        }
        detail::Guarded([this, event] {
            owner_->SelectNextPage(event->key() != Qt::Key_Backtab && !(event->modifiers() & Qt::ShiftModifier));
        })();
        // Turning hides the page that held the focus, which can leave no focus widget at all. The
        // tab bar then takes it, so the next Ctrl+Tab still arrives here.
        if (!QApplication::focusWidget()) tabBar()->setFocus();
        event->accept();
    }

private:
    TPageControl* owner_;
};
}  // namespace

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    auto* page = new QWidget;
    impl_->Attach(page);
}

// The caption is kept even without a page control; ChildAdded reads it when the sheet joins one.
void TTabSheet::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (auto* pc = GetPageControl()) pc->SyncTab(this);
}

void TTabSheet::SetTabVisible(bool visible) {
    tabVisible_ = visible;
    if (auto* pc = GetPageControl()) pc->SyncTab(this);
}

TPageControl* TTabSheet::GetPageControl() const { return dynamic_cast<TPageControl*>(GetParent()); }
void TTabSheet::SetPageControl(TPageControl* control) { SetParent(control); }

// Gives -1 without a page control and also while the sheet is not in pages_; SyncTab relies on
// this to skip such a sheet.
int TTabSheet::GetPageIndex() const {
    auto* pc = GetPageControl();
    if (!pc) return -1;
    auto it = std::find(pc->pages_.begin(), pc->pages_.end(), this);
    return it == pc->pages_.end() ? -1 : int(it - pc->pages_.begin());
}

namespace {
// Once a page is chosen the page control is as it was before the empty state:
// the hidden no-page tab goes.
void DropNoPageTab(QTabWidget* tabs, int pageCount, bool& noPageTab, bool& changing, int& current) {
    if (!noPageTab) return;
    noPageTab = false;
    // The caller may already be inside a silent change, so the flag returns to its earlier value
    // and not simply to false.
    const bool wasChanging = changing;
    changing = true;
    // The no-page tab stands right behind the real pages, so its index equals pageCount. removeTab
    // only detaches the widget, hence the delete.
    QWidget* empty = tabs->widget(pageCount);
    tabs->removeTab(pageCount);
    delete empty;
    current = tabs->currentIndex();
    changing = wasChanging;
}
}  // namespace

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    auto* tabs = new PageTabWidget(this);
    impl_->Attach(tabs);
    // Qt has already turned the page when this arrives, so a refusal from OnChanging turns back to
    // current_, the tab shown before. With changing_ set, the signal from turning back ends at the
    // first line: a refused move from page 0 to page 1 returns to 0 and OnChange stays silent.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, detail::Guarded([this](int index) {
        if (changing_) return;
        if (index >= 0 && index < GetPageCount())
            DropNoPageTab(Tabs(this), GetPageCount(), noPageTab_, changing_, current_);
        if (OnChanging) {
            bool allow = true;
            OnChanging(this, allow);
            if (!allow) {
                changing_ = true;
                Tabs(this)->setCurrentIndex(current_);
                changing_ = false;
                return;
            }
        }
        current_ = index;
        if (OnChange) OnChange(this);
    }));
}

void TPageControl::ChildAdded(TControl* child) {
    auto* sheet = dynamic_cast<TTabSheet*>(child);
    if (!sheet) return;
    // Asked before pages_ grows. With two pages the no-page tab is tab 2; after the push
    // GetPageCount() is 3 while the tab is still at 2 until the insertion, so the test would miss
    // it.
    const bool noPage = noPageTab_ && Tabs(this)->currentIndex() == GetPageCount();
    pages_.push_back(sheet);
    // Qt makes the first tab of an empty widget current by itself; under changing_ that is not
    // reported as a page turn.
    changing_ = true;
    // Before the hidden no-page tab, when there is one.
    Tabs(this)->insertTab(int(pages_.size()) - 1, detail::ControlAccess::Impl(sheet)->widget, Q(sheet->GetCaption()));
    // Applies the sheet's visibility too. It needs the sheet in pages_ and its tab inserted, since
    // it finds the tab by page index.
    SyncTab(sheet);
    current_ = Tabs(this)->currentIndex();
    changing_ = false;
    if (noPage) ShowNoPage();
}

// A sheet's place in pages_ is also its tab index, so it is worked out before the erase. Qt may
// choose another current tab as this one goes, and current_ follows without any event.
void TPageControl::ChildRemoved(TControl* child) {
    auto it = std::find(pages_.begin(), pages_.end(), child);
    if (it == pages_.end()) return;
    int index = int(it - pages_.begin());
    pages_.erase(it);
    changing_ = true;
    if (QWidget* w = Tabs(this)->widget(index)) Tabs(this)->removeTab(Tabs(this)->indexOf(w));
    current_ = Tabs(this)->currentIndex();
    changing_ = false;
}

// Pushes caption and visibility to the tab. Hiding the current page makes Qt choose another one,
// and unless changing_ is set that change runs through OnChanging and OnChange like a user's.
void TPageControl::SyncTab(TTabSheet* sheet) {
    int index = sheet->GetPageIndex();
    if (index < 0) return;
    // Qt moves the current tab off the hidden no-page tab; the empty state stays.
    const bool noPage = noPageTab_ && Tabs(this)->currentIndex() == GetPageCount();
    const bool wasChanging = changing_;
    if (noPage) changing_ = true;
    Tabs(this)->setTabText(index, Q(sheet->GetCaption()));
    Tabs(this)->setTabVisible(index, sheet->GetTabVisible());
    changing_ = wasChanging;
    if (noPage && Tabs(this)->currentIndex() != GetPageCount()) ShowNoPage();
}

TTabSheet* TPageControl::GetPage(int index) const {
    CheckIndex(index, GetPageCount());
    return pages_[size_t(index)];
}

TTabSheet* TPageControl::GetActivePage() const {
    int i = GetActivePageIndex();
    return i >= 0 ? pages_[size_t(i)] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page) SetActivePageIndex(page->GetPageIndex());
}

// The hidden no-page tab lies just past the page range and so reads as -1: with three pages it is
// tab 3.
int TPageControl::GetActivePageIndex() const {
    int i = Tabs(this)->currentIndex();
    return i >= 0 && i < GetPageCount() ? i : -1;
}

// Turning the page from here fires neither OnChanging nor OnChange. An index of -1 asks for the
// empty state; others outside the range are ignored.
void TPageControl::SetActivePageIndex(int index) {
    if (index == -1 && GetPageCount() > 0) {
        ShowNoPage();
        return;
    }
    if (index < 0 || index >= GetPageCount()) return;
    DropNoPageTab(Tabs(this), GetPageCount(), noPageTab_, changing_, current_);
    changing_ = true;
    Tabs(this)->setCurrentIndex(index);
    current_ = index;
    changing_ = false;
}

// Shows the control with no page chosen. Qt keeps some tab current as long as there are tabs, so
// an extra empty one, hidden and disabled, is put behind the pages and made current. It is created
// once and stays until DropNoPageTab removes it.
void TPageControl::ShowNoPage() {
    QTabWidget* tabs = Tabs(this);
    changing_ = true;
    if (!noPageTab_) {
        noPageTab_ = true;
        int at = tabs->addTab(new QWidget, QString());
        tabs->setTabVisible(at, false);
        tabs->setTabEnabled(at, false);   // Ctrl+Tab and the arrows pass it by
    }
    tabs->setCurrentIndex(GetPageCount());
    current_ = tabs->currentIndex();
    changing_ = false;
}

// Claims Ctrl+Tab and Ctrl+Shift+Tab, and those only with two or more visible pages. With fewer
// there is nothing to turn to, and PageTabWidget lets the key go on.
bool TPageControl::OverridesShortCut(TKey key, TShiftState shift) const {
    if (key != vk::Tab || (shift != ssCtrl && shift != (ssCtrl | ssShift))) return false;
    int visible = 0;
    for (const auto* page : pages_)
        if (page->GetTabVisible()) ++visible;
    return visible > 1;
}

// Walks the pages as a ring, passing hidden ones, for at most n steps, so it ends even when no
// page is visible.
void TPageControl::SelectNextPage(bool forward) {
    int n = GetPageCount();
    if (n == 0) return;
    int start = std::max(0, GetActivePageIndex());
    for (int step = 1; step <= n; ++step) {
        // C++ keeps the sign in a remainder, so n is added before the second one: backwards from
        // page 0 of 3, -1 % 3 is -1 and (-1 + 3) % 3 is 2.
        int i = ((start + (forward ? step : -step)) % n + n) % n;
        if (pages_[size_t(i)]->GetTabVisible()) {
            // Back at the start means no other page is visible, so no handler is asked or told.
            if (i == start) return;
            if (OnChanging) {
                bool allow = true;
                OnChanging(this, allow);
                if (!allow) return;
            }
            // The setter is silent, so OnChange is called by hand after it, while OnChanging was
            // asked before the page moved.
            SetActivePageIndex(i);
            if (OnChange) OnChange(this);
            return;
        }
    }
}

// ---- TListView

namespace {
// Serves TListView and TTreeView alike, as both attach a QTreeWidget or a class derived from it.
QTreeWidget* Tree(const TControl* c) { return static_cast<QTreeWidget*>(detail::ControlAccess::Impl(c)->widget.data()); }
QTreeWidgetItem* Row(void* handle) { return static_cast<QTreeWidgetItem*>(handle); }
}  // namespace

// Sub-item texts that keep their row up to date: each override changes the strings first and then
// calls Sync, which reads them back. Another way of changing them has to sync as well, or the
// cells go stale.
class TListItem::SubItems : public TStringList {
public:
    explicit SubItems(TListItem* item) : item_(item) {}
    void Put(int i, const std::string& t) override { TStringList::Put(i, t); item_->Sync(); }
    void Insert(int i, const std::string& t, TObject* o) override { TStringList::Insert(i, t, o); item_->Sync(); }
    void Delete(int i) override { TStringList::Delete(i); item_->Sync(); }
    void Clear() override { TStringList::Clear(); item_->Sync(); }

private:
    TListItem* item_;
};

// Makes the row but puts it in no view; TListItems::Insert does that. Item and row know each other
// through handle_ and the pointer under kItemRole.
TListItem::TListItem(TListView* view) : view_(view), subItems_(std::make_unique<SubItems>(this)) {
    auto* row = new QTreeWidgetItem;
    row->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(this)));
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    handle_ = row;
    // Having a check state at all, even Unchecked, is what makes Qt draw a box.
    if (view->checkboxes_) row->setCheckState(0, Qt::Unchecked);
}

TListItem::~TListItem() {
    // The row leaves the view with the item.
    delete Row(handle_);
}

namespace {
// How much wider than its set width a column grows for a text: enough for a
// font wider than the one the lists were drawn for.
constexpr int kColumnGrowthPercent = 150;

// A text's advance in a font. A row's cells are measured again whenever one
// of them is set (each sub-item added syncs the row), and shaping the same
// texts over and over was most of filling a long list.
int TextAdvance(const QFont& font, const QString& text) {
    // The widths hold for one font at a time. A call with another font empties the table, and so
    // does a call that finds 65536 texts in it, which bounds its memory.
    struct TCache {
        QFont Font;
        QHash<QString, int> Widths;
    };
    // Never destroyed: a font must not outlive the application's font cache.
    static TCache& cache = *new TCache;
    constexpr qsizetype kMaxCached = 65536;
    if (cache.Font != font || cache.Widths.size() >= kMaxCached) {
        cache.Font = font;
        cache.Widths.clear();
    }
    const auto found = cache.Widths.constFind(text);
    if (found != cache.Widths.constEnd()) return found.value();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    cache.Widths.insert(text, width);
    return width;
}

// The text's advance plus the style's margin on both sides and 8 pixels; an icon adds its width
// and 4. An advance of 60, a margin of 3 and a 16-pixel icon make 60 + 6 + 8 + 20 = 94. Empty text
// needs 0 and so widens nothing.
int ColumnFitWidth(QTreeWidget* tree, const QString& text, bool icon) {
    if (text.isEmpty()) return 0;
    int width = TextAdvance(tree->font(), text) +
                2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 8;
    if (icon) width += tree->iconSize().width() + 4;
    return width;
}
}  // namespace

// Writes the whole row again from the item, so a setter just stores its value and calls this. The
// tree's signals are blocked because setting a text raises itemChanged, which in column 0 would
// reach OnItemChecked as a tick.
void TListItem::Sync() {
    QTreeWidgetItem* row = Row(handle_);
    QSignalBlocker block(Tree(view_));
    row->setText(0, Q(caption_));
    // Column 0 is the caption, so sub-item i stands in column i + 1. Cells past the last sub-item
    // are emptied, or a deleted one would leave its text behind.
    for (int i = 0; i < subItems_->GetCount(); ++i) row->setText(i + 1, Q(subItems_->Get(i)));
    for (int c = subItems_->GetCount() + 1; c < row->columnCount(); ++c) row->setText(c, QString());
    for (int c = 0; c < view_->GetColumnCount(); ++c)
        row->setTextAlignment(c, QAlign(view_->columns_[size_t(c)].Alignment));
    row->setIcon(0, IconOf(view_->images_, imageIndex_));
    // A cell a little wider than its column (a wider font than the lists
    // were drawn for) widens it; a text far longer (a long title) is cut.
    QTreeWidget* tree = Tree(view_);
    const QFontMetrics metrics(tree->font());
    for (int c = 0; c < view_->GetColumnCount(); ++c) {
        // The limit is 150 percent of the set width: at 100, a need of 130 widens the column and
        // 151 does not. Comparing with the present width means a shorter text does not narrow it
        // again, and a column set to 0 stays as it is.
        const int set = view_->columns_[size_t(c)].Width;
        const int needed = ColumnFitWidth(tree, row->text(c), c == 0 && !row->icon(0).isNull());
        if (set > 0 && needed > tree->columnWidth(c) && needed * 100 <= set * kColumnGrowthPercent)
            tree->setColumnWidth(c, needed);
    }
}

void TListItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    Sync();
}

TStrings& TListItem::GetSubItems() { return *subItems_; }

bool TListItem::GetChecked() const { return Row(handle_)->checkState(0) == Qt::Checked; }

// With itemChanged blocked, a tick set from here does not reach OnItemChecked.
void TListItem::SetChecked(bool checked) {
    QSignalBlocker block(Tree(view_));
    Row(handle_)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool TListItem::GetSelected() const { return Row(handle_)->isSelected(); }

void TListItem::SetSelected(bool selected) {
    QTreeWidget* tree = Tree(view_);
    // In single selection the row also becomes the current one, where TListView::GetSelected looks
    // first. In multiple selection just this row's mark changes and the others keep theirs.
    if (selected && !view_->multiSelect_) {
        tree->setCurrentItem(Row(handle_));
    } else {
        Row(handle_)->setSelected(selected);
    }
}

void TListItem::SetImageIndex(int index) {
    imageIndex_ = index;
    Sync();
}

// The Qt row is not told of this value; the repaint gives OnDrawReportItem the chance to show it.
void TListItem::SetStateIndex(int index) {
    stateIndex_ = index;
    view_->InvalidateRows();
}

int TListItem::GetSubItemImage(int subItem) const {
    return subItem >= 0 && size_t(subItem) < subItemImages_.size() ? subItemImages_[size_t(subItem)] : -1;
}

// Grows the table up to the sub-item and fills the gap with -1: setting 5 for sub-item 2 in an
// empty table gives -1, -1, 5. Negative sub-items are ignored.
void TListItem::SetSubItemImage(int subItem, int index) {
    if (subItem < 0) return;
    if (size_t(subItem) >= subItemImages_.size()) subItemImages_.resize(size_t(subItem) + 1, -1);
    subItemImages_[size_t(subItem)] = index;
    view_->InvalidateRows();
}

// Searches from the top, so asking every item of a long list for its index grows with the square
// of the rows.
int TListItem::GetIndex() const { return view_->items_->IndexOf(this); }

void TListItem::MakeVisible() { Tree(view_)->scrollToItem(Row(handle_)); }

TListItem* TListItems::Add() { return Insert(GetCount()); }

// An index equal to GetCount() is allowed and appends. Row and item go to the same position in the
// tree and in items_, which keeps both orders equal, and Sync fills the cells once both are in
// place.
TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    auto item = std::unique_ptr<TListItem>(new TListItem(view_));
    TListItem* raw = item.get();
    QSignalBlocker block(Tree(view_));
    Tree(view_)->insertTopLevelItem(index, Row(raw->handle_));
    items_.insert(items_.begin() + index, std::move(item));
    raw->Sync();
    return raw;
}

void TListItems::Delete(int index) {
    CheckIndex(index, GetCount());
    QTreeWidget* tree = Tree(view_);
    QSignalBlocker block(tree);
    QTreeWidgetItem* row = Row(items_[size_t(index)]->handle_);
    // Read before the erase, which frees the item and its row together.
    bool wasCurrent = row->isSelected() || tree->currentItem() == row;
    items_.erase(items_.begin() + index);
    // The system leaves no selection behind a deleted selected row.
    if (wasCurrent) tree->selectionModel()->clear();
}

void TListItems::Clear() {
    QSignalBlocker block(Tree(view_));
    // The rows leave the view at once; each item then frees a row that is
    // in no view (one by one from the top grows with the square of the rows).
    Tree(view_)->invisibleRootItem()->takeChildren();
    items_.clear();
}

// The list keeps ownership; the pointer is dead after a Delete of that item or a Clear.
TListItem* TListItems::GetItem(int index) const {
    CheckIndex(index, GetCount());
    return items_[size_t(index)].get();
}

int TListItems::IndexOf(const TListItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return int(i);
    return -1;
}

// Holds back painting alone; rows are still added and synced at once. Nothing counts the calls, so
// in nested pairs the first EndUpdate turns painting on again.
void TListItems::BeginUpdate() { Tree(view_)->setUpdatesEnabled(false); }
void TListItems::EndUpdate() { Tree(view_)->setUpdatesEnabled(true); }

namespace {
// Hands whole report rows to OnDrawReportItem when it is assigned.
class ListTree : public QTreeWidget {
public:
    explicit ListTree(TListView* view) : view_(view) {}
    // The item pointer is stored in column 0 alone, so an index in another column is moved there
    // first.
    TListItem* ItemOf(const QModelIndex& index) const {
        QTreeWidgetItem* row = itemFromIndex(index.siblingAtColumn(0));
        return row ? static_cast<TListItem*>(row->data(0, kItemRole).value<void*>()) : nullptr;
    }

protected:
    // Without a handler, or for a row without an item, the tree paints as usual. Otherwise nothing
    // of Qt's own row is drawn, and the handler has the whole row to fill.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        TListItem* item = ItemOf(index);
        if (!view_->OnDrawReportItem || !item) {
            QTreeWidget::drawRow(painter, option, index);
            return;
        }
        QModelIndex first = index.siblingAtColumn(0);
        TListItemDrawState state;
        state.Selected = selectionModel()->isSelected(first);
        state.Focused = currentIndex().isValid() && currentIndex().row() == first.row();
        state.ListFocused = hasFocus();
        state.Enabled = isEnabled();
        // The columns' left edge (column 0 is the rightmost one right to left).
        int left = header()->sectionViewportPosition(0);
        for (int c = 1; c < header()->count(); ++c) left = std::min(left, header()->sectionViewportPosition(c));
        // Spans all columns, including what is scrolled out of sight: columns of 100 and 80
        // scrolled by 40 give a left edge of -40 and a width of 180.
        TRect rect = Bounds(left, option.rect.y(), header()->length(), option.rect.height());
        painter->save();
        auto canvas = detail::MakeCanvas(painter, view_->GetFont());
        // Qt's paint code is not made for exceptions passing through it, so they end here, and the
        // painter is still restored.
        try {
            view_->OnDrawReportItem(view_, item, *canvas, rect, state);
        } catch (const std::exception& e) {
            detail::ReportException(e);
        }
        // The canvas draws with Qt's painter, so it goes before restore() brings back the state
        // that the rest of the painting expects.
        canvas.reset();
        painter->restore();
    }

private:
    TListView* view_;
};

// A row height above 0 replaces the one Qt works out, and 0 keeps it. As the list has uniform row
// heights, the answer for one row serves for the others.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(TListView* view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (view_->GetRowHeight() > 0) size.setHeight(view_->GetRowHeight());
        return size;
    }

private:
    TListView* view_;
};
}  // namespace

TListView::TListView(TComponent* owner) : TControl(owner), items_(new TListItems(this)) {
    auto* tree = new ListTree(this);
    tree->setItemDelegate(new RowHeightDelegate(this, tree));
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectItems);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setColumnCount(0);
    tree->header()->setSectionsClickable(true);
    tree->header()->setStretchLastSection(false);
    impl_->Attach(tree, tree->viewport(), tree);
    // A move is told in two calls: first the row left, with false, then the row entered, with
    // true. Either may be missing, as when the first row is chosen and there was none before.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (!OnSelectItem) return;
                         if (TListItem* b = FromHandle(before)) OnSelectItem(this, b, false);
                         if (TListItem* n = FromHandle(now)) OnSelectItem(this, n, true);
                     });
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, detail::Guarded([this] {
        if (OnSelectionChange) OnSelectionChange(this);
    }));
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, detail::Guarded([this] { Click(); }));
    // itemChanged stands for any change to a cell, so it counts as a tick in column 0 of a list
    // with check boxes alone. Code that writes texts or icons has to block the tree's signals, as
    // Sync does.
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, detail::Guarded([this](QTreeWidgetItem* row, int column) {
        if (column == 0 && checkboxes_ && OnItemChecked)
            if (TListItem* item = FromHandle(row)) OnItemChecked(this, item);
    }));
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, detail::Guarded([this](int column) {
        if (OnColumnClick) OnColumnClick(this, column);
    }));
}

// The items go while the tree still exists, and each deletes its own row. A tree destroyed first
// would delete the rows itself and leave the items with dangling handles. The block keeps handlers
// from running on a half-cleared list.
TListView::~TListView() {
    QSignalBlocker block(Tree(this));
    items_.reset();
}

// Handles come straight from Qt, which gives null where there is no row; that becomes a null item.
TListItem* TListView::FromHandle(void* handle) const {
    if (!handle) return nullptr;
    return static_cast<TListItem*>(Row(handle)->data(0, kItemRole).value<void*>());
}

TListColumn& TListView::GetColumn(int index) {
    CheckIndex(index, GetColumnCount());
    return columns_[size_t(index)];
}

// Syncs the rows already in the list, so adding the columns before the rows is cheaper.
TListColumn& TListView::AddColumn(const std::string& caption, int width, TAlignment alignment) {
    columns_.push_back(TListColumn{caption, width, alignment});
    UpdateColumns();
    return columns_.back();
}

void TListView::ClearColumns() {
    columns_.clear();
    UpdateColumns();
}

// Sets the widths anew, which drops any growth from earlier texts, then widens for the header
// captions by the same 150 percent limit. Syncing the rows at the end fits their cells to the new
// columns and lets long texts widen them again.
void TListView::UpdateColumns() {
    QTreeWidget* tree = Tree(this);
    tree->setColumnCount(int(columns_.size()));
    QStringList labels;
    for (const auto& c : columns_) labels << Q(c.Caption);
    tree->setHeaderLabels(labels);
    for (int i = 0; i < GetColumnCount(); ++i) {
        tree->setColumnWidth(i, columns_[size_t(i)].Width);
        tree->headerItem()->setTextAlignment(i, QAlign(columns_[size_t(i)].Alignment));
    }
    for (int i = 0; i < GetColumnCount(); ++i) {
        const int set = columns_[size_t(i)].Width;
        const int needed = ColumnFitWidth(tree, tree->headerItem()->text(i), false);
        if (set > 0 && needed > set && needed * 100 <= set * kColumnGrowthPercent) tree->setColumnWidth(i, needed);
    }
    for (auto& item : items_->items_) item->Sync();
}

// The current row wins if it is selected, otherwise the first selected one from the top. With rows
// 2 and 5 selected, current row 5 gives row 5, while an unselected current row 3 gives row 2.
TListItem* TListView::GetSelected() const {
    QTreeWidget* tree = Tree(this);
    if (TListItem* current = FromHandle(tree->currentItem()); current && current->GetSelected()) return current;
    for (auto& item : items_->items_)
        if (item->GetSelected()) return item.get();
    return nullptr;
}

// Null clears the selection but leaves the current row where it is, which is why GetSelected tests
// the current row's mark as well. Signals are not blocked, so the selection handlers hear of
// changes made here.
void TListView::SetSelected(TListItem* item) {
    QTreeWidget* tree = Tree(this);
    if (!item) {
        tree->clearSelection();
        return;
    }
    if (multiSelect_) tree->clearSelection();
    tree->setCurrentItem(Row(item->handle_));
    Row(item->handle_)->setSelected(true);
}

int TListView::GetItemIndex() const {
    TListItem* s = GetSelected();
    return s ? s->GetIndex() : -1;
}

// An index outside the list, -1 included, clears the selection instead of throwing.
void TListView::SetItemIndex(int index) {
    if (index < 0 || index >= items_->GetCount()) SetSelected(nullptr);
    else SetSelected(items_->GetItem(index));
}

int TListView::GetSelCount() const { return int(Tree(this)->selectedItems().size()); }

TListItem* TListView::GetItemFocused() const { return FromHandle(Tree(this)->currentItem()); }

void TListView::SetRowSelect(bool rowSelect) {
    rowSelect_ = rowSelect;
    Tree(this)->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Each call starts afresh: turning the boxes on unticks the existing rows, and turning them off
// takes away the check state, without which Qt draws no box.
void TListView::SetCheckboxes(bool checkboxes) {
    checkboxes_ = checkboxes;
    QSignalBlocker block(Tree(this));
    for (auto& item : items_->items_) {
        if (checkboxes) Row(item->handle_)->setCheckState(0, Qt::Unchecked);
        else Row(item->handle_)->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void TListView::SetMultiSelect(bool multi) {
    multiSelect_ = multi;
    Tree(this)->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListView::SetGridLines(bool lines) {
    // A rule for the items drops the style's selection colours: the selected
    // row names them again, or its text is drawn white on white.
    Tree(this)->setStyleSheet(lines ? "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
                                      "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"
                                    : "");
}

void TListView::SetShowColumnHeaders(bool show) { Tree(this)->setHeaderHidden(!show); }

// Heights already measured would otherwise stay in use, so the rows are laid out again and the
// delegate is asked anew. A height of 0 or less goes back to Qt's own.
void TListView::SetRowHeight(int height) {
    rowHeight_ = std::max(0, height);
    QTreeWidget* tree = Tree(this);
    tree->setItemDelegate(tree->itemDelegate());
    tree->doItemsLayout();
    tree->viewport()->update();
}

void TListView::InvalidateRows() { Tree(this)->viewport()->update(); }

// Takes viewport coordinates, the same that GetItemRect returns: the header is not counted, and
// scrolling changes which row a point meets.
TListItem* TListView::GetItemAt(int x, int y) const { return FromHandle(Tree(this)->itemAt(x, y)); }

TRect TListView::GetItemRect(const TListItem* item) const {
    if (!item) return {};
    QRect r = Tree(this)->visualItemRect(Row(item->handle_));
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

// Sorts the items first and then rebuilds the rows in that order. A result below 0 puts the first
// item before the second; on 0 the stable sort keeps their earlier order, so sorting by name and
// then by date leaves equal dates in name order. Blocked signals keep the rebuild from looking
// like a change of selection.
void TListView::CustomSort(const std::function<int(const TListItem*, const TListItem*)>& compare) {
    auto& items = items_->items_;
    std::stable_sort(items.begin(), items.end(),
                     [&](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
                         return compare(a.get(), b.get()) < 0;
                     });
    QTreeWidget* tree = Tree(this);
    QSignalBlocker block(tree);
    // Looked up before the rows leave the tree, since a row outside it no longer counts as
    // selected.
    TListItem* selected = GetSelected();
    // All rows out and back at once: taking them one by one from the top
    // costs a model update per row and grows with the square of the rows.
    tree->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (auto& item : items) rows.append(Row(item->handle_));
    tree->addTopLevelItems(rows);
    if (selected) tree->setCurrentItem(Row(selected->handle_));
}

// ---- TTreeView

TTreeNode::TTreeNode(TTreeView* view, TTreeNode* parent) : view_(view), parent_(parent) {
    // The row belongs to no tree until TTreeNodes::AddChild hangs it under its parent's row or at
    // the top.
    auto* row = new QTreeWidgetItem;
    row->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(this)));
    handle_ = row;
}

TTreeNode::~TTreeNode() {
    // Children go first: deleting a Qt row also deletes the rows below it, and the child nodes
    // would then delete theirs a second time.
    children_.clear();
    delete Row(handle_);
}

void TTreeNode::SetText(const std::string& text) {
    text_ = text;
    Row(handle_)->setText(0, Q(text));
}

void TTreeNode::SetImageIndex(int index) {
    imageIndex_ = index;
    Row(handle_)->setIcon(0, IconOf(view_->images_, index));
}

TTreeNode* TTreeNode::GetItem(int index) const {
    CheckIndex(index, GetCount());
    return children_[size_t(index)].get();
}

int TTreeNode::GetIndex() const {
    // A top node has no parent, so its siblings are the view's roots_.
    const auto& siblings = parent_ ? parent_->children_ : view_->nodes_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return int(i);
    return -1;
}

// Counts the ancestors: a root is at level 0, its children at level 1.
int TTreeNode::GetLevel() const {
    int level = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

bool TTreeNode::GetExpanded() const { return Row(handle_)->isExpanded(); }
void TTreeNode::SetExpanded(bool expanded) { Row(handle_)->setExpanded(expanded); }
// Selected means current here, so at most one node of the tree is.
bool TTreeNode::GetSelected() const { return Tree(view_)->currentItem() == Row(handle_); }

void TTreeNode::SetSelected(bool selected) {
    if (selected) Tree(view_)->setCurrentItem(Row(handle_));
    else if (GetSelected()) Tree(view_)->setCurrentItem(nullptr);
}

void TTreeNode::DeleteChildren() { children_.clear(); }

// The siblings' list owns the node, so erasing it there destroys this object and everything below
// it. No member may be touched after the erase, and the caller's pointer is dead on return.
void TTreeNode::Delete() {
    auto& siblings = parent_ ? parent_->children_ : view_->nodes_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    if (it != siblings.end()) siblings.erase(it);   // frees this
}

// Row and node are both appended under the same parent, so a node's index matches its row's place.
// A null parent makes a root.
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(view_, parent));
    TTreeNode* raw = node.get();
    raw->SetText(text);
    if (parent) {
        Row(parent->handle_)->addChild(Row(raw->handle_));
        parent->children_.push_back(std::move(node));
    } else {
        Tree(view_)->addTopLevelItem(Row(raw->handle_));
        roots_.push_back(std::move(node));
    }
    return raw;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
    TTreeNode* node = AddChild(parent, text);
    node->SetData(data);
    return node;
}

// Appends at the end of the sibling's level, not right behind the sibling; without one the node
// becomes a root.
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    return AddChild(sibling ? sibling->parent_ : nullptr, text);
}

// Unblocked, Qt would move the current row on as the roots go, and OnChange would hear of rows
// about to vanish. Instead one call with null says that nothing is selected, even if the tree was
// empty before.
void TTreeNodes::Clear() {
    QSignalBlocker block(Tree(view_));
    roots_.clear();
    if (view_->OnChange) view_->OnChange(view_, nullptr);
}

namespace {
// Counts the node itself and all below it: a node with two children, one of which has a child of
// its own, gives 4.
int CountNodes(const TTreeNode* node) {
    int n = 1;
    for (int i = 0; i < node->GetCount(); ++i) n += CountNodes(node->GetItem(i));
    return n;
}
}  // namespace

// Covers all levels and walks the whole tree on each call, so it is better asked once before a
// loop than at every turn.
int TTreeNodes::GetCount() const {
    int n = 0;
    for (auto& r : roots_) n += CountNodes(r.get());
    return n;
}

TTreeNode* TTreeNodes::GetRoot(int index) const {
    CheckIndex(index, GetRootCount());
    return roots_[size_t(index)].get();
}

void TTreeNodes::BeginUpdate() { Tree(view_)->setUpdatesEnabled(false); }
void TTreeNodes::EndUpdate() { Tree(view_)->setUpdatesEnabled(true); }

TTreeView::TTreeView(TComponent* owner) : TControl(owner), nodes_(new TTreeNodes(this)) {
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    impl_->Attach(tree, tree->viewport(), tree);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, detail::Guarded([this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        if (OnChange) OnChange(this, FromHandle(now));
    }));
    // The signal comes after the branch has opened, so a refusal folds it again. The block keeps
    // that fold from raising itemCollapsed and asking OnCollapsing in turn; the collapse handler
    // below works the same way round.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, detail::Guarded([this](QTreeWidgetItem* row) {
        if (!OnExpanding) return;
        bool allow = true;
        OnExpanding(this, FromHandle(row), allow);
        if (!allow) {
            QSignalBlocker block(Tree(this));
            row->setExpanded(false);
        }
    }));
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, detail::Guarded([this](QTreeWidgetItem* row) {
        if (!OnCollapsing) return;
        bool allow = true;
        OnCollapsing(this, FromHandle(row), allow);
        if (!allow) {
            QSignalBlocker block(Tree(this));
            row->setExpanded(true);
        }
    }));
}

// As in TListView, the nodes delete their rows while the tree is still there to let go of them,
// and no handler hears of it.
TTreeView::~TTreeView() {
    QSignalBlocker block(Tree(this));
    nodes_.reset();
}

TTreeNode* TTreeView::FromHandle(void* handle) const {
    if (!handle) return nullptr;
    return static_cast<TTreeNode*>(Row(handle)->data(0, kItemRole).value<void*>());
}

TTreeNode* TTreeView::GetSelected() const { return FromHandle(Tree(this)->currentItem()); }

// Null leaves the tree without a current row, and GetSelected then returns null. OnChange fires
// when the current row really changes.
void TTreeView::SetSelected(TTreeNode* node) {
    Tree(this)->setCurrentItem(node ? Row(node->handle_) : nullptr);
}

void TTreeView::FullExpand() { Tree(this)->expandAll(); }
void TTreeView::FullCollapse() { Tree(this)->collapseAll(); }
TTreeNode* TTreeView::GetNodeAt(int x, int y) const { return FromHandle(Tree(this)->itemAt(x, y)); }

}  // namespace halvex::ui
