// Participant blocks over the stand-in as dora, through the real
// connection: the query each filter gives, the blocks each search finds,
// the deletion's answers (warnings before the success, an unknown block,
// the aborted and part-less packages, a lost connection), a result beyond
// the present window, and the "Participant Blocks - QEL" window headless:
// its filters, sorting, Delete Block and Create Order.
#include "client/acqz/blocks/participant_blocks_form.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/acqz/blocks/participant_blocks_manager.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/customer/participant_blocks.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;
using Ids = std::vector<int32_t>;

// "use:term", "use>=term", "use<=term", "use~103:term", "(left AND right)", "(left OR right)".
template <class TTerm>
std::string RenderBlockTerm(const TTerm& leaf)
{
    // Attribute type 1 supplies the use and type 2 the relation; a term without a relation keeps
    // the plain colon. Use 30 with relation 4 and the term 20261115 gives "30>=20261115".
    int use = 0;
    std::string relation = ":";
    for (int i = 0; i < leaf.GetAttributes().GetCount(); ++i) {
        const TXarAttribute& attribute = leaf.GetAttributes().GetItem(i);
        if (attribute.GetType() == 1) use = attribute.GetNumericValue();
        // Relations other than 2 and 4 are written by number, so an unexpected one can be read in
        // the failure text.
        if (attribute.GetType() == 2)
            relation = attribute.GetNumericValue() == 4   ? ">="
                       : attribute.GetNumericValue() == 2 ? "<="
                                                          : "~" + std::to_string(attribute.GetNumericValue()) + ":";
    }
    return std::to_string(use) + relation + leaf.GetTerm().GetText();
}

// Walks the tree from the left and puts every join in brackets, so the text shows how the query is
// grouped as well as its terms. Operator 0 is AND and any other value reads as OR.
std::string RenderBlockQuery(const TXarQueryNode* node)
{
    if (!node) return "";
    if (const auto* join = dynamic_cast<const TXarBooleanQueryNode*>(node))
        return "(" + RenderBlockQuery(&join->GetLeft()) + (join->GetOperator() == 0 ? " AND " : " OR ") +
               RenderBlockQuery(&join->GetRight()) + ")";
    // The cast to a reference throws std::bad_cast for a node that is neither a join nor a term,
    // so an unknown node fails the test instead of being rendered as something else.
    return RenderBlockTerm(dynamic_cast<const TXarAttrTermQueryNode&>(*node).GetTerm());
}

// Gives each test its own server, user folders and session for dora, so that a deletion or added
// blocks in one test cannot reach the next.
class ParticipantBlocksLoopbackTest : public ui::testing::TUiTest {
protected:
    // The record and response classes are registered before the session starts, so they are known
    // when the first reply arrives. The server must exist before the session, which needs its
    // port.
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_.emplace("participant-blocks-test");
        RegisterExtendedServicesClasses();
        RegisterVendorRecordClasses();
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        // The provider dereferences session_ on each call, which is why TearDown removes it before
        // the session goes.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    // Undoes SetUp from the top down: first the windows, which hold the connection, then the
    // provider, the session, the server and the folders.
    void TearDown() override
    {
        // Walks a copy of the form list, because freeing a form changes the list of the screen
        // itself.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form)) ui::TComponent::Free(form);
        ui::testing::ProcessEvents();
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return session_->Connection(); }
    // The lines of the open "Messages" windows; empty without one.
    static Strings Messages()
    {
        // Hidden message windows are passed over, so the lines are those a user would see at this
        // moment.
        Strings lines;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
        return lines;
    }
    static void CloseMessages()
    {
        // Each round frees the window it found, and the loop ends when the search by class finds
        // no other.
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) {
            form->SetVisible(false);
            ui::TComponent::Free(form);
        }
        ui::testing::ProcessEvents();
    }
    static Ids BlockIds(const TParticipantBlockList& blocks)
    {
        Ids ids;
        for (const auto& block : blocks) ids.push_back(block->GetBlockId());
        return ids;
    }
    // Makes a new manager for each call, so no filter carries over from one case to the next.
    Ids SearchIds(const std::function<void(IParticipantBlocksManager&)>& set, bool useFilter)
    {
        const IParticipantBlocksManagerPtr manager = TParticipantBlocksManager::Create(&Connection());
        set(*manager);
        manager->Search(useFilter);
        return BlockIds(manager->GetBlocks());
    }
    // Adds blocks with consecutive ids from firstId, alike but for the id. The price of 100 is
    // 1.00 USD. One transaction holds all the inserts, since SQLite would otherwise commit each
    // row by itself, which is slow for thousands.
    void AddBlocks(int64_t firstId, int count, int64_t participant)
    {
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::EnsureParticipantBlocks(db);
            server::TTransaction transaction(db);
            for (int i = 0; i < count; ++i)
                server::TStatement(db, "INSERT INTO participant_blocks VALUES(?, ?, 20261120, 1, 'Added', 0, 101, 100,"
                                       " 'USD', 'AB/100', '')")
                    .Bind(1, firstId + i)
                    .Bind(2, participant)
                    .Run();
            transaction.Commit();
        });
    }
    // The names and the institution are fillers; the expected queries contain just the ids.
    static TParticipantList Participants(const Ids& ids)
    {
        TParticipantList list;
        for (const int32_t id : ids) list.push_back(TLocationFactory::CreateLocation(id, "P" + std::to_string(id), 1));
        return list;
    }

    // Members are destroyed in reverse order of declaration, so even without TearDown the session
    // would go before the server and the server before the folders.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// Whole days without a time part. The demo blocks 9002, 9003 and 9004 lie between them, while 9001
