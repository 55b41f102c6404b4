// Purchase requests of the stand-in server over the real connection: a demo
// request read, changed and copied; every request found at once; the
// reference lists of the requests windows from the demo library, from a
// second user's connection and with the bad source row left out; the
// frequency names; and a request as yaz-client shows it.
#include <gtest/gtest.h>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/data_modules.h"
#include "platform/ui/menus.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// The rule given to GetPrice and to the copier throughout these tests; its second value is why an
// unpriced request is expected to come out as 0 in EUR.
const TPurchaseRequestPriceRule kRule{false, "EUR"};

// Starts a server of its own for each test and logs alice in to it, so what one test adds, such as
// a user, does not reach the next.
class PurchaseRequestLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The server comes first because the session needs its port.
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(alice_->IsInitialized());
    }
    void TearDown() override
    {
        // Sessions go before the server, so their connections close while there is still something
        // at the other end.
        second_.reset();
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Logs another user in next to alice. The reference is good until the next call of Second or
    // TearDown, both of which destroy the session behind it.
    TConnection& Second(const char* user, const char* password)
    {
        second_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
        EXPECT_TRUE(second_->IsInitialized());
        return second_->Connection();
    }

    // The requests a search finds, as the records the factory made.
    std::vector<TPartialPtr<TPurchaseRequestRecord>> Find(TConnection& connection, int use, const std::string& term)
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kPurchaseRequestDatabase, 20, use, term);
        // Asked for in the search and in the present request alike, since Z39.50 can deliver
        // records with either answer.
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        std::vector<TPartialPtr<TPurchaseRequestRecord>> found;
        // Result positions count from 1, while the vector returned counts from 0: the record at
        // position 1 becomes found[0].
        for (int i = 1; i <= search->GetResultCount(); ++i) {
            TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<uint32_t>(i));
            auto* request = dynamic_cast<TPurchaseRequestRecord*>(record.get());
            EXPECT_NE(request, nullptr) << i;
            // A record of another class has already failed the expectation above; it is freed by
            // its holder and left out, so the vector is then shorter than the result count.
            if (!request) continue;
            // Given up by the first holder before the second takes it; with both holding the
            // record it would be freed twice.
            record.release();
            found.emplace_back(request);
        }
        return found;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
    std::unique_ptr<opac_test::TOPACSession> second_;
};

// Counts the elements of tag type 4 with this tag directly from the record's root, which shows
// whether a field is present at all rather than what its getter answers.
int Count(const TXarGenericRecord& record, int tag) { return TGRS1TagAdapter::CountElements(4, tag, record.GetRoot()); }

TEST_F(PurchaseRequestLoopbackTest, ADemoRequestIsReadChangedAndCopied)
{
    auto found = Find(alice_->Connection(), 12, "1");
    // Ends the test here if the request is missing, since found[0] below would otherwise read past
    // the end.
    ASSERT_EQ(found.size(), 1u);
    TPurchaseRequestRecord& request = *found[0];
    EXPECT_EQ(request.GetRecordId(), "1");
    EXPECT_EQ(request.GetTitle(), "The Left Hand of Darkness");
    EXPECT_EQ(request.GetVendorId(), 1);
    EXPECT_EQ(request.GetStatusId(), 1);
    EXPECT_EQ(request.GetBibId(), 0);
    EXPECT_EQ(request.GetPublicationYear(), 1969);
    EXPECT_EQ(request.GetTreatment(), 2);
    EXPECT_EQ(request.GetDateCreated(), EncodeDateTime(2026, 11, 1, 10, 15, 0, 0));
    EXPECT_EQ(request.GetNeedByDate(), EncodeDateTime(2026, 12, 20, 0, 0, 0, 0));
    EXPECT_EQ(request.GetPrice(kRule)->GetValue(), TDecimalAmount::Parse("12.5"));
    // What the server fills.
    EXPECT_EQ(request.GetTitleSortKey(), "the left hand of darkness");
    EXPECT_EQ(request.GetAuthorSortKey(), "le guin ursula k");
    EXPECT_TRUE(request.GetMayUpdate());

    // Three changes made in memory only, with no update sent; they show what the copier takes from
    // a record changed after it was read.
    request.SetVendorId(-1);
    request.SetRushOrder(true);
    request.SetStatusReason("Patron asked again");
    auto copy = TPurchaseRequestCopier::Copy(request, kRule);
    // The vendor was set to -1 just above, yet the copy is expected to answer 1, the vendor the
    // server sent. The rush flag set at the same time does carry over.
    EXPECT_EQ(copy->GetVendorId(), 1);
    EXPECT_TRUE(copy->GetRushOrder());
    EXPECT_EQ(copy->GetRequestId(), 1);
    EXPECT_EQ(copy->GetISBN(), "9780441478125");
    EXPECT_EQ(copy->GetNeedByDate(), request.GetNeedByDate());
    // None of these tags may appear in the copy; a failure prints the tag that slipped through.
    for (int tag : {13, 35, 36, 37, 38, 39, 40, 41, 42, 54, 55}) EXPECT_EQ(Count(*copy, tag), 0) << tag;

    // The anonymous requester's lines come from the server and stay behind in a copy.
    auto anonymous = Find(alice_->Connection(), 12, "9");
    ASSERT_EQ(anonymous.size(), 1u);
    EXPECT_EQ(anonymous[0]->GetAnonymousNamePart2(), "Doe");
    EXPECT_EQ(anonymous[0]->GetAnonymousInfoLine3(), "Prefers e-mail");
    EXPECT_EQ(anonymous[0]->GetPrice(kRule)->GetValue(), TDecimalAmount{});  // unpriced: 0 in EUR
    EXPECT_EQ(Count(*TPurchaseRequestCopier::Copy(*anonymous[0], kRule), 35), 0);
}

