// "ISSN List of Titles" against the stand-in server as the register's user
// iris: the cells of the demo serials, the subset that keeps its own copies
// through a refetch, the sort mark and the server sort, View without a
// selection, and the output items.

#include "client/acqz/issn/issn_list_of_titles_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/acqz/issn/dynamic_record_set.h"
#include "client/acqz/issn/issn_lot_output.h"
#include "client/acqz/issn/issn_titles.h"
#include "components/hint_labels.h"
#include "platform/ui/menus.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/demo_data.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;

class ISSNListOfTitlesTest : public testing::TUiTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server_->Catalogue().LoadRecords(server::IssnRegisterRecords());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("issnlist");
        windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
        SetOPACWindows(windows_);
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "iris", "register", "Default");
        ASSERT_NE(connection_, nullptr);
        // As the program does after the login: the register's MARC flags.
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        if (form_) TComponent::Free(form_);
        SetOPACWindows(nullptr);
        folders_.reset();
        TUiTest::TearDown();
    }
    // The list of the register's six demo serials.
    TISSNListOfTitlesForm* Open()
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 30, 1016, "register");
        search->SetQueryText("Keyword: register");
        manager_ = TTitlesSearchManager::Create(std::move(search), false, -1);
        // As the OPAC runs it: the register's titles ask for their own list.
        manager_->ShowResults(true);
        form_ = new TISSNListOfTitlesForm(&Application());
        form_->Load(manager_, true);
        return form_;
    }
    TVirtualNode* RowOfISSN(const std::string& issn)
    {
        for (int i = 0; i < form_->RecordTree->GetRootNodeCount(); ++i)
            if (form_->RecordTree->GetText(form_->RecordTree->GetRoot(i), 3) == issn)
                return form_->RecordTree->GetRoot(i);
        return nullptr;
    }
    void Check(TVirtualNode* node)
    {
        form_->RecordTree->SetCheckState(node, 1);
        form_->Checked(node);
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TTitlesSearchManager> manager_;
    TISSNListOfTitlesForm* form_ = nullptr;
};

TEST_F(ISSNListOfTitlesTest, ShowsEachSerialsRegisterData)
{
    Open();
    EXPECT_EQ(windows_->Calls.front(), "ShowISSNListOfTitles");
    EXPECT_EQ(form_->GetCaption().rfind("ISSN List of Titles", 0), 0u);
    EXPECT_EQ(form_->TermLabel->GetCaption(), "Keyword: register");
    ASSERT_EQ(form_->RecordTree->GetRootNodeCount(), 6);
    EXPECT_EQ(form_->PositionLabel->GetCaption(), "Titles 1 - 6 / 6");
    EXPECT_EQ(form_->GetSortColumn(), 4);
    const struct {
        const char* Issn;
        std::vector<std::string> Cells;  // columns 2 and 4 to 8
    } cases[] = {
        {"2000-0055", {"cnd", "", "SE", "SE", "cr", "1998-9999"}},
        {"1241-0045", {"can", "", "FR", "FR", "ta", "1998-2020"}},
        {"1051-0065", {"leg", "", "_0", "US", "cb", "1998-9999"}},
    };
    for (const auto& c : cases) {
        TVirtualNode* row = RowOfISSN(c.Issn);
        ASSERT_NE(row, nullptr) << c.Issn;
        std::vector<std::string> cells = {form_->RecordTree->GetText(row, 2)};
        for (int column = 4; column <= 8; ++column) cells.push_back(form_->RecordTree->GetText(row, column));
        EXPECT_EQ(cells, c.Cells) << c.Issn;
        EXPECT_EQ(row->ChildCount(), 0) << "no further titles, no cancelled ISSN-L";
    }
}

TEST_F(ISSNListOfTitlesTest, TheSubsetKeepsItsCopiesThroughARefetchAndAnUncheck)
{
    Open();
    TVirtualNode* first = RowOfISSN("0345-0015");
    TVirtualNode* second = RowOfISSN("1240-0025");
    ASSERT_TRUE(first && second);
    // As brief records arrive: the check fetches the title in full first.
    manager_->ClearRecords();
    manager_->FetchRange(1, 6);
    Check(first);
    Check(second);
    ASSERT_NE(form_->GetSubset(), nullptr);
    EXPECT_EQ(form_->GetSubset()->GetCount(), 2);
    EXPECT_TRUE(manager_->GetRecord(first->Index() + 1)->GetFullRecord());
    // The search lets go of its records; the subset's stay.
    manager_->ClearRecords();
    ASSERT_NE(form_->GetSubset()->GoTo(1), nullptr);
    EXPECT_EQ(TISSNTitleCells::Of(*form_->GetSubset()->GoTo(1)->GetMARCRecord()).ISSN, "1240-0025");
    form_->RecordTree->SetCheckState(first, 0);
    form_->Checked(first);
    ASSERT_EQ(form_->GetSubset()->GetCount(), 1);
    EXPECT_EQ(TISSNTitleCells::Of(*form_->GetSubset()->GoTo(0)->GetMARCRecord()).ISSN, "1240-0025");
    form_->UncheckAllButtonClick();
    EXPECT_TRUE(form_->GetSubset()->IsEmpty());
    EXPECT_EQ(form_->RecordTree->GetCheckState(second), 0);
}

