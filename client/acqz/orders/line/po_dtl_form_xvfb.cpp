// The order line window and "Line Quantity" on a real X server (run under
// xvfb-run) over the stand-in's order desk: a screenshot of each page of the
// line window and of the prompt; by keyboard alone, from the order window's
// grid into the line window at "Unit Price:", a price and 3 copies, the cost
// split 60/40 over two accounts and saved, the order window then showing
// the new total with "&Save"; and 2 typed into the prompt. The volume and
// location pages: a screenshot of each; on the volume page from "Set"
// (where a multi-volume line opens): Space, Tab to the price and 90, Tab to
// From 3 and To 5, Tab to Apply and Enter, three volumes at 30.00 each;
// on the Locations page, a copy added at another address and location.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/general_data_module.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The program's line window behind the recording links.
class TLineWindowLinks : public order_test::TRecordingOrderWindowLinks {
public:
    // Records the call through the base class first, then opens the real line window. The base
    // class's own result is dropped, and what the order window gets back is whether the real
    // window was opened.
    bool OpenLine(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                  const TOrderLineWindowContext& context) override
    {
        TRecordingOrderWindowLinks::OpenLine(connection, line, order, context);
        return TAcqzPO_DtlForm::OpenForOrderWindow(connection, line, order, context);
    }
};

// Sets up one server, login and set of shared objects per test. A test opens the line window
// either directly through OpenLine, which fills order_ and line_, or from an order window kept in
// header_. The two aliases below name the same class, but TEST_F takes the suite name from the
// alias, so screenshots and keyboard runs can be filtered apart.
class AcqzPODtlXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the server, the folders and the shared objects, so the need for a display
        // is settled before anything is started.
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A key script that never reaches its window could leave a modal loop running. After 180
        // seconds SIGALRM ends the process by its default action. SetUp runs for each test, so
        // each gets a new 180 seconds.
        alarm(180);
        folders_.emplace("po-dtl-xvfb");
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        // The handler is in place before the login below, which goes through it. The login also
        // needs the server's port, so server_ has to be filled by then.
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        connection_->RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
        // The program's money formats, from the server as program start loads them.
        bool loaded = false;
        TGeneralDataModule::LoadCurrencyFormats(currencies_, loaded);
        // Hands out a plain pointer to a fixture member. TearDown takes it back before the fixture
        // is destroyed, as otherwise the shared pointer would dangle into the next test.
        InstallSharedCurrencyController(&currencies_);
        links_ = std::make_shared<TLineWindowLinks>();
        SetOrderWindowLinks(links_);
    }
    // Undoes SetUp from the outside in: windows first, then the shared pointers they may use, then
    // the connection, and the server and folders last.
    void TearDown() override
    {
        // Still set when the test left the window open or stopped at a failed ASSERT. A window
        // that closed itself has already cleared line_ through OnClosed, so it is not freed twice.
        if (line_) ui::TComponent::Free(line_);
        if (header_) ui::TComponent::Free(header_);
        // Runs what is still queued after the windows are gone, while the links, the currency
        // formats and the connection are still in place.
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        InstallSharedCurrencyController(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        // Cancelled as the last step, so that a hang during the teardown is ended too.
        alarm(0);
    }
    // Opens the first line of the given order directly, without an order window. Returns nullptr
    // when the order can't be fetched or the window refuses the line, so callers ASSERT on the
    // result. In the second case line_ stays set and TearDown frees the window.
    TAcqzPO_DtlForm* OpenLine(int64_t orderId, int mode)
    {
        // Kept in the fixture and not in a local, because the window is given references into this
        // order and stays open after this method returns.
        order_ = po_hdr_test::FetchOrder(*connection_, orderId);
        EXPECT_NE(order_, nullptr);
        if (!order_) return nullptr;
        line_ = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
        line_->SetConnection(connection_);
        line_->OnClosed = [this] { line_ = nullptr; };
        if (!line_->OpenLine(order_->GetLines()->GetDetail(0), *order_, false, mode)) return nullptr;
        return line_;
    }
    // Checks that the form has really been drawn and writes the picture under the screenshot
    // directory. Both checks are EXPECTs that print the file name, so one bad page is reported and
    // the remaining pages are still shot.
    void Shoot(ui::TForm& form, const std::string& name)
    {
        // Lets pending paint and layout events run first. A snapshot taken right after a page
        // change could still show the old page or a blank one.
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name)) << name;
    }

    // Optional, like the server below, so that it is created in SetUp and not along with the
    // fixture, and can be released at a chosen point in TearDown.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TCurrencyController currencies_{nullptr};
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TLineWindowLinks> links_;
    // Stays empty in the tests that start from the order window, since there the fetched order is
    // handed straight to the header form.
    TPartialPtr<TXarRecAcqzPO> order_;
    TAcqzPO_DtlForm* line_ = nullptr;
    TAcqzPO_HdrForm* header_ = nullptr;
};

