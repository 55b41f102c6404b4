// Linked records of the stand-in server: an entity's own record, and an
// expression and a manifestation made from a work, saved and seen in both
// trees.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "client/cat/cat_test_support.h"
#include "client/cat/linked/frbr_builder.h"
#include "client/cat/linked/linked_order.h"
#include "client/cat/linked/linked_record.h"
#include "client/cat/record_updates.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/linked_records.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// "kind:text" depth first, children indented.
void LinkedLoopbackWalk(const ILinkedEntity& entity, int depth, std::vector<std::string>& lines)
{
    // Depth 0 starts at the margin and each level adds two blanks, so a manifestation at depth 2
    // reads "    3:" and its text. The tests compare these blanks too, which pins the parentage of
    // a line and not just its text.
    lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + std::to_string(entity.GetKind()) + ":" +
                    entity.GetDisplayText());
    // The parent's line is already written, and the children follow in the order the tree holds
    // them, so the lines also check the server's order.
    for (const ILinkedEntityPtr& child : entity.GetChildren()) LinkedLoopbackWalk(*child, depth + 1, lines);
}

// Runs the client against a server of its own for each test, with a data directory that is removed
// afterwards. GoogleTest makes a new fixture object per test, so records added or deleted in one
// test do not reach the next.
class LinkedRecordLoopback : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Has to come before the first fetch: the schema table must know both linked schemas for a
        // reply to become a TLinkedBibRecord.
        RegisterLinkedRecordClasses();
        // mkdtemp writes the chosen name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/halvex-linked-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The last argument 1 replaces a value the variable may already have, so the test does not
        // use the user's own directory.
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        setenv("HALVEX_DATA_DIR", (dir_ + "/data").c_str(), 1);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        services_ = std::make_shared<cat_test::TFakeCatalogueServices>();
        SetCatalogueServices(services_);
        // Tests reach the other demo records by their distance from this id: work_ + 2 is the
        // second expression, work_ + 3 the manifestation under the first.
        work_ = server::AddDemoLinkedRecords(server_.Catalogue()).first;
    }
    void TearDown() override
    {
        // The global pointers are cleared while the fixture still lives; services_ keeps its own
        // reference until the fixture is destroyed.
        SetCatalogueServices(nullptr);
        SetSearchUI(nullptr);
        unsetenv("HALVEX_DATA_DIR");
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }
    // Fetches anew on each call, so the lines show what the server holds now. The result is empty
    // when no record is found or its tree cannot be built.
    std::vector<std::string> Tree(int64_t id, bool reverse)
    {
        TPartialPtr<TLinkedBibRecord> record = FetchLinkedRecord(alice_.Connection(), static_cast<int>(id), reverse);
        std::vector<std::string> lines;
        if (ILinkedEntityPtr root = record ? record->GetRootEntity() : nullptr) LinkedLoopbackWalk(*root, 0, lines);
        return lines;
    }

    std::string dir_;
    // Declared before alice_, whose initializer needs the port. Members are destroyed in reverse
    // order, so the client goes before its server.
    server::testing::TTestServer server_;
    server::testing::TClient alice_{server_.Port(), "alice", "secret"};
    std::shared_ptr<cat_test::TFakeCatalogueServices> services_;
    int64_t work_ = -1;
};

TEST_F(LinkedRecordLoopback, AnEntityFetchesItsOwnRecordOnceAndAgainOnRefresh)
{
    TPartialPtr<TLinkedBibRecord> record = FetchLinkedRecord(alice_.Connection(), static_cast<int>(work_), false);
    ASSERT_TRUE(record && record->GetRootEntity());
    // The second expression, whose record id is work_ + 2. Its tree element is not the full
    // record; that one is fetched by GetRecord.
    const ILinkedEntityPtr expression = record->GetRootEntity()->GetChildren().at(1);
    TMARCRec* marc = expression->GetRecord(false);
    ASSERT_NE(marc, nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(marc), std::to_string(work_ + 2));
    EXPECT_TRUE(TFRBRMARCAdapter::IsExpression(marc));
    // The same pointer again shows that the entity kept the first record and did not make another.
    EXPECT_EQ(expression->GetRecord(false), marc);
    // Many entities, many fetches: each search is let go once its record is out.
    for (int pass = 0; pass < 120; ++pass) ASSERT_NE(expression->GetRecord(true), nullptr) << pass;

    // A record gone from the server: nothing.
    TPartialPtr<TLinkedBibRecord> again = FetchLinkedRecord(alice_.Connection(), static_cast<int>(work_), false);
    // Deleted after the tree was fetched, so the tree still names the manifestation and only the
    // fetch of its full record can fail. This entity has not fetched before, so no kept record can
    // answer.
    ASSERT_TRUE(server_.Catalogue().DeleteRecord(work_ + 3));
    EXPECT_EQ(again->GetRootEntity()->GetChildren().at(0)->GetChildren().at(0)->GetRecord(false), nullptr);
    // A reverse view only for manifestations.
    EXPECT_FALSE(FetchLinkedRecord(alice_.Connection(), static_cast<int>(work_ + 2), true));
}

