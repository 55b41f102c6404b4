// The cataloguer's second walk, on the real programs by keyboard: a note too
// long to be written is named when it is saved and the title's lock goes
// when it is closed, as a second user (yaz-client as bob) sees; the spine
// labels of a saved list are printed from File > Labels; a price given to
// a copy in the Batch Item Editor reads back in Item Information as typed;
// a save is confirmed without taking the focus; a title's copies name their
// locations; the FRBR save commands are off with no record in front.

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/editor_shortcuts.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The data of a control field of an ISO 2709 record ("" when it has none).
std::string ControlField(const std::string& marc, const std::string& tag)
{
    if (marc.size() < 24) return "";
    const size_t base = size_t(std::atoi(marc.substr(12, 5).c_str()));
    for (size_t at = 24; at + 12 <= marc.size() && marc[at] != '\x1e'; at += 12) {
        if (marc.compare(at, 3, tag) != 0) continue;
        const size_t length = size_t(std::atoi(marc.substr(at + 3, 4).c_str()));
        const size_t start = base + size_t(std::atoi(marc.substr(at + 7, 5).c_str()));
        if (start + length > marc.size() || length == 0) return "";
        return marc.substr(start, length - 1);
    }
    return "";
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

bool EditorOpen(const std::vector<TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("MARC Editor", 0) == 0) return true;
    return false;
}

class CatalogueSecondWalkRoad : public ::testing::Test {
protected:
    // The programs, alice logged in; before the client starts, `before`
    // writes the user's settings.
    void Start(const std::function<void()>& before = nullptr)
    {
        ASSERT_TRUE(road_.StartServer()) << road_.Why();
        if (before) {
            std::filesystem::create_directories(road_.ConfigFolder());
            mail_test::TEnvironment config("HALVEX_CONFIG_DIR", road_.ConfigFolder());
            before();
        }
        ASSERT_TRUE(road_.StartClient()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }

    void KeywordSearch(const std::string& term, const std::string& shows = "List of Titles")
    {
        road::KeywordSearch(road_, term, shows);
    }

    // How many of the titles bob's lock search finds held by alice: a second
    // user at the server, through yaz-client (each refusal names her).
    int HeldByAlice(const std::vector<std::string>& controlNumbers)
    {
        const std::string yaz = test_support::FindProgram("yaz-client");
        if (yaz.empty()) {
            ADD_FAILURE() << "yaz-client is not installed (scripts/setup-deps.sh installs it)";
            return -1;
        }
        // One yaz-client a title: one refusal names her once or more.
        int held = 0;
        for (const std::string& number : controlNumbers) {
            const std::string commands = road_.Folder() + "/yaz-locks";
            std::ofstream(commands) << "auth bob builder\nopen tcp:127.0.0.1:" << road_.Port()
                                    << "\nfind @attr 1=12101 @attr 7=1 " << number << "\nquit\n";
            const test_support::TProcessResult result =
                test_support::RunProcess(yaz, {}, std::chrono::minutes(1), commands);
            EXPECT_TRUE(result.Started && !result.TimedOut) << result.Errors;
            if (result.Output.find("locked by alice") != std::string::npos) ++held;
        }
        return held;
    }

    TRoad road_{Programs()};
};

TEST_F(CatalogueSecondWalkRoad, ANoteTooLongToWriteIsNamedAndClosingGivesTheLockUp)
{
    // The cataloguer's editor shortcut Ctrl+Shift+F5 types a text of 1,024
    // characters, as Cataloging Options' keystroke mappings keep it.
    STEP(Start([] {
        auto shortcuts = std::make_shared<TShortCutList>();
        shortcuts->push_back(TShortCutFactory::CreateShortCut(0x6074, std::string(1024, 'x')));
        TCatalogingRegistryInterface().SetEditorShortCuts(shortcuts);
    }));
    // The two "vineyard" titles, by the control numbers their locks go by.
    std::vector<std::string> titles;
    for (const int64_t id : TitlesHolding(road_, "ineyard"))
        if (const std::string number = ControlField(StoredMarc(road_, id), "001"); !number.empty())
            titles.push_back(number);
    ASSERT_GE(titles.size(), 2u);
    STEP(KeywordSearch("vineyard"));
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record")) << road_.Why() << Shown(road_);

    // Edit, Add Tag 500 and a note of over 10,240 characters: its field is
    // over the 9,999 bytes a field may have.
    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForWindow("MARC Editor")) << road_.Why() << Shown(road_);
    EXPECT_GE(HeldByAlice(titles), 1);
    road_.Keys("alt+e a");
    ASSERT_TRUE(road_.WaitForWindow("Add Tag")) << road_.Why() << Shown(road_);
    road_.Type("500");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForWindow("MARC Editor")) << road_.Why() << Shown(road_);
    road_.Type("Qqzlongnote ");
    ASSERT_TRUE(road_.WaitForShown("MARC Editor", "Qqzlongnote")) << road_.Why() << Shown(road_);
    // Ten times the shortcut: 10,240 characters more.
    for (int i = 0; i < 10; ++i) {
        road_.Keys("ctrl+shift+F5");
        ASSERT_TRUE(road_.WaitForWindow("MARC Editor")) << road_.Why() << Shown(road_);
    }

    // F11 says which field cannot be written; Return closes the window
    // that says so.
    const std::string named = "500 Tag length exceeds maximum bytes by: ";
    road_.Keys("F11");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Shows(named)) return true;
        return false;
    })) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Shows(named)) return false;
        return EditorOpen(windows);
    })) << road_.Why() << Shown(road_);
    EXPECT_TRUE(TitlesHolding(road_, "Qqzlongnote").empty());

    // Cataloging > Close Record, Yes: the editor closes without a word and
    // bob may take the title.
    STEP(MenuEntry(road_, "g", "C&lose Record"));
    ASSERT_TRUE(road_.WaitForShown("Confirm", "All changes to the database record will be lost.")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) { return !EditorOpen(windows); }))
        << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    EXPECT_EQ(HeldByAlice(titles), 0);
}

