// The Browse window over the stand-in server on loopback, through the real
// connection: an author browse of "smith" paged down and up, skipped, moved
// to the top and bottom, with its location filter on every page; the retry
// with the display form when the server no longer knows a coded term; the
// titles and cross references of a line; printing the page.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "client/shell/browse_filter.h"
#include "client/shell/data_modules.h"
#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/opac/headings/bib_heading_manager.h"
#include "client/opac/headings/browse_form.h"
#include "client/opac/headings/heading_seams.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/opac/headings/heading_manager_test_support.h"
#include "client/opac/headings/heading_menus_test_support.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/opac/opac_module.h"
#include "client/output/export/browse_generator.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/search/search_test_support.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/query.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/init_messages.h"
#include "server/server_test_support.h"
#include "server/circulation/circulation.h"
#include "server/sql_statement.h"
#include "utilities/testing/yaz_ztest.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using namespace ui::testing;

// Shows blind references while it lives.
struct TBrowseBlindShown {
    TBrowseBlindShown() { TOPACRegistryInterface().SetShowBlindReferences(true); }
    // Sets the value to false whatever it was before. As a destructor it also runs when a failed
    // ASSERT leaves the test early.
    ~TBrowseBlindShown() { TOPACRegistryInterface().SetShowBlindReferences(false); }
};

// The server is started once for the suite, while the window and the search hand-over are handled
// per test. The Browse window is a single instance, so one left open would pass its tabs on to the
// next test; TearDown therefore frees it.
class BrowseLoopbackTest : public opac_test::TOPACLoopbackTest {
protected:
    static void SetUpTestSuite() { StartServer(false); }
    void SetUp() override
    {
        TOPACLoopbackTest::SetUp();
        // Each titles or authority search is kept as one string, the query text, " | " and the
        // prefix form of the query, so a test can look for either part.
        SetBrowseSearchHandOver([this](TAPISearchPtr search, bool) {
            Searches.push_back(search->GetQueryText() + " | " +
                               opac_test::Pqf(search->GetSearchRequest().GetQuery().GetRoot()));
        });
    }
    void TearDown() override
    {
        // Several tests close or free the window themselves, in which case Instance gives null and
        // there is nothing left to free.
        if (TOPACBrowseForm* form = TOPACBrowseForm::Instance()) ui::TComponent::Free(form);
        // The hand-over captures this fixture object, so it must be taken out before the object
        // goes.
        SetBrowseSearchHandOver(nullptr);
        TOPACLoopbackTest::TearDown();
    }

    // The empty display text makes the window show the term itself. When the window is already
    // open, the browse becomes a further tab of it. Tests read the lines straight after this call,
    // so they count on the server's answer having been handled by then.
    TOPACBrowseForm* Browse(const std::string& term, int use)
    {
        TOPACBrowseForm::OpenBrowse(connection_, term, "", use);
        return TOPACBrowseForm::Instance();
    }
    // The terms column of every line.
    static std::vector<std::string> Terms(TOPACBrowseForm& form)
    {
        std::vector<std::string> terms;
        for (int i = 0; i < form.BrowseListBox->GetItems().GetCount(); ++i)
            terms.push_back(form.BrowseListBox->GetCell(i, 1));
        return terms;
    }
    // The counts as the list shows them, as text: a heading without titles reads "0", while a
    // see-only line has an empty cell.
    static std::vector<std::string> Hits(TOPACBrowseForm& form)
    {
        std::vector<std::string> hits;
        for (int i = 0; i < form.BrowseListBox->GetItems().GetCount(); ++i)
            hits.push_back(form.BrowseListBox->GetCell(i, 0));
        return hits;
    }

    // The first name with an authority of its own becomes the only line selected.
    static bool SelectFirstName(TOPACBrowseForm& form)
    {
        for (int i = 0; i < form.BrowseListBox->GetItems().GetCount(); ++i) {
            auto* entry = dynamic_cast<TXarEntry*>(form.BrowseListBox->GetItems().GetObject(i));
            // Lines that carry no entry are passed over, and so are see-only lines, which point to
            // another heading instead of being one.
            if (!entry || entry->GetHeadingType() != 'x' || entry->IsSeeOnly()) continue;
            form.BrowseListBox->SetSelected(0, false);
            form.BrowseListBox->SetItemIndex(i);
            form.BrowseListBox->SetSelected(i, true);
            return true;
        }
        return false;
    }

    std::vector<std::string> Searches;
};

