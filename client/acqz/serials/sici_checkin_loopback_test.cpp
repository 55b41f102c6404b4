// "SICI Check-In" over the real connection to the stand-in's code demo
// serials: codes with levels and a year, year and month only, a SISAC
// barcode, an ISSN without a title, two titles of one ISSN, two holdings
// records of one title, no matching issue answered Yes, and a code whose
// year is no number. The issue match itself is a table of fields.
#include "client/acqz/serials/sici_checkin_form.h"

#include <gtest/gtest.h>

#include "client/acqz/serials/serials_checkin_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/xar_pdu.h"
#include "components/halvex_grid.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serials.h"
#include "server/server_test_support.h"
#include "server/serials/sici_demo.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;

// Calls SICIIssueMatches directly, with no server or window. A row such as 0361-526X(202603)12:3
// gives levels 12 and 3, year 2026 and month 03, which have to be found in $a, $b, $i and $j. With
// no levels in the code the same chronology is looked for from $a, so a field that has only $i and
// $j is not a match.
TEST(SICIIssueMatch, LevelsFromAChronologyFromI)
{
    struct TCase {
        const char* Code;
        // Two blank indicators, then subfields, each opened by the delimiter 0x1F. The literals
        // are split after \x1F where the subfield code is a, b or c, because those are hex digits
        // and would be read as part of the escape; i and j are not, so they can follow directly.
        const char* Field;
        bool Matches;
    } const cases[] = {
        {"0361-526X(202603)12:3", "  \x1F" "a12\x1F" "b3\x1Fi2026\x1Fj03", true},
        // The regular editor writes the month without its zero.
        {"0361-526X(202603)12:3", "  \x1F" "a12\x1F" "b3\x1Fi2026\x1Fj3", true},
        {"0361-526X(202603)12:4", "  \x1F" "a12\x1F" "b3\x1Fi2026\x1Fj03", false},
        {"0361-526X(202604)12:3", "  \x1F" "a12\x1F" "b3\x1Fi2026\x1Fj03", false},
        {"0066-4154(2026)45", "  \x1F" "a45\x1Fi2026", true},
        // No levels: the chronology starts at $a.
        {"0027-8424(202604)", "  \x1F" "a2026\x1F" "b04", true},
        {"0027-8424(202604)", "  \x1Fi2026\x1Fj04", false},
        // A SISAC barcode: four levels, the two empty ones against absent
        // $c and $d, the month as the number 5.
        {"0361526X9292026050769125", "  \x1F" "a12\x1F" "b5\x1Fi2026\x1Fj05", true},
        {"0361526X9292026050769125", "  \x1F" "a12\x1F" "b5\x1F" "c1\x1Fi2026\x1Fj05", false},
        // Text levels compare exactly.
        {"0028-0836(1996)v.2", "  \x1F" "aV.2\x1Fi1996", false},
    };
    for (const TCase& c : cases) {
        TSerialCodeValues code;
        // Fatal on purpose of the next step: a code that does not parse leaves nothing meaningful
        // to match, so the remaining rows are not run either.
        ASSERT_TRUE(ParseSerialCode(c.Code, code)) << c.Code;
        const auto field = TMARCTagFactory::CreateTagFromText(nullptr, 863, c.Field);
        EXPECT_EQ(SICIIssueMatches(code, *field), c.Matches) << c.Code << " / " << c.Field;
    }
}

