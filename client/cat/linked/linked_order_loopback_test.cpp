// The order and levels of a parent's children changed on the stand-in
// server through the "Change Sort Order" window and the level manager, and
// read back through the next linked record.

#include <gtest/gtest.h>

#include "client/cat/cat_test_support.h"
#include "client/cat/linked/linked_order.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/linked_records.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using server::testing::TClient;
using server::testing::TTestServer;

// Runs the window and the managers against a server started by the fixture, over a real client
// connection, with the catalogue's message window replaced by a fake that collects the texts.
class LinkedOrderLoopback : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Without these classes the reply would not become a TLinkedBibRecord, and
        // FetchLinkedRecord would return null.
        RegisterLinkedRecordClasses();
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        services_ = std::make_shared<cat_test::TFakeCatalogueServices>();
        SetCatalogueServices(services_);
        // The tests rely on the demo children having the ids parent_ + 1 to parent_ + 4, Volume A
        // to Volume D.
        parent_ = server::AddDemoLinkedRecords(server_.Catalogue()).second;
        GetLinkedOrderHooks().OrderChanged = [this] { ++refreshes_; };
    }
    void TearDown() override
    {
        // The hook is global and captures this fixture, so it must not outlive it.
        GetLinkedOrderHooks().OrderChanged = nullptr;
        SetCatalogueServices(nullptr);
        SetSearchUI(nullptr);
        TUiTest::TearDown();
    }
    // The parent's entity from the linked record of one of its children.
    ILinkedEntityPtr Parent()
    {
        // Asks for the first child; the root of its linked record is the parent. record_ keeps the
        // record alive because entities point into its elements, and another call replaces it, so
        // entities of an earlier call should not be used to read elements after that.
        record_ = FetchLinkedRecord(alice_.Connection(), static_cast<int>(parent_ + 1), false);
        return record_ ? record_->GetRootEntity() : nullptr;
    }
    std::vector<std::string> ChildTexts(const ILinkedEntityPtr& parent)
    {
        std::vector<std::string> texts;
        for (const ILinkedEntityPtr& child : parent->GetChildren())
            texts.push_back(child->GetDisplayText() + "/" + std::to_string(child->GetLevel()));
        return texts;
    }
    std::vector<int64_t> Ids(std::initializer_list<int> children) const
    {
        std::vector<int64_t> ids;
        for (int n : children) ids.push_back(parent_ + n);
        return ids;
    }

    TTestServer server_;
    // Needs the port of server_, so it has to stay declared after it; it is then also destroyed
    // first.
    TClient alice_{server_.Port(), "alice", "secret"};
    std::shared_ptr<cat_test::TFakeCatalogueServices> services_;
    int64_t parent_ = -1;
    TPartialPtr<TLinkedBibRecord> record_;
    int refreshes_ = 0;
};

TEST_F(LinkedOrderLoopback, ReorderingOneLevelKeepsTheOthersInPlace)
{
    ILinkedEntityPtr parent = Parent();
    ASSERT_TRUE(parent);
    // The changes are sent on the connection the entity carries, so it has to be the one the
    // record was fetched on.
    EXPECT_EQ(parent->GetConnection(), &alice_.Connection());
    ASSERT_EQ(ChildTexts(parent),
              (std::vector<std::string>{"Volume A/1", "Volume B/2", "Volume C/1", "Volume D/1"}));

    Responder().ExpectForm("TChangeOrderForm", [](ui::TForm& form) {
        auto& order = dynamic_cast<TChangeOrderForm&>(form);
        ui::TTreeView* tree = order.ChangeOrderTree;
        // Volume B is at level 2, so the window for level 1 lists three of the four children.
        ASSERT_EQ(tree->GetItems().GetRootCount(), 3);
        // The first node is selected and has the focus.
        EXPECT_EQ(tree->GetSelected(), tree->GetItems().GetRoot(0));
        EXPECT_EQ(form.GetActiveControl(), tree);
        EXPECT_EQ(tree->GetItems().GetRoot(2)->GetText(), "Volume D");
        // D to the top: by key from the last node, then A, C stay.
        tree->SetSelected(tree->GetItems().GetRoot(2));
        // From A, C, D the key moves D from 2 to 1, and the button below, working on the selection
        // that followed it, moves D from 1 to 0.
        ui::testing::PressKey(tree, ui::vk::Up, ui::ssCtrl);
        order.MoveUpBtnClick(nullptr);
        EXPECT_EQ(tree->GetSelected()->GetText(), "Volume D");
        EXPECT_EQ(tree->GetItems().GetRoot(0)->GetText(), "Volume D");
        ui::testing::Click(order.ApplyBtn);
    });
    TChangeOrderForm::Execute(parent, 1);
    EXPECT_EQ(Responder().Pending(), 0u);

    // D, B, A, C on the server: the three level 1 slots are refilled and Volume B keeps the second
    // place.
    EXPECT_EQ(server::ChildrenOf(server_.Catalogue(), parent_), Ids({4, 2, 1, 3}));
    EXPECT_EQ(refreshes_, 1);
    EXPECT_TRUE(services_->messages.empty());
    EXPECT_EQ(ChildTexts(Parent()), (std::vector<std::string>{"Volume D/1", "Volume B/2", "Volume A/1", "Volume C/1"}));
}

