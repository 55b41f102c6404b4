/*
 * Shows a tree of heap-allocated nodes in a QTreeView through a Qt item model whose indexes carry
 * raw node pointers. Nodes are owned by their parent's child list or by the root list, and each
 * stores its own row number, which has to match its position whenever the view asks. Texts, image
 * numbers and cell styles are pulled from event handlers into the node once and painted from
 * there, so a change in the underlying data shows up after a refetch. Children are created at
 * first expansion. In-place editing runs either a plain editor control or an edit link, and both
 * end in one shared routine.
 */
#include "platform/ui/string_tree.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QTimer>
#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <map>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

// Throws for a bad index instead of returning null. Only children already created count, so a node
// that merely promises children has none here.
TVirtualNode* TVirtualNode::Child(int i) const {
    if (i < 0 || i >= ChildCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return children[size_t(i)].get();
}

namespace detail {

// Return and Esc end an in-place edit; so does leaving the editor.
class EditFilter : public QObject {
public:
    explicit EditFilter(TStringTree* tree) : tree_(tree) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                tree_->EndEditNode();
                // Returning true swallows the key, so the editor never sees the Return or Esc that
                // closed it.
                return true;
            }
            if (key == Qt::Key_Escape) {
                tree_->CancelEditNode();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A popup, such as the editor's context menu, or a switch to another window takes the
            // focus only for a while, so neither ends the edit. In the other cases the end is
            // queued, because FinishEdit hides and reparents the very widget that is still
            // handling this event.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, tree_->Impl()->widget, Guarded([tree = tree_] { tree->EndEditNode(); }));
        }
        // The focus event is passed on even when it ends the edit, so the editor can do its own
        // focus-out work.
        return false;
    }

private:
    TStringTree* tree_;
};

// An edit link's editor: Esc cancels; every other key is the link's.
class LinkEditFilter : public QObject {
public:
    explicit LinkEditFilter(TStringTree* tree) : tree_(tree) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            tree_->CancelEditNode();
            return true;
        }
        return false;
    }

private:
    TStringTree* tree_;
};

// Adapts the node tree to Qt. It owns no nodes: it reads the tree's root list and each node's
// children directly, so every change to those lists has to be wrapped in the matching Begin and
// End calls below. The two key filters live here so that they last as long as the model.
class StringTreeModel : public QAbstractItemModel {
public:
    explicit StringTreeModel(TStringTree* tree) : filter(tree), linkFilter(tree), tree_(tree) {}
    EditFilter filter;
    LinkEditFilter linkFilter;

