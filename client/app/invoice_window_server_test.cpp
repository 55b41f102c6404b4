// The program's ways into the invoice window against the stand-in server:
// the acquisitions Invoices action opens the request window on the current
// connection, and the request window hands a new invoice to the invoice
// window; the record view's and the item window's invoice links open a
// demo invoice in its mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/app/program_server_test_support.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/shell/window_registry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using connect_test::TStandInServer;

class InvoiceWindowServerTest : public app_test::TProgramServerTest {
protected:
    void SetUp() override
    {
        app_test::TProgramServerTest::SetUp();
        port_ = server_.Start();
    }
    void TearDown() override
    {
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (auto* invoice = dynamic_cast<TAcqzInvoiceForm*>(form)) {
                invoice->Mode = TAcqzInvoiceForm::kFinished;
                ui::TComponent::Free(form);
            } else if (dynamic_cast<TAcqzInvoiceRequestForm*>(form)) {
                ui::TComponent::Free(form);
            }
        app_test::TProgramServerTest::TearDown();
    }
    template <class T>
    static T* Open()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<T*>(form); window && !window->IsReleased() && window->GetVisible())
                return window;
        return nullptr;
    }

    TStandInServer server_;
    int port_ = 0;
};

TEST_F(InvoiceWindowServerTest, TheAddActionOpensTheRequestWindowWhichOpensTheInvoiceWindow)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    const TWindowRequest* request = TAcqModule::FindRequest("AddInvoiceAction");
    ASSERT_NE(request, nullptr);
    // As the menu runs it: no connection given, the current one taken.
    OpenModuleWindow(*request);
    TAcqzInvoiceRequestForm* form = Open<TAcqzInvoiceRequestForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetConnection(), connection);
    form->InvoiceIDEdit->SetText("INV-7205");
    form->POIdEdit->SetText("5001");
    form->RequestBtnClick();
    ui::testing::ProcessEvents();
    TAcqzInvoiceForm* window = Open<TAcqzInvoiceForm>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode, TAcqzInvoiceForm::kAdd);
    EXPECT_EQ(window->Invoice->VendorId, 101);
    EXPECT_FALSE(window->DisplayedLines.empty());
}

TEST_F(InvoiceWindowServerTest, TheRecordViewAndTheItemWindowOpenADemoInvoice)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    GetItemAcquisitionsLookup().OpenInvoice(connection, 101, "INV-7001");
    ui::testing::ProcessEvents();
    TAcqzInvoiceForm* window = Open<TAcqzInvoiceForm>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode, TAcqzInvoiceForm::kView);
    EXPECT_EQ(window->InvoiceEdit->GetText(), "INV-7001");
    window->Close();
    ui::testing::ProcessEvents();

    // For update: the window releases the invoice when it closes.
    GetAcqStatusWindowService()->OpenInvoice(connection, 2, 101, "INV-7001", -1, true);
    ui::testing::ProcessEvents();
    window = Open<TAcqzInvoiceForm>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode, TAcqzInvoiceForm::kUpdate);
    window->Close();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Open<TAcqzInvoiceForm>(), nullptr);
}

}  // namespace
}  // namespace halvex
