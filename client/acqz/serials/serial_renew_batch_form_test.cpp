// "Serial Order Renewal" with recording services: removing lines renumbers
// the order's later lines, an order left without lines is not renewed,
// every listed line is marked for renewal at once, the record commands
// follow the selection, and the line editor disables the window.
#include "client/acqz/serials/serial_renew_batch_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/orders/po_record.h"
#include "platform/ui/actions.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

// Stands in for the real services: fixed answers feed the window's cells, and the other calls are
// kept in the vectors below so that a test can compare them after the command has run.
class TRecordingRenewalServices : public ISerialRenewalServices {
public:
    // Only vendor 130 has a name. A test gives an order vendor 999 to get an empty vendor cell.
    std::string VendorName(int32_t vendorId) override { return vendorId == 130 ? "SICI Subscriptions" : ""; }
    std::string StatusName(int32_t statusId) override { return statusId == 3 ? "Ordered" : "?"; }
    std::string FormatPrice(const TXarAcqzPODetail& line) override { return "$" + std::to_string(line.Quantity * 10); }
    // Opens nothing. It keeps the address of the line and the callback, and returns true as if an
    // editor were now showing; a test calls Closed itself to play the closing of that editor.
    bool EditLine(TXarRecAcqzPO&, TXarAcqzPODetail& line, std::function<void()> closed) override
    {
        Edited.push_back(&line);
        Closed = std::move(closed);
        return true;
    }
    void RenewOrders(const std::vector<TXarRecAcqzPO*>& orders) override
    {
        // Line numbers and action codes are copied out during the call, so the tests read the
        // state the orders had when they were renewed.
        for (TXarRecAcqzPO* order : orders) {
            std::vector<std::pair<int32_t, int32_t>> lines;
            for (int i = 0; i < order->LineCount(); ++i)
                lines.emplace_back(order->GetLines()->GetDetail(i).LineNumber, order->GetLines()->GetDetail(i).ActionCode);
            Renewed.emplace_back(order->OrderNumber, lines);
        }
    }
    void OpenRecord(int useAttribute, int32_t id, int searchKind) override
    {
        Opened.emplace_back(useAttribute, id, searchKind);
    }

    std::vector<TXarAcqzPODetail*> Edited;
    std::function<void()> Closed;
    std::vector<std::pair<std::string, std::vector<std::pair<int32_t, int32_t>>>> Renewed;
    std::vector<std::tuple<int, int32_t, int>> Opened;
};

// Owns the orders and lends plain pointers to the window. A test first calls AddOrder, then Open,
// because Open passes on the orders that exist at that moment.
class SerialRenewBatchTest : public ui::testing::TUiTest {
protected:
    void TearDown() override
    {
        // Renewing may already have released the window, so only one not yet released is freed.
        // That happens while orders_ is still alive, since the fixture's members go after
        // TearDown.
        if (window_ && !window_->IsReleased()) ui::TComponent::Free(window_);
        TUiTest::TearDown();
    }
    // An order with lines of those numbers; line n has bib id 100 + n and,
    // for odd n, holdings 200 + n.
    TXarRecAcqzPO* AddOrder(const std::string& number, const std::vector<int32_t>& lineNumbers, int32_t vendor = 130)
    {
        TPartialPtr<TXarRecAcqzPO> order = TXarRecAcqzPO::CreateNew();
        order->OrderNumber = number;
        order->VendorId = vendor;
        std::unique_ptr<TXarAcqzPODetailList> list;
        // The list is made from its first line and later lines are appended. With no line numbers
        // it stays null and is handed to SetLines that way.
        for (int32_t n : lineNumbers) {
            auto line = TXarAcqzPODetail::CreateEmpty();
            line->LineNumber = n;
            line->Title = number + " title " + std::to_string(n);
            line->Quantity = n;
            line->StatusId = 3;
            line->BibId = 100 + n;
            line->HoldingsRecordId = n % 2 ? 200 + n : -1;
            // Starting from unchanged lets a test see that the renewed code was set by the
            // command.
            line->ActionCode = kPOActionUnchanged;
            if (!list) list = TXarAcqzPODetailList::CreateWith(std::move(line));
            else list->Append(std::move(line));
        }
        order->SetLines(std::move(list));
        orders_.push_back(std::move(order));
        return orders_.back().get();
    }
    // Each entry names an order and a line number and becomes one row. An entry may name an order
    // that was never added; its row then has nothing to show.
    void Open(const std::vector<std::pair<std::string, int32_t>>& entries)
    {
        std::vector<TXarRecAcqzPO*> orders;
        for (const auto& order : orders_) orders.push_back(order.get());
        std::vector<IPODetailInfoPtr> infos;
        for (const auto& [number, line] : entries) infos.push_back(std::make_shared<TPODetailInfo>(number, line));
        window_ = TSerialRenewBatchForm::ShowSerialRenewBatch(orders, infos, services_);
    }
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < window_->GetRowCount(); ++row) texts.push_back(window_->GetCellText(row, column));
        return texts;
    }

    std::vector<TPartialPtr<TXarRecAcqzPO>> orders_;
    std::shared_ptr<TRecordingRenewalServices> services_ = std::make_shared<TRecordingRenewalServices>();
    TSerialRenewBatchForm* window_ = nullptr;
};