// and 9005 fall outside, so a range that is ignored shows up in the results.
const TDateTime kNov15 = EncodeDate(2026, 11, 15);
const TDateTime kDec5 = EncodeDate(2026, 12, 5);

// Reads the request that PrepareSearch builds and does not run the search, so a wrong query shows
// here by its shape and not just by the blocks it finds.
TEST_F(ParticipantBlocksLoopbackTest, EachFilterGivesItsQueryShape)
{
    const struct {
        const char* What;
        std::function<void(IParticipantBlocksManager&)> Set;
        bool UseFilter;
        const char* Query;
    } cases[] = {
        // The empty term goes as the null term.
        {"no filter", [](auto&) {}, false, "1016~103:No term"},
        {"dates only",
         [](auto& m) { m.SetUseDate(true), m.SetStartDate(kNov15), m.SetStopDate(kDec5); }, true,
         "(30>=20261115 AND 30<=20261205)"},
        {"a start only", [](auto& m) { m.SetUseDate(true), m.SetStartDate(kNov15); }, true, "30>=20261115"},
        {"participants only",
         [](auto& m) { m.SetUseParticipants(true), m.SetParticipants(Participants({10000, 10001, 30000})); }, true,
         "((12:10000 OR 12:10001) OR 12:30000)"},
        {"one participant is one leaf",
         [](auto& m) { m.SetUseParticipants(true), m.SetParticipants(Participants({10001})); }, true, "12:10001"},
        {"participants kept but not in use",
         [](auto& m) { m.SetParticipants(Participants({10001})), m.SetStartDate(kNov15); }, true, "30>=20261115"},
        {"both",
         [](auto& m) {
             // Participants are alternatives and dates are limits, so the ORs are bracketed
             // together before the AND joins them to the range.
             m.SetUseParticipants(true), m.SetParticipants(Participants({10000, 10001}));
             m.SetUseDate(true), m.SetStartDate(kNov15), m.SetStopDate(kDec5);
         },
         true, "((12:10000 OR 12:10001) AND (30>=20261115 AND 30<=20261205))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto manager = std::make_shared<TParticipantBlocksManager>(&Connection());
        c.Set(*manager);
        TAPISearchPtr search = manager->PrepareSearch(c.UseFilter);
        // The request is read through this pointer next, so a null one has to end the test here.
        ASSERT_NE(search, nullptr);
        TXarSearchRequest& request = search->GetSearchRequest();
        // An unfiltered search carries a single term outside the query tree, so the two kinds are
        // read from different places in the request.
        EXPECT_EQ(c.UseFilter ? RenderBlockQuery(request.GetQuery().GetRoot()) : RenderBlockTerm(request.GetSimpleTerm()),
                  c.Query);
        // Records are counted from 1, so the window starts there.
        EXPECT_EQ(search->GetWindowStart(), 1u);
        EXPECT_EQ(search->GetWindowCount(), 10000u);
    }
}

// Checks against the server's data what the previous test checks by shape; the five demo blocks
// have the ids 9001 to 9005.
TEST_F(ParticipantBlocksLoopbackTest, SearchesFindTheBlocksOfTheirFilters)
{
    const struct {
        const char* What;
        std::function<void(IParticipantBlocksManager&)> Set;
        bool UseFilter;
        Ids Expected;
    } cases[] = {
        {"all", [](auto&) {}, false, {9001, 9002, 9003, 9004, 9005}},
        {"Branch Library",
         [](auto& m) { m.SetUseParticipants(true), m.SetParticipants(Participants({10001})); }, true,
         {9002, 9004, 9005}},
        {"both participants",
         [](auto& m) { m.SetUseParticipants(true), m.SetParticipants(Participants({10000, 10001})); }, true,
         {9001, 9002, 9003, 9004, 9005}},
        {"from 15 November to 5 December",
         [](auto& m) { m.SetUseDate(true), m.SetStartDate(kNov15), m.SetStopDate(kDec5); }, true,
         {9002, 9003, 9004}},
        {"Branch Library in that range",
         [](auto& m) {
             // Branch Library alone gives 9002, 9004 and 9005, and the range alone 9002, 9003 and
             // 9004; both together must leave what the two share.
             m.SetUseParticipants(true), m.SetParticipants(Participants({10001}));
             m.SetUseDate(true), m.SetStartDate(kNov15), m.SetStopDate(kDec5);
         },
         true, {9002, 9004}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(SearchIds(c.Set, c.UseFilter), c.Expected);
    }
    // Searches that find something must not open a message window.
    EXPECT_TRUE(Messages().empty());

    // The copies carry the server's values; the atlas has no price.
    const IParticipantBlocksManagerPtr manager = TParticipantBlocksManager::Create(&Connection());
    ASSERT_TRUE(manager->Search(false));
    const auto& blocks = manager->GetBlocks();
    // The lines below index into the list, so a wrong count must stop the test.
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[1]->GetParticipantId(), 10001);
    EXPECT_EQ(blocks[1]->GetQuantityOrdered(), 3);
    EXPECT_EQ(blocks[1]->GetTitle(), "Seitseman veljesta");
    EXPECT_EQ(blocks[1]->GetReason(), 1);
    EXPECT_EQ(blocks[1]->GetBlockDate(), EncodeDate(2026, 11, 18));
    EXPECT_EQ(blocks[1]->GetVendorId(), 101);
    EXPECT_EQ(blocks[1]->GetOrderNumber(), "AB/D-03");
    // Checked for null before it is dereferenced; a block without a price returns nullptr, as the
    // atlas does below.
    ASSERT_NE(blocks[1]->GetPrice(), nullptr);
    EXPECT_EQ(blocks[1]->GetPrice()->GetValue(), TDecimalAmount::Parse("19.90"));
    EXPECT_EQ(blocks[1]->GetPrice()->GetCurrencyCode(), "EUR");
    EXPECT_EQ(blocks[2]->GetPrice(), nullptr);

    // No block in a range: the validator's message in a Messages window, and nothing.
    EXPECT_FALSE(manager->Search(true));
    // The same manager held five blocks a moment ago, so this also shows that a search without a
    // result drops the earlier list.
    EXPECT_TRUE(manager->GetBlocks().empty());
    EXPECT_EQ(Messages().size(), 1u);
}

// Deletes one block twice: the first time succeeds with warnings, the second finds nothing to
// delete.
TEST_F(ParticipantBlocksLoopbackTest, ADeletionListsTheServersWarningsBeforeItsSuccess)
{
    // The success box comes while the warnings are on show.
    Strings shownWithTheBox;
    // The answer has to be prepared before the call, because the box opens and is answered inside
    // DeleteBlock.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Participant block has been deleted.");
    TQelParticipantBlock(&Connection()).DeleteBlock(9005);
    shownWithTheBox = Messages();
    Responder().VerifyAndClear();
    ASSERT_EQ(shownWithTheBox.size(), 3u);
    EXPECT_NE(shownWithTheBox[0].find("Order AB/100 keeps its other lines"), std::string::npos) << shownWithTheBox[0];
    EXPECT_NE(shownWithTheBox[1].find("Branch Library has other blocked lines"), std::string::npos);
    EXPECT_NE(shownWithTheBox[2].find("held funds of Branch Library are released"), std::string::npos);
    // The warnings must be gone before the second deletion, or its single line would be counted
    // along with these three.
    CloseMessages();
    // A fresh search asks the server, so this proves the deletion there and not just the message
    // about it.
    EXPECT_EQ(SearchIds([](auto&) {}, false), (Ids{9001, 9002, 9003, 9004}));

    // Gone already: the server's reason, and no success.
    TQelParticipantBlock(&Connection()).DeleteBlock(9005);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("no participant block 9005"), std::string::npos) << Messages()[0];
    // VerifyAndClear keeps the record of boxes shown. A count still at 1 means that the second
    // deletion opened none.
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

// Three failures, each ending in one error box: an aborted package, a package without its part and
// a connection that is gone. The responder's record grows by one each time, which is why the
// checks below count 2 and then 3.
TEST_F(ParticipantBlocksLoopbackTest, FailedDeletionsAreReportedInABox)
{
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "A failure response was received without diagnostics.");
    TQelParticipantBlock(&Connection()).DeleteBlock(static_cast<int32_t>(server::kBlockDeleteAbortedId));
    Responder().VerifyAndClear();
    // Only the box, though the package carried a diagnostic.
    EXPECT_TRUE(Messages().empty());

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    // The cast error must be caught inside DeleteBlock and shown in the box, not passed on to the
    // caller.
    EXPECT_NO_THROW(TQelParticipantBlock(&Connection()).DeleteBlock(static_cast<int32_t>(server::kBlockDeleteNoPartId)));
    Responder().VerifyAndClear();
    ASSERT_EQ(Responder().Messages().size(), 2u);
    // Finding the prefix at position 0 is a starts-with test. What follows the prefix is the
    // exception's own wording, which the test leaves open.
    EXPECT_EQ(Responder().Messages()[1].text.rfind("Exception EInvalidCast has been raised: ", 0), 0u)
        << Responder().Messages()[1].text;

    // Another reply kind: the transport's close error once the server has gone.
    server_.reset();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    TQelParticipantBlock(&Connection()).DeleteBlock(9001);
    Responder().VerifyAndClear();
    ASSERT_EQ(Responder().Messages().size(), 3u);
    // The text names the class of the reply that came in place of the expected one.
    EXPECT_EQ(Responder().Messages()[2].text, "Receieved TXarCloseError instead of a Participant Block response");
}