// Runs the real window against a server in the same process. Results are read from two sides: the
// window's history and edit box, and the issue rows in the server's catalogue.
class SICICheckInLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Both registrations come before the session is opened, so the message classes are known
        // before the first reply can arrive.
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        server_ = std::make_unique<server::testing::TTestServer>();
        // Fills the catalogue before the client logs on and keeps the holdings and issue ids that
        // the tests compare against.
        demo_ = server::AddDemoSICICheckIn(server_->Catalogue());
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        window_ = new TSICICheckinForm(&ui::Application());
        window_->SetConnection(&session_->Connection());
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, and window_ is
        // then null. The windows go before the session because they were given its connection, and
        // the session goes before the server it talks to.
        if (window_) ui::TComponent::Free(window_);
        // The loop runs over a copied list, so freeing a form cannot disturb the iteration even
        // though the screen's own list changes.
        for (ui::TForm* open : OpenCheckInWindows()) ui::TComponent::Free(open);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Expectations have to be queued before this call, since it verifies and clears them at the
    // end. The tests read the outcome straight afterwards without waiting, so the whole chain from
    // search to check-in has to be finished when the click returns.
    void Scan(const std::string& code)
    {
        window_->SICICodeEdit->SetText(code);
        window_->CheckInButtonClick();
        Responder().VerifyAndClear();
    }
    // The status of the issue of that id (1 received).
    int StatusOf(int64_t holdings, int64_t issue)
    {
        for (const auto& row : server::SerialIssueRows(server_->Catalogue(), holdings))
            if (row.Id == issue) return row.Status;
        // No such issue under these holdings; kept apart from a real status so that a wrong id
        // fails the comparison with 1.
        return -1;
    }
    int ReceivedCount(int64_t holdings)
    {
        int count = 0;
        // The comparison adds 1 for a received issue and 0 for another.
        for (const auto& row : server::SerialIssueRows(server_->Catalogue(), holdings)) count += row.Status == 1;
        return count;
    }
    static std::vector<ui::TForm*> OpenCheckInWindows()
    {
        std::vector<ui::TForm*> found;
        for (int i = 0; i < ui::Screen().GetFormCount(); ++i)
            if (dynamic_cast<TSerialsCheckInForm*>(ui::Screen().GetForm(i))) found.push_back(ui::Screen().GetForm(i));
        return found;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoSICIHoldings demo_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    // Raw pointer: TearDown frees it.
    TSICICheckinForm* window_ = nullptr;
};

TEST_F(SICICheckInLoopbackTest, EachCodeChecksInItsIssueAndTheNextFollowsAtOnce)
{
    // The order matters: history rows are appended, so the checks on rows 0, 2 and 3 below refer
    // to positions in this list. The last two codes belong to the same holdings.
    const std::vector<std::pair<std::string, int64_t>> codes = {
        {"0066-4154(2026)45<1:ARS>2.0.TX;2-P", demo_.Annual},
        {"0027-8424(202604)", demo_.Chronicle},
        {"0361-526X(202603)12:3<45:SOTA>2.0.CO;2-7", demo_.Journal},
        {"0361526X9292026050769125", demo_.Journal},
    };
    const int beeps = ui::GetBeepCount();
    for (size_t i = 0; i < codes.size(); ++i) {
        // Taken anew for each code, because the fourth one starts from a count already raised by
        // the third.
        const int before = ReceivedCount(codes[i].second);
        Scan(codes[i].first);
        EXPECT_EQ(ReceivedCount(codes[i].second), before + 1) << codes[i].first;
        EXPECT_EQ(window_->HistoryCount(), static_cast<int>(i + 1)) << codes[i].first;
        EXPECT_EQ(window_->SICICodeEdit->GetText(), "") << codes[i].first;
        // One beep per issue checked in: after the third code the total is the starting count plus
        // 3.
        EXPECT_EQ(ui::GetBeepCount(), beeps + static_cast<int>(i + 1)) << codes[i].first;
    }
    // The counts above show that some issue was received; these two show that it was the right
    // one.
    EXPECT_EQ(StatusOf(demo_.Journal, demo_.JournalIssue), 1);
    EXPECT_EQ(StatusOf(demo_.Journal, demo_.SisacIssue), 1);
    EXPECT_EQ(window_->HistoryList->GetCell(0, 0), "SICI Annual Review.");
    EXPECT_NE(window_->HistoryList->GetCell(0, 1), "");
    EXPECT_EQ(window_->HistoryList->GetCell(2, 0), "SICI Journal of Serials.");
    // The issue as the holdings' pattern states it, not its raw values.
    EXPECT_EQ(window_->HistoryList->GetCell(2, 1), "v. 12 no. 3   Mar. 2026");
    EXPECT_EQ(window_->HistoryList->GetCell(3, 1), "v. 12 no. 5   May 2026");
}