TEST_F(SerialRenewBatchTest, RowsShowTheLinesAndEmptyTextsWhereAnOrderIsMissing)
{
    TXarRecAcqzPO* order = AddOrder("SO-5490", {1, 2});
    order->GetLines()->GetDetail(0).SubscriptionStart = EncodeDate(2026, 1, 1);
    order->GetLines()->GetDetail(0).SubscriptionEnd = EncodeDate(2026, 12, 31);
    AddOrder("SO-5491", {1}, 999);
    // The last entry matches no order. Its row must stay in the list with empty cells, not
    // disappear and shift the rows after it.
    Open({{"SO-5490", 1}, {"SO-5490", 2}, {"SO-5491", 1}, {"SO-0000", 1}});
    EXPECT_EQ(window_->GetCaption(), "Serial Order Renewal");
    EXPECT_EQ(Column(TSerialRenewBatchForm::kOrderColumn),
              (std::vector<std::string>{"SO-5490", "SO-5490", "SO-5491", ""}));
    EXPECT_EQ(Column(TSerialRenewBatchForm::kTitleColumn),
              (std::vector<std::string>{"SO-5490 title 1", "SO-5490 title 2", "SO-5491 title 1", ""}));
    EXPECT_EQ(Column(TSerialRenewBatchForm::kVendorColumn),
              (std::vector<std::string>{"SICI Subscriptions", "SICI Subscriptions", "", ""}));
    EXPECT_EQ(Column(TSerialRenewBatchForm::kPriceColumn), (std::vector<std::string>{"$10", "$20", "$10", ""}));
    EXPECT_EQ(Column(TSerialRenewBatchForm::kStatusColumn),
              (std::vector<std::string>{"Ordered", "Ordered", "Ordered", ""}));
    // The expected text goes through the same format call instead of a literal, so the test does
    // not depend on how a short date is written.
    EXPECT_EQ(Column(TSerialRenewBatchForm::kStartColumn),
              (std::vector<std::string>{FormatDateTime("ddddd", EncodeDate(2026, 1, 1)), "", "", ""}));
    EXPECT_EQ(Column(TSerialRenewBatchForm::kEndColumn),
              (std::vector<std::string>{FormatDateTime("ddddd", EncodeDate(2026, 12, 31)), "", "", ""}));
}

TEST_F(SerialRenewBatchTest, RemovingLineOneRenumbersTheOtherAndItsRowShowsIt)
{
    TXarRecAcqzPO* order = AddOrder("SO-5490", {1, 2});
    Open({{"SO-5490", 1}, {"SO-5490", 2}});
    window_->SelectRows({0});
    window_->RemovePOActionExecute();
    ASSERT_EQ(window_->GetRowCount(), 1);
    EXPECT_EQ(window_->GetCellText(0, TSerialRenewBatchForm::kLineColumn), "1");
    EXPECT_EQ(window_->GetCellText(0, TSerialRenewBatchForm::kTitleColumn), "SO-5490 title 2");
    ASSERT_EQ(window_->GetLineInfos().size(), 1u);
    EXPECT_EQ(window_->GetLineInfos()[0]->GetLineNumber(), 1);
    EXPECT_EQ(order->LineCount(), 1);
}

