/*
 * Exercises the observable record model through the objects its factory makes, counting
 * notifications with a small observer. The tests build a record, field or subfield, attach an
 * observer, make a change and compare the count, so the order of setup and attaching decides what
 * is counted. They cover passing changes up from subfield to record, type checks in the lists,
 * object lifetimes, and fields that read their subfields from one shared text.
 */
#include "client/protocol/records/marc_interfaces.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

class TCountingObserver : public IObserver {
public:
    void Update(IInterface* /*source*/) override { ++count; }
    int count = 0;
};

// Counts start at 0 here, so whatever a test did to the subject before this call is not in the
// count.
std::shared_ptr<TCountingObserver> Observe(const std::shared_ptr<IInterface>& subject) {
    auto observer = std::make_shared<TCountingObserver>();
    Supports<ISubject>(subject)->Attach(observer);
    return observer;
}

TEST(MARCRecordModel, SetLeaderCutsOrPadsToTwentyFourAndNotifiesOnlyOnChange) {
    struct Case {
        std::string text;
        std::string leader;
    };
    const Case cases[] = {
        {std::string(30, 'x'), std::string(24, 'x')},
        {"0123456789", "0123456789" + std::string(14, ' ')},
        {"", std::string(24, ' ')},
    };
    for (const Case& c : cases) {
        auto record = TMARCRecordFactory::CreateRecord();
        // Moves the leader away from its initial 24 blanks. Without this the empty text, which
        // pads to 24 blanks, would change nothing and its expected count of 1 would fail.
        record->SetLeader("y");
        auto observer = Observe(record);
        record->SetLeader(c.text);
        // The repeat stores the same 24 characters, so the count stays at 1.
        record->SetLeader(c.text);
        EXPECT_EQ(record->GetLeader(), c.leader) << c.text;
        EXPECT_EQ(observer->count, 1) << c.text;
    }
}

TEST(MARCRecordModel, SubfieldChangeReachesFieldAndRecordOnceEach) {
    auto record = TMARCRecordFactory::CreateRecord();
    auto field = TMARCRecordFactory::CreateDataField(245);
    auto subfield = TMARCRecordFactory::CreateSubfield('a', "Title");
    // Subfield and field are joined to the record before the observers attach, which keeps these
    // insertions out of the counts.
    field->GetSubfields()->Append(subfield);
    record->GetDataFields()->Append(field);
    auto fieldObserver = Observe(field);
    auto recordObserver = Observe(record);

    // Both setters are given the values already stored, so neither observer hears of them.
    subfield->SetData("Title");
    subfield->SetCode('a');
    EXPECT_EQ(fieldObserver->count, 0);
    EXPECT_EQ(recordObserver->count, 0);

    subfield->SetData("Other");
    EXPECT_EQ(fieldObserver->count, 1);
    EXPECT_EQ(recordObserver->count, 1);

    // The indicator starts as 0, so the first call notifies and the second does not. With the tag
    // change the record's count goes from 1 to 3.
    field->SetIndicator1('1');
    field->SetIndicator1('1');
    field->SetTag(246);
    EXPECT_EQ(recordObserver->count, 3);
}

TEST(MARCRecordModel, AddingAndRemovingFieldsNotifiesTheRecord) {
    auto record = TMARCRecordFactory::CreateRecord();
    auto observer = Observe(record);
    auto dataField = TMARCRecordFactory::CreateDataField(100);
    auto controlField = TMARCRecordFactory::CreateControlField(1, "x");
    record->GetDataFields()->Append(dataField);
    record->GetControlFields()->Append(controlField);
    EXPECT_EQ(observer->count, 2);
    // One real change and one repeat: the count goes from 2 to 3.
    controlField->SetData("y");
    controlField->SetData("y");
    EXPECT_EQ(observer->count, 3);
    record->GetDataFields()->Remove(dataField);
    record->GetControlFields()->Remove(controlField);
    EXPECT_EQ(observer->count, 5);
    // Removed fields are no longer observed.
    controlField->SetData("z");
    EXPECT_EQ(observer->count, 5);
}

// The lists accept items by interface: an object without the expected one makes Append throw
// instead of being stored.
TEST(MARCRecordModel, ListsRefuseFieldsOfTheOtherKind) {
    auto record = TMARCRecordFactory::CreateRecord();
    EXPECT_THROW(record->GetDataFields()->Append(TMARCRecordFactory::CreateControlField(1, "")), EIntfCastError);
    EXPECT_THROW(record->GetControlFields()->Append(TMARCRecordFactory::CreateDataField(245)), EIntfCastError);
    EXPECT_THROW(TMARCRecordFactory::CreateDataField(245)->GetSubfields()->Append(TMARCRecordFactory::CreateDataField(1)),
                 EIntfCastError);
}

