// Searches started by the OPAC's routines against the stand-in server on
// loopback, through the real connection: the list of titles of a large
// result, a single hit, no hits, and the holdings database.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/opac/search/sort_result_set.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/search_test_support.h"
#include "components/hint_labels.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "platform/ui/ui_testing.h"
#include "server/demo_data.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using namespace ui::testing;

std::string Author(ISearchManager& manager, int position)
{
    TMARCRec* record = manager.GetMARCRecord(position);
    const TMARCTag* field = record ? record->FindTag(100, 0) : nullptr;
    return field ? field->GetSubfield('a', 0) : std::string("<none>");
}

class TitlesSearchLoopbackTest : public opac_test::TOPACLoopbackTest {
protected:
    // The server is started once and shared by all tests of the suite.
    static void SetUpTestSuite() { StartServer(true); }
    void TearDown() override
    {
        // The recorder may still hold a manager and a holdings search from the test; both go
        // before the base class takes the rest down.
        windows_->Manager.reset();
        windows_->HoldingsSearch.reset();
        TOPACLoopbackTest::TearDown();
    }

    TAPISearchPtr Keyword(const std::string& term) { return session_->Keyword(term); }
};

TEST_F(TitlesSearchLoopbackTest, ALargeResultIsListedPagedResizedAndSortedByAuthorDescending)
{
    StartKeywordSearch(*connection_, Keyword(server::kGeneratedKeyword));
    TOPACResultSetForm* list = TOPACResultSetForm::Instance();
    // The first error is streamed only on failure, and the empty list is checked before it is
    // indexed.
    ASSERT_NE(list, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors[0]);
    ASSERT_TRUE(list->GetVisible());
    const std::shared_ptr<ISearchManager> manager = list->GetManager();
    ASSERT_EQ(manager->GetCount(), server::kGeneratedRecordCount);
    EXPECT_EQ(list->GetCaption().rfind("List of Titles", 0), 0u) << list->GetCaption();
    EXPECT_FALSE(list->TermLabel->GetCaption().empty());
    // The page size depends on the window's height, so captions are computed from it. With 10
    // titles a page, the first reads "Titles 1 - 10 / 2600" and the next "Titles 11 - 20 / 2600".
    const int page = list->TitlesPerPage();
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 1 - " + std::to_string(page) + " / 2600");
    EXPECT_TRUE(list->ResultScrollBar->GetEnabled());
    EXPECT_TRUE(list->SortBtn->GetEnabled());
    // Each fetched title is laid out by the list-of-titles view.
    std::string firstPage;
    // Labels are numbered by line and not by title: a title with two lines takes two consecutive
    // indexes.
    for (int i = 0; i < list->GetSlotCount() * list->GetLinesPerTitle(); ++i)
        firstPage += list->LeftLabel(i)->GetCaption() + " " + list->RightLabel(i)->GetCaption() + "\n";
    EXPECT_NE(firstPage.find("Generated title"), std::string::npos) << firstPage;
    for (int p = 1; p <= page; ++p) EXPECT_NE(manager->GetRecord(p), nullptr) << p;

    // Keys go where the focus is; the list sees them first.
    const auto press = [list](ui::TKey key) {
        PressKey(list->GetActiveControl() ? list->GetActiveControl() : list, key);
    };
    press(ui::vk::Next);
    EXPECT_EQ(list->PositionLabel->GetCaption(),
              "Titles " + std::to_string(page + 1) + " - " + std::to_string(2 * page) + " / 2600");
    // Checks the last title of the second page, so the whole page must have been fetched and not
    // just its start.
    EXPECT_NE(manager->GetRecord(2 * page), nullptr);
    press(ui::vk::Prior);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 1 - " + std::to_string(page) + " / 2600");

    // Adds room for eight more titles, each counted as its lines plus one. With two lines per
    // title that is 24 line heights.
    list->SetHeight(list->GetHeight() + 8 * list->GetLineHeight() * (list->GetLinesPerTitle() + 1));
    // The resize has to be processed before the new page size is read.
    ProcessEvents();
    const int bigger = list->TitlesPerPage();
    EXPECT_GT(bigger, page);
    EXPECT_EQ(list->GetSlotCount(), bigger);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 1 - " + std::to_string(bigger) + " / 2600");
    EXPECT_NE(manager->GetRecord(bigger), nullptr);

    std::vector<std::string> before;
    for (int p = 1; p <= bigger; ++p) before.push_back(Author(*manager, p));
    // With a single author on the page, the sort would change nothing visible and the check at the
    // end would prove nothing.
    ASSERT_GT(std::set<std::string>(before.begin(), before.end()).size(), 1u);
    const std::string highest = *std::max_element(before.begin(), before.end());
    // Registered before the click, because the sort dialog is modal and Click returns only after
    // it has closed.
    Responder().ExpectForm(
        "TOPACSortResultSetForm",
        [](ui::TForm& form) {
            auto& sort = dynamic_cast<TOPACSortResultSetForm&>(form);
            // Item 1 of the keys is Author and item 1 of the order is Descending. OK sends the
            // dialog's fields and not the controls, so these selections must have passed through
            // RadioGroupClick by then.
            sort.SortKeysRadioGroup->SetItemIndex(1);
            sort.SortOrderRadioGroup->SetItemIndex(1);
            Click(sort.OKBtn);
        },
        ui::mrOk);
    Click(list->SortBtn);
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 1 - " + std::to_string(bigger) + " / 2600");
    // The manager is the same object as before the sort, so records it had already fetched must
    // have been replaced. The check counts on the highest author having at least a full page of
    // titles.
    for (int p = 1; p <= bigger; ++p) EXPECT_EQ(Author(*manager, p), highest) << p;
    EXPECT_EQ(list->GetSlotCount(), bigger);
}