TEST_F(SerialRenewBatchTest, AnOrderWhoseOnlyLineIsRemovedIsNotRenewed)
{
    AddOrder("SO-5490", {1});
    AddOrder("SO-5491", {1, 2});
    Open({{"SO-5490", 1}, {"SO-5491", 1}, {"SO-5491", 2}});
    // The first order's only line and the second's line 1: the second
    // order keeps its line 2, now 1.
    window_->SelectRows({0, 1});
    window_->RemovePOActionExecute();
    EXPECT_EQ(window_->GetOrders().size(), 1u);
    window_->RenewActionExecute();
    ASSERT_EQ(services_->Renewed.size(), 1u);
    EXPECT_EQ(services_->Renewed[0].first, "SO-5491");
    EXPECT_EQ(services_->Renewed[0].second, (std::vector<std::pair<int32_t, int32_t>>{{1, kPOActionRenewed}}));
    EXPECT_TRUE(window_->IsReleased() || !window_->GetVisible());
}

TEST_F(SerialRenewBatchTest, AGapInTheNumberingRemovesTheLineOfThatNumber)
{
    TXarRecAcqzPO* order = AddOrder("SO-5492", {1, 3});
    Open({{"SO-5492", 1}, {"SO-5492", 3}});
    window_->SelectRows({1});
    window_->RemovePOActionExecute();
    ASSERT_EQ(order->LineCount(), 1);
    EXPECT_EQ(order->GetLines()->GetDetail(0).Title, "SO-5492 title 1");
    EXPECT_EQ(Column(TSerialRenewBatchForm::kTitleColumn), (std::vector<std::string>{"SO-5492 title 1"}));
}

TEST_F(SerialRenewBatchTest, EveryLineOfALongListIsRenewedWithoutScrolling)
{
    std::vector<int32_t> numbers;
    std::vector<std::pair<std::string, int32_t>> entries;
    // Three hundred rows are meant to be more than the window shows at once, so marking only the
    // rows that were displayed would fail here.
    for (int32_t n = 1; n <= 300; ++n) {
        numbers.push_back(n);
        entries.emplace_back("SO-5493", n);
    }
    AddOrder("SO-5493", numbers);
    Open(entries);
    window_->RenewActionExecute();
    ASSERT_EQ(services_->Renewed.size(), 1u);
    const auto& lines = services_->Renewed[0].second;
    ASSERT_EQ(lines.size(), 300u);
    for (const auto& [number, action] : lines) EXPECT_EQ(action, kPOActionRenewed) << number;
}

TEST_F(SerialRenewBatchTest, RecordCommandsFollowTheSelection)
{
    AddOrder("SO-5490", {1, 2});
    Open({{"SO-5490", 1}, {"SO-5490", 2}});
    // One row of the table is a selection and the commands it should enable. Edit, bib and
    // holdings need exactly one row, while removal needs at least one.
    struct TCase {
        std::vector<int> Rows;
        bool Edit, Bib, Holdings;
    } const cases[] = {
        {{0}, true, true, true},
        {{1}, true, true, false},  // no holdings record
        {{0, 1}, false, false, false},
        {{}, false, false, false},
    };
    for (const TCase& c : cases) {
        window_->SelectRows(c.Rows);
        EXPECT_EQ(window_->EditAction->GetEnabled(), c.Edit) << c.Rows.size();
        EXPECT_EQ(window_->BibRecordAction->GetEnabled(), c.Bib) << c.Rows.size();
        EXPECT_EQ(window_->HoldingsRecordAction->GetEnabled(), c.Holdings) << c.Rows.size();
        EXPECT_EQ(window_->RemovePOAction->GetEnabled(), !c.Rows.empty()) << c.Rows.size();
    }
    window_->SelectRows({1});
    window_->BibRecordActionExecute();
    window_->SelectRows({0});
    window_->HoldingsRecordActionExecute();
    EXPECT_EQ(services_->Opened, (std::vector<std::tuple<int, int32_t, int>>{{12101, 102, 3}, {12104, 201, 4}}));
}

TEST_F(SerialRenewBatchTest, TheLineEditorDisablesTheWindowUntilItCloses)
{
    TXarRecAcqzPO* order = AddOrder("SO-5490", {1, 2});
    Open({{"SO-5490", 1}, {"SO-5490", 2}});
    window_->SelectRows({1});
    window_->EditActionExecute();
    ASSERT_EQ(services_->Edited.size(), 1u);
    // Comparing addresses shows that the editor works on the order's own line and not on a copy.
    EXPECT_EQ(services_->Edited[0], &order->GetLines()->GetDetail(1));
    EXPECT_FALSE(window_->GetEnabled());
    // Calling the kept callback is what ends the disabled state; until then the window must refuse
    // input.
    services_->Closed();
    EXPECT_TRUE(window_->GetEnabled());
}

}  // namespace
}  // namespace halvex