// Under the address sanitizer a forwarding observer left attached to a list
// after its record is gone would be a use after free here.
TEST(MARCRecordModel, DestroyedRecordStopsObservingFieldsThatLiveOn) {
    auto record = TMARCRecordFactory::CreateRecord();
    // Holding the list separately keeps it, and through it the field, alive once the record is
    // gone.
    IListPtr dataFields = record->GetDataFields();
    auto field = TMARCRecordFactory::CreateDataField(245);
    auto subfield = TMARCRecordFactory::CreateSubfield('a', "x");
    field->GetSubfields()->Append(subfield);
    dataFields->Append(field);
    auto listObserver = Observe(dataFields);
    record.reset();

    // The change still travels from subfield to field to list, although the record above them no
    // longer exists.
    subfield->SetData("changed");
    EXPECT_EQ(listObserver->count, 1);
    EXPECT_EQ(field->GetSubfields()->Count(), 1);
    EXPECT_EQ(field->GetTag(), 245);
}

// The list's reference raises the field's count from 1 to 2, while the record stays at 1: a field
// in its list adds no counted reference back to the record.
TEST(MARCRecordModel, RefCountCountsInterfaceReferences) {
    auto field = TMARCRecordFactory::CreateDataField(245);
    EXPECT_EQ(field->GetRefCount(), 1);
    auto record = TMARCRecordFactory::CreateRecord();
    record->GetDataFields()->Append(field);
    EXPECT_EQ(field->GetRefCount(), 2);
    EXPECT_EQ(record->GetRefCount(), 1);
}

// Fields that read their subfields from one shared text (as the file reader
// fills them) take a copy of their own on the first change, also when the
// change copies one of their own subfields and nobody else holds the text;
// the other field keeps reading the text.
TEST(MARCRecordModel, FieldsReadingASharedTextChangeOnTheirOwnCopy) {
    TMARCFieldNode* node = nullptr;
    IMARCSubfieldStore* first = nullptr;
    IMARCSubfieldStore* second = nullptr;
    auto field = TMARCRecordFactory::CreateDataField(245, node, first);
    auto otherField = TMARCRecordFactory::CreateDataField(650, node, second);
    // The literals are split because a hex escape takes in every hex digit after it: unsplit, the
    // a of aOne would become part of the escape.
    const std::string content = "\x1F" "aOne\x1F" "bTwo";
    auto text = std::make_shared<const std::string>("leader\x1E" "10" + content + "\x1E\x1D");
    const std::size_t start = text->find(content);
    first->AssignSharedText(text, start, content.size(), 2);
    // Offsets count from start, not from the beginning of text. In the ten bytes of content, One
    // is at 2 to 4 and Two at 7 to 9.
    first->AppendSpan('a', 2, 3);
    first->AppendSpan('b', 7, 3);
    second->AssignSharedText(text, start, content.size(), 2);
    second->AppendSpan('a', 2, 3);
    second->AppendSpan('b', 7, 3);
    // From here on the two fields are the only holders of the text.
    text.reset();
    auto observer = Observe(field);

    // The argument is a view into the field's own storage, so the field must not lose those bytes
    // before it has copied them.
    first->SetDataAt(0, first->DataAt(1));
    EXPECT_EQ(observer->count, 1);
    first->SetDataAt(1, first->DataAt(1));  // no change: no notification
    EXPECT_EQ(observer->count, 1);
    // Inserting in front shifts the codes from a, b to c, a, b; the next line turns the b at index
    // 2 into d, which gives cad.
    first->InsertAt(0, 'c', first->DataAt(1));
    first->SetCodeAt(2, 'd');
    ASSERT_EQ(first->Count(), 3);
    EXPECT_EQ(std::string(first->DataAt(0)) + std::string(first->DataAt(1)) + std::string(first->DataAt(2)),
              "TwoTwoTwo");
    EXPECT_EQ(std::string() + first->CodeAt(0) + first->CodeAt(1) + first->CodeAt(2), "cad");
    EXPECT_EQ(observer->count, 3);
    EXPECT_EQ(std::string(second->DataAt(0)) + "|" + std::string(second->DataAt(1)), "One|Two");

    // The second field outlives the first and hands its subfields to a list.
    field.reset();
    // Asking for the list moves the content out of the compact form, so the subfields must come
    // through with their data intact.
    IListPtr list = otherField->GetSubfields();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(Supports<ISubfield>(list->GetItem(0))->GetData(), "One");
    EXPECT_EQ(Supports<ISubfield>(list->GetItem(1))->GetData(), "Two");
}

}  // namespace
}  // namespace halvex
