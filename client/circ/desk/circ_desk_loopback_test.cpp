// The stand-in's lending desk over loopback: its check-out and check-in
// replies become rows of the built-in views; the messages of its replies
// (fines 14002, the group offer 14045, the fine note 24028 at check-in)
// open the "Messages" window with the buttons their codes ask for; and the
// desk's parameter fixture switches general parameters 131 and 143 on.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/desk/circ_desk_test_support.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/parameter_table.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;
using desk_testing::Send;
using desk_testing::TRowRecorder;
using namespace ui::testing;

class CircDeskLoopback : public TUiTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterCirculationClasses();
        server_ = new server::testing::TTestServer();
        server_->Catalogue().Circulation().SetClock(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
        server_->Catalogue().Circulation().LoadDemo();
        items_ = server_->Catalogue().Circulation().ItemBarcodes(12);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    // A regular check-out (confirmation 0: the first try).
    static std::unique_ptr<TXarCkOutResponse> CheckOut(TConnection& connection, const std::string& patron,
                                                       const std::string& item, int confirmation = 0)
    {
        TXarCkOutRequest request(&connection);
        request.SetPatronBarcode(patron);
        request.SetItem(item);
        request.SetTransactionType(0);
        request.SetConfirmation(confirmation);
        return Send<TXarCkOutResponse>(connection, request);
    }
    // The shown buttons of the window the messages open, by name.
    std::vector<std::string> ButtonsFor(const TXarCircResponse& reply, TModalResult answer)
    {
        std::vector<std::string> names;
        Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& form) {
            for (int i = 0; i < form.GetComponentCount(); ++i)
                if (auto* button = dynamic_cast<TButton*>(form.GetComponent(i)); button && button->GetVisible())
                    names.push_back(button->GetName());
        }, answer);
        ShowCirculationMessages(nullptr, MessageRefsOf(reply), false);
        Responder().VerifyAndClear();
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TLanguageFixture language_;
    static server::testing::TTestServer* server_;
    static std::vector<std::string> items_;
};
server::testing::TTestServer* CircDeskLoopback::server_ = nullptr;
std::vector<std::string> CircDeskLoopback::items_;

TEST_F(CircDeskLoopback, TheDesksMessagesAskForTheirButtons)
{
    server::testing::TLoggedInConnection link(server_->Port(), "alice", "secret", "DEFAULT");
    TConnection& connection = link.Connection();

    // Fay Owing owes fines: Accept All / Waive is offered; cancelling drops it.
    auto owed = CheckOut(connection, "P0006", items_.at(5));
    ASSERT_NE(owed, nullptr);
    ASSERT_GT(owed->GetCount(2), 0);
    EXPECT_EQ(ButtonsFor(*owed, mrCancel),
              (std::vector<std::string>{"AcceptButton", "AcceptWaiveButton", "CancelButton"}));
    CheckOut(connection, "P0006", items_.at(5), -1);

    // An item of the loose group: the group prompt with Show Group.
    auto offer = CheckOut(connection, "P0001", items_.at(6));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(ButtonsFor(*offer, mrNo), (std::vector<std::string>{"AcceptButton", "CancelButton", "ShowGroupButton"}));

    // Ben Borrower's overdue item comes back with a fine note: Close alone.
    TXarCkInRequest in(&connection);
    in.SetText(1, items_.at(1));
    auto returned = Send<TXarCkInResponse>(connection, in);
    ASSERT_NE(returned, nullptr);
    ASSERT_GT(returned->GetCount(2), 0);
    EXPECT_GE(returned->GetMessage(0)->GetCode(), 24000);
    EXPECT_EQ(ButtonsFor(*returned, mrOk), std::vector<std::string>{"CloseButton"});
}

TEST_F(CircDeskLoopback, TheDesksRepliesBecomeRowsOfTheBuiltInViews)
{
    server::testing::TLoggedInConnection link(server_->Port(), "alice", "secret", "DEFAULT");
    TConnection& connection = link.Connection();
    // The locations, statuses and item classes the rows name, as a login fetches them.
    connection.RequestParameters(0, {2, 3, 18});
    const std::string item = items_.at(3);

    auto lent = CheckOut(connection, "P0001", item);
    ASSERT_NE(lent, nullptr);
    ASSERT_TRUE(lent->IsSuccess());

    auto checkOutRows = std::make_shared<TRowRecorder>();
    TViewGRS1CircCkOutCombiner checkOut(TViewFactory::CreateView(nullptr, 20028, ' ', ' '), &connection, checkOutRows);
    checkOut.Combine(*lent);
    const std::vector<std::string> values = checkOutRows->Values();
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], "v:" + item);
    EXPECT_EQ(values[1], "v:" + connection.GetCirculationParameters().GetCodeDescription(lent->GetField(5)));
    EXPECT_EQ(values[2], "v:" + lent->GetText(2));
    EXPECT_FALSE(lent->GetText(2).empty());
    EXPECT_EQ(values[3], "v:" + FormatDateTime("c", lent->GetDate(1)));
    EXPECT_EQ(values[4], "v:Regular");
    EXPECT_EQ(values[5], "key:" + item);

    TXarCkInRequest in(&connection);
    in.SetText(1, item);
    auto returned = Send<TXarCkInResponse>(connection, in);
    ASSERT_NE(returned, nullptr);
    ASSERT_TRUE(returned->IsSuccess());
    auto checkInRows = std::make_shared<TRowRecorder>();
    TViewGRS1CircCkInCombiner checkIn(TViewFactory::CreateView(nullptr, 20024, ' ', ' '), &connection, checkInRows);
    checkIn.Combine(*returned);
    const std::vector<std::string> row = checkInRows->Values();
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0], "a:1");
    EXPECT_EQ(row[1], "a:" + item);
    EXPECT_EQ(row[2], "a:" + FormatDateTime("ddddd tt", lent->GetDate(1)));
    EXPECT_EQ(row[3], "a:");  // returned on time: no fine
    // Home again, or on its way home: a status text either way, never a bare number.
    const int status = returned->GetStatus();

    EXPECT_EQ(row[4], status == -1 ? "a:Available"
                                   : "a:" + connection.GetCirculationParameters().GetNameForInstitution(
                                                status, connection.GetCirculationParameters().GetLocation()));
    EXPECT_NE(row[4], "a:" + std::to_string(status));
}

TEST(CircDeskParameters, TheFixtureSwitches131And143OnOverTheDemosParameters)
{
    server::TParameterTable table;
    table.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");
    ASSERT_NE(table.Find(0, 141), nullptr);
    table.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/desk-parameters.txt");
    for (int number : {131, 143}) {
        const TBERValue* value = table.Find(0, number);
        ASSERT_NE(value, nullptr) << number;
        ASSERT_EQ(value->GetChoice(), 7) << number;
        const TBERValue& first = value->GetAlternative().Items().at(0);
        EXPECT_EQ(first.GetAlternative().GetInt(), 1) << number;
    }
    // The demo's own parameters stay.
    EXPECT_NE(table.Find(0, 141), nullptr);
}

}  // namespace
}  // namespace halvex
