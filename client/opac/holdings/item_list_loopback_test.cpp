// The item list in its host window over the stand-in server on loopback:
// the demo monograph's six items with their counts, the location filter,
// holding and relinking (with another client holding a lock), and deleting
// with the refusals named in the Messages window.

#include <gtest/gtest.h>

#include "client/opac/holdings/item_list_test_support.h"
#include "client/opac/holdings/item_relinker.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::item_list_test {
namespace {

class ItemListLoopback : public TItemListLoopbackTest {};

TEST_F(ItemListLoopback, TheMonographsItemsWithTheirCounts)
{
    ASSERT_NE(OpenHost(titles_.Monograph), nullptr);
    ASSERT_EQ(List().GetItems().GetCount(), 6);
    // The six status counts add up to 7 for six items (2+1+1+1+1+1), because one item may count
    // under more than one status.
    EXPECT_EQ(Frame().CheckedOutCountLabel->GetCaption(), "2");
    EXPECT_EQ(Frame().AvailableCountLabel->GetCaption(), "1");
    EXPECT_EQ(Frame().OnHoldCountLabel->GetCaption(), "1");
    EXPECT_EQ(Frame().OnReserveCountLabel->GetCaption(), "1");
    EXPECT_EQ(Frame().RequestedCountLabel->GetCaption(), "1");
    EXPECT_EQ(Frame().OtherCountLabel->GetCaption(), "1");
    EXPECT_EQ(Frame().TotalItemsCountLabel->GetCaption(), "6");
    // One row is already selected when the list has loaded, without any click.
    EXPECT_EQ(Frame().ItemSelectionLabel->GetCaption(), "1 / 6");
    // The demo has stack requests on: the button shows.
    EXPECT_TRUE(Frame().StackRequestButton->GetVisible());
    // The brief display starts with the title's first line.
    TVariant label, data;
    // The first index is the column: 0 holds the label and 1 the data of the same row.
    Frame().ItemsBriefGrid->GetValue(0, 0, label);
    Frame().ItemsBriefGrid->GetValue(1, 0, data);
    EXPECT_EQ(label.IsEmpty() ? "" : label.AsString(), "Author:");
    EXPECT_EQ((data.IsEmpty() ? "" : data.AsString()).rfind("Nordin, Alma", 0), 0u);
    // The item with a web address has the symbol column.
    EXPECT_EQ(List().GetColumn(0).Caption, "");
}

TEST_F(ItemListLoopback, TheLocationFilterShowsOneLocationAndAllAgain)
{
    ASSERT_NE(OpenHost(titles_.Monograph), nullptr);
    ui::TComboBox& combo = *Frame().LocationCombo;
    ASSERT_EQ(combo.GetItems().GetCount(), 4);  // ALL and three locations
    EXPECT_EQ(combo.GetItems()[0], "ALL");
    // The entry is found by its text, so the test does not depend on the order of locations; a
    // missing one leaves -1 and stops at the assertion below.
    int branch = -1;
    for (int i = 0; i < combo.GetItems().GetCount(); ++i)
        if (combo.GetItems()[i] == "Branch Library") branch = i;
    ASSERT_GE(branch, 0);
    combo.SetItemIndex(branch);
    // The handler is called directly, so the filter runs here whether or not setting the index
    // raises the event.
    combo.OnChange(&combo);
    EXPECT_EQ(List().GetItems().GetCount(), 2);
    EXPECT_EQ(Frame().ItemSelectionLabel->GetCaption(), "1 / 2");
    // The status counts follow the filter: they cover the two rows shown, not the title's six
    // items.
    EXPECT_EQ(Frame().TotalItemsCountLabel->GetCaption(), "2");
    combo.SetItemIndex(0);
    combo.OnChange(&combo);
    EXPECT_EQ(List().GetItems().GetCount(), 6);
}

TEST_F(ItemListLoopback, SortingByCopyTogglesTheOrder)
{
    ASSERT_NE(OpenHost(titles_.Monograph), nullptr);
    // The column is looked up by caption because its position can shift, for instance when a
    // symbol column without a caption comes first.
    int copyColumn = -1;
    for (int c = 0; c < List().GetColumnCount(); ++c)
        if (List().GetColumn(c).Caption == "Copy") copyColumn = c;
    ASSERT_GE(copyColumn, 0);
    // The first sort on the column is ascending and puts copy 1 on top; the same call again
    // reverses the order and brings up copy 6.
    Frame().SortByColumn(copyColumn);
    EXPECT_EQ(RowOfCopy(1), 0);
    Frame().SortByColumn(copyColumn);
    EXPECT_EQ(RowOfCopy(6), 0);
    EXPECT_FALSE(Frame().GetAscending());
}

TEST_F(ItemListLoopback, RelinksTheHeldItemsButTheOneAnotherClientHolds)
{
    ASSERT_NE(OpenHost(titles_.Monograph), nullptr);
    SelectRows({RowOfCopy(1), RowOfCopy(2), RowOfCopy(3)});
    Frame().HoldItemsAction->Execute();
    ASSERT_EQ(connection_->GetHeldItems().size(), 3u);
    EXPECT_TRUE(Frame().RelinkAction->GetEnabled());

    // bob opens item 2 for modification first.
    opac_test::TOPACSession bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob.IsInitialized());
    auto locked = MakePartial<TItemRecord>();
    // The middle one of the three held items is locked, so the relink has to carry on past a
    // refusal to reach the third.
    locked->SetItemID(std::stoi(connection_->GetHeldItems()[1]));
    TRecordManager holder(SearchConnectionOf(bob.Connection()), std::move(locked), std::make_shared<TMessageSink>());
    holder.OpenRecord();
    holder.LockRecord();
    // Without a granted lock the relink would meet no obstacle and the test would prove nothing.
    // The holder stays in scope, so the lock lasts through the relink.
    ASSERT_EQ(holder.GetState(), rsLocked);