// With the demo's five there are 10,005 blocks on the server, more than the search fetches in one
// window.
TEST_F(ParticipantBlocksLoopbackTest, ACountAboveTheWindowKeepsTheFetchedBlocks)
{
    AddBlocks(20000, 10000, 10000);
    const IParticipantBlocksManagerPtr manager = TParticipantBlocksManager::Create(&Connection());
    ASSERT_TRUE(manager->Search(false));
    // The search's window reaches one past 10000 (its end is inclusive):
    // the blocks are the records it fetched, in order, and no more.
    const Ids ids = BlockIds(manager->GetBlocks());
    // 10,001 records are the five demo blocks and 9,996 of the added ones, so the last id is 20000
    // + 9995 = 29995.
    ASSERT_EQ(ids.size(), 10001u);
    EXPECT_EQ(ids[4], 9005);
    EXPECT_EQ(ids[5], 20000);
    EXPECT_EQ(ids.back(), 29995);
}

// --- the window ------------------------------------------------------------------------------

class ParticipantBlocksFormTest : public ParticipantBlocksLoopbackTest {
protected:
    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value; the
    // callers stop on a null form themselves.
    TParticipantBlocksForm* Open()
    {
        TParticipantBlocksForm* form = TParticipantBlocksForm::OpenBlocks(&Connection());
        EXPECT_NE(form, nullptr);
        return form;
    }
    // Follows the tree's own order and asks it for the texts, so the result is the column as
    // shown, with the current sorting applied.
    static Strings Column(TParticipantBlocksForm& form, int column)
    {
        Strings texts;
        for (ui::TVirtualNode* node = form.ParticipantBlocksTree->GetFirst(); node;
             node = form.ParticipantBlocksTree->GetNext(node))
            texts.push_back(form.ParticipantBlocksTree->GetText(node, column));
        return texts;
    }
    static Strings ListItems(TParticipantBlocksForm& form)
    {
        Strings names;
        for (int i = 0; i < form.ParticipantsListBox->GetItems().GetCount(); ++i)
            names.push_back(form.ParticipantsListBox->GetItems().Get(i));
        return names;
    }
    // Sets both focus and selection, as a click on the row would. The row counts from 0 in the
    // present list, and a missing row fails the test.
    static void Select(TParticipantBlocksForm& form, int row)
    {
        ui::TVirtualNode* node = form.ParticipantBlocksTree->GetRoot(row);
        ASSERT_NE(node, nullptr);
        form.ParticipantBlocksTree->SetFocusedNode(node);
        form.ParticipantBlocksTree->SetSelected(node, true);
    }
    // Calls the handler itself, so the tests do not rely on SetChecked to do so. Both check box
    // handlers give the same result when run twice.
    static void Tick(ui::TCheckBox* box, bool checked)
    {
        box->SetChecked(checked);
        if (box->OnClick) box->OnClick(box);
    }
};

