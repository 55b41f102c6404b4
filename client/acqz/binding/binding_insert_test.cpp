// Putting candidate titles on a binding list in memory, over candidates that
// come through the codec and the schema factory as the server's would: the
// order-line references as a list, the copies of monograph and serial
// pieces, eligible copies found again, and what stays absent.
#include "client/acqz/binding/binding_insert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/binding/binding_insert_test_support.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/customer/qel_binding_title_records.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {
namespace {

using binding_insert_test::kOwnLibrary;
using binding_insert_test::kParticipant;
using binding_insert_test::Received;
using binding_insert_test::TCandidate;

// Every test gets a fresh fixture, and with it an empty list held in memory; no server takes part.
// Insert may be called several times in one test, and each call works on what the earlier ones
// left in list_.
class BindingInsertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBindingRecordClasses();
        // The two currencies differ, so the checks can tell which one was read: copy costs come
        // out in GBP, the invoice currency, and a new list in EUR, the order currency.
        binder_.SetOrderCurrency("EUR");
        binder_.SetInvoiceCurrency("GBP");
        binder_.SetOrderLeadTime(30);
        choices_.QelType = 1;
        choices_.ParticipantType = 2;
        // Two Qel attributes are chosen and no participant ones; the monograph test counts
        // elements on the new title to match.
        choices_.QelAttributes.Add(3);
        choices_.QelAttributes.Add(1);
        choices_.Size = 2;
        choices_.Color = 3;
    }
    // Runs the candidates through the codec and inserts them in the order given. The records are
    // freed when this returns, so later checks read what the list itself holds.
    void Insert(int32_t listType, const std::vector<TCandidate>& candidates)
    {
        std::vector<TPartialPtr<TQelInsertBindingTitleRecord>> records;
        std::vector<TQelInsertBindingTitleRecord*> ticked;
        for (const TCandidate& c : candidates) {
            records.push_back(Received(c));
            // A growing vector moves the owning pointers and not the records, so raw pointers
            // taken earlier stay valid.
            ticked.push_back(records.back().get());
        }
        TQelBindingTitleInserter inserter(binder_, [](int32_t location) { return location == kOwnLibrary; });
        inserter.Insert(*list_, listType, ticked, choices_);
    }
    // Steps forward from the first title, so index counts from 0 in list order. Gives null when
    // the list has no title at that place.
    TQelBindingTitleRecord* Title(int index)
    {
        auto titles = list_->GetTitles();
        for (int i = 0; i < index && !titles->IsDone(); ++i) titles->Next();
        return titles->IsDone() ? nullptr : titles->Current();
    }
    // Gathers the copies in list order. The pointers are used after the iterator is gone, so they
    // count on the title keeping its records.
    static std::vector<TQelBoundCopyRecord*> Bound(TQelBindingTitleRecord& title)
    {
        std::vector<TQelBoundCopyRecord*> copies;
        for (auto it = title.GetBoundCopies(); !it->IsDone(); it->Next()) copies.push_back(it->Current());
        return copies;
    }
    static std::vector<TQelEligibleCopyRecord*> Eligible(TQelBindingTitleRecord& title)
    {
        std::vector<TQelEligibleCopyRecord*> copies;
        for (auto it = title.GetEligibleCopies(); !it->IsDone(); it->Next()) copies.push_back(it->Current());
        return copies;
    }
    // Counts elements of tag type 4 in the record itself, which tells an element that was never
    // written from one that holds 0.
    static int Count(const TAcqElementHolder& holder, int tag)
    {
        return TGRS1TagAdapter::CountElements(4, tag, holder.GetElement());
    }

    TVendorRecord binder_;
    TBindingInsertChoices choices_;
    std::unique_ptr<TQelBindingListRecord> list_ = std::make_unique<TQelBindingListRecord>();
};