using AcqzPODtlScreenshot = AcqzPODtlXvfb;
using AcqzPODtlKeyboard = AcqzPODtlXvfb;

TEST_F(AcqzPODtlScreenshot, EachPageOfASerialLine)
{
    TAcqzPO_DtlForm* form = OpenLine(5013, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    Shoot(*form, "po_dtl_header.png");
    form->LineItemPageControl->SetActivePage(form->AccountSheet);
    Shoot(*form, "po_dtl_accounts.png");
    form->LineItemPageControl->SetActivePage(form->EnrichedSheet);
    // The change handler is called directly after the page is set from code, as for the Locations
    // page further down. The other pages are shot without it.
    form->LineItemPageControlChange();
    Shoot(*form, "po_dtl_enriched.png");
    form->LineItemPageControl->SetActivePage(form->EnumerationSheet);
    Shoot(*form, "po_dtl_enumeration.png");
    // This page belongs to the outer page control, while the sheets before it are pages of the
    // inner LineItemPageControl.
    form->OuterPages->SetActivePage(form->BibInfoSheet);
    Shoot(*form, "po_dtl_bibliographic.png");
}

TEST_F(AcqzPODtlScreenshot, CreditsOfAnInvoicedLine)
{
    TAcqzPO_DtlForm* form = OpenLine(5141, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    form->LineItemPageControl->SetActivePage(form->CreditsSheet);
    Shoot(*form, "po_dtl_credits.png");
}

TEST_F(AcqzPODtlScreenshot, LineQuantity)
{
    auto* form = ui::Create<TAcqLineQuantityForm>(&ui::Application());
    form->Show();
    TKeyScript script;
    // The picture is taken as a step of the script, once the prompt is up. All checks here are
    // EXPECTs, so the Free at the end is reached even when one fails.
    script.WaitForWindow("Line Quantity").Pause(300).Do([this, form] { Shoot(*form, "line_quantity.png"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(form);
}

// The line window the order window opened (nullptr when none is).
TAcqzPO_DtlForm* OpenLineWindow()
{
    // The order window creates the line window itself, so line_ is not set and the window has to
    // be looked up among the application's components. The scripts search again at each check and
    // so don't hold a pointer to a window that has closed.
    for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
        if (auto* form = dynamic_cast<TAcqzPO_DtlForm*>(ui::Application().GetComponent(i))) return form;
    return nullptr;
}

TEST_F(AcqzPODtlKeyboard, PriceCopiesAndTwoAccountsFromTheOrderWindow)
{
    header_ = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
    header_->SetConnection(connection_);
    header_->OpenOrder(po_hdr_test::FetchOrder(*connection_, 5144), pmUpdateOrder);
    TAcqzPO_HdrForm* header = header_;
    const auto lineWindow = OpenLineWindow;
    TKeyScript script;
    // The steps are only lined up here; the script is started and the window shown after the whole
    // chain is built. For that reason the conditions are lambdas that look at the windows later,
    // when their step is reached.
    script.WaitForWindow("Update Order")
        .ExpectFocus("LineItemsTree")
        .Keys("Home")
        .WaitFor("the first line focused",
                 [header] {
                     // No node may have the focus yet, hence the null check. Index 0 matters
                     // because the checks at the end read detail 0 of the order.
                     ui::TVirtualNode* node = header->LineItemsTree->GetFocusedNode();
                     return node && node->Index() == 0;
                 })
        .Keys("space")
        .WaitForWindow("Order Line Editor")
        .ExpectFocus("UnitPriceEdit")
        .Type("30")
        .WaitFor("the price typed", [lineWindow] {
            TAcqzPO_DtlForm* form = lineWindow();
            if (!form) return false;
            // Takes over the text while the edit still has the focus, so that PriceValue is
            // compared with what has been typed so far. While just "3" has arrived the condition
            // is false and the wait goes on.
            form->UnitPriceEdit->ReadText();
            return form->PriceValue() == TDecimalAmount::Parse("30");
        })
        .Keys("Tab")
        .ExpectFocus("CopiesEdit")
        .Keys("ctrl+a")
        .Type("3")
        .Keys("ctrl+Tab")
        .WaitFor("the account page",
                 [lineWindow] {
                     TAcqzPO_DtlForm* form = lineWindow();
                     return form && form->LineItemPageControl->GetActivePage() == form->AccountSheet;
                 })
        .Keys("alt+p")
        .ExpectFocus("PercentEdit")
        .Keys("ctrl+a")
        .Type("60")
        .Keys("Return")
        .Keys("alt+a")
        .WaitFor("a second account", [lineWindow] {
            // The line starts with one account, and Alt+A adds the second. Its percentage must not
            // be typed before it exists, or the 40 would land on the first account.
            TAcqzPO_DtlForm* form = lineWindow();
            return form && form->WorkingAccounts()->Count() == 2;
        })
        .ExpectFocus("AccountCombo")
        .Keys("End")
        .WaitFor("another account chosen",
                 [lineWindow] {
                     // A split over the same account twice would not test anything, so the script
                     // waits until the two ids differ before it goes on to the percentage.
                     TAcqzPO_DtlForm* form = lineWindow();
                     return form && form->WorkingAccounts()->GetAccount(1).GetAccountId() !=
                                        form->WorkingAccounts()->GetAccount(0).GetAccountId();
                 })
        .Keys("alt+p")
        .ExpectFocus("PercentEdit")
        .Keys("ctrl+a")
        .Type("40")
        .Keys("Return")
        .Keys("alt+s")
        .WaitFor("the line window closed", [lineWindow] { return lineWindow() == nullptr || !lineWindow()->GetVisible(); })
        .WaitFor("the order window back", [header] { return header->GetEnabled(); });
    // The closing waits above accept a line window that is gone as well as one that is merely
    // hidden. The order window being enabled again shows that the modal run has ended and the
    // results can be read.
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*header));
    EXPECT_TRUE(script.Finish());
    // Read from the order window's own order and not from the line window's working data, so these
    // checks cover the save as well: 3 copies at 30 give 90, split 60 and 40.
    TXarAcqzPODetail& line = header->GetOrder()->GetLines()->GetDetail(0);
    EXPECT_EQ(line.Quantity, 3);
    EXPECT_EQ(line.GetLineTotal(), TDecimalAmount::Parse("90"));
    ASSERT_EQ(line.GetAccounts()->Count(), 2);
    EXPECT_EQ(line.GetAccounts()->GetAccount(0).GetPercent(), TDecimalAmount::Parse("60"));
    EXPECT_EQ(line.GetAccounts()->GetAccount(1).GetPercent(), TDecimalAmount::Parse("40"));
    // Tree column 8 shows cell 7, one column further on. This line proves that the grid was
    // refreshed, and the next that the text itself is right. The formatter takes ten-thousandths,
    // so 90 is passed as 90 x 10000 = 900000.
    EXPECT_EQ(header->LineItemsTree->GetText(header->LineItemsTree->GetFirst(), 8), header->CellText(line, 7));
    EXPECT_EQ(header->CellText(line, 7), currencies_.FormatAmount("EUR", 900000));
    EXPECT_EQ(header->OKBtn->GetCaption(), "&Save");
    EXPECT_TRUE(header->OKBtn->GetEnabled());
}

// The required Binding of a line that lacks it, by keys: Ctrl+Tab to the
// Enriched Data page, Home, F2 opens the value list, Home, Enter.
TEST_F(AcqzPODtlKeyboard, TheBindingChosenByF2OnTheEnrichedDataPage)
{
    header_ = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
    header_->SetConnection(connection_);
    header_->OpenOrder(po_hdr_test::FetchOrder(*connection_, 5001), pmUpdateOrder);
    TAcqzPO_HdrForm* header = header_;
    const auto lineWindow = OpenLineWindow;
    // Gives nullptr when no line window is open, so the waits below can ask at any moment,
    // including before the window appears and after it closes.
    const auto tree = [lineWindow]() -> ui::TStringTree* {
        TAcqzPO_DtlForm* form = lineWindow();
        return form ? form->AcqEnrichedValuesFrame->EnrichedValuesTree : nullptr;
    };
    TKeyScript script;
    script.WaitForWindow("Update Order")
        .ExpectFocus("LineItemsTree")
        .Keys("Home")
        .Keys("space")
        .WaitForWindow("Order Line Editor")
        .ExpectFocus("UnitPriceEdit")
        // Past the accounts and the locations (several locations a line).
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .ExpectFocus("EnrichedValuesTree")
        .Keys("Home")
        .Keys("F2")
        .WaitFor("the value list open", [tree] { return tree() && tree()->IsEditing(); })
        .Keys("Home")
        .Keys("Return")
        .WaitFor("Hardback chosen", [tree] {
            // Column 1 of the first row is compared after editing has ended. While the list is
            // open, the text could be a choice not yet taken over.
            ui::TStringTree* t = tree();
            return t && !t->IsEditing() && t->GetText(t->GetFirst(), 1) == "Hardback";
        })
        .Keys("alt+s")
        .WaitFor("the line window closed", [lineWindow] { return lineWindow() == nullptr || !lineWindow()->GetVisible(); })
        .WaitFor("the order window back", [header] { return header->GetEnabled(); });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*header));
    EXPECT_TRUE(script.Finish());
    // Looks at the saved line, not at the tree. The list is missing altogether on a line without
    // enriched values, hence the ASSERT before the loop.
    const TXarAcqzEnrichedValueList* values = header->GetOrder()->GetLines()->GetDetail(0).GetFirstEnrichedValues();
    ASSERT_NE(values, nullptr);
    bool binding = false;
    // Finds the entry by its type id wherever it stands in the list. The chosen text was already
    // compared in the script, so here its presence is enough.
    for (int i = 0; i < values->Count(); ++i) binding = binding || values->GetValue(i).TypeId == 1;
    EXPECT_TRUE(binding);
}

TEST_F(AcqzPODtlKeyboard, TwoTypedIntoLineQuantity)
{
    auto* form = ui::Create<TAcqLineQuantityForm>(&ui::Application());
    TKeyScript script;
    // Nothing is selected or cleared before typing, so the test also requires that the digit is
    // not added to text already there: a leftover 1 would give 12 and fail.
    script.WaitForWindow("Line Quantity").ExpectFocus("LineQuantityEdit").Type("2").Keys("Return");
    script.Start();
    // Blocks until the prompt closes, so the script must have been started before. The quantity is
    // read before the form is freed.
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->GetQuantity(), 2);
    ui::TComponent::Free(form);
}