// Takes one window through its filters step by step; each search follows from the state the steps
// before it left.
TEST_F(ParticipantBlocksFormTest, OpensEmptyAndSearchesWithTheFiltersInUse)
{
    TParticipantBlocksForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption().rfind("Participant Blocks - QEL", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->ParticipantBlocksTree->GetRootNodeCount(), 0);
    EXPECT_EQ(ListItems(*form), (Strings{"Main Library", "Branch Library"}));
    EXPECT_FALSE(form->ParticipantsListBox->GetEnabled());
    EXPECT_FALSE(form->StartDateTimePicker->GetEnabled());
    // The second opening brings the same window.
    EXPECT_EQ(Open(), form);

    form->SearchBtnClick();
    // Without a sort column the rows come in the order of their ids. AB/100 appears twice because
    // two blocks belong to that order.
    EXPECT_EQ(Column(*form, 6), (Strings{"AB/100", "AB/D-03", "AB/D-06", "AB/C-14", "AB/100"}));
    EXPECT_EQ(Column(*form, 0),
              (Strings{"Main Library", "Branch Library", "Main Library", "Branch Library", "Branch Library"}));
    EXPECT_EQ(Column(*form, 3), (Strings{"Inactive", "Funds Depleted", "Funds Depleted", "Inactive", "Funds Depleted"}));
    EXPECT_EQ(Column(*form, 1), (Strings{"2", "3", "1", "5", "1"}));
    EXPECT_EQ(Column(*form, 4)[0], "Demo Books Ltd");

    // "Participants" ticked and nothing chosen: no participant filter.
    Tick(form->ParticipantsCheckBox, true);
    // The box by itself only opens the list for choosing.
    EXPECT_TRUE(form->ParticipantsListBox->GetEnabled());
    form->SearchBtnClick();
    EXPECT_EQ(form->ParticipantBlocksTree->GetRootNodeCount(), 5);

    // Branch Library within 15 November to 5 December (whole days).
    form->ParticipantsListBox->SetSelected(1, true);
    Tick(form->UseDateCheckBox, true);
    EXPECT_TRUE(form->StopDateTimePicker->GetEnabled());
    // The times of day, 18:00 and 06:00, must not reach the query: the limits still have to mean
    // the two whole days.
    form->StartDateTimePicker->SetDate(kNov15 + 0.75);
    form->StopDateTimePicker->SetDate(kDec5 + 0.25);
    form->SearchBtnClick();
    // Both filters now apply, which leaves 9002 and 9004.
    EXPECT_EQ(Column(*form, 6), (Strings{"AB/D-03", "AB/C-14"}));
    EXPECT_TRUE(Messages().empty());

    // Unticked and ticked again: the choice is gone.
    Tick(form->ParticipantsCheckBox, false);
    EXPECT_FALSE(form->ParticipantsListBox->GetEnabled());
    Tick(form->ParticipantsCheckBox, true);
    // The click refills the list, and the new entries start unselected.
    EXPECT_FALSE(form->ParticipantsListBox->GetSelected(1));
    Tick(form->UseDateCheckBox, false);
    EXPECT_FALSE(form->StartDateTimePicker->GetEnabled());
    form->SearchBtnClick();
    EXPECT_EQ(form->ParticipantBlocksTree->GetRootNodeCount(), 5);
}

