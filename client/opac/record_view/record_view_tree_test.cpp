// The linked-record tree of "View Record" and the record changes made from
// it, over the stand-in server on loopback: a manifestation shows its work's
// group, the reverse view, the demo's gap rows, a child level added and
// removed, nodes kept expanded over a reload, masking and its refusal, the
// XML round trip with a scripted outside editor, the XML deletion, ISBN
// prefixes, and the enabling of the tree commands.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "client/cat/catalogue_services.h"
#include "client/cat/record_files.h"
#include "client/cat/editor/archive_test_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/xml_edit_utils.h"
#include "client/cat/editor/xml_warning_form.h"
#include "client/cat/linked/linked_record.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/record_view/gap_node_finder.h"
#include "client/opac/record_view/record_view_loopback_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/cat_updates.h"
#include "server/iso_record.h"
#include "server/catalogue/linked_records.h"
#include "server/record_locks.h"
#include "server/catalogue/record_masking.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using namespace ui::testing;

// Counts the records the view hands to the MARC editor.
class TTreeTestCatalogueServices : public ICatalogueServices {
public:
    // Notes the control number instead of opening an editor, so a test can tell how often the MARC
    // editor was asked for.
    void OpenRecordWithEditorManager(TMARCRec& record) override { Opened.push_back(TMARCGeneralAdapter::GetControlNumber(&record)); }
    std::vector<std::string> Opened;
};

// What the editor manager was asked to make.
class TTreeTestEditorManager : public TEditorManager {
public:
    void CreateSiblingRecord(TMARCRec&) override { ++Siblings; }
    // Keeps the number handed over by the view, which is one more than the count of existing
    // children.
    void CreateChildRecord(TMARCRec&, int level) override { ChildNumbers.push_back(level); }
    int Siblings = 0;
    std::vector<int> ChildNumbers;
};

// Runs the real window against a server whose demo records are shared by the tests of a suite. A
// test that changes one of them has to put it back or work on a record of its own.
class RecordViewTreeTest : public opac_test::TRecordViewLoopbackTest {
protected:
    // GoogleTest runs this once for each suite, and the XML suite below inherits it, so that suite
    // starts the server again and gets its own ids.
    static void SetUpTestSuite()
    {
        StartServer(false);
        server::TCatalogue& catalogue = server_->Catalogue();
        std::tie(work_, collected_) = server::AddDemoLinkedRecords(catalogue);
        std::tie(sharedGaps_, separateGaps_) = server::AddDemoGapRecords(catalogue);
        masked_ = server::AddDemoMaskedTitle(catalogue);
    }
    void SetUp() override
    {
        TRecordViewLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        RegisterLinkedRecordClasses();
        SetOPACWindows(nullptr);
        services_ = std::make_shared<TTreeTestCatalogueServices>();
        SetCatalogueServices(services_);
        editors_ = std::make_shared<TTreeTestEditorManager>();
        SetEditorManager(editors_);
    }
    void TearDown() override
    {
        // The window goes first, while the services it was given are still registered. They are
        // taken down after the message windows.
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        // MessageWindows returns a copy of the list, so freeing the windows does not disturb the
        // loop although it changes the application's components.
        for (TMsgDispForm* window : MessageWindows()) ui::TComponent::Free(window);
        SetEditorManager(nullptr);
        SetCatalogueServices(nullptr);
        TRecordViewLoopbackTest::TearDown();
    }