TEST_F(SICICheckInLoopbackTest, AnIssnWithoutATitleIsNamedAndAddsNothing)
{
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "No Bib records found for ISSN: 9999-9999");
    Scan("9999-9999(2026)1");
    EXPECT_EQ(window_->HistoryCount(), 0);
    // The code stays in the box here, whereas a successful check-in empties it.
    EXPECT_EQ(window_->SICICodeEdit->GetText(), "9999-9999(2026)1");
}

TEST_F(SICICheckInLoopbackTest, TwoTitlesAreChosenByTheirRow)
{
    std::string shown;
    // The lambda runs while the choice is open, inside Scan, so the row texts are copied out for
    // the checks that follow.
    Responder().ExpectForm("TSICIMultipleBibsForm", [&](ui::TForm& form) {
        auto& choice = static_cast<TSICIMultipleBibsForm&>(form);
        shown = choice.RowText(0) + "|" + choice.RowText(1);
        choice.ChooseRow(1);
    });
    Scan("1050-124X(202602)7:2");
    EXPECT_NE(shown.find("SICI Shared Bulletin."), std::string::npos) << shown;
    EXPECT_NE(shown.find("(Supplement)"), std::string::npos) << shown;
    ASSERT_EQ(window_->HistoryCount(), 1);
    const std::string chosen = window_->HistoryList->GetCell(0, 0);
    // The order in which the two titles are listed is not assumed: the title in the history
    // decides which holdings should have received the issue, and the other must have none.
    const int64_t holdings = chosen.find("Supplement") != std::string::npos ? demo_.SharedSecond : demo_.SharedFirst;
    EXPECT_EQ(ReceivedCount(holdings), 1);
    EXPECT_EQ(ReceivedCount(holdings == demo_.SharedFirst ? demo_.SharedSecond : demo_.SharedFirst), 0);
    EXPECT_NE(shown.find(chosen), std::string::npos);
}

// A PDU nobody asked for, as a misrouted reply would arrive.
class TStrayReply : public TXarPDU {
public:
    // The type's name appears in both messages expected below, so renaming it means changing them
    // too.
    TStrayReply() : TXarPDU(nullptr) {}
};

TEST_F(SICICheckInLoopbackTest, AStrayReplyIsNamedByItsClassAndEndsTheTitleChoice)
{
    Responder().ExpectForm("TSICIMultipleBibsForm", [](ui::TForm& form) {
        TStrayReply stray;
        static_cast<TSICIMultipleBibsForm&>(form).DispatchAPIMessage(nullptr, stray);
    });
    // Raised while the choice is still open. The text carries the name TOPACResultSetForm, not the
    // class of the form that was sent the reply.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "TOPACResultSetForm: received an unsupported PDU class TStrayReply");
    Scan("1050-124X(202602)7:2");
    EXPECT_EQ(window_->HistoryCount(), 0);
    EXPECT_EQ(ReceivedCount(demo_.SharedFirst) + ReceivedCount(demo_.SharedSecond), 0);

    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "SICI Check-In: internal error.  A TStrayReply PDU was received.  Please report this error.");
    TStrayReply stray;
    window_->DispatchAPIMessage(nullptr, stray);
    // Needed by hand because this reply is dispatched without Scan, which would otherwise verify
    // the message.
    Responder().VerifyAndClear();
}