TEST_F(BrowseLoopbackTest, AnAuthorBrowsePagesSkipsAndReachesBothEnds)
{
    // Every line of a page, the blind see-from forms among them.
    const TBrowseBlindShown blindShown;
    TOPACBrowseForm* form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetTabCount(), 1);
    EXPECT_TRUE(form->GetVisible());
    // Seven is the length of ": smith", so only the end of the caption is compared and the wording
    // before it is left open. A caption shorter than that would wrap the start position and make
    // substr throw.
    EXPECT_EQ(form->TermLabel->GetCaption().substr(form->TermLabel->GetCaption().size() - 7), ": smith");
    const std::vector<std::string> first = Terms(*form);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_TRUE(form->ViewBtn->GetEnabled());

    PressKey(&form->BrowseListBox->GetList(), ui::vk::Next);
    const std::vector<std::string> second = Terms(*form);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), first.back());
    PressKey(&form->BrowseListBox->GetList(), ui::vk::Prior);
    const std::vector<std::string> back = Terms(*form);
    ASSERT_EQ(back.size(), 10u);
    EXPECT_EQ(back.back(), second.front());
    EXPECT_EQ(back, first);

    // Counted from the first page's top line as 0, this shows lines -25 to -16, so even the last
    // of them sorts before the old first line. Going 25 forward must undo it exactly, which holds
    // only if at least 25 terms come before.
    form->PageBy(-25);
    const std::vector<std::string> skipped = Terms(*form);
    ASSERT_EQ(skipped.size(), 10u);
    EXPECT_LT(skipped.back(), first.front());
    form->PageBy(25);
    EXPECT_EQ(Terms(*form), first);
    // Skip 0 re-reads the page.
    form->PageBy(0);
    EXPECT_EQ(Terms(*form), first);

    // A blank sorts before every other printable ASCII character and the tilde after them, so
    // these two texts stand for the top and the bottom of the index.
    form->ScanFrom(" ");
    const std::vector<std::string> top = Terms(*form);
    ASSERT_EQ(top.size(), 10u);
    form->PageBy(-9);
    EXPECT_EQ(Terms(*form), top) << "nothing comes before the top";

    form->ScanFrom("~");
    const std::vector<std::string> bottom = Terms(*form);
    ASSERT_EQ(bottom.size(), 10u);
    form->PageBy(9);
    // Nine lines on from a full last page, only its tenth line is left, so the page shrinks to one
    // term instead of staying full.
    EXPECT_EQ(Terms(*form), std::vector<std::string>{bottom.back()});
    // No message box came up in the whole run, at the two ends either.
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(BrowseLoopbackTest, TheLocationFilterStaysOnEveryPageAndNarrowsTheCounts)
{
    TOPACBrowseForm* plain = Browse("smith", 1003);
    ASSERT_NE(plain, nullptr);
    const std::vector<std::string> unfilteredHits = Hits(*plain);
    const std::vector<std::string> unfilteredTerms = Terms(*plain);
    // Freed so that the filtered browse below gets a window of its own and not a second tab beside
    // this one.
    ui::TComponent::Free(plain);

    TAbstractSearchFilter* filters = connection_->GetSearchFilters();
    ASSERT_NE(filters, nullptr);
    filters->SetLocationId(0, 20000);
    filters->SetLocationSelected(0, true);
    // The question is asked inside the Browse call, so its answer has to be queued beforehand.
    Responder().ExpectMessage(ui::mrYes, "Filters are turned on.  Do you wish to use them?");
    TOPACBrowseForm* form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    Responder().VerifyAndClear();
    ScanData* data = form->CurrentScanData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->LocationValues, std::vector<int>{20000});
    EXPECT_TRUE(data->Request->GetTerm().GetTerm().IsFilteredScanTerm());
    const std::vector<std::string> firstTerms = Terms(*form);
    // The filter can show in two ways: a term keeps its line with a lower count, or drops out and
    // lets later terms move up. Either difference is enough.
    EXPECT_TRUE(Hits(*form) != unfilteredHits || firstTerms != unfilteredTerms)
        << "the titles at one location are fewer: " << firstTerms[0] << " " << unfilteredTerms[0];
    // Goes through data on each call, so it sees the term of the latest scan and not the one the
    // browse was opened with.
    const auto filtered = [&] { return data->Request->GetTerm().GetTerm().IsFilteredScanTerm(); };
    form->PageBy(9);
    EXPECT_TRUE(filtered());
    form->PageBy(-9);
    EXPECT_TRUE(filtered());
    EXPECT_EQ(Terms(*form), firstTerms);
    form->ScanFrom(" ");
    EXPECT_TRUE(filtered()) << "the top stays filtered";
    form->ScanFrom("~");
    EXPECT_TRUE(filtered()) << "the bottom stays filtered";
    // The filter travels beside the term and not within its text, which still reads as it was
    // asked for.
    EXPECT_EQ(data->Request->GetTerm().GetTerm().GetText(), "~");

    // The titles of a line carry the location.
    form->BrowseListBox->SetItemIndex(0);
    form->BrowseListBox->SetSelected(0, true);
    form->SearchTitles(*form->SelectedEntry(), 1003, *data);
    ASSERT_EQ(Searches.size(), 1u);
    EXPECT_NE(Searches[0].find("@attr 1=8999 20000"), std::string::npos) << Searches[0];
    // The filters belong to the connection and not to the window, so freeing the window would not
    // switch this one off.
    filters->SetLocationSelected(0, false);
}

