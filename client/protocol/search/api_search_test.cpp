// The search object against a scripted connection: request settings,
// piggy-backed records, paging, diagnostic 16, release in a callback,
// extraction, diagnostics and the validator.

#include "client/protocol/search/api_search.h"

#include <gtest/gtest.h>

#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/query.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/xar_record.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using search_test::TFakeConnection;

// Keeps what a search shows so that a test can compare it afterwards. Errors and ViewsClosed add
// up over the life of the fixture, while Messages holds just the lines of the latest display and
// the caption is dropped.
class TRecordingUI : public ISearchUI {
public:
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void ShowMessages(const std::string&, const std::vector<std::string>& lines) override { Messages = lines; }
    void CloseRecordView() override { ++ViewsClosed; }
    std::vector<std::string> Errors;
    std::vector<std::string> Messages;
    int ViewsClosed = 0;
};

// The search UI is set for the whole process through SetSearchUI, so each test installs its own
// recorder and takes it out again. Otherwise a later test would share the errors of an earlier
// one.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override { SetSearchUI(ui); }
    void TearDown() override { SetSearchUI(nullptr); }

    std::shared_ptr<TRecordingUI> ui = std::make_shared<TRecordingUI>();
    std::shared_ptr<TFakeConnection> connection = std::make_shared<TFakeConnection>();
};

// A null record or one that isn't an octet record, such as a diagnostic, gives an empty text. A
// comparison with the expected text then fails instead of dereferencing null.
std::string TextOf(const TXarRecord* record)
{
    const auto* octets = dynamic_cast<const TXarOctetRecord*>(record);
    return octets ? octets->GetOctets() : "";
}

TEST_F(SearchTest, RequestSettingsFollowServerKindAndUseAttribute)
{
    struct TCase {
        std::uint8_t ServerKind;
        int UseAttribute;
        int SmallUpper, LargeLower, Medium;
        const char* SmallSet;
        const char* MediumSet;
        const char* Syntax;
    };
    // SmallUpper, LargeLower and Medium decide how many records travel with the search response.
    // With 1, 10000 and 20, a result of 50 lies between the bounds and brings 20 records under
    // MediumSet. With 0, 1 and 0, a single hit already counts as a large set, so nothing is
    // piggy-backed and each record needs a present.
    const TCase cases[] = {
        {skHalvex, 4, 1, 10000, 20, "F", "B", "1.2.840.10003.5.105"},
        {skHalvex, 7, 1, 10000, 20, "FA", "FA", "1.2.840.10003.5.105"},
        {skHalvex, 12300, 1, 10000, 20, "FA", "FA", "1.2.840.10003.5.105"},
        {skZ3950, 4, 0, 1, 0, "F", "B", "1.2.840.10003.5.10"},
        {skZ3950Version3, 1018, 0, 1, 0, "FA", "FA", "1.2.840.10003.5.10"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ServerKind) + "/" + std::to_string(c.UseAttribute));
        connection->ServerKind = c.ServerKind;
        auto request = TAPISearch::BuildSearchRequest(*connection, 20, c.UseAttribute, "");
        EXPECT_EQ(request->GetInteger(1), c.SmallUpper);
        EXPECT_EQ(request->GetInteger(2), c.LargeLower);
        EXPECT_EQ(request->GetInteger(3), c.Medium);
        EXPECT_EQ(request->GetString(3), c.SmallSet);
        EXPECT_EQ(request->GetString(4), c.MediumSet);
        EXPECT_EQ(request->GetString(5), c.Syntax);
        EXPECT_EQ(request->GetString(2), "Default");
    }
    // The connection still has the server kind of the last row, whose syntax was
    // 1.2.840.10003.5.10. The different value below therefore shows that a preferred syntax wins
    // over the one chosen by server kind.
    connection->PreferredSyntax = "1.2.840.10003.5.109.10";
    auto request = TAPISearch::BuildSearchRequest(*connection, 1, -1, "books");
    EXPECT_EQ(request->GetString(5), "1.2.840.10003.5.109.10");
    EXPECT_EQ(request->GetString(2), "books");
}

