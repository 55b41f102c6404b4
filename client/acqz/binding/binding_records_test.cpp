// The binding-list record and its title, eligible-copy and bound-copy views
// over GRS-1 trees that went through the codec: defaults, writes, the
// iterators' new elements, the copies' numbering and serial values, the
// charges' live views and the due date.
#include "client/acqz/binding/binding_records.h"

#include <gtest/gtest.h>

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

// The rows feed both kinds of copy: an empty IssueIds stands for a monograph copy, a filled one
// for a serial copy. The ids keep their order, which matters because the first one picks the
// eligible copy whose values the bound copy takes.
struct TCopyRow {
    int32_t Location;
    const char* Volume;
    std::vector<int32_t> IssueIds;
};

// The record read back from its own encoding, as a search would hand it over.
TPartialPtr<TQelBindingListRecord> Travelled(TQelBindingListRecord& list)
{
    // Must run before CreateRecord, which can build the binding class only once it is registered.
    // Doing it on each call lets a test run alone or in any order.
    RegisterBindingRecordClasses();
    TPartialPtr<TXarGenericRecord> record =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*list.GetRoot()->GetElementList()));
    // The cast comes before the release: if it fails, record still owns the object and frees it;
    // if it succeeds, ownership moves to the typed pointer and nothing is freed twice.
    auto* typed = dynamic_cast<TQelBindingListRecord*>(record.get());
    if (!typed) return nullptr;
    record.release();
    return TPartialPtr<TQelBindingListRecord>(typed);
}

// Callers go on using the returned record after the local iterator is gone, so it has to belong to
// the list and is good only while the list lives.
TQelBindingTitleRecord* AddTitle(TQelBindingListRecord& list, int32_t bibId, const char* title)
{
    auto titles = list.GetTitles();
    titles->Append();
    titles->Current()->SetBibId(bibId);
    titles->Current()->SetTitle(title);
    return titles->Current();
}

// Bound copies of status 4: the binder has them, so nobody asks for issues.
void AddCopies(TQelBindingTitleRecord& title, const std::vector<TCopyRow>& rows)
{
    auto copies = title.GetBoundCopies();
    for (const TCopyRow& row : rows) {
        // Append also moves the iterator to the new element, so Current and the setters after it
        // work on the copy just made. Without it they would write to an earlier copy.
        copies->Append();
        TQelBoundCopyRecord* copy = copies->Current();
        copy->SetLocation(row.Location);
        copy->SetVolume(row.Volume);
        copy->SetCopyStatus(4);
        auto ids = copy->GetIssueIds();
        for (const int32_t id : row.IssueIds) {
            ids->Append();
            ids->SetIssueId(id);
        }
    }
}

// Calls for the same issue id add up instead of replacing one another, and their order counts: the
// first one added supplies the values of a bound copy.
void AddEligible(TQelBindingTitleRecord& title, int32_t issueId, int32_t capacity, int32_t serialKey)
{
    auto eligible = title.GetEligibleCopies();
    eligible->Append();
    eligible->Current()->SetIssueId(issueId);
    eligible->Current()->SetIssueCapacity(capacity);
    eligible->Current()->SetSerialCopyKey(serialKey);
}

// Opens a new iterator, so the numbers start at the first copy wherever other iterators stand, and
// they come in element order.
std::vector<int32_t> Numbers(TQelBindingTitleRecord& title)
{
    std::vector<int32_t> numbers;
    for (auto copies = title.GetBoundCopies(); !copies->IsDone(); copies->Next())
        numbers.push_back(copies->Current()->GetCopyNumber());
    return numbers;
}

// Lets a test tell a replaced element from a second one beside it, and a removed element from one
// that holds zero, which the getters alone would not show.
int Count(const TXarTaggedElement* parent, int32_t tag) { return acq_grs1::CountChildren(parent, tag); }

