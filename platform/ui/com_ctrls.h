#pragma once
// The common controls: page controls with tab sheets, report-style list
// views, tree views, date and time pickers, up-downs, status bars, tool bars,
// splitters, scroll boxes and image lists.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/strings.h"
#include "utilities/date_time.h"

namespace halvex::ui {

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void SetSize(int width, int height);
    int GetCount() const { return int(images_.size()); }
    // The index of the added image.
    int Add(const TBitmap& bitmap);
    // -1 when the file cannot be read.
    int AddFromFile(const std::string& path);
    const TBitmap& GetBitmap(int index) const;
    void Draw(TCanvas& canvas, int x, int y, int index) const;
    void Clear() { images_.clear(); }

private:
    int width_ = 16;
    int height_ = 16;
    std::vector<TBitmap> images_;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    std::string GetCaption() const override { return caption_; }
    void SetCaption(const std::string& caption) override;
    // Hiding the tab keeps the sheet in the page control.
    bool GetTabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);
    TPageControl* GetPageControl() const;
    void SetPageControl(TPageControl* control);
    int GetPageIndex() const;

private:
    std::string caption_;
    bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    int GetPageCount() const { return int(pages_.size()); }
    TTabSheet* GetPage(int index) const;
    TTabSheet* GetActivePage() const;
    void SetActivePage(TTabSheet* page);
    int GetActivePageIndex() const;
    // -1 selects no page: no tab is current and no page shows until the user
    // or the program chooses one.
    void SetActivePageIndex(int index);
    // The next (or previous) page whose tab is visible, wrapping around.
    void SelectNextPage(bool forward);
    // Ctrl+Tab and Ctrl+Shift+Tab page through the pages of a window whose
    // focus is on one of them, whatever the main menu's short cuts are.
    bool OverridesShortCut(TKey key, TShiftState shift) const override;
    // The user changed the page.
    TNotifyEvent OnChange;
    // Before the user changes the page; set allow to false to stay.
    std::function<void(TObject* sender, bool& allow)> OnChanging;

protected:
    void ChildAdded(TControl* child) override;
    void ChildRemoved(TControl* child) override;

private:
    friend class TTabSheet;
    void SyncTab(TTabSheet* sheet);
    void ShowNoPage();
    std::vector<TTabSheet*> pages_;
    int current_ = -1;
    bool changing_ = false;
    // A hidden empty tab after the pages, current while no page is selected.
    bool noPageTab_ = false;
};

class TListView;

struct TListColumn {
    std::string Caption;
    int Width = 50;
    TAlignment Alignment = TAlignment::taLeftJustify;
};

class TListItem {
public:
    std::string GetCaption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // Column texts after the first.
    TStrings& GetSubItems();
    bool GetChecked() const;
    void SetChecked(bool checked);
    bool GetSelected() const;
    void SetSelected(bool selected);
    void* GetData() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int GetImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // For owner-drawn rows: the state image and the sub-items' images (-1 none).
    int GetStateIndex() const { return stateIndex_; }
    void SetStateIndex(int index);
    int GetSubItemImage(int subItem) const;
    void SetSubItemImage(int subItem, int index);
    int GetIndex() const;
    TListView* GetListView() const { return view_; }
    void MakeVisible();
    ~TListItem();

private:
    friend class TListView;
    friend class TListItems;
    class SubItems;
    explicit TListItem(TListView* view);
    void Sync();
    TListView* view_;
    void* handle_ = nullptr;   // the row of the item view
    std::string caption_;
    std::unique_ptr<SubItems> subItems_;
    void* data_ = nullptr;
    int imageIndex_ = -1;
    int stateIndex_ = -1;
    std::vector<int> subItemImages_;
};

class TListItems {
public:
    TListItem* Add();
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int GetCount() const { return int(items_.size()); }
    TListItem* GetItem(int index) const;
    int IndexOf(const TListItem* item) const;
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TListView;
    friend class TListItem;
    explicit TListItems(TListView* view) : view_(view) {}
    TListView* view_;
    std::vector<std::unique_ptr<TListItem>> items_;
};

