// Item lists: which items a filter writes, the symbol column, the computed
// columns (status, units, shelf location, collection code) and the row mark.

#include "client/views/item_combiner.h"

#include <gtest/gtest.h>

#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/views/view_combiner_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using namespace view_testing;
using test::Element;

// One copy: its element tree and its record.
struct TCopy {
    // Declared before Record, which is built on a raw pointer into this tree, so that the tree is
    // destroyed last. Moving a TCopy leaves the tree at the same heap address.
    std::unique_ptr<TXarTaggedElement> Element;
    std::unique_ptr<TXarOvelItemRecord> Record;
};

// Each pair is an element number and its value, using the same numbers as the view columns.
// Element 1 is added to every copy first.
TCopy Copy(const std::vector<std::pair<int, ElementValue>>& elements) {
    TCopy copy;
    copy.Element = Element(4, 82, 1);
    copy.Element->AddElement(Element(4, 1, 1, ElementValue(1)));
    for (const auto& [tag, value] : elements) copy.Element->AddElement(Element(4, tag, 1, value));
    copy.Record = std::make_unique<TXarOvelItemRecord>(copy.Element.get());
    return copy;
}

// Walks borrowed pointers, which the TCopy objects must outlive. Null entries are kept, so a test
// can check that Write skips them.
class TItems : public IItemRecordIterator {
public:
    explicit TItems(std::vector<TXarOvelItemRecord*> items) : items_(std::move(items)) {}
    void First() override { index_ = 0; }
    void Next() override { ++index_; }
    // A negative count moves nothing; the result tells whether the end has been reached.
    bool Skip(int count) override {
        index_ += std::max(count, 0);
        return IsDone();
    }
    bool IsDone() override { return index_ >= items_.size(); }
    int GetCount() override { return static_cast<int>(items_.size()); }
    TObject* CurrentObject() override { return CurrentItem(); }
    std::shared_ptr<IInterface> CurrentInterface() override { return nullptr; }
    // Past the end this gives null instead of reading outside the vector.
    TXarOvelItemRecord* CurrentItem() override { return IsDone() ? nullptr : items_[index_]; }

private:
    std::vector<TXarOvelItemRecord*> items_;
    std::size_t index_ = 0;
};

// The width is fixed at 20, which is the number at the end of the expected "column ..." lines.
std::shared_ptr<IViewGRS1ColumnIterator> Columns(const std::vector<std::pair<std::string, int>>& columns) {
    auto list = std::make_shared<TInterfaceList>();
    for (const auto& [label, element] : columns)
        list->push_back(std::static_pointer_cast<IViewGRS1Column>(std::make_shared<TViewGRS1Column>(label, element, 20)));
    return std::make_shared<TViewGRS1ColumnIterator>(list);
}

class TFakeItemServices : public IItemViewServices {
public:
    std::vector<TItemStatusEntry> GetStatuses(TXarOvelItemRecord& item) override {
        // Only the copy with barcode "3" has statuses, so the other copies in the same list still
        // show their base text.
        return item.GetElementText(25) == "3" ? Statuses : std::vector<TItemStatusEntry>{};
    }
    std::string GetUnitsText(TXarOvelItemRecord&, const TMARCRec&, TConnection*, const std::string& language) override {
        return "v.1 (" + language + ")";
    }
    std::string GetShelfLocationName(TConnection*, int32_t number) override {
        // Names number 1 only and returns other numbers as text, so -1 arrives at the formatter as
        // "-1".
        return number == 1 ? "Compact shelving" : std::to_string(number);
    }
    std::string GetCollectionCodeName(TConnection*, int32_t code) override { return code == 1 ? "Reference" : ""; }
    std::vector<TItemStatusEntry> Statuses;
};

class ItemCombinerTest : public ::testing::Test {
protected:
    void SetUp() override { SetItemViewServices(services_); }
    // The services are process-wide, so the fake must be taken out again or it would stay in force
    // for later tests.
    void TearDown() override { SetItemViewServices(nullptr); }
    // Runs the combiner without a connection or a holdings record, so the names can come only from
    // the fake services. The result is the ordered list of calls the presentation recorded.
    std::vector<std::string> Write(std::vector<TXarOvelItemRecord*> items, int filter,
                                   const std::vector<std::pair<std::string, int>>& columns = {{"Barcode", 25}}) {
        auto presentation = std::make_shared<TRecordingPresentation>();
        TViewGRS1ItemCombiner(Columns(columns), presentation, nullptr, std::make_shared<TItems>(std::move(items)))
            .Write(filter);
        return presentation->Writes;
    }
    std::shared_ptr<TFakeItemServices> services_ = std::make_shared<TFakeItemServices>();
};

