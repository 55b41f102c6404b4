#pragma once
// Controls and containers. A TControl is shown inside its Parent (a
// TWinControl); ownership (who frees it) is separate and follows the Owner.
// Containers place their children with layouts (rows, columns, grids,
// label/field forms) so that translated texts and the user's font fit; a
// child outside any layout keeps the bounds it is given.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/component.h"

namespace halvex::ui {

namespace detail { struct ControlImpl; struct LayoutImpl; class ControlAccess; }

class TWinControl;
class TForm;
class TPopupMenu;
class TBasicAction;

using TKeyEvent = std::function<void(TObject* sender, TKey& key, TShiftState shift)>;
// The typed character; set it to 0 to swallow it.
using TKeyPressEvent = std::function<void(TObject* sender, char32_t& key)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TContextPopupEvent = std::function<void(TObject* sender, TPoint pos, bool& handled)>;

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* GetParent() const { return parent_; }
    void SetParent(TWinControl* parent);

    virtual bool GetVisible() const;
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent up to a shown window.
    bool IsShowing() const;
    bool GetEnabled() const;
    void SetEnabled(bool enabled);
    virtual std::string GetCaption() const;
    virtual void SetCaption(const std::string& caption);
    std::string GetHint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool GetShowHint() const { return showHint_; }
    void SetShowHint(bool show);
    // Mouse moves reach MouseMove with no button held (controls that set
    // their hint from where the mouse is).
    void SetMouseTracking(bool track);

    int GetLeft() const;
    int GetTop() const;
    int GetWidth() const;
    int GetHeight() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);
    TRect GetBoundsRect() const;
    int GetClientWidth() const;
    int GetClientHeight() const;
    TRect GetClientRect() const;
    void SetMinSize(int width, int height);
    void SetMaxSize(int width, int height);
    // Width and height fixed, as where a window's design gives them.
    void SetFixedSize(int width, int height);
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TFont GetFont() const;
    void SetFont(const TFont& font);
    TColor GetColor() const { return color_; }
    void SetColor(TColor color);
    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TBiDiMode GetBiDiMode() const { return bidi_; }
    void SetBiDiMode(TBiDiMode mode);
    int GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    TPopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    // A control with an action takes caption, hint, enabled, visible and the
    // click from it.
    TBasicAction* GetAction() const { return action_; }
    void SetAction(TBasicAction* action);
    bool GetTabStop() const;
    void SetTabStop(bool tabStop);

    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;
    void Invalidate();
    void Repaint();
    void BringToFront();

    // OnClick when assigned, else the action.
    virtual void Click();
    TForm* GetParentForm() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TContextPopupEvent OnContextPopup;

    detail::ControlImpl* Impl() const { return impl_.get(); }

    // Hooks the event plumbing calls; subclasses override, the base fires
    // the events.
    virtual void KeyDown(TKey& key, TShiftState shift);
    virtual void KeyUp(TKey& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void DblClick();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Resize();
    // Called when the action's properties change.
    virtual void ActionChanged();
    // Whether the control takes Return, Esc, Tab or the arrows itself
    // instead of leaving them to the form (default button, focus moves).
    virtual bool WantsKey(TKey key) const;
    // Whether the focused control takes this key itself ahead of every short
    // cut (its window's, its pop-up's, the main menu's), as a control that
    // overrides a short cut does: a tree's F2 that opens its cell editor.
    virtual bool OverridesShortCut(TKey key, TShiftState shift) const;
    // In-place editors take Return, Esc and Tab themselves.
    void SetWantDialogKeys(bool want) { wantDialogKeys_ = want; }
    // After SetFont (grids rescale their extents).
    virtual void FontChanged() {}
    // Delivers a typed character to the control now, as if the user typed it
    // there (a grid starting an in-place edit with the key that opened it).
    void SendChar(char32_t ch);

protected:
    explicit TControl(TComponent* owner);
    void Notification(TComponent* component, TOperation operation) override;
    void ApplyHint();

    std::unique_ptr<detail::ControlImpl> impl_;

private:
    friend class TWinControl;
    friend class detail::ControlAccess;
    TWinControl* parent_ = nullptr;
    std::string hint_;
    bool showHint_ = true;
    TColor color_ = clDefault;
    TCursor cursor_ = TCursor::crDefault;
    TBiDiMode bidi_ = TBiDiMode::bdLeftToRight;
    int helpContext_ = 0;
    TPopupMenu* popupMenu_ = nullptr;
    TBasicAction* action_ = nullptr;
    bool wantDialogKeys_ = false;
};

class TBoxLayout;
class TGridLayout;
class TFormLayout;