// The getters answer for elements that are not there: the only child is the schema, yet the record
// id reads "0", the list id is empty and both the binder and the due date are 0.
TEST(BindingRecords, ANewListHoldsTheSchemaAloneAndItsIdAsText)
{
    TQelBindingListRecord list;
    EXPECT_EQ(list.GetSchemaIdentifier(), SchemaOid(kBindingListSchema));
    EXPECT_EQ(list.GetRoot()->GetChildCount(), 1);
    EXPECT_EQ(list.GetRecordId(), "0");
    EXPECT_EQ(list.GetListId(), "");
    EXPECT_EQ(list.GetBinderId(), 0);
    EXPECT_EQ(list.GetDueDate(), 0.0);
    EXPECT_TRUE(list.GetTitles()->IsDone());

    const struct {
        const char* Text;
        int32_t Number;
    } ids[] = {{"42", 42}, {"abc", -1}, {"", -1}, {"7x", -1}};
    // The whole text has to be a number: "7x" gives -1, not 7, and so does the empty text. All
    // rows write to one list, so the count of 1 shows that a new id replaces the one before.
    for (const auto& c : ids) {
        SCOPED_TRACE(c.Text);
        list.SetRecordId(c.Text);
        EXPECT_EQ(list.GetRecordNumber(), c.Number);
        EXPECT_EQ(Count(list.GetRoot(), 1), 1);
    }

    list.SetListId("B-1");
    list.SetListId("B-2");
    EXPECT_EQ(Count(list.GetRoot(), 2), 1);
    EXPECT_EQ(list.GetListId(), "B-2");
    EXPECT_THROW(TQelBindingTitleRecord(nullptr), EXarInvalidData);
    EXPECT_THROW(TQelBoundCopyRecord(nullptr), EXarInvalidData);
    EXPECT_THROW(TQelEligibleCopyRecord(nullptr), EXarInvalidData);
}

// A due date of 10 March, 14:00 reads back and saves as 10 March.
TEST(BindingRecords, TheDueDateKeepsItsDay)
{
    TQelBindingListRecord list;
    const TDateTime sent = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
    list.SetSentDate(sent);
    // The first two times lie on either side of noon. As a fraction of a day 14:00 is about 0.58
    // and 11:00 about 0.46, so rounding to the nearest day would turn the first into 11 March;
    // midnight must not slip back to the 9th.
    const struct {
        TDateTime Stored;
        TDateTime Day;
    } cases[] = {{EncodeDateTime(2026, 3, 10, 14, 0, 0, 0), EncodeDate(2026, 3, 10)},
                 {EncodeDateTime(2026, 3, 10, 11, 0, 0, 0), EncodeDate(2026, 3, 10)},
                 {EncodeDate(2026, 3, 10), EncodeDate(2026, 3, 10)}};
    for (const auto& c : cases) {
        list.SetDueDate(c.Stored);
        auto read = Travelled(list);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetDueDate(), c.Day);
        // Saving the day that was read and sending it round again catches a shift that would add
        // up with each save.
        read->SetDueDate(read->GetDueDate());
        EXPECT_EQ(Travelled(*read)->GetDueDate(), c.Day);
        // Unlike the due date, the sent date keeps its time of day. 9:30 has no exact binary
        // fraction, hence the comparison with a small tolerance.
        EXPECT_DOUBLE_EQ(read->GetSentDate(), sent);
    }
}