TEST_F(LinkedRecordLoopback, AnExpressionAndAManifestationMadeFromAWorkJoinBothTrees)
{
    TPartialPtr<TLinkedBibRecord> record = FetchLinkedRecord(alice_.Connection(), static_cast<int>(work_), false);
    ASSERT_TRUE(record && record->GetRootEntity());
    // The entity keeps this record, so the tree in "record" must stay alive as long as "work" is
    // used.
    TMARCRec* work = record->GetRootEntity()->GetRecord(false);
    ASSERT_TRUE(work && TFRBRMARCAdapter::IsWork(work));

    // Stands in for the catalogue editor and must exist before the builder runs: the new record is
    // then found in editor.record, and each save adds an id to editor.reopened.
    cat_test::TFakeCatEditor editor;
    TFRBRBuilder::CreateExpression(work, true);
    ASSERT_TRUE(editor.record);
    editor.record->FindTag(245, 0)->SetSubfield('a', 0, "Abridged text");
    // This is the name the tree shows: the expected line is "Retold - Undetermined", and the 245
    // text above does not appear in it.
    editor.record->FindTag(381, 0)->SetSubfield('a', 0, "Retold");
    SaveRecordToDatabase();
    ASSERT_EQ(editor.reopened.size(), 1u);
    const std::string expression = editor.reopened[0];
    // The editor holds the saved expression as the server stored it.
    TMARCRec* saved = editor.record.get();
    saved->SetOwner(&alice_.Connection());

    // "saved" is a bare pointer into the editor, which holds the new manifestation once this
    // returns, so it is not used after this call.
    TFRBRBuilder::CreateManifestation(saved, true);
    editor.record->FindTag(245, 0)->SetSubfield('a', 0, "Retold edition");
    SaveRecordToDatabase();
    ASSERT_EQ(editor.reopened.size(), 2u);
    const std::string manifestation = editor.reopened[1];
    // The server's validation warns of the fields the workforms left empty (no
    // message formatter here, so each names its field); both saves went through.
    EXPECT_EQ(services_->messages, (std::vector<std::string>{"041", "130", "020", "245", "250", "264", "300"}));

    // The new expression comes after the two demo ones, with its manifestation beneath it.
    const std::vector<std::string> tree = Tree(work_, false);
    EXPECT_EQ(tree, (std::vector<std::string>{"1:Vingt mille lieues sous les mers - Verne, Jules",
                                              "  2:Original text - French (France)",
                                              "    3:Vingt mille lieues sous les mers - Paris - Hetzel - 1871",
                                              "  2:Translation - eng - Abridged",
                                              "    3:Twenty thousand leagues under the sea - Large print ed. - London - "
                                              "Sampson Low - 1873",
                                              "  2:Retold - Undetermined",
                                              "    3:Retold edition"}));
    // The normal view asked for by the manifestation's id gives the whole tree from the work down,
    // not just the branch that holds it.
    EXPECT_EQ(Tree(std::stoll(manifestation), false), tree);
    // The reverse view starts at the manifestation and follows its own line up, so the other two
    // expressions are absent.
    EXPECT_EQ(Tree(std::stoll(manifestation), true),
              (std::vector<std::string>{"3:Retold edition", "  2:Retold - Undetermined",
                                        "    1:Vingt mille lieues sous les mers - Verne, Jules"}));
}

TEST_F(LinkedRecordLoopback, AReplyOfAnotherKindIsNamedAndNothingIsRefreshed)
{
    const int64_t parent = server::AddDemoLinkedRecords(server_.Catalogue()).second;
    TPartialPtr<TLinkedBibRecord> record = FetchLinkedRecord(alice_.Connection(), static_cast<int>(parent), false);
    ASSERT_TRUE(record && record->GetRootEntity());
    int refreshes = 0;
    // The hook is global and captures a local by reference, so it is cleared before the test
    // returns.
    GetLinkedOrderHooks().OrderChanged = [&] { ++refreshes; };
    // The server is gone: the connection answers with its close error.
    server_.Server().Stop();
    // Set up before ApplyOrder, which is the call that raises the dialog.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Receieved TXarCloseError instead of a child order change response");
    TLinkedRecordOrderManager manager(record->GetRootEntity(), record->GetRootEntity()->GetChildren());
    manager.ApplyOrder();
    // The failure is reported through the message and Succeeded, not by an exception. With no new
    // order stored, the views are not told to refresh either.
    EXPECT_FALSE(manager.Succeeded());
    EXPECT_EQ(refreshes, 0);
    GetLinkedOrderHooks().OrderChanged = nullptr;
}

}  // namespace
}  // namespace halvex