// What an owner-drawn report row is: its item selected, the item with the
// focus, the list focused and enabled.
struct TListItemDrawState {
    bool Selected = false;
    bool Focused = false;
    bool ListFocused = false;
    bool Enabled = true;
    bool DropTarget = false;
};

// A report-style list: columns, rows with sub-items, check boxes.
class TListView : public TControl {
public:
    explicit TListView(TComponent* owner);
    ~TListView() override;
    int GetColumnCount() const { return int(columns_.size()); }
    TListColumn& GetColumn(int index);
    TListColumn& AddColumn(const std::string& caption, int width = 50,
                           TAlignment alignment = TAlignment::taLeftJustify);
    void ClearColumns();
    // Applies changed column captions, widths and alignments.
    void UpdateColumns();
    TListItems& GetItems() { return *items_; }
    TListItem* GetSelected() const;
    void SetSelected(TListItem* item);
    int GetItemIndex() const;
    void SetItemIndex(int index);
    int GetSelCount() const;
    TListItem* GetItemFocused() const;
    bool GetRowSelect() const { return rowSelect_; }
    void SetRowSelect(bool rowSelect);
    bool GetCheckboxes() const { return checkboxes_; }
    void SetCheckboxes(bool checkboxes);
    bool GetMultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multi);
    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void SetGridLines(bool lines);
    void SetShowColumnHeaders(bool show);
    TImageList* GetSmallImages() const { return images_; }
    void SetSmallImages(TImageList* images) { images_ = images; }
    // The item at a client point, nullptr when none.
    TListItem* GetItemAt(int x, int y) const;
    TRect GetItemRect(const TListItem* item) const;
    // Sorts by a comparison (negative: a before b).
    void CustomSort(const std::function<int(const TListItem* a, const TListItem* b)>& compare);
    void Clear() { items_->Clear(); }

    // Fires for the item that gained and the one that lost the selection.
    std::function<void(TObject* sender, TListItem* item, bool selected)> OnSelectItem;
    // The set of selected rows changed (also when Shift or Ctrl extends it).
    TNotifyEvent OnSelectionChange;
    std::function<void(TObject* sender, int column)> OnColumnClick;
    // The user checked or unchecked an item's box.
    std::function<void(TObject* sender, TListItem* item)> OnItemChecked;

    // Owner drawing of report rows: when assigned, it paints each whole row;
    // rect runs from the first column's left edge over all columns.
    std::function<void(TListView* sender, TListItem* item, TCanvas& canvas, const TRect& rect,
                       const TListItemDrawState& state)>
        OnDrawReportItem;
    // The height of every row (0: the style's).
    int GetRowHeight() const { return rowHeight_; }
    void SetRowHeight(int height);
    // The rows are painted again.
    void InvalidateRows();

private:
    friend class TListItem;
    friend class TListItems;
    TListItem* FromHandle(void* handle) const;
    std::vector<TListColumn> columns_;
    std::unique_ptr<TListItems> items_;
    bool rowSelect_ = false;
    bool checkboxes_ = false;
    bool multiSelect_ = false;
    bool readOnly_ = false;
    TImageList* images_ = nullptr;
    int updating_ = 0;
    int rowHeight_ = 0;
};

class TTreeView;

