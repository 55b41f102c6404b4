// The enriched values frame over the stand-in's enriched types (general
// parameter 85: Binding required at institution 1, Colour not): the
// invoice column hidden or shown, "None" sorted among the choices and
// counting as a value, the required check with and without the page shown,
// and the lists copied so the caller's stay as they were.
#include "client/acqz/orders/enriched_values_frame.h"

#include <gtest/gtest.h>

#include "client/acqz/orders/po_line_lists.h"
#include "client/opac/search/titles_search_test_support.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

std::unique_ptr<TXarAcqzEnrichedValueList> EnrichedList(std::vector<std::pair<int32_t, int32_t>> entries)
{
    auto list = std::make_unique<TXarAcqzEnrichedValueList>();
    for (size_t i = 0; i < entries.size(); ++i) {
        TXarAcqzEnrichedValue& entry = i == 0 ? list->GetValue(0) : list->Add();
        entry.TypeId = entries[i].first;
        entry.ValueId = entries[i].second;
    }
    return list;
}

class EnrichedValuesFrameTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        frame_ = new TEnrichedValuesFrame(&ui::Application());
    }
    void TearDown() override
    {
        ui::TComponent::Free(frame_);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TEnrichedValuesFrame* frame_ = nullptr;
};

TEST_F(EnrichedValuesFrameTest, TheInvoiceColumnShowsOnlyWhenItHasValuesOrMayGetThem)
{
    frame_->Initialize(Connection(), nullptr, nullptr, 1, -1, false, true, false);
    ASSERT_EQ(frame_->EnrichedValuesTree->GetColumnCount(), 2);
    EXPECT_EQ(frame_->EnrichedValuesTree->GetColumn(0).Width, 285);
    EXPECT_EQ(frame_->TypeCount(), 2);
    EXPECT_EQ(frame_->CellText(0, 0), "* Binding");
    EXPECT_EQ(frame_->CellText(1, 0), "Colour");
    EXPECT_EQ(frame_->CellText(0, 1), "None");

    TEnrichedValuesFrame* editable = new TEnrichedValuesFrame(&ui::Application());
    auto placeholder = std::make_unique<TXarAcqzEnrichedValueList>();
    editable->Initialize(Connection(), nullptr, placeholder.get(), 1, -1, true, false, false);
    EXPECT_EQ(editable->EnrichedValuesTree->GetColumnCount(), 3);
    ui::TComponent::Free(editable);
}

TEST_F(EnrichedValuesFrameTest, NoneIsSortedInAndStillCountsAsAValue)
{
    const auto order = EnrichedList({{2, 1}});
    frame_->Initialize(Connection(), order.get(), nullptr, 1, -1, false, true, false);
    EXPECT_EQ(frame_->ValueChoices(0), (std::vector<std::string>{"Hardback", "None", "Paperback", "Spiral"}));
    EXPECT_FALSE(frame_->CheckRequiredValues());
    frame_->AcceptText(0, TEnrichedValuesFrame::kOrderColumn, "Paperback");
    EXPECT_TRUE(frame_->Modified);
    EXPECT_EQ(frame_->CellText(0, 1), "Paperback");
    EXPECT_TRUE(frame_->CheckRequiredValues());
    frame_->AcceptText(0, TEnrichedValuesFrame::kOrderColumn, "None");
    EXPECT_EQ(frame_->CellText(0, 1), "None");
    EXPECT_TRUE(frame_->CheckRequiredValues());
    // A text that names no value keeps the value.
    frame_->AcceptText(0, TEnrichedValuesFrame::kOrderColumn, "Paperback");
    frame_->AcceptText(0, TEnrichedValuesFrame::kOrderColumn, "Leather");
    EXPECT_EQ(frame_->CellText(0, 1), "Paperback");
    // The invoice column is not editable here.
    frame_->AcceptText(0, TEnrichedValuesFrame::kInvoiceColumn, "Spiral");
    EXPECT_EQ(frame_->InvoiceValues->GetValue(0).TypeId, -1);
    // The caller's list stays as it was.
    ASSERT_EQ(order->Count(), 1);
    EXPECT_EQ(order->GetValue(0).TypeId, 2);
}

TEST_F(EnrichedValuesFrameTest, RequiredValuesWithAndWithoutThePage)
{
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> order;
        bool orderEditable;
        bool expected;
    };
    const Case cases[] = {
        {{{-1, -1}}, true, false},  // required Binding missing in an editable list
        {{{-1, -1}}, false, true},  // the same list not editable
        {{{1, 2}}, true, true},
        {{{1, -1}}, true, true},    // "None" chosen
        {{{2, 1}}, true, false},    // only Colour
    };
    for (const Case& c : cases) {
        const auto order = EnrichedList(c.order);
        TEnrichedValuesFrame* unseen = new TEnrichedValuesFrame(&ui::Application());
        unseen->Connection = Connection();
        EXPECT_EQ(unseen->LoadAndCheckRequiredValues(order.get(), nullptr, 1, false, c.orderEditable), c.expected)
            << c.order[0].first << " " << c.orderEditable;
        ui::TComponent::Free(unseen);
    }
    // Before the first refresh the manager answers: institution 2's Binding
    // is disabled there.
    TEnrichedValuesFrame* fresh = new TEnrichedValuesFrame(&ui::Application());
    fresh->Connection = Connection();
    fresh->InstitutionId = 1;
    EXPECT_FALSE(fresh->CheckRequiredValues());
    fresh->InstitutionId = 2;
    EXPECT_TRUE(fresh->CheckRequiredValues());
    ui::TComponent::Free(fresh);
}

TEST_F(EnrichedValuesFrameTest, ASecondInitializeKeepsTheEdits)
{
    const auto order = EnrichedList({{-1, -1}});
    frame_->Initialize(Connection(), order.get(), nullptr, 1, -1, false, true, false);
    frame_->AcceptText(0, TEnrichedValuesFrame::kOrderColumn, "Hardback");
    frame_->Initialize(Connection(), order.get(), nullptr, 1, -1, false, true, false);
    EXPECT_EQ(frame_->CellText(0, 1), "Hardback");
    EXPECT_EQ(order->GetValue(0).TypeId, -1);
}

}  // namespace
}  // namespace halvex
