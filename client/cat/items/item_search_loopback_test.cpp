// The item units search over the stand-in server on loopback: ranges of
// the demo serial's volumes and years, a minimum alone, nothing found, a
// search the server refuses, more hits than one present carries, and the
// results window's rows, sorting and commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_search_form.h"
#include "client/cat/items/item_search_manager.h"
#include "client/cat/items/item_units_test_support.h"
#include "client/cat/items/item_window_links.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "server/catalogue/item_units.h"

namespace halvex {
namespace {

using ui::Application;
using ui::TVirtualNode;

// Passes every request on and keeps the size of each present.
class TPresentCountingLink : public ISearchConnection {
public:
    // Shares ownership of the wrapped connection, so the link stays usable for as long as this
    // wrapper lives.
    explicit TPresentCountingLink(ISearchConnectionPtr inner) : inner_(std::move(inner)) {}
    TObject* GetConnectionObject() override { return inner_->GetConnectionObject(); }
    std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) override
    {
        // Noted before the request is passed on, so a present that fails is counted too.
        if (auto* present = dynamic_cast<TXarPresentRequest*>(&request)) Presents.push_back(present->GetInteger(2));
        return inner_->SendRequest(request);
    }
    void SendAsync(TXarPDU& request,
                   std::function<void(TObject*, std::unique_ptr<TXarMessage>)> handler) override
    {
        // The asynchronous route is counted the same way, so the totals do not depend on how the
        // search sends its presents.
        if (auto* present = dynamic_cast<TXarPresentRequest*>(&request)) Presents.push_back(present->GetInteger(2));
        inner_->SendAsync(request, std::move(handler));
    }
    bool IsBusy() override { return inner_->IsBusy(); }
    std::uint8_t GetServerKind() override { return inner_->GetServerKind(); }
    std::string GetDefaultDatabase() override { return inner_->GetDefaultDatabase(); }
    std::string GetPreferredRecordSyntax() override { return inner_->GetPreferredRecordSyntax(); }
    TResultSetManager& GetResultSetManager() override { return inner_->GetResultSetManager(); }
    std::vector<int> Presents;

private:
    ISearchConnectionPtr inner_;
};

// Records the holdings ids it is asked to show and opens no window, so a test can check both which
// id was passed and that none was.
class TUnitsSearchLinks : public TNoItemWindowLinks {
public:
    void ShowHoldingsRecord(TConnection*, int32_t id) override { Holdings.push_back(id); }
    std::vector<int32_t> Holdings;
};

// Runs the windows on the connection of alice_ to the loopback server, with links_ standing in for
// the real item window links.
class ItemUnitsSearchLoopback : public TItemUnitsLoopbackTest {
protected:
    void SetUp() override
    {
        TItemUnitsLoopbackTest::SetUp();
        SetItemWindowLinks(links_);
    }
    void TearDown() override
    {
        TItemUnitsLoopbackTest::TearDown();
        // The links stay installed until the base has torn down, and are then dropped so that
        // later tests do not reach this fixture's object.
        SetItemWindowLinks(nullptr);
    }
    // Returns the window filled in but not shown: a test either shows it and clicks OK or calls
    // RunSearch directly. An empty recordId stands for the demo serial's title, so this helper
    // cannot produce a search with an empty id.
    TItemSearchForm* SearchWindow(const std::string& minEnum, const std::string& maxEnum,
                                  const std::string& minChrono, const std::string& maxChrono,
                                  std::string recordId = {})
    {
        auto* form = ui::Create<TItemSearchForm>(&Application(), &alice_->Connection());
        form->SetRecordId(recordId.empty() ? std::to_string(serial_.Title) : recordId);
        form->MinEnumEdit->SetText(minEnum);
        form->MaxEnumEdit->SetText(maxEnum);
        form->MinChronoEdit->SetText(minChrono);
        form->MaxChronoEdit->SetText(maxChrono);
        return form;
    }
    // Walks the nodes in displayed order and asks the tree for their text, so the result reflects
    // sorting and passes through the window's own handlers.
    static std::vector<std::string> Column(TItemSearchResultsForm& results, int column)
    {
        std::vector<std::string> texts;
        for (TVirtualNode* node = results.ItemTree->GetFirst(); node; node = results.ItemTree->GetNext(node))
            texts.push_back(results.ItemTree->GetText(node, column));
        return texts;
    }
    std::shared_ptr<TUnitsSearchLinks> links_ = std::make_shared<TUnitsSearchLinks>();
};

TEST_F(ItemUnitsSearchLoopback, AnEnumerationRangeListsThatVolumeWithItsUnitsAndClosesTheSearch)
{
    // Equal ends send two conditions, at least 2 and at most 2, which together leave volume 2
    // alone.
    TItemSearchForm* form = SearchWindow("2", "2", "", "");
    // Shown without a modal loop, so the test goes on and can click the button itself.
    form->Show();
    form->OkButton->Click();
    TItemSearchResultsForm* results = form->GetResultsForm();
    ASSERT_NE(results, nullptr);
    // Closing only hides the search window, which is why its pointer can still be used here.
    EXPECT_FALSE(form->GetVisible());
    EXPECT_TRUE(results->GetVisible());
    EXPECT_EQ(results->GetCaption().rfind("Item Units Search Results", 0), 0u) << results->GetCaption();
    const std::vector<std::string> units = Column(*results, 1);
    // Fifteen rows over three years fit five items for each volume and year.
    ASSERT_EQ(units.size(), 15u);
    // Result order (item id order) until a header is clicked.
    EXPECT_EQ(units.front(), "v. 2   2023");
    EXPECT_EQ(units.back(), "v. 2   2025");
    EXPECT_EQ(std::set<std::string>(units.begin(), units.end()),
              (std::set<std::string>{"v. 2   2023", "v. 2   2024", "v. 2   2025"}));
    EXPECT_EQ(Column(*results, 0).front(), server_->Catalogue().GetItem(serial_.Items[15])->Barcode);
}

// A minimum without a maximum is sent as "equal", not as "at least". That is why 2025 is missing
// and ten rows remain: two volumes of 2024 with five items each.
TEST_F(ItemUnitsSearchLoopback, AChronologyMinimumAloneIsThatYearOnly)
{
    TItemSearchForm* form = SearchWindow("", "", "2024", "");
    form->RunSearch();
    ASSERT_NE(form->GetResultsForm(), nullptr);
    form->GetResultsForm()->Show();
    const std::vector<std::string> units = Column(*form->GetResultsForm(), 1);
    EXPECT_EQ(std::set<std::string>(units.begin(), units.end()),
              (std::set<std::string>{"v. 1   2024", "v. 2   2024"}));
    EXPECT_EQ(units.size(), 10u);
}

TEST_F(ItemUnitsSearchLoopback, RangesAreSentInLowerCaseAndCompareAsNumbers)
{
    // "10" above "9" as numbers; "V" lower-cased never matches digits.
    TItemSearchForm* byNumber = SearchWindow("1", "10", "2024", "2025");
    byNumber->RunSearch();
    ASSERT_NE(byNumber->GetResultsForm(), nullptr);
    byNumber->GetResultsForm()->Show();
    // Two volumes by two years by five items make 20. Compared as text, "2" would lie above "10",
    // volume 2 would drop out and only 10 rows would remain.
    EXPECT_EQ(Column(*byNumber->GetResultsForm(), 0).size(), 20u);
    EXPECT_EQ(LowerRangeText("ABC xyz ÄÖ 12"), "abc xyz ÄÖ 12");
}

TEST_F(ItemUnitsSearchLoopback, NothingFoundLeavesTheSearchOpenAndARefusalGoesToMessages)
{
    // No volume 9 exists, so the server answers with zero hits and no diagnostic; the message
    // window must stay empty in that case.
    TItemSearchForm* none = SearchWindow("9", "", "", "");
    none->Show();
    none->OkButton->Click();
    EXPECT_EQ(none->GetResultsForm(), nullptr);
    EXPECT_TRUE(none->GetVisible());
    EXPECT_TRUE(MessageLines().empty());

    // A record id that names no title: the server's diagnostic, one line.
    TItemSearchManager manager(alice_->Link());
    // The manager is called directly because the search window does not expose the diagnostic
    // count.
    EXPECT_FALSE(manager.Search("no title", "1", "", "", ""));
    EXPECT_EQ(manager.GetDiagnosticCount(), 1);
    ASSERT_EQ(MessageLines().size(), 1u);
    EXPECT_EQ(MessageLines().front(), GetDiagnosticMessage("Diagnostic108"));

    // The same refusal through the window: Search returns false, so no results window is created
    // and the entries stay.
    TItemSearchForm* refused = SearchWindow("1", "", "", "", "no title");
    refused->Show();
    refused->OkButton->Click();
    EXPECT_EQ(refused->GetResultsForm(), nullptr);
    EXPECT_TRUE(refused->GetVisible());
}

TEST_F(ItemUnitsSearchLoopback, AllFourFieldsEmptySendNothing)
{
    TItemSearchForm* form = SearchWindow("", "", "", "");
    form->Show();
    EXPECT_FALSE(form->HasRangeValues());
    form->OkButton->Click();
    EXPECT_EQ(form->GetResultsForm(), nullptr);
    EXPECT_TRUE(form->GetVisible());
    EXPECT_TRUE(MessageLines().empty());
    // One letter is enough.
    form->MaxChronoEdit->SetText("x");
    // "x" is no number, but the check looks only for text in a field.
    EXPECT_TRUE(form->HasRangeValues());
}

TEST_F(ItemUnitsSearchLoopback, MoreHitsThanOnePresentArriveInBlocksOfAThousand)
{
    // The new items are added under this title and this holdings record, so the two must belong
    // together or the search below would prove nothing.
    const auto holdingsTitle = server_->Catalogue().TitleOfHoldings(serial_.Holdings);
    ASSERT_EQ(holdingsTitle, serial_.Title);
    // 1100 items are more than the 1000 that one present may carry, so a single block cannot hold
    // the result.
    const std::vector<int64_t> many = server::AddUnitsItems(server_->Catalogue(), serial_.Title, serial_.Holdings, 1100);
    auto link = std::make_shared<TPresentCountingLink>(alice_->Link());
    TItemSearchManager manager(link);
    // The years 2000 to 2009 keep out the serial's own items of 2023 to 2025, so the row count is
    // exactly that of the added items.
    ASSERT_TRUE(manager.Search(std::to_string(serial_.Title), "", "", "2000", "2009"));
    std::vector<IItemUnitsSearchRecordPtr> rows;
    manager.GetResults(rows);
    ASSERT_EQ(rows.size(), 1100u);
    // Checking both ends shows that the order holds across the block boundary.
    EXPECT_EQ(rows.front()->GetItemId(), many.front());
    EXPECT_EQ(rows.back()->GetItemId(), many.back());
    // The search response brings the first block; the rest come in
    // presents of at most 1000.
    ASSERT_FALSE(link->Presents.empty());
    int presented = 0;
    for (int count : link->Presents) {
        EXPECT_LE(count, 1000);
        presented += count;
    }
    // If the search response brings a full block of 1000, 1100 - 1000 = 100 rows are left for
    // presents; a smaller first block only raises the sum.
    EXPECT_GE(presented, 100);
}

TEST_F(ItemUnitsSearchLoopback, TheResultsSortByteWiseAndViewItemOpensTheRowsItem)
{
    TItemSearchForm* form = SearchWindow("1", "2", "2023", "2023");
    form->RunSearch();
    TItemSearchResultsForm* results = form->GetResultsForm();
    ASSERT_NE(results, nullptr);
    results->Show();
    results->HeaderClick(0);
    std::vector<std::string> barcodes = Column(*results, 0);
    ASSERT_EQ(barcodes.size(), 10u);
    // The first click on a column sorts ascending. std::is_sorted uses the same std::string order
    // as the window's comparison, so the two can be checked against each other.
    EXPECT_TRUE(std::is_sorted(barcodes.begin(), barcodes.end()));
    results->HeaderClick(0);
    barcodes = Column(*results, 0);
    EXPECT_TRUE(std::is_sorted(barcodes.rbegin(), barcodes.rend()));

    // The second row (in the descending order) opens in Item Information.
    TVirtualNode* second = results->ItemTree->GetNext(results->ItemTree->GetFirst());
    // The window selects its first row when it fills the tree, and View Item takes the first
    // selected row, so that selection has to go before the second row is chosen.
    results->ItemTree->ClearSelection();
    results->ItemTree->SetSelected(second, true);
    const int32_t id = results->RowOf(second)->GetItemId();
    results->ViewItemButton->Click();
    TItemInformationForm* item = TItemInformationForm::FindItemWindow(std::to_string(id), "128");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetBarcodeText(), barcodes[1]);
    EXPECT_EQ(item->GetConnection(), &alice_->Connection());