TEST_F(SearchTest, PiggyBackedRecordsThenOnePresentForTheLastWindowPosition)
{
    // 50 hits exceed the small-set bound of 1 and stay below the large-set bound of 10000, so the
    // response itself carries the first 20 records.
    connection->Hits = 50;
    auto search = TAPISearch::CreateTermSearch(connection, "", 20, 4, "dinosaurs");
    search->Execute();
    EXPECT_EQ(search->GetState(), ssReady);
    EXPECT_EQ(search->GetResultCount(), 50);
    // The window is 1 to 21 inclusive: the 20 piggy-backed records and one present.
    ASSERT_EQ(connection->Presents.size(), 1u);
    // WindowStart 1 plus WindowCount 20 makes 21 the last position of the window. Positions 1 to
    // 20 are stored already, so the missing range is (21, 22), which becomes a present of one
    // record.
    EXPECT_EQ(connection->Presents[0].Start, 21);
    EXPECT_EQ(connection->Presents[0].Count, 1);
    EXPECT_EQ(connection->Presents[0].ElementSetName, "B");
    for (std::uint32_t p = 1; p <= 21; ++p) {
        TXarRecord* record = search->FindRecord(p);
        ASSERT_NE(record, nullptr) << p;
        EXPECT_EQ(TextOf(record), "record " + std::to_string(p));
        EXPECT_EQ(record->GetResultSetPosition(), p);
        // A stored record is owned by the search, in contrast to an extracted one, which is owned
        // by the connection.
        EXPECT_EQ(record->GetOwner(), search.get());
        EXPECT_FALSE(record->GetFullRecord());
    }
    // There are 50 hits, but 22 lies just past the window, and positions outside it are not
    // fetched ahead.
    EXPECT_EQ(search->FindRecord(22), nullptr);
    EXPECT_FALSE(search->HasMissingRecords());
    EXPECT_TRUE(search->IsFinished());
    EXPECT_FALSE(search->Failed());
    // The request carried the use attribute, the term and the window as medium-set number.
    const TBERValue& sent = connection->SearchSent.GetAlternative();
    EXPECT_EQ(sent[3].GetInt(), 20);
    // Once sent, the result-set name is in use on the connection until the search goes.
    EXPECT_EQ(connection->GetResultSetManager().GetCount(), 1);
    // Resetting the pointer goes through ReleaseSearch. No callback is running, so the search is
    // freed at once and its name leaves the manager.
    search.reset();
    EXPECT_EQ(connection->GetResultSetManager().GetCount(), 0);
}

TEST_F(SearchTest, PagesInPresentsOfAtMostAThousand)
{
    // This server kind piggy-backs nothing, so the paging has to start at position 1.
    connection->ServerKind = skZ3950;
    connection->Hits = 2500;
    auto search = TAPISearch::CreateForDatabase(connection, "");
    // The last position is 1 + 2499 = 2500, exactly the last hit. The 2500 records split into
    // presents of 1000, 1000 and 500.
    search->SetWindowCount(2499);
    search->Execute();
    ASSERT_EQ(connection->Presents.size(), 3u);
    const int starts[] = {1, 1001, 2001};
    const int counts[] = {1000, 1000, 500};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(connection->Presents[i].Start, starts[i]);
        EXPECT_EQ(connection->Presents[i].Count, counts[i]);
    }
    // After the first present the small-set name takes over.
    EXPECT_EQ(connection->Presents[0].ElementSetName, "B");
    EXPECT_EQ(connection->Presents[1].ElementSetName, "F");
    EXPECT_EQ(TextOf(search->FindRecord(2500)), "record 2500");
    // Position 1001 is the first record of the second present, which asked for "F", so it is
    // marked as a full record.
    EXPECT_TRUE(search->FindRecord(1001)->GetFullRecord());
    EXPECT_FALSE(search->HasMissingRecords());
    EXPECT_TRUE(ui->Errors.empty());
}

