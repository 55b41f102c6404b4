// The ISSN register's families and abbreviated titles in "ISSN List of
// Titles" against the stand-in server as iris: the "F" flag, the family
// window of a printed journal and its two editions, a family that shrank to
// one title, the 210 titles of a use-43 search against the 246 titles of
// another, and the server sort on the register's columns.

#include <gtest/gtest.h>

#include "client/acqz/issn/issn_list_of_titles_form.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/menus.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/demo_data.h"
#include "server/catalogue/issn_family.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::TVirtualNode;

// Each test gets its own server, login and recorder of window calls. Open puts the latest manager
// and list into manager_ and form_, and the helpers below read the list through RecordTree's cell
// texts, so the tests check what a user would see in the columns.
class ISSNFamilyTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("issnfamily");
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().LoadRecords(server::IssnRegisterRecords());
        server_->Catalogue().LoadRecords(server::IssnFamilyRecords());
        windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
        SetOPACWindows(windows_);
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "iris", "register", "Default");
        // A fatal failure here ends SetUp before the null connection is dereferenced below, and
        // the test body is then skipped.
        ASSERT_NE(connection_, nullptr);
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        // The list goes first, while the window recorder, the connection and the server still
        // exist: its destructor may close a record view through GetOPACWindows.
        if (form_) ui::TComponent::Free(form_);
        SetOPACWindows(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }
    // Follows the path of a real search: the manager runs it, then Load fills a new window with
    // families allowed. form_ is overwritten without being freed, so a test that opens a second
    // list frees the first one itself.
    TISSNListOfTitlesForm* Open(int use, const std::string& term)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 30, use, term);
        manager_ = TTitlesSearchManager::Create(std::move(search), false, -1);
        manager_->ShowResults(false);
        form_ = new TISSNListOfTitlesForm(&ui::Application());
        form_->Load(manager_, true);
        return form_;
    }
    // Matches on the text of column 3, so a row that has not been filled yet cannot be found; the
    // result is null when no row matches.
    TVirtualNode* RowOfISSN(TISSNListOfTitlesForm& form, const std::string& issn)
    {
        for (int i = 0; i < form.RecordTree->GetRootNodeCount(); ++i)
            if (form.RecordTree->GetText(form.RecordTree->GetRoot(i), 3) == issn) return form.RecordTree->GetRoot(i);
        return nullptr;
    }
    // Clearing comes first because the focus handler adds to the selection, and the family menu
    // looks at the first selected row. With the old title still selected, the menu could answer
    // for the wrong row.
    void Focus(TISSNListOfTitlesForm& form, TVirtualNode* node)
    {
        form.RecordTree->ClearSelection();
        form.RecordTree->SetFocusedNode(node);
    }
    std::vector<std::string> Column(TISSNListOfTitlesForm& form, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < form.RecordTree->GetRootNodeCount(); ++i)
            texts.push_back(form.RecordTree->GetText(form.RecordTree->GetRoot(i), column));
        return texts;
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TTitlesSearchManager> manager_;
    TISSNListOfTitlesForm* form_ = nullptr;
};

TEST_F(ISSNFamilyTest, TheFamilyOfAPrintedJournalOpensInAListOfItsOwn)
{
    Open(1016, "register");
    ASSERT_EQ(form_->RecordTree->GetRootNodeCount(), 9);
    // Only the title the editions name carries the flag.
    for (int i = 0; i < 9; ++i) {
        TVirtualNode* row = form_->RecordTree->GetRoot(i);
        // An unflagged title shows one blank, not an empty text, so this also proves that the row
        // has been filled.
        EXPECT_EQ(form_->RecordTree->GetText(row, 1), form_->RecordTree->GetText(row, 3) == "2002-0075" ? "F" : " ");
    }
    TVirtualNode* print = RowOfISSN(*form_, "2002-0075");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(form_->RecordTree->GetText(print, 4), "2002-0075");
    EXPECT_EQ(form_->RecordTree->GetText(print, 9), "Acta bibliothecaria nordica (Print)");
    // The cancelled ISSN-Ls below it.
    EXPECT_EQ(form_->RecordTree->GetText(print->Child(0), 4), "   2002-0990\r   2002-1997");

    Focus(*form_, RowOfISSN(*form_, "2002-0085"));
    // This edition belongs to the family but does not carry the flag itself, so the menu item
    // stays off for it.
    EXPECT_FALSE(form_->ISSNFamilyMenu->GetEnabled());
    Focus(*form_, print);
    EXPECT_TRUE(form_->ISSNFamilyMenu->GetEnabled());
    form_->ISSNFamilyMenuClick();

    TISSNListOfTitlesForm* family = form_->GetFamilyWindow();
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->RecordTree->GetRootNodeCount(), 3);
    std::vector<std::string> issns = Column(*family, 3);
    // Sorted here because the order in which the server returns a family is not part of this test.
    std::sort(issns.begin(), issns.end());
    EXPECT_EQ(issns, (std::vector<std::string>{"2002-0075", "2002-0085", "2002-0095"}));
    // Its own family item stays off, also on the flagged title.
    Focus(*family, RowOfISSN(*family, "2002-0075"));
    EXPECT_FALSE(family->ISSNFamilyMenu->GetEnabled());
    // Closing it lets the list forget it.
    ui::TComponent::Free(family);
    // The freed window calls OnWindowDestroyed from its destructor, and that sets the list's
    // pointer back to null.
    EXPECT_EQ(form_->GetFamilyWindow(), nullptr);
}

