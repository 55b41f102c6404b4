#pragma once
// The on-demand tree/grid: the window owns the data and the tree asks for
// it through callbacks: how many nodes, whether a node has children, the text
// of each column, comparisons for sorting, images and in-place editors. The
// tree fetches a node's texts when the node is made, expanded or invalidated,
// never while it paints, so a callback may talk to the server.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace halvex::ui {

namespace detail { class StringTreeModel; }

class TImageList;

// How one cell is painted: its text colour, background, underline and
// italics. clDefault keeps the tree's own colour.
struct TStringTreeCellStyle {
    TColor Color = clDefault;
    TColor Background = clDefault;
    bool Underline = false;
    bool Italic = false;
    bool operator==(const TStringTreeCellStyle&) const = default;
};

// One node; the tree owns it. Pointers stay valid until the node is deleted.
struct TVirtualNode {
    TVirtualNode* Parent = nullptr;
    std::any Data;   // the window's own data for the node
    int Index() const { return index; }
    int ChildCount() const { return int(children.size()); }
    TVirtualNode* Child(int index) const;

    // Internal state of the tree.
    std::vector<std::unique_ptr<TVirtualNode>> children;
    std::vector<std::string> texts;
    bool hasChildren = false;
    bool childrenInitialized = false;
    bool expanded = false;
    int checkState = 0;   // 0 unchecked, 1 checked, 2 mixed
    int imageIndex = -1;
    int index = 0;
    std::vector<TStringTreeCellStyle> styles;
};


struct TStringTreeColumn {
    std::string Text;
    int Width = 100;
    TAlignment Alignment = TAlignment::taLeftJustify;
};

enum class TSortDirection { sdAscending, sdDescending };

class TStringTree;

// An edit link: an object that edits one cell of a string tree in place with
// an editor control of its own. The window's OnCreateEditLink answers one for
// the node and column; the tree prepares it, gives it the cell's bounds,
// begins the edit, and at the end either ends it (the link writes a changed
// text back through SetNodeText) or cancels it, and then lets go of it.
// Escape in the editor cancels; the link decides on every other key.
class IStringTreeEditLink {
public:
    virtual ~IStringTreeEditLink() = default;
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    // The link keeps the tree, node and column and adopts its editor
    // (AdoptEditor); false refuses the edit.
    virtual bool PrepareEdit(TStringTree* tree, TVirtualNode* node, int column) = 0;
    virtual TRect GetBounds() = 0;
    virtual void SetBounds(const TRect& rect) = 0;
};

class TStringTree : public TControl {
public:
    explicit TStringTree(TComponent* owner);
    ~TStringTree() override;

    // Columns (the header). Without columns the tree has one unnamed column.
    int GetColumnCount() const { return int(columns_.size()); }
    TStringTreeColumn& GetColumn(int index);
    TStringTreeColumn& AddColumn(const std::string& text, int width = 100,
                                 TAlignment alignment = TAlignment::taLeftJustify);
    void ClearColumns();
    // Applies changed column texts and widths.
    void UpdateColumns();
    void SetHeaderVisible(bool visible);

    // Structure. Setting the root count makes (and initialises) the nodes.
    int GetRootNodeCount() const;
    void SetRootNodeCount(int count);
    TVirtualNode* AddChild(TVirtualNode* parent, std::any data = {});
    void DeleteNode(TVirtualNode* node);
    void DeleteChildren(TVirtualNode* node);
    void Clear();
    // Re-initialises a node: its children are dropped and asked for again.
    void ReinitNode(TVirtualNode* node);
    // Fetches a node's texts again (after its data changed).
    void InvalidateNode(TVirtualNode* node);
    // Fetches every node's texts again.
    void Refresh();
    void BeginUpdate();
    void EndUpdate();

    // Walking, in display order (pre-order over all made nodes).
    TVirtualNode* GetFirst() const;
    TVirtualNode* GetNext(TVirtualNode* node) const;
    TVirtualNode* GetRoot(int index) const;
    int GetTotalCount() const;
    std::string GetText(TVirtualNode* node, int column) const;

