// The circulation options' setups on the real programs by keyboard: Options
// > Circulation > Fine Receipt Setup..., a heading typed, the author's label
// renamed and two copies asked for, Enter; opened again, the window shows
// what was stored. Then Loans/Pages Setup..., the edition's label renamed,
// Enter, and opened again. Esc closes each second look without storing.
// Every one of the ten setups opens from the menu with the focus on its
// first field. And a requested item checked in with "Print Request Wrapper" ticked
// prints its wrapper from the shipped template, through stand-ins for
// soffice and lp that the client finds on PATH.

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"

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

    // Tab until the control has the focus, each Tab once the one before has
    // moved it, so that a slow window is not tabbed past the control.
    void TabTo(const std::string& control)
    {
        for (int i = 0; i < 80; ++i) {
            const auto active = road_.ActiveWindow();
            const std::string focus = active ? active->Focus : std::string();
            if (focus == control) return;
            road_.Keys("Tab");
            road_.WaitUntil(
                [&](const std::vector<TShownWindow>& windows) {
                    for (const TShownWindow& w : windows)
                        if (w.Active) return w.Focus != focus;
                    return false;
                },
                5000);
        }
        FAIL() << "Tab never reached " << control << "\n" << Shown(road_);
    }

    void Retype(const std::string& control, const std::string& text)
    {
        TabTo(control);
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

    // The stand-ins' folder, made before the client starts so that it
    // inherits their PATH.
    struct TFakeFolder {
        TFakeFolder()
        {
            char pattern[] = "/tmp/halvex-setup-road-XXXXXX";
            if (mkdtemp(pattern)) Path = pattern;
        }
        ~TFakeFolder()
        {
            std::error_code ignored;
            if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
        }
        std::string Path;
    };
    TFakeFolder folder_;
    wordproc_testing::TFakePrograms fakes_{folder_.Path};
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

// Each of the ten setups opens from Options > Circulation with the focus on
// its first field, and Esc closes it.
TEST_F(SetupRoad, EverySetupOpensFromTheOptionsMenu)
{
    const std::vector<std::array<std::string, 3>> setups = {
        {"Check-out/Renew Receipt Setup...", "Check-out/Renew Receipt Setup", "StartingTextMemo"},
        {"Check-in Receipt Setup...", "Check-in Receipt Setup", "StartingTextMemo"},
        {"Fine Receipt Setup...", "Fine Receipt Setup", "StartingTextMemo"},
        {"In Transit Slip Setup...", "In Transit Slip Setup", "StartingTextMemo"},
        {"Billed Material Slip Setup...", "Billed Material Slip Setup", "StartingTextMemo"},
        {"Requested In Transit Slip Setup...", "Requested In Transit Slip Setup", "StartingTextMemo"},
        {"Requested Slip Setup...", "Requested Slip Setup", "StartingTextMemo"},
        {"Agency Requested Slip Setup...", "Agency Requested Slip Setup", "StartingTextMemo"},
        {"Patron Address Label Setup...", "Patron Address Label Setup", "LayoutMemo"},
        {"Loans/Pages Setup...", "Loans/Pages Setup", "PatronNameEdit"},
    };
    for (const auto& [entry, caption, first] : setups) {
        SCOPED_TRACE(entry);
        STEP(OpenSetup(entry, caption, first));
        road_.Keys("Escape");
        ASSERT_TRUE(BackAtTheMainWindow()) << Shown(road_);
    }
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

TEST_F(SetupRoad, ARequestedItemCheckedInPrintsItsWrapper)
{
    fakes_.Office();
    fakes_.Lp();
    road_.Keys("F4");
    ASSERT_TRUE(WaitForFocus(road_, "Check In", "ItemNumEdit")) << Shown(road_);
    STEP(TabTo("PrintWrapperCheckbox"));
    road_.Keys("space");
    STEP(TabTo("ItemNumEdit"));
    road_.Type("CIN-HELD");
    road_.Keys("Return");
    const std::string printed = fakes_.Log() + "/printed";
    // The requested slip may find no printer on the road's display first.
    bool noted = false;
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Active && w.Shows("The receipt could not be printed")) noted = true;
        return noted || std::filesystem::exists(printed);
    })) << Shown(road_) << road_.ClientLog();
    if (noted) {
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return std::filesystem::exists(printed); }))
            << Shown(road_) << road_.ClientLog();
    }
    EXPECT_EQ(wordproc_testing::Slurp(printed), "PDF of requestwrapper");
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(fakes_.Log() + "/converted.odt")) << document.Error();
    const std::string xml = document.ContentXml();
    // Hana Hill's card P0008 and the desk's location, from the reply.
    for (const char* filled : {"\"CARD_FOUR\"/>8<", "\"CARD_ONE\"/>0<", "\"PICKUP_LOC\"/>Main Library<",
                               "\"REQUEST_ITEM_BARCODE\"/>CIN-HELD<", "\"PATRON_FIRST_CHAR\"/>H<"})
        EXPECT_NE(xml.find(filled), std::string::npos) << filled << "\n" << xml;
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