    // Trusts node->index as the row, so the lists must be renumbered before an index is built
    // after a removal or a sort. A null node gives the invalid index, which Qt reads as the
    // invisible root; that is how root nodes report their parent.
    QModelIndex IndexOf(const TVirtualNode* node, int column = 0) const {
        if (!node) return {};
        return createIndex(node->index, column, const_cast<TVirtualNode*>(node));
    }
    static TVirtualNode* NodeOf(const QModelIndex& index) {
        return index.isValid() ? static_cast<TVirtualNode*>(index.internalPointer()) : nullptr;
    }
    // An invalid parent stands for the root level, so both levels are served by the same code.
    const std::vector<std::unique_ptr<TVirtualNode>>& List(const QModelIndex& parent) const {
        TVirtualNode* p = NodeOf(parent);
        return p ? p->children : tree_->roots_;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        // Only column 0 carries children, as Qt's tree models do by convention; rowCount and
        // hasChildren apply the same rule.
        if (parent.isValid() && parent.column() != 0) return {};
        const auto& list = List(parent);
        if (row < 0 || row >= int(list.size()) || column < 0 || column >= columnCount({})) return {};
        return createIndex(row, column, list[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override {
        TVirtualNode* node = NodeOf(child);
        return node ? IndexOf(node->Parent) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid() && parent.column() != 0) return 0;
        return int(List(parent).size());
    }
    // A tree with no columns defined still shows one, so it can serve as a plain list of texts.
    int columnCount(const QModelIndex&) const override { return std::max(1, tree_->GetColumnCount()); }
    bool hasChildren(const QModelIndex& parent) const override {
        TVirtualNode* node = NodeOf(parent);
        if (!node) return !tree_->roots_.empty();
        if (parent.column() != 0) return false;
        // Before the children exist, the answer is the promise made in OnInitNode. That lets the
        // view draw an expander without creating anything; once the children are initialized, the
        // real list decides.
        return node->childrenInitialized ? !node->children.empty() : node->hasChildren;
    }
    // Answers from what FetchTexts stored in the node and calls no event handler, so painting
    // stays cheap and handlers are not run in the middle of it.
    QVariant data(const QModelIndex& index, int role) const override {
        TVirtualNode* node = NodeOf(index);
        if (!node) return {};
        int column = index.column();
        switch (role) {
            case Qt::DisplayRole:
                // The cached texts can be shorter than the column list: UpdateColumns resets the
                // view before it refetches, so a new third column may be asked for while the node
                // still holds two texts.
                return size_t(column) < node->texts.size() ? Q(node->texts[size_t(column)]) : QString();
            case Qt::CheckStateRole:
                // Nodes count 1 as checked and 2 as partial, while Qt has PartiallyChecked as 1
                // and Checked as 2, so the values are mapped and never cast. The same goes for
                // setData.
                if (column == tree_->checkColumn_ && tree_->checkboxes_)
                    return node->checkState == 1 ? Qt::Checked : node->checkState == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
                return {};
            case Qt::DecorationRole:
                if (column == 0 && tree_->images_ && node->imageIndex >= 0 && node->imageIndex < tree_->images_->GetCount())
                    return QPixmap::fromImage(tree_->images_->GetBitmap(node->imageIndex).Impl()->image);
                return {};
            case Qt::ForegroundRole:
            case Qt::BackgroundRole: {
                // Styles are empty when no OnGetCellStyle handler is set, so the bounds check also
                // covers the unstyled tree.
                if (size_t(column) >= node->styles.size()) return {};
                TColor c = role == Qt::ForegroundRole ? node->styles[size_t(column)].Color
                                                      : node->styles[size_t(column)].Background;
                // An empty answer makes the view fall back to its palette colour.
                if (c == clDefault || c == clNone) return {};
                return QBrush(ToQColor(c));
            }
            case Qt::FontRole: {
                if (size_t(column) >= node->styles.size()) return {};
                const TStringTreeCellStyle& style = node->styles[size_t(column)];
                if (!style.Underline && !style.Italic) return {};
                // Starts from the control's own font, so a styled cell keeps the family and size
                // of its neighbours.
                QFont font = detail::ControlAccess::Impl(tree_)->widget->font();
                font.setUnderline(style.Underline);
                font.setItalic(style.Italic);
                return font;
            }
            case Qt::TextAlignmentRole:
                // With no columns defined, column 0 still exists for the view but has no entry
                // here, so it gets the left alignment below.
                if (column < tree_->GetColumnCount()) {
                    switch (tree_->columns_[size_t(column)].Alignment) {
                        case TAlignment::taRightJustify: return int(Qt::AlignRight | Qt::AlignVCenter);
                        case TAlignment::taCenter: return int(Qt::AlignCenter);
                        default: break;
                    }
                }
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            default:
                return {};
        }
    }
    // Takes the user's clicks on a checkbox and is the path that fires OnChecked; SetCheckState
    // changes the node without it. Example: Qt::Checked arrives as 2 and is stored as 1. Other
    // roles are refused, since text editing is run by the tree itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        TVirtualNode* node = NodeOf(index);
        if (!node || role != Qt::CheckStateRole) return false;
        int state = value.toInt();
        node->checkState = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        if (tree_->OnChecked) tree_->OnChecked(tree_, node);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (index.column() == tree_->checkColumn_ && tree_->checkboxes_) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        if (section < tree_->GetColumnCount()) return Q(tree_->columns_[size_t(section)].Text);
        return {};
    }

    void BeginInsert(TVirtualNode* parent, int first, int last) { beginInsertRows(IndexOf(parent), first, last); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(TVirtualNode* parent, int first, int last) { beginRemoveRows(IndexOf(parent), first, last); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    // Covers the whole row, from column 0 to the last one, so all cells of the node are repainted.
    void NodeChanged(TVirtualNode* node) {
        emit dataChanged(IndexOf(node, 0), IndexOf(node, columnCount({}) - 1));
    }
    void AllChanged() {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount({}) - 1);
        emit layoutChanged();
    }
    // First half of a reorder that keeps focus, selection and expansion on the same nodes. The
    // signal has to go out before the list is read, because views and selection models create the
    // persistent indexes they want kept in answer to it. Each index is then saved together with
    // its node, as its row is about to become stale.
    void BeginLayout() {
        emit layoutAboutToBeChanged();
        saved_.clear();
        for (const QModelIndex& i : persistentIndexList()) saved_.push_back({i, NodeOf(i), i.column()});
    }
    // Runs after the lists are sorted and renumbered: IndexOf then yields each node's new row. A
    // node that moved from row 4 to row 0 has its old index mapped to row 0, in the same column.
    void EndLayout() {
        QModelIndexList from, to;
        for (auto& s : saved_) {
            from << s.index;
            to << IndexOf(s.node, s.column);
        }
        changePersistentIndexList(from, to);
        saved_.clear();
        emit layoutChanged();
    }

private:
    struct Saved {
        QModelIndex index;
        TVirtualNode* node;
        int column;
    };
    std::vector<Saved> saved_;
    TStringTree* tree_;
};

}  // namespace detail

namespace {
QTreeView* View(const TStringTree* t) { return static_cast<QTreeView*>(detail::ControlAccess::Impl(t)->widget.data()); }

// Restores the rule that index equals position. Call it after each removal or reorder, before the
// model is asked for anything.
void Renumber(std::vector<std::unique_ptr<TVirtualNode>>& list) {
    for (size_t i = 0; i < list.size(); ++i) list[i]->index = int(i);
}

}  // namespace

TStringTree::TStringTree(TComponent* owner) : TControl(owner) {
    model_ = std::make_unique<detail::StringTreeModel>(this);
    auto* view = new QTreeView;
    // Setting the model creates the view's selection model, so the connections to selectionModel()
    // further down must come after this line.
    view->setModel(model_.get());
    // Lets the view take one row height for all rows instead of measuring each, which keeps large
    // trees fast but means rows cannot differ in height.
    view->setUniformRowHeights(true);
    // The view's own editing is off; edits start only through EditNode.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAllColumnsShowFocus(false);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsClickable(true);
    view->header()->setVisible(false);
    impl_->Attach(view, view->viewport(), view);
    QObject::connect(view, &QTreeView::expanded, view, detail::Guarded([this](const QModelIndex& index) {
        TVirtualNode* node = detail::StringTreeModel::NodeOf(index);
        // A node already marked as expanded needs no second round. UpdateColumns relies on this
        // when it expands nodes again after a reset: OnExpanding is not asked twice.
        if (!node || node->expanded) return;
        bool allow = true;
        if (OnExpanding) OnExpanding(this, node, allow);
        if (!allow) {
            // The view has already opened the node when this signal arrives, so a refusal has to
            // close it again.
            View(this)->collapse(index);
            return;
        }
        // The flag is set before the children are made, so handlers called from InitChildren
        // already see the node as expanded.
        node->expanded = true;
        InitChildren(node);
    }));
    QObject::connect(view, &QTreeView::collapsed, view, detail::Guarded([](const QModelIndex& index) {
        if (TVirtualNode* node = detail::StringTreeModel::NodeOf(index)) node->expanded = false;
    }));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [this](const QModelIndex& now, const QModelIndex& before) {
                         // Indexes of one node share the same pointer whatever their column, so
                         // moving the focus sideways within a row does not count as a focus
                         // change.
                         if (now.internalPointer() == before.internalPointer() && now.isValid() == before.isValid()) return;
                         if (OnFocusChanged) OnFocusChanged(this, detail::StringTreeModel::NodeOf(now));
                     });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     detail::Guarded([this](const QItemSelection&, const QItemSelection&) {
                         if (OnChange) OnChange(this, GetFocusedNode());
                     }));
    QObject::connect(view, &QTreeView::clicked, view, detail::Guarded([this](const QModelIndex& index) {
        Click();
        if (TVirtualNode* node = detail::StringTreeModel::NodeOf(index); node && OnCellClick)
            OnCellClick(this, node, index.column());
    }));
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, detail::Guarded([this](int column) {
        if (OnHeaderClick) OnHeaderClick(this, column);
    }));
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, detail::Guarded([this](int) {
        if (OnScroll) OnScroll(this);
    }));
}