TEST_F(LinkedOrderLoopback, ARefusedOrderKeepsTheWindowOpenAndCancelSendsNothing)
{
    ILinkedEntityPtr parent = Parent();
    ASSERT_TRUE(parent);
    // The parent went away meanwhile: the server refuses.
    ASSERT_TRUE(server_.Catalogue().DeleteRecord(parent_));
    int shown = 0;
    // Two handlers for a single Execute: the second runs only because the refused Apply left the
    // same window open, which shown == 2 confirms.
    Responder()
        .ExpectForm("TChangeOrderForm",
                    [&](ui::TForm& form) {
                        ++shown;
                        auto& order = dynamic_cast<TChangeOrderForm&>(form);
                        order.MoveDownBtnClick(nullptr);
                        ui::testing::Click(order.ApplyBtn);
                    })
        .ExpectForm("TChangeOrderForm", [&](ui::TForm& form) {
            ++shown;
            // Still open, with the order the user made.
            auto& order = dynamic_cast<TChangeOrderForm&>(form);
            // Moving A down once turned A, C, D into C, A, D.
            EXPECT_EQ(order.ChangeOrderTree->GetItems().GetRoot(0)->GetText(), "Volume C");
            ui::testing::Click(order.CancelBtn);
        });
    TChangeOrderForm::Execute(parent, 1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(refreshes_, 0);
    // The one message belongs to Apply; Cancel added none.
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_NE(services_->messages[0].find("record " + std::to_string(parent_) + " is not known"), std::string::npos);
}

TEST_F(LinkedOrderLoopback, AddChildLevelSendsTheDepthThenMovesTheChildLast)
{
    // Volume A is put at level 0 directly on the server, so that one step up gives level 1. An
    // empty string means the change was stored.
    ASSERT_EQ(server::StoreChildDepth(server_.Catalogue(), parent_, parent_ + 1, 0), "");
    ILinkedEntityPtr parent = Parent();
    ASSERT_TRUE(parent);
    const ILinkedEntityPtr a = parent->GetChildren().front();
    ASSERT_EQ(a->GetLevel(), 0);

    EXPECT_TRUE(ChangeChildLevel(parent, *a, +1));
    EXPECT_EQ(server::ChildLevel(server_.Catalogue(), parent_ + 1), 1);
    EXPECT_EQ(server::ChildrenOf(server_.Catalogue(), parent_), Ids({2, 3, 4, 1}));
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(ChildTexts(Parent()), (std::vector<std::string>{"Volume B/2", "Volume C/1", "Volume D/1", "Volume A/1"}));

    // A level below 0 is refused: no order is sent after it.
    ILinkedEntityPtr again = Parent();
    // The order is now B, C, D, A, so index 1 is Volume C.
    const ILinkedEntityPtr c = again->GetChildren()[1];
    TBibChildLevelManager refused(again, c->GetRecordId(), -1);
    refused.ApplyLevel();
    EXPECT_FALSE(refused.Succeeded());
    // Had an order followed the refused depth, Volume C would stand last, as 2, 4, 1, 3.
    EXPECT_EQ(server::ChildrenOf(server_.Catalogue(), parent_), Ids({2, 3, 4, 1}));
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_NE(services_->messages[0].find("level -1 is out of range"), std::string::npos);
    EXPECT_EQ(refreshes_, 1);
}

TEST_F(LinkedOrderLoopback, DroppingANodeInsertsItBeforeTheTargetOrAfterTheLast)
{
    ILinkedEntityPtr parent = Parent();
    ASSERT_TRUE(parent);
    struct TCase {
        int From, Target;
        std::vector<std::string> Shown;
        std::string Selected;
    } cases[] = {
        {0, 2, {"Volume C", "Volume D", "Volume A"}, "Volume A"},  // onto the last: after it
        {2, 0, {"Volume D", "Volume A", "Volume C"}, "Volume D"},
        {0, 1, {"Volume A", "Volume C", "Volume D"}, "Volume A"},  // before its own successor: no move
        {1, 1, {"Volume A", "Volume C", "Volume D"}, "Volume A"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " onto " + std::to_string(c.Target));
        // Each case gets a new form, and none is applied, so all of them start from A, C, D.
        auto* form = ui::Create<TChangeOrderForm>(&ui::Application(), parent, 1);
        form->DropNode(c.From, c.Target);
        std::vector<std::string> shown;
        for (const ILinkedEntityPtr& child : form->GetShownOrder()) shown.push_back(child->GetDisplayText());
        EXPECT_EQ(shown, c.Shown);
        // The selection follows a moved node. In the last two cases nothing moves, and the first
        // node stays selected from when the form was filled.
        EXPECT_EQ(form->ChangeOrderTree->GetSelected()->GetText(), c.Selected);
        delete form;
    }
}

}  // namespace
}  // namespace halvex