    // This copy is taken before the relink, which empties the held list, while the checks below
    // still need all three numbers.
    const std::vector<std::string> held = connection_->GetHeldItems();
    TPartialPtr<TMARCRec> destination = TMARCRecFactory::CreateRecord(server_->Catalogue().GetRecord(titles_.Destination),
                                                                      kMARC21RecordSyntax);
    ASSERT_NE(destination, nullptr);
    // One refused item is enough for a false result, even though the other two are moved.
    EXPECT_FALSE(RelinkHeldItems(connection_, destination.get(), nullptr));
    EXPECT_EQ(MessageLines().size(), 2u) << ::testing::PrintToString(MessageLines());  // the server's and ours
    // The refused item leaves the held list as well, so nothing stays held for a second try.
    EXPECT_TRUE(connection_->GetHeldItems().empty());
    const std::vector<std::string> lines = MessageLines();
    EXPECT_TRUE(AnyLineHas(lines, "Item " + held[1] + " was not relinked")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(AnyLineHas(lines, "Relink of the selected items has been completed."));

    // Of three held items two arrive, the first and the third, and the monograph keeps 6 - 2 = 4.
    const server::TTitleCopies moved = server_->Catalogue().GetCopies(titles_.Destination);
    ASSERT_EQ(moved.Items.size(), 2u);
    EXPECT_EQ(std::to_string(moved.Items[0].Id), held[0]);
    EXPECT_EQ(std::to_string(moved.Items[1].Id), held[2]);
    EXPECT_EQ(server_->Catalogue().GetCopies(titles_.Monograph).Items.size(), 4u);
    holder.UnlockRecord();
}

// Two issues of the serial are moved, one to a title's bibliographic record and one to a holdings
// record. Under the title the units become one text, "12:1 (2024)" with type 2; under the holdings
// record the type stays 1 and the values 11 and 4 survive.
TEST_F(ItemListLoopback, EnumeratedUnitsTurnFreeTextUnderATitleOnly)
{
    const server::TTitleCopies serial = server_->Catalogue().GetCopies(titles_.Serial);
    ASSERT_EQ(serial.Items.size(), 4u);
    const std::vector<std::string> first{std::to_string(serial.Items[0].Id)};
    TPartialPtr<TMARCRec> title = TMARCRecFactory::CreateRecord(server_->Catalogue().GetRecord(titles_.Destination),
                                                                kMARC21RecordSyntax);
    TItemRelinker(connection_, std::make_shared<TMessageSink>(), &first, title.get()).Relink();

    // A demo title's holdings record keeps the second issue enumerated.
    const server::TTitleCopies other = server_->Catalogue().GetCopies(1);
    ASSERT_FALSE(other.Holdings.empty());
    TPartialPtr<TMARCRec> holdings = TMARCRecFactory::CreateRecord(other.Holdings[0].Marc, kMARC21RecordSyntax);
    const std::vector<std::string> second{std::to_string(serial.Items[1].Id)};
    // The result is the number of items relinked, here the single one in the list.
    EXPECT_EQ(TItemRelinker(connection_, std::make_shared<TMessageSink>(), &second, holdings.get()).Relink(), 1);

    ASSERT_NE(OpenHost(titles_.Destination), nullptr);
    ASSERT_EQ(List().GetItems().GetCount(), 1);
    // The row data is an untyped pointer, so it is cast back to TObject first and only then down
    // to TItemRecord; a direct cast could give a wrong address if the two do not start at the same
    // place.
    auto* moved = static_cast<TItemRecord*>(static_cast<TObject*>(List().GetItems().GetItem(0)->GetData()));
    EXPECT_EQ(moved->GetUnitsType(), 2);
    EXPECT_EQ(moved->GetUnits(), "12:1 (2024)");
    // Opening the next title frees the first window and the record it owns, so the pointer moved
    // must not be used from here on.
    ASSERT_NE(OpenHost(1), nullptr);
    // This stays false when the item is not in the list at all, so a lost item fails the test just
    // as a changed one does.
    bool enumerated = false;
    for (int i = 0; i < List().GetItems().GetCount(); ++i) {
        auto* item = static_cast<TItemRecord*>(static_cast<TObject*>(List().GetItems().GetItem(i)->GetData()));
        if (item->GetItemID() == serial.Items[1].Id)
            enumerated = item->GetUnitsType() == 1 && item->GetEnumerationValues() == std::vector<std::string>{"11", "4"};
    }
    EXPECT_TRUE(enumerated);
}

TEST_F(ItemListLoopback, DeletesTwoAndNamesTheOneAtTheUnreachableLocation)
{
    ASSERT_NE(OpenHost(titles_.Monograph), nullptr);
    const int unreachable = RowOfCopy(4);  // the Rare Books Room
    SelectRows({RowOfCopy(1), unreachable, RowOfCopy(6)});
    ASSERT_TRUE(Frame().DeleteItemButton->GetEnabled());
    // Both answers are queued before the click, in the order the messages should appear: the
    // confirmation first, then the error about the location.
    Responder()
        .ExpectMessage(ui::mrYes, TItemListFrame::Message("ConfirmDeleteItem"))
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, TItemListFrame::Message("WrongLocation"));
    Frame().DeleteItemButton->Click();
    EXPECT_EQ(Responder().Messages().size(), 2u);
    // Three items were selected and one was refused, which leaves 6 - 2 = 4; a refusal does not
    // stop the other deletions.
    EXPECT_EQ(server_->Catalogue().GetCopies(titles_.Monograph).Items.size(), 4u);
    EXPECT_TRUE(AnyLineHas(MessageLines(), "Item 3950"));
    // The window reloaded its record.
    EXPECT_EQ(List().GetItems().GetCount(), 4);
}

