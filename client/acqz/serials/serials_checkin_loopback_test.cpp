// "Serials Check-In" over the real connection to the stand-in's demo serials:
// the lists, check-in and uncheck, Next with and without expected issues,
// the pull count question, the binding change that skips a Bound issue, the
// closed location in override mode, the location that is no number, and
// the sort settings that carry to the next window.
#include "client/acqz/serials/serials_checkin_form.h"

#include "client/acqz/serials/serials_issue_editors.h"
#include "client/serials/chronology_edit.h"
#include "client/serials/enumeration_edit.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/shell/connection_configuration.h"
#include "client/shell/window_registry.h"
#include "platform/ui/menus.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "components/halvex_grid.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;

class SerialsCheckInLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        server_ = std::make_unique<server::testing::TTestServer>();
        demo_ = server::AddDemoSerialCheckIn(server_->Catalogue());
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        TMARCFlag::SetCurrentConnectionSource(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TSerialsCheckInForm* Open(int64_t holdings)
    {
        auto* window = new TSerialsCheckInForm(&ui::Application());
        window->SetConnection(&session_->Connection());
        window->OpenByHoldingsId(std::to_string(holdings));
        return window;
    }
    // The stand-in keeps issue texts with 0x1F before each code and
    // without the blank after each value.
    static std::string Stored(const std::string& text)
    {
        std::string stored;
        for (char c : text) {
            if (c == ' ') continue;
            stored += c == '$' ? '\x1f' : c;
        }
        return stored;
    }
    static void SelectRows(ui::TStringTree* tree, std::initializer_list<int> rows)
    {
        tree->ClearSelection();
        for (int row : rows) tree->SetSelected(tree->GetRoot(row), true);
    }
    static int RowOf(TSerialsCheckInForm& window, bool expected, const std::string& display)
    {
        const int count = expected ? window.ExpectedCount() : window.ReceivedCount();
        for (int row = 0; row < count; ++row) {
            const std::vector<std::string> texts = expected ? window.ExpectedTexts(row) : window.ReceivedTexts(row);
            const int column = expected ? TSerialsCheckInForm::kExpectedIssue : TSerialsCheckInForm::kReceivedIssue;
            if (texts[static_cast<size_t>(column)].find(display) != std::string::npos) return row;
        }
        return -1;
    }
    std::vector<server::TSerialIssueRow> Rows(int64_t holdings)
    {
        return server::SerialIssueRows(server_->Catalogue(), holdings);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoSerialIssueHoldings demo_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(SerialsCheckInLoopbackTest, ListsShowTheIssuesThroughTheirPattern)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    ASSERT_FALSE(window->IsReleased());
    EXPECT_EQ(window->GetCaption().rfind("Serials Check-In", 0), 0u);
    EXPECT_EQ(window->ExpectedCount(), 4);
    EXPECT_EQ(window->ReceivedCount(), 8);
    EXPECT_FALSE(window->IsOverride());
    EXPECT_TRUE(window->CheckInBtn->GetVisible());
    const int claimed = RowOf(*window, true, "no. 7");
    ASSERT_GE(claimed, 0);
    EXPECT_EQ(window->ExpectedTexts(claimed)[TSerialsCheckInForm::kExpectedStatus], "Claimed");
    EXPECT_NE(RowOf(*window, true, "Anniversary supplement"), -1);
    const int bound = RowOf(*window, false, "no. 12");
    ASSERT_GE(bound, 0);
    EXPECT_EQ(window->ReceivedTexts(bound)[TSerialsCheckInForm::kReceivedBinding], "Bound");
    // The header: the holdings record through its view, without an empty first row.
    std::vector<std::pair<std::string, std::string>> header;
    for (int row = 0; row < window->HeaderGrid->GetRowLimit(); ++row) {
        TVariant label, value;
        window->HeaderGrid->GetValue(0, row, label);
        window->HeaderGrid->GetValue(1, row, value);
        std::string text = value.ToString();
        text.erase(text.find_last_not_of(' ') + 1);
        header.emplace_back(label.ToString(), text);
    }
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header.front(), (std::pair<std::string, std::string>{"Location:", "10000"}));
    EXPECT_NE(std::find(header.begin(), header.end(), std::pair<std::string, std::string>{"Call Number:", "CHECKIN 1"}),
              header.end());
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, TwoIssuesCheckedInReachThePullCountAndOneIsUnchecked)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 8"), RowOf(*window, true, "no. 9")});
    Responder().ExpectMessage(mrYes, ui::TMsgDlgType::mtInformation,
                              "There are 8 received issues with the Not Bound status.  Would you like to visit the "
                              "Received tab to select the issues that should be pulled for binding?");
    window->CheckInBtnClick();
    EXPECT_EQ(window->ExpectedCount(), 2);
    EXPECT_EQ(window->ReceivedCount(), 10);
    EXPECT_EQ(window->PageControl->GetActivePage(), window->ReceivedTab);
    for (ui::TVirtualNode* node : window->ReceivedIssueTree->GetSelectedNodes())
        EXPECT_EQ(window->ReceivedIssue(node->Index())->GetBindingStatus(), kNotBound);
    EXPECT_EQ(window->ReceivedIssueTree->GetSelectedNodes().size(), 8u);

    SelectRows(window->ReceivedIssueTree, {RowOf(*window, false, "no. 9")});
    window->UnCheckinBtnClick();
    EXPECT_EQ(window->ExpectedCount(), 3);
    EXPECT_EQ(window->ReceivedCount(), 9);
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, NextPredictsTheIssueAndSendsNothingWithoutExpectedIssues)
{
    TSerialsCheckInForm* window = Open(demo_.Quarterly);
    window->ExpectedNextBtnClick();
    EXPECT_EQ(window->ExpectedCount(), 2);
    EXPECT_NE(RowOf(*window, true, "no. 3"), -1);
    // Without expected issues: the message and nothing sent.
    SelectRows(window->ExpectedIssueTree, {0, 1});
    window->CheckInBtnClick();
    ASSERT_EQ(window->ExpectedCount(), 0);
    const size_t before = Rows(demo_.Quarterly).size();
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "You must manually add the first issue before any prediction.");
    window->ExpectedNextBtnClick();
    EXPECT_EQ(Rows(demo_.Quarterly).size(), before);
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, BoundAnsweredNoKeepsThatIssueAndTheOthersKeepTheirCopies)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    window->PageControl->SetActivePage(window->ReceivedTab);
    const int bound = RowOf(*window, false, "no. 12");
    SelectRows(window->ReceivedIssueTree, {RowOf(*window, false, "no. 1 "), bound, RowOf(*window, false, "no. 11")});
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtWarning, {});
    window->SetBindingStatus(kSentForBinding);
    int sent = 0;
    for (const server::TSerialIssueRow& row : Rows(demo_.Monthly)) {
        if (row.Binding == kSentForBinding) {
            ++sent;
            EXPECT_EQ(row.Copies, 1) << row.Data863;
        }
        if (row.Data863.find("b12") != std::string::npos) {
            EXPECT_EQ(row.Binding, kBound);
        }
        if (row.Data863.find("b11") != std::string::npos) {
            EXPECT_EQ(row.Note, "Cover torn");
        }
    }
    EXPECT_EQ(sent, 2);
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, TheClosedLocationOpensInOverrideModeAndItsChangesPass)
{
    TSerialsCheckInForm* window = Open(demo_.ClosedLocation);
    EXPECT_TRUE(window->IsOverride());
    EXPECT_TRUE(window->OverrideBtn->GetVisible());
    EXPECT_FALSE(window->CheckInBtn->GetVisible());
    EXPECT_FALSE(window->ExpectedNextBtn->GetEnabled());
    SelectRows(window->ExpectedIssueTree, {0});
    window->OverrideBtnClick();
    EXPECT_EQ(window->ReceivedCount(), 1);
    EXPECT_TRUE(Responder().Messages().empty());
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, ALocationThatIsNoNumberRefusesEveryChange)
{
    TSerialsCheckInForm* window = Open(demo_.UnknownLocation);
    EXPECT_FALSE(window->IsOverride());
    SelectRows(window->ExpectedIssueTree, {0});
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "The 852 tag, subfield b does not contain a valid location.");
    window->CheckInBtnClick();
    EXPECT_EQ(Rows(demo_.UnknownLocation).front().Status, 0);
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, SortSettingsCarryToTheNextWindow)
{
    TSerialsCheckInForm* first = Open(demo_.Monthly);
    first->SortReceived(TSerialsCheckInForm::kReceivedIssue);
    first->SortReceived(TSerialsCheckInForm::kReceivedIssue);
    const std::string top = first->ReceivedTexts(0)[TSerialsCheckInForm::kReceivedIssue];
    first->Close();
    const TSerialsCheckinRegistryInterface settings;
    EXPECT_EQ(settings.GetReceivedSortColumn(), TSerialsCheckInForm::kReceivedIssue);
    EXPECT_TRUE(settings.GetReceivedSortDescending());
    TSerialsCheckInForm* second = Open(demo_.Monthly);
    EXPECT_EQ(second->ReceivedTexts(0)[TSerialsCheckInForm::kReceivedIssue], top);
    EXPECT_NE(top.find("v. 30"), std::string::npos) << top;
    second->Close();
}