// The added block serves both checks: its participant is not among the locations, and its price of
// 1.00 is the lowest above zero.
TEST_F(ParticipantBlocksFormTest, PricesSortAsAmountsAndAnUnknownParticipantShowsEmpty)
{
    // A block of a participant outside the institution's locations.
    AddBlocks(9100, 1, 30000);
    TParticipantBlocksForm* form = Open();
    ASSERT_NE(form, nullptr);
    form->SearchBtnClick();
    ASSERT_EQ(form->ParticipantBlocksTree->GetRootNodeCount(), 6);
    // Its id, 9100, is the highest, so it is the last row of the unsorted list.
    EXPECT_EQ(Column(*form, 0).back(), "");
    // The atlas has no price: 0 in the default currency.
    EXPECT_NE(Column(*form, 5)[2].find("0"), std::string::npos) << Column(*form, 5)[2];

    form->HeaderClick(5);
    // 0, 1.00 USD, 15.00 USD, 19.90 EUR, 24.50 USD, 32.00 USD by amount.
    EXPECT_EQ(Column(*form, 6), (Strings{"AB/D-06", "AB/100", "AB/C-14", "AB/D-03", "AB/100", "AB/100"}));
    form->HeaderClick(5);
    EXPECT_EQ(Column(*form, 6), (Strings{"AB/100", "AB/100", "AB/D-03", "AB/C-14", "AB/100", "AB/D-06"}));
    // AB/100 is the number of three rows, so the title shows that the added block is not the one
    // on top.
    EXPECT_EQ(Column(*form, 2).front(), "Sinuhe egyptilainen");
    // Another column sorts ascending; a new search keeps the order.
    form->HeaderClick(1);
    EXPECT_EQ(Column(*form, 1), (Strings{"1", "1", "1", "2", "3", "5"}));
    form->SearchBtnClick();
    // The search built new nodes, so this order comes from the sort that RunSearch repeats with
    // the remembered column.
    EXPECT_EQ(Column(*form, 1), (Strings{"1", "1", "1", "2", "3", "5"}));
}