    // Gives the id of the record in the tabs, which need not be that of the selected row: a gap
    // row leaves the tabs alone. The answer is -1 when no record is shown.
    static int64_t Shown(TOPACRecordViewForm* form)
    {
        TMARCRec* record = form->GetCurrentMARCRecord();
        return record ? std::stoll(TMARCGeneralAdapter::GetControlNumber(record)) : -1;
    }
    // The window's string tree as lines: two blanks a level, "[gap]" or the
    // entity id, "+" for an expanded node.
    static std::string TreeLines(TOPACRecordViewForm* form)
    {
        std::string out;
        ui::TStringTree* tree = form->LinkedBibStringTree;
        for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
            int level = 0;
            // The depth is counted by walking up the parents, so a node under the top has one
            // parent and is indented by two blanks.
            for (ui::TVirtualNode* up = node->Parent; up; up = up->Parent) ++level;
            TLinkedTreeNode* linked = TOPACRecordViewForm::LinkedNodeOf(node);
            out += std::string(static_cast<size_t>(level) * 2, ' ');
            out += !linked ? "?" : linked->Data.IsGap ? "[gap]" : std::to_string(linked->EntityId());
            if (tree->GetExpanded(node)) out += "+";
            out += '\n';
        }
        return out;
    }
    // Gap rows are passed over because they report their parent's id; a test that wants one goes
    // through the Parent of a real node.
    static ui::TVirtualNode* NodeOf(TOPACRecordViewForm* form, int64_t id)
    {
        ui::TStringTree* tree = form->LinkedBibStringTree;
        for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
            if (TLinkedTreeNode* linked = TOPACRecordViewForm::LinkedNodeOf(node);
                linked && !linked->Data.IsGap && linked->EntityId() == id)
                return node;
        return nullptr;
    }
    // Selects as a click would: the selection is what the commands read, and the focus is what
    // makes the tabs follow. A failed ASSERT leaves this helper, not the calling test.
    static void Select(TOPACRecordViewForm* form, int64_t id)
    {
        ui::TVirtualNode* node = NodeOf(form, id);
        ASSERT_NE(node, nullptr) << id;
        form->LinkedBibStringTree->ClearSelection();
        form->LinkedBibStringTree->SetSelected(node, true);
        form->LinkedBibStringTree->SetFocusedNode(node);
    }
    static std::vector<TMsgDispForm*> MessageWindows()
    {
        std::vector<TMsgDispForm*> windows;
        // Message windows are found among the application's components, so a test needs no pointer
        // from the code that opened them.
        for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
            if (auto* form = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i))) windows.push_back(form);
        return windows;
    }
    static std::string AllMessages()
    {
        std::string text;
        for (TMsgDispForm* window : MessageWindows())
            for (const std::string& line : window->GetMessages()) text += line + "\n";
        return text;
    }
    // Asks the server's lock table directly, so locks of other sessions count as well.
    bool Locked(int64_t id) { return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id); }
    std::optional<server::TIsoRecord> Stored(int64_t id) { return server::ParseIso(server_->Catalogue().GetRecord(id)); }

    // Inline statics because the records are made once for the suite, while GoogleTest builds a
    // new fixture object for each test.
    static inline int64_t work_ = 0, collected_ = 0, sharedGaps_ = 0, separateGaps_ = 0, masked_ = 0;
    std::shared_ptr<TTreeTestCatalogueServices> services_;
    std::shared_ptr<TTreeTestEditorManager> editors_;
};

