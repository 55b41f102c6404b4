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
using namespace com_ctrls_detail;

// ---- TStatusBar

namespace {
QStatusBar* Bar(const TControl* c) { return static_cast<QStatusBar*>(detail::ControlAccess::Impl(c)->widget.data()); }

// A panel; owner-drawn ones are painted by the status bar's OnDrawPanel.
class StatusPanelLabel : public QLabel {
public:
    StatusPanelLabel(TStatusBar* bar) : bar_(bar) {}
    int index = 0;
    bool ownerDraw = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!ownerDraw || !bar_->OnDrawPanel) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        auto canvas = detail::MakeCanvas(&painter, bar_->GetFont());
        try {
            bar_->OnDrawPanel(bar_, index, *canvas, TRect{0, 0, width(), height()});
        } catch (const std::exception& e) {
            detail::ReportException(e);
        }
    }

private:
    TStatusBar* bar_;
};
}  // namespace

TStatusBar::TStatusBar(TComponent* owner) : TControl(owner) {
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(false);
    bar->setProperty("halvexDock", "bottom");
    impl_->Attach(bar);
}

TStatusBar::~TStatusBar() = default;

TStatusPanel& TStatusBar::GetPanel(int index) {
    CheckIndex(index, GetPanelCount());
    return panels_[size_t(index)];
}

TStatusPanel& TStatusBar::AddPanel(const std::string& text, int width) {
    panels_.push_back(TStatusPanel{text, width, TAlignment::taLeftJustify});
    UpdatePanels();
    return panels_.back();
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
    GetPanel(index).Text = text;
    UpdatePanels();
}

void TStatusBar::UpdatePanels() {
    QStatusBar* bar = Bar(this);
    auto labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    while (labels.size() > qsizetype(panels_.size())) {
        bar->removeWidget(labels.back());
        delete labels.back();
        labels.pop_back();
    }
    while (labels.size() < qsizetype(panels_.size())) {
        auto* label = new StatusPanelLabel(this);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        bar->addWidget(label, 0);
        labels.push_back(label);
    }
    for (size_t i = 0; i < panels_.size(); ++i) {
        QLabel* label = labels[qsizetype(i)];
        if (auto* panel = dynamic_cast<StatusPanelLabel*>(label)) {
            panel->index = int(i);
            panel->ownerDraw = panels_[i].Style == TStatusPanelStyle::psOwnerDraw;
            panel->update();
        }
        label->setText(Q(panels_[i].Text));
        label->setAlignment(QAlign(panels_[i].Alignment));
        bool last = i + 1 == panels_.size();
        label->setMinimumWidth(last ? 0 : panels_[i].Width);
        label->setMaximumWidth(last ? QWIDGETSIZE_MAX : panels_[i].Width);
        bar->removeWidget(label);
        bar->addWidget(label, last ? 1 : 0);
        label->setVisible(!simple_);
    }
    if (simple_) bar->showMessage(Q(simpleText_));
    else bar->clearMessage();
}

void TStatusBar::InvalidatePanels() {
    for (QLabel* label : Bar(this)->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) label->update();
}

void TStatusBar::SetSimplePanel(bool simple) {
    simple_ = simple;
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    UpdatePanels();
}

// ---- TToolBar / TToolButton

namespace {
QToolButton* ToolButton(const TControl* c) { return static_cast<QToolButton*>(detail::ControlAccess::Impl(c)->widget.data()); }
}  // namespace

TToolButton::TToolButton(TComponent* owner) : TControl(owner) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    impl_->Attach(button);
    QObject::connect(button, &QToolButton::clicked, button, detail::Guarded([this] { Click(); }));
}

std::string TToolButton::GetCaption() const { return S(ToolButton(this)->property("halvexCaption").toString()); }