TEST_F(PurchaseRequestLoopbackTest, EveryRequestAndWhoMayUpdateIt)
{
    auto all = Find(alice_->Connection(), 1016, "");
    ASSERT_EQ(all.size(), 16u);
    // The checks by index rely on the order in which the server returns the requests, so a demo
    // request inserted among the first four would shift them.
    EXPECT_EQ(all[1]->GetBibId(), 1);
    EXPECT_TRUE(all[1]->GetRushOrder());
    EXPECT_EQ(all[2]->GetRejectionReason(), "Out of print");
    EXPECT_EQ(all[3]->GetPrice(kRule)->GetCurrencyCode(), "SEK");
    // A clerk may not update an approved request.
    auto clerk = Find(Second("bob", "builder"), 12, "2");
    ASSERT_EQ(clerk.size(), 1u);
    EXPECT_EQ(clerk[0]->GetStatusId(), 2);
    EXPECT_FALSE(clerk[0]->GetMayUpdate());
    // The same request, asked for by alice, may be updated: the answer belongs to the user of the
    // connection and not to the request alone.
    EXPECT_TRUE(Find(alice_->Connection(), 12, "2")[0]->GetMayUpdate());
    EXPECT_TRUE(Find(alice_->Connection(), 12, "99").empty());
}

TEST_F(PurchaseRequestLoopbackTest, TheReferenceListsReadTheConnectionTheyAreGiven)
{
    TConnection& alice = alice_->Connection();
    const TPurchaseRequestStatuses statuses(&alice);
    ASSERT_EQ(statuses.Count(), 5);
    EXPECT_TRUE(statuses.FindStatus(2)->IsApproved());
    EXPECT_TRUE(statuses.FindStatus(3)->IsRejected());
    EXPECT_EQ(statuses.FindStatus(5)->Name, "Canceled");
    // 42 is no status, so this is the placeholder, which must not pass for approved or rejected.
    const TPurchaseRequestStatus* unknown = statuses.FindStatus(42);
    EXPECT_EQ(unknown->Kind, -1);
    EXPECT_FALSE(unknown->IsApproved() || unknown->IsRejected());
    // Five statuses have the indexes 0 to 4, so 5 is the first one outside.
    EXPECT_EQ(statuses.GetStatus(5), nullptr);
    auto* menu = ui::Create<ui::TMenuItem>(&ui::Application());
    statuses.AddMenuItems(*menu);
    ASSERT_EQ(menu->GetCount(), 5);
    EXPECT_EQ(menu->GetItem(4)->GetCaption(), "Canceled");
    // Index and tag differ: the fifth item, at index 4, carries the status id 5.
    EXPECT_EQ(menu->GetItem(4)->GetTag(), 5);
    ui::TComponent::Free(menu);

    const TPurchaseRequestGroups groups(&alice);
    EXPECT_EQ(groups.Count(), 3);
    ASSERT_NE(groups.GetDefaultGroup(), nullptr);
    EXPECT_EQ(groups.GetDefaultGroup()->Name, "Reference");
    EXPECT_EQ(groups.FindGroup(9), nullptr);

    // The row that does not read is left out; the others load.
    const TSourceOfSelectionList sources(&alice);
    EXPECT_EQ(sources.Count(), 4);
    // 99 finds no source and gives the placeholder, whose institution is that of alice's logon.
    EXPECT_EQ(sources.FindSource(99)->Id, -1);
    EXPECT_EQ(sources.FindSource(99)->Institution, 1);
    ui::TStringList names;
    sources.ListForInstitution(names, 1);
    EXPECT_EQ(names.ToVector(), (Strings{"Patron suggestion", "Publisher catalogue", "Old review journal (Deleted)"}));
    // Clears what the call before left in names, so the deleted journal is gone.
    sources.ListActiveForInstitution(names, 1);
    EXPECT_EQ(names.ToVector(), (Strings{"Patron suggestion", "Publisher catalogue"}));
    // Appends without clearing: the two names of institution 1 stay in front of the prefixed one
    // of institution 2.
    sources.AddWithPrefix(names, 2, "- ");
    EXPECT_EQ(names.ToVector(), (Strings{"Patron suggestion", "Publisher catalogue", "- County newsletter"}));

    const auto suggestions = TReaderSuggestionStatusManagerFactory::GetManager(&alice);
    EXPECT_EQ(suggestions->GetStatuses(1)->Count(), 3);
    const IListPtr active = suggestions->GetActiveStatuses(1);
    EXPECT_EQ(active->Count(), 2);
    // A named object because the search takes the function by reference; true makes it stop at a
    // default status.
    TReaderSuggestionStatusDefaultMatch isDefault(true);
    const auto found = Supports<IReaderSuggestionStatus>(
        FindIf(active->BeginIterator(), active->EndIterator(), isDefault)->GetValue());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), "New suggestion");
    EXPECT_EQ(suggestions->GetStatuses(2)->Count(), 1);
    EXPECT_FALSE(TPRRequireStatusReasonFlag::IsSet(&alice));

    // A second connection answers for its own user, whatever is current.
    server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    TConnection& dora = Second("dora", "reasons");
    EXPECT_TRUE(TPRRequireStatusReasonFlag::IsSet(&dora));
    // Asked again after the second login: the connection passed in decides, not the one opened
    // last.
    EXPECT_FALSE(TPRRequireStatusReasonFlag::IsSet(&alice));
}

