// The claim records on their own: defaults and writes of their elements, the
// entries and holdings statements through their iterators, the trip through
// GRS-1, and the issue put into the language of the claim letter.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_records.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

// Sends a claim through GRS-1 and hands it back as its own class, or null when the rebuilt record
// is not a T. Callers assert on null before they read from it.
template <class T>
TPartialPtr<T> Travelled(T& claim)
{
    // Registration comes first because the cast below succeeds only if CreateRecord picks the
    // claim's class for the bytes it is given.
    RegisterClaimRecordClasses();
    TPartialPtr<TXarGenericRecord> record =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*claim.GetRoot()->GetElementList()));
    auto* typed = dynamic_cast<T*>(record.get());
    if (!typed) return nullptr;
    // Ownership moves from the generic pointer to the typed one. Without the release both would
    // own the same record. On the null path above, the generic pointer still frees it.
    record.release();
    return TPartialPtr<T>(typed);
}

// Reads the titles straight from the element tree, by tag 27 for an entry and tag 12 for its
// title, so that edits made through an iterator are checked without relying on an iterator. Child
// ordinals start at 1.
std::vector<std::string> EntryTitles(TClaimRecordBase& claim)
{
    std::vector<std::string> titles;
    const int count = acq_grs1::CountChildren(claim.GetRoot(), 27);
    for (int n = 1; n <= count; ++n) titles.push_back(acq_grs1::Text(acq_grs1::Child(claim.GetRoot(), 27, n), 12));
    return titles;
}

TEST(ClaimRecords, ANewClaimHoldsOnlyItsSchemaAndReadsTheDefaults)
{
    TSerialClaimRecord serial;
    TAcqzClaimRecord order;
    EXPECT_EQ(serial.GetSchemaIdentifier(), SchemaOid(24));
    EXPECT_EQ(order.GetSchemaIdentifier(), SchemaOid(23));
    // One child in total means that the values checked below are defaults supplied by the getters,
    // not elements stored in the new claim.
    EXPECT_EQ(serial.GetRoot()->GetChildCount(), 1);
    // Reasons differ: a serial claim reads "No copies received", an order claim none.
    EXPECT_EQ(serial.GetReason(), 0);
    EXPECT_EQ(order.GetReason(), -1);
    EXPECT_EQ(serial.GetClaimId(), 0);
    EXPECT_EQ(order.GetOrderId(), 0);
    EXPECT_EQ(serial.GetTransmitDate(), 0.0);
    EXPECT_FALSE(serial.IsIssueClaim());
    EXPECT_EQ(serial.GetIssue(), "");
    EXPECT_EQ(serial.GetLanguageName(), "English");
    EXPECT_TRUE(serial.GetClaimInformation()->IsDone());
}

TEST(ClaimRecords, ASetterReplacesEveryElementOfItsTagAndKeepsAnEmptyText)
{
    TSerialClaimRecord claim;
    // Two elements with the same tag are planted directly under the root, past the setter, so that
    // the setter has a duplicate to clear away.
    for (const char* old : {"first", "second"})
        claim.GetRoot()->AddElement(acq_grs1::NewElement(41))->SetContent(ElementValue(std::string(old)));
    claim.SetCloseReason("");
    // The count is what proves that the empty text was stored: the getter's "" alone could also
    // come from a missing element.
    EXPECT_EQ(acq_grs1::CountChildren(claim.GetRoot(), 41), 1);
    EXPECT_EQ(claim.GetCloseReason(), "");
    claim.SetStatus(3);
    claim.SetStatus(8);
    EXPECT_EQ(acq_grs1::CountChildren(claim.GetRoot(), 3), 1);
    // After the trip the later status, 8, is the one that counts, and the empty element 41 must
    // have been encoded rather than dropped.
    auto back = Travelled(claim);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetStatus(), 8);
    EXPECT_EQ(acq_grs1::CountChildren(back->GetRoot(), 41), 1);
}

TEST(ClaimRecords, TheIdentifierIsTheClaimIdInDecimal)
{
    struct Case {
        const char* text;
        int32_t id;
    };
    // One trailing letter spoils the whole text, so "12a" gives -1 and not 12. 4294967296 is 2^32,
    // which would become 0 if it were cut to 32 bits; it must give -1 as well.
    for (const Case& c : {Case{"345", 345}, Case{"-7", -7}, Case{"12a", -1}, Case{"", -1}, Case{"4294967296", -1}}) {
        TAcqzClaimRecord claim;
        IRecordId& id = claim;
        id.SetRecordId(c.text);
        EXPECT_EQ(claim.GetClaimId(), c.id) << c.text;
        // The identifier is rebuilt from the stored number, so a rejected text such as "12a" reads
        // back as "-1".
        EXPECT_EQ(id.GetRecordId(), std::to_string(c.id));
    }
}