TEST_F(RecordViewTreeTest, AManifestationShowsItsWorksGroupAndTheReverseView)
{
    server::TCatalogue& catalogue = server_->Catalogue();
    // The children come in their order under the work: the French expression first, the English
    // one second.
    const std::vector<int64_t> expressions = server::ChildrenOf(catalogue, work_);
    ASSERT_EQ(expressions.size(), 2u);
    const int64_t english = expressions[1];
    // at() throws if the expression has no manifestation, so broken demo data ends the test
    // instead of reading past the vector.
    const int64_t manifestation = server::ChildrenOf(catalogue, english).at(0);

    TOPACRecordViewForm* form = Open(manifestation);
    EXPECT_TRUE(form->TreePanelShown());
    EXPECT_FALSE(form->GetReverseFRBR());
    // The work on top, the shown manifestation's node revealed and selected.
    ui::TVirtualNode* top = form->LinkedBibStringTree->GetFirst();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(TOPACRecordViewForm::LinkedNodeOf(top)->EntityId(), work_);
    // The work, its two expressions and one manifestation under each make five, and the rows must
    // agree with the linked tree behind them.
    EXPECT_EQ(form->LinkedBibStringTree->GetTotalCount(), 5);
    EXPECT_EQ(form->GetLinkedTree().Count(), 5);
    EXPECT_EQ(TOPACRecordViewForm::LinkedNodeOf(form->SelectedLinkedNode())->EntityId(), manifestation);
    // The English expression is open because it lies above the shown manifestation; loading opens
    // the ancestors of the selected node.
    EXPECT_TRUE(form->LinkedBibStringTree->GetExpanded(NodeOf(form, english)));
    EXPECT_EQ(Shown(form), manifestation);
    EXPECT_NE(form->LinkedBibStringTree->GetText(top, 0).find("Verne"), std::string::npos);
    EXPECT_TRUE(form->VisiblePages()[rvpMARC]);

    // A node opened by the user is open again after a reload.
    const int64_t french = expressions[0];
    // The French branch does not lead to the shown record and so starts closed. That makes it the
    // right one to show that the open state comes from the user and not from loading.
    EXPECT_FALSE(form->LinkedBibStringTree->GetExpanded(NodeOf(form, french)));
    form->LinkedBibStringTree->SetExpanded(NodeOf(form, french), true);
    form->RefreshLinkedTree();
    EXPECT_TRUE(form->LinkedBibStringTree->GetExpanded(NodeOf(form, french)));
    EXPECT_EQ(Shown(form), manifestation);

    // Reverse: the manifestation on top with its whole subtree open.
    form->UpdateTreeActions();
    ASSERT_TRUE(form->ShowReverseFRBRAction->GetEnabled());
    EXPECT_FALSE(form->ShowNormalFRBRAction->GetEnabled());
    form->ShowReverseFRBRAction->Execute();
    EXPECT_TRUE(form->GetReverseFRBR());
    // The reverse tree is a single chain from manifestation to expression to work. The work has no
    // plus sign because it has no children in this direction.
    EXPECT_EQ(TreeLines(form), std::to_string(manifestation) + "+\n  " + std::to_string(english) + "+\n    " +
                                   std::to_string(work_) + "\n");
    EXPECT_EQ(Shown(form), manifestation);

    // Selecting the work shows it (the tabs follow) and offers the normal view.
    Select(form, work_);
    EXPECT_EQ(Shown(form), work_);
    form->UpdateTreeActions();
    EXPECT_TRUE(form->ShowNormalFRBRAction->GetEnabled());
    EXPECT_FALSE(form->ShowReverseFRBRAction->GetEnabled());
    // The normal view is loaded from the work, now the current record, so the work is both the top
    // row and the record shown afterwards.
    form->ShowNormalFRBRAction->Execute();
    EXPECT_FALSE(form->GetReverseFRBR());
    EXPECT_EQ(TOPACRecordViewForm::LinkedNodeOf(form->LinkedBibStringTree->GetFirst())->EntityId(), work_);
    EXPECT_EQ(Shown(form), work_);
}