TEST_F(SearchTest, Diagnostic16IsFetchedAloneAndGivenUpWhenItRepeats)
{
    // Both cases start with diagnostic 16 at position 7 of the first present. They differ in what
    // the server answers when position 7 is asked for alone: the same diagnostic, or a record.
    struct TCase {
        const char* Name;
        bool ServerKeepsDiagnostic;
    };
    for (const TCase c : {TCase{"repeats", true}, TCase{"answers alone", false}}) {
        SCOPED_TRACE(c.Name);
        auto link = std::make_shared<TFakeConnection>();
        link->ServerKind = skZ3950;
        link->Hits = 30;
        link->Diagnostic16 = {7};
        if (!c.ServerKeepsDiagnostic) {
            // The handler is stored inside the connection, so it captures a raw pointer. A
            // captured shared_ptr would make the connection own itself and never be freed.
            link->OnPresent = [link = link.get()](TXarPresentRequest& present) -> std::unique_ptr<TXarMessage> {
                std::vector<TBERValue> records;
                const int start = present.GetInteger(1);
                const int count = present.GetInteger(2);
                for (int p = start; p < start + count; ++p)
                    records.push_back(count == 1 ? search_test::NamePlusText("small " + std::to_string(p))
                                                 : link->RecordAt(p));
                return std::make_unique<TXarPresentResponse>(
                    link, search_test::Received(search_test::PresentResponseRecord(std::move(records))));
            };
        }
        auto search = TAPISearch::CreateForDatabase(link, "");
        // The window runs from 1 to 1 + 19 = 20, hence a first present of 20 records.
        search->SetWindowCount(19);
        search->Execute();
        ASSERT_EQ(link->Presents.size(), 2u);
        EXPECT_EQ(link->Presents[0].Start, 1);
        EXPECT_EQ(link->Presents[0].Count, 20);
        EXPECT_EQ(link->Presents[1].Start, 7);
        EXPECT_EQ(link->Presents[1].Count, 1);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty vector.
        EXPECT_TRUE(ui->Errors.empty()) << ui->Errors.front();
        EXPECT_EQ(search->GetState(), ssReady);
        // In the repeating case position 7 holds just a diagnostic, yet it doesn't count as
        // missing. If it did, the search would keep asking for it.
        EXPECT_FALSE(search->HasMissingRecords());
        auto* diagnostic = dynamic_cast<TXarDiagRec*>(search->FindRecord(7));
        if (c.ServerKeepsDiagnostic) {
            ASSERT_NE(diagnostic, nullptr);
            EXPECT_EQ(diagnostic->GetCondition(), 16);
        } else {
            EXPECT_EQ(TextOf(search->FindRecord(7)), "small 7");
        }
        // The rest of the window is there either way.
        EXPECT_EQ(TextOf(search->FindRecord(20)), "record 20");
    }
}

TEST_F(SearchTest, APresentThatWouldRepeatItselfHaltsTheLoop)
{
    connection->ServerKind = skZ3950;
    connection->Hits = 5;
    // Records returned, but only a diagnostic for the whole present: nothing is stored.
    connection->OnPresent = [this](TXarPresentRequest&) -> std::unique_ptr<TXarMessage> {
        // The answer reports no records and carries one diagnostic for the present as a whole, so
        // no position in the window gets an entry.
        TBERValue present = TBERValue::Sequence(6);
        present[1] = TBERValue::Integer(1);
        present[3] = TBERValue::Integer(0);
        present[4] = TBERValue::Choice(130, search_test::DiagFormat(2, "temporary"));
        return std::make_unique<TXarPresentResponse>(connection.get(),
                                                     search_test::Received(TBERValue::Choice(25, std::move(present))));
    };
    auto search = TAPISearch::CreateForDatabase(connection, "");
    search->Execute();
    // With nothing stored, the next missing range equals the previous one. The repeat is noticed
    // before it is sent, so the connection sees one present.
    EXPECT_EQ(connection->Presents.size(), 1u);
    ASSERT_EQ(ui->Errors.size(), 1u);
    // The exception doesn't leave Execute. It is shown as its class name and text, and the state
    // becomes ssError.
    EXPECT_EQ(ui->Errors[0],
              "ERangeError: TAPISearch: Update present request is identical to the last one. Loop halted. Please "
              "report this error.");
    EXPECT_EQ(search->GetState(), ssError);
}