TEST_F(SICICheckInLoopbackTest, TwoHoldingsRecordsOfferTheChoiceAndCancelEnds)
{
    std::vector<std::string> lines;
    std::vector<std::string> brief;
    Responder().ExpectForm("TSICIMultipleHoldingsForm", [&](ui::TForm& form) {
        auto& choice = static_cast<TSICIMultipleHoldingsForm&>(form);
        // Column 0 holds the location and column 1 the copy number, which is why the lines compare
        // with "1" and "2".
        for (int i = 0; i < choice.HoldingsListBox->GetItems().GetCount(); ++i)
            lines.push_back(choice.HoldingsListBox->GetCell(i, 1));
        for (int i = 0; i < choice.HoldingsBriefGrid->GetItems().GetCount(); ++i)
            brief.push_back(choice.HoldingsBriefGrid->GetItems()[i]);
        EXPECT_EQ(choice.HoldingsListBox->GetItemIndex(), 0);
        EXPECT_NE(choice.HoldingsListBox->GetCell(0, 0), "");
    }, mrCancel);
    Scan("0031-9228(202601)79:1");
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2"}));
    // The title's lines: each label once followed by its value.
    ASSERT_FALSE(brief.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(brief.front().rfind("Title: SICI Physics Letters.", 0), 0u) << brief.front();
    for (const std::string& line : brief) EXPECT_EQ(line.find("::"), std::string::npos) << line;
    EXPECT_EQ(window_->HistoryCount(), 0);
    EXPECT_EQ(ReceivedCount(demo_.CopyOne) + ReceivedCount(demo_.CopyTwo), 0);

    // Chosen the second time: the second copy's issue is checked in.
    Responder().ExpectForm("TSICIMultipleHoldingsForm", [](ui::TForm& form) {
        auto& choice = static_cast<TSICIMultipleHoldingsForm&>(form);
        // List rows count from 0, so index 1 is the second record. The cancelled pass received
        // nothing, which lets the same code be scanned again here.
        choice.HoldingsListBox->SetItemIndex(1);
        choice.SelectButtonClick();
    });
    Scan("0031-9228(202601)79:1");
    EXPECT_EQ(ReceivedCount(demo_.CopyTwo), 1);
    EXPECT_EQ(ReceivedCount(demo_.CopyOne), 0);
}

TEST_F(SICICheckInLoopbackTest, NoMatchAnsweredYesOpensTheCheckInWindowOnThatHoldings)
{
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtError, "Issue not found.  Open Serials Check-In Window?");
    // The ISSN finds the journal, but no expected issue is volume 12 number 12 of December 2026,
    // so the question comes up. The same code serves for both answers.
    Scan("0361-526X(202612)12:12");
    EXPECT_TRUE(OpenCheckInWindows().empty());
    Responder().ExpectMessage(mrYes, ui::TMsgDlgType::mtError, "Issue not found.  Open Serials Check-In Window?");
    Scan("0361-526X(202612)12:12");
    const auto open = OpenCheckInWindows();
    ASSERT_EQ(open.size(), 1u);
    auto* checkIn = static_cast<TSerialsCheckInForm*>(open.front());
    // Nothing was checked in by this test, so the journal's three expected issues are all still
    // listed.
    EXPECT_EQ(checkIn->ExpectedCount(), 3);
    std::string header;
    // Joins the value column of the whole header, so the check does not depend on which row shows
    // the title.
    for (int row = 0; row < checkIn->HeaderGrid->GetRowLimit(); ++row) {
        TVariant value;
        checkIn->HeaderGrid->GetValue(1, row, value);
        header += value.ToString() + "\n";
    }
    EXPECT_NE(header.find("SICI Journal of Serials"), std::string::npos) << header;
    EXPECT_EQ(window_->HistoryCount(), 0);
}

TEST_F(SICICheckInLoopbackTest, AMalformedCodeSendsNothing)
{
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "Not a valid SICI or SISAC code: the year \"20X6\" is not a number");
    // The ISSN is a demo title's: a search would have come to a question.
    Scan("0361-526X(20X6)12:3");
    // The code is refused while it is being parsed, so neither the history nor the server's issues
    // change.
    EXPECT_EQ(window_->HistoryCount(), 0);
    EXPECT_EQ(ReceivedCount(demo_.Journal), 0);
}

}  // namespace
}  // namespace halvex