TEST_F(RecordViewTreeTest, TheDemoParentsShowTheirGapRows)
{
    // In the layouts a gap row stands for a skipped level. In the first, children 2 and 3 share
    // one gap row and child 5 lies under two, so it is at level 2. In the second, children 2, 4
    // and 5 have a gap row each.
    const struct {
        int64_t Parent;
        const char* Layout;
    } cases[] = {
        {sharedGaps_, "P\n  1\n  [gap]\n    2\n    3\n  4\n  [gap]\n    [gap]\n      5\n"},
        {separateGaps_, "P\n  1\n  [gap]\n    2\n  3\n  [gap]\n    4\n  [gap]\n    5\n"},
    };
    for (const auto& c : cases) {
        // Opening the first child is enough, because the search returns the whole group with the
        // parent on top.
        TOPACRecordViewForm* form = Open(c.Parent + 1);
        // Children are numbered after their parent: "P" is the parent, n its n-th child.
        const std::string layout = DescribeLinkedTree(form->GetLinkedTree());
        std::string expected;
        std::istringstream lines(c.Layout);
        // Puts real ids into the layout and keeps the indentation: with a parent id of 40, the
        // line "    2" becomes "    42" and "P" becomes "40".
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find_first_not_of(' ');
            const std::string token = line.substr(at);
            expected += line.substr(0, at) +
                        (token == "P"       ? std::to_string(c.Parent)
                         : token == "[gap]" ? token
                                            : std::to_string(c.Parent + std::stoi(token))) +
                        "\n";
        }
        EXPECT_EQ(layout, expected) << c.Parent;
        // The string tree holds the same nodes; a gap row shows nothing.
        EXPECT_EQ(form->LinkedBibStringTree->GetTotalCount(), form->GetLinkedTree().Count());
        // In both layouts the second row under the parent is a gap row.
        ui::TVirtualNode* gap = form->LinkedBibStringTree->GetFirst()->Child(1);
        ASSERT_TRUE(TOPACRecordViewForm::LinkedNodeOf(gap)->Data.IsGap);
        EXPECT_EQ(form->LinkedBibStringTree->GetText(gap, 0), "");
        const int64_t before = Shown(form);
        // Showing a gap row has to leave the tabs on the record that was there before.
        form->ShowLinkedNode(gap, false);
        EXPECT_EQ(Shown(form), before);
        // Freed so that the second parent gets a new window, with no open nodes remembered from
        // the first.
        ui::TComponent::Free(form);
    }
}

// Changes the depth of a child through the real commands and checks both the server and the
// reloaded tree.
TEST_F(RecordViewTreeTest, AChildLevelIsAddedAndRemovedAndExpandedNodesStayOpen)
{
    const int64_t first = separateGaps_ + 1;
    TOPACRecordViewForm* form = Open(first);
    Select(form, first);
    form->UpdateTreeActions();
    EXPECT_TRUE(form->AddChildLevelAction->GetEnabled());
    // The first child starts at level 0, where there is no level to take away.
    EXPECT_FALSE(form->RemoveChildLevelAction->GetEnabled());
    // The gap row of child 2 open before the change.
    ui::TVirtualNode* gap = NodeOf(form, separateGaps_ + 2)->Parent;
    form->LinkedBibStringTree->SetExpanded(gap, true);

    form->AddChildLevelAction->Execute();
    EXPECT_EQ(server::ChildLevel(server_->Catalogue(), first), 1);
    // The node is looked up again because the command reloaded the tree and the earlier row
    // pointers are no longer valid.
    ui::TVirtualNode* moved = NodeOf(form, first);
    ASSERT_NE(moved, nullptr);
    // At level 1 the child has a gap row above it, where the parent itself was before.
    EXPECT_TRUE(TOPACRecordViewForm::LinkedNodeOf(moved->Parent)->Data.IsGap);
    EXPECT_EQ(Shown(form), first);
    // Gap rows carry their parent's id: the one opened before is open again.
    EXPECT_TRUE(form->LinkedBibStringTree->GetExpanded(NodeOf(form, separateGaps_ + 2)->Parent));

    Select(form, first);
    form->UpdateTreeActions();
    ASSERT_TRUE(form->RemoveChildLevelAction->GetEnabled());
    form->RemoveChildLevelAction->Execute();
    // The level is back at 0, which also leaves the shared demo record as the test of the command
    // states expects it.
    EXPECT_EQ(server::ChildLevel(server_->Catalogue(), first), 0);
    EXPECT_FALSE(TOPACRecordViewForm::LinkedNodeOf(NodeOf(form, first)->Parent)->Data.IsGap);
}