TEST_F(SearchTest, ReleaseInsideTheCallbackFreesAfterTheHandlerReturns)
{
    connection->Hits = 3;
    // release() takes the search out of its smart pointer. The handler releases the search itself,
    // and a pointer that still owned it would do so a second time.
    TAPISearch* search = TAPISearch::CreateTermSearch(connection, "", 3, 4, "x").release();
    int calls = 0;
    search->ExecuteAndNotify(
        [&](TObject* target, TObject* link, TAPISearch* running) {
            ++calls;
            EXPECT_EQ(target, nullptr);
            EXPECT_EQ(link, connection.get());
            // The depth counts running callbacks. While it is above zero, Release only marks the
            // search and leaves the freeing to the code that called the handler.
            EXPECT_EQ(running->GetCallbackDepth(), 1);
            running->Release();
            // Still alive: its state says it is waiting to go.
            EXPECT_EQ(running->GetState(), ssReleased);
            EXPECT_NE(running->FindRecord(1), nullptr);
            EXPECT_EQ(connection->GetResultSetManager().GetCount(), 1);
        },
        nullptr);
    EXPECT_EQ(calls, 1);
    // Gone now: its result-set name was given back.
    EXPECT_EQ(connection->GetResultSetManager().GetCount(), 0);
}

TEST_F(SearchTest, AnExceptionInTheHandlerIsShownAndTheCountUnwinds)
{
    connection->Hits = 1;
    auto search = TAPISearch::CreateTermSearch(connection, "", 1, 4, "x");
    search->ExecuteAndNotify([](TObject*, TObject*, TAPISearch*) { throw EConvertError("bad"); }, nullptr);
    // The count must drop even when the handler throws. Left at 1, it would make a later Release
    // wait for a callback that has already ended.
    EXPECT_EQ(search->GetCallbackDepth(), 0);
    ASSERT_EQ(ui->Errors.size(), 1u);
    EXPECT_EQ(ui->Errors[0], "EConvertError: bad");
    // Unlike an exception from the handler, a failed assertion is not shown in the UI but reaches
    // the caller.
    EXPECT_THROW(search->ExecuteAndNotify(nullptr, nullptr), EAssertionFailed);
}

TEST_F(SearchTest, ExtractedRecordsBelongToTheCaller)
{
    connection->Hits = 10;
    auto search = TAPISearch::CreateTermSearch(connection, "", 5, 4, "x");
    search->Execute();
    auto record = search->ExtractRecord(3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetOwner(), connection.get());
    // Extraction clears the position, because the record no longer belongs to a place in this
    // result set.
    EXPECT_EQ(record->GetResultSetPosition(), 0u);
    EXPECT_EQ(search->ExtractRecord(3), nullptr);
    EXPECT_TRUE(search->HasMissingRecords());
    // Extracting leaves a gap at 3 in the window. The range is (3, 4) because its end is
    // exclusive, and Update then fills that gap again.
    EXPECT_EQ(search->NextMissingRange(), std::make_pair(3u, 4u));
    search->Update();
    EXPECT_EQ(TextOf(search->FindRecord(3)), "record 3");
    search.reset();
    // The extracted record is bound to the connection, so it stays usable after the search has
    // gone.
    EXPECT_EQ(TextOf(record.get()), "record 3");
}