// A tool button shows its caption without the accelerator: the actions it
// runs carry menu captions ("Check &Out..."), whose letters would take the
// menu bar's Alt keys (Alt+O for Options) away from it.
void TToolButton::SetCaption(const std::string& caption) {
    QToolButton* b = ToolButton(this);
    b->setProperty("halvexCaption", Q(caption));
    // A literal "&" stays one on the button: Qt reads a single one as a marker.
    b->setText(Q(StripHotkey(caption)).replace('&', "&&"));
}

void TToolButton::SetStyle(TToolButtonStyle style) {
    style_ = style;
    QToolButton* b = ToolButton(this);
    b->setCheckable(style == TToolButtonStyle::tbsCheck);
    if (style == TToolButtonStyle::tbsSeparator || style == TToolButtonStyle::tbsDivider) {
        b->setEnabled(false);
        b->setText(QString());
        b->setFixedWidth(8);
    }
}

bool TToolButton::GetDown() const { return ToolButton(this)->isChecked(); }

void TToolButton::SetDown(bool down) {
    QToolButton* b = ToolButton(this);
    if (down) b->setCheckable(true);
    QSignalBlocker block(b);
    b->setChecked(down);
}

void TToolButton::SetImageIndex(int index) {
    imageIndex_ = index;
    auto* bar = dynamic_cast<TToolBar*>(GetParent());
    QToolButton* b = ToolButton(this);
    QIcon icon = IconOf(bar ? bar->images_ : nullptr, index);
    b->setIcon(icon);
    bool captions = bar && bar->showCaptions_;
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                          : captions    ? Qt::ToolButtonTextUnderIcon
                                        : Qt::ToolButtonIconOnly);
}

void TToolButton::ActionChanged() {
    TControl::ActionChanged();
    if (auto* a = dynamic_cast<TAction*>(GetAction())) {
        if (a->GetImageIndex() >= 0) SetImageIndex(a->GetImageIndex());
        if (ToolButton(this)->isCheckable() || a->GetChecked()) SetDown(a->GetChecked());
    }
}

void TToolButton::Click() {
    if (style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider) return;
    TControl::Click();
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    auto* bar = new QToolBar;
    bar->setMovable(false);
    bar->setProperty("halvexDock", "top");
    impl_->Attach(bar);
}

void TToolBar::SetImages(TImageList* images) {
    images_ = images;
    for (int i = 0; i < GetButtonCount(); ++i) GetButton(i)->SetImageIndex(GetButton(i)->GetImageIndex());
}

void TToolBar::SetShowCaptions(bool show) {
    showCaptions_ = show;
    SetImages(images_);
}

int TToolBar::GetButtonCount() const {
    int n = 0;
    for (int i = 0; i < GetControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(GetControl(i))) ++n;
    return n;
}

TToolButton* TToolBar::GetButton(int index) const {
    int n = 0;
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(GetControl(i)))
            if (n++ == index) return b;
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TToolBar::ChildAdded(TControl* child) {
    auto* bar = static_cast<QToolBar*>(impl_->widget.data());
    QWidget* w = detail::ControlAccess::Impl(child)->widget;
    auto* button = dynamic_cast<TToolButton*>(child);
    if (button && (button->GetStyle() == TToolButtonStyle::tbsSeparator || button->GetStyle() == TToolButtonStyle::tbsDivider)) {
        bar->addSeparator();
        w->hide();
        return;
    }
    QAction* action = bar->addWidget(w);
    action->setVisible(child->GetVisible());
    if (button) button->SetImageIndex(button->GetImageIndex());
}

void TToolBar::ChildRemoved(TControl*) {}

// ---- THeaderControl

namespace {
QHeaderView* Header(const TControl* c) { return static_cast<QHeaderView*>(detail::ControlAccess::Impl(c)->widget.data()); }
}  // namespace