// Every filter a browse carries narrows each line's count to the titles a
// search with that filter finds (asked of the server by yaz-client).
TEST_F(BrowseLoopbackTest, EachCarriedFilterNarrowsTheCountsAsASearchWithItWould)
{
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz is not installed";
    // Each case puts a filter straight into the browse's data and gives the same condition in
    // prefix notation for the reference search. Use 1003 is the author index and 21 the subject
    // index.
    const struct {
        const char* Name;
        int Use;
        std::function<void(ScanData&)> Add;
        std::string Pqf;
    } cases[] = {
        {"collection group 2", 1003, [](ScanData& d) { d.CollectionGroupValues = {2}; }, "@attr 1=1037 2"},
        {"item class", 1003, [](ScanData& d) { d.ItemClassValues = {1}; }, "@attr 1=1038 1"},
        {"for use in the library", 1003, [](ScanData& d) { d.CircularStatusValues = {1}; }, "@attr 1=12155 1"},
        {"fonds", 1003, [](ScanData& d) { d.FondsFilter = true; }, "@attr 1=12134 1"},
        {"no orders", 1003, [](ScanData& d) { d.NoOrdersFilter = true; }, "@attr 1=12156 1"},
        {"no circulars", 21, [](ScanData& d) { d.NoCircularsFilter = true; }, "@attr 1=12154 1"},
        {"subject thesaurus 0", 21, [](ScanData& d) { d.LanguageValues = {0}; }, "@attr 1=12157 0"},
        {"two groups or'ed, and a class", 1003,
         [](ScanData& d) {
             // Values of one kind are alternatives, while different kinds must all hold. In prefix
             // notation that is @and of (@or group 1, group 2) and class 1.
             d.CollectionGroupValues = {1, 2};
             d.ItemClassValues = {1};
         },
         "@and @or @attr 1=1037 1 @attr 1=1037 2 @attr 1=1038 1"},
    };
    bool narrowed = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TOPACBrowseForm* form = Browse(c.Use == 21 ? "history" : "smith", c.Use);
        ASSERT_NE(form, nullptr);
        ScanData* data = form->CurrentScanData();
        ASSERT_NE(data, nullptr);
        std::map<std::string, int> unfiltered;
        // Collects term and count of the lines that have both; lines without a count have nothing
        // to compare with a search.
        auto lines = [&] {
            std::vector<std::pair<std::string, int>> found;  // the sort form, the count
            for (int i = 0; i < form->BrowseListBox->GetItems().GetCount(); ++i) {
                const auto* entry = dynamic_cast<TXarEntry*>(form->BrowseListBox->GetItems().GetObject(i));
                if (!entry || !entry->HasOccurrences() || !entry->GetTerm()) continue;
                std::string term = entry->GetTerm()->GetText();
                // A term backed by an authority starts with byte 1 and a nine-digit id. Dropping
                // these ten characters leaves the text the index sorts by, so "\x01" "000000123"
                // "smith" becomes "smith", which the search below can use.
                if (!term.empty() && term[0] == '\x01') term = term.substr(10);
                found.emplace_back(term, entry->GetGlobalOccurrences());
            }
            return found;
        };
        for (const auto& [term, count] : lines()) unfiltered[term] = count;
        c.Add(*data);
        // Reads again from the same first term, now with the added filter, so that the two sets of
        // lines can be compared term by term.
        form->PageBy(0);
        ASSERT_EQ(TOPACBrowseForm::Instance(), form);
        ASSERT_TRUE(data->Request->GetTerm().GetTerm().IsFilteredScanTerm());
        const auto filtered = lines();
        std::string commands = "auth alice/secret\n" + server_->OpenCommand() + "\n";
        // One search for each line, in line order. Attribute 6=3 asks for the complete field, so
        // that "smith" does not also count titles under "smith, john", and the case's filter is
        // joined with @and.
        for (const auto& [term, count] : filtered)
            commands += "find @and @attr 1=" + std::to_string(c.Use) + " @attr 6=3 \"" + term + "\" " + c.Pqf + "\n";
        const auto result = server::testing::RunYazClient(commands + "close\n");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        std::vector<int> hits;
        const std::regex number("Number of hits: (\\d+)");
        for (auto it = std::sregex_iterator(result.Output.begin(), result.Output.end(), number);
             it != std::sregex_iterator(); ++it)
            hits.push_back(std::stoi((*it)[1]));
        // The searches and the numbers are paired by position alone. A search that printed no
        // number would shift all later pairs, so the sizes must agree before they are compared.
        ASSERT_EQ(hits.size(), filtered.size()) << result.Output;
        for (size_t i = 0; i < filtered.size(); ++i) {
            EXPECT_EQ(filtered[i].second, hits[i]) << filtered[i].first;
            EXPECT_GT(filtered[i].second, 0) << filtered[i].first << ": a term with no titles left is no line";
            const auto before = unfiltered.find(filtered[i].first);
            // Only a term present on both pages can show a lower count; one that only the filtered
            // page has moved up into view and says nothing.
            if (before != unfiltered.end() && before->second > filtered[i].second) narrowed = true;
        }
        // A line whose titles all fail the filter is gone from between the others.
        std::set<std::string> shown;
        for (const auto& line : filtered) shown.insert(line.first);
        // Only terms strictly between the first and last filtered lines count as dropped, since
        // one outside that range may merely lie off the page. With a, b, d unfiltered and a, d
        // filtered, b is missing from between them and proves the filter; with a, b filtered, d
        // would prove nothing.
        for (const auto& [term, count] : unfiltered)
            if (!filtered.empty() && term > filtered.front().first && term < filtered.back().first && !shown.count(term))
                narrowed = true;
        ui::TComponent::Free(form);
    }
    // Asked once over all cases, because a single filter may fit every title behind its lines and
    // rightly change no count.
    EXPECT_TRUE(narrowed) << "no filter left fewer titles for any line";
}

// The main window's heading filter: permanent authorities keep only the lines
// an authority of full level backs (every demo authority is of level a), so
// provisional ones find nothing.
TEST_F(BrowseLoopbackTest, TheHeadingFilterKeepsTheAuthoritiesOfItsLevel)
{
    // Despite its name this counts every line that carries a term, coded or not. The answer about
    // coding comes back through anyPlain, which turns true when a line that is not see-only has a
    // term without the leading byte 1.
    auto coded = [](TOPACBrowseForm& form, bool& anyPlain) {
        int lines = 0;
        anyPlain = false;
        for (int i = 0; i < form.BrowseListBox->GetItems().GetCount(); ++i) {
            const auto* entry = dynamic_cast<TXarEntry*>(form.BrowseListBox->GetItems().GetObject(i));
            if (!entry || !entry->GetTerm()) continue;
            ++lines;
            const std::string term = entry->GetTerm()->GetText();
            if (!entry->IsSeeOnly() && (term.empty() || term[0] != '\x01')) anyPlain = true;
        }
        return lines;
    };
    bool anyPlain = false;
    TOPACBrowseForm* form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    EXPECT_GT(coded(*form, anyPlain), 0);
    EXPECT_TRUE(anyPlain) << "the unfiltered page has headings no authority backs";
    ui::TComponent::Free(form);

    // The heading filter is one setting for the whole program, not part of the connection or
    // window, so it must be set before the browse opens and put back at the end of the test.
    TBrowseFilter::Instance().SetFilter(TBrowseFilter::PermanentAuthorities);
    form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    // The count is needed beside the next check: a page with no terms would leave anyPlain false
    // too.
    EXPECT_GT(coded(*form, anyPlain), 0);
    EXPECT_FALSE(anyPlain);
    ui::TComponent::Free(form);

    // Nothing to show: the page says so.
    TBrowseFilter::Instance().SetFilter(TBrowseFilter::ProvisionalAuthorities);
    form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(coded(*form, anyPlain), 0);
    // The single line left is the notice itself. It carries no term, so the helper counts 0 lines
    // while the list holds one.
    ASSERT_EQ(form->BrowseListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(form->BrowseListBox->GetCell(0, 1), "Database does not contain any terms for the browse category you selected.");
    TBrowseFilter::Instance().SetFilter(TBrowseFilter::AllHeadings);
}

// The lists that are no index: patrons, vendors and course reserves, each
// line leading View to its own window with the id its term carries.
TEST_F(BrowseLoopbackTest, PatronVendorAndCourseReserveListsOpenTheirWindows)
{
    server_->Catalogue().Circulation().LoadDemo();
    std::string firstPatron;
    int64_t firstPatronId = -1;
    // The expected first patron is read from the database, in the order the list should have, so
    // the case below does not depend on a certain name in the demo data.
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement first(db, "SELECT id, name FROM patrons ORDER BY lower(name) LIMIT 1");
        if (first.Step()) {
            firstPatronId = first.Int(0);
            firstPatron = first.Text(1);
        }
    });
    // Still -1 when the table is empty, and then there is no first line to expect.
    ASSERT_GE(firstPatronId, 0);
    char patronId[16];
    // The patron's window is asked for by a nine-digit number with leading zeros: id 17 becomes
    // "000000017". The buffer holds that and the terminator with room to spare.
    std::snprintf(patronId, sizeof patronId, "%09lld", static_cast<long long>(firstPatronId));
    // Start is the text to scan from, Lines the whole page where it is known, First the top line,
    // and Call what the recording windows note when View is clicked on that line. The call need
    // not repeat the line's text: "Brandt, Helena" is opened by the number 3, whereas a course is
    // opened by the text shown.
    const struct {
        int Use;
        const char* Start;
        std::vector<std::string> Lines;  // empty: only the first is checked
        std::string First;
        std::string Call;
    } cases[] = {
        {2004, " ", {}, firstPatron, std::string("ShowPatronByRecordNumber ") + patronId},
        {2005, " ",
         {"Acme Library Supply", "Baltic Book Distributors", "Demo Books Ltd", "Demo Books Trading",
          "Harbour Freight Forwarding", "Harbour Lane Books", "Kestrel EDI Books", "Lakeside Mail Books",
          "Meadow Day Books", "Nordic Subscription Agency"},  // a page of ten
         "Acme Library Supply", "OpenVendor 1 0"},
        {2010, "old", {}, "Old Town Binders", "OpenVendor 4 0"},
        {2013, "lis", {"LIS101", "LIS205"}, "LIS101", "ShowCourseReserves LIS101 210"},
        {2014, " ", {}, "Archives and memory", "ShowCourseReserves Archives and memory 211"},
        {2015, " ", {"Brandt, Helena", "Lindqvist, Maja", "Okafor, Chidi"}, "Brandt, Helena",
         "ShowCourseReserves 3 105"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Use);
        TOPACBrowseForm* form = Browse(c.Start, c.Use);
        ASSERT_NE(form, nullptr);
        std::vector<std::string> lines = Terms(*form);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.First);
        if (!c.Lines.empty()) { EXPECT_EQ(lines, c.Lines); }
        // Cleared for each case, so that the last call read below can only come from this click.
        windows_->Calls.clear();
        form->BrowseListBox->SetItemIndex(0);
        form->BrowseListBox->SetSelected(0, true);
        Click(form->ViewBtn);
        ASSERT_FALSE(windows_->Calls.empty());
        EXPECT_EQ(windows_->Calls.back(), c.Call);
        ui::TComponent::Free(form);
    }
}