TEST_F(AcqzPODtlScreenshot, TheVolumeAndLocationPages)
{
    TAcqzPO_DtlForm* form = OpenLine(5241, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // No page is chosen first, so this shows the page on which the window opens for this line.
    Shoot(*form, "po_dtl_volumes.png");
    // The second OpenLine replaces both order_ and line_, so the first window must go while its
    // order is still there. Clearing line_ matters too: if the next fetch failed, OpenLine would
    // return before setting it, and TearDown would free the old window again.
    ui::TComponent::Free(line_);
    line_ = nullptr;
    form = OpenLine(5242, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    form->LineItemPageControl->SetActivePage(form->LocationsSheet);
    form->LineItemPageControlChange();
    Shoot(*form, "po_dtl_locations.png");
}

TEST_F(AcqzPODtlKeyboard, ThreeVolumesAtASetPriceFromSet)
{
    // Does the steps of OpenLine by hand, because the line's volumes have to be replaced between
    // fetching the order and opening the window.
    order_ = po_hdr_test::FetchOrder(*connection_, 5015);
    ASSERT_NE(order_, nullptr);
    // A new list already has an entry at index 0, and resetting it leaves one blank volume. The
    // line takes ownership of the list.
    auto empty = std::make_unique<TXarAcqzVolumePartList>();
    empty->GetVolumePart(0).Reset();
    order_->GetLines()->GetDetail(0).SetVolumeParts(std::move(empty));
    line_ = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
    line_->SetConnection(connection_);
    line_->OnClosed = [this] { line_ = nullptr; };
    ASSERT_TRUE(line_->OpenLine(order_->GetLines()->GetDetail(0), *order_, false, TAcqzPO_DtlForm::kUpdate));
    // A copy for the lambdas and the checks, since line_ turns to nullptr if the window closes.
    TAcqzPO_DtlForm* form = line_;
    TKeyScript script;
    // From 3 to 5 inclusive makes 5 - 3 + 1 = 3 volumes, and the set price of 90 is shared among
    // them, 30 each. Ctrl+A comes before the numbers so that they replace what the edits hold.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("SetCheckBox")
        .Keys("space")
        .WaitFor("Set checked", [form] { return form->SetCheckBox->GetChecked(); })
        .Keys("Tab")
        .ExpectFocus("VolumeUnitPriceEdit")
        .Type("90")
        .Keys("Tab")
        .ExpectFocus("FromEdit")
        .Keys("ctrl+a")
        .Type("3")
        .Keys("Tab")
        .ExpectFocus("ToEdit")
        .Keys("ctrl+a")
        .Type("5")
        .Keys("Tab")
        .ExpectFocus("ApplyBtn")
        .Keys("Return")
        .WaitFor("three volumes", [form] { return form->WorkingVolumes()->Count() == 3; });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    // An ASSERT, because the loop below indexes three entries. The window is not saved or closed
    // by the script, so the working volumes are checked and not the order.
    ASSERT_EQ(form->WorkingVolumes()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // The designations run on from the From value: "3", "4", "5".
        EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(i).VolumeDesignation, std::to_string(3 + i));
        EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(i).GetUnitPrice().GetValue(), TDecimalAmount::Parse("30"));
    }
    // The number of copies follows the number of volumes without being typed.
    EXPECT_EQ(form->CopiesEdit->GetText(), "3");
}