TEST_F(CatalogueSecondWalkRoad, TheSpineLabelsOfASavedListArePrintedFromFileLabels)
{
    STEP(Start());
    // The template beside the road's files, so its output lands there too.
    const std::string labels = road_.Folder() + "/SpineTemplate.txt";
    std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/LabInput.txt", labels);

    // Cataloging > Cataloging Options...: the spine label template typed in,
    // Enter is OK.
    STEP(MenuEntry(road_, "g", "Catalo&ging Options..."));
    ASSERT_TRUE(road_.WaitForWindow("Cataloging Options")) << road_.Why() << Shown(road_);
    bool found = false;
    for (int page = 0; page < 12 && !found; ++page) {
        auto options = road_.ActiveWindow();
        found = options && !options->TextsOf("SpineLabelTemplateEdit").empty();
        if (!found) road_.Keys("ctrl+Tab");
    }
    STEP(FocusControl(road_, "SpineLabelTemplateEdit"));
    road_.Keys("ctrl+a");
    road_.Type(labels);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Cataloging Options", 0) == 0) return false;
        return true;
    })) << road_.Why() << Shown(road_);

    // File > Labels > Create Spine Labels: the list's name, Enter.
    road_.Keys("alt+f");
    STEP(RunOpenMenuEntry(road_, "&Labels"));
    STEP(RunOpenMenuEntry(road_, "Create &Spine Labels"));
    ASSERT_TRUE(road_.WaitForShown("Search for Saved List")) << road_.Why() << Shown(road_);
    road_.Type("New books spine labels");
    road_.Keys("Return");

    // Two labels of the first copy, one of each other: four lines, each
    // with its call number.
    const std::string output = road_.Folder() + "/SpineTemplate.OUT";
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return FileLines(output).size() >= 4; }))
        << road_.Why() << Shown(road_);
    const std::vector<std::string> lines = FileLines(output);
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& [line, call] : {std::pair{0, "PZ"}, std::pair{1, "PZ"}, std::pair{2, "QA"}, std::pair{3, "TX"}})
        EXPECT_EQ(lines[size_t(line)].rfind(call, 0), 0u) << lines[size_t(line)];
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