TEST_F(SearchTest, RefreshRefetchesInAnotherElementSetAndChecksBounds)
{
    connection->Hits = 4;
    auto search = TAPISearch::CreateTermSearch(connection, "", 4, 4, "x");
    search->Execute();
    // Forgets any presents made by Execute, so that the counts below are those of Refresh alone.
    connection->Presents.clear();
    search->Refresh(2, "");  // present already: nothing sent
    EXPECT_TRUE(connection->Presents.empty());
    search->Refresh(2, "F");
    ASSERT_EQ(connection->Presents.size(), 1u);
    EXPECT_EQ(connection->Presents[0].ElementSetName, "F");
    EXPECT_TRUE(search->FindRecord(2)->GetFullRecord());
    EXPECT_EQ(search->GetPresentRequest().GetElementSetName(), "F");  // the small-set name
    // On a busy connection Refresh returns without sending and without an error. The single error
    // counted further down comes from position 9.
    connection->Busy = true;
    search->Refresh(3, "F");
    EXPECT_EQ(connection->Presents.size(), 1u);
    connection->Busy = false;
    // Only 4 hits exist, so position 9 is refused. The error is shown rather than thrown, but it
    // leaves the search in ssError.
    search->Refresh(9, "F");
    ASSERT_EQ(ui->Errors.size(), 1u);
    EXPECT_EQ(ui->Errors[0], "ERangeError: TAPISearch: Record 9 out of bounds.");
    EXPECT_EQ(search->GetState(), ssError);
    // Position 1 is within bounds. What is refused here is the error state, and this time the
    // assertion reaches the caller.
    EXPECT_THROW(search->Refresh(1, "F"), EAssertionFailed);
}

TEST_F(SearchTest, ClearRecordsEmptiesTheWindowAndClosesTheRecordView)
{
    connection->Hits = 4;
    auto search = TAPISearch::CreateTermSearch(connection, "", 4, 4, "x");
    search->Execute();
    // Moves the window away from its default so that the check below can tell that ClearRecords
    // sets the start back to 1.
    search->SetWindowStart(3);
    search->ClearRecords();
    EXPECT_EQ(search->FindRecord(1), nullptr);
    EXPECT_EQ(search->GetWindowStart(), 1u);
    // Clearing drops the records but not the result set, so UpdateAndNotify can fetch the window
    // again without a new search.
    EXPECT_EQ(search->GetState(), ssReady);
    EXPECT_EQ(ui->ViewsClosed, 1);
    int calls = 0;
    // A false result doesn't mean that nothing happened: the handler ran once and the records are
    // back.
    EXPECT_FALSE(search->UpdateAndNotify([&](TObject*, TObject*, TAPISearch*) { ++calls; }, nullptr));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TextOf(search->FindRecord(4)), "record 4");
}