TEST_F(ISSNListOfTitlesTest, HeadersMoveTheSortMarkAndSortOnTheServer)
{
    Open();
    Check(RowOfISSN("0345-0015"));
    // "F": the mark moves, the subset goes, nothing is sent.
    form_->HeaderClick(1);
    EXPECT_EQ(form_->GetSortColumn(), 1);
    EXPECT_EQ(form_->GetSubset(), nullptr);
    // "Dates" three times: up, down, up, each sorted by the server (use 30)
    // and the list read again.
    std::vector<bool> directions;
    for (int i = 0; i < 3; ++i) {
        form_->HeaderClick(8);
        directions.push_back(form_->GetSortAscending());
        EXPECT_EQ(form_->RecordTree->GetRootNodeCount(), 6);
    }
    EXPECT_EQ(directions, (std::vector<bool>{true, false, true}));
}

TEST_F(ISSNListOfTitlesTest, ViewWithNothingSelectedOpensTheFirstTitleOrTheSubset)
{
    Open();
    form_->RecordTree->ClearSelection();
    form_->ViewButtonClick();
    EXPECT_EQ(windows_->Calls.back(), "ShowRecordView 1");
    TVirtualNode* row = RowOfISSN("1050-0035");
    form_->RecordTree->ClearSelection();
    form_->RecordTree->SetSelected(row, true);
    form_->ViewButtonClick();
    EXPECT_EQ(windows_->Calls.back(), "ShowRecordView " + std::to_string(row->Index() + 1));
}

TEST_F(ISSNListOfTitlesTest, ACheckedTitleIsDrawnChecked)
{
    Open();
    form_->Show();
    testing::ProcessEvents();
    // Two titles without further titles: one checked, one not.
    TVirtualNode* checked = RowOfISSN("2000-0055");
    TVirtualNode* unchecked = RowOfISSN("1240-0025");
    ASSERT_NE(checked, nullptr);
    ASSERT_NE(unchecked, nullptr);
    Check(checked);
    testing::ProcessEvents();
    const TBitmap shot = form_->Snapshot();
    // The check column of each row on the window, compared line by line
    // (the tree's frame and header shift both rows alike).
    const TPoint origin = form_->ScreenToClient(form_->RecordTree->ClientToScreen(TPoint{0, 0}));
    const TRect a = form_->RecordTree->GetDisplayRect(checked, 0);
    const TRect b = form_->RecordTree->GetDisplayRect(unchecked, 0);
    ASSERT_EQ(a.Right - a.Left, b.Right - b.Left);
    ASSERT_LE(origin.Y + std::max(a.Bottom, b.Bottom), shot.GetHeight());
    int differing = 0;
    for (int dy = 0; dy < a.Bottom - a.Top; ++dy)
        for (int x = origin.X + a.Left; x < std::min(origin.X + a.Right + 2, shot.GetWidth()); ++x)
            differing += shot.GetPixel(x, origin.Y + a.Top + dy) != shot.GetPixel(x, origin.Y + b.Top + dy);
    // The check mark itself shows, not only the edge of a box cut off.
    EXPECT_GE(differing, 20);
}

TEST_F(ISSNListOfTitlesTest, TheOutputItemsHandOverTheListOrRefuseAnEmptySubset)
{
    output_test::TRecordOutputScope output;
    Open();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please add records to the subset and try again.");
    form_->PrintSubsetMenuItem->Click();
    EXPECT_TRUE(output->Calls.empty());
    form_->SaveMenu->Click();
    Check(RowOfISSN("2000-0055"));
    form_->EmailSubsetMenuItem->Click();
    ASSERT_EQ(output->Kinds(), (std::vector<std::string>{"save", "email"}));
    EXPECT_EQ(output->Calls[0].Class, "TExportISSNLOTData");
    EXPECT_EQ(output->Calls[0].Heading, "ISSN Bibliographic Records from Keyword: register");
    EXPECT_EQ(output->Calls[1].Class, "TExportISSNLOTSubsetData");
}

}  // namespace
}  // namespace halvex