TEST_F(CatalogueSecondWalkRoad, ABatchPriceReadsBackInItemInformationAsTyped)
{
    STEP(Start());
    std::string barcode;
    ServerQuery(road_, "SELECT barcode FROM items WHERE call_number = ?", BindText("QA76.73 .J38 1999"),
                [&](sqlite3_stmt* statement) {
                    if (barcode.empty()) barcode = ColumnBytes(statement, 0);
                });
    ASSERT_FALSE(barcode.empty());

    // Cataloging > Batch Item Editor...: the barcode, Enter; the price
    // 7.25 in "Price:"; Alt+S saves.
    STEP(MenuEntry(road_, "g", "Batch Item Editor..."));
    ASSERT_TRUE(WaitForFocus(road_, "Batch Item Editor", "ItemIdEdit")) << road_.Why() << Shown(road_);
    road_.Type(barcode);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Batch Item Editor", barcode)) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "PriceEdit"));
    // In the home currency's layout (euros, decimal comma).
    road_.Type("7,25");
    road_.Keys("alt+s");
    ASSERT_TRUE(road_.WaitForShown("Batch Item Editor", "1 of 1 records processed")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    // The price saved reads in the layout Item Information shows below.
    auto editor = road_.ActiveWindow();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->TextsOf("PriceEdit"), std::vector<std::string>{"7,25 €"}) << editor->Dump();
    road_.Keys("Escape");
    ASSERT_TRUE(WaitForClosed(road_, "Batch Item Editor")) << road_.Why() << Shown(road_);

    // The copy's title, its Items tab, View Item: "Price:" reads 7,25 €.
    STEP(KeywordSearch("spine labels in practice", "View Bibliographic Record"));
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "Spine labels in practice")) << road_.Why();
    PressAndWait(road_, "ctrl+Tab");
    STEP(OpenItemsList(road_));
    road_.Keys("Home");
    PressUntil(road_, "Down", 4,
               [&](const std::vector<test_support::TShownWindow>& windows) { return CurrentItemIn(windows, barcode); });
    STEP(FocusControl(road_, "ViewItemBtn"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Item Information", barcode)) << road_.Why() << Shown(road_);
    auto information = road_.ActiveWindow();
    ASSERT_TRUE(information);
    EXPECT_EQ(information->TextsOf("PriceEdit"), std::vector<std::string>{"7,25 €"}) << information->Dump();
}

TEST_F(CatalogueSecondWalkRoad, ASaveIsConfirmedInTheStatusBarAndTheViewKeepsItsPlaceAndTheFocus)
{
    STEP(Start());
    STEP(KeywordSearch("vineyard"));
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "1 / 2")) << road_.Why() << Shown(road_);
    road_.Keys("Next");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "2 / 2")) << road_.Why() << Shown(road_);

    // Edit, a 500 note, F11.
    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForWindow("MARC Editor")) << road_.Why() << Shown(road_);
    road_.Keys("alt+e a");
    ASSERT_TRUE(road_.WaitForWindow("Add Tag")) << road_.Why() << Shown(road_);
    road_.Type("500");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForWindow("MARC Editor")) << road_.Why() << Shown(road_);
    const std::string note = "Qqzconfirmednote";
    road_.Type(note);
    ASSERT_TRUE(road_.WaitForShown("MARC Editor", note)) << road_.Why() << Shown(road_);
    road_.Keys("F11");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return !TitlesHolding(road_, note).empty(); }))
        << road_.Why() << Shown(road_);
    const std::string said = "Record has been successfully saved: " + std::to_string(TitlesHolding(road_, note).front());

    // The main window's status bar says so; the view stays second of two,
    // in front with the keyboard, and nothing else came up.
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        bool confirmed = false;
        for (const auto& w : windows)
            if (w.Caption.rfind("Halvex - ", 0) == 0)
                for (const auto& t : w.Texts) confirmed = confirmed || t.Text == said;
        return confirmed && !EditorOpen(windows);
    })) << said << "\n" << Shown(road_);
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "2 / 2")) << road_.Why() << Shown(road_);
    for (const auto& w : road_.Windows()) EXPECT_NE(w.Caption, "Messages") << Shown(road_);
    EXPECT_EQ(road_.FocusedTitle().rfind("View Bibliographic Record", 0), 0u) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// The main window as the client shows it (none when it does not answer).