// Each row runs one list and one reference through all three functions. In the last row the list
// has no blank after its semicolon: the item is still found, Added returns the list with its
// spacing untouched, and Removed leaves "2013-77-3".
TEST(BindingOrderLinesTest, ItemsComparedWholeIgnoringCase)
{
    struct TCase {
        const char* List;
        const char* Reference;
        // The last three fields are the results expected from the functions of the same names.
        bool Contains;
        const char* Added;
        const char* Removed;
    };
    const TCase cases[] = {
        {"", "2013-77-3", false, "2013-77-3", ""},
        {"2013-77-1", "2013-77-3", false, "2013-77-1; 2013-77-3", "2013-77-1"},
        {"2013-77-1; 2013-77-3", "2013-77-3", true, "2013-77-1; 2013-77-3", "2013-77-1"},
        {"2013-77-1; 2013-77-3", "2013-77-1", true, "2013-77-1; 2013-77-3", "2013-77-3"},
        {"2013-77-31", "2013-77-3", false, "2013-77-31; 2013-77-3", "2013-77-31"},
        {"2013-77-31; 2013-77-3", "2013-77-3", true, "2013-77-31; 2013-77-3", "2013-77-31"},
        {"AB-77#2-3", "ab-77#2-3", true, "AB-77#2-3", ""},
        {"2013-77-3;2013-77-4", "2013-77-4", true, "2013-77-3;2013-77-4", "2013-77-3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.List) + " / " + c.Reference);
        EXPECT_EQ(binding_order_lines::Contains(c.List, c.Reference), c.Contains);
        EXPECT_EQ(binding_order_lines::Added(c.List, c.Reference), c.Added);
        EXPECT_EQ(binding_order_lines::Removed(c.List, c.Reference), c.Removed);
    }
}

TEST_F(BindingInsertTest, ReferencesMergeIntoTheListedTitle)
{
    struct TCase {
        const char* Name;
        std::string OrderId;
        int32_t Line;
        // The whole reference text after this case and those before it, not just the part it adds.
        const char* Expected;
    };
    const TCase cases[] = {
        {"another line joins", "2013-77", 1, "2013-77-3; 2013-77-1"},
        {"a line that holds the listed one as its start", "2013-77", 31, "2013-77-3; 2013-77-1; 2013-77-31"},
    };
    TCandidate first;
    first.OrderId = "2013-77";
    Insert(0, {first});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCandidate again = first;
        again.OrderId = c.OrderId;
        again.Line = c.Line;
        Insert(0, {again});
        ASSERT_EQ(list_->GetTitles()->GetCount(), 1);
        EXPECT_EQ(Title(0)->GetOrderLines(), c.Expected);
    }
    TCandidate upper = first;
    upper.OrderId = "AB-7";
    // A new bibliographic id makes a second title, at index 1. The lower-case reference that
    // follows counts as the same item, so the first spelling stays and nothing is added.
    upper.BibId = 32;
    Insert(0, {upper});
    upper.OrderId = "ab-7";
    Insert(0, {upper});
    EXPECT_EQ(Title(1)->GetOrderLines(), "AB-7-3");
}

// One group of three pieces should give three bound copies and three eligible ones, each set
// numbered from 1, and a title that counts three Qel copies.
TEST_F(BindingInsertTest, MonographPiecesAtTheOwnLibraryEachGetACopy)
{
    TCandidate c;
    c.Volume = "v.2";
    c.Groups = {{kOwnLibrary, 3, 7001, 0, {}, {}}};
    Insert(0, {c});
    TQelBindingTitleRecord* title = Title(0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetOrderLines(), "2013-77-3");
    EXPECT_EQ(title->GetQelCopies(), 3);
    EXPECT_EQ(title->GetParticipantCopies(), 0);
    EXPECT_EQ(title->GetSize(), 2);
    EXPECT_EQ(title->GetColor(), 3);
    EXPECT_EQ(title->GetQelBindingType(), 1);
    EXPECT_EQ(title->GetParticipantBindingType(), 2);
    // With two Qel attributes and no participant ones chosen, the title carries two elements of
    // tag 18 and none of tag 21 or 15.
    EXPECT_EQ(Count(*title, 18), 2);
    EXPECT_EQ(Count(*title, 21), 0);
    EXPECT_EQ(Count(*title, 15), 0);
    const std::vector<TQelBoundCopyRecord*> bound = Bound(*title);
    // The size is asserted before copies are indexed, so a short result ends the test instead of
    // reading past the end.
    ASSERT_EQ(bound.size(), 3u);
    for (size_t i = 0; i < bound.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bound[i]->GetCopyNumber(), static_cast<int32_t>(i + 1));
        EXPECT_EQ(bound[i]->GetLocation(), kOwnLibrary);
        EXPECT_EQ(bound[i]->GetVolume(), "v.2");
        EXPECT_EQ(bound[i]->GetCopyKey(), 7001);
        // A cost of zero is still present as an amount with its currency, so the pointer must not
        // be null.
        ASSERT_NE(bound[i]->GetNoteSheetCost(), nullptr);
        EXPECT_EQ(bound[i]->GetNoteSheetCost()->GetCurrencyCode(), "GBP");
        EXPECT_EQ(bound[i]->GetNoteSheetCost()->GetValue(), (TDecimalAmount{0, 0}));
        ASSERT_NE(bound[i]->GetCorrectionCharge(), nullptr);
        EXPECT_EQ(bound[i]->GetCorrectionCharge()->GetCurrencyCode(), "GBP");
    }
    const std::vector<TQelEligibleCopyRecord*> eligible = Eligible(*title);
    ASSERT_EQ(eligible.size(), 3u);
    for (size_t i = 0; i < eligible.size(); ++i) {
        EXPECT_EQ(eligible[i]->GetCopyNumber(), static_cast<int32_t>(i + 1));
        EXPECT_TRUE(eligible[i]->IsSelected());
        EXPECT_EQ(eligible[i]->GetOrderLine(), "2013-77-3");
    }
}