TEST_F(PurchaseRequestLoopbackTest, AClerksConnectionHasItsOwnPermittedStatuses)
{
    TConnection& bob = Second("bob", "builder");
    // The list is a temporary that lives to the end of the statement, so the pointer from
    // FindStatus may be read here but not kept.
    EXPECT_FALSE(TPurchaseRequestStatuses(&bob).FindStatus(2)->Permitted);
    EXPECT_TRUE(TPurchaseRequestStatuses(&alice_->Connection()).FindStatus(2)->Permitted);
}

TEST_F(PurchaseRequestLoopbackTest, FrequencyNamesAndCodesBothWays)
{
    auto* module = ui::Create<TFrequencyTranslatorModule>(&ui::Application());
    ui::TStringList names;
    module->ListFrequencyNames(names);
    ASSERT_EQ(names.GetCount(), 20);
    EXPECT_EQ(names[0], "Annual");
    EXPECT_EQ(names[19], "Weekly");
    // Starts with a value no frequency uses, so a lookup that did nothing would show.
    std::string code = "?";
    module->GetFrequencyCode("Weekly", code);
    EXPECT_EQ(code, "w");
    module->GetFrequencyCode("Fortnightly", code);
    EXPECT_EQ(code, "w");  // unchanged
    std::string name = "kept";
    module->GetFrequencyName("#", name);
    EXPECT_EQ(name, "No determinable frequency");
    module->GetFrequencyName("x", name);
    // "x" has no name, and the output keeps what the lookup of "#" put there.
    EXPECT_EQ(name, "No determinable frequency");

    // Translated names are found under the translation only.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) {
        return section == "FrequencyTranslatorModule" && key == "Weekly" ? std::string("Hebdomadaire") : std::string();
    });
    // Emptied first; a "w" left from the lookup above would hide that "Weekly" is no longer found.
    code.clear();
    module->GetFrequencyCode("Weekly", code);
    EXPECT_EQ(code, "");
    module->GetFrequencyCode("Hebdomadaire", code);
    EXPECT_EQ(code, "w");
    // The translator is set for the whole process, so it has to go before other tests run. The
    // checks since it was set do not end the test on failure, so this line is reached.
    SetMessageTranslator(nullptr);
    ui::TComponent::Free(module);
}

TEST_F(PurchaseRequestLoopbackTest, YazClientFetchesARequest)
{
    // The auth line stands before the open command because yaz-client sends the user and password
    // while it opens the session.
    const auto result = server::testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() +
                                                      "\nbase DEFAULT-PURCHASE_REQUESTS\nformat grs-1\n"
                                                      "find @attr 1=12 7\nshow 1\n");
    EXPECT_NE(result.Output.find("Number of hits: 1"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Station Eleven"), std::string::npos) << result.Output;
    // The lower-case form is the title sort key the server adds, so this checks a second field and
    // not the title again.
    EXPECT_NE(result.Output.find("station eleven"), std::string::npos) << result.Output;
}

}  // namespace
}  // namespace halvex
