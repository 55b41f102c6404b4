// Finding binding work over the stand-in server, as the customer's user:
// a binder's lists through the filters, candidate titles with their copy
// groups, a listed title's eligible copies loaded into it, the invoice the
// server proposes for a bound list and a page of a stored invoice, with the
// messages a search that finds nothing gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_cost.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "utilities/language/utility_routines.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// The ids go in as given, in order and without dropping repeats or negative values, so a test can
// pass a list such as {4, -1, 120} unchanged to a filter.
TIntegerList SearchIds(const std::vector<int32_t>& ids)
{
    TIntegerList list;
    for (const int32_t id : ids) list.Add(id);
    return list;
}

// Every test gets its own server and its own logged-in session, so no test sees another's requests
// in the log or its open message window. SetUp and TearDown run in mirrored order: the base class
// comes up first and goes down last, with server and session in between.
class BindingSearchesLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        InstallBindingServices();
        // The tests cast replies and found records to vendor and extended-services classes, so
        // these are registered before any request is made.
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The user has to be in the server's catalogue before the session below logs in under that
        // name.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // session that did not start.
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // Message windows are closed while the session and the UI fixture still exist; one left
        // open would be found by the next test's SearchMessages.
        CloseSearchMessages();
        // The session goes before the server it is connected to.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The pointer borrows from session_ and is good only until TearDown resets it.
    TConnection* Connection() { return &session_->Connection(); }
    // Reads the message window by its class name in the window registry. No window and a window
    // without messages both give an empty list, so a test that expects silence need not tell them
    // apart.
    static Strings SearchMessages()
    {
        auto* messages = dynamic_cast<TMsgDispForm*>(FindFormByClass("TMsgDispForm"));
        return messages ? messages->GetMessages() : Strings{};
    }
    static void CloseSearchMessages()
    {
        // The search is repeated after every freed form, since more than one may be open; the loop
        // ends once the registry finds none of that class.
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) {
            form->SetVisible(false);
            ui::TComponent::Free(form);
        }
        // Lets events still queued from the closed windows run before the test goes on.
        ui::testing::ProcessEvents();
    }
    // Keeps the order of the results, so comparing with a fixed list checks the sorting as well as
    // the selection.
    static Strings ListIds(const TBindingListResults& lists)
    {
        Strings ids;
        for (const auto& list : lists) ids.push_back(list->GetListId());
        return ids;
    }

    // Declared before session_, so that even plain member destruction, which runs in reverse, ends
    // the session first.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// Runs the filters one combination at a time against the demo lists, then opens one list by its id