    bool GetExpanded(TVirtualNode* node) const;
    void SetExpanded(TVirtualNode* node, bool expanded);
    void FullExpand();
    TVirtualNode* GetFocusedNode() const;
    void SetFocusedNode(TVirtualNode* node);
    int GetFocusedColumn() const;
    bool GetSelected(TVirtualNode* node) const;
    void SetSelected(TVirtualNode* node, bool selected);
    std::vector<TVirtualNode*> GetSelectedNodes() const;
    void ClearSelection();
    void SetMultiSelect(bool multi);
    void SetRowSelect(bool rowSelect);
    void SetCheckboxes(bool checkboxes);
    // The column that shows the check boxes (the first unless set).
    void SetCheckColumn(int column);
    int GetCheckState(TVirtualNode* node) const { return node ? node->checkState : 0; }
    void SetCheckState(TVirtualNode* node, int state);
    TImageList* GetImages() const { return images_; }
    void SetImages(TImageList* images) { images_ = images; }
    void ScrollIntoView(TVirtualNode* node);
    // The vertical scroll position (the scroll bar's value, in rows for
    // uniform rows); setting it moves the view without moving the focus.
    int GetTopOffset() const;
    void SetTopOffset(int offset);
    // The view scrolled vertically, by any means (keys, wheel, scroll bar,
    // SetTopOffset).
    std::function<void(TObject* sender)> OnScroll;
    TVirtualNode* GetNodeAt(int x, int y) const;
    TRect GetDisplayRect(TVirtualNode* node, int column) const;

    // Sorts the children of every made node by OnCompareNodes (or the
    // texts when none is assigned).
    void SortTree(int column, TSortDirection direction);
    int GetSortColumn() const { return sortColumn_; }

    // In-place editing of one cell (also F2 on the focused cell).
    bool EditNode(TVirtualNode* node, int column);
    bool IsEditing() const { return editor_ != nullptr; }
    TControl* GetEditor() const { return editor_; }
    void EndEditNode();
    void CancelEditNode();

    // A node was made: say whether it has children (they are asked for when
    // it is first expanded).
    std::function<void(TObject* sender, TVirtualNode* parent, TVirtualNode* node, bool& hasChildren)> OnInitNode;
    // The node is expanded the first time: how many children it has.
    std::function<void(TObject* sender, TVirtualNode* node, int& childCount)> OnInitChildren;
    std::function<void(TObject* sender, TVirtualNode* node, int column, std::string& text)> OnGetText;
    std::function<void(TObject* sender, TVirtualNode* node, int column, int& imageIndex)> OnGetImageIndex;
    std::function<int(TObject* sender, TVirtualNode* a, TVirtualNode* b, int column)> OnCompareNodes;
    std::function<void(TObject* sender, TVirtualNode* node)> OnFreeNode;
    std::function<void(TObject* sender, TVirtualNode* node)> OnFocusChanged;
    // The selection changed, by the mouse, the keys or the program; node is
    // the focused node once the selection is known.
    std::function<void(TObject* sender, TVirtualNode* node)> OnChange;
    std::function<void(TObject* sender, TVirtualNode* node)> OnChecked;
    std::function<void(TObject* sender, TVirtualNode* node, bool& allow)> OnExpanding;
    std::function<void(TObject* sender, int column)> OnHeaderClick;
    std::function<void(TObject* sender, TVirtualNode* node, int column, bool& allowed)> OnEditing;
    // Returns the editor control for a cell (made and owned by the window);
    // nullptr uses a plain edit with the cell's text.
    std::function<TControl*(TObject* sender, TVirtualNode* node, int column)> OnCreateEditor;
    // Editing ended; accepted is false after Esc. The tree fetches the
    // node's texts again afterwards.
    std::function<void(TObject* sender, TVirtualNode* node, int column, TControl* editor, bool accepted)> OnEndEdit;
    // The plain edit's new text.
    std::function<void(TObject* sender, TVirtualNode* node, int column, const std::string& text)> OnNewText;