TEST_F(SerialsCheckInLoopbackTest, AddRegularSendsTheTextTheEditorBuilt)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    const size_t before = Rows(demo_.Monthly).size();
    Responder().ExpectForm("TSerialsEditRegularIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditRegularIssueForm&>(form);
        EXPECT_EQ(editor.GetCaption(), "Add Regular Expected Issue");
        editor.EnumerationFrame->LevelBox(0)->SetText("30");
        editor.EnumerationFrame->LevelBox(1)->SetText("10");
        editor.ChronologyFrame->RowBox(0)->SetText("2026");
        editor.ChronologyFrame->RowBox(1)->SetItemIndex(9);
        editor.SetExpectedDate(EncodeDate(2026, 10, 15));
        editor.OKBtnClick();
    });
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("AddRegularMenuItem")));
    const std::vector<server::TSerialIssueRow> rows = Rows(demo_.Monthly);
    ASSERT_EQ(rows.size(), before + 1);
    const server::TSerialIssueRow& added = rows.back();
    EXPECT_EQ(added.Data863, Stored("$a30 $b10 $i2026 $j10 "));
    EXPECT_EQ(added.Link, 1);
    EXPECT_FALSE(added.Special);
    EXPECT_EQ(added.Expected.substr(0, 8), "20261015");
    EXPECT_NE(RowOf(*window, true, "v. 30 no. 10"), -1);
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, AddSpecialSendsItsFreeTextAndACancelSendsNothing)
{
    TSerialsCheckInForm* window = Open(demo_.Quarterly);
    const size_t before = Rows(demo_.Quarterly).size();
    Responder().ExpectForm("TSerialsEditSpecialIssueForm", ui::mrCancel);
    window->AddSpecialIssue();
    EXPECT_EQ(Rows(demo_.Quarterly).size(), before);
    Responder().ExpectForm("TSerialsEditSpecialIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditSpecialIssueForm&>(form);
        editor.SetText("Index 2026");
        editor.OKBtnClick();
    });
    window->AddSpecialIssue();
    const std::vector<server::TSerialIssueRow> rows = Rows(demo_.Quarterly);
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_TRUE(rows.back().Special);
    EXPECT_EQ(rows.back().Data863, "Index 2026");
    EXPECT_NE(RowOf(*window, true, "Index 2026"), -1);
    window->Close();
}

