#pragma once
// A row of tabs without pages (the MARC editor's one tab per open record),
// a vertical or horizontal scroll bar as a control of its own, and redraw
// suspension of a control while it is rearranged.

#include <functional>
#include <string>

#include "platform/ui/controls.h"

namespace halvex::ui {

class TTabSet : public TControl {
public:
    explicit TTabSet(TComponent* owner);

    int GetTabCount() const;
    // Appends a tab; its index.
    int AddTab(const std::string& caption);
    void DeleteTab(int index);
    void ClearTabs();
    std::string GetTabCaption(int index) const;
    void SetTabCaption(int index, const std::string& caption);
    // -1 when there are no tabs. Setting it does not fire OnClick.
    int GetTabIndex() const;
    void SetTabIndex(int index);
    // The tab under a client point; -1 when none.
    int TabAtPos(int x, int y) const;
    // The user chose another tab.
    TNotifyEvent OnClick;

private:
    bool changing_ = false;
};

enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

class TScrollBar : public TControl {
public:
    TScrollBar(TComponent* owner, TScrollBarKind kind = TScrollBarKind::sbVertical);

    TScrollBarKind GetKind() const { return kind_; }
    int GetMin() const;
    int GetMax() const;
    // Clamps the position into the new range.
    void SetRange(int min, int max);
    void SetMin(int min) { SetRange(min, GetMax()); }
    void SetMax(int max) { SetRange(GetMin(), max); }
    int GetPosition() const;
    // Clamped to the range; does not fire OnScroll.
    void SetPosition(int position);
    int GetSmallChange() const;
    void SetSmallChange(int change);
    int GetLargeChange() const;
    void SetLargeChange(int change);
    // The user moved the bar (arrows, page clicks, dragging, wheel): the
    // position it asks for; the handler may change it before it is taken.
    std::function<void(TObject* sender, int& position)> OnScroll;

    // The part of the range one view shows: the position then runs from
    // the minimum to max - page size + 1. 0 (the default): no page.
    int GetPageSize() const { return pageSize_; }
    void SetPageSize(int pageSize);
    // Each step of the user's scrolling with its kind: scTrack while the
    // thumb is dragged, then scEndScroll when it is let go; every other
    // move (arrows, page clicks, wheel) is followed by scEndScroll at once.
    std::function<void(TObject* sender, TScrollCode code, int& position)> OnScrollCode;

private:
    void ApplyRange();
    void Scrolled(TScrollCode code, int value);

    TScrollBarKind kind_;
    bool setting_ = false;
    int max_ = 0;
    int pageSize_ = 0;
    int lastAction_ = 0;
};

// While a lock lives the control (and its children) do not repaint; the
// window repaints once when the last lock goes.
void SetRedraw(TControl* control, bool enabled);
bool GetRedraw(const TControl* control);

class TRedrawLock {
public:
    explicit TRedrawLock(TControl* control);
    ~TRedrawLock();
    TRedrawLock(const TRedrawLock&) = delete;
    TRedrawLock& operator=(const TRedrawLock&) = delete;

private:
    TControl* control_;
    bool wasEnabled_;
};

}  // namespace halvex::ui

namespace halvex::ui {
class TMemo;
// Puts the memo's caret at a point of its client area (where a click there
// would put it).
void SetCaretAtPoint(TMemo& memo, int x, int y);
// The memo's caret into view.
void ScrollCaretIntoView(TMemo& memo);
}  // namespace halvex::ui