TEST(ClaimRecords, EntriesAreAppendedAndInsertedAtTheirOrdinal)
{
    TAcqzClaimRecord claim;
    auto entries = claim.GetClaimInformation();
    for (const char* title : {"A", "C"}) {
        // Append also moves the iterator onto the new entry, which is why GetCurrent can be
        // written to at once.
        entries->Append();
        acq_grs1::WriteText(entries->GetCurrent()->GetElement(), 12, title);
    }
    EXPECT_EQ(EntryTitles(claim), (std::vector<std::string>{"A", "C"}));
    entries->First();
    entries->Next();  // on "C"
    // Insert puts the new entry before the current one and makes it current. With the iterator on
    // "C" in A, C, the new entry lands between them and receives "B".
    entries->Insert();
    acq_grs1::WriteText(entries->GetCurrent()->GetElement(), 12, "B");
    entries->First();
    entries->Insert();
    acq_grs1::WriteText(entries->GetCurrent()->GetElement(), 12, "0");
    EXPECT_EQ(EntryTitles(claim), (std::vector<std::string>{"0", "A", "B", "C"}));

    // A second iterator reads the same list.
    auto again = claim.GetClaimInformation();
    EXPECT_EQ(again->GetCount(), 4);
    // Skip(2) moves two entries on from the first, so in 0, A, B, C it stops on "B".
    again->Skip(2);
    EXPECT_EQ(again->GetCurrent()->GetTitle(), "B");
    // The deletion goes through the second iterator but changes the claim itself, as the titles
    // read from the root show.
    again->DeleteCurrent();
    EXPECT_EQ(EntryTitles(claim), (std::vector<std::string>{"0", "A", "C"}));

    auto back = Travelled(claim);
    ASSERT_NE(back, nullptr);
    auto read = back->GetClaimInformation();
    std::vector<std::string> titles;
    for (; !read->IsDone(); read->Next()) titles.push_back(read->GetCurrent()->GetTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"0", "A", "C"}));
}

TEST(ClaimRecords, AppendingToAClaimWithoutEntriesMakesTheFirstUnderTheRoot)
{
    TSerialClaimRecord claim;
    auto entries = claim.GetClaimInformation();
    ASSERT_TRUE(entries->IsDone());
    entries->Append();
    // The iterator was at its end before Append, and must now stand on the new entry.
    ASSERT_FALSE(entries->IsDone());
    TXarTaggedElement* element = entries->GetCurrent()->GetElement();
    EXPECT_EQ(element->GetParent(), claim.GetRoot());
    EXPECT_EQ(element->GetTagType(), 4);
    EXPECT_EQ(element->GetTagValue().AsInteger(), 27);
    EXPECT_EQ(acq_grs1::CountChildren(claim.GetRoot(), 27), 1);
}

TEST(ClaimRecords, ReadingPastTheEndIsAProgrammingError)
{
    TSerialClaimRecord claim;
    auto entries = claim.GetClaimInformation();
    // An iterator at its end throws instead of returning null, so callers have to test IsDone
    // first.
    EXPECT_THROW(entries->GetCurrent(), EAssertionFailed);
    entries->Append();
    auto holdings = entries->GetCurrent()->GetHoldings();
    EXPECT_THROW(holdings->GetText(), EAssertionFailed);
    // Writing does not create a statement: a new entry has no holdings, and Append or Insert must
    // come before SetText.
    EXPECT_THROW(holdings->SetText("v.1"), EAssertionFailed);
    EXPECT_THROW(TClaimInfo(nullptr), EXarInvalidData);
    // This block only checks the wording. It would pass silently if nothing were thrown, so the
    // EXPECT_THROW above it is what proves that the constructor throws.
    try {
        TClaimInfo info(nullptr);
    } catch (const EXarInvalidData& e) {
        EXPECT_EQ(e.Message(), "ClaimInformation: Constructor was given NIL tag pointer");
    }
}

TEST(ClaimRecords, HoldingsStatementsKeepTheirOrderAndTravel)
{
    TSerialClaimRecord claim;
    auto entries = claim.GetClaimInformation();
    entries->Append();
    auto holdings = entries->GetCurrent()->GetHoldings();
    holdings->Append();
    EXPECT_EQ(holdings->GetText(), "");  // a new statement is an empty text
    holdings->SetText("v.3");
    // The statements are built out of order. "v.1" is inserted before "v.3", Next returns to
    // "v.3", and the second Insert puts "v.2" in front of it, giving v.1, v.2, v.3.
    holdings->First();
    holdings->Insert();
    holdings->SetText("v.1");
    holdings->Next();
    holdings->Insert();
    holdings->SetText("v.2");

    auto back = Travelled(claim);
    ASSERT_NE(back, nullptr);
    auto read = back->GetClaimInformation()->GetCurrent()->GetHoldings();
    std::vector<std::string> texts;
    for (; !read->IsDone(); read->Next()) texts.push_back(read->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"v.1", "v.2", "v.3"}));
}