TEST_F(BindingInsertTest, SerialPiecesFillBoundCopiesUpToTheirCapacity)
{
    TCandidate c;
    c.Capacity = 2;
    c.Groups = {{kParticipant, 5, 7003, 0, {9201, 9202, 9203, 9204, 9205}, {8801, 8801, 8801, 8801, 8801}}};
    Insert(1, {c});
    TQelBindingTitleRecord* title = Title(0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetOrderLines(), "2013-77#2-3");
    EXPECT_EQ(title->GetParticipantCopies(), 3);
    EXPECT_EQ(title->GetQelCopies(), 0);
    const std::vector<TQelBoundCopyRecord*> bound = Bound(*title);
    ASSERT_EQ(bound.size(), 3u);
    const std::vector<std::vector<int32_t>> issues = {{9201, 9202}, {9203, 9204}, {9205}};
    for (size_t i = 0; i < bound.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bound[i]->GetIssueIdList(), issues[i]);
        EXPECT_EQ(bound[i]->GetCopyNumber(), static_cast<int32_t>(i + 1));
        EXPECT_EQ(bound[i]->GetSerialCopyKey(), 8801);
        EXPECT_EQ(bound[i]->GetIssueCapacity(), 2);
    }
    const std::vector<TQelEligibleCopyRecord*> eligible = Eligible(*title);
    // Eligible copies are not shared as bound ones are: each of the five pieces has its own.
    ASSERT_EQ(eligible.size(), 5u);
    for (TQelEligibleCopyRecord* e : eligible) {
        EXPECT_EQ(e->GetSerialCopyKey(), 8801);
        EXPECT_EQ(e->GetIssue(), "v.1 no.1-5");
        EXPECT_EQ(e->GetIssueCapacity(), 2);
    }
    EXPECT_EQ(eligible[4]->GetIssueId(), 9205);
}

