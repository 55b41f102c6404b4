// The item update's exchange against scripted server answers: the flags it
// sends, the ids it takes, and the answers it refuses.

#include <gtest/gtest.h>

#include <deque>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_test_support.h"
#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/search/search_test_support.h"

namespace halvex {
namespace {

using testing::ESResponseWithPackage;
using testing::UpdateTaskPackage;

// One scripted answer per Update; the qualifier flags of each request kept.
class ItemUpdateExchange : public ::testing::Test {
protected:
    // Scripts the fake connection: an update is recorded first and answered second, so a request
    // that finds Answers empty still shows up in Flags and Actions. Other messages get an error
    // and are not recorded.
    void SetUp() override
    {
        connection_->OnOther = [this](TXarPDU& pdu) -> std::unique_ptr<TXarMessage> {
            auto* request = dynamic_cast<TXarESUpdateRequest*>(&pdu);
            if (!request) return std::make_unique<TXarError>("not an update", connection_.get());
            std::vector<int> flags;
            if (const TXarGenericRecord* qualifier = request->GetQualifierRecord())
                for (int i = 0; i < qualifier->GetRoot()->GetChildCount(); ++i)
                    flags.push_back(qualifier->GetRoot()->GetChild(i)->GetTagValue().AsInteger());
            // Pushed even when the request has no qualifier record, so Flags[i] and Actions[i]
            // belong to the same request and {} stands for "no flags".
            Flags.push_back(flags);
            Actions.push_back(request->GetAction());
            if (Answers.empty()) return std::make_unique<TXarError>("no answer", connection_.get());
            std::unique_ptr<TXarMessage> answer = std::move(Answers.front());
            Answers.pop_front();
            return answer;
        };
    }
    // Shares ownership with connection_, so a link kept by a command keeps the fake alive.
    ISearchConnectionPtr Link() { return std::shared_ptr<ISearchConnection>(connection_, connection_.get()); }
    // Queues one answer. Status 1 gives a package of status 1, anything else one of status 3.
    // Answer(4, "8 Update failed", {5020}) thus carries 5020 both on the record and on the update,
    // while Answer(1, "8 Item replaced", {24047}) has it on the record only.
    void Answer(int recordStatus, const std::string& note, std::vector<int> diagnostics, std::vector<int> global = {})
    {
        // A refusal carries its conditions as the update's own diagnostics too.
        if (recordStatus != 1 && global.empty()) global = diagnostics;
        // diagnostics is moved from here, so its copy into global has to be made before.
        Answers.push_back(std::make_unique<TXarExtendedServicesResponse>(
            nullptr, ESResponseWithPackage(1, kUpdatePackageOid,
                                           UpdateTaskPackage(recordStatus == 1 ? 1 : 3, global,
                                                             {{recordStatus, note, std::move(diagnostics)}}))));
    }
    // Runs the command and checks that it names the item in the command record, whether or not the
    // save succeeded.
    bool Save(TItemRecord& item, IRecordCommandPtr command)
    {
        TCommandRecord record;
        const bool saved = command->Execute(Link(), Messages, record);
        EXPECT_EQ(record.Record, &item);
        return saved;
    }

