/*
 * Runs the request windows against a test server and looks at the result from both sides, the open
 * forms and the database. TRequestDesk comes first, as RequestLogIn needs its port; the windows
 * are then opened on the connection that the login returns. OpenWindow and CountWindows find them
 * through the screen's list of forms, and ReleaseRequestWindows clears them away again. The MARC
 * record factory is one setting shared by all desks, so two desks should not be alive together.
 */
#pragma once
// What the request windows' tests share: a fresh stand-in desk with the
// demo (the request queue of four on one item, P0031 to P0034), a login
// that asks for the parameters the windows read, and reads of the server's
// tables behind the windows.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/requests/circ_new_req_dlg.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/requests.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::request_testing {

inline const TDateTime kRequestClock = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

class TRequestDesk {
public:
    TRequestDesk()
    {
        RegisterCirculationClasses();
        // The title of the wizard's header comes as a MARC record.
        RegisterOPACRecordClass();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        // The clock is set before the demo is loaded, so the load runs under the fixed time and
        // not under that of the test run.
        server_.Catalogue().Circulation().SetClock(kRequestClock);
        server_.Catalogue().Circulation().LoadDemo();
    }
    // Without this the factory would stay set after the desk is gone.
    ~TRequestDesk() { SetMARCRecordFactory(nullptr); }
    int Port() const { return server_.Port(); }
    server::TCatalogue& Catalogue() { return server_.Catalogue(); }

    std::string QueueItem()
    {
        std::string barcode;
        Catalogue().WithDatabase([&](sqlite3* db) { barcode = server::RequestQueueDemoItem(db); });
        return barcode;
    }
    std::vector<int64_t> QueueOf(const std::string& item)
    {
        std::vector<int64_t> ids;
        Catalogue().WithDatabase([&](sqlite3* db) { ids = server::RequestQueueOfItem(db, item); });
        return ids;
    }
    // One integer of a query with one bound text.
    int64_t Number(const char* sql, const std::string& bound = std::string())
    {
        // Stays -1 when the query gives no row, which keeps "no row" apart from a count of 0.
        int64_t value = -1;
        Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql);
            // An empty text is not bound at all, so queries without a placeholder can use this
            // method too.
            if (!bound.empty()) s.Bind(1, bound);
            if (s.Step()) value = s.Int(0);
        });
        return value;
    }

private:
    server::testing::TTestServer server_;
};

inline std::unique_ptr<server::testing::TLoggedInConnection> RequestLogIn(int port)
{
    auto link = std::make_unique<server::testing::TLoggedInConnection>(port, "alice", "secret", "DEFAULT");
    // 20009 is the view the wizard writes its header with, and 13 in the next call is the
    // parameter that can hide its minimum period.
    link->Connection().RequestParameters(0, {2, 3, 9, 14, 17, 18, 143, 20009});
    link->Connection().RequestParameters(2, {10, 11, 12, 13, 18});
    return link;
}

template <class T>
T* OpenWindow()
{
    // The first visible match in the screen's order wins; hidden forms are passed over, and null
    // means there is none.
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<T*>(form); window && window->GetVisible()) return window;
    return nullptr;
}

template <class T>
int CountWindows()
{
    int count = 0;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<T*>(form); window && window->GetVisible()) ++count;
    return count;
}

inline void ReleaseRequestWindows()
{
    // Release leaves the deletion to the event loop, so the list can be walked here; once the
    // events have run, pointers from OpenWindow are dead.
    for (ui::TForm* form : ui::Screen().GetForms())
        if (dynamic_cast<TCircItemReqForm*>(form) || dynamic_cast<TCircNewReqDlg*>(form)) form->Release();
    ui::testing::ProcessEvents();
}

}  // namespace halvex::request_testing