TEST_F(RecordViewTreeTest, TheTreeCommandsAreEnabledByNodeAndRecord)
{
    server::TCatalogue& catalogue = server_->Catalogue();
    const int64_t english = server::ChildrenOf(catalogue, work_).at(1);
    const int64_t manifestation = server::ChildrenOf(catalogue, english).at(0);
    // A case names the record to open and the node to select, which differ when a command depends
    // on the node, followed by the expected state of the five commands.
    struct TCase {
        int64_t Open, Select;
        bool Insert, Create, AddLevel, RemoveLevel, ChangeOrder;
    };
    const TCase cases[] = {
        // The parent on top: no sibling to insert, no level to change.
        {collected_ + 1, collected_, false, true, false, false, false},
        // A child of depth 1 among four.
        {collected_ + 1, collected_ + 1, true, true, true, true, true},
        // The second demo parent's child of depth 0.
        {separateGaps_ + 1, separateGaps_ + 1, true, true, true, false, true},
        // FRBR records: no child records, no levels; an only child has no order.
        {manifestation, manifestation, false, false, false, false, false},
        {manifestation, work_, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        TOPACRecordViewForm* form = Open(c.Open);
        Select(form, c.Select);
        // Brings the states up to date for the node just selected.
        form->UpdateTreeActions();
        // Adds the two ids to failure messages, as the same five checks run for all the cases.
        SCOPED_TRACE(std::to_string(c.Open) + " / " + std::to_string(c.Select));
        EXPECT_EQ(form->InsertChildRecordAction->GetEnabled(), c.Insert);
        EXPECT_EQ(form->CreateChildRecordAction->GetEnabled(), c.Create);
        EXPECT_EQ(form->AddChildLevelAction->GetEnabled(), c.AddLevel);
        EXPECT_EQ(form->RemoveChildLevelAction->GetEnabled(), c.RemoveLevel);
        EXPECT_EQ(form->ChangeOrderAction->GetEnabled(), c.ChangeOrder);
        // A fresh window for each case, so that neither selection nor open nodes carry over.
        ui::TComponent::Free(form);
    }
    // Create Child Record under a parent with four children makes number 5;
    // Insert Child Record goes to the editor manager.
    TOPACRecordViewForm* form = Open(collected_);
    Select(form, collected_);
    // The selected parent has four children, so the number handed over is 4 + 1 = 5.
    form->CreateChildRecordAction->Execute();
    // Inserting needs a node with a parent, so the selection moves from the top to the second
    // child first.
    Select(form, collected_ + 2);
    form->UpdateTreeActions();
    form->InsertChildRecordAction->Execute();
    EXPECT_EQ(editors_->ChildNumbers, std::vector<int>{5});
    EXPECT_EQ(editors_->Siblings, 1);
}

TEST_F(RecordViewTreeTest, ARecordWithoutAGroupHidesTheTree)
{
    // A record with a group is opened first so that there is a visible tree to hide.
    TOPACRecordViewForm* form = Open(collected_);
    EXPECT_TRUE(form->TreePanelShown());
    const int height = form->GetHeight();
    // The masked demo title belongs to no group.
    Open(masked_);
    // The same form pointer is checked again: opening the next record reuses the shared window.
    EXPECT_FALSE(form->TreePanelShown());
    EXPECT_EQ(form->LinkedBibStringTree->GetTotalCount(), 0);
    // The window gives back the height of the panel when the tree is hidden.
    EXPECT_LT(form->GetHeight(), height);
    EXPECT_EQ(Shown(form), masked_);
}

// ---------------------------------------------------------------------------
// Record changes

TEST_F(RecordViewTreeTest, MaskingIsStoredAndARefusalPutsTheBoxBack)
{
    // The demo title is masked at the start, so the first click takes the mask off.
    TOPACRecordViewForm* form = Open(masked_);
    ASSERT_TRUE(form->MaskedCheckBox->GetVisible());
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
    Click(form->MaskedCheckBox);
    EXPECT_FALSE(form->MaskedCheckBox->GetChecked());
    // The change has to arrive in the server's data and in the record held by the window.
    EXPECT_FALSE(server_->Catalogue().GetCopies(masked_).Masked);
    EXPECT_FALSE(dynamic_cast<IOPACRecord*>(form->GetCurrentObject())->IsMasked());

    // Bob holds the record's lock: the change is refused and nothing moves.
    opac_test::TOPACSession bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob.IsInitialized());
    // Bob fetches the same record by its id over his own connection. The attribute added below has
    // to be on the term before Execute, and the assertion after it makes sure that the lock is
    // really held before the refusal is tested.
    auto lock = TAPISearch::CreateTermSearch(SearchConnectionOf(bob.Connection()), "", 1, 12101,
                                             std::to_string(masked_));
    lock->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    lock->Execute();
    ASSERT_TRUE(Locked(masked_));
    // This click asks to mask the title again. The refusal returns the box to unchecked, in step
    // with the server and the record, which both stay unmasked.
    Click(form->MaskedCheckBox);
    EXPECT_FALSE(form->MaskedCheckBox->GetChecked());
    EXPECT_FALSE(server_->Catalogue().GetCopies(masked_).Masked);
    EXPECT_FALSE(dynamic_cast<IOPACRecord*>(form->GetCurrentObject())->IsMasked());
    // The message names the holder of the lock, so the clerk knows whom to ask.
    EXPECT_NE(AllMessages().find("locked by bob"), std::string::npos) << AllMessages();
}