TEST_F(BrowseLoopbackTest, ACodedTermTheServerNoLongerKnowsIsRetriedOnceWithItsDisplayForm)
{
    // Author headings backed by authority records come coded.
    TOPACBrowseForm* form = Browse("watson", 1003);
    ASSERT_NE(form, nullptr);
    ScanData* data = form->CurrentScanData();
    ASSERT_NE(data, nullptr);
    const TXarEntry* coded = nullptr;
    int line = 0;
    // Searches the response and not the list box, because the index found is handed to PageBy,
    // which counts the entries of the response. The list may hold fewer lines, as blind references
    // can be hidden from it.
    for (; line < data->Response->GetEntryCount(); ++line) {
        const TXarEntry* entry = data->Response->GetEntry(line);
        if (entry->GetTerm() && entry->GetTerm()->GetText().rfind("\x01", 0) == 0 && !entry->IsSeeOnly()) {
            coded = entry;
            break;
        }
    }
    ASSERT_NE(coded, nullptr) << "no authority-backed author";
    const std::string display = coded->GetText();
    int id = 0;
    // The id starts at the second character, right after byte 1. It is the number of the authority
    // record that is deleted below.
    ASSERT_TRUE(TermId(coded->GetTerm()->GetText(), 2, id));
    // Bring the coded line to the top, then take its authority away.
    form->PageBy(line);
    ASSERT_EQ(Terms(*form).front(), display);
    ASSERT_TRUE(server_->Catalogue().DeleteRecord(id));
    // This sends the coded term whose record has just gone. The server refuses it and the window
    // asks again with the display form, without a message and in the same tab.
    form->PageBy(0);
    EXPECT_TRUE(Responder().Messages().empty()) << Responder().Messages()[0].text;
    EXPECT_EQ(form->GetTabCount(), 1);
    // The request now holds the plain display form, which shows that the retry took place and that
    // later paging starts from it.
    EXPECT_EQ(data->Request->GetTerm().GetTerm().GetText(), display);
    ASSERT_FALSE(Terms(*form).empty());

    // A refused page that is no case for the retry removes its browse; the
    // last one gone, the window closes.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the nines would become part of the escape.
    form->ScanFrom(std::string("\x01") + "999999999zzz");
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetTabCount(), 0);
    // The window does not go at once: its tab count can still be read above, and it is destroyed
    // only when events are processed. The form pointer must not be used after this.
    ProcessEvents();
    EXPECT_EQ(TOPACBrowseForm::Instance(), nullptr);
}