std::optional<TShownWindow> MainWindow(TRoad& road)
{
    for (auto& w : road.Windows())
        if (w.Caption.rfind("Halvex - ", 0) == 0) return w;
    return std::nullopt;
}

// The record copy commands that need a record window in front, on the tool
// bar and in the Cataloging menu, shown and off; `off` false: the FRBR one
// on (the demo's titles are plain records, never manifestations).
void ExpectFRBRCommands(TRoad& road, bool off)
{
    const auto main = MainWindow(road);
    ASSERT_TRUE(main) << Shown(road);
    for (const std::string button : {"SaveAsFRBRRecordBtn", "SaveAsCombinedBtn"})
        EXPECT_FALSE(main->TextsOf(button, "button").empty()) << button << "\n" << main->Dump();
    EXPECT_EQ(main->IsDisabled("SaveAsFRBRRecordBtn"), off) << main->Dump();
    EXPECT_TRUE(main->IsDisabled("SaveAsCombinedBtn")) << main->Dump();
    road.Keys("alt+g");
    std::vector<std::string> entries;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        entries.clear();
        for (const auto& w : windows)
            if (w.Caption == "Catalo&ging")
                for (const auto& t : w.Texts)
                    if (t.Text.rfind("Save as ", 0) == 0) entries.push_back(t.Kind + " " + t.Text);
        return entries.size() == 2;
    })) << road.Why() << Shown(road);
    EXPECT_EQ(entries, (std::vector<std::string>{std::string(off ? "disabled-menu" : "menu") + " Save as FRBR Record",
                                                 "disabled-menu Save as Combined"}));
    road.Keys("Escape");
    ASSERT_TRUE(WaitForClosed(road, "Catalo&ging")) << road.Why() << Shown(road);
}

TEST_F(CatalogueSecondWalkRoad, TheFRBRCommandsAreOffWithNoRecordInFront)
{
    // Only the Search window: off, though the server lets alice save FRBR.
    STEP(Start());
    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    STEP(ExpectFRBRCommands(road_, true));

    // A title in front turns Save as FRBR Record on; closed, off again.
    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    road_.Type("vineyard");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("List of Titles")) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "1 / 2")) << road_.Why() << Shown(road_);
    STEP(ExpectFRBRCommands(road_, false));
    road_.Keys("alt+w");
    STEP(RunOpenMenuEntry(road_, "&1 View Bibliographic Record"));
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record")) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "CloseButton"));
    road_.Keys("space");
    ASSERT_TRUE(WaitForClosed(road_, "View Bibliographic Record")) << road_.Why() << Shown(road_);
    STEP(ExpectFRBRCommands(road_, true));
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

TEST_F(CatalogueSecondWalkRoad, TheItemsTabNamesEachCopysLocation)
{
    STEP(Start());
    STEP(KeywordSearch("vineyard"));
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record")) << road_.Why() << Shown(road_);

    // The Items tab names each copy's location as the Holdings tab does.
    auto view = road_.ActiveWindow();
    ASSERT_TRUE(view);
    std::vector<std::string> rows;
    for (const auto& t : view->Texts)
        if (t.Control == "ItemsListView" && (t.Kind == "item" || t.Kind == "current-item")) rows.push_back(t.Text);
    ASSERT_FALSE(rows.empty()) << view->Dump();
    for (const std::string& row : rows)
        EXPECT_TRUE(row.find("Main Library") != std::string::npos || row.find("Branch Library") != std::string::npos ||
                    row.find("County Library") != std::string::npos)
            << row;
}

}  // namespace
}  // namespace halvex::road
