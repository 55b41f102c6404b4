#pragma once
// What the Renew window's tests share: the stand-in's lending desk with the
// demo patrons and the renewal demo (Rolf Renewer's loans), whose check-out
// requests are written down as they arrive, and a suite on a fresh login
// per test that releases the Renew windows a test leaves.

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/circ/desk/checkout_test_support.h"
#include "client/circ/desk/circ_renew_form.h"
#include "server/circulation/renewals.h"
#include "platform/ui/std_ctrls.h"
#include "server/sql_statement.h"

namespace halvex::renew_testing {

class TRenewDesk {
public:
    TRenewDesk()
    {
        RegisterCirculationClasses();
        Circulation().SetClock(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
        Circulation().OnCheckOutRequest = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            requests_.push_back(line);
        };
        Circulation().LoadDemo();
        Demo = server::AddRenewalDemo(server_.Catalogue());
    }
    ~TRenewDesk() { Circulation().OnCheckOutRequest = nullptr; }

    int Port() const { return server_.Port(); }
    server::TCirculation& Circulation() { return server_.Catalogue().Circulation(); }
    std::vector<std::string> TakeRequests()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> taken;
        taken.swap(requests_);
        return taken;
    }
    // How often the open loan of an item was renewed (-1: not on loan).
    int Renewals(const std::string& item)
    {
        int count = -1;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement find(db, "SELECT l.renewals FROM loans l JOIN items i ON i.id = l.item"
                                        " WHERE i.barcode = ? AND l.returned_at IS NULL");
            find.Bind(1, item);
            if (find.Step()) count = static_cast<int>(find.Int(0));
        });
        return count;
    }

    // Puts the open loan of an item at a renewal count.
    void SetRenewals(const std::string& item, int renewals)
    {
        Exec("UPDATE loans SET renewals = ? WHERE returned_at IS NULL AND item = (SELECT id FROM items WHERE barcode = ?)",
             renewals, item);
    }
    // Ends the open loan of an item, as if it came back meanwhile.
    void Return(const std::string& item)
    {
        Exec("UPDATE loans SET returned_at = '20261215100000' WHERE returned_at IS NULL AND item ="
             " (SELECT id FROM items WHERE barcode = ?)",
             -1, item);
    }

    // Opens the item's last loan again.
    void Reopen(const std::string& item)
    {
        Exec("UPDATE loans SET returned_at = NULL WHERE id = (SELECT MAX(l.id) FROM loans l JOIN items i"
             " ON i.id = l.item WHERE i.barcode = ?)",
             -1, item);
    }

    server::TRenewalDemo Demo;

private:
    void Exec(const char* sql, int number, const std::string& item)
    {
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, sql);
            if (number >= 0) statement.Bind(1, number).Bind(2, item);
            else statement.Bind(1, item);
            statement.Run();
        });
    }

    server::testing::TTestServer server_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

class TRenewLoopbackTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { Desk() = std::make_unique<TRenewDesk>(); }
    static void TearDownTestSuite() { Desk().reset(); }
    void SetUp() override
    {
        TUiTest::SetUp();
        link_ = std::make_unique<server::testing::TLoggedInConnection>(Desk()->Port(), "alice", "secret", "DEFAULT");
        link_->Connection().RequestParameters(0, {2, 3, 18, 20006});
        link_->Connection().RequestParameters(2, {10, 11, 12, 13, 18, 22, 35});
        Desk()->TakeRequests();
    }
    void TearDown() override
    {
        Responder().VerifyAndClear();
        TCircRenewForm::OnGroupWindow() = nullptr;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TCircRenewForm*>(form)) window->Release();
        ui::testing::ProcessEvents();
        link_.reset();
        TUiTest::TearDown();
    }
    static std::unique_ptr<TRenewDesk>& Desk()
    {
        static std::unique_ptr<TRenewDesk> desk;
        return desk;
    }
    TConnection* Connection() { return &link_->Connection(); }
    // A session window on this test's connection.
    TCircRenewForm* Open()
    {
        TCircRenewForm* form = TCircRenewForm::ShowRenewWindow(Connection());
        ui::testing::ProcessEvents();
        return form;
    }
    static void Scan(TCircRenewForm& form, const std::string& barcode)
    {
        form.ItemNumEdit->SetText(barcode);
        form.CkOutBtnClick(nullptr);
        ui::testing::ProcessEvents();
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

}  // namespace halvex::renew_testing