// Works on a newly stored title with XML beside its MARC record, one for each test, so edits and
// deletions do not reach other tests.
class RecordViewXMLTest : public RecordViewTreeTest {
protected:
    void SetUp() override
    {
        RecordViewTreeTest::SetUp();
        // The record is stored first because its XML has to carry the id the server hands out.
        id_ = server_->Catalogue().StoreRecord(-1, archive_test::ArchiveTitleIso(-1, "Before"));
        server::KeepRecordXml(server_->Catalogue(), id_, archive_test::ArchiveMarcXml(id_, "Before"));
    }
    // Makes a shell script the outside editor. The script gets the XML file as $1, and D names the
    // test's folder, where script and test signal each other through marker files.
    void UseEditor(const std::string& body)
    {
        const std::string path = config_->Path().string() + "/editor.sh";
        // The unnamed stream is closed at the end of the statement, so the script is complete on
        // disk before it is made executable and started.
        std::ofstream(path) << "#!/bin/sh\nexec >/dev/null 2>&1\nD='" << config_->Path().string() << "'\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        TCatalogingRegistryInterface().SetXMLEditor(path);
    }
    std::string Marker(const std::string& name) { return config_->Path().string() + "/" + name; }
    // Opens the title and starts an edit, checking that the editor and the timer run and that the
    // server holds the lock.
    TOPACRecordViewForm* StartEdit()
    {
        TOPACRecordViewForm* form = Open(id_);
        EXPECT_TRUE(form->VisiblePages()[rvpXML]);
        EXPECT_TRUE(std::filesystem::exists(form->GetXMLFileName()));
        // The XML tab has to be active: from another tab EditRecord goes to the MARC editor
        // instead, by way of the warning.
        form->RecordViewPage->SetActivePage(form->XMLTabSheet);
        form->EditRecord();
        EXPECT_TRUE(form->XMLEditRunning());
        EXPECT_TRUE(form->XMLEditTimer->GetEnabled());
        EXPECT_TRUE(Locked(id_));
        return form;
    }
    std::string StoredTitle() { return Stored(id_)->Subfield("245", 'a'); }
    int64_t id_ = 0;
};