    results->HoldingsRecordItem->Click();
    // The menu command works on the same selected row. Exactly one id is expected, so viewing the
    // item must not have asked for the holdings record.
    EXPECT_EQ(links_->Holdings, std::vector<int32_t>{static_cast<int32_t>(serial_.Holdings)});
}

TEST_F(ItemUnitsSearchLoopback, ARowWhoseHoldingsNumberIsNoNumberIsStillListed)
{
    server::TIsoRecord holdings;
    holdings.Leader = "00000ny  a2200000un 4500";
    // A control number with letters turns into the id 0, while the record itself stays usable for
    // captions.
    holdings.Fields.push_back({"001", "h-12x"});
    // This field supplies the caption "no." that the first row's units text is expected to show.
    holdings.Fields.push_back({"853", server::DataField("20", {{'8', "1"}, {'a', "no."}})});
    TPartialPtr<TMARCRec> record = TMARCRecFactory::CreateRecord(server::BuildIso(holdings), "1.2.840.10003.5.10");
    ASSERT_NE(record, nullptr);
    auto* results = ui::Create<TItemSearchResultsForm>(&Application(), &alice_->Connection());
    // The second row carries an empty holdings record. It has no caption to offer, so its text is
    // empty, but the row must still be listed.
    results->SetResults({TItemUnitsSearchRecordFactory::CreateRow(7, "b7", {"4"}, {}, {}, {}, 1, std::move(record)),
                         TItemUnitsSearchRecordFactory::CreateRow(8, "b8", {"5"}, {}, {}, {}, 1, MakePartial<TMARCRec>())});
    results->Show();
    // The blanks after "no. 4" are part of the formatter's text and belong to the expected value.
    EXPECT_EQ(Column(*results, 1), (std::vector<std::string>{"no. 4   ", ""}));
    links_->Holdings.clear();
    // Acts on the first row, which was selected when the tree was filled; its id is 0, so the
    // links must not be called.
    results->HoldingsRecordItem->Click();
    EXPECT_TRUE(links_->Holdings.empty());
}

}  // namespace
}  // namespace halvex
