// The circulation options' setups on the real programs by keyboard: Options
// > Circulation > Fine Receipt Setup..., a heading typed, the author's label
// renamed and two copies asked for, Enter; opened again, the window shows
// what was stored. Then Loans/Pages Setup..., the edition's label renamed,
// Enter, and opened again. Esc closes each second look without storing.

#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

class SetupRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }

    // Options > Circulation > the entry; the window comes up with the focus
    // on its first field.
    void OpenSetup(const std::string& entry, const std::string& caption, const std::string& first)
    {
        MenuEntry(road_, "o", "&Circulation");
        if (HasFatalFailure()) return;
        RunOpenMenuEntry(road_, entry);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitForFocus(road_, caption, first)) << road_.Why() << Shown(road_);
    }

    // The text of a control of the active window.
    std::string TextOf(const std::string& control, const std::string& kind)
    {
        const auto window = road_.ActiveWindow();
        if (!window) return "(no window)";
        const std::vector<std::string> texts = window->TextsOf(control, kind);
        return texts.empty() ? "(no " + control + ")" : texts.front();
    }

    void Retype(const std::string& control, const std::string& text)
    {
        FocusControl(road_, control);
        if (HasFatalFailure()) return;
        road_.Keys("ctrl+a");
        road_.Type(text);
    }

    bool BackAtTheMainWindow()
    {
        return road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active && w.Caption.find(kLoggedIn) != std::string::npos) return true;
            return false;
        });
    }

    TRoad road_{Programs()};
};

TEST_F(SetupRoad, TheFineReceiptAndLoanPageLabelsAreRenamedByKeys)
{
    STEP(OpenSetup("Fine Receipt Setup...", "Fine Receipt Setup", "StartingTextMemo"));
    road_.Type("Town Library ");
    STEP(Retype("AuthorEdit", "Writer:"));
    STEP(Retype("CopiesToPrintEdit", "2"));
    road_.Keys("Return");
    ASSERT_TRUE(BackAtTheMainWindow()) << Shown(road_);

    STEP(OpenSetup("Fine Receipt Setup...", "Fine Receipt Setup", "StartingTextMemo"));
    EXPECT_EQ(TextOf("AuthorEdit", "edit"), "Writer:");
    EXPECT_EQ(TextOf("CopiesToPrintEdit", "edit"), "2");
    EXPECT_EQ(TextOf("StartingTextMemo", "memo").rfind("Town Library Library Name", 0), 0u)
        << TextOf("StartingTextMemo", "memo");
    STEP(Retype("AuthorEdit", "Nobody:"));
    road_.Keys("Escape");
    ASSERT_TRUE(BackAtTheMainWindow()) << Shown(road_);

    STEP(OpenSetup("Loans/Pages Setup...", "Loans/Pages Setup", "PatronNameEdit"));
    STEP(Retype("EditionEdit", "Ed.: "));
    road_.Keys("Return");
    ASSERT_TRUE(BackAtTheMainWindow()) << Shown(road_);
    STEP(OpenSetup("Loans/Pages Setup...", "Loans/Pages Setup", "PatronNameEdit"));
    EXPECT_EQ(TextOf("EditionEdit", "edit"), "Ed.: ");
    road_.Keys("Escape");
    ASSERT_TRUE(BackAtTheMainWindow()) << Shown(road_);

    STEP(OpenSetup("Fine Receipt Setup...", "Fine Receipt Setup", "StartingTextMemo"));
    EXPECT_EQ(TextOf("AuthorEdit", "edit"), "Writer:");
    road_.Keys("Escape");
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