// The layouts of a container. They are owned by the container; adding a
// control to one makes the container its parent.
class TLayout {
public:
    virtual ~TLayout();
    void SetSpacing(int pixels);
    void SetMargins(int left, int top, int right, int bottom);
    detail::LayoutImpl* Impl() const { return impl_.get(); }

protected:
    TLayout(TWinControl* container, std::unique_ptr<detail::LayoutImpl> impl);
    TWinControl* container_;
    std::unique_ptr<detail::LayoutImpl> impl_;
    friend class TWinControl;
    friend class TBoxLayout;
    friend class TGridLayout;
    friend class TFormLayout;
};

class TBoxLayout : public TLayout {
public:
    void Add(TControl* control, int stretch = 0);
    void AddStretch(int stretch = 1);
    void AddSpacing(int pixels);
    // Nested layouts, owned by this one's container.
    TBoxLayout& AddRow();
    TBoxLayout& AddColumn();
    TGridLayout& AddGrid();
    TFormLayout& AddForm();
    bool IsRow() const { return row_; }

private:
    TBoxLayout(TWinControl* container, bool row);
    bool row_;
    friend class TWinControl;
    friend class TGridLayout;
    friend class TFormLayout;
};

class TGridLayout : public TLayout {
public:
    void Add(TControl* control, int row, int column, int rowSpan = 1, int columnSpan = 1);
    TBoxLayout& AddRow(int row, int column, int rowSpan = 1, int columnSpan = 1);
    void SetColumnStretch(int column, int stretch);
    void SetRowStretch(int row, int stretch);

private:
    explicit TGridLayout(TWinControl* container);
    friend class TWinControl;
    friend class TBoxLayout;
    friend class TFormLayout;
};

// Label/field rows: labels in one column, fields beside them.
class TFormLayout : public TLayout {
public:
    void AddRow(TControl* label, TControl* field);
    // A label with several controls beside it.
    TBoxLayout& AddBoxRow(TControl* label);
    void AddRow(TControl* spanning);

private:
    explicit TFormLayout(TWinControl* container);
    friend class TWinControl;
    friend class TBoxLayout;
    friend class TGridLayout;
};

class TWinControl : public TControl {
public:
    ~TWinControl() override;
    int GetControlCount() const { return int(controls_.size()); }
    TControl* GetControl(int index) const;
    bool ContainsControl(const TControl* control) const;

    // Sets the container's layout, replacing any earlier one. A column stacks
    // its items top to bottom, a row left to right.
    TBoxLayout& SetColumnLayout();
    TBoxLayout& SetRowLayout();
    TGridLayout& SetGridLayout();
    TFormLayout& SetFormLayout();

protected:
    explicit TWinControl(TComponent* owner);
    // The container was given a new child (or lost one).
    virtual void ChildAdded(TControl* child);
    virtual void ChildRemoved(TControl* child);

private:
    friend class TControl;
    friend class TLayout;
    friend class TBoxLayout;
    friend class TGridLayout;
    friend class TFormLayout;
    template <class L> L& Adopt(std::unique_ptr<L> layout, bool top);
    std::vector<TControl*> controls_;
    std::vector<std::unique_ptr<TLayout>> layouts_;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };

// A control that paints itself on a canvas (grids, the MARC display). Its
// children (in-place editors) are placed in its client coordinates.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    // Only valid during Paint.
    TCanvas& GetCanvas();
    std::function<void(TObject* sender, TCanvas& canvas)> OnPaint;
    // Scroll bars of the control's own; OnScroll reports the new position.
    void SetScrollBars(TScrollStyle style);
    void SetScrollRange(TScrollBarKind bar, int min, int max, int page);
    int GetScrollPos(TScrollBarKind bar) const;
    void SetScrollPos(TScrollBarKind bar, int position);
    std::function<void(TObject* sender, TScrollBarKind bar, int position)> OnScroll;
    // Whether OnScroll follows the thumb while it is dragged (else on release).
    void SetScrollTracking(bool tracking);
    // Whether Tab and the arrow keys reach the control instead of moving focus.
    void SetWantTabs(bool want) { wantTabs_ = want; }
    bool GetWantTabs() const { return wantTabs_; }
    void SetWantArrows(bool want) { wantArrows_ = want; }
    bool GetWantArrows() const { return wantArrows_; }
    void SetWantReturns(bool want) { wantReturns_ = want; }
    bool GetWantReturns() const { return wantReturns_; }
    bool WantsKey(TKey key) const override;
    // Renders the control into a bitmap, as it would appear on screen.
    TBitmap Snapshot();
    // The client area changed size (also when scroll bars came or went).
    virtual void ClientResized() {}

    virtual void Paint(TCanvas& canvas);

private:
    bool wantTabs_ = false;
    bool wantArrows_ = true;
    bool wantReturns_ = false;
};

// A control that only paints (no focus).
class TPaintBox : public TCustomControl {
public:
    explicit TPaintBox(TComponent* owner);
};

}  // namespace halvex::ui