class TTreeNode {
public:
    ~TTreeNode();
    std::string GetText() const { return text_; }
    void SetText(const std::string& text);
    void* GetData() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int GetImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    TTreeNode* GetParent() const { return parent_; }
    int GetCount() const { return int(children_.size()); }
    TTreeNode* GetItem(int index) const;
    int GetIndex() const;
    int GetLevel() const;
    bool GetExpanded() const;
    void SetExpanded(bool expanded);
    bool GetSelected() const;
    void SetSelected(bool selected);
    bool HasChildren() const { return !children_.empty(); }
    void DeleteChildren();
    // Frees the node and its subtree.
    void Delete();
    TTreeView* GetTreeView() const { return view_; }

private:
    friend class TTreeView;
    friend class TTreeNodes;
    TTreeNode(TTreeView* view, TTreeNode* parent);
    TTreeView* view_;
    TTreeNode* parent_;
    void* handle_ = nullptr;
    std::string text_;
    void* data_ = nullptr;
    int imageIndex_ = -1;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeNodes {
public:
    // A new last child of parent (nullptr: a new root).
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    // A new last sibling of node (nullptr: a new root).
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    void Clear();
    // All nodes of the tree.
    int GetCount() const;
    int GetRootCount() const { return int(roots_.size()); }
    TTreeNode* GetRoot(int index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeView;
    friend class TTreeNode;
    explicit TTreeNodes(TTreeView* view) : view_(view) {}
    TTreeView* view_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
};

class TTreeView : public TControl {
public:
    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;
    TTreeNodes& GetItems() { return *nodes_; }
    TTreeNode* GetSelected() const;
    void SetSelected(TTreeNode* node);
    TImageList* GetImages() const { return images_; }
    void SetImages(TImageList* images) { images_ = images; }
    void FullExpand();
    void FullCollapse();
    TTreeNode* GetNodeAt(int x, int y) const;
    // The selection moved to node (programmatic changes too).
    std::function<void(TObject* sender, TTreeNode* node)> OnChange;
    std::function<void(TObject* sender, TTreeNode* node, bool& allow)> OnExpanding;
    std::function<void(TObject* sender, TTreeNode* node, bool& allow)> OnCollapsing;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    TTreeNode* FromHandle(void* handle) const;
    std::unique_ptr<TTreeNodes> nodes_;
    TImageList* images_ = nullptr;
};

enum class TDateTimeKind { dtkDate, dtkTime };
enum class TDTDateMode { dmComboBox, dmUpDown };

class TDateTimePicker : public TControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    TDateTimeKind GetKind() const { return kind_; }
    void SetKind(TDateTimeKind kind);
    TDTDateMode GetDateMode() const { return mode_; }
    void SetDateMode(TDTDateMode mode);
    // The system's day count; Date is the whole days, Time the fraction.
    TDateTime GetDateTime() const;
    void SetDateTime(TDateTime value);
    TDateTime GetDate() const;
    void SetDate(TDateTime value);
    TDateTime GetTime() const;
    void SetTime(TDateTime value);
    // Display format in Qt-free terms: "dd.MM.yyyy", "HH:mm:ss".
    void SetFormat(const std::string& format);
    void SetMinDate(TDateTime value);
    void SetMaxDate(TDateTime value);
    // A check box inside the picker at its left: whether a date is given
    // at all. Unchecked, the date shows dimmed and still keeps its value.
    // Space ticks or clears it; typing a date or stepping it ticks it.
    // Changing the tick is a change of the value (OnChange).
    bool GetShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool show);
    // Always true without a check box.
    bool GetChecked() const { return !showCheckbox_ || checked_; }
    void SetChecked(bool checked);
    void KeyDown(TKey& key, TShiftState shift) override;
    // The user (or the program) changed the value.
    TNotifyEvent OnChange;

private:
    void ShowChecked();

    TDateTimeKind kind_ = TDateTimeKind::dtkDate;
    TDTDateMode mode_ = TDTDateMode::dmComboBox;
    bool showCheckbox_ = false;
    bool checked_ = true;
};

enum class TUDBtnType { btNext, btPrev };

class TUpDown : public TControl {
public:
    explicit TUpDown(TComponent* owner);
    int GetMin() const;
    void SetMin(int min);
    int GetMax() const;
    void SetMax(int max);
    int GetPosition() const;
    void SetPosition(int position);
    int GetIncrement() const;
    void SetIncrement(int increment);
    bool GetWrap() const;
    void SetWrap(bool wrap);
    // An edit that shows the position.
    TControl* GetAssociate() const { return associate_; }
    void SetAssociate(TControl* control);
    std::function<void(TObject* sender, TUDBtnType button)> OnClick;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TControl* associate_ = nullptr;
    int last_ = 0;
};

