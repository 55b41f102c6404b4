// Patron Information against the stand-in in the cases that need the
// server set up on purpose: the alternate barcode with general parameter 143
// on, the record-state search held past the client's time-out (the page
// shows without a state), and the expiry warning of a card that runs out
// soon, shown once per patron however often the window is opened again.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

using namespace patinfo_testing;

class PatInfoRests : public ui::testing::TUiTest {
protected:
    void TearDown() override
    {
        Responder().VerifyAndClear();
        ReleasePatInfoWindows();
        link_.reset();
        desk_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &link_->Connection(); }

    std::unique_ptr<TPatInfoDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
    testing_support::TLanguageFixture language_;
};

TEST_F(PatInfoRests, WithParameter143TheAlternateBarcodeIsKeptForTheDesk)
{
    desk_ = std::make_unique<TPatInfoDesk>();
    desk_->Server().Parameters().LoadText("0 143 tree 1", "test");
    link_ = PatInfoLogIn(desk_->Port());
    struct TCase {
        const char* Term;
        const char* Use;
        int AccessMode;
        const char* Alternate;
    } cases[] = {{"A0001", "125", 3, "A0001"}, {"P0001", "126", 1, ""}};
    for (const TCase& c : cases) {
        TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
        form->SearchPatron(c.Term, ":PATINFO", kCircPatronInfoSyntax, c.Use);
        ASSERT_TRUE(form->GetVisible()) << c.Term;
        EXPECT_EQ(form->GetPatronBarcode(), "P0001") << c.Term;
        EXPECT_EQ(form->GetAccessMode(), c.AccessMode) << c.Term;
        EXPECT_EQ(form->GetAlternateBarcode(), c.Alternate) << c.Term;
        ReleasePatInfoWindows();
    }
}

TEST_F(PatInfoRests, AStateSearchPastTheTimeOutShowsThePageWithoutAState)
{
    desk_ = std::make_unique<TPatInfoDesk>();
    desk_->Server().Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db, "UPDATE patrons SET state = 1 WHERE barcode = 'P0021'").Run();
    });
    link_ = PatInfoLogIn(desk_->Port());
    auto activity = [&] {
        auto search = TCirculationSearch::Create(SearchConnectionOf(*Connection()), ":PATACTIV", "P0021", 126,
                                                 GRS1RecordSyntax);
        search->Execute();
        return search->GetResultCount() == 1 ? search->ExtractRecord(1) : nullptr;
    };

    // Answered in time, the state shows on every page.
    TCircPatInfoForm* answered = TCircPatInfoForm::CreateFor(Connection());
    answered->LoadActivityRecord(activity());
    EXPECT_FALSE(answered->IsStatePending());
    EXPECT_NE(answered->ActivityStateLabel->GetCaption().find("Record is in state:"), std::string::npos)
        << answered->ActivityStateLabel->GetCaption();
    ReleasePatInfoWindows();

    // Held past the time-out: the activity page shows, without a state.
    auto record = activity();
    ASSERT_NE(record, nullptr);
    const int timeout = GetReplyTimeout();
    SetReplyTimeout(300);
    desk_->Server().Server().HoldReplies();
    TCircPatInfoForm* held = TCircPatInfoForm::CreateFor(Connection());
    held->LoadActivityRecord(std::move(record));
    // The window gave up on the state's reply, which is still waiting at the server (or on its way there).
    for (int i = 0; i < 20000 && desk_->Server().Server().GetHeldReplyCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(desk_->Server().Server().GetHeldReplyCount(), 1);
    desk_->Server().Server().ReleaseReplies();
    SetReplyTimeout(timeout);
    EXPECT_TRUE(held->GetVisible());
    EXPECT_EQ(held->PatronInfoPageControl->GetActivePage(), held->ActivityTabSheet);
    EXPECT_FALSE(held->IsStatePending());
    for (ui::TLabel* label : {held->CardStateLabel, held->MARCStateLabel, held->ActivityStateLabel})
        EXPECT_EQ(label->GetCaption(), "");
    EXPECT_GT(held->ItemsTab->GetTabCount(), 1);
}

TEST_F(PatInfoRests, ACardNearItsExpiryWarnsOncePerPatron)
{
    // The desk's clock is the client's: the card runs out ten days from today.
    desk_ = std::make_unique<TPatInfoDesk>(server::TServerOptions{}, Now());
    link_ = PatInfoLogIn(desk_->Port());
    link_->Connection().RequestParameters(0, {13});
    Responder().ExpectMessage(ui::mrOk);
    TCircPatInfoForm* first = TCircPatInfoForm::CreateFor(Connection());
    first->ShowPatronRecord("P0090");
    ASSERT_TRUE(first->GetVisible());
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find(FormatDateTime("c", std::floor(Now()) + 10)), std::string::npos)
        << Responder().Messages()[0].text;
    // Refreshed, and opened again in a window that closes the first: no second warning.
    first->RefreshButtonClick(nullptr);
    TCircPatInfoForm* again = TCircPatInfoForm::CreateFor(Connection());
    again->ShowPatronActivity("P0090");
    EXPECT_TRUE(again->GetVisible());
    EXPECT_EQ(Responder().Messages().size(), 1u);
    // A patron whose card is far from its end is not warned about.
    ReleasePatInfoWindows();
    TCircPatInfoForm* other = TCircPatInfoForm::CreateFor(Connection());
    other->ShowPatronRecord("P0001");
    EXPECT_TRUE(other->GetVisible());
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

}  // namespace
}  // namespace halvex