// A piece either selects a listed eligible copy or adds a new one. The match goes by issue id, and
// an id of 0 counts as no id.
TEST_F(BindingInsertTest, EligibleCopiesFoundAgainOrMadeAnew)
{
    struct TCase {
        const char* Name;
        int32_t IssueId;
        // Eligible copies after the insertion: the two already listed, plus one when a new copy is
        // made.
        size_t Eligible;
        // Whether the first listed copy, the one of issue 9102, ends up selected.
        bool ListedSelected;
        // Copy number of the added copy, or 0 when none is added. The listed copies at the
        // location are numbered 2, so another issue gets 3, while issue id 0 gets 1.
        int32_t NewNumber;
    };
    // The list holds the title with an unselected copy of issue 9102 and one
    // of issue 0, both at the participant library under another holdings id.
    const TCase cases[] = {
        {"the unselected copy of the issue is selected", 9102, 2, true, 0},
        {"issue id 0 matches nothing and starts at 1", 0, 3, false, 1},
        {"another issue gets a copy numbered after the location's", 9107, 3, false, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Insertion changes the selection and the number of copies, so each case starts from a new
        // list.
        list_ = std::make_unique<TQelBindingListRecord>();
        auto titles = list_->GetTitles();
        titles->Append();
        TQelBindingTitleRecord* title = titles->Current();
        title->SetBibId(31);
        title->SetOrderLines("2013-77#2-3");
        auto eligible = title->GetEligibleCopies();
        for (int32_t issue : {9102, 0}) {
            eligible->Append();
            eligible->Current()->SetLocation(kParticipant);
            eligible->Current()->SetSelected(false);
            eligible->Current()->SetIssueId(issue);
            // The candidate below has key 8801, and the first case still finds the copy of issue
            // 9102, so a differing serial copy key does not prevent a match.
            eligible->Current()->SetSerialCopyKey(8700);
            eligible->Current()->SetCopyNumber(2);
        }
        TCandidate candidate;
        candidate.Capacity = 3;
        candidate.Groups = {{kParticipant, 1, 7003, 0, {c.IssueId}, {8801}}};
        Insert(1, {candidate});
        const std::vector<TQelEligibleCopyRecord*> copies = Eligible(*Title(0));
        ASSERT_EQ(copies.size(), c.Eligible);
        EXPECT_EQ(copies[0]->IsSelected(), c.ListedSelected);
        // The listed copy of issue 0 stays unselected in all three cases, even when the inserted
        // piece has issue id 0 as well.
        EXPECT_FALSE(copies[1]->IsSelected());
        if (c.NewNumber != 0) {
            EXPECT_EQ(copies.back()->GetCopyNumber(), c.NewNumber);
            EXPECT_TRUE(copies.back()->IsSelected());
            EXPECT_EQ(copies.back()->GetLocation(), kParticipant);
        }
        // The listed title starts without bound copies, so one is made whether the eligible copy
        // was found or added.
        EXPECT_EQ(Bound(*Title(0)).size(), 1u);
        EXPECT_EQ(Title(0)->GetParticipantCopies(), 1);
    }
}

// The participant group has volume copy key 0, which Received leaves out of the record, and the
// own library's group has 7101. The first must leave no element of tag 39 on either copy; the
// second must reach both copies.
TEST_F(BindingInsertTest, VolumeCopyKeyWrittenOnlyWhenTheGroupHasOne)
{
    TCandidate c;
    c.Volume = "v.1";
    c.Groups = {{kParticipant, 1, 7002, 0, {}, {}}, {kOwnLibrary, 1, 7001, 7101, {}, {}}};
    Insert(0, {c});
    TQelBindingTitleRecord* title = Title(0);
    ASSERT_NE(title, nullptr);
    const std::vector<TQelBoundCopyRecord*> bound = Bound(*title);
    const std::vector<TQelEligibleCopyRecord*> eligible = Eligible(*title);
    ASSERT_EQ(bound.size(), 2u);
    ASSERT_EQ(eligible.size(), 2u);
    EXPECT_EQ(Count(*bound[0], 39), 0);
    EXPECT_EQ(Count(*eligible[0], 39), 0);
    EXPECT_EQ(bound[1]->GetVolumeCopyKey(), 7101);
    EXPECT_EQ(eligible[1]->GetVolumeCopyKey(), 7101);
    EXPECT_EQ(title->GetQelCopies(), 1);
    EXPECT_EQ(title->GetParticipantCopies(), 1);
    // Each location numbers its own copies.
    EXPECT_EQ(bound[0]->GetCopyNumber(), 1);
    EXPECT_EQ(bound[1]->GetCopyNumber(), 1);
}

// No location is looked at when a list is made, so an empty function will do for the location
// test.
TEST_F(BindingInsertTest, NewListTakesTheBindersCurrencyAndLeadTime)
{
    TQelBindingTitleInserter inserter(binder_, nullptr);
    // The fraction is a time of day, here six in the morning. The lead time of 30 days gives
    // 46030.25, and the due date drops the fraction, leaving 46030.0.
    const TDateTime now = 46000.25;
    auto list = inserter.NewList("BL-2026-0099", 1, 4, 2, now);
    EXPECT_EQ(list->GetListId(), "BL-2026-0099");
    EXPECT_EQ(list->GetListType(), 1);
    EXPECT_EQ(list->GetBinderId(), 4);
    EXPECT_EQ(list->GetScope(), 2);
    EXPECT_EQ(list->GetCurrency(), "EUR");
    EXPECT_EQ(list->GetStatus(), 0);
    EXPECT_DOUBLE_EQ(list->GetDueDate(), 46030.0);
}

}  // namespace
}  // namespace halvex
