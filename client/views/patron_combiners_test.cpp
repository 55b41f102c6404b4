// Patron account and activity lists from small GRS-1 items: one value per
// column, the missing-item text, empty cells for missing elements and the
// activity elements with texts of their own.

#include "client/views/patron_combiners.h"

#include <gtest/gtest.h>

#include "client/protocol/records/grs1_test_support.h"
#include "client/views/view_combiner_test_support.h"

namespace halvex {
namespace {

using namespace view_testing;
using test::Element;

// Every column gets the width 25, which is why the expected column entries end in that number.
std::shared_ptr<IViewGRS1ColumnIterator> Columns(const std::vector<std::pair<std::string, int>>& columns) {
    auto list = std::make_shared<TInterfaceList>();
    for (const auto& [label, element] : columns)
        list->push_back(std::static_pointer_cast<IViewGRS1Column>(std::make_shared<TViewGRS1Column>(label, element, 25)));
    return std::make_shared<TViewGRS1ColumnIterator>(list);
}

// The caller owns the item. The fake record below holds plain pointers, so the returned object has
// to live until the last Write that uses it.
std::unique_ptr<TXarTaggedElement> Item(const std::vector<std::pair<int, ElementValue>>& elements) {
    auto item = Element(4, 500, 1);
    for (const auto& [tag, value] : elements) item->AddElement(Element(4, tag, 1, value));
    return item;
}

// Plays both kinds of record. It hands out its items for the one number in List and nothing for
// another, which also shows that the combiner passes on its list kind.
class TActivity : public IPatronActivityLists, public IPatronAccountItems {
public:
    std::vector<TXarTaggedElement*> GetItemList(int number) override {
        return number == List ? Items : std::vector<TXarTaggedElement*>{};
    }
    std::vector<TXarTaggedElement*> GetItemsOfCategory(int category) override { return GetItemList(category); }
    int List = 0;
    std::vector<TXarTaggedElement*> Items;
};

TEST(PatronCombiners, ValuesPerColumnMissingElementsAndEmptyLists) {
    auto record = std::make_shared<TActivity>();
    auto fine = Item({{28, "31234"}, {34, "Cats"}});
    auto fee = Item({{28, "31235"}});
    record->List = 2;
    record->Items = {fine.get(), fee.get()};
    auto presentation = std::make_shared<TRecordingPresentation>();
    TViewGRS1PatronAccountCombiner(Columns({{"Item Number", 28}, {"Title", 34}}), presentation, 2, record).Write(0);
    // The fee has no element 34, so its second cell is written as an empty value and the row keeps
    // two values like the one before.
    EXPECT_EQ(presentation->Writes, (std::vector<std::string>{"column Item Number 25", "column Title 25", "v:31234",
                                                              "v:Cats", "v:31235", "v:"}));
    auto empty = std::make_shared<TRecordingPresentation>();
    // The record answers only for list 2, so asking for 3 leaves the column entry alone, without a
    // missing-item text.
    TViewGRS1PatronAccountCombiner(Columns({{"Item Number", 28}}), empty, 3, record).Write(0);
    EXPECT_EQ(empty->Writes, std::vector<std::string>{"column Item Number 25"});
    auto noColumns = std::make_shared<TRecordingPresentation>();
    TViewGRS1PatronAccountCombiner(Columns({}), noColumns, 2, record).Write(0);
    // No column entries come first, and the text appears twice because the list has two items.
    EXPECT_EQ(noColumns->Writes, (std::vector<std::string>{"v:Item or View is Missing", "v:Item or View is Missing"}));
}

TEST(PatronCombiners, ActivityElementsWithTextsOfTheirOwn) {
    // Status 3 has a name and 9 does not, so the two items below cover a found and an empty status
    // text.
    SetStackRequestStatusNames([](int status) { return status == 3 ? std::string("Retrieved") : std::string(); });
    auto connection = std::make_shared<TFakeViewConnection>();
    auto record = std::make_shared<TActivity>();
    auto first = Item({{353, "Main"}, {356, "Desk 2"}, {553, 3}, {110, 2}, {556, true}});
    // Differs from the first item where it matters: it has no 356 to append, and its level 7 lies
    // outside 1 to 5.
    auto second = Item({{353, "Branch"}, {553, 9}, {110, 7}, {556, false}});
    record->List = 11;
    record->Items = {first.get(), second.get()};
    // Uses a new presentation for each call, so the positions in the result do not shift from one
    // call to the next.
    const auto write = [&](int option) {
        connection->ActivityOption = option;
        auto presentation = std::make_shared<TRecordingPresentation>();
        TViewGRS1PatronActivityCombiner(Columns({{"Title", 353}, {"Status", 553}, {"Level", 110}, {"Booked", 556}}),
                                        presentation, 11, record, connection)
            .Write(0);
        return presentation->Writes;
    };
    // Option 1 joins 353 and 356 in the first row only; "Branch" has no second part and gets no
    // slash.
    EXPECT_EQ(write(1), (std::vector<std::string>{"column Title 25", "column Status 25", "column Level 25",
                                                  "column Booked 25", "v:Main/Desk 2", "v:Retrieved", "v:Item",
                                                  "v:Yes", "v:Branch", "v:", "v:Undefined Request Level:7", "v:No"}));
    // Index 4 is the first value after the four column entries. With option 0 the 356 is left out
    // although the item has one.
    EXPECT_EQ(write(0)[4], "v:Main");
    // The names outlive this test unless removed, and later tests would see "Retrieved" for status
    // 3.
    SetStackRequestStatusNames(nullptr);
}

}  // namespace
}  // namespace halvex
