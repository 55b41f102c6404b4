// The stand-in's lending desk over loopback: the messages of its replies
// (fines 14002, the group offer 14045, the fine note 24012 at check-in)
// open the "Messages" window with the buttons their codes ask for; and the
// desk's parameter fixture switches general parameters 131 and 143 on.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/circ_message_display.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation.h"
#include "server/client_test_support.h"
#include "server/parameter_table.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;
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
    template <class T>
    static std::unique_ptr<T> Send(TConnection& connection, TXarPDU& request)
    {
        auto reply = connection.SendRequest(request);
        auto* typed = dynamic_cast<T*>(reply.get());
        if (!typed) return nullptr;
        reply.release();
        return std::unique_ptr<T>(typed);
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
    TXarCkOutRequest fines(&connection);
    fines.SetPatronBarcode("P0006");
    fines.SetItem(items_.at(5));
    fines.SetTransactionType(0);
    auto owed = Send<TXarCkOutResponse>(connection, fines);
    ASSERT_NE(owed, nullptr);
    ASSERT_GT(owed->GetCount(2), 0);
    EXPECT_EQ(ButtonsFor(*owed, mrCancel),
              (std::vector<std::string>{"AcceptButton", "AcceptWaiveButton", "CancelButton"}));
    TXarCkOutRequest cancel(&connection);
    cancel.SetPatronBarcode("P0006");
    cancel.SetItem(items_.at(5));
    cancel.SetTransactionType(0);
    cancel.SetConfirmation(-1);
    Send<TXarCkOutResponse>(connection, cancel);

    // An item of the loose group: the group prompt with Show Group.
    TXarCkOutRequest grouped(&connection);
    grouped.SetPatronBarcode("P0001");
    grouped.SetItem(items_.at(6));
    grouped.SetTransactionType(0);
    auto offer = Send<TXarCkOutResponse>(connection, grouped);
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