TEST_F(ISSNFamilyTest, AFamilyOfOneTitleActsAsView)
{
    Open(1016, "bibliothecaria");
    TVirtualNode* print = RowOfISSN(*form_, "2002-0075");
    ASSERT_NE(print, nullptr);
    Focus(*form_, print);
    ASSERT_TRUE(form_->ISSNFamilyMenu->GetEnabled());
    // Meanwhile the editions went from the register.
    for (const char* number : {"hxissn00008", "hxissn00009"})
        server_->Catalogue().DeleteRecord(server_->Catalogue().RecordOfControlNumber(number));
    // Emptied so that the last call recorded below can only come from the family click.
    windows_->Calls.clear();
    form_->ISSNFamilyMenuClick();
    EXPECT_EQ(form_->GetFamilyWindow(), nullptr);
    ASSERT_FALSE(windows_->Calls.empty());
    // The row is not checked, so the click ends in OpenPosition with the 1-based position: a title
    // at index 2 would give "ShowRecordView 3".
    EXPECT_EQ(windows_->Calls.back(), "ShowRecordView " + std::to_string(print->Index() + 1));
    // The manager of the family search is kept although no window was opened for it.
    EXPECT_EQ(form_->GetFamilyManager()->GetCount(), 1);
}

TEST_F(ISSNFamilyTest, AbbreviatedTitlesUnderAUse43SearchElseVaryingTitles)
{
    // The same records are found by both searches; what differs is the field the child rows take
    // their titles from. The three leading blanks belong to the expected cell text.
    const struct {
        int Use;
        const char* Term;
        std::string Print, Online;
    } cases[] = {
        {43, "acta bibl", "   Acta bibl. nord. (Print)", "   Acta bibl. nord. (Online)"},
        {1016, "bibliothecaria", "   ABN", "   ABN online"},
    };
    for (const auto& c : cases) {
        Open(c.Use, c.Term);
        ASSERT_EQ(form_->RecordTree->GetRootNodeCount(), 3) << c.Use;
        TVirtualNode* print = RowOfISSN(*form_, "2002-0075");
        TVirtualNode* online = RowOfISSN(*form_, "2002-0085");
        ASSERT_TRUE(print && online);
        EXPECT_EQ(form_->RecordTree->GetText(print->Child(0), 9), c.Print) << c.Use;
        EXPECT_EQ(form_->RecordTree->GetText(online->Child(0), 9), c.Online) << c.Use;
        // The CD-ROM edition has no 246: under use 43 its 210 makes a child row.
        TVirtualNode* disc = RowOfISSN(*form_, "2002-0095");
        EXPECT_EQ(disc->ChildCount(), c.Use == 43 ? 1 : 0) << c.Use;
        // Freed before the next Open overwrites the pointer, and set to null so that TearDown does
        // not free the last list again.
        ui::TComponent::Free(form_);
        form_ = nullptr;
    }
}

TEST_F(ISSNFamilyTest, TheServerSortsOnTheRegistersColumns)
{
    Open(1016, "register");
    // Each case names the first cell of its column after an ascending and then a descending sort.
    const struct {
        int Column;
        std::string FirstUp, FirstDown;
    } cases[] = {
        {3, "0345-0015", "2002-0095"},
        {9, "", "Acta bibliothecaria nordica (Print)"}, // the titles without 222 first
        {7, "cb", "ta"},
    };
    for (const auto& c : cases) {
        form_->HeaderClick(c.Column);
        ASSERT_TRUE(form_->GetSortAscending());
        EXPECT_EQ(Column(*form_, c.Column).front(), c.FirstUp) << c.Column;
        // The first click on a new column sorts upwards and a second click on the same column
        // turns the order. For column 3 the top row goes from "0345-0015" to "2002-0095".
        form_->HeaderClick(c.Column);
        EXPECT_EQ(Column(*form_, c.Column).front(), c.FirstDown) << c.Column;
        // A sort only reorders the result set, so all nine titles are still listed.
        EXPECT_EQ(form_->RecordTree->GetRootNodeCount(), 9);
    }
    EXPECT_TRUE(Responder().Messages().empty());
}

} // namespace
} // namespace halvex