TEST_F(RecordViewXMLTest, AnEditedFileIsSentOnceAndTheChangedRecordComesBack)
{
    // The editor writes the new XML and then creates the marker, so the marker means the file is
    // complete. It goes on running until "quit" appears, or until the folder is gone, so that it
    // does not outlive the test.
    UseEditor("printf '%s' '" + archive_test::ArchiveMarcXml(id_, "After") + "' > \"$1\"\ntouch \"$D/saved\"\n"
              "while [ -d \"$D\" ] && [ ! -e \"$D/quit\" ]; do sleep 0.05; done");
    TOPACRecordViewForm* form = StartEdit();
    ASSERT_TRUE(archive_test::FileAppearsWithin(Marker("saved"), 60));
    const std::string file = TXMLEditUtils::TempXMLFolder();
    // Time is moved on by hand to let the edit timer run. By the second step the file has been
    // sent, although the editor is still open.
    AdvanceTime(1000);
    AdvanceTime(1000);
    EXPECT_EQ(StoredTitle(), "After");
    // The lock ends with the accepted update and does not wait for the editor to close.
    EXPECT_FALSE(Locked(id_));
    EXPECT_FALSE(form->XMLEditRunning());
    EXPECT_FALSE(form->XMLEditTimer->GetEnabled());
    EXPECT_FALSE(form->GetAwaitingUpdate());
    // Only the shown record's own file is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file)) files += entry.is_regular_file();
    EXPECT_LE(files, 1);
    // The window shows the record as it came back.
    TOPACRecordViewForm* shown = TOPACRecordViewForm::Shared();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(dynamic_cast<IOPACRecord*>(shown->GetCurrentObject())->GetXMLText().find("After"), std::string::npos)
        << dynamic_cast<IOPACRecord*>(shown->GetCurrentObject())->GetXMLText() << " shown " << Shown(shown) << " id "
        << id_ ;
    // The editor is still running and its file has not changed since, so further ticks must leave
    // the stored title alone.
    AdvanceTime(3000);
    EXPECT_EQ(StoredTitle(), "After");
}

TEST_F(RecordViewXMLTest, AnEditorClosedUntouchedOnlyGivesTheLockUp)
{
    // This editor leaves its file alone and waits to be told to quit.
    UseEditor("touch \"$D/started\"\nwhile [ -d \"$D\" ] && [ ! -e \"$D/quit\" ]; do sleep 0.05; done");
    TOPACRecordViewForm* form = StartEdit();
    ASSERT_TRUE(archive_test::FileAppearsWithin(Marker("started"), 60));
    // A tick with the editor open and the file unchanged keeps the lock.
    AdvanceTime(1000);
    EXPECT_TRUE(Locked(id_));
    // Creating the marker file is the signal for the script to end.
    std::ofstream(Marker("quit")) << "\n";
    // The editor ends; the next ticks see it gone.
    for (int tick = 0; tick < 600 && form->XMLEditRunning(); ++tick) {
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        AdvanceTime(1000);
    }
    EXPECT_FALSE(form->XMLEditRunning());
    EXPECT_FALSE(Locked(id_));
    // With nothing saved, the stored record must be as it was.
    EXPECT_EQ(StoredTitle(), "Before");
}

TEST_F(RecordViewXMLTest, EditOutsideTheXMLTabAsksOrRefuses)
{
    TCatalogingRegistryInterface settings;
    // The setting is written explicitly so that the question is certain to be asked.
    settings.SetSkipMARCEditWithXMLWarning(false);
    TOPACRecordViewForm* form = Open(id_);
    form->RecordViewPage->SetActivePage(form->MARCSheet);
    // No: nothing opens.
    Responder().ExpectForm("TMARCEditWithXMLWarningForm", ui::mrNo);
    form->EditRecord();
    Responder().VerifyAndClear();
    EXPECT_TRUE(services_->Opened.empty());
    // Yes opens the record in the MARC editor.
    Responder().ExpectForm("TMARCEditWithXMLWarningForm", ui::mrYes);
    form->EditRecord();
    Responder().VerifyAndClear();
    EXPECT_EQ(services_->Opened.size(), 1u);
    // The setting skips the question.
    settings.SetSkipMARCEditWithXMLWarning(true);
    // No form is expected here; the second opened record shows that the edit went straight
    // through.
    form->EditRecord();
    EXPECT_EQ(services_->Opened.size(), 2u);

    // The clerk may not edit MARC beside XML: refused, and the setting cleared.
    ui::TComponent::Free(form);
    opac_test::TOPACSession bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob.IsInitialized());
    // Opened over Bob's connection, so his permissions decide.
    form = Open(id_, &bob.Connection());
    form->RecordViewPage->SetActivePage(form->MARCSheet);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Sorry, you do not have permission to edit a MARC bibliographic record when XML is "
                              "present.");
    form->EditRecord();
    Responder().VerifyAndClear();
    // Still two, so the refused edit did not reach the MARC editor.
    EXPECT_EQ(services_->Opened.size(), 2u);
    EXPECT_FALSE(settings.GetSkipMARCEditWithXMLWarning());
    // The window uses Bob's connection and has to go before his session ends with this scope.
    ui::TComponent::Free(form);
}