    std::shared_ptr<search_test::TFakeConnection> connection_ = std::make_shared<search_test::TFakeConnection>();
    std::deque<std::unique_ptr<TXarMessage>> Answers;
    std::vector<std::vector<int>> Flags;
    std::vector<int> Actions;
    test::TMessageLines Messages;
    // Installs the fakes when the fixture is built and restores the defaults when it is destroyed,
    // so no scripted answer leaks into the next test.
    test::TItemUpdateFakes fakes_;
};

TEST_F(ItemUpdateExchange, AnInsertTakesTheNumberBeforeTheFirstBlank)
{
    TItemRecord item;
    // The leading blanks are skipped, and the id ends at the blank after 4711.
    Answer(1, "  4711 Item inserted", {});
    EXPECT_TRUE(Save(item, item.BuildSave()));
    EXPECT_EQ(Actions, std::vector<int>{1});
    EXPECT_EQ(item.GetItemID(), 4711);
}

TEST_F(ItemUpdateExchange, AnInsertWithoutAnIdOrAnUnexpectedAnswerFails)
{
    TItemRecord item;
    Answer(1, "", {});
    EXPECT_FALSE(Save(item, item.BuildSave()));
    EXPECT_EQ(fakes_.Dialogs->WindowLines(), std::vector<std::string>{"The server did not provide a record ID."});
    EXPECT_EQ(item.GetItemID(), 0);
    Answers.push_back(std::make_unique<TXarConnect>());
    // With an id the save is a replacement, not a second insert.
    item.SetItemID(5);
    EXPECT_FALSE(Save(item, item.BuildSave()));
    EXPECT_NE(fakes_.Dialogs->WindowLines().back().find("received message from unexpected class"), std::string::npos);
}

TEST_F(ItemUpdateExchange, ConfirmationsAddTheirFlagsToTheOneQualifier)
{
    // Flags holds one inner list per request sent: {{}, {30}} is a first try without flags and a
    // repeat with 30. Two conditions in one answer are asked in turn and share a single repeat,
    // {30, 31}; a No to either sends no repeat, even after a Yes to the first.
    const struct {
        const char* Name;
        std::vector<int> Diagnostics;
        std::deque<bool> Answers;
        std::vector<std::vector<int>> Flags;
        bool Saved;
    } cases[] = {
        {"5020 yes", {5020}, {true}, {{}, {30}}, true},
        {"5020 no", {5020}, {false}, {{}}, false},
        {"5021 yes", {5021}, {true}, {{}, {31}}, true},
        {"both yes", {5020, 5021}, {true, true}, {{}, {30, 31}}, true},
        {"both, yes then no", {5020, 5021}, {true, false}, {{}}, false},
    };
    for (const auto& c : cases) {
        TItemRecord item;
        item.SetItemID(8);
        Flags.clear();
        Answer(4, "8 Update failed", c.Diagnostics);
        // Meant for the repeat. After a No it stays unread, so the queue is cleared at the end of
        // each round, or the next case would begin with a leftover.
        Answer(1, "8 Item replaced", {});
        fakes_.Dialogs->Answers = c.Answers;
        EXPECT_EQ(Save(item, item.BuildSave()), c.Saved) << c.Name;
        EXPECT_EQ(Flags, c.Flags) << c.Name;
        Answers.clear();
    }
    // A No says nothing.
    EXPECT_TRUE(Messages.Lines.empty()) << Messages.Text();
}

TEST_F(ItemUpdateExchange, TheHoldingsFlagGoesWithASaveButNeverWithAnUnmask)
{
    TItemRecord item;
    item.SetItemID(8);
    item.AddHoldings863 = true;
    Answer(1, "8 Item replaced", {});
    Answer(1, "8 Item unlocked", {});
    EXPECT_TRUE(Save(item, item.BuildSave()));
    EXPECT_TRUE(Save(item, item.BuildUnlock()));
    // An ASSERT, because the lines below index Flags and must not run on a shorter list.
    ASSERT_EQ(Flags.size(), 2u);
    EXPECT_EQ(Flags[0], std::vector<int>{26});
    EXPECT_EQ(Flags[1], std::vector<int>{1});  // the masking flag only
    // The save of an item with an id goes out as action 2, the unlock as action 5.
    EXPECT_EQ(Actions, (std::vector<int>{2, 5}));
}

// Both saves succeed with diagnostic 24047, but only the one with a barcode reaches the sender.
// The fake sender replies with nullptr, so no slip step follows.
TEST_F(ItemUpdateExchange, ACheckInNeedsABarcode)
{
    for (const std::string barcode : {"", "B-24047"}) {
        TItemRecord item;
        item.SetItemID(8);
        item.SetBarcode(barcode);
        Answer(1, "8 Item replaced", {24047});
        EXPECT_TRUE(Save(item, item.BuildSave()));
    }
    EXPECT_EQ(fakes_.CheckIns->Barcodes, std::vector<std::string>{"B-24047"});
}

// Where Execute would ask about 5021 and repeat the request, the batch save fails at once and
// reports to the caller's Messages. A repeat would show as a second entry in Flags, even with no
// answer left in the queue.
TEST_F(ItemUpdateExchange, BatchSaveAnswers5021WithTheServersMessages)
{
    TItemRecord item;
    item.SetItemID(8);
    Answer(4, "8 Update failed", {5021});
    TCommandRecord record;
    EXPECT_FALSE(item.BuildBatchSave()->BatchExecute(Link(), Messages, record, false, false));
    EXPECT_EQ(Flags.size(), 1u);
    EXPECT_FALSE(Messages.Lines.empty());
    EXPECT_TRUE(fakes_.Dialogs->Questions.empty());
}

}  // namespace
}  // namespace halvex
