#pragma once
// What the patron information window's tests share: the stand-in's desk
// with the demo patrons (P0021 the activity patron) at 15 December 2026,
// a fresh login per test with the parameters the window reads, the
// loopback fixture (own folders, a recording receipt printer), and
// recording stand-ins for the account page and the window's other links.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/desk/circ_info_form.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/output/record_output_test_support.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::patinfo_testing {

class TRecordingAccountPage : public IPatronAccountPage {
public:
    void LoadAccountRecord(TCircPatInfoForm&, TXarRecord&, bool newest) override
    {
        Calls.push_back(std::string("account") + (newest ? " newest" : ""));
    }
    void Clear(TCircPatInfoForm&) override { Calls.push_back("clear"); }
    std::vector<std::string> Calls;
};

class TRecordingPatronInfoLinks : public IPatronInfoLinks {
public:
    void ShowItemRequests(TConnection*, const std::string& item) override { Calls.push_back("requests " + item); }
    void ShowHoldingsRequests(TConnection*, int id) override { Calls.push_back("holdings " + std::to_string(id)); }
    void ShowTransactionLog(TConnection*, const std::string& item, const std::string& patron) override
    {
        Calls.push_back("log " + item + " " + patron);
    }
    void ShowItemBookings(TConnection*, const std::string& item) override { Calls.push_back("bookings " + item); }
    void OpenPatronRouting(TConnection*, const TMARCRec&) override { Calls.push_back("routing"); }
    void PrintAddressLabel(const TMARCRec&) override { Calls.push_back("label"); }
    void ShowBibliographicRecord(TConnection*, int id) override { Calls.push_back("bib " + std::to_string(id)); }
    void ShowAuditTrail(TConnection*, const std::string& item, const std::string& patron) override
    {
        Calls.push_back("audit " + item + " " + patron);
    }
    std::vector<std::string> Calls;
};

// What the window handed to Print, Save and E-mail.
using output_test::TRecordingRecordOutput;

inline const TDateTime kPatInfoClock = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

class TPatInfoDesk {
public:
    explicit TPatInfoDesk(server::TServerOptions options = {}, TDateTime clock = kPatInfoClock) : server_(options)
    {
        RegisterCirculationClasses();
        RegisterGRS1RecordClass();
        RegisterExtendedServicesClasses();
        server_.Catalogue().Circulation().SetClock(clock);
        server_.Catalogue().Circulation().LoadDemo();
    }
    int Port() const { return server_.Port(); }
    server::TCirculation& Circulation() { return server_.Catalogue().Circulation(); }
    server::testing::TTestServer& Server() { return server_; }

private:
    server::testing::TTestServer server_;
};

// Logs in as a user and asks for what the window reads: locations,
// record states, the alternate-barcode flag and the views.
inline std::unique_ptr<server::testing::TLoggedInConnection> PatInfoLogIn(int port, const std::string& user = "alice",
                                                                          const std::string& password = "secret")
{
    auto link = std::make_unique<server::testing::TLoggedInConnection>(port, user, password, "DEFAULT");
    link->Connection().RequestParameters(0, {2, 3, 9, 14, 18, 143, 20006, 20010, 20011, 20015});
    link->Connection().RequestParameters(2, {10, 11, 12, 13, 18});
    return link;
}

inline void ReleasePatInfoWindows();

// A test against a desk of its own (TPatInfoDesk or a subclass), made
// before each test; the windows, the login and the desk go after it.
template <class TDesk = TPatInfoDesk>
class TPatInfoDeskTest : public ui::testing::TUiTest {
protected:
    explicit TPatInfoDeskTest(const char* folders) : folders_(folders) {}
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<TDesk>();
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
    }
    void TearDown() override
    {
        Responder().VerifyAndClear();
        ReleasePatInfoWindows();
        SetReceiptPrinter(nullptr);
        SetCurrentConnectionProvider(nullptr);
        link_.reset();
        desk_.reset();
        TUiTest::TearDown();
    }
    // Logs in to the desk with the window's parameters and these general ones.
    void LogIn(const std::vector<int32_t>& general = {})
    {
        link_ = PatInfoLogIn(desk_->Port());
        if (!general.empty()) link_->Connection().RequestParameters(0, general);
    }

    testing_support::TTemporaryUserFolders folders_;
    testing_support::TLanguageFixture language_;
    std::unique_ptr<TDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

inline std::vector<TCircPatInfoForm*> OpenPatInfoWindows()
{
    std::vector<TCircPatInfoForm*> windows;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TCircPatInfoForm*>(form); window && window->GetVisible())
            windows.push_back(window);
    return windows;
}

inline void ReleasePatInfoWindows()
{
    for (ui::TForm* form : ui::Screen().GetForms()) {
        if (auto* window = dynamic_cast<TCircPatInfoForm*>(form)) window->Release();
        else if (auto* info = dynamic_cast<TCircInfoForm*>(form)) info->Release();
    }
    ui::testing::ProcessEvents();
}

}  // namespace halvex::patinfo_testing