// Titles appended go last; Find takes the first of a shared record; a
// deleted title takes its element with it.
TEST(BindingRecords, TitlesThroughTheIterator)
{
    TQelBindingListRecord built;
    AddTitle(built, 11, "Annals");
    AddTitle(built, 22, "Bulletin");
    auto list = Travelled(built);
    ASSERT_NE(list, nullptr);
    // Added after the trip, to show that a tree built by the decoder takes a new title at its end
    // just like one built in memory.
    AddTitle(*list, 11, "Annals again");
    const TXarTaggedElement* root = list->GetRoot();
    const TXarTaggedElement* last = root->GetChild(root->GetChildCount() - 1);
    EXPECT_EQ(acq_grs1::Text(last, 13), "Annals again");

    auto titles = list->GetTitles();
    ASSERT_NE(titles->Find(11), nullptr);
    // A second Find for the same id gives the first title again, because Find starts from the
    // front and not from where the iterator stands.
    EXPECT_EQ(titles->Find(11)->GetTitle(), "Annals");
    EXPECT_EQ(titles->GetPosition(), 0);
    titles->Next();
    // From position 1, the search runs on to the third title, the second one with id 11, where
    // Find would have gone back to "Annals".
    EXPECT_TRUE(titles->FindNext(11));
    EXPECT_EQ(titles->Current()->GetTitle(), "Annals again");
    EXPECT_EQ(titles->Find(99), nullptr);

    // The failed Find(99) left no title to delete, so the iterator is placed again first. Title 22
    // is the middle one of three, and both titles with id 11 must survive it.
    titles->Find(22);
    titles->DeleteCurrent();
    EXPECT_EQ(Count(list->GetRoot(), 10), 2);
    EXPECT_EQ(Travelled(*list)->GetTitles()->GetCount(), 2);

    // Inserted at the front: before the first title's element.
    titles->First();
    // Insert puts the new element before the current one and makes it current, so SetTitle fills
    // the new title and leaves "Annals" alone.
    titles->Insert();
    titles->Current()->SetTitle("First");
    EXPECT_EQ(acq_grs1::Text(acq_grs1::Child(list->GetRoot(), 10, 1), 13), "First");
}

