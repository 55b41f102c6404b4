#pragma once
// Test support for the invoice window: the window that is open, closing
// every one at the end of a test, the stand-in's locks on invoices, an
// invoice read back by its number, and a fixture with alice logged on to a
// stand-in of its own.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_window_opener.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"

namespace halvex::invoice_form_test {

// The invoice window that is shown, nullptr when none is.
inline TAcqzInvoiceForm* ShownInvoiceWindow()
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TAcqzInvoiceForm*>(form); window && window->GetVisible()) return window;
    return nullptr;
}

// Every invoice window goes without a word to the server.
inline void CloseInvoiceWindows()
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TAcqzInvoiceForm*>(form)) {
            window->Mode = TAcqzInvoiceForm::kFinished;
            window->Close();
        }
    ui::testing::ProcessEvents();
}

inline bool AnyInvoiceLocked(server::testing::TTestServer& server)
{
    // Past every demo invoice's id (they reach the 7300s) and the new ones.
    for (int64_t id = 1; id < 20000; ++id)
        if (server.Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Invoice, id)) return true;
    return false;
}

// The stored invoice of that number (the first of them), without the lock.
inline TPartialPtr<TXarRecAcqzInvoice> StoredInvoice(TConnection& connection, const std::string& number)
{
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "DEFAULT-INVOICES", 1, 5002, number);
    search->GetSearchRequest().SetString(5, kInvoiceSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kInvoiceSyntax);
    search->Execute();
    if (search->GetResultCount() < 1) return nullptr;
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    auto* invoice = dynamic_cast<TXarRecAcqzInvoice*>(record.get());
    if (!invoice) return nullptr;
    record.release();
    return TPartialPtr<TXarRecAcqzInvoice>(invoice);
}

// The invoice window's record classes and opener, a stand-in of its own and
// alice logged on to it; every invoice window closed at the end, before the
// session goes (EndSession: what a test holds of the session).
class TInvoiceWindowTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterInvoiceRecordClasses();
        RegisterVendorRecordClasses();
        TAcqzInvoiceForm::InstallWindowOpener();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(alice_->IsInitialized());
    }
    void TearDown() override
    {
        CloseInvoiceWindows();
        SetInvoiceWindowOpener(nullptr);
        EndSession();
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    virtual void EndSession() {}
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
};

}  // namespace halvex::invoice_form_test