TEST_F(SerialsCheckInLoopbackTest, EditingAReceivedIssueKeepsItsNoteBindingAndCopies)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    window->PageControl->SetActivePage(window->ReceivedTab);
    SelectRows(window->ReceivedIssueTree, {RowOf(*window, false, "no. 11")});
    Responder().ExpectForm("TSerialsEditRegularIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditRegularIssueForm&>(form);
        EXPECT_EQ(editor.GetCaption(), "Modify Regular Received Issue");
        EXPECT_EQ(editor.EnumerationFrame->LevelBox(1)->GetText(), "11");
        EXPECT_EQ(editor.ChronologyFrame->RowBox(0)->GetText(), "2025");
        editor.EnumerationFrame->LevelBox(1)->SetText("13");
        editor.OKBtnClick();
    });
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtWarning,
                              "A received issue was modified.  The 863/866 tag may need to be manually updated.");
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("PopupEditMenuItem")));
    bool found = false;
    for (const server::TSerialIssueRow& row : Rows(demo_.Monthly))
        if (row.Note == "Cover torn") {
            found = true;
            EXPECT_EQ(row.Data863, Stored("$a29 $b13 $i2025 $j11 "));
            EXPECT_EQ(row.Binding, 1);
            EXPECT_EQ(row.Copies, 1);
            EXPECT_EQ(row.Status, 1);
        }
    EXPECT_TRUE(found);

    // An unchanged special issue closes with Cancel: nothing is sent.
    window->PageControl->SetActivePage(window->ExpectedTab);
    const int special = RowOf(*window, true, "Anniversary supplement");
    SelectRows(window->ExpectedIssueTree, {special});
    Responder().ExpectForm("TSerialsEditSpecialIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditSpecialIssueForm&>(form);
        EXPECT_EQ(editor.GetText(), "Anniversary supplement");
        editor.OKBtnClick();
        EXPECT_EQ(editor.GetModalResult(), mrCancel);
    });
    window->EditIssue();
    EXPECT_TRUE(Responder().Messages().size() == 1u);
    window->Close();
}