TEST_F(SearchTest, DiagnosticsAndValidatorMessages)
{
    TXarSearchRequest* none = nullptr;
    EXPECT_THROW(MakeSearch(connection, std::unique_ptr<TXarSearchRequest>(none)), EAssertionFailed);

    auto fresh = TAPISearch::CreateTermSearch(connection, "", 1, 4, "x");
    // Caught by hand because the message matters as well as the type. ADD_FAILURE is reached only
    // if nothing was thrown.
    try {
        fresh->GetDiagnostic(0);
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TAPISearch: no diagnostics");
    }
    EXPECT_EQ(TSearchValidator(fresh.get()).GetMessages(),
              std::vector<std::string>{"Search validator: result set internal error"});
    TObject other;
    // The validator accepts any TObject and names the class of an unsupported one in its message.
    EXPECT_EQ(TSearchValidator(&other).GetMessages(),
              std::vector<std::string>{"Search Validator given unsupported PDU TObject"});

    // No hits.
    fresh->Execute();
    EXPECT_EQ(fresh->GetState(), ssNoHits);
    // Failed covers ssNoHits too, although InErrorState stops at ssError and so doesn't count it.
    EXPECT_TRUE(fresh->Failed());
    EXPECT_EQ(TSearchValidator(fresh.get()).GetMessages(),
              std::vector<std::string>{GetUnitMessage("TAPISearch", "TASNoHits")});
    // The search has already run, and a filter can only join a query that has not been sent.
    EXPECT_THROW(fresh->ApplyFilter(*TXarAttrTermQueryNode::Create()), EAssertionFailed);

    // A failed search with its diagnostic.
    connection->OnSearch = [this](TXarSearchRequest&) -> std::unique_ptr<TXarMessage> {
        // A search answer with no hits and no success, to which slot 7 adds the diagnostic with
        // condition 109.
        TBERValue record = search_test::SearchResponseRecord(0, false, {});
        record.GetAlternative()[7] = TBERValue::Choice(130, search_test::DiagFormat(109, "Nonexistent"));
        return std::make_unique<TXarSearchResponse>(connection.get(), search_test::Received(std::move(record)));
    };
    auto failed = TAPISearch::CreateTermSearch(connection, "Nonexistent", 1, 4, "x");
    failed->Execute();
    EXPECT_EQ(failed->GetState(), ssSearchFailed);
    ASSERT_EQ(failed->GetDiagnosticCount(), 1);
    EXPECT_EQ(failed->GetDiagnostic(0)->GetCondition(), 109);
    // ShowErrors reports true after sending the diagnostics to the "Messages" display, here one
    // formatted line.
    EXPECT_TRUE(failed->ShowErrors());
    ASSERT_EQ(ui->Messages.size(), 1u);
    EXPECT_EQ(ui->Messages[0], FormatDiagnostic(*failed->GetDiagnostic(0)));

    // A transport failure.
    connection->OnSearch = [this](TXarSearchRequest&) -> std::unique_ptr<TXarMessage> {
        // A transport failure arrives as a TXarError in place of a search response. It ends in
        // ssError, not in ssSearchFailed, which stands for a refusal by the server.
        return std::make_unique<TXarError>("Socket Error # 10061", connection.get());
    };
    auto broken = TAPISearch::CreateTermSearch(connection, "", 1, 4, "x");
    broken->Execute();
    EXPECT_EQ(broken->GetState(), ssError);
    EXPECT_EQ(TSearchValidator(broken.get()).GetMessages(),
              std::vector<std::string>{"Search validator: result set internal error"});
    // After ssError there is no result set to page through, so Update asserts instead of sending a
    // present.
    EXPECT_THROW(broken->Update(), EAssertionFailed);
}

TEST_F(SearchTest, FiltersOnlyBeforeTheSearchAndOnlyOnce)
{
    connection->Hits = 0;
    auto search = TAPISearch::CreateTermSearch(connection, "", 1, 4, "x");
    auto node = TXarAttrTermQueryNode::Create();
    search->ApplyFilter(*node);
    EXPECT_TRUE(search->HasFilter());
    // The search has still not started, so it is the filter already present that makes this second
    // call fail.
    EXPECT_THROW(search->ApplyFilter(*node), EAssertionFailed);
    search->Execute();
    // With a filter applied, an empty result gets its own message, different from the one for an
    // unfiltered search.
    EXPECT_EQ(TSearchValidator(search.get()).GetMessages(),
              std::vector<std::string>{GetUnitMessage("TAPISearch", "TASNoHitsWithFilters")});
    // The filter joined the query with operator 0 (and).
    const TBERValue& rpn = connection->SearchSent.GetAlternative()[10].GetAlternative()[1];
    // In a Z39.50 RPN query, choice 1 is an operator node with two operands, while a single term
    // would be choice 0. The value shows that the filter was combined with the term and did not
    // replace it.
    EXPECT_EQ(rpn.GetChoice(), 1);
}

}  // namespace
}  // namespace halvex