THeaderControl::THeaderControl(TComponent* owner) : TControl(owner) {
    auto* header = new QHeaderView(Qt::Horizontal);
    auto* model = new QStandardItemModel(header);
    header->setModel(model);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setFocusPolicy(Qt::NoFocus);
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->setFixedHeight(header->fontMetrics().height() + 8);
    impl_->Attach(header, header->viewport(), header);
    QObject::connect(header, &QHeaderView::sectionClicked, header, detail::Guarded([this](int section) {
        if (OnSectionClick) OnSectionClick(this, section);
    }));
    QObject::connect(header, &QHeaderView::sectionResized, header, detail::Guarded([this](int section, int, int size) {
        if (updating_ || section < 0 || section >= GetSectionCount()) return;
        THeaderSection& s = sections_[size_t(section)];
        int clamped = std::clamp(size, s.MinWidth, std::max(s.MinWidth, s.MaxWidth));
        s.Width = clamped;
        if (clamped != size) {
            updating_ = true;
            Header(this)->resizeSection(section, clamped);
            updating_ = false;
        }
        if (OnSectionResize) OnSectionResize(this, section);
    }));
}

THeaderControl::~THeaderControl() = default;

THeaderSection& THeaderControl::GetSection(int index) {
    CheckIndex(index, GetSectionCount());
    return sections_[size_t(index)];
}

THeaderSection& THeaderControl::AddSection(const std::string& text, int width) {
    THeaderSection section;
    section.Text = text;
    section.Width = width;
    sections_.push_back(section);
    UpdateSections();
    return sections_.back();
}

void THeaderControl::ClearSections() {
    sections_.clear();
    UpdateSections();
}

void THeaderControl::UpdateSections() {
    QHeaderView* header = Header(this);
    auto* model = static_cast<QStandardItemModel*>(header->model());
    updating_ = true;
    model->setColumnCount(GetSectionCount());
    for (int i = 0; i < GetSectionCount(); ++i) {
        const THeaderSection& s = sections_[size_t(i)];
        model->setHeaderData(i, Qt::Horizontal, Q(s.Text));
        model->setHeaderData(i, Qt::Horizontal, int(QAlign(s.Alignment)), Qt::TextAlignmentRole);
        header->resizeSection(i, s.Width);
    }
    updating_ = false;
}

int THeaderControl::GetSectionLeft(int index) const {
    CheckIndex(index, GetSectionCount());
    return Header(this)->sectionViewportPosition(index);
}

// ---- TSplitter / TScrollBox

TSplitter::TSplitter(TComponent* owner) : TWinControl(owner) {
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    impl_->Attach(splitter);
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, detail::Guarded([this] {
        if (OnMoved) OnMoved(this);
    }));
}

void TSplitter::SetOrientation(TSplitterOrientation orientation) {
    static_cast<QSplitter*>(impl_->widget.data())
        ->setOrientation(orientation == TSplitterOrientation::soHorizontal ? Qt::Horizontal : Qt::Vertical);
}

std::vector<int> TSplitter::GetSizes() const {
    std::vector<int> sizes;
    for (int s : static_cast<QSplitter*>(impl_->widget.data())->sizes()) sizes.push_back(s);
    return sizes;
}

void TSplitter::SetSizes(const std::vector<int>& sizes) {
    QList<int> list;
    for (int s : sizes) list << s;
    static_cast<QSplitter*>(impl_->widget.data())->setSizes(list);
}

void TSplitter::ChildAdded(TControl* child) {
    static_cast<QSplitter*>(impl_->widget.data())->addWidget(detail::ControlAccess::Impl(child)->widget);
}

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
    auto* area = new QScrollArea;
    auto* inner = new QWidget;
    area->setWidget(inner);
    area->setWidgetResizable(true);
    impl_->Attach(area, inner, area);
}

void TScrollBox::ScrollInView(TControl* control) {
    if (!control) return;
    static_cast<QScrollArea*>(impl_->widget.data())->ensureWidgetVisible(detail::ControlAccess::Impl(control)->widget);
}

}  // namespace halvex::ui
