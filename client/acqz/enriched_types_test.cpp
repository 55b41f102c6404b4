// Enriched data types over a small general parameter 85, and the receipt
// template's enriched fields numbered across a line's two lists.
#include "client/acqz/enriched_types.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/organisation/reference_list_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// Gives each test a parameter 85 with four rows: one complete, one without settings and two that
// fail to read at different points.
class EnrichedTypesTest : public organisation_test::TReferenceListTest {
protected:
    void SetUp() override
    {
        TReferenceListTest::SetUp();
        // Rows are counted from 0 in the log, so type 3 is row 2 and type 4 is row 3 in the
        // messages expected below.
        Connection.General({Nested(
            85, {// One value list for institutions 1 and 2; disabled and required at 2.
                 TItem{1, "Binding", TItem{TItem{1, 1, 0}, TItem{2, 1, 1}},
                       TItem{TItem{1, "HB", "Hardback", 0}, TItem{2, "PB", "Paperback", 1}}},
                 // No settings: no type.
                 TItem{2, "Unused", TItem{}, TItem{TItem{1, "X", "X", 0}}},
                 // The second setting does not read: the first stays.
                 TItem{3, "Colour", TItem{TItem{1, 0, 0}, TItem{"two", 0, 0}, TItem{2, 0, 0}},
                       TItem{TItem{7, "RED", "Red", 0}}},
                 // A value that does not read ends the row before its settings.
                 TItem{4, "Size", TItem{TItem{1, 1, 0}}, TItem{TItem{"big", "L", "Large", 0}}}})});
    }
};

// Keeps the order of the list, so the comparisons check the parameter's order as well as the ids.
std::vector<int32_t> Ids(const IListPtr& types)
{
    std::vector<int32_t> ids;
    for (const auto& type : ListItems<IEnrichedType>(types)) ids.push_back(type->GetId());
    return ids;
}

TEST_F(EnrichedTypesTest, ARowGivesOneTypePerInstitutionSharingItsValues)
{
    const IAcqEnrichedManagerPtr manager = TAcqEnrichedManagerFactory::GetManager();
    // Type 3 belongs to institution 1 through its first setting; its third setting, for
    // institution 2, comes after the unreadable one and is never reached.
    EXPECT_EQ(Ids(manager->GetTypes(1)), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Ids(manager->GetTypes(2)), (std::vector<int32_t>{1}));
    // Institution 2 has only type 1, which is disabled there, so the filter leaves an empty list.
    EXPECT_EQ(Ids(manager->GetEnabledTypes(2)), (std::vector<int32_t>{}));
    EXPECT_TRUE(Logged("row 2 of parameter 0/85"));
    EXPECT_TRUE(Logged("row 3 of parameter 0/85"));

    const IEnrichedTypePtr first = manager->FindType(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetInstitutionId(), 1);
    // FindType returns the first match, which is institution 1's type, so the one of institution 2
    // has to come from its own list.
    const IEnrichedTypePtr second = ListItems<IEnrichedType>(manager->GetTypes(2)).front();
    EXPECT_TRUE(second->IsDisabled());
    EXPECT_TRUE(second->IsRequired());
    // Compares the pointers: both types must hold the very same list, not two equal ones.
    EXPECT_EQ(first->GetValues(), second->GetValues());
    // A change through one institution's type shows in the other's.
    first->FindValueById(2)->SetDescription("Soft cover");
    EXPECT_EQ(second->FindValueByDescription("Soft cover")->GetCode(), "PB");
    EXPECT_EQ(second->FindValueByDescription("soft cover"), nullptr);
    EXPECT_TRUE(second->FindValueById(2)->GetFlag());
    EXPECT_EQ(first->FindValueById(9), nullptr);

    // Type 2 read without error but has no institution setting, and type 4 failed at its value;
    // neither leaves an entry.
    EXPECT_EQ(manager->FindType(2), nullptr);
    EXPECT_EQ(manager->FindType(4), nullptr);
    // Required at 2 but disabled there.
    EXPECT_TRUE(manager->HasRequiredTypes(1));
    EXPECT_FALSE(manager->HasRequiredTypes(2));
}

TEST_F(EnrichedTypesTest, WithoutAConnectionThereAreNoTypes)
{
    // Set before the manager is made, because the parameter is read only in its constructor.
    Connected = false;
    const IAcqEnrichedManagerPtr manager = TAcqEnrichedManagerFactory::GetManager();
    EXPECT_EQ(manager->GetTypes(1)->Count(), 0);
    EXPECT_EQ(manager->FindType(1), nullptr);
    EXPECT_FALSE(manager->HasRequiredTypes(1));
}