// Copies are numbered per location, and per exact volume for monographs;
// serial copies per location whatever their issues; a deleted copy leaves
// the others' numbers as they were.
TEST(BindingRecords, BoundCopiesAreNumberedWhenRead)
{
    // In "monographs" the second v.1 gets 2 and v.2 starts again at 1. In "volume case" v.1 and
    // V.1 count as different volumes, and the other location has its own count. In "serials" the
    // volume "x" is ignored, so the three copies at 10001 get 1, 2 and 3.
    const struct {
        const char* Name;
        std::vector<TCopyRow> Copies;
        std::vector<int32_t> Numbers;
    } cases[] = {
        {"monographs", {{10001, "v.1", {}}, {10001, "v.1", {}}, {10001, "v.2", {}}}, {1, 2, 1}},
        {"volume case", {{10001, "v.1", {}}, {10001, "V.1", {}}, {10002, "v.1", {}}}, {1, 1, 1}},
        {"serials", {{10001, "", {9101}}, {10002, "", {9102}}, {10001, "x", {9201}}, {10001, "", {9202}}},
         {1, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQelBindingListRecord built;
        AddCopies(*AddTitle(built, 1, "T"), c.Copies);
        // AddCopies sets no numbers; they are worked out when the encoded list is read, so the
        // check needs the travelled list and not the built one.
        auto list = Travelled(built);
        TQelBindingTitleRecord* title = list->GetTitles()->Find(1);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(Numbers(*title), c.Numbers);
    }

    TQelBindingListRecord built;
    AddCopies(*AddTitle(built, 1, "T"), {{10001, "v.1", {}}, {10001, "v.1", {}}, {10001, "v.1", {}}});
    auto list = Travelled(built);
    TQelBindingTitleRecord* title = list->GetTitles()->Find(1);
    auto copies = title->GetBoundCopies();
    // A new iterator stands on the first copy, so this removes number 1.
    copies->DeleteCurrent();
    EXPECT_EQ(Count(title->GetElement(), 25), 2);
    EXPECT_EQ(Numbers(*title), (std::vector<int32_t>{2, 3}));
    // Reading the saved list counts afresh, and 2 and 3 become 1 and 2. A copy number therefore
    // can't serve as a lasting key for a copy.
    EXPECT_EQ(Numbers(*Travelled(*list)->GetTitles()->Find(1)), (std::vector<int32_t>{1, 2}));
}

// A serial copy takes capacity and serial copy key from the first eligible
// copy of its first issue id; without a match it keeps 0.
TEST(BindingRecords, SerialCopiesTakeTheirValuesFromTheEligibleCopies)
{
    TQelBindingListRecord built;
    TQelBindingTitleRecord* title = AddTitle(built, 1, "Annals");
    AddEligible(*title, 9101, 6, 77);
    // A second match for issue 9101 with other values: 9 and 99 must not turn up in any bound
    // copy.
    AddEligible(*title, 9101, 9, 99);
    AddEligible(*title, 9201, 12, 78);
    // The second copy begins with 9102, which has no eligible copy. Its other id 9101 would match
    // but is not tried, so the copy reads 0 and 0.
    AddCopies(*title, {{10001, "", {9101, 9102}}, {10001, "", {9102, 9101}}, {10002, "", {9201}}});
    auto list = Travelled(built);
    const struct {
        int32_t Capacity;
        int32_t SerialKey;
    } expected[] = {{6, 77}, {0, 0}, {12, 78}};
    auto copies = list->GetTitles()->Find(1)->GetBoundCopies();
    for (const auto& e : expected) {
        ASSERT_FALSE(copies->IsDone());
        EXPECT_EQ(copies->Current()->GetIssueCapacity(), e.Capacity);
        EXPECT_EQ(copies->Current()->GetSerialCopyKey(), e.SerialKey);
        copies->Next();
    }
    EXPECT_TRUE(copies->IsDone());
}

// A missing element 35 reads as selected, so only a false has to be stored, and it must survive
// the trip. A key of 0 removes its element, and a missing key reads as 0 again.
TEST(BindingRecords, EligibleCopiesSelectedByDefaultAndKeysOfZeroLeftOut)
{
    TQelBindingListRecord built;
    TQelBindingTitleRecord* title = AddTitle(built, 1, "Annals");
    auto eligible = title->GetEligibleCopies();
    eligible->Append();
    TQelEligibleCopyRecord* copy = eligible->Current();
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(Count(copy->GetElement(), 35), 0);
    copy->SetSelected(false);
    copy->SetCopyKey(15);
    copy->SetVolumeCopyKey(16);
    auto list = Travelled(built);
    // The pointer is taken anew from the travelled list; the earlier one still refers to the copy
    // in the built list.
    copy = list->GetTitles()->Find(1)->GetEligibleCopies()->Current();
    EXPECT_FALSE(copy->IsSelected());
    EXPECT_EQ(copy->GetCopyKey(), 15);
    copy->SetCopyKey(0);
    copy->SetVolumeCopyKey(0);
    EXPECT_EQ(Count(copy->GetElement(), 38), 0);
    EXPECT_EQ(Count(copy->GetElement(), 39), 0);
    EXPECT_EQ(copy->GetCopyKey(), 0);

    // A record needs an element to wrap, since null throws, so a bare subtree is hung under the
    // eligible copy to hold it. Copy keys use tag 38 here too.
    TQelBoundCopyRecord bound(copy->GetElement()->AddElement(acq_grs1::NewSubtree(25)));
    bound.SetCopyKey(3);
    bound.SetCopyKey(0);
    EXPECT_EQ(Count(bound.GetElement(), 38), 0);
}

// Attribute ids of both groups through their iterators, with the new
// element at the position it takes.
TEST(BindingRecords, AttributeIdsThroughTheirIterators)
{
    TQelBindingListRecord built;
    TQelBindingTitleRecord* title = AddTitle(built, 1, "Annals");
    auto qel = title->GetQelAttributes();
    for (const int32_t id : {1, 3}) {
        qel->Append();
        qel->SetAttribute(id);
    }
    // The iterator is moved to position 1, where 3 stands, so Insert puts the new id between the
    // two and the order becomes 1, 2, 3.
    qel->First();
    qel->Next();
    qel->Insert();
    qel->SetAttribute(2);
    auto participant = title->GetParticipantAttributes();
    participant->Append();
    participant->SetAttribute(3);
    auto list = Travelled(built);
    title = list->GetTitles()->Find(1);
    std::vector<int32_t> ids;
    for (auto it = title->GetQelAttributes(); !it->IsDone(); it->Next()) ids.push_back(it->GetAttribute());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    auto again = title->GetQelAttributes();
    EXPECT_TRUE(again->FindAttribute(3));
    EXPECT_EQ(again->GetPosition(), 2);
    EXPECT_FALSE(again->FindAttribute(1));  // forward only
    auto participants = title->GetParticipantAttributes();
    EXPECT_TRUE(participants->FindAttribute(3));
    // Id 1 is in the other group only. Finding it here would mean that the two groups share
    // elements.
    EXPECT_FALSE(title->GetParticipantAttributes()->FindAttribute(1));
}

// A charge set twice leaves one element, and the view reads the second;
// a change through the view writes the element.
TEST(BindingRecords, ChargesAreLiveViewsOfTheirElements)
{
    TQelBindingListRecord built;
    AddCopies(*AddTitle(built, 1, "Annals"), {{10001, "v.1", {}}});
    auto list = Travelled(built);
    TQelBoundCopyRecord* copy = list->GetTitles()->Find(1)->GetBoundCopies()->Current();
    // A charge that was never set gives no view at all, not a view of zero, so callers have to
    // test for null.
    EXPECT_EQ(copy->GetCorrectionCharge(), nullptr);
    auto first = TCurrencyUnit::CreateFrom(nullptr);
    first->SetValue(TDecimalAmount::Parse("4.50"));
    first->SetCurrencyCode("EUR");
    copy->SetCorrectionCharge(first.get());
    TQelAmountView* view = copy->GetCorrectionCharge();
    ASSERT_NE(view, nullptr);
    auto second = TCurrencyUnit::CreateFrom(nullptr);
    second->SetValue(TDecimalAmount::Parse("0.57"));
    copy->SetCorrectionCharge(second.get());
    EXPECT_EQ(Count(copy->GetElement(), 30), 1);
    // The view is fetched again after the second write, not reused. The second amount sets no
    // currency and reads USD, which shows that the EUR of the first charge went with it.
    view = copy->GetCorrectionCharge();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetValue().ToString(), "0.57");
    EXPECT_EQ(view->GetCurrencyCode(), "USD");

    view->SetValue(TDecimalAmount::Parse("12.05"));
    view->SetCurrencyCode("EUR");
    // Reads element 30 directly, not through the view, so a view that merely remembered the new
    // values would fail here.
    auto stored = acq_grs1::Amount(copy->GetElement(), 30);
    EXPECT_EQ(stored->GetValue().ToString(), "12.05");
    EXPECT_EQ(stored->GetCurrencyCode(), "EUR");
    EXPECT_EQ(second->GetValue().ToString(), "0.57");  // the caller's stays

    copy->SetNoteSheetCost(first.get());
    // The amount parsed from "4.50" prints as "4.5": the text drops the trailing zero.
    EXPECT_EQ(copy->GetNoteSheetCost()->GetValue().ToString(), "4.5");
    // Setting null removes the element, which puts the copy back to having no cost.
    copy->SetNoteSheetCost(nullptr);
    EXPECT_EQ(Count(copy->GetElement(), 32), 0);
    EXPECT_EQ(copy->GetNoteSheetCost(), nullptr);
}

TEST(BindingRecords, NoteSheetsAreFoundByTheirExactText)
{
    TQelBindingListRecord built;
    AddCopies(*AddTitle(built, 1, "Annals"), {{10001, "v.1", {}}});
    TQelBoundCopyRecord* copy = built.GetTitles()->Find(1)->GetBoundCopies()->Current();
    auto notes = copy->GetNoteSheets();
    for (const char* text : {"Index", "Errata", "errata"}) {
        notes->Append();
        notes->SetNote(text);
    }
    auto list = Travelled(built);
    copy = list->GetTitles()->Find(1)->GetBoundCopies()->Current();
    // The notes stand at 0, 1 and 2. A miss leaves the iterator at 3, past the last note, and
    // neither another case nor a leading part such as "Err" counts as a match.
    const struct {
        const char* Text;
        bool Found;
        int Position;
    } cases[] = {{"errata", true, 2}, {"Errata", true, 1}, {"ERRATA", false, 3}, {"Err", false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        auto it = copy->GetNoteSheets();
        EXPECT_EQ(it->FindNote(c.Text), c.Found);
        EXPECT_EQ(it->GetPosition(), c.Position);
        // The note is read only after a hit, because a miss leaves no current note.
        if (c.Found) { EXPECT_EQ(it->GetNote(), c.Text); }
    }
}

}  // namespace
}  // namespace halvex