// The registration office counts copies: an issue with fewer than five is
// asked about, and Cancel sends nothing at all.
TEST_F(SerialsCheckInLoopbackTest, TheRegistrationOfficeAsksAboutFewCopiesAndCancelSendsNothing)
{
    server::TSerialIssueRow few;
    few.Holdings = demo_.Monthly;
    few.Link = 1;
    few.Data863 = "$a30 $b10 $i2026 $j10 ";
    few.Expected = "20261015000000";
    few.Copies = 3;
    server::AddSerialIssue(server_->Catalogue(), few);
    server_->Catalogue().SetUser({"regina", server::test_passwords::kRegina, false, "regoffice"});
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "regina", "office");
    ASSERT_TRUE(session_->IsInitialized());
    TMARCFlag::SetCurrentConnectionSource([this] { return MakeMARCFlagConnection(&session_->Connection()); });
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    EXPECT_TRUE(window->IsRegistrationOffice());
    const int eight = RowOf(*window, true, "no. 8"), ten = RowOf(*window, true, "no. 10");
    ASSERT_GE(ten, 0);
    EXPECT_EQ(window->ExpectedTexts(ten)[4], "3");
    const auto received = [this] {
        int count = 0;
        for (const server::TSerialIssueRow& row : Rows(demo_.Monthly)) count += row.Status == 1;
        return count;
    };
    const int before = received();
    SelectRows(window->ExpectedIssueTree, {eight, ten});
    const std::string question = "Less than 5 copies have been received for this issue. Do you want to continue?";
    Responder().ExpectMessage(mrCancel, ui::TMsgDlgType::mtConfirmation, question);
    window->CheckInBtnClick();
    EXPECT_EQ(received(), before);
    SelectRows(window->ExpectedIssueTree, {eight, ten});
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtConfirmation, question);
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->CheckInBtnClick();
    EXPECT_EQ(received(), before + 2);
    window->Close();
}

// With routing shown at check-in (general parameter 187), Check-In first
// opens the selected issue's routing sheet, while the issue is still
// expected; Override does not.
TEST_F(SerialsCheckInLoopbackTest, RoutingShownAtCheckInOpensTheIssuesSheetFirst)
{
    std::vector<TWindowRequest> asked;
    std::vector<int32_t> statusWhenAsked;
    RegisterWindowFactory("TSerialsIssueRoutingForm", [&](ui::TComponent*, const TWindowRequest& request) {
        asked.push_back(request);
        for (const server::TSerialIssueRow& row : Rows(demo_.Monthly))
            if (row.Id == request.Kind) statusWhenAsked.push_back(row.Status);
        return static_cast<ui::TForm*>(nullptr);
    });
    struct TForget {
        ~TForget() { RegisterWindowFactory("TSerialsIssueRoutingForm", nullptr); }
    } forget;
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 8")});
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->CheckInBtnClick();
    EXPECT_TRUE(asked.empty()) << "routing is off without the parameter";
    window->Close();

    // The parameter is read at login.
    server_->Parameters().LoadText("0 187 tree 1", "test");
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
    ASSERT_TRUE(session_->IsInitialized());
    window = Open(demo_.Monthly);
    const int row = RowOf(*window, true, "no. 9");
    ASSERT_GE(row, 0);
    SelectRows(window->ExpectedIssueTree, {row});
    const int32_t nine = window->ExpectedIssue(row)->GetIssueId();
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->CheckInBtnClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind, nine);
    EXPECT_EQ(asked[0].Marks, (std::vector<std::string>{std::to_string(demo_.Monthly), "v. 30 no. 9   Sept. 2026"}));
    EXPECT_EQ(statusWhenAsked, std::vector<int32_t>{0});
    // Override checks in without the sheet.
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 7")});
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->OverrideBtnClick();
    EXPECT_EQ(asked.size(), 1u);
    window->Close();
}

}  // namespace
}  // namespace halvex