    void KeyDown(TKey& key, TShiftState shift) override;
    // F2 on a cell the window edits (an editor or a new-text handler, and
    // OnEditing allows it) opens the editor ahead of any short cut F2.
    bool OverridesShortCut(TKey key, TShiftState shift) const override;
    // Whether Enter reaches the tree instead of the form's default button.
    void SetWantReturns(bool want) { wantReturns_ = want; }
    bool WantsKey(TKey key) const override;

    // ---- Cell styles and cell clicks
    // A cell's colours and underline, asked for with its texts (so never
    // while the tree paints).
    std::function<void(TObject* sender, TVirtualNode* node, int column, TStringTreeCellStyle& style)> OnGetCellStyle;
    // The style the cell was last given (the default for an unknown cell).
    TStringTreeCellStyle GetCellStyle(TVirtualNode* node, int column) const;
    // A left click on a cell, after the focus moved to it (OnClick still runs).
    std::function<void(TObject* sender, TVirtualNode* node, int column)> OnCellClick;

    // ---- Edit links (see IStringTreeEditLink)
    // Answers the link for a cell; none falls back to OnCreateEditor and the
    // plain edit.
    std::function<std::shared_ptr<IStringTreeEditLink>(TObject* sender, TVirtualNode* node, int column)>
        OnCreateEditLink;
    IStringTreeEditLink* GetEditLink() const { return editLink_.get(); }
    // The preparing link's editor shows inside the tree (hidden until the
    // link shows it); its coordinates are the tree's client coordinates.
    void AdoptEditor(TControl* editor);
    // Shows or hides an adopted editor (its parent is no control of ours).
    void SetEditorVisible(TControl* editor, bool visible);
    // A cell's new text as an edit link writes it: OnNewText, then the
    // node's texts are fetched again.
    void SetNodeText(TVirtualNode* node, int column, const std::string& text);
    // The column's left and right edges in client coordinates.
    void GetColumnEdges(int column, int& left, int& right) const;
    // The focused cell's column (the focused node stays).
    void SetFocusedColumn(int column);
    // Nodes whose parents are all expanded, in display order.
    TVirtualNode* GetNextVisible(TVirtualNode* node) const;
    TVirtualNode* GetPreviousVisible(TVirtualNode* node) const;
    // Ends the running link edit once the events in hand are handled (an
    // editor losing the focus asks for it from inside its focus change).
    void EndEditNodeLater();
    // A click in the tree ends a running link edit.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool EditWithLink(std::shared_ptr<IStringTreeEditLink> link, TVirtualNode* node, int column);
    std::shared_ptr<IStringTreeEditLink> editLink_;
    // The link of the edit that ended last: it may still be running the key
    // handler that ended it.
    std::shared_ptr<IStringTreeEditLink> retiredLink_;
    TControl* adopted_ = nullptr;
    unsigned editSerial_ = 0;

private:
    friend class detail::StringTreeModel;
    void InitNode(TVirtualNode* parent, TVirtualNode* node);
    void FetchTexts(TVirtualNode* node);
    void InitChildren(TVirtualNode* node);
    void FreeSubtree(TVirtualNode* node);
    void FinishEdit(bool accepted);
    std::vector<std::unique_ptr<TVirtualNode>>& SiblingsOf(TVirtualNode* node);

    std::vector<TStringTreeColumn> columns_;
    std::vector<std::unique_ptr<TVirtualNode>> roots_;
    std::unique_ptr<detail::StringTreeModel> model_;
    TImageList* images_ = nullptr;
    bool checkboxes_ = false;
    int checkColumn_ = 0;
    bool wantReturns_ = false;
    int sortColumn_ = -1;
    int updating_ = 0;
    TControl* editor_ = nullptr;
    std::unique_ptr<TControl> defaultEditor_;
    TVirtualNode* editNode_ = nullptr;
    int editColumn_ = -1;
    bool finishing_ = false;
};

}  // namespace halvex::ui