TEST_F(RecordViewXMLTest, DeletingTheXMLKeepsTheRecordAndADeclinedDeletionTakesNoLaterReply)
{
    // Makes sure that the deletion asks first, as both halves of the test answer that question.
    TCatalogingRegistryInterface().SetShowDeleteWarnings(true);
    TOPACRecordViewForm* form = Open(id_);
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, "");
    form->DeleteXMLFromDatabase();
    Responder().VerifyAndClear();
    // A declined deletion must not leave the window waiting for an update result, or the next
    // reply would be taken for one.
    EXPECT_FALSE(form->GetAwaitingUpdate());
    EXPECT_TRUE(server::FindRecordXml(server_->Catalogue(), id_).has_value());
    // An unrelated reply afterwards is no update result.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    TXarPDU stray(connection_);
    // With no update awaited, the reply has to be reported as an internal error.
    form->HandleServerMessage(stray);
    Responder().VerifyAndClear();
    ASSERT_EQ(Responder().Messages().size(), 2u);
    // The first message was the confirmation, so the error is the second. Searching backwards from
    // position 0 tests whether the text starts with the phrase.
    EXPECT_EQ(Responder().Messages()[1].text.rfind("Record View: internal error.  A ", 0), 0u);
    ProcessEvents();

    form = Open(id_);
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, "");
    form->DeleteXMLFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_FALSE(server::FindRecordXml(server_->Catalogue(), id_).has_value());
    // Deleting the XML leaves the MARC record in place, with its title unchanged.
    EXPECT_TRUE(server_->Catalogue().HasRecord(id_));
    EXPECT_EQ(StoredTitle(), "Before");
    // The record came back without its XML tab.
    ASSERT_NE(TOPACRecordViewForm::Shared(), nullptr);
    EXPECT_FALSE(TOPACRecordViewForm::Shared()->VisiblePages()[rvpXML]);
}

// Two prefixes must end up as two 920 fields of the stored record, and the window must have
// nothing pending afterwards.
TEST_F(RecordViewXMLTest, TwoISBNPrefixesReplaceTheRecord)
{
    TOPACRecordViewForm* form = Open(id_);
    form->AddPrefixes({"978-91-7000", "978-91-7001"});
    const std::optional<server::TIsoRecord> record = Stored(id_);
    ASSERT_TRUE(record.has_value());
    std::vector<std::string> prefixes;
    for (const server::TIsoField& field : record->Fields)
        if (field.Tag == "920") prefixes.push_back(field.Data);
    ASSERT_EQ(prefixes.size(), 2u);
    // Each line in $a, dated today in $y.
    const std::string today = TodayText();
    // The literal is split on purpose: a hex escape takes in all the hex digits that follow, so
    // "\x1fa978" in one piece would swallow the subfield code and the first digits. The "y" two
    // lines down is no hex digit and needs no split.
    EXPECT_NE(prefixes[0].find("\x1f" "a978-91-7000"), std::string::npos) << prefixes[0];
    EXPECT_NE(prefixes[1].find("\x1f" "a978-91-7001"), std::string::npos) << prefixes[1];
    for (const std::string& prefix : prefixes) EXPECT_NE(prefix.find("\x1fy" + today), std::string::npos) << prefix;
    // By now the whole change has run its course: the lock is given up, and neither an update
    // result nor a new fetch of the record is still awaited.
    EXPECT_FALSE(Locked(id_));
    EXPECT_FALSE(form->GetAwaitingUpdate());
    EXPECT_FALSE(form->GetAwaitingRefetch());
}

}  // namespace
}  // namespace halvex