TEST_F(BrowseLoopbackTest, ViewOpensTitlesOrCrossReferencesAndThePagePrints)
{
    TOPACBrowseForm* form = Browse("nuclear", 1003);
    ASSERT_NE(form, nullptr);
    ScanData* data = form->CurrentScanData();
    int titles = -1;
    int references = -1;
    for (int i = 0; i < form->BrowseListBox->GetItems().GetCount(); ++i) {
        auto* entry = dynamic_cast<TXarEntry*>(form->BrowseListBox->GetItems().GetObject(i));
        if (!entry) continue;
        // The first line with titles and no references must open titles, and the first with
        // references must open those. Both are looked for in one pass, with -1 meaning none found
        // yet.
        if (titles < 0 && entry->GetReferenceCount() == 0 && entry->GetGlobalOccurrences() > 0) titles = i;
        if (references < 0 && entry->GetReferenceCount() > 0) references = i;
    }
    ASSERT_GE(titles, 0);
    form->BrowseListBox->SetSelected(0, false);
    form->BrowseListBox->SetItemIndex(titles);
    form->BrowseListBox->SetSelected(titles, true);
    Click(form->ViewBtn);
    ASSERT_EQ(Searches.size(), 1u);
    // Finding the text at position 0 means that the query text starts with the index's caption and
    // a colon.
    EXPECT_EQ(Searches[0].rfind(GetSearchAttributeCaption("1003", 0) + ": ", 0), 0u) << Searches[0];
    EXPECT_NE(Searches[0].find("@attr 1=1003"), std::string::npos) << Searches[0];
    ASSERT_GE(references, 0) << "no heading with see-from forms";
    {
        form->BrowseListBox->SetSelected(titles, false);
        form->BrowseListBox->SetItemIndex(references);
        form->BrowseListBox->SetSelected(references, true);
        Click(form->ViewBtn);
        ASSERT_FALSE(windows_->Calls.empty());
        EXPECT_EQ(windows_->Calls.back().rfind("ShowCrossReferences ", 0), 0u) << windows_->Calls.back();
    }

    // Takes the output calls while it lives, so the print command is recorded and can be
    // inspected.
    output_test::TRecordOutputScope output;
    form->DoOutput(cmPrint);
    ASSERT_EQ(output->Kinds(), std::vector<std::string>{"print"});
    EXPECT_EQ(output->Calls[0].Class, "TBrowseExportDataSet");
    EXPECT_EQ(output->Calls[0].FormatName, "Browse List");
    // A blank line, the header and the lines the window shows (no blind
    // references).
    const std::vector<std::string> lines =
        TBrowseGenerator(GetOPACMessage).Lines(static_cast<TBrowseExportDataSet&>(*output->Calls[0].Data));
    ASSERT_EQ(lines.size(), static_cast<size_t>(form->BrowseListBox->GetItems().GetCount()) + 2);
    // The response must hold at least one entry that the window hides. Otherwise the line count
    // above could not tell a print of the window from a print of the whole response.
    EXPECT_LT(form->BrowseListBox->GetItems().GetCount(), data->Response->GetEntryCount());
    EXPECT_EQ(lines[0], "");
    EXPECT_NE(lines[1].find("Terms"), std::string::npos);
}

// An authority heading without titles is listed with no hits; its see-from
// forms are blind references, hidden unless the setting shows them.
TEST_F(BrowseLoopbackTest, SeeFromFormsOfAHeadingWithoutTitlesAreBlind)
{
    TOPACBrowseForm* form = Browse("colonisation", 21);
    ASSERT_NE(form, nullptr);
    const std::vector<std::string> terms = Terms(*form);
    ASSERT_FALSE(terms.empty());
    // The browse starts from the see-from spelling, yet that form must not be listed, since its
    // heading has no titles.
    EXPECT_EQ(std::count(terms.begin(), terms.end(), "Colonisation"), 0);
    const auto colonization = std::find(terms.begin(), terms.end(), "Colonization");
    ASSERT_NE(colonization, terms.end()) << "the heading stands where its see-from form would";
    const int row = static_cast<int>(colonization - terms.begin());
    EXPECT_EQ(Hits(*form)[static_cast<size_t>(row)], "0");
    // Addresses are compared, not pixels: the list must hold the very bitmap that PlusPicture
    // returns. Plus marks a heading with references of its own, minus a form that only points
    // elsewhere.
    EXPECT_EQ(form->BrowseListBox->GetBitmap(row), &TOPACBrowseForm::PlusPicture());

    const TBrowseBlindShown blindShown;
    // The lines already shown were made with the old setting, so the page is read again to have
    // them built with the new one.
    form->PageBy(0);
    const std::vector<std::string> all = Terms(*form);
    const auto blind = std::find(all.begin(), all.end(), "Colonisation");
    ASSERT_NE(blind, all.end());
    const int blindRow = static_cast<int>(blind - all.begin());
    // Empty and not "0": a see-only line has no count at all, while the heading it points to has a
    // count of zero.
    EXPECT_EQ(Hits(*form)[static_cast<size_t>(blindRow)], "");
    EXPECT_EQ(form->BrowseListBox->GetBitmap(blindRow), &TOPACBrowseForm::MinusPicture());
    auto* entry = dynamic_cast<TXarEntry*>(form->BrowseListBox->GetItems().GetObject(blindRow));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->GetSuppressed());
    EXPECT_TRUE(entry->IsSeeOnly());
    EXPECT_GT(all.size(), terms.size());
    EXPECT_TRUE(Responder().Messages().empty());
}

// The window's "Edit" (group 2) and "Browse" (group 21) stand in the main
// window's menu while the window lives; their items are the window's actions.
TEST_F(BrowseLoopbackTest, TheEditAndBrowseMenusMergeIntoTheMainWindow)
{
    // The numbers are menu groups. A menu of the window takes the place of one with the same
    // group, so "Edit" of group 2 stands in for "&Edit", while "Browse" of group 21 has no partner
    // and lines up after group 20.
    const opac_test::TMergeMainWindow main({{"&File", 0}, {"&Edit", 2}, {"&Search", 20}});
    const auto captions = [&main] { return main.Captions(); };

    TOPACBrowseForm* form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(captions(), (std::vector<std::string>{"&File", "Edit", "&Search", "Browse"}));
    ui::TMenuItem* browse = form->GetMergedMenu()->FindItemByName("BrowseMenu");
    ASSERT_NE(browse, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < browse->GetCount(); ++i) items.push_back(browse->GetItem(i)->GetCaption());
    EXPECT_EQ(items, (std::vector<std::string>{"Next Search", "Previous Search", "New Search", "-", "View Authority",
                                               "Add Authority to Editor", "Replace Heading in Editor"}));
    // The merged items follow the window's commands.
    ui::TMenuItem* viewAuthority = form->GetMergedMenu()->FindItemByName("BrowseMenuViewAuthorityAction");
    ASSERT_NE(viewAuthority, nullptr);
    // Compared with the popup's item and not with a fixed value, since whether the command is
    // enabled depends on the line selected.
    EXPECT_EQ(viewAuthority->GetEnabled(), form->ViewAuthorityItem->GetEnabled());
    TOPACBrowseForm::OpenBrowse(connection_, "computer", "", 4);
    ASSERT_EQ(form->GetTabCount(), 2);
    ChooseMenuItem(form->GetMergedMenu()->FindItemByName("BrowseMenuNextSearchAction"));
    // The browse just opened is the current tab, at index 1 of two, so the next one wraps round to
    // index 0.
    EXPECT_EQ(form->BrowseTabControl->GetTabIndex(), 0);
    ui::TMenuItem* copy = form->GetMergedMenu()->FindItemByName("EditMenuCopyHeadingAction");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetShortCut(), ui::TextToShortCut("Ctrl+C"));

    // Closed, the window takes its menus along.
    ui::TComponent::Free(form);
    EXPECT_EQ(captions(), (std::vector<std::string>{"&File", "&Edit", "&Search"}));
}

