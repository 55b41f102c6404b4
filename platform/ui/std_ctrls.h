#pragma once
// The standard controls, with the system's class names: buttons, labels,
// edits (plain, masked, multi-line), check and radio buttons, group boxes,
// radio groups, panels, combo boxes and list boxes.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/strings.h"

namespace halvex::ui {

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner);
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    // Enter anywhere in the form clicks the default button, Esc the cancel one.
    bool GetDefault() const { return default_; }
    void SetDefault(bool value);
    bool GetCancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    // Clicking sets the form's modal result to this value (when not 0).
    TModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    void Click() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool GetWordWrap() const;
    void SetWordWrap(bool wrap);
    // The control that the label's "&" accelerator focuses.
    TControl* GetFocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);
    bool GetShowAccelChar() const { return showAccel_; }
    void SetShowAccelChar(bool show);
    bool GetEllipsis() const { return ellipsis_; }
    void SetEllipsis(bool ellipsis);
    void Resize() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Refresh();
    std::string caption_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TControl* focusControl_ = nullptr;
    bool showAccel_ = true;
    bool ellipsis_ = false;
};

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TControl {
public:
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    std::string GetCaption() const override { return GetText(); }
    void SetCaption(const std::string& caption) override { SetText(caption); }
    virtual bool GetReadOnly() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    // 0: no limit. Counted in characters.
    int GetMaxLength() const { return maxLength_; }
    virtual void SetMaxLength(int length) = 0;
    virtual int GetSelStart() const = 0;
    virtual void SetSelStart(int start) = 0;
    virtual int GetSelLength() const = 0;
    virtual void SetSelLength(int length) = 0;
    virtual std::string GetSelText() const = 0;
    virtual void SetSelText(const std::string& text) = 0;
    virtual void SelectAll() = 0;
    void Clear() { SetText(""); }
    // Ctrl+A selects the text here even where a window's short cut is Ctrl+A.
    void SetKeepsSelectAll(bool keeps) { keepsSelectAll_ = keeps; }
    bool OverridesShortCut(TKey key, TShiftState shift) const override;
    bool GetModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // Fires on every change of the text, typed or set.
    TNotifyEvent OnChange;
    virtual void Change();

protected:
    explicit TCustomEdit(TComponent* owner) : TControl(owner) {}
    int maxLength_ = 0;
    bool modified_ = false;
    bool keepsSelectAll_ = false;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    bool GetReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    void SetMaxLength(int length) override;
    // 0: plain text; any other character hides what is typed.
    char32_t GetPasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char32_t ch);
    TEditCharCase GetCharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment alignment);
    int GetSelStart() const override;
    void SetSelStart(int start) override;
    int GetSelLength() const override;
    void SetSelLength(int length) override;
    std::string GetSelText() const override;
    void SetSelText(const std::string& text) override;
    void SelectAll() override;
    void KeyPress(char32_t& key) override;

    // Pasting. When OnPaste is assigned, every paste of clipboard text
    // (Ctrl+V, Shift+Insert, the context menu's Paste) is handed to it
    // instead, with the text, and a middle-button paste of the selection is
    // refused; a clipboard without text pastes nothing.
    std::function<void(TObject* sender, const std::string& text)> OnPaste;
    // Pastes the clipboard as the user's paste does.
    void PasteFromClipboard();
    // Shows a control (a button) inside the edit at its right edge, `width`
    // pixels wide, the text stopping before it; it never takes the focus.
    // nullptr removes it. The edit does not own it.
    void SetInnerControl(TControl* control, int width);

protected:
    char32_t passwordChar_ = 0;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
};

// An edit with the system's edit mask (see edit_mask.h). Without a mask it
// is a plain edit.
class TMaskEdit : public TEdit {
public:
    explicit TMaskEdit(TComponent* owner);
    std::string GetEditMask() const { return maskText_; }
    void SetEditMask(const std::string& mask);
    const TEditMask& Mask() const { return mask_; }
    // The text through the mask (see TEditMask::ToText).
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    // What the control shows, blanks included.
    std::string GetEditText() const;
    bool IsMasked() const { return mask_.IsMasked(); }
    // EDBEditError when a required position is empty.
    void ValidateEdit() const;
    void KeyDown(TKey& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void DoEnter() override;
    void DoExit() override;

private:
    std::string maskText_;
    TEditMask mask_;
};

enum class TMemoScrollBars { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    TStrings& GetLines();
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    bool GetReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    void SetMaxLength(int length) override;
    bool GetWordWrap() const;
    void SetWordWrap(bool wrap);
    void SetScrollBars(TScrollStyle style);
    bool GetWantReturns() const { return wantReturns_; }
    void SetWantReturns(bool want) { wantReturns_ = want; }
    bool GetWantTabs() const { return wantTabs_; }
    void SetWantTabs(bool want);
    int GetSelStart() const override;
    void SetSelStart(int start) override;
    int GetSelLength() const override;
    void SetSelLength(int length) override;
    std::string GetSelText() const override;
    void SetSelText(const std::string& text) override;
    void SelectAll() override;
    void KeyPress(char32_t& key) override;
    bool WantsKey(TKey key) const override;

private:
    class Lines;
    std::unique_ptr<Lines> lines_;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* owner);
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    // Changing it fires OnClick, also when set by the program.
    bool GetChecked() const;
    void SetChecked(bool checked);
    TCheckBoxState GetState() const;
    void SetState(TCheckBoxState state);
    bool GetAllowGrayed() const;
    void SetAllowGrayed(bool allow);
};