// A second copy at another library, by keys on the Locations page: Ctrl+Tab
// twice from "Unit Price:", Tab to "Add", Space; the new entry's address list
// opens at once: Down, Enter takes it, Enter ends the edit; Right, Enter
// opens the locations: Down, Enter, Enter; Right, Enter, 1, Enter.
TEST_F(AcqzPODtlKeyboard, ACopyAddedAtAnotherLocationOnTheLocationsPage)
{
    TAcqzPO_DtlForm* form = OpenLine(5301, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ui::TStringTree* tree = form->LineLocationTree;
    // Fetches the entry anew on each call, because adding a location may change the list while the
    // script runs. Gives nullptr while there is no entry i, which is how the script notices that
    // the new one has appeared.
    const auto entry = [form](int i) -> const TXarAcqzMultipleLocationRecord* {
        TXarAcqzMultipleLocationList* places = form->WorkingLocations();
        return places && places->Count() > i ? &places->GetLocation(i) : nullptr;
    };
    TKeyScript script;
    // Each column is opened, waited for, and closed again before Right moves on, since in an open
    // editor the arrow keys would act on the editor and not on the tree. An id of -1 means that
    // nothing has been chosen yet, so the waits end once a real address and location are set.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("UnitPriceEdit")
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .WaitFor("the Locations page", [form] { return form->LineItemPageControl->GetActivePage() == form->LocationsSheet; })
        .ExpectFocus("LineLocationTree")
        .Keys("Tab")
        .ExpectFocus("AddLocationBtn")
        .Keys("space")
        .WaitFor("the new entry's address list", [tree, entry] { return entry(1) && tree->IsEditing(); })
        .Keys("Down")
        .Keys("Return")
        .Keys("Return")
        .WaitFor("an address taken", [tree, entry] { return !tree->IsEditing() && entry(1)->ShipToId != -1; })
        .Keys("Right")
        .WaitFor("the Location column", [tree] { return tree->GetFocusedColumn() == 1; })
        .Keys("Return")
        .WaitFor("the location list", [tree] { return tree->IsEditing(); })
        .Keys("Down")
        .Keys("Return")
        .Keys("Return")
        .WaitFor("a location taken", [tree, entry] { return !tree->IsEditing() && entry(1)->LocationId != -1; })
        .Keys("Right")
        .WaitFor("the Ordered column", [tree] { return tree->GetFocusedColumn() == 2; })
        .Keys("Return")
        .WaitFor("the quantity edited", [tree] { return tree->IsEditing(); })
        .Keys("ctrl+a")
        .Type("1")
        .Keys("Return")
        .WaitFor("one copy there", [tree, entry] { return !tree->IsEditing() && entry(1)->Copies == 1; });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    // Must hold before the pointer is used below, as the script may have stopped before the entry
    // was added.
    ASSERT_NE(entry(1), nullptr);
    EXPECT_NE(entry(1)->ShipToId, -1);
    EXPECT_NE(entry(1)->LocationId, -1);
    // The copy already on the line plus the one typed for the new place. Like the checks above,
    // this reads the open window, as nothing has been saved.
    EXPECT_EQ(form->OrderTotalLabel->GetCaption(), "2");
}

}  // namespace
}  // namespace halvex