TEST_F(BrowseLoopbackTest, DeletingTheLastTabClosesTheWindowAndTabsCycle)
{
    TOPACBrowseForm* form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    TOPACBrowseForm::OpenBrowse(connection_, "computer", "", 4);
    ASSERT_EQ(form->GetTabCount(), 2);
    EXPECT_EQ(form->BrowseTabControl->GetTabIndex(), 1);
    // The steps wrap at both ends: next from tab 1 goes to tab 0, and previous from tab 0 goes
    // back to tab 1, the computer browse that is deleted first.
    form->NextSearchExecute(form);
    EXPECT_EQ(form->BrowseTabControl->GetTabIndex(), 0);
    form->PreviousSearchExecute(form);
    EXPECT_EQ(form->BrowseTabControl->GetTabIndex(), 1);
    Click(form->DeleteBtn);
    EXPECT_EQ(form->GetTabCount(), 1);
    // With the second tab gone the remaining browse is shown, and the label has to follow it.
    EXPECT_NE(form->TermLabel->GetCaption().find("smith"), std::string::npos);
    Click(form->DeleteBtn);
    // As closing waits for the event loop, the window is looked for only after events have been
    // processed.
    ProcessEvents();
    EXPECT_EQ(TOPACBrowseForm::Instance(), nullptr);
}

TEST_F(BrowseLoopbackTest, AForeignServerGetsNoHeadingFilterNoFiltersAndNoQuestion)
{
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    TConnectionHandler handler;
    TConnectionSettings entry;
    entry.Name = "ztest";
    entry.Address = "127.0.0.1";
    entry.Port = ztest.GetPort();
    entry.DefaultDatabase = "Default";
    TConnection* foreign = handler.AddConnection(entry, false);
    ASSERT_TRUE(opac_test::LogIn(*foreign, "", ""));
    // Everything below depends on the server being of another kind, so the test stops here if it
    // is taken for one of our own.
    ASSERT_NE(foreign->GetServerKind(), skHalvex);
    TAbstractSearchFilter* filters = foreign->GetSearchFilters();
    ASSERT_NE(filters, nullptr);
    filters->SetLocationId(0, 20000);
    // A location filter and the heading filter are both switched on, so that their absence from
    // the request comes from the kind of server and not from there being nothing to send.
    filters->SetLocationSelected(0, true);
    TBrowseFilter::Instance().SetFilter(TBrowseFilter::PermanentAuthorities);

    TOPACBrowseForm::OpenBrowse(foreign, "computer", "", 4);
    TBrowseFilter::Instance().SetFilter(TBrowseFilter::AllHeadings);
    // No answer was queued, so the question about filters would show up here if it had been asked.
    EXPECT_TRUE(Responder().Messages().empty()) << Responder().Messages()[0].text;
    TOPACBrowseForm* form = TOPACBrowseForm::Instance();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetTabCount(), 1);
    ScanData* data = form->CurrentScanData();
    EXPECT_FALSE(data->Request->GetTerm().GetTerm().IsFilteredScanTerm());
    EXPECT_TRUE(data->LocationValues.empty());
    EXPECT_EQ(data->Request->GetTerm().GetAttributes().FindByType(10), nullptr);
    EXPECT_FALSE(Terms(*form).empty());
    form->PageBy(9);
    EXPECT_FALSE(data->Request->GetTerm().GetTerm().IsFilteredScanTerm());
    EXPECT_EQ(data->Request->GetTerm().GetAttributes().FindByType(10), nullptr);
    // Freed here and not left to TearDown, because the local handler with the foreign connection
    // goes at the end of this function, and the browse still refers to that connection.
    ui::TComponent::Free(form);
}

TEST_F(BrowseLoopbackTest, TheFilterQuestionByUseAttributeAndAnswer)
{
    TAbstractSearchFilter* filters = connection_->GetSearchFilters();
    ASSERT_NE(filters, nullptr);
    const std::string useFilters = "Filters are turned on.  Do you wish to use them?";
    const std::string useFonds = "Do you really want to apply fonds level filtering to this search?";
    // Answers are the questions expected, in order, each with its reply; an empty list means
    // nothing may be asked. Result is what AskBrowseFilters returns, Locations and TakesFonds are
    // the flags it fills, and UseFilters is what stays on the connection's filters.
    struct Case {
        const char* What;
        int Use;
        bool Location, Fonds;
        std::vector<std::pair<ui::TModalResult, std::string>> Answers;
        bool Result, Locations, TakesFonds, UseFilters;
    };
    // The filter question comes first and is left out for an index the location does not apply to,
    // such as use 1. The fonds question follows on its own terms, so No to the first does not
    // suppress it, while Cancel at either one drops the browse.
    const Case cases[] = {
        {"a location outside its table", 1, true, false, {}, true, false, false, false},
        {"Yes takes the location", 1003, true, false, {{ui::mrYes, useFilters}}, true, true, false, true},
        {"No takes nothing", 1003, true, false, {{ui::mrNo, useFilters}}, true, false, false, false},
        {"Cancel drops the browse", 1003, true, false, {{ui::mrCancel, useFilters}}, false, false, false, false},
        {"the fonds question alone", 1, false, true, {{ui::mrYes, useFonds}}, true, false, true, false},
        {"No to the filters, Yes to fonds", 1003, true, true, {{ui::mrNo, useFilters}, {ui::mrYes, useFonds}}, true,
         false, true, false},
        {"Cancel at the fonds question", 4, true, true, {{ui::mrYes, useFilters}, {ui::mrCancel, useFonds}}, false,
         true, false, true},
    };
    for (const Case& c : cases) {
        filters->SetLocationId(0, 10000);
        filters->SetLocationSelected(0, c.Location);
        filters->FondsFilterOn = c.Fonds;
        // Starts as the opposite of what is expected, so a value that was never written cannot
        // pass by accident.
        filters->UseFilters = !c.UseFilters;
        for (const auto& [answer, text] : c.Answers) Responder().ExpectMessage(answer, text);
        TBrowseFilterChoice flags;
        EXPECT_EQ(AskBrowseFilters(c.Use, connection_, flags), c.Result) << c.What;
        Responder().VerifyAndClear();
        // After a Cancel the browse is not made, so the flags carry no meaning and are not
        // compared.
        if (c.Result) {
            EXPECT_EQ(flags.Locations, c.Locations) << c.What;
            EXPECT_EQ(flags.Fonds, c.TakesFonds) << c.What;
        }
        // The setting is only compared when the filter question was asked and answered Yes or No.
        // In the last case it stays true although the fonds question is then cancelled: the first
        // answer is kept.
        if (!c.Answers.empty() && c.Location && c.Answers[0].first != ui::mrCancel) {
            EXPECT_EQ(filters->UseFilters, c.UseFilters) << c.What;
        }
    }
    // These settings live on the connection's filters, so they are switched off again here.
    filters->SetLocationSelected(0, false);
    filters->FondsFilterOn = false;
}

