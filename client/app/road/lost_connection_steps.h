#pragma once
// What the lost-connection roads share: the boxes a loss brings, closed in
// whatever order they come.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {

// Whether a box is the one of a text; by default, whether it shows it.
using TBoxMatch = std::function<bool(const test_support::TShownWindow& box, const std::string& text)>;

// Each of the boxes, in whatever order they come, closed by Return; then no
// box is left. onBox sees each box, with the text it matched, before Return.
inline void CloseEachBox(test_support::TRoad& road, const std::vector<std::string>& expected,
                         const TBoxMatch& matches = nullptr,
                         const std::function<void(const test_support::TShownWindow&, const std::string&)>& onBox =
                             nullptr)
{
    using test_support::TShownWindow;
    const auto is = [&](const TShownWindow& box, const std::string& text) {
        return matches ? matches(box, text) : box.Shows(text);
    };
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        std::string text;
        bool done = false;
        ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            const TShownWindow* box = nullptr;
            int modal = 0;
            for (const TShownWindow& w : windows)
                if (w.Modal) {
                    ++modal;
                    if (w.Active) box = &w;
                }
            if (modal == 0 && seen.size() == expected.size()) return done = true;
            if (!box || box->Busy) return false;
            for (const std::string& t : expected)
                if (is(*box, t)) {
                    text = t;
                    return true;
                }
            return false;
        })) << seen.size() << " seen\n" << Shown(road);
        if (done) break;
        if (onBox) {
            const auto box = road.ActiveWindow();
            ASSERT_TRUE(box);
            onBox(*box, text);
        }
        seen.insert(text);
        road.Keys("Return");
        ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const TShownWindow& w : windows)
                if (w.Modal && w.Active && is(w, text)) return false;
            return true;
        })) << Shown(road);
    }
    ASSERT_EQ(seen.size(), expected.size()) << Shown(road) << road.ClientLog();
}

}  // namespace halvex::road