TStringTree::~TStringTree() {
    // Close the edit as cancelled while the view and the nodes still exist, since finishing it
    // touches both.
    if (editor_) FinishEdit(false);
    // Signals are blocked so that taking the model away does not report focus or selection changes
    // to handlers during destruction.
    QSignalBlocker blockSelection(View(this)->selectionModel());
    QSignalBlocker blockView(View(this));
    View(this)->setModel(nullptr);
    // The nodes leave the tree before OnFreeNode runs, so a handler that walks the tree finds it
    // empty rather than half freed. The memory goes when this local list ends.
    auto roots = std::move(roots_);
    for (auto& r : roots) FreeSubtree(r.get());
}

// The reference points into a vector, so do not keep it past the next AddColumn or ClearColumns.
// The same holds for the one AddColumn returns.
TStringTreeColumn& TStringTree::GetColumn(int index) {
    if (index < 0 || index >= GetColumnCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return columns_[size_t(index)];
}

TStringTreeColumn& TStringTree::AddColumn(const std::string& text, int width, TAlignment alignment) {
    columns_.push_back(TStringTreeColumn{text, width, alignment});
    UpdateColumns();
    return columns_.back();
}

void TStringTree::ClearColumns() {
    columns_.clear();
    UpdateColumns();
}

// An empty reset is enough to make the view read the column count again, because columns_ has
// already changed. Widths are set after it, once the header has its new sections. The header's
// visibility is recomputed as well, so a call to SetHeaderVisible lasts only until the next column
// change.
void TStringTree::UpdateColumns() {
    model_->BeginReset();
    model_->EndReset();
    for (int i = 0; i < GetColumnCount(); ++i) View(this)->setColumnWidth(i, columns_[size_t(i)].Width);
    View(this)->header()->setVisible(GetColumnCount() > 0);
    Refresh();
    // Expansion goes with a reset; put it back.
    for (TVirtualNode* n = GetFirst(); n; n = GetNext(n))
        if (n->expanded) View(this)->expand(model_->IndexOf(n));
}

void TStringTree::SetHeaderVisible(bool visible) { View(this)->header()->setVisible(visible); }

int TStringTree::GetRootNodeCount() const { return int(roots_.size()); }

// Fills the node's cache for every column. Texts and styles start out blank each time, so a
// handler that leaves a cell alone clears it, whereas imageIndex keeps its former value if the
// handler does not set it. It does not repaint; callers report the change to the model.
void TStringTree::FetchTexts(TVirtualNode* node) {
    int columns = std::max(1, GetColumnCount());
    node->texts.assign(size_t(columns), std::string());
    if (OnGetText)
        for (int c = 0; c < columns; ++c) OnGetText(this, node, c, node->texts[size_t(c)]);
    if (OnGetImageIndex) OnGetImageIndex(this, node, 0, node->imageIndex);
    node->styles.clear();
    if (OnGetCellStyle) {
        node->styles.assign(size_t(columns), TStringTreeCellStyle{});
        for (int c = 0; c < columns; ++c) OnGetCellStyle(this, node, c, node->styles[size_t(c)]);
    }
}

// The order matters: Parent is set first so that OnInitNode can look upwards, and the texts come
// last because OnGetText may depend on data that OnInitNode attached.
void TStringTree::InitNode(TVirtualNode* parent, TVirtualNode* node) {
    node->Parent = parent;
    bool hasChildren = false;
    if (OnInitNode) OnInitNode(this, parent, node, hasChildren);
    node->hasChildren = hasChildren;
    FetchTexts(node);
}

void TStringTree::SetRootNodeCount(int count) {
    count = std::max(0, count);
    int current = GetRootNodeCount();
    if (count < current) {
        // Shrinking from 5 to 3 removes rows 3 to 4. The nodes are parked in a local list until
        // the view has let go of them, and only then is OnFreeNode told.
        model_->BeginRemove(nullptr, count, current - 1);
        std::vector<std::unique_ptr<TVirtualNode>> gone;
        for (int i = count; i < current; ++i) gone.push_back(std::move(roots_[size_t(i)]));
        roots_.resize(size_t(count));
        model_->EndRemove();
        for (auto& g : gone) FreeSubtree(g.get());
        return;
    }
    if (count == current) return;
    // New nodes are fully set up before the insert is announced, so no handler runs between
    // BeginInsert and EndInsert, where the model is in flux. Growing from 3 to 5 announces rows 3
    // to 4.
    std::vector<std::unique_ptr<TVirtualNode>> made;
    made.reserve(size_t(count - current));
    roots_.reserve(size_t(count));
    for (int i = current; i < count; ++i) {
        auto node = std::make_unique<TVirtualNode>();
        node->index = i;
        InitNode(nullptr, node.get());
        made.push_back(std::move(node));
    }
    model_->BeginInsert(nullptr, current, count - 1);
    for (auto& m : made) roots_.push_back(std::move(m));
    model_->EndInsert();
}

TVirtualNode* TStringTree::AddChild(TVirtualNode* parent, std::any data) {
    // Any children the parent still promises are created first, so the new node is appended after
    // them, and a later expansion does not add them behind it.
    if (parent && !parent->childrenInitialized) InitChildren(parent);
    auto& list = parent ? parent->children : roots_;
    auto node = std::make_unique<TVirtualNode>();
    // Data is stored before InitNode so that the handlers called there can already read it.
    node->Data = std::move(data);
    node->index = int(list.size());
    InitNode(parent, node.get());
    TVirtualNode* raw = node.get();
    model_->BeginInsert(parent, int(list.size()), int(list.size()));
    list.push_back(std::move(node));
    model_->EndInsert();
    if (parent) {
        // Set after the insert because InitChildren may just have cleared the promise for a parent
        // that had no children of its own.
        parent->hasChildren = true;
        parent->childrenInitialized = true;
    }
    return raw;
}

void TStringTree::InitChildren(TVirtualNode* node) {
    if (!node || node->childrenInitialized) return;
    // Marked before the handler is called, so a nested call for the same node returns at once
    // instead of creating the children twice.
    node->childrenInitialized = true;
    int count = 0;
    if (node->hasChildren && OnInitChildren) OnInitChildren(this, node, count);
    if (count <= 0) {
        // The promise turned out empty, for instance when the handler left count at 0. The node is
        // repainted so that its expander can go.
        node->hasChildren = false;
        model_->NodeChanged(node);
        return;
    }
    std::vector<std::unique_ptr<TVirtualNode>> made;
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<TVirtualNode>();
        child->index = i;
        InitNode(node, child.get());
        made.push_back(std::move(child));
    }
    model_->BeginInsert(node, 0, count - 1);
    for (auto& m : made) node->children.push_back(std::move(m));
    model_->EndInsert();
}