// and walks down through its titles to its bound copies.
TEST_F(BindingSearchesLoopbackTest, FiltersFindABindersLists)
{
    const struct {
        const char* Name;
        // Each case brings its own function to set the manager up, so one loop can cover filters
        // with quite different setters.
        std::function<void(TBindingListFilterManager&)> Set;
        Strings Found;
    } cases[] = {
        {"binder 4, lists still open",
         [](auto& m) {
             // The switch and the ids are set separately for this filter. Binder 4 also has
             // BL-2026-0005, but that list has status 4, as checked further down, and so falls
             // outside statuses 0 to 3.
             m.SetUseBinders(true); m.SetBinders(SearchIds({4}));
             m.SetUseStatuses(true); m.SetStatuses(SearchIds({0, 1, 2, 3}));
         },
         {"BL-2026-0001", "BL-2026-0002", "BL-2026-0003"}},
        {"both binders, serial lists of all items",
         [](auto& m) {
             m.SetUseBinders(true); m.SetBinders(SearchIds({4, -1, 120}));
             m.SetListType(1); m.SetUseScopes(true); m.SetScopes(SearchIds({2}));
         },
         {"BL-2026-0002", "BL-2026-0004"}},
        {"made in February and March 2026",
         [](auto& m) {
             m.SetUseCreateDate(true); m.SetCreateStartDate(EncodeDate(2026, 2, 1));
             m.SetCreateStopDate(EncodeDate(2026, 3, 1));
         },
         {"BL-2026-0003", "BL-2026-0004", "BL-2026-0005"}},
        {"fiscal year 2025", [](auto& m) { m.SetFiscalYear("2025"); }, {"BL-2025-0007"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new manager for each case keeps one case's filters from narrowing the next.
        TBindingListFilterManager manager(Connection());
        c.Set(manager);
        EXPECT_TRUE(manager.Search());
        EXPECT_EQ(ListIds(manager.GetResults()), c.Found);
    }
    // All the cases above found something, so not one of them may have left a message behind.
    EXPECT_TRUE(SearchMessages().empty());

    // Opening a list by its id: exact, letter case included; the list the
    // caller takes is its own.
    TBindingListFilterManager opening(Connection());
    opening.SetSortListId(true);
    opening.SetListId("BL-2026-0005");
    ASSERT_TRUE(opening.Search());
    EXPECT_EQ(opening.FindByListId("bl-2026-0005"), nullptr);
    // This pointer still belongs to the manager's results; TakeResult below uses it to pick the
    // record to hand over.
    TQelBindingListRecord* found = opening.FindByListId("BL-2026-0005");
    ASSERT_NE(found, nullptr);
    TPartialPtr<TQelBindingListRecord> list = opening.TakeResult(found);
    // The search found this one list, so taking it leaves the results empty while the record lives
    // on in list.
    EXPECT_TRUE(opening.GetResults().empty());
    EXPECT_EQ(list->GetBinderId(), 4);
    EXPECT_EQ(list->GetStatus(), 4);
    auto titles = list->GetTitles();
    ASSERT_EQ(titles->GetCount(), 2);
    TQelBindingTitleRecord* atlas = titles->Current();
    EXPECT_EQ(atlas->GetTitle(), "Atlas of the Oceans");
    EXPECT_EQ(atlas->GetQelCopies(), 1);
    EXPECT_EQ(atlas->GetParticipantCopies(), 1);
    auto copies = atlas->GetBoundCopies();
    ASSERT_EQ(copies->GetCount(), 2);
    EXPECT_EQ(copies->Current()->GetBarcode(), "39200000005001");
    EXPECT_EQ(copies->Current()->GetBoundCopyId(), 5001);
}

// The bound list priced from its binder's record as the server keeps it:
// what the binder's invoice will propose, to the cent.
TEST_F(BindingSearchesLoopbackTest, ABoundListIsEstimatedAtItsBindersRates)
{
    // The search term is the vendor id 4, the same binder that the list BL-2026-0005 names as its
    // own.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection()), kVendorDatabase, 1, 12, "4");
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    // Both requests name the same record syntax, since records may come back with the search
    // response or through a separate present.
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    ASSERT_EQ(search->GetResultCount(), 1);
    // The vendor is held as a plain pointer, so search has to stay in scope until the cost has
    // been calculated.
    auto* vendor = dynamic_cast<TVendorRecord*>(search->FindRecord(1));
    ASSERT_NE(vendor, nullptr);
    TBindingListFilterManager lists(Connection());
    lists.SetListId("BL-2026-0005");
    ASSERT_TRUE(lists.Search());
    IQelBindingCostCalculatorPtr calculator = TQelBindingCostCalculatorFactory::GetCalculator();
    // The rates come from this vendor, so it is set before a cost is asked for.
    calculator->SetVendor(vendor);
    auto titles = lists.GetResults().front()->GetTitles();
    // The same amount is expected as the total of the server's proposed invoice for this list in a
    // later test: 15 + 9 + 21.60 + 21 = 66.60. A change to the rates or the demo list has to keep
    // both sides equal.
    EXPECT_EQ(calculator->CalculateListCost(*titles), TDecimalAmount::Parse("66.60"));
}

// A new list's id: the year's numbers go on after its lists, one a request.
TEST_F(BindingSearchesLoopbackTest, NewListsTakeTheNextIdsOfTheYear)
{
    Strings ids;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<TXarMessage> reply;
        {
            // The request is gone at the end of this block, before the reply is read, so the reply
            // has to stand without it.
            TXarQelBindingNextIdESRequest request(Connection());
            reply = Connection()->SendRequest(request);
        }
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        ASSERT_NE(response, nullptr);
        ASSERT_NE(response->GetTaskPackage(), nullptr);
        // Both ids are collected before they are compared, which shows that the second request
        // moves on from the first instead of proposing the same number again.
        ids.push_back(response->GetTaskPackage()->AsQelBindingNextId().GetNextId());
    }
    int year = 0, month = 0, day = 0;
    // The server numbers by the current year, so the expected prefix is built from today's date
    // and not written out.
    DecodeDate(Now(), year, month, day);
    const std::string prefix = "BL-" + std::to_string(year) + "-";
    // The demo lists of 2026 run to 0006.
    EXPECT_EQ(ids, (Strings{prefix + (year == 2026 ? "0007" : "0001"), prefix + (year == 2026 ? "0008" : "0002")}));
}

TEST_F(BindingSearchesLoopbackTest, ListsNobodyMatchesSayNoHits)
{
    TBindingListFilterManager manager(Connection());
    manager.SetUseBinders(true);
    manager.SetBinders(SearchIds({999}));
    EXPECT_FALSE(manager.Search());
    // The expected text is looked up by unit and key, so the test does not depend on the wording
    // of the message.
    EXPECT_EQ(SearchMessages(), Strings{GetUnitMessage("TAPISearch", "TASNoHits")});
    // Without this the message of the first search would still be showing when the second part
    // checks that there is none.
    CloseSearchMessages();

    // Dates of 0 make no query: nothing is sent, so nothing says "no hits".
    TBindingListFilterManager undated(Connection());
    undated.SetUseCreateDate(true);
    // Switching the date filter on is enough to count as a filter, even with no date set; Search
    // still returns false because no query comes of it.
    EXPECT_TRUE(undated.HasFilters());
    EXPECT_FALSE(undated.Search());
    EXPECT_TRUE(SearchMessages().empty());
}

TEST_F(BindingSearchesLoopbackTest, CandidateTitlesWithTheirCopyGroups)
{
    TQelBindingTitleSearchManager manager(Connection());
    // Clear comes before each new set of criteria here, so that the vendors of one search do not
    // carry over into the next.
    manager.Clear();
    manager.SetUseVendors(true);
    manager.SetVendors(SearchIds({1, -1, 2}));
    ASSERT_TRUE(manager.Execute());
    Strings titles;
    for (const auto& title : manager.GetResults()) titles.push_back(title->GetTitle());
    // The titles are expected in alphabetical order, whichever vendor they belong to.
    EXPECT_EQ(titles, (Strings{"Kalevala", "Nature", "Science"}));

    // Serial lists of the customer's copies: the serial whose copies are the customer's.
    manager.Clear();
    manager.SetListType(1);
    manager.SetScope(1);
    ASSERT_TRUE(manager.Execute());
    ASSERT_EQ(manager.GetResults().size(), 1u);
    // A reference into the manager's results, not a copy: all reading of nature and its groups is
    // done before the manager is cleared for the next search.
    TQelInsertBindingTitleRecord& nature = *manager.GetResults().front();
    EXPECT_EQ(nature.GetOrderPart(), 2);
    EXPECT_EQ(nature.GetIssueCapacity(), 3);
    auto groups = nature.GetCopies();
    ASSERT_EQ(groups->GetCount(), 2);
    EXPECT_EQ(groups->Current()->GetLocationId(), 10000);
    EXPECT_EQ(groups->Current()->GetPieceCount(), 3);
    EXPECT_TRUE(groups->Current()->GetIssues()->Find(9203));
    // The groups are read through a cursor: Current stays on the first group until Next moves it
    // to the second.
    groups->Next();
    EXPECT_EQ(groups->Current()->GetHoldings()->GetValue(), 8802);

    // Vendors without titles: nothing, and no message.
    manager.Clear();
    manager.SetUseVendors(true);
    manager.SetVendors(SearchIds({12, -1, 40}));
    // Unlike the list search above, an empty result here is told by the return value alone.
    EXPECT_FALSE(manager.Execute());
    EXPECT_TRUE(manager.GetResults().empty());
    EXPECT_TRUE(SearchMessages().empty());
}

// Searches a title's copies under two scopes, loads the wider result into a title record and
// checks one copy field by field. The same title gives three copies in scope 2 and one in scope 0.
TEST_F(BindingSearchesLoopbackTest, EligibleCopiesLoadIntoTheirTitle)
{
    TQelEligibleCopySearchManager manager(Connection());
    manager.Clear();
    manager.SetTitleId(7201);
    manager.SetScope(2);
    ASSERT_TRUE(manager.Execute());
    ASSERT_EQ(manager.GetResults().size(), 3u);
    TQelBindingListRecord list;
    auto titles = list.GetTitles();
    // LoadInto writes into an existing title, so the empty list first needs one appended for
    // Current to return.
    titles->Append();
    manager.LoadInto(*titles->Current());
    auto eligible = titles->Current()->GetEligibleCopies();
    ASSERT_EQ(eligible->GetCount(), 3);
    eligible->Next();
    TQelEligibleCopyRecord* second = eligible->Current();
    // Loaded copies start unselected; being eligible does not yet put a copy on the list.
    EXPECT_FALSE(second->IsSelected());
    EXPECT_EQ(second->GetLocation(), 10000);
    EXPECT_EQ(second->GetIssueId(), 9102);
    EXPECT_EQ(second->GetIssue(), "v.12 no.2");
    EXPECT_EQ(second->GetCopyNumber(), 1);
    EXPECT_EQ(second->GetOrderLine(), "5591 - 1");
    EXPECT_EQ(second->GetIssueCapacity(), 3);

    manager.Clear();
    manager.SetTitleId(7201);
    manager.SetScope(0);
    ASSERT_TRUE(manager.Execute());
    EXPECT_EQ(manager.GetResults().size(), 1u);
    manager.Clear();
    manager.SetTitleId(9999);
    EXPECT_FALSE(manager.Execute());
    EXPECT_TRUE(SearchMessages().empty());
}

TEST_F(BindingSearchesLoopbackTest, TheServerProposesAnInvoiceForABoundList)
{
    TQelBindingInvoiceSearchManager manager(Connection());
    manager.SearchNewInvoice("OT-2026-17", 4, "BL-2026-0005");
    ASSERT_TRUE(manager.HasRecord());
    // GetRecord hands the invoice over to the caller, which is why HasRecord turns false right
    // after it.
    TPartialPtr<TQelBindingInvoiceRecord> invoice = manager.GetRecord();
    EXPECT_FALSE(manager.HasRecord());
    EXPECT_EQ(invoice->GetRecordNumber(), -1);
    EXPECT_EQ(invoice->GetInvoiceId(), "OT-2026-17");
    EXPECT_EQ(invoice->GetLineCount(), 4);
    Strings totals, numbers;
    for (const auto& line : invoice->GetLines()) {
        // Amounts are compared as text without trailing zeros, so 21.60 is expected as "21.6" and
        // 15.00 as "15".
        totals.push_back(line->GetLineTotal().Value.ToString());
        numbers.push_back(line->GetCopyNumberText());
    }
    // 12.50 + 2.50; 9.00; 16.00 + 2 x 2.50 + 3 x 0.20; 16.00 + 2 x 2.50.
    EXPECT_EQ(totals, (Strings{"15", "9", "21.6", "21"}));
    EXPECT_EQ(numbers, (Strings{"1", "1", "1", "2"}));
    // A fatal check, because the next lines read through this pointer.
    ASSERT_NE(invoice->GetInvoiceTotal(), nullptr);
    EXPECT_EQ(invoice->GetInvoiceTotal()->GetValue(), TDecimalAmount::Parse("66.60"));
    EXPECT_EQ(invoice->GetInvoiceTotal()->GetCurrencyCode(), "EUR");

    // A list still at the binder has nothing to invoice.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Sorry, no copies were eligible for invoicing.");
    // The expected message is registered before this call, since the dialog is answered while the
    // call runs.
    manager.SearchNewInvoice("OT-2026-18", 4, "BL-2026-0003");
    EXPECT_FALSE(manager.HasRecord());
    // Nothing pending means the announced message really was shown.
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(BindingSearchesLoopbackTest, AStoredInvoiceComesPageByPage)
{
    TQelBindingInvoiceSearchManager manager(Connection());
    manager.RequestInvoice("INV-B-0150", 120, 101, 150);
    ASSERT_TRUE(manager.HasRecord());
    TPartialPtr<TQelBindingInvoiceRecord> invoice = manager.GetRecord();
    // The line count is that of the whole invoice, while the lines held are just the page: 150 -
    // 101 + 1 = 50.
    EXPECT_EQ(invoice->GetLineCount(), 150);
    ASSERT_EQ(invoice->GetLines().size(), 50u);
    EXPECT_EQ(invoice->GetLines().front()->GetTitle(), "The Lancet v.416 no.5");
    // The last title fits the page size: at six numbers a volume, v.416 no.5 to v.424 no.6 is 8 x
    // 6 + 1 = 49 steps, so 50 lines.
    EXPECT_EQ(invoice->GetLines().back()->GetTitle(), "The Lancet v.424 no.6");
    EXPECT_EQ(invoice->GetInvoiceTotal()->GetValue(), TDecimalAmount::Parse("1350"));
    const auto log = server_->Log();
    // The server's log shows that the range itself was requested, which the 50 lines alone would
    // not prove.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("dora read binding invoices as LBI101-150") != std::string::npos;
    }));

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "No records were found.");
    // The same invoice id under another vendor finds nothing, so the id alone does not identify an
    // invoice.
    manager.RequestInvoice("INV-B-0150", 4, 1, 100);
    EXPECT_FALSE(manager.HasRecord());
    EXPECT_EQ(Responder().Pending(), 0u);
}

}  // namespace
}  // namespace halvex