TEST_F(TitlesSearchLoopbackTest, OneHitIsFetchedInFullForTheRecordView)
{
    // A record's own control number is certain to match, and it gives the single hit that skips
    // the list and opens the record view.
    const int64_t id = server_->Catalogue().AllRecords().front();
    StartIdSearch(*connection_, std::to_string(id), 12101);
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowRecordView 1"});
    EXPECT_EQ(TOPACResultSetForm::Instance(), nullptr);
    ASSERT_NE(windows_->Manager, nullptr);
    TXarRecord* record = windows_->Manager->GetRecord(1);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->GetFullRecord());
    // The search itself must have asked for element set FA, which belongs to the full record
    // checked above.
    EXPECT_EQ(windows_->Manager->GetSearch()->GetSearchRequest().GetString(3), "FA");
    EXPECT_TRUE(opac_test::MessageWindowLines().empty());
}

TEST_F(TitlesSearchLoopbackTest, NoHitsGiveOneLineInMessages)
{
    StartKeywordSearch(*connection_, Keyword("zzqqxxnothing"));
    // The whole list is compared, so a second line, such as an added diagnostic, would fail the
    // test as well.
    EXPECT_EQ(opac_test::MessageWindowLines(),
              std::vector<std::string>{"Search complete: no records were found that meet your search criteria."});
    EXPECT_EQ(TOPACResultSetForm::Instance(), nullptr);
    EXPECT_TRUE(windows_->Calls.empty());
}

TEST_F(TitlesSearchLoopbackTest, ASNAndHoldingsIdSearchesGoToTheHoldingsDatabase)
{
    server::TCatalogue& catalogue = server_->Catalogue();
    // -1 means not found yet. The loop looks for an ASN held by exactly one holdings record, one
    // held by exactly two, and the id of some holdings record, so the test depends on no fixed
    // numbers in the demo data.
    int64_t single = -1, shared = -1, holdings = -1;
    for (int64_t title : catalogue.AllRecords())
        for (const server::THoldingsCopy& copy : catalogue.GetCopies(title).Holdings) {
            if (holdings < 0) holdings = copy.Id;
            const int64_t asn = server::ASNOfHoldings(copy.Id);
            const size_t count = server::HoldingsOfASN(catalogue, asn).size();
            // Only the first match of each sort is kept; ASNs with three or more holdings are
            // passed over.
            if (count == 1 && single < 0) single = asn;
            if (count == 2 && shared < 0) shared = asn;
        }
    ASSERT_GE(single, 0);
    ASSERT_GE(shared, 0);

    StartIdSearch(*connection_, std::to_string(shared), 5107);
    // Two hits lead to the holdings list, while the single hit further down goes straight to
    // serials check-in.
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowHoldingsList 2"});
    ASSERT_NE(windows_->Manager, nullptr);
    // Kind 2 marks the search as one for holdings; the control-number route sets it for attribute
    // 5107.
    EXPECT_EQ(windows_->Manager->GetSearchKind(), 2);
    EXPECT_NE(windows_->Manager->GetOPACRecord(1), nullptr);

    // Cleared so that the next comparison sees only the calls of its own search.
    windows_->Calls.clear();
    StartIdSearch(*connection_, std::to_string(single), 5107);
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowSerialsCheckIn title 2"});

    windows_->Calls.clear();
    StartIdSearch(*connection_, std::to_string(holdings), 12104);
    // Here the holdings search really runs against the server, so the recorded call ends with its
    // hit count.
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowHoldingsSearch DEFAULT-H HI hits 1"});
    EXPECT_TRUE(opac_test::MessageWindowLines().empty()) << opac_test::MessageWindowLines()[0];
}

TEST_F(TitlesSearchLoopbackTest, AnUnknownDatabaseIsReportedInMessages)
{
    // Built directly, because the StartIdSearch route takes its database from the connection and
    // could not name an unknown one.
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "NOSUCHBASE", 5, 1016, "music");
    search->SetQueryText("music");
    TTitlesSearchManager::Create(std::move(search), false, -1)->ShowResults(true);
    const std::vector<std::string> lines = opac_test::MessageWindowLines();
    // Stops the test when the count is wrong, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    // Only the database name is looked for, which leaves the rest of the wording free to change.
    EXPECT_NE(lines[0].find("NOSUCHBASE"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace halvex