// Announces nodes to OnFreeNode, children before their parent, so a handler can still read the
// parent's data. It releases no memory itself; that happens when the caller's unique_ptr goes.
void TStringTree::FreeSubtree(TVirtualNode* node) {
    for (auto& c : node->children) FreeSubtree(c.get());
    if (OnFreeNode) OnFreeNode(this, node);
}

std::vector<std::unique_ptr<TVirtualNode>>& TStringTree::SiblingsOf(TVirtualNode* node) {
    return node->Parent ? node->Parent->children : roots_;
}

void TStringTree::DeleteNode(TVirtualNode* node) {
    if (!node) return;
    if (editNode_ && (editNode_ == node)) FinishEdit(false);
    auto& list = SiblingsOf(node);
    // Copied first, because the position is needed after the node has been moved out of the list.
    int index = node->index;
    model_->BeginRemove(node->Parent, index, index);
    std::unique_ptr<TVirtualNode> gone = std::move(list[size_t(index)]);
    list.erase(list.begin() + index);
    // Must come before EndRemove, which lets the view query rows again. After deleting row 1 of 4,
    // the former rows 2 and 3 become 1 and 2.
    Renumber(list);
    model_->EndRemove();
    FreeSubtree(gone.get());
}

// Leaves childrenInitialized set, so the node stays empty and its children are not asked for
// again; ReinitNode clears the flag for that purpose.
void TStringTree::DeleteChildren(TVirtualNode* node) {
    if (!node || node->children.empty()) return;
    if (editNode_) FinishEdit(false);
    model_->BeginRemove(node, 0, node->ChildCount() - 1);
    auto gone = std::move(node->children);
    node->children.clear();
    model_->EndRemove();
    for (auto& g : gone) FreeSubtree(g.get());
}