// The barcodes "1" to "5" identify the copies in the output: ungrouped, circulating in pieces,
// group 5, group 7 and filtered out. Barcode 5 is expected under no filter, not even 0.
TEST_F(ItemCombinerTest, FiltersByGroupAndPieces) {
    TCopy plain = Copy({{25, "1"}});
    TCopy pieces = Copy({{25, "2"}, {62, true}});
    TCopy groupFive = Copy({{25, "3"}, {194, 5}});
    TCopy groupSeven = Copy({{25, "4"}, {194, 7}});
    TCopy filtered = Copy({{25, "5"}});
    filtered.Record->SetFilteredOut(true);
    // The null in the middle checks that the walk goes on to the items after it.
    const std::vector<TXarOvelItemRecord*> items{plain.Record.get(), pieces.Record.get(), nullptr,
                                                 groupFive.Record.get(), groupSeven.Record.get(),
                                                 filtered.Record.get()};
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"column Barcode 20", "a:1", "a:2", "a:3", "a:4"}},
        {1, {"column Barcode 20", "a:1"}},
        {5, {"column Barcode 20", "a:3"}},
        {-1, {"column Barcode 20", "a:3", "a:4"}},
    };
    // No item has a URL: no symbol column, rows without the symbol.
    for (const auto& [filter, writes] : cases) {
        std::vector<std::string> got;
        // Drops the per-row symbol entry so that the cases list only headings and barcodes.
        for (const std::string& w : Write(items, filter))
            if (w != "no symbol") got.push_back(w);
        EXPECT_EQ(got, writes) << filter;
    }
}

// Also fixes the order of calls: the symbol column before the other headings, and in each row the
// symbol, then the mark, then the values.
TEST_F(ItemCombinerTest, SymbolColumnOnlyWhenAnItemHasAURLAndMarksForElement135) {
    TCopy online = Copy({{25, "1"}, {13, "https://example.org/e"}, {135, true}});
    TCopy shelf = Copy({{25, "2"}});
    EXPECT_EQ(Write({online.Record.get(), shelf.Record.get()}, 0),
              (std::vector<std::string>{"symbol column", "column Barcode 20", "symbol", "mark", "a:1", "no symbol",
                                        "a:2"}));
}

TEST_F(ItemCombinerTest, ComputedColumns) {
    const TDateTime booked = EncodeDateTime(2026, 12, 24, 10, 30, 0, 0);
    // Element 63 set to 2 selects the stored units text, so "Box 3" is expected and not the fake's
    // "v.1" text.
    TCopy available = Copy({{25, "1"}, {148, 1}, {168, 1}, {63, 2}, {26, "Box 3"}});
    // A loan matrix with loan period 0 gives the non-circulating text, and shelf location -1 an
    // empty cell.
    TCopy matrix = Copy({{25, "2"}, {24, "NNYNN"}, {6, 0}, {148, -1}});
    // Has no element 148, and its shelf cell is expected to be empty just like the one for -1.
    TCopy bookedCopy = Copy({{25, "4"}, {167, true}, {199, ElementValue::FromDateTime(booked)}});
    TCopy withStatuses = Copy({{25, "3"}, {148, 9}});
    // "Damaged" and "At the binder" share the latest date, so this covers both the choice of the
    // latest and the tie.
    services_->Statuses = {{"Missing", EncodeDate(2026, 1, 5)}, {"Damaged", EncodeDate(2026, 3, 1)},
                           {"At the binder", EncodeDate(2026, 3, 1)}};
    const auto writes = Write({available.Record.get(), matrix.Record.get(), bookedCopy.Record.get(),
                               withStatuses.Record.get()},
                              0, {{"Status", 5}, {"Shelf", 148}, {"Collection", 168}, {"Units", 26}});
    const std::vector<std::string> expected = {
        "column Status 20", "column Shelf 20", "column Collection 20", "column Units 20",
        "no symbol", "a:Available", "a:Compact shelving", "a:Reference", "a:Box 3",
        "no symbol", "a:Non-circulating", "a:", "a:", "a:",
        "no symbol", "a:Booked " + FormatDateTime("c", booked), "a:", "a:", "a:",
        // Of two statuses with the latest date the first wins.
        "no symbol", "a:Damaged", "a:9", "a:", "a:"};
    EXPECT_EQ(writes, expected);
}

}  // namespace
}  // namespace halvex