// A receipt line's two lists of (type, value) pairs; nullopt: no list.
class TReceiptLine : public IXarPrintReceipt {
public:
    using TPairs = std::vector<std::pair<int32_t, int32_t>>;
    TReceiptLine(std::optional<TPairs> first, std::optional<TPairs> second)
        : first_(std::move(first)), second_(std::move(second))
    {
    }
    int GetEnrichedValueCount(int list) const override
    {
        // Anything but 1 selects the second list, and -1 for an absent list keeps it apart from an
        // empty one with 0.
        const auto& pairs = list == 1 ? first_ : second_;
        return pairs ? static_cast<int>(pairs->size()) : -1;
    }
    // The at() call throws for an index past the pairs, so a handler that counts wrongly fails the
    // test instead of reading stray memory.
    int32_t GetEnrichedTypeId(int list, int index) const override { return Pairs(list).at(index).first; }
    int32_t GetEnrichedValueId(int list, int index) const override { return Pairs(list).at(index).second; }

private:
    const TPairs& Pairs(int list) const { return list == 1 ? *first_ : *second_; }
    std::optional<TPairs> first_;
    std::optional<TPairs> second_;
};

// Puts name, caption and left position into one text, so that a single comparison covers the
// numbering, the label and the part appended from the rest argument.
Strings Fields(const TParseItemList& items)
{
    Strings texts;
    for (const auto& item : items)
        texts.push_back(item->FieldName + "|" + item->Caption + "|" + std::to_string(item->Left));
    return texts;
}

TEST_F(EnrichedTypesTest, ReceiptFieldsListTheSecondListAndNumberValuesOnIntoTheFirst)
{
    TReceiptEnrichedFieldsHandler handler(TAcqEnrichedManagerFactory::GetManager());
    // The first list holds the pair (3, 7) and the second (1, 1) and (99, 1). Only the second is
    // listed as items, while the values are numbered 1 and 2 there and 3 in the first list.
    const TReceiptLine line({{{3, 7}}}, {{{1, 1}, {99, 1}}});
    TParseItemList items;
    handler.AddEnrichedFieldItems(&line, items, ",10,60");
    EXPECT_EQ(Fields(items), (Strings{"EnrichedFields1|Binding:|10", "EnrichedFields2|99:|10"}));
    EXPECT_EQ(handler.GetEnrichedFieldValue(&line, 1), "Hardback");
    // An unknown type: its value is empty, no other list is asked.
    EXPECT_EQ(handler.GetEnrichedFieldValue(&line, 2), "");
    EXPECT_EQ(handler.GetEnrichedFieldValue(&line, 3), "Red");
    // Number 4 would be index 1 of a first list with one pair, so it is past the end.
    EXPECT_EQ(handler.GetEnrichedFieldValue(&line, 4), "");

    // Without a second list the first is listed.
    const TReceiptLine firstOnly({{{1, 2}, {3, 8}}}, std::nullopt);
    items.clear();
    handler.AddEnrichedFieldItems(&firstOnly, items, ",0,20");
    EXPECT_EQ(Fields(items), (Strings{"EnrichedFields1|Binding:|0", "EnrichedFields2|Colour:|0"}));
    EXPECT_EQ(handler.GetEnrichedFieldValue(&firstOnly, 1), "Paperback");
    // A value the type lacks.
    EXPECT_EQ(handler.GetEnrichedFieldValue(&firstOnly, 2), "");
}

TEST_F(EnrichedTypesTest, ProgramStartInstallsTheReceiptHandler)
{
    // Clearing the factory first proves that the handler found later comes from the install call.
    SetReceiptEnrichedFieldsHandlerFactory(nullptr);
    EXPECT_EQ(CreateReceiptEnrichedFieldsHandler(), nullptr);
    InstallAcqReferenceServices();
    const IReceiptEnrichedFieldsHandlerPtr handler = CreateReceiptEnrichedFieldsHandler();
    ASSERT_NE(handler, nullptr);
    const TReceiptLine line({{{1, 1}}}, std::nullopt);
    EXPECT_EQ(handler->GetEnrichedFieldValue(&line, 1), "Hardback");
    // The factory is global state; clearing it keeps this handler out of the tests that run
    // afterwards.
    SetReceiptEnrichedFieldsHandlerFactory(nullptr);
}

}  // namespace
}  // namespace halvex