enum class TStatusPanelStyle { psText, psOwnerDraw };

struct TStatusPanel {
    std::string Text;
    int Width = 50;   // the last panel takes the rest
    TAlignment Alignment = TAlignment::taLeftJustify;
    // psOwnerDraw: the status bar's OnDrawPanel paints the panel.
    TStatusPanelStyle Style = TStatusPanelStyle::psText;
};

class TCanvas;

// Sits at the bottom of its form.
class TStatusBar : public TControl {
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;
    int GetPanelCount() const { return int(panels_.size()); }
    TStatusPanel& GetPanel(int index);
    TStatusPanel& AddPanel(const std::string& text = {}, int width = 50);
    void SetPanelText(int index, const std::string& text);
    // Applies changed panel texts and widths.
    void UpdatePanels();
    bool GetSimplePanel() const { return simple_; }
    void SetSimplePanel(bool simple);
    std::string GetSimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    // Paints an owner-drawn panel; rect is the panel's own area.
    std::function<void(TStatusBar* bar, int panel, TCanvas& canvas, const TRect& rect)> OnDrawPanel;
    // Asks owner-drawn panels to paint again.
    void InvalidatePanels();

private:
    std::vector<TStatusPanel> panels_;
    bool simple_ = false;
    std::string simpleText_;
};

class TToolBar;

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator, tbsDivider };

class TToolButton : public TControl {
public:
    explicit TToolButton(TComponent* owner);
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    TToolButtonStyle GetStyle() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    bool GetDown() const;
    void SetDown(bool down);
    int GetImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    void ActionChanged() override;
    void Click() override;

private:
    TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
    int imageIndex_ = -1;
    friend class TToolBar;
};

// Sits at the top of its form, under the menu; tool buttons are its children.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);
    TImageList* GetImages() const { return images_; }
    void SetImages(TImageList* images);
    bool GetShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool show);
    int GetButtonCount() const;
    TToolButton* GetButton(int index) const;

protected:
    void ChildAdded(TControl* child) override;
    void ChildRemoved(TControl* child) override;

private:
    friend class TToolButton;
    TImageList* images_ = nullptr;
    bool showCaptions_ = false;
};

struct THeaderSection {
    std::string Text;
    int Width = 50;
    int MinWidth = 0;
    int MaxWidth = 10000;
    TAlignment Alignment = TAlignment::taLeftJustify;
};

// A row of column titles that the user clicks and sizes (above a painted
// list, for example).
class THeaderControl : public TControl {
public:
    explicit THeaderControl(TComponent* owner);
    ~THeaderControl() override;
    int GetSectionCount() const { return int(sections_.size()); }
    THeaderSection& GetSection(int index);
    THeaderSection& AddSection(const std::string& text, int width = 50);
    void ClearSections();
    // Applies changed texts, widths and alignments.
    void UpdateSections();
    // The section's left edge in the control's client coordinates.
    int GetSectionLeft(int index) const;
    std::function<void(TObject* sender, int section)> OnSectionClick;
    // The user sized a section (its Width is already the new one).
    std::function<void(TObject* sender, int section)> OnSectionResize;

private:
    std::vector<THeaderSection> sections_;
    bool updating_ = false;
};

enum class TSplitterOrientation { soHorizontal, soVertical };

// Children side by side (soHorizontal) or stacked, with a bar between them
// that the user drags.
class TSplitter : public TWinControl {
public:
    explicit TSplitter(TComponent* owner);
    void SetOrientation(TSplitterOrientation orientation);
    std::vector<int> GetSizes() const;
    void SetSizes(const std::vector<int>& sizes);
    TNotifyEvent OnMoved;

protected:
    void ChildAdded(TControl* child) override;
};

class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner);
    void ScrollInView(TControl* control);
};

}  // namespace halvex::ui