// Covers both buttons without a selection first, then a deletion, then an order from one of the
// remaining blocks.
TEST_F(ParticipantBlocksFormTest, DeleteAndCreateOrderWorkOnTheSelectedBlock)
{
    TParticipantBlocksForm* form = Open();
    ASSERT_NE(form, nullptr);
    form->SearchBtnClick();

    // Without a selection: Delete does nothing, Create Order asks for a line.
    form->DeleteBlockBtnClick();
    // Five rows and no box: without a block the handler returns before it deletes or searches.
    EXPECT_EQ(form->ParticipantBlocksTree->GetRootNodeCount(), 5);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Please select line.");
    form->CreateOrderBtnClick();
    Responder().VerifyAndClear();
    // The message must end the handler before a request window is made.
    EXPECT_EQ(FindFormByClass("TAcqzPORequestForm"), nullptr);

    // No question: the block goes and the list is searched again.
    Select(*form, 0);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Participant block has been deleted.");
    form->DeleteBlockBtnClick();
    Responder().VerifyAndClear();
    // The first row is gone and the other four keep their order, since no header was clicked.
    EXPECT_EQ(Column(*form, 2), (Strings{"Seitseman veljesta", "Atlas of Finland", "Muumipeikko ja pyrstotahti",
                                         "Sinuhe egyptilainen"}));

    // Branch Library's five copies from AB/C-14 of vendor 1.
    Select(*form, 2);
    form->CreateOrderBtnClick();
    auto* request = dynamic_cast<TAcqzPORequestForm*>(FindFormByClass("TAcqzPORequestForm"));
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->GetVisible());
    EXPECT_EQ(request->GetCaption().rfind("Blocked Participant Request", 0), 0u) << request->GetCaption();
    // These values come from the selected block, passed on by CreateOrderBtnClick; the quantity
    // ordered arrives as the copy count.
    EXPECT_EQ(request->OrderNumberEdit->GetText(), "AB/C-14");
    EXPECT_EQ(request->ChosenVendorId(), 1);
    EXPECT_EQ(request->GetParticipantLocation(), 10001);
    EXPECT_EQ(request->GetCopyCount(), 5);
    EXPECT_TRUE(request->GetCopy());
    EXPECT_EQ(request->GetMode(), 0);
}

}  // namespace
}  // namespace halvex