TEST_F(BrowseLoopbackTest, HeadingCommandsByHeadingTypeCopyAndMergeHeadings)
{
    // Makes the recording windows report an editor that can take headings; the add command is
    // enabled only when there is such a target.
    windows_->HeadingTarget = true;
    TOPACBrowseForm* form = Browse("hawkins", 1003);
    ASSERT_NE(form, nullptr);
    ScanData* data = form->CurrentScanData();
    int coded = -1;
    int plain = -1;
    for (int i = 0; i < form->BrowseListBox->GetItems().GetCount(); ++i) {
        auto* entry = dynamic_cast<TXarEntry*>(form->BrowseListBox->GetItems().GetObject(i));
        if (!entry) continue;
        if (coded < 0 && entry->GetHeadingType() == 'x' && entry->GetReferenceCount() == 0) coded = i;
        if (plain < 0 && entry->GetHeadingType() == ' ') plain = i;
    }
    ASSERT_GE(coded, 0);
    // The list can hold several selected lines, so all are cleared before the one wanted is
    // selected. UpdateCommands is called by hand so that the menu items match the new line before
    // they are checked.
    const auto select = [form](int row) {
        for (int i = 0; i < form->BrowseListBox->GetItems().GetCount(); ++i) form->BrowseListBox->SetSelected(i, false);
        form->BrowseListBox->SetItemIndex(row);
        form->BrowseListBox->SetSelected(row, true);
        form->UpdateCommands();
    };
    select(coded);
    EXPECT_TRUE(form->ViewAuthorityItem->GetEnabled());
    EXPECT_TRUE(form->AddAuthorityItem->GetEnabled());
    EXPECT_TRUE(form->CopyHeadingItem->GetEnabled());
    EXPECT_TRUE(form->MergeHeadingItem->GetEnabled());
    // A heading without an authority may not be on this page, so this part runs only when there is
    // one; the coded line is required.
    if (plain >= 0) {
        select(plain);
        EXPECT_FALSE(form->ViewAuthorityItem->GetEnabled());
        EXPECT_FALSE(form->AddAuthorityItem->GetEnabled());
        EXPECT_FALSE(form->CopyHeadingItem->GetEnabled());
        // Merge before any copy does nothing.
        form->MergeHeadingExecute(form);
        EXPECT_TRUE(windows_->Calls.empty());
    }
    select(coded);
    const std::string term = form->SelectedEntry()->GetTerm()->GetText();
    int id = 0;
    ASSERT_TRUE(TermId(term, 2, id));
    form->CopyHeadingExecute(form);
    EXPECT_EQ(form->GetCopiedHeadingId(), std::to_string(id));
    form->MergeHeadingExecute(form);
    ASSERT_EQ(windows_->Calls.size(), 1u);
    // The same line is copied and then merged, so the copied id and the id of the selected line
    // are equal and the number appears twice.
    EXPECT_EQ(windows_->Calls[0], "MergeHeadings DEFAULT-A " + std::to_string(id) + " 0 " + std::to_string(id));
    EXPECT_EQ(form->GetTabCount(), 1) << "the page was read again";
    // The merge read the page again and built new lines, so the selection has to be made afresh
    // before the next command.
    select(coded);
    form->ViewAuthorityExecute(form);
    ASSERT_EQ(Searches.size(), 1u);
    EXPECT_NE(Searches[0].find("@attr 1=2007"), std::string::npos) << Searches[0];
    form->AddHeadingToEditor(false);
    form->AddHeadingToEditor(true);
    // Three calls in all: the merge, the add and the replace. Viewing the authority is a search
    // and went to Searches instead.
    ASSERT_EQ(windows_->Calls.size(), 3u);
    // Adding asks for the record from DEFAULT and replacing from DEFAULT-HEADINGS, so the two
    // modes fetch different kinds of record for the same line.
    EXPECT_EQ(windows_->Calls[1], "SendHeadingToTarget add DEFAULT 1003");
    EXPECT_EQ(windows_->Calls[2], "SendHeadingToTarget replace DEFAULT-HEADINGS 1003");
    EXPECT_NE(data, nullptr);
}