TEST_F(ItemListLoopback, TheClerksDeletesAreRefusedAndListed)
{
    opac_test::TOPACSession bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob.IsInitialized());
    // The window works over bob's connection, so the server judges the deletions by his rights and
    // not by alice's.
    ASSERT_NE(OpenHost(titles_.Monograph, &bob.Connection()), nullptr);
    SelectRows({RowOfCopy(1), RowOfCopy(2)});
    Responder().ExpectMessage(ui::mrYes, TItemListFrame::Message("ConfirmDeleteItem"));
    Frame().DeleteItems();
    EXPECT_EQ(server_->Catalogue().GetCopies(titles_.Monograph).Items.size(), 6u);
    const std::vector<std::string> lines = MessageLines();
    EXPECT_TRUE(AnyLineHas(lines, "was not deleted")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(AnyLineHas(lines, "recordAccess.delete")) << ::testing::PrintToString(lines);
    // The window uses bob's connection, and bob goes out of scope before TearDown runs, so the
    // window has to be freed here. The null then keeps TearDown from freeing it a second time.
    ui::TComponent::Free(host_);
    host_ = nullptr;
}

TEST_F(ItemListLoopback, ReleaseEmptiesTheHeldList)
{
    ASSERT_NE(OpenHost(titles_.Monograph), nullptr);
    SelectRows({0, 1});
    Frame().HoldItemsAction->Execute();
    EXPECT_EQ(connection_->GetHeldItems().size(), 2u);
    Responder().ExpectMessage(ui::mrOk, TItemListFrame::Message("ItemsReleased"));
    Frame().ReleaseAction->Execute();
    EXPECT_TRUE(connection_->GetHeldItems().empty());
    // Relinking needs held items, so releasing them also has to turn its action off.
    EXPECT_FALSE(Frame().RelinkAction->GetEnabled());
}

}  // namespace
}  // namespace halvex::item_list_test
