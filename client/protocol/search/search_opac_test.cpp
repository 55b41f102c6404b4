// An OPAC record held by a search fetches its missing items through the
// search, which merges the reply into the record it holds.

#include <gtest/gtest.h>

#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"

namespace halvex {
namespace {

using search_test::TFakeConnection;

// A title of schema .1 with the item count and the given items, as the
// record of a NamePlusRecord.
TBERValue Title(int itemCount, const std::vector<int>& items)
{
    TXarGenericRecord scratch;
    TXarTaggedElement* root = scratch.GetRoot();
    root->AddElement(test::Element(1, 1, 1, "1.2.840.10003.13.1000.24.1"));
    root->AddElement(test::Element(4, 85, 1, itemCount));
    for (int n : items) {
        auto item = test::Element(4, 82, n);
        item->AddElement(test::Element(4, 1, 1, "item " + std::to_string(n)));
        root->AddElement(std::move(item));
    }
    return search_test::NamePlusExternal(
        TBERValue::ExternalValue(GRS1RecordSyntax, test::RoundTrip(*root->GetElementList())));
}

TEST(SearchOPAC, PartialFetchIsMergedIntoTheHeldRecord)
{
    RegisterOPACRecordClass();
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    auto connection = std::make_shared<TFakeConnection>();
    connection->OnSearch = [&](TXarSearchRequest&) -> std::unique_ptr<TXarMessage> {
        std::vector<TBERValue> records;
        records.push_back(Title(5, {1, 2}));
        return std::make_unique<TXarSearchResponse>(
            connection.get(), search_test::Received(search_test::SearchResponseRecord(1, true, std::move(records))));
    };
    connection->OnPresent = [&](TXarPresentRequest&) -> std::unique_ptr<TXarMessage> {
        std::vector<TBERValue> records;
        records.push_back(Title(5, {3, 4, 5}));
        return std::make_unique<TXarPresentResponse>(
            connection.get(), search_test::Received(search_test::PresentResponseRecord(std::move(records))));
    };
    auto search = TAPISearch::CreateTermSearch(connection, "", 1, 4, "x");
    search->Execute();
    auto* opac = dynamic_cast<TXarOvelOPACRecord*>(search->FindRecord(1));
    ASSERT_NE(opac, nullptr);
    EXPECT_TRUE(connection->Presents.empty());
    ASSERT_NE(opac->GetItem(2), nullptr);
    EXPECT_TRUE(connection->Presents.empty());

    TXarOvelItemRecord* third = opac->GetItem(3);
    ASSERT_EQ(connection->Presents.size(), 1u);
    EXPECT_EQ(connection->Presents[0].Start, 1);
    EXPECT_EQ(connection->Presents[0].Count, 1);
    EXPECT_EQ(connection->Presents[0].ElementSetName, "I3-5");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(search->FindRecord(1), opac);  // merged, not replaced
    EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 1, -1, false, third->GetElement()), "item 3");
    EXPECT_NE(opac->GetItem(5), nullptr);
    EXPECT_EQ(connection->Presents.size(), 1u);
    EXPECT_EQ(opac->GetItem(1)->GetElement()->GetTagOccurrence(), 1);

    // A reply that is no record of its kind leaves the held record alone.
    auto other = std::make_shared<TFakeConnection>();
    other->OnSearch = connection->OnSearch;
    other->OnPresent = [&](TXarPresentRequest&) -> std::unique_ptr<TXarMessage> {
        std::vector<TBERValue> records;
        records.push_back(search_test::NamePlusDiagnostic(14));
        return std::make_unique<TXarPresentResponse>(
            other.get(), search_test::Received(search_test::PresentResponseRecord(std::move(records))));
    };
    auto second = TAPISearch::CreateTermSearch(other, "", 1, 4, "x");
    second->Execute();
    auto* held = dynamic_cast<TXarOvelOPACRecord*>(second->FindRecord(1));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetItem(4), nullptr);
    EXPECT_EQ(second->FindRecord(1), held);
    SetSearchUI(nullptr);
}

}  // namespace
}  // namespace halvex