// Without a MARC editor the open title editor takes the heading, told the
// mode; with one, the MARC editor does.
TEST_F(BrowseLoopbackTest, TheTitleEditorTakesTheHeadingWhenNoMarcEditorIsActive)
{
    TOPACBrowseForm* form = Browse("hawkins", 1003);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(SelectFirstName(*form));
    form->UpdateCommands();
    EXPECT_FALSE(form->AddAuthorityItem->GetEnabled());
    EXPECT_FALSE(form->ReplaceHeadingItem->GetEnabled());
    {
        // Counts as the open title editor only while this block lasts, which is why the commands
        // are checked again after it.
        opac_test::TRecordingTitleEditor editor;
        form->UpdateCommands();
        EXPECT_TRUE(form->AddAuthorityItem->GetEnabled());
        EXPECT_TRUE(form->ReplaceHeadingItem->GetEnabled());
        form->AddHeadingToEditor(false);
        form->AddHeadingToEditor(true);
        // The mode is told before each search, so the editor already knows whether to add or
        // replace when the record arrives. The number is the object identifier of the MARC 21
        // record syntax.
        EXPECT_EQ(editor.Calls, (std::vector<std::string>{"mode add", "search DEFAULT 1.2.840.10003.5.10", "mode replace",
                                                          "search DEFAULT-HEADINGS 1.2.840.10003.5.105"}));
        EXPECT_TRUE(windows_->Calls.empty());
        windows_->HeadingTarget = true;
        form->AddHeadingToEditor(false);
        // Still the four calls from before, so the title editor was told nothing while the MARC
        // editor was there to take the heading.
        EXPECT_EQ(editor.Calls.size(), 4u) << "the MARC editor comes first";
        ASSERT_EQ(windows_->Calls.size(), 1u);
        EXPECT_EQ(windows_->Calls[0], "SendHeadingToTarget add DEFAULT 1003");
        // Withdrawn before the block ends, so that afterwards neither kind of editor is there and
        // the commands must be disabled again.
        windows_->HeadingTarget = false;
    }
    form->UpdateCommands();
    EXPECT_FALSE(form->AddAuthorityItem->GetEnabled());
    EXPECT_TRUE(Responder().Messages().empty());
}

// A name chosen in the browse goes into the record open in the MARC
// editor through the editor's heading replies: added through the Add Tag
// dialog from its authority record, then in place of the searched field
// from its heading record.
TEST_F(BrowseLoopbackTest, AChosenNameGoesIntoTheEditorThroughItsHeadingReplies)
{
    TOPACBrowseForm* form = Browse("hawkins", 1003);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(SelectFirstName(*form));
    RegisterHeadingRecordClass();
    // From here the recording windows give way to the editor's own heading manager and reply
    // handlers, so that a chosen heading really changes the record. The browse was opened and its
    // line selected before the exchange.
    SetOPACWindows(std::make_shared<TNoOPACWindows>());
    SetBibHeadingManager(CreateEditorBibHeadingManager());
    InstallHeadingReplies();
    auto book = MakePartial<TMARCRec>();
    // A MARC leader has exactly 24 characters, most of them at fixed meanings; the zeros stand
    // where the lengths go.
    book->SetLeader("00000nam a2200000 a 4500");
    const std::string d(1, book->GetSubfieldDelimiter());
    // Indicators come first, then the delimiter and the code of the subfield. The blank after the
    // code is not part of the value, which reads back as "Somebody".
    book->AppendTag("100", "1 ", d + "a Somebody");
    book->AppendTag("245", "10", d + "a A title");
    TEditorWindow* window = TEditorWindow::CreateWindow();
    window->ShowRecord(std::move(book));
    SetActiveEditor(window);
    // The window took over the record, so this pointer belongs to it and is good only until the
    // window is freed or shows another record.
    TMARCRec* record = window->GetCurrentRecord();
    // Reads the 100 fields anew on each call, so the lists taken before and after a change can be
    // compared.
    const auto names = [record] {
        std::vector<std::string> out;
        for (int i = 0; i < record->CountTags(100); ++i) out.push_back(record->FindTag(100, i)->GetSubfield('a', 0));
        return out;
    };

    // The dialog opens inside the add command, so its handler has to be waiting already. It checks
    // that tag 100 is proposed for a personal name and accepts it.
    Responder().ExpectForm("TAddTagDlg", [](ui::TForm& dialog) {
        EXPECT_EQ(dynamic_cast<TAddTagDlg&>(dialog).GetTagNumber(), "100");
        dynamic_cast<TAddTagDlg&>(dialog).OKBtnClick();
    });
    form->AddHeadingToEditor(false);
    Responder().VerifyAndClear();
    std::vector<std::string> now = names();
    ASSERT_EQ(now.size(), 2u);
    // Where the new field lands among the 100 fields is left open: whichever of the two is not
    // "Somebody" is the added one.
    const std::string hawkins = now[0] == "Somebody" ? now[1] : now[0];
    EXPECT_EQ(hawkins.rfind("Hawkins", 0), 0u) << hawkins;
    EXPECT_FALSE(window->Pending.HeadingForInsertion);

    const int somebody = now[0] == "Somebody" ? 0 : 1;
    // A replacement goes into the field that the editor last searched from. The test sets that
    // field by hand: tag 100 and the zero-based occurrence that still holds "Somebody".
    window->SearchedTagNumber = 100;
    window->SearchedTagOccurrence = somebody;
    form->AddHeadingToEditor(true);
    EXPECT_TRUE(Responder().Messages().empty());
    now = names();
    // Still two fields, so the heading took the place of "Somebody" and was not added as a third.
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[static_cast<std::size_t>(somebody)].rfind("Hawkins", 0), 0u) << now[static_cast<std::size_t>(somebody)];
    // The searched field is forgotten once used, so that a later heading cannot overwrite it by
    // mistake.
    EXPECT_EQ(window->SearchedTagNumber, -1);
    EXPECT_FALSE(window->Pending.HeadingInsertionBySearch);

    RemoveHeadingReplies();
    SetBibHeadingManager(nullptr);
    // The editor list and the active editor both refer to the window, so it is taken out of each
    // before it is freed.
    RemoveOpenEditor(window);
    SetActiveEditor(nullptr);
    ui::TComponent::Free(window);
}

TEST_F(BrowseLoopbackTest, ALostConnectionTakesItsBrowsesAndClosesTheWindow)
{
    TOPACBrowseForm* form = Browse("smith", 1003);
    ASSERT_NE(form, nullptr);
    TOPACBrowseForm::OpenBrowse(connection_, "computer", "", 4);
    ASSERT_EQ(form->GetTabCount(), 2);
    // The loss is reported to the window directly and the server keeps running, since the whole
    // suite shares it. Both tabs use this connection, so no browse is left and the window closes
    // with the next events.
    form->ConnectionLost(connection_);
    EXPECT_EQ(form->GetTabCount(), 0);
    ProcessEvents();
    EXPECT_EQ(TOPACBrowseForm::Instance(), nullptr);
}

}  // namespace
}  // namespace halvex
