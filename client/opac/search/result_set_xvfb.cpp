// The list of titles and its sort dialog on a real X server (run under
// xvfb-run) over the stand-in server: screenshots of both, and paging and
// sorting by keyboard alone with real key events from the list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/shell/data_modules.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/sort_result_set.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/demo_data.h"
#include "server/server_test_support.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Returns the first subfield a of the first field 100 of the title at `position`. A position
// without a record, or a record without that field, gives an empty string, which the sorting check
// below treats as not sorted.
std::string Author(ISearchManager& manager, int position)
{
    TMARCRec* record = manager.GetMARCRecord(position);
    const TMARCTag* field = record ? record->FindTag(100, 0) : nullptr;
    return field ? field->GetSubfield('a', 0) : std::string();
}

// Fixture for both tests. It registers recording windows that the search opens its list through,
// and it frees what a test left open, so a failed assertion in a test needs no clean-up of its
// own.
class TRealListTest : public opac_test::TRealOPACTest {
protected:
    TRealListTest() : TRealOPACTest(true) {}
    void SetUp() override
    {
        TRealOPACTest::SetUp();
        // When the base fixture did not get ready, nothing is registered. TearDown still runs
        // then, and clears the registration all the same.
        if (!Ready()) return;
        SetOPACWindows(windows_);
    }
    void TearDown() override
    {
        // The form goes first, while the manager and the registered windows still exist; the base
        // fixture with the session goes last.
        if (TOPACResultSetForm* list = TOPACResultSetForm::Instance()) ui::TComponent::Free(list);
        windows_->Manager.reset();
        SetOPACWindows(nullptr);
        TRealOPACTest::TearDown();
    }
    // The search does not hand back the form it opens, so the form is picked up through
    // Instance(). That can be null when no list was opened, hence the ASSERT_NE in each test.
    TOPACResultSetForm* OpenList()
    {
        StartKeywordSearch(session_->Connection(), session_->Keyword(server::kGeneratedKeyword));
        return TOPACResultSetForm::Instance();
    }

    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
};

class ListScreenshot : public TRealListTest {};

TEST_F(ListScreenshot, TheListOfTitlesAndTheSortDialog)
{
    TOPACResultSetForm* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    const ui::TBitmap shot = list->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/list_of_titles.png"));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));

    auto* sort = ui::Create<TOPACSortResultSetForm>(list);
    ASSERT_TRUE(ui::testing::ShowAndWait(*sort));
    const ui::TBitmap dialog = sort->Snapshot();
    ASSERT_TRUE(dialog.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/sort_selection.png"));
    EXPECT_TRUE(ui::testing::IsDrawn(dialog));
    ui::TComponent::Free(sort);
}

class ListKeyboard : public TRealListTest {};

TEST_F(ListKeyboard, PagesAndSortsByAuthorDescending)
{
    TOPACResultSetForm* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    // The conditions below hold this shared pointer by value, so the manager stays alive for as
    // long as the script may evaluate them.
    const std::shared_ptr<ISearchManager> manager = list->GetManager();
    const int page = list->TitlesPerPage();
    // rfind with position 0 is a prefix test. The trailing " - " matters: without it "Titles 1"
    // would also match "Titles 11 - 20", and the wait for the first page could end on the second.
    const auto at = [list](int first) {
        return [list, first] { return list->PositionLabel->GetCaption().rfind("Titles " + std::to_string(first) + " - ", 0) == 0; };
    };
    // True when every title on the first page has the same, non-empty author. This relies on the
    // test data having at least a page of titles by the author that sorts last.
    const auto sorted = [manager, page] {
        const std::string first = Author(*manager, 1);
        for (int p = 2; p <= page; ++p)
            if (Author(*manager, p) != first) return false;
        return !first.empty();
    };
    // The focus on button `index` of a radio group, which has it checked.
    const auto in = [](const std::string& group, int index) {
        return [group, index] {
            ui::TControl* focused = ui::testing::FocusedControl();
            auto* radios = focused ? dynamic_cast<ui::TRadioGroup*>(focused->GetParent()) : nullptr;
            // The name, the checked index and the focused button must all agree, so the wait goes
            // on while the focus has moved but the check mark has not, or the reverse.
            return radios && radios->GetName() == group && radios->GetItemIndex() == index &&
                   radios->GetButton(index) == focused;
        };
    };
    // Taken before any key is sent, from the unsorted first page. The final check expects this
    // author on top, so the highest author of the whole result must already occur on that page.
    std::string highest;
    for (int p = 1; p <= page; ++p) highest = std::max(highest, Author(*manager, p));
    // Each wait lets the form catch up before the next key goes out. The dialog opens on key 3, so
    // two Ups reach key 1, and one Down moves the order from 0 to 1. The last condition captures
    // locals by reference, which holds because Finish is called in this scope.
    TKeyScript script;
    script.WaitForWindow("List of Titles")
        .Keys("Next")
        .WaitFor("the second page", at(page + 1))
        .Keys("Prior")
        .WaitFor("the first page", at(1))
        .Keys("alt+r")
        .WaitForWindow("Sort Selection")
        .WaitFor("the focus on the chosen key", in("SortKeysRadioGroup", 3))
        .Keys("Up Up")
        .WaitFor("Author chosen", in("SortKeysRadioGroup", 1))
        .Keys("Tab")
        .WaitFor("the focus on Ascending", in("SortOrderRadioGroup", 0))
        .Keys("Down")
        .WaitFor("Descending chosen", in("SortOrderRadioGroup", 1))
        .Keys("Tab")
        .ExpectFocus("OKBtn")
        .Keys("Return")
        .WaitForWindow("List of Titles")
        .WaitFor("page 1 sorted by author, descending", [&] { return at(1)() && sorted() && Author(*manager, 1) == highest; });
    script.Start();
    script.Finish();
}

}  // namespace
}  // namespace halvex