// Radio buttons with the same parent exclude each other.
class TRadioButton : public TControl {
public:
    explicit TRadioButton(TComponent* owner);
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    // Becoming checked fires OnClick, also when set by the program.
    bool GetChecked() const;
    void SetChecked(bool checked);
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
};

// A group of radio buttons made from its items; ItemIndex is the checked one
// (-1 none). A click on an item fires OnClick.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;
    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    TStrings& GetItems();
    int GetItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int GetColumns() const { return columns_; }
    void SetColumns(int columns);
    // The button of item i (for tests and focus).
    TControl* GetButton(int index) const;

private:
    class Items;
    friend class Items;
    void Rebuild();
    std::unique_ptr<Items> items_;
    std::vector<std::unique_ptr<TRadioButton>> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool rebuilding_ = false;
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    std::string GetCaption() const override { return caption_; }
    void SetCaption(const std::string& caption) override;
    TBevelCut GetBevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

private:
    std::string caption_;
    TBevelCut bevelOuter_ = TBevelCut::bvRaised;
    TAlignment alignment_ = TAlignment::taCenter;
};

// State of an owner-drawn row.
struct TOwnerDrawState {
    bool Selected = false;
    bool Focused = false;
    bool Disabled = false;
};

// csOwnerDrawFixed: a list only, whose rows OnDrawItem draws.
enum class TComboBoxStyle { csDropDown, csDropDownList, csOwnerDrawFixed };

class TComboBox : public TControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    TComboBoxStyle GetStyle() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    TStrings& GetItems();
    // Setting ItemIndex or Text from the program fires no OnChange.
    int GetItemIndex() const;
    void SetItemIndex(int index);
    std::string GetText() const;
    void SetText(const std::string& text);
    std::string GetCaption() const override { return GetText(); }
    void SetCaption(const std::string& caption) override { SetText(caption); }
    int GetMaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    int GetDropDownCount() const;
    void SetDropDownCount(int count);
    bool GetSorted() const { return sorted_; }
    void SetSorted(bool sorted);
    bool GetDroppedDown() const;
    void SetDroppedDown(bool dropped);
    void Clear();
    // The edit part's selection, counted in characters (csDropDown).
    int GetSelStart() const;
    int GetSelLength() const;
    void SetSelection(int start, int length);
    // The drop-down list is at least this wide (0: as wide as the box).
    int GetDropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int width);
    // Changes with every change of the items (for caches built from them).
    unsigned GetItemsVersion() const { return itemsVersion_; }
    // The user changed the text or picked an item.
    TNotifyEvent OnChange;
    // The user picked an item from the list.
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    // The list is about to drop down; the base fires OnDropDown.
    virtual void DropDown();
    // A drop-down box whose typing searches from its whole text holds that
    // text selected whenever it takes the focus, not only on Tab.
    virtual bool SelectsTextOnFocus() const { return false; }
    // Owner drawing (csOwnerDrawFixed): rows of ItemHeight pixels in the
    // drop-down list, drawn on a canvas set for the row's state.
    int GetItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    std::function<void(TObject* sender, int index, TCanvas& canvas, const TRect& rect, TOwnerDrawState state)>
        OnDrawItem;

private:
    class Items;
    friend class Items;
    std::unique_ptr<Items> items_;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    int itemHeight_ = 16;
    int maxLength_ = 0;
    bool sorted_ = false;
    int dropDownWidth_ = 0;
    unsigned itemsVersion_ = 0;
};

// The width of a vertical (the height of a horizontal) scroll bar.
int GetScrollBarSize();

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TListBox : public TControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;
    TStrings& GetItems();
    // The current row (the caret row of a multi-select list); -1 none.
    int GetItemIndex() const;
    void SetItemIndex(int index);
    bool GetMultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multi);
    bool GetExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool extended);
    bool GetSelected(int index) const;
    void SetSelected(int index, bool selected);
    // The number of selected rows; -1 in a single-select list, as the system answers.
    int GetSelCount() const;
    bool GetSorted() const { return sorted_; }
    void SetSorted(bool sorted);
    int GetTopIndex() const;
    void SetTopIndex(int index);
    // The row at a client point, -1 when none.
    int ItemAtPos(TPoint point) const;
    TRect ItemRect(int index) const;
    void Clear();
    void ClearSelection();
    void SelectAll();

    // Owner drawing: the list has set the brush and font for the row's
    // state (highlight for a selected row) before OnDrawItem draws it.
    TListBoxStyle GetStyle() const { return style_; }
    void SetStyle(TListBoxStyle style);
    int GetItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    std::function<void(TObject* sender, int index, int& height)> OnMeasureItem;
    std::function<void(TObject* sender, int index, TCanvas& canvas, const TRect& rect, TOwnerDrawState state)>
        OnDrawItem;
    // Rows are measured again (after the width or the texts changed).
    void RemeasureItems();
    // Scroll bars shown as needed on the sides the style names.
    TScrollStyle GetScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);

private:
    class Items;
    friend class Items;
    void ApplySelectionMode();
    TListBoxStyle style_ = TListBoxStyle::lbStandard;
    int itemHeight_ = 16;
    std::unique_ptr<Items> items_;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool sorted_ = false;
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
};

}  // namespace halvex::ui
