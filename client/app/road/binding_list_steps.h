// Steps the binding list roads share: Tab to a control of a window, and an
// entry of the Qel menu.
#pragma once

#include <string>
#include <vector>

#include "client/app/road/road_support.h"

namespace halvex::road {

inline std::string FocusIn(const std::vector<test_support::TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Active) return w.Focus;
    return "";
}

// The active window is `caption` and its focus on `control`.
inline bool FocusedNow(test_support::TRoad& road, const std::string& caption, const std::string& control)
{
    for (const auto& w : road.Windows())
        if (w.Active && w.Caption.rfind(caption, 0) == 0 && w.Focus == control) return true;
    return false;
}

// Tab until the control has the focus, each Tab waiting for it to move.
inline bool TabStepTo(test_support::TRoad& road, const std::string& caption, const std::string& control, int tabs = 40)
{
    // The window first: it may be opening.
    road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind(caption, 0) == 0) return true;
        return false;
    });
    for (int i = 0; i < tabs; ++i) {
        if (FocusedNow(road, caption, control)) return true;
        const std::string before = FocusIn(road.Windows());
        road.Keys("Tab");
        road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) { return FocusIn(windows) != before; }, 2000);
    }
    return WaitForFocus(road, caption, control);
}

// The Qel menu has no letter: from Acquisitions, Right to it.
inline void QelEntry(test_support::TRoad& road, const std::string& caption)
{
    road.Keys("alt+a");
    for (int i = 0; i < 12; ++i) {
        bool atQel = false;
        for (const std::string& entry : CurrentMenuEntries(road.Windows()))
            if (entry.rfind("Binding List", 0) == 0) atQel = true;
        if (atQel) break;
        const std::vector<std::string> before = CurrentMenuEntries(road.Windows());
        road.Keys("Right");
        road.WaitUntil([&](const std::vector<test_support::TShownWindow>& w) { return CurrentMenuEntries(w) != before; }, 2000);
    }
    RunOpenMenuEntry(road, caption);
}

}  // namespace halvex::road