TEST(ClaimRecords, DeletingAnEntryAndFreeingTheRecordFreeEachElementOnce)
{
    // Under the sanitizers a second free of an element fails this test.
    auto claim = std::make_unique<TSerialClaimRecord>();
    auto entries = claim->GetClaimInformation();
    for (int i = 0; i < 3; ++i) {
        // Each entry gets a holdings statement of its own, so that deleting an entry also has
        // nested elements to free.
        entries->Append();
        auto holdings = entries->GetCurrent()->GetHoldings();
        holdings->Append();
        holdings->SetText("v." + std::to_string(i));
    }
    entries->First();
    entries->DeleteCurrent();
    EXPECT_EQ(acq_grs1::CountChildren(claim->GetRoot(), 27), 2);
    // The iterator is released while the claim whose elements it walks still exists; the claim
    // then frees the two entries that are left.
    entries.reset();
    claim.reset();
}

// --- the issue in the claim's language ---

const char* const kRows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tFrench (France)\n"
    "SerialsValueStrings\tMonthName03\tCaption\t1\tMar.\tMar.\tmars\n"
    "SerialsValueStrings\tSeasonName21\tCaption\t2\tSpring\tSpring\tprintemps\n"
    "SerialsValueStrings\tOrdinalSuffix1\tCaption\t3\tst\tst\ter\n"
    "SerialsValueStrings\tOrdinalSuffix2\tCaption\t4\tnd\tnd\te\n"
    "SerialsValueStrings\tOrdinalSuffix3\tCaption\t5\trd\trd\te\n"
    "SerialsValueStrings\tOrdinalSuffix12\tCaption\t6\tth\tth\t-douze\n"
    "SerialsValueStrings\tOrdinalSuffix22\tCaption\t7\tnd\tnd\t-vingt-deux\n"
    "SerialsValueStrings\tOrdinalSuffix20\tCaption\t8\tth\tth\t-vingt\n";

class ClaimIssueTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        language_.Load(kRows);
    }
    void TearDown() override
    {
        // The language table is shared by the whole process, so its language is put back for the
        // tests that follow.
        LanguageTable().LanguageName = "English";
        TUiTest::TearDown();
    }
    testing_support::TLanguageFixture language_;
};

TEST_F(ClaimIssueTest, MonthsSeasonsAndOrdinalsComeInTheClaimsLanguage)
{
    struct Case {
        const char* issue;
        const char* localized;
    };
    // The ordinal's row is not simply its number: 101 uses the row for 1, 112 the one for 12, 42
    // the one for 22 and 100 the one for 20. 4294967297 is 2^32 + 1 and would pass for 1 if it
    // were cut to 32 bits, so it has to stay as it is.
    const Case cases[] = {
        {"v.12 no.3 Mar. 2004", "v.12 no.3 mars 2004"},
        {"v.2 2nd. ser.", "v.2 2e ser."},          // the full stop goes with the test
        {"v.2 3rd.) ser.", "v.2 3rd.) ser."},      // more than one mark: no ordinal
        {"101st 112th 42nd 100th", "101er 112-douze 42-vingt-deux 100-vingt"},
        {"st nd", "st nd"},                        // the suffix alone
        {"4294967297st", "4294967297st"},          // no 32-bit number
        {"Spring 2004", "printemps 2004"},
        // Keys the table lacks keep the English words.
        {"Winter 2004", "Winter 2004"},
        {"Apr. 5th", "Apr. 5th"},
        {"", ""},
    };
    // The language is passed in by name, so no claim record is needed here.
    for (const Case& c : cases)
        EXPECT_EQ(TSerialClaimRecord::LocalizeIssue(c.issue, "French (France)"), c.localized) << c.issue;
    // The table's own language is not switched.
    EXPECT_EQ(LanguageTable().LanguageName, "English");
}

TEST_F(ClaimIssueTest, TheClaimsLanguageCodeChoosesTheLanguage)
{
    TSerialClaimRecord claim;
    acq_grs1::WriteText(claim.GetRoot(), 14, "v.7 no.3 Mar. 2nd ed.");
    // Without a language code in tag 38 the claim counts as English and its issue comes back
    // unchanged.
    EXPECT_EQ(claim.GetLocalizedIssue(), "v.7 no.3 Mar. 2nd ed.");
    acq_grs1::WriteText(claim.GetRoot(), 38, "fre");
    EXPECT_EQ(claim.GetLanguageName(), "French (France)");
    EXPECT_EQ(claim.GetLocalizedIssue(), "v.7 no.3 mars 2e ed.");
    // A code that yields no language of its own falls back to English, just like a missing one.
    acq_grs1::WriteText(claim.GetRoot(), 38, "|||");
    EXPECT_EQ(claim.GetLanguageName(), "English");
}

}  // namespace
}  // namespace halvex
