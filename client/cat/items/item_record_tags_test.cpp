// The item record's tag table, price, copies and the searches it builds.

#include <gtest/gtest.h>

#include <functional>

#include "client/cat/items/item_record.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

// Reading must not create anything. Tags for which 0 can be a real value fall back to -1 (36, 40,
// 112, 148, 169, 195), so a stored 0 and an absent tag stay distinct. The receipt date alone falls
// back to the current day, which is why its presence has a row of its own.
TEST(ItemRecordTags, AnEmptyItemReadsTheAbsentValueOfEveryTag)
{
    TItemRecord item;
    // One int64_t column holds counts, flags and dates, so the casts cut dates to whole days. The
    // rows are evaluated from top to bottom as the array is filled, and the child count stands
    // last to show that the reads above it added no element.
    struct Case {
        const char* Name;
        int64_t Value, Absent;
    } cases[] = {
        {"1 id", item.GetItemID(), 0},
        {"7 circulations", item.GetCircCount(), 0},
        {"15 class", item.GetItemClass(), 0},
        {"36 PAC code", item.GetPACCode(), -1},
        {"40 reserve class", item.GetReserveItemClass(), -1},
        {"64 pattern link", item.GetPatternLink(), 0},
        {"112 order line", item.GetPOLineNumber(), -1},
        {"148 shelf", item.GetNonParamShelfLocation(), -1},
        {"169 display order", item.GetDisplayOrder(), -1},
        {"195 inventoried by", item.GetLastInventoriedBy(), -1},
        {"215 patron", item.GetRequestingPatronID(), 0},
        {"14 price", item.GetPrice().Digits, 0},
        {"18 shelved until", static_cast<int64_t>(item.GetShelvingLocationUntil()), 0},
        {"22 created", static_cast<int64_t>(item.GetCreatedDate()), 0},
        {"121 received", static_cast<int64_t>(item.GetReceiptDate()), static_cast<int64_t>(Date())},
        {"121 present", item.HasReceiptDate(), 0},
        {"24 requests", item.AllowsRequests(), 0},
        {"59 masked", item.IsMasked(), 0},
        {"200 adds 863", item.AddsHoldings863(), 0},
        {"128 unit price", item.GetInvoiceUnitPrice() != nullptr, 0},
        {"statuses", item.GetStatusCount(), 0},
        {"children", item.GetElement()->GetChildCount(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Value, c.Absent) << c.Name;
    EXPECT_TRUE(item.GetPublicNote().empty());
    // The list is built on first use. An item without a (4, 162) child still gives a list, an
    // empty one.
    EXPECT_TRUE(item.GetOldBarcodes().empty());
}

TEST(ItemRecordTags, SettersWriteOneChildThatTheGettersReadBack)
{
    // Getters return text so that numbers, flags and strings share one Expected column. The row
    // for 40 reads the raw tag, because that number is stored as text.
    struct Case {
        int Tag;
        std::function<void(TItemRecord&)> Set;
        std::function<std::string(TItemRecord&)> Get;
        const char* Expected;
    } cases[] = {
        {3, [](TItemRecord& i) { i.SetCopyNumber(4); }, [](TItemRecord& i) { return std::to_string(i.GetCopyNumber()); }, "4"},
        {17, [](TItemRecord& i) { i.SetPublicNote("Fragile"); }, [](TItemRecord& i) { return i.GetPublicNote(); }, "Fragile"},
        {36, [](TItemRecord& i) { i.SetPACCode(0); }, [](TItemRecord& i) { return std::to_string(i.GetPACCode()); }, "0"},
        {40, [](TItemRecord& i) { i.SetReserveItemClass(7); }, [](TItemRecord& i) { return i.ReadTag(40).AsString(); }, "7"},
        {64, [](TItemRecord& i) { i.SetPatternLink(2); }, [](TItemRecord& i) { return std::to_string(i.GetPatternLink()); }, "2"},
        {71, [](TItemRecord& i) { i.SetFloats(false); }, [](TItemRecord& i) { return std::to_string(i.Floats()); }, "0"},
        {150, [](TItemRecord& i) { i.SetEPNNumber("E1"); }, [](TItemRecord& i) { return i.GetEPNNumber(); }, "E1"},
        {158, [](TItemRecord& i) { i.SetAccessionNumber(""); }, [](TItemRecord& i) { return i.GetAccessionNumber(); }, ""},
        {168, [](TItemRecord& i) { i.SetCollectionCode(3); }, [](TItemRecord& i) { return std::to_string(i.GetCollectionCode()); }, "3"},
        {194, [](TItemRecord& i) { i.SetGroupID(9); }, [](TItemRecord& i) { return std::to_string(i.GetGroupID()); }, "9"},
    };
    // 0, false and the empty string are values like any other: the rows for 36, 71 and 158 must
    // also leave one child. Only an unassigned or null value removes a tag.
    for (const Case& c : cases) {
        TItemRecord item;
        c.Set(item);
        // The second identical write shows that a setter replaces: one that appended would bring
        // the count to 2.
        c.Set(item);
        EXPECT_EQ(item.GetElement()->CountElements({{4, c.Tag, -1}}), 1) << c.Tag;
        EXPECT_EQ(c.Get(item), c.Expected) << c.Tag;
    }
    // Clearing takes the child away instead of storing a default, so the item has no children left
    // and the PAC code reads -1 again, not 2 or 0.
    TItemRecord item;
    item.SetGroupID(9);
    item.ClearGroupID();
    item.SetPACCode(2);
    item.ClearPACCode();
    EXPECT_EQ(item.GetElement()->GetChildCount(), 0);
    EXPECT_EQ(item.GetPACCode(), -1);
}

TEST(ItemRecordTags, DatesOfZeroRemoveTheirTag)
{
    TItemRecord item;
    item.SetReceiptDate(46000);
    EXPECT_TRUE(item.HasReceiptDate());
    EXPECT_EQ(item.GetReceiptDate(), 46000);
    item.SetReceiptDate(0);
    // Presence has to be asked with HasReceiptDate here, since GetReceiptDate answers with today's
    // date once the tag is gone.
    EXPECT_FALSE(item.HasReceiptDate());
    // The half is a time of day, noon. It must survive the write and the read, so the date may not
    // be cut to whole days.
    item.SetShelvingLocationUntil(46001.5);
    EXPECT_EQ(item.GetShelvingLocationUntil(), 46001.5);
    item.SetShelvingLocationUntil(0);
    EXPECT_EQ(item.GetElement()->GetChildCount(), 0);
    // The server keeps the modification date.
    item.SetModifiedDate(46002);
    EXPECT_EQ(item.GetElement()->GetChildCount(), 0);
}

TEST(ItemRecordTags, PriceIsHeldInHundredthsAndAnOverflowKeepsTheOldPrice)
{
    TItemRecord item;
    item.SetPrice(TDecimalAmount::Parse("12.34"));
    // 12.34 times 100 is stored as the integer 1234; the getter puts the two decimals back.
    EXPECT_EQ(item.ReadTag(14).AsInteger(), 1234);
    EXPECT_EQ(item.GetPrice(), TDecimalAmount::Parse("12.34"));
    // 0.005 is half of a hundredth and rounds away from zero to 1, where cutting it off would
    // store 0.
    item.SetPrice(TDecimalAmount::Parse("0.005"));
    EXPECT_EQ(item.ReadTag(14).AsInteger(), 1);
    // A known price goes back in before the failing writes, so that the check after them can tell
    // a kept price from a changed one.
    item.SetPrice(TDecimalAmount::Parse("12.34"));
    // In hundredths this is 2147483648, one above the largest 32-bit integer; the next line gives
    // -2147483649, one below the smallest. The range check has to come before the old child is
    // removed, or the old price would be lost.
    EXPECT_THROW(item.SetPrice(TDecimalAmount::Parse("21474836.48")), ERangeError);
    EXPECT_THROW(item.SetPrice(TDecimalAmount::Parse("-21474836.49")), ERangeError);
    EXPECT_EQ(item.ReadTag(14).AsInteger(), 1234);
    // The largest price that fits: 2147483647 hundredths is accepted exactly.
    item.SetPrice(TDecimalAmount::Parse("21474836.47"));
    EXPECT_EQ(item.ReadTag(14).AsInteger(), 2147483647);
}

TEST(ItemRecordTags, ATagThatDoesNotConvertReadsAsAbsentAndIsLogged)
{
    auto log = std::make_shared<TMemoryLogger>();
    // The logger is set for the whole program, so the test takes it back at the end.
    SetLogger(log);
    auto element = test::Element(4, 82, 1);
    element->AddElement(test::Element(4, 36, 1, ElementValue("twelve")));
    // Text that does convert is no error: "2" reads as the number 2, while "twelve" above gives
    // the absent value -1 and a log entry naming its tag.
    element->AddElement(test::Element(4, 3, 1, ElementValue("2")));
    TItemRecord item(std::move(element));
    EXPECT_EQ(item.GetPACCode(), -1);
    EXPECT_EQ(item.GetCopyNumber(), 2);
    EXPECT_NE(log->GetText().find("item tag 36"), std::string::npos) << log->GetText();
    // The reserve class is converted strictly.
    item.WriteTag(40, ElementValue("x1"));
    EXPECT_THROW(item.GetReserveItemClass(), EConvertError);
    SetLogger(nullptr);
}

TEST(ItemRecordTags, AssignCopiesTheElementStatusesAndSingleSaveFlag)
{
    auto element = test::Element(4, 82, 1);
    element->AddElement(test::Element(4, 25, 1, ElementValue("B1")));
    auto status = test::Element(4, 5, 1);
    // The code in (4, 47) is required: building a status from an element without it raises.
    status->AddElement(test::Element(4, 47, 1, ElementValue(2)));
    element->AddElement(std::move(status));
    TItemRecord source(std::move(element));
    source.SetSingleItemSave(true);
    TItemRecord target;
    target.SetBarcode("OLD");
    target.Assign(&source);
    // Assigning nullptr changes nothing, so the checks below still find what the first Assign
    // copied.
    target.Assign(nullptr);
    EXPECT_EQ(target.GetBarcode(), "B1");
    // Stops the test when the status is missing, because GetStatus(1) would then return nullptr
    // and the next line follows that pointer.
    ASSERT_EQ(target.GetStatusCount(), 1);
    // Statuses are rebuilt over the copied element and belong to the target; one still pointing at
    // the source would dangle once the source is freed.
    EXPECT_EQ(target.GetStatus(1)->GetOwner(), &target);
    EXPECT_TRUE(target.GetSingleItemSave());
    // A copy, not the source's element.
    target.SetBarcode("B2");
    EXPECT_EQ(source.GetBarcode(), "B1");
    EXPECT_NE(target.GetElement(), source.GetElement());
}

TEST(ItemRecordTags, WriteValueListReplacesTheOldListWithTheNew)
{
    TItemRecord item;
    item.SetEnumerationValues({"1", "2"});
    // The second list replaces the whole (4, 65) subtree. Appending would leave two subtrees, or
    // the values 1, 2 and 3.
    item.SetEnumerationValues({"3"});
    EXPECT_EQ(item.GetElement()->CountElements({{4, 65, -1}}), 1);
    EXPECT_EQ(item.GetEnumerationValues(), std::vector<std::string>{"3"});
}

// The search a command factory slot builds: term, use, database, (7, 1).
struct TItemSearchChoice {
    const char* Name;
    std::function<void(TItemRecord&)> Fill;
    // Selects BuildLock or BuildOpen, and is also the lock flag expected in the search.
    bool Lock;
    std::string Term;
    int Use;
};

TEST(ItemRecordTags, OpenAndLockChooseTheirSearchTerm)
{
    // The order is item id, barcode, EPN, accession number, then second call number. The first
    // four rows each fill two neighbours, so the earlier one has to win. The second call number
    // serves only to open: a lock with nothing else falls back to the item id, which is 0 here,
    // giving the term "0" with use 12128.
    const TItemSearchChoice cases[] = {
        {"stored item by id", [](TItemRecord& i) { i.SetItemID(12); i.SetBarcode("B"); }, true, "12", 12128},
        {"barcode", [](TItemRecord& i) { i.SetBarcode("B"); i.SetEPNNumber("E"); }, false, "B", 12127},
        {"EPN", [](TItemRecord& i) { i.SetEPNNumber("E"); i.SetAccessionNumber("A"); }, true, "E", 12131},
        {"accession", [](TItemRecord& i) { i.SetAccessionNumber("A"); i.SetSecondCallNumber("S"); }, false, "A", 12135},
        {"second call number opens", [](TItemRecord& i) { i.SetSecondCallNumber("S"); }, false, "S", 12173},
        {"second call number does not lock", [](TItemRecord& i) { i.SetSecondCallNumber("S"); }, true, "0", 12128},
    };
    for (const TItemSearchChoice& c : cases) {
        TItemRecord item;
        c.Fill(item);
        const IRecordCommandPtr command = c.Lock ? item.BuildLock() : item.BuildOpen();
        // The factory returns the command interface; the term, use attribute and lock flag can be
        // read only from the concrete search class.
        const auto* search = dynamic_cast<const TItemRecordSearch*>(command.get());
        ASSERT_NE(search, nullptr) << c.Name;
        EXPECT_EQ(search->GetSearchTerm(), c.Term) << c.Name;
        EXPECT_EQ(search->GetUseAttribute(), c.Use) << c.Name;
        EXPECT_EQ(search->GetModLock(), c.Lock) << c.Name;
        EXPECT_EQ(search->GetDatabaseName(), "DEFAULT") << c.Name;
    }
}

// The parent type decides the search. Type 104 sends the parent's id, 33, with use 12104; type 101
// ignores its parent id 7 and sends the term "0" with use 0. Neither asks for a lock.
TEST(ItemRecordTags, NewSearchesTheDefaultsOfTheHoldingsRecordOrTheLibrary)
{
    TItemRecord underTitle;
    underTitle.SetParentRecordType(101);
    underTitle.SetParentRecordID(7);
    TItemRecord underHoldings;
    underHoldings.SetParentRecordType(104);
    underHoldings.SetParentRecordID(33);
    const struct {
        TItemRecord* Item;
        std::string Term;
        int Use;
    } cases[] = {{&underTitle, "0", 0}, {&underHoldings, "33", 12104}};
    for (const auto& c : cases) {
        const IRecordCommandPtr command = c.Item->BuildNew();
        const auto* search = dynamic_cast<const TItemRecordSearch*>(command.get());
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->GetDatabaseName(), "DEFAULT-ITEMDEFAULTS");
        EXPECT_EQ(search->GetSearchTerm(), c.Term);
        EXPECT_EQ(search->GetUseAttribute(), c.Use);
        EXPECT_FALSE(search->GetModLock());
    }
}

TEST(ItemRecordTags, SaveOfANewItemInsertsAndTheBatchSlotsBuildTheirCommands)
{
    TItemRecord item;
    auto save = std::dynamic_pointer_cast<TItemRecordUpdate>(item.BuildSave());
    ASSERT_NE(save, nullptr);
    // With no id the item is new and the action is 1; after SetItemID(5) the same call gives 2.
    // The choice follows the id at the time the command is built.
    EXPECT_EQ(save->GetItemAction(), 1);
    item.SetItemID(5);
    EXPECT_EQ(std::dynamic_pointer_cast<TItemRecordUpdate>(item.BuildSave())->GetItemAction(), 2);
    EXPECT_NE(std::dynamic_pointer_cast<TBatchItemRecordUpdate>(item.BuildBatchSave()), nullptr);
    // The batch delete class derives from the batch save class, so only a cast to the delete class
    // itself tells the two commands apart.
    EXPECT_NE(std::dynamic_pointer_cast<TBatchItemRecordDelete>(item.BuildBatchDelete()), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<TItemRecordUpdate>(item.BuildUnlock())->GetItemAction(), 5);
}

// An OPAC record holding one item (4, 82) with a barcode.
TPartialPtr<TXarOvelOPACRecord> ItemRecordTagsTitle()
{
    auto opac = MakePartial<TXarOvelOPACRecord>();
    opac->GetRoot()->AddElement(test::Element(4, 85, 1, ElementValue(1)));
    auto item = test::Element(4, 82, 1);
    item->AddElement(test::Element(4, 25, 1, ElementValue("B7")));
    // The move hands the element to the record, so its barcode child has to be added before this
    // line.
    opac->GetRoot()->AddElement(std::move(item));
    return opac;
}

TEST(ItemRecordTags, AnItemOverAnOPACRecordsElementMayBeFreedBeforeOrAfterIt)
{
    // Has to come before the title's items are read: it makes the record build them as
    // TItemRecord, which the cast below checks.
    InstallItemRecordClass();
    for (const bool itemFirst : {true, false}) {
        TPartialPtr<TXarOvelOPACRecord> title = ItemRecordTagsTitle();
        TXarOvelItemRecord* read = title->GetItem(1);
        ASSERT_NE(read, nullptr);
        // The reader's own item does not hold its record (no cycle).
        EXPECT_NE(dynamic_cast<TItemRecord*>(read), nullptr);
        // A second item over the same element, made by the public constructor. Unlike the reader's
        // item it holds a counted reference to the title, and neither of the two owns the element.
        auto item = MakePartial<TItemRecord>(read->GetElement());
        EXPECT_EQ(item->GetBarcode(), "B7");
        if (itemFirst) {
            item.reset();
            // The item is fetched again through the title to show that freeing the other item left
            // the element in place.
            EXPECT_EQ(title->GetItem(1)->GetElementText(25), "B7");
            title.reset();
        } else {
            // Drops only the test's own reference. The item still holds the record, so the element
            // can be read and written until the item is freed and the record goes with it.
            title.reset();
            EXPECT_EQ(item->GetBarcode(), "B7");
            item->SetBarcode("B8");
            item.reset();
        }
    }
    // The installed class applies to the whole program, so the plain classes are restored for the
    // tests that follow.
    UninstallItemRecordClass();
}

}  // namespace
}  // namespace halvex