void TStringTree::Clear() {
    if (editor_) FinishEdit(false);
    model_->BeginReset();
    auto gone = std::move(roots_);
    roots_.clear();
    model_->EndReset();
    // OnFreeNode runs only after the reset is complete, when the view no longer holds any index to
    // these nodes.
    for (auto& g : gone) FreeSubtree(g.get());
}

// Puts the node back to its state before first expansion: the old children are freed, OnInitNode
// decides afresh whether there are any, and they are created on the next expansion. The node
// itself keeps its address and its row.
void TStringTree::ReinitNode(TVirtualNode* node) {
    if (!node) return;
    DeleteChildren(node);
    node->childrenInitialized = false;
    node->expanded = false;
    InitNode(node->Parent, node);
    model_->NodeChanged(node);
}

void TStringTree::InvalidateNode(TVirtualNode* node) {
    if (!node) return;
    FetchTexts(node);
    model_->NodeChanged(node);
}

// Asks the handlers again for each existing node, so its cost grows with the size of the tree;
// InvalidateNode does the same for a single node.
void TStringTree::Refresh() {
    for (TVirtualNode* n = GetFirst(); n; n = GetNext(n)) FetchTexts(n);
    model_->AllChanged();
}

// Calls nest and must be paired: after two calls to BeginUpdate, painting resumes with the second
// EndUpdate.
void TStringTree::BeginUpdate() {
    if (updating_++ == 0) View(this)->setUpdatesEnabled(false);
}

void TStringTree::EndUpdate() {
    if (--updating_ == 0) View(this)->setUpdatesEnabled(true);
}

TVirtualNode* TStringTree::GetFirst() const { return roots_.empty() ? nullptr : roots_.front().get(); }

// Walks depth first, parent before children, whether or not nodes are expanded. From the last
// child it climbs until an ancestor has a next sibling. Children not yet created are not visited,
// so GetTotalCount does not include them.
TVirtualNode* TStringTree::GetNext(TVirtualNode* node) const {
    if (!node) return nullptr;
    if (!node->children.empty()) return node->children.front().get();
    for (TVirtualNode* n = node; n; n = n->Parent) {
        const auto& list = n->Parent ? n->Parent->children : roots_;
        if (size_t(n->index + 1) < list.size()) return list[size_t(n->index + 1)].get();
    }
    return nullptr;
}

TVirtualNode* TStringTree::GetRoot(int index) const {
    if (index < 0 || index >= GetRootNodeCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return roots_[size_t(index)].get();
}

int TStringTree::GetTotalCount() const {
    int n = 0;
    for (TVirtualNode* node = GetFirst(); node; node = GetNext(node)) ++n;
    return n;
}

std::string TStringTree::GetText(TVirtualNode* node, int column) const {
    if (!node || column < 0 || size_t(column) >= node->texts.size()) return {};
    return node->texts[size_t(column)];
}

bool TStringTree::GetExpanded(TVirtualNode* node) const { return node && node->expanded; }

void TStringTree::SetExpanded(TVirtualNode* node, bool expanded) {
    if (!node) return;
    if (expanded) {
        // If the signal has not marked the node as expanded, the next line creates the children
        // directly.
        View(this)->expand(model_->IndexOf(node));   // the expanded signal makes the children
        if (!node->expanded) InitChildren(node);
    } else {
        View(this)->collapse(model_->IndexOf(node));
        node->expanded = false;
    }
}

// Each step expands the node before moving on, so GetNext goes down into the children just
// created. A tree that keeps promising children at every level would never finish.
void TStringTree::FullExpand() {
    for (TVirtualNode* n = GetFirst(); n; n = GetNext(n))
        if (n->hasChildren || !n->children.empty()) SetExpanded(n, true);
}

TVirtualNode* TStringTree::GetFocusedNode() const {
    return detail::StringTreeModel::NodeOf(View(this)->currentIndex());
}

void TStringTree::SetFocusedNode(TVirtualNode* node) {
    if (!node) {
        View(this)->setCurrentIndex(QModelIndex());
        return;
    }
    // The focus stays in its present column; with nothing focused, GetFocusedColumn gives -1 and
    // column 0 is used.
    int column = std::max(0, GetFocusedColumn());
    View(this)->setCurrentIndex(model_->IndexOf(node, column));
}

int TStringTree::GetFocusedColumn() const {
    QModelIndex i = View(this)->currentIndex();
    return i.isValid() ? i.column() : -1;
}

// Qt counts a row as selected only if all its cells are. With row selection switched off, a single
// selected cell in a tree of several columns does not make its node selected.
bool TStringTree::GetSelected(TVirtualNode* node) const {
    return node && View(this)->selectionModel()->isRowSelected(node->index, model_->IndexOf(node->Parent));
}

void TStringTree::SetSelected(TVirtualNode* node, bool selected) {
    if (!node) return;
    auto flags = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    // Selecting through the selection model bypasses the view's mode, so single selection is
    // enforced here by clearing the previous row.
    if (selected && View(this)->selectionMode() == QAbstractItemView::SingleSelection)
        flags |= QItemSelectionModel::Clear;
    View(this)->selectionModel()->select(model_->IndexOf(node), flags);
}

// Returns the nodes in tree order, not in the order they were picked, and includes those inside
// collapsed branches.
std::vector<TVirtualNode*> TStringTree::GetSelectedNodes() const {
    std::vector<TVirtualNode*> nodes;
    for (TVirtualNode* n = GetFirst(); n; n = GetNext(n))
        if (GetSelected(n)) nodes.push_back(n);
    return nodes;
}

void TStringTree::ClearSelection() { View(this)->clearSelection(); }

void TStringTree::SetMultiSelect(bool multi) {
    View(this)->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TStringTree::SetRowSelect(bool rowSelect) {
    View(this)->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    View(this)->setAllColumnsShowFocus(rowSelect);
}

void TStringTree::SetCheckboxes(bool checkboxes) {
    checkboxes_ = checkboxes;
    model_->AllChanged();
}

void TStringTree::SetCheckColumn(int column) {
    checkColumn_ = column;
    model_->AllChanged();
}

void TStringTree::SetCheckState(TVirtualNode* node, int state) {
    if (!node) return;
    node->checkState = state;
    model_->NodeChanged(node);
}

void TStringTree::ScrollIntoView(TVirtualNode* node) {
    if (node) View(this)->scrollTo(model_->IndexOf(node));
}

// The value is in the scroll bar's own units, so use it to hand back to SetTopOffset rather than
// as a pixel distance.
int TStringTree::GetTopOffset() const { return View(this)->verticalScrollBar()->value(); }

void TStringTree::SetTopOffset(int offset) { View(this)->verticalScrollBar()->setValue(offset); }

TVirtualNode* TStringTree::GetNodeAt(int x, int y) const {
    return detail::StringTreeModel::NodeOf(View(this)->indexAt(QPoint(x, y)));
}

// The rectangle is in viewport coordinates and moves with scrolling; a node inside a collapsed
// branch gives an empty one.
TRect TStringTree::GetDisplayRect(TVirtualNode* node, int column) const {
    if (!node) return {};
    QRect r = View(this)->visualRect(model_->IndexOf(node, column));
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

void TStringTree::SortTree(int column, TSortDirection direction) {
    sortColumn_ = column;
    // Equal nodes compare as false in both directions, so the stable sort keeps their order. A
    // result of 3 means a comes after b when ascending and before it when descending. An
    // OnCompareNodes handler has to be consistent, as the standard sort requires.
    auto compare = [&](const std::unique_ptr<TVirtualNode>& a, const std::unique_ptr<TVirtualNode>& b) {
        int r = OnCompareNodes ? OnCompareNodes(this, a.get(), b.get(), column)
                               : QString::localeAwareCompare(Q(GetText(a.get(), column)), Q(GetText(b.get(), column)));
        return direction == TSortDirection::sdAscending ? r < 0 : r > 0;
    };
    model_->BeginLayout();
    // A std::function is used so that the lambda can call itself for each child list. Sorting
    // moves only the owning pointers; the nodes stay where they are in memory, so raw pointers to
    // them remain valid.
    std::function<void(std::vector<std::unique_ptr<TVirtualNode>>&)> sortList =
        [&](std::vector<std::unique_ptr<TVirtualNode>>& list) {
            std::stable_sort(list.begin(), list.end(), compare);
            Renumber(list);
            for (auto& n : list) sortList(n->children);
        };
    sortList(roots_);
    model_->EndLayout();
}

// Returns true only if an editor is open afterwards. A running edit is accepted first, even if the
// new one is then refused. An edit link takes precedence over OnCreateEditor, and the built-in
// text editor is the last resort.
bool TStringTree::EditNode(TVirtualNode* node, int column) {
    if (!node) return false;
    if (editor_) EndEditNode();
    // Clamped to the existing columns: with three of them, 5 becomes 2 and -1 becomes 0. Handlers
    // only see the clamped value.
    column = std::max(0, std::min(column, std::max(1, GetColumnCount()) - 1));
    bool allowed = true;
    if (OnEditing) OnEditing(this, node, column, allowed);
    if (!allowed) return false;
    // Once a link is supplied its result is final: if it declines, the other editors are not
    // tried.
    if (OnCreateEditLink)
        if (auto link = OnCreateEditLink(this, node, column)) return EditWithLink(std::move(link), node, column);
    TControl* editor = OnCreateEditor ? OnCreateEditor(this, node, column) : nullptr;
    if (!editor) {
        if (!defaultEditor_) defaultEditor_ = std::make_unique<TEdit>(nullptr);
        static_cast<TEdit*>(defaultEditor_.get())->SetText(GetText(node, column));
        editor = defaultEditor_.get();
    }
    if (editor->GetParent()) editor->SetParent(nullptr);
    editor_ = editor;
    editNode_ = node;
    editColumn_ = column;
    // Scrolling comes before visualRect below, since the cell's rectangle depends on the scroll
    // position.
    ScrollIntoView(node);
    QWidget* w = detail::ControlAccess::Impl(editor)->widget;
    QWidget* focus = detail::ControlAccess::Impl(editor)->focus;
    w->setParent(View(this)->viewport());
    w->setGeometry(View(this)->visualRect(model_->IndexOf(node, column)));
    // Needed because Qt hides a widget when its parent changes.
    w->show();
    focus->installEventFilter(&model_->filter);
    editor->SetFocus();
    if (auto* edit = dynamic_cast<TCustomEdit*>(editor)) edit->SelectAll();
    return true;
}

void TStringTree::EndEditNode() { FinishEdit(true); }
void TStringTree::CancelEditNode() { FinishEdit(false); }

// Closes either kind of edit. The fields are cleared and finishing_ is set before handlers run, so
// a call to EndEditNode from inside one returns at once. The node is used again after the
// handlers, so they must not delete it.
void TStringTree::FinishEdit(bool accepted) {
    if (!editor_ || finishing_) return;
    if (editLink_) {
        finishing_ = true;
        // A second owner keeps the link alive through its own EndEdit or CancelEdit, whatever
        // happens to the member meanwhile.
        std::shared_ptr<IStringTreeEditLink> link = editLink_;
        TControl* editor = editor_;
        TVirtualNode* node = editNode_;
        int column = editColumn_;
        editor_ = nullptr;
        editNode_ = nullptr;
        detail::ControlAccess::Impl(editor)->focus->removeEventFilter(&model_->linkFilter);
        // Clears the flag on every way out, including an exception from the link or a handler;
        // otherwise no later edit could be closed.
        struct Done {
            TStringTree* tree;
            ~Done() { tree->finishing_ = false; }
        } done{this};
        if (accepted) link->EndEdit();
        else link->CancelEdit();
        if (QWidget* w = detail::ControlAccess::Impl(editor)->widget) {
            w->hide();
            w->setParent(nullptr);
        }
        // The link is held until the next link edit begins, because this code may have been called
        // from one of the link's own methods, which still has to return.
        retiredLink_ = std::move(editLink_);
        editLink_.reset();
        if (OnEndEdit) OnEndEdit(this, node, column, editor, accepted);
        InvalidateNode(node);
        View(this)->setFocus();
        return;
    }
    finishing_ = true;
    TControl* editor = editor_;
    TVirtualNode* node = editNode_;
    int column = editColumn_;
    editor_ = nullptr;
    editNode_ = nullptr;
    QWidget* w = detail::ControlAccess::Impl(editor)->widget;
    // The filter goes before the widget is hidden: hiding moves the focus away, and the filter
    // would queue another end of the edit.
    detail::ControlAccess::Impl(editor)->focus->removeEventFilter(&model_->filter);
    w->hide();
    w->setParent(nullptr);
    // OnNewText is fired only for the built-in editor. With a control from OnCreateEditor, the
    // value has to be read in OnEndEdit, which receives the control and the accepted flag.
    if (editor == defaultEditor_.get() && accepted && OnNewText)
        OnNewText(this, node, column, static_cast<TEdit*>(editor)->GetText());
    if (OnEndEdit) OnEndEdit(this, node, column, editor, accepted);
    // Fetches the texts again, so the cell shows what the handlers stored rather than what was
    // typed.
    InvalidateNode(node);
    View(this)->setFocus();
    finishing_ = false;
}

void TStringTree::KeyDown(TKey& key, TShiftState shift) {
    // The base class goes first, so if it changes the key the F2 test below no longer matches.
    // Setting key to 0 marks it as used.
    TControl::KeyDown(key, shift);
    if (key == vk::F2 && GetFocusedNode()) {
        EditNode(GetFocusedNode(), GetFocusedColumn());
        key = 0;
    }
}

bool TStringTree::WantsKey(TKey key) const {
    return (key == vk::Return && wantReturns_) || TControl::WantsKey(key);
}

// Claims a plain F2 only when an edit could really start, so that a shortcut on the same key still
// works otherwise. It puts the same question to OnEditing as EditNode does, so that handler can
// run twice for one key press and should only answer, not act.
bool TStringTree::OverridesShortCut(TKey key, TShiftState shift) const {
    if (key != vk::F2 || shift != 0 || IsEditing()) return false;
    if (!OnCreateEditor && !OnCreateEditLink && !OnNewText) return false;
    TVirtualNode* node = GetFocusedNode();
    if (!node) return false;
    const int column = std::max(0, std::min(GetFocusedColumn(), std::max(1, GetColumnCount()) - 1));
    bool allowed = true;
    if (OnEditing) OnEditing(const_cast<TStringTree*>(this), node, column, allowed);
    return allowed;
}

// ---- Cell styles

TStringTreeCellStyle TStringTree::GetCellStyle(TVirtualNode* node, int column) const {
    if (!node || column < 0 || size_t(column) >= node->styles.size()) return {};
    return node->styles[size_t(column)];
}

// ---- Edit links

bool TStringTree::EditWithLink(std::shared_ptr<IStringTreeEditLink> link, TVirtualNode* node, int column) {
    retiredLink_.reset();
    adopted_ = nullptr;
    ScrollIntoView(node);
    // PrepareEdit has to hand over its control through AdoptEditor, which is what sets adopted_.
    // Returning true without doing so counts as a refusal.
    if (!link->PrepareEdit(this, node, column) || !adopted_) {
        adopted_ = nullptr;
        return false;
    }
    // Gives this edit its own number, so that an end queued for an earlier one can be recognised
    // as outdated.
    ++editSerial_;
    editLink_ = std::move(link);
    editor_ = adopted_;
    adopted_ = nullptr;
    editNode_ = node;
    editColumn_ = column;
    editLink_->SetBounds(GetDisplayRect(node, column));
    detail::ControlAccess::Impl(editor_)->focus->installEventFilter(&model_->linkFilter);
    // Called last, when the tree's editing fields, the bounds and the Esc filter are all in place,
    // so the link can show its editor or even end the edit from here.
    editLink_->BeginEdit();
    return true;
}

// Called by an edit link during PrepareEdit. The control is moved into the tree's viewport but
// stays hidden, and the edit itself begins only when PrepareEdit reports success.
void TStringTree::AdoptEditor(TControl* editor) {
    if (!editor) return;
    if (editor->GetParent()) editor->SetParent(nullptr);
    QWidget* w = detail::ControlAccess::Impl(editor)->widget;
    w->hide();
    w->setParent(View(this)->viewport());
    adopted_ = editor;
}

void TStringTree::SetEditorVisible(TControl* editor, bool visible) {
    if (!editor) return;
    editor->SetVisible(visible);
    // The widget is set directly as well, since AdoptEditor hid it without going through the
    // control.
    if (QWidget* w = detail::ControlAccess::Impl(editor)->widget) w->setVisible(visible);
}

// The tree does not keep the text itself: OnNewText has to store it, and the refetch then reads it
// back through OnGetText. Without an OnNewText handler the cell keeps showing what OnGetText
// supplies.
void TStringTree::SetNodeText(TVirtualNode* node, int column, const std::string& text) {
    if (!node) return;
    if (OnNewText) OnNewText(this, node, column, text);
    InvalidateNode(node);
}

// Edges are relative to the viewport and follow horizontal scrolling, so they can be negative: a
// column 80 wide that starts at 100, scrolled by 120, runs from -20 to 60.
void TStringTree::GetColumnEdges(int column, int& left, int& right) const {
    QHeaderView* header = View(this)->header();
    left = header->sectionViewportPosition(column);
    right = left + header->sectionSize(column);
}

void TStringTree::SetFocusedColumn(int column) {
    TVirtualNode* node = GetFocusedNode();
    if (!node || column < 0 || column >= std::max(1, GetColumnCount())) return;
    View(this)->setCurrentIndex(model_->IndexOf(node, column));
}

// Like GetNext, but goes down only into expanded nodes, so it follows the rows as shown. It
// expects the starting node to be visible itself, as it does not check the ancestors.
TVirtualNode* TStringTree::GetNextVisible(TVirtualNode* node) const {
    if (!node) return nullptr;
    if (node->expanded && !node->children.empty()) return node->children.front().get();
    for (TVirtualNode* n = node; n; n = n->Parent) {
        const auto& list = n->Parent ? n->Parent->children : roots_;
        if (size_t(n->index + 1) < list.size()) return list[size_t(n->index + 1)].get();
    }
    return nullptr;
}

TVirtualNode* TStringTree::GetPreviousVisible(TVirtualNode* node) const {
    if (!node) return nullptr;
    // The row above a first child is its parent; for the first root node that is null, the top of
    // the tree.
    if (node->index == 0) return node->Parent;
    const auto& list = node->Parent ? node->Parent->children : roots_;
    // The row above is the previous sibling, or, if that is expanded, its last child, followed
    // down through expanded last children to the lowest one.
    TVirtualNode* n = list[size_t(node->index - 1)].get();
    while (n->expanded && !n->children.empty()) n = n->children.back().get();
    return n;
}

// Lets a link end its edit when its editor loses the focus. The decision waits for the event loop,
// by which time the focus has settled on its new owner.
void TStringTree::EndEditNodeLater() {
    if (!editLink_) return;
    unsigned serial = editSerial_;
    QTimer::singleShot(0, View(this), detail::Guarded([this, serial] {
        // The edit may have been closed and another opened in the meantime: if this was queued
        // under number 4 and edit 5 is now running, nothing is done.
        if (!editLink_ || serial != editSerial_ || !editor_) return;
        // The focus came back to the editor (or to its drop-down list).
        QWidget* editor = detail::ControlAccess::Impl(editor_)->widget;
        // Climbing the parents lets focus in any child widget of the editor count as still being
        // in it.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor) return;
        EndEditNode();
    }));
}

void TStringTree::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A press on the tree accepts a link edit before the base class handles the click, so mouse
    // handlers already find the new value. Plain editors are closed by their focus-out filter
    // instead.
    if (editLink_ && editor_) EndEditNode();
    TControl::MouseDown(button, shift, x, y);
}

}  // namespace halvex::ui
