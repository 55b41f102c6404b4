// The tracker window over the real connection to the stand-in: the chooser,
// the pages a long list fetches, the buttons a selection sets, the job a
// button stores, and deletes with and without their questions.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/edifact/edifact_print_frames.h"
#include "client/acqz/edifact/edifact_request_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/protocol/add_response.h"
#include "client/acqz/edifact/edifact_tracker_form.h"
#include "client/acqz/edifact/marc_order_test_support.h"
#include "client/acqz/edifact/edifact_tracker_records.h"
#include "client/acqz/edifact/transmit_method_change_form.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/output/letters/claim_letters.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "client/shell/msg_disp_form.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "client/protocol/ber/z3950_tables.h"
#include "server/acquisitions/acq_wire.h"
#include "server/acquisitions/edi_tracker.h"
#include "server/iso_record.h"
#include "server/acquisitions/orders.h"
#include "server/acquisitions/edifact_tracker.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/edifact/edifact.h"
#include "utilities/edifact/edifact_perl_peer.h"

namespace halvex {
namespace {

// Each test drives the tracker's real windows over a logged-on connection, then checks both ends:
// what the lists, buttons and message window show, and what SQL finds in the server's catalogue.
// The demo tracker is loaded afresh in SetUp, and tests count on vendor 111's rows there: 4
// invoices, 4 orders, 2 MARC orders, 1 order response, 3 claims and 1 claim to print. The helpers
// read a column, select rows as a user's click would, and open a given tab; jobs run when a test
// calls RunSchedulerJobs.
class EdifactTrackerFormLoopback : public request_test::TRequestWindowTest {
protected:
    // The order matters: server_ is used only after the base SetUp, the record classes are
    // registered before any reply can bring such records, and the demo entries are in the
    // catalogue before a window can search for them.
    void SetUp() override
    {
        TRequestWindowTest::SetUp();
        // As the program does at start.
        RegisterClaimRecordClasses();
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        RegisterSendOrdersResponse();
        server::LoadDemoEdifactTracker(server_->Catalogue());
        connection_ = LogOn("alice", "secret");
    }
    // Windows go before the base fixture is torn down, because the tracker's lists keep a plain
    // pointer to the connection.
    void TearDown() override
    {
        // A test may leave several windows of one name open, so each name is looked up again until
        // none is found.
        for (const char* name : {"TEDIFACTTrackerForm", "TEDIFACTRequestForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) ui::TComponent::Free(form);
        TRequestWindowTest::TearDown();
    }
    // The first column of the first row, or -1 when the statement yields no row. A COUNT cannot be
    // -1, so a query that found nothing is not mistaken for a count of 0.
    int64_t Scalar(const std::string& sql)
    {
        int64_t value = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql.c_str());
            if (s.Step()) value = s.Int(0);
        });
        return value;
    }
    // Like Scalar for text, with an empty string when there is no row. Tests also pass UPDATE and
    // DELETE statements: the single Step runs them to the end, and the empty result is ignored.
    std::string Text(const std::string& sql)
    {
        std::string value;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql.c_str());
            if (s.Step()) value = s.Text(0);
        });
        return value;
    }
    // Reads the texts in row order. Since rows are filled when they are first asked for, walking
    // the whole column also makes the list fetch the pages it still lacks.
    static std::vector<std::string> Column(TEDIFACTTrackerList& list, int column)
    {
        std::vector<std::string> texts;
        for (ui::TVirtualNode* n = list.Tree->GetFirst(); n; n = list.Tree->GetNext(n))
            texts.push_back(list.Tree->GetText(n, column));
        return texts;
    }
    // Rows are root positions in the list as it stands now, so they shift after a delete or a
    // Refresh. An empty vector clears the selection.
    static void Select(TEDIFACTTrackerList& list, const std::vector<int>& rows)
    {
        list.Tree->ClearSelection();
        for (int row : rows) list.Tree->SetSelected(list.Tree->GetRoot(row), true);
        // The click handler sets the description and the buttons, so it is called here; a
        // selection made in code is followed by the same steps as a user's click.
        list.Tree->OnClick(list.Tree);
    }
    // Empty both when no message window is open and when the open one holds nothing, so an empty
    // result means that nothing was reported to the user.
    static std::vector<std::string> Messages()
    {
        auto* messages = dynamic_cast<TMsgDispForm*>(FindOpenWindow("TMsgDispForm"));
        return messages ? messages->GetMessages() : std::vector<std::string>{};
    }
    // The one file a job stored in the folder, owner-only, and its text; empty when not exactly one.
    static std::filesystem::path StoredInterchange(const std::filesystem::path& folder, std::string& text)
    {
        namespace fs = std::filesystem;
        std::vector<fs::path> written;
        for (const auto& f : fs::directory_iterator(folder)) written.push_back(f.path());
        // A fatal ASSERT cannot be used in a function that returns a value. The count is checked
        // with EXPECT and an empty path is returned, which callers must test before they read
        // text.
        EXPECT_EQ(written.size(), 1u);
        if (written.size() != 1) return {};
        // The mask drops bits outside the owner, group and other permissions, so the comparison
        // asks for exactly 0600: read and write for the owner, nothing for anyone else.
        EXPECT_EQ(fs::status(written[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        // Binary mode keeps the bytes as stored, since the text is handed to an EDIFACT reader
        // afterwards.
        std::ifstream in(written[0], std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return written[0];
    }
    // Open loads the Invoices tab first. Setting the page index is followed by PageChange, which
    // loads the chosen tab. The indexes follow the form's tabs: 0 invoices, 1 orders, 2 orders to
    // print, 3 MARC orders, 4 order responses, 5 claims, 6 claims to print.
    TEDIFACTTrackerForm* OpenTab(int32_t vendor, int tab)
    {
        TEDIFACTTrackerForm* form = TEDIFACTTrackerForm::Open(connection_, vendor);
        form->ErrorLogPageControl->SetActivePageIndex(tab);
        form->PageChange();
        return form;
    }
    TConnection* connection_ = nullptr;
};

TEST_F(EdifactTrackerFormLoopback, TheChooserOpensTheVendorsTrackerOnItsInvoices)
{
    TEDIFACTRequestForm* chooser = TEDIFACTRequestForm::OpenRequest(connection_);
    const std::vector<int32_t>& ids = chooser->GetVendorIds();
    ASSERT_FALSE(ids.empty());
    // Active vendors only, the chooser's first entry taken at once.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 4), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 102), 0);
    EXPECT_EQ(chooser->GetVendorId(), ids.front());
    const auto at = std::find(ids.begin(), ids.end(), 111);
    ASSERT_NE(at, ids.end());
    // The combo's items run parallel to the ids, so the offset of 111 in the vector is also its
    // item index.
    chooser->VendorCombo->SetItemIndex(static_cast<int>(at - ids.begin()));
    chooser->RequestButtonClick();
    // Pending events are handled before the windows are looked up. The chooser is expected to be
    // closed from here on, so nothing below touches it or its ids.
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TEDIFACTRequestForm"), nullptr);
    auto* form = dynamic_cast<TEDIFACTTrackerForm*>(FindOpenWindow("TEDIFACTTrackerForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption(), "EDIFACT Tracker - Zenith EDI Books");
    EXPECT_EQ(form->ErrorLogPageControl->GetActivePage()->GetCaption(), "Invoices");
    // The third entry has no invoice number; it is the one whose status reads "Failed" below, and
    // its row must still appear.
    EXPECT_EQ(Column(*form->InvoiceList, 0), (std::vector<std::string>{"INV-7520", "INV-7521", "", "INV-7522"}));
    // The vendor's yyyymmdd dates read in the user's format; none stays empty.
    EXPECT_EQ(Column(*form->InvoiceList, 1),
              (std::vector<std::string>{FormatDateTime("ddddd", EncodeDate(2024, 3, 1)),
                                        FormatDateTime("ddddd", EncodeDate(2024, 3, 2)), "",
                                        FormatDateTime("ddddd", EncodeDate(2024, 3, 4))}));
    // The comparison above formats its expected dates with the same settings as the window. This
    // literal also pins the format itself: 20240301 must read 3/1/2024, without leading zeros.
    EXPECT_EQ(Column(*form->InvoiceList, 1)[0], "3/1/2024");
    EXPECT_EQ(Column(*form->InvoiceList, 2),
              (std::vector<std::string>{"Created Successfully", "Created with Errors", "Failed", "Created Successfully"}));
    EXPECT_EQ(Column(*form->InvoiceList, 3)[0], "Zenith EDI Books");
    // The failed one's description.
    Select(*form->InvoiceList, {2});
    EXPECT_NE(form->DiagnosticsMemo->GetText().find("55001"), std::string::npos) << form->DiagnosticsMemo->GetText();
}

// Vendor 987 has neither entries nor a name, so the caption ends after the dash and its space. An
// empty list must still open, say so in the description box and leave the buttons that need a row
// off.
TEST_F(EdifactTrackerFormLoopback, AVendorWithoutEntriesOrNameShowsNoRecords)
{
    TEDIFACTTrackerForm* form = TEDIFACTTrackerForm::Open(connection_, 987);
    EXPECT_EQ(form->GetCaption(), "EDIFACT Tracker - ");
    EXPECT_EQ(form->InvoiceList->Tree->GetRootNodeCount(), 0);
    EXPECT_EQ(form->DiagnosticsMemo->GetText(), "No Records Found");
    EXPECT_FALSE(form->InvoiceList->UpdateInvoiceButton->GetEnabled());
    EXPECT_FALSE(form->InvoiceList->PayInvoiceButton->GetEnabled());
}

TEST_F(EdifactTrackerFormLoopback, ALongListComesInPagesAndKeepsItsSearchAcrossTabs)
{
    // 75 entries at 30 a page make pages of 30, 30 and a short last one of 15, which tests both
    // the page boundaries and the end of the result. Vendor 208 has no other invoice entries, so
    // the row count is exactly 75.
    for (int i = 1; i <= 75; ++i)
        server::AddTrackerEntry(server_->Catalogue(),
                                {19, 208, {{2, 't', "INV-P" + std::to_string(i)}, {10, 'i', "0"}}});
    TEDIFACTTrackerForm* form = TEDIFACTTrackerForm::Open(connection_, 208);
    TEDIFACTTrackerList& list = *form->InvoiceList;
    ASSERT_EQ(list.Tree->GetRootNodeCount(), 75);
    // Kept for its address: if the tab change below made another search, GetSearch would no longer
    // return this one.
    TAPISearch* search = list.GetSearch();
    ASSERT_NE(search, nullptr);
    // The window count is the page size asked for, not the size of the result, which is 75.
    EXPECT_EQ(search->GetWindowCount(), 30u);
    // Each page starts at the first row without its record.
    const std::vector<std::string> ids = Column(list, 0);
    ASSERT_EQ(ids.size(), 75u);
    // Comparing every row in order shows a page that was fetched twice, skipped or placed at the
    // wrong start, for instance INV-P31 missing from row 30.
    for (int i = 0; i < 75; ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], "INV-P" + std::to_string(i + 1));

    // Another tab and back keeps the result set; Refresh makes a new one.
    form->ErrorLogPageControl->SetActivePageIndex(5);
    form->PageChange();
    form->ErrorLogPageControl->SetActivePageIndex(0);
    form->PageChange();
    EXPECT_EQ(list.GetSearch(), search);
    EXPECT_EQ(list.Tree->GetRootNodeCount(), 75);
    list.Refresh();
    // The address is not compared with the old one: once that search is released, a new one may be
    // allocated in the same place.
    EXPECT_NE(list.GetSearch(), nullptr);
    EXPECT_EQ(list.Tree->GetRootNodeCount(), 75);
}

// Checks the rules that tie buttons and delete options to the selection on three tabs. The rows
// are those of vendor 111 in the demo data.
TEST_F(EdifactTrackerFormLoopback, TheSelectionSetsTheButtons)
{
    TEDIFACTTrackerForm* form = TEDIFACTTrackerForm::Open(connection_, 111);
    TEDIFACTTrackerInvoicesList& invoices = *form->InvoiceList;
    // Row 0 was created successfully and allows everything that needs an invoice. Row 1 was
    // created with errors, so it can be updated but not paid. Row 2 failed: there is no invoice to
    // open or delete, and only its file is left to remove.
    const struct {
        int row;
        bool update, pay, invoice, ftp;
    } invoiceCases[] = {{0, true, true, true, false}, {1, true, false, true, false}, {2, false, false, false, true}};
    for (const auto& c : invoiceCases) {
        SCOPED_TRACE(c.row);
        // The tick is set again for each row so that every case starts alike, whatever the
        // previous selection did to the box.
        invoices.FTPFileCheckBox->SetChecked(true);
        Select(invoices, {c.row});
        EXPECT_EQ(invoices.UpdateInvoiceButton->GetEnabled(), c.update);
        EXPECT_EQ(invoices.PayInvoiceButton->GetEnabled(), c.pay);
        EXPECT_EQ(invoices.InvoiceCheckBox->GetEnabled(), c.invoice);
        EXPECT_EQ(invoices.FTPFileCheckBox->GetEnabled(), c.ftp);
    }

    form = OpenTab(111, 1);
    TEDIFACTTrackerOrdersFrame& orders = *form->OrdersFrame;
    // Rows: 5660 and 5661 approved, 5662 needs approval, 5663 failed.
    const struct {
        std::vector<int> rows;
        bool change, update, upload;
    } orderCases[] = {
        {{}, false, false, false},
        {{0}, true, true, true},
        {{0, 1}, true, false, true},
        {{0, 2}, true, false, false},
        {{1, 3}, true, false, false},
    };
    // The three buttons follow different rules. Changing the transmit method needs at least one
    // row, updating needs exactly one, and uploading needs every selected order to be approved. So
    // {0, 1} can be uploaded but not updated, while {0, 2} cannot be uploaded because of row 2.
    for (const auto& c : orderCases) {
        SCOPED_TRACE(c.rows.size());
        Select(orders, c.rows);
        EXPECT_EQ(orders.ChangeTransmitButton->GetEnabled(), c.change);
        EXPECT_EQ(orders.UpdateOrderButton->GetEnabled(), c.update);
        EXPECT_EQ(orders.UploadSelectedButton->GetEnabled(), c.upload);
    }
    EXPECT_EQ(Column(orders, 2), (std::vector<std::string>{"Approved", "Approved", "Needs Approval", "Error Sending"}));

    form = OpenTab(111, 5);
    TEDIFACTTrackerClaimsFrame& claims = *form->ClaimsFrame;
    // The cell joins the title and the issue of the claim, here "Zenith Quarterly" and "v.4 no.1".
    EXPECT_EQ(Column(claims, 1)[0], "Zenith Quarterly v.4 no.1");
    Select(claims, {0});
    EXPECT_TRUE(claims.ChangeTransmitButton->GetEnabled());
    // Row 2 has no claim behind it, so there is nothing whose transmit method could be changed.
    Select(claims, {2});
    EXPECT_FALSE(claims.ChangeTransmitButton->GetEnabled());
}

TEST_F(EdifactTrackerFormLoopback, UploadSelectedStoresAOneOffJobOfTheChosenOrders)
{
    TEDIFACTTrackerForm* form = OpenTab(111, 1);
    TEDIFACTTrackerOrdersFrame& orders = *form->OrdersFrame;
    Select(orders, {0, 1});
    // The vendor comes after -v and the order ids follow a single -o, separated by spaces and in
    // row order.
    EXPECT_EQ(orders.UploadSelectedArguments(), "-v 111 -o 5660 5661");
    orders.UploadSelectedClick();
    // The highest id is the record just stored, so other scheduler records of the catalogue do not
    // disturb the check.
    EXPECT_EQ(Text("SELECT program FROM schedulers ORDER BY id DESC LIMIT 1"), "Plavo.exe");
    EXPECT_EQ(Scalar("SELECT vendor FROM schedulers ORDER BY id DESC LIMIT 1"), 111);
    // The message window is shown only when it holds something; a job stored without diagnostics
    // leaves none behind.
    EXPECT_TRUE(Messages().empty());
    // Entries without an order leave the list of ids empty.
    server::AddTrackerEntry(server_->Catalogue(), {20, 209, {{10, 'i', "1"}}});
    form = OpenTab(209, 1);
    Select(*form->OrdersFrame, {0});
    // An entry without an order adds no id, but the -o switch itself stays in the arguments.
    EXPECT_EQ(form->OrdersFrame->UploadSelectedArguments(), "-v 209 -o");
}

TEST_F(EdifactTrackerFormLoopback, DeletesAskAsTheirListsSayAndTakeTheEntries)
{
    // Counts in the server's table and not in the list, so a row that merely vanished from the
    // window would not pass for a deleted entry.
    const auto entries = [this](int schema) {
        return Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 111 AND schema = " + std::to_string(schema));
    };
    TEDIFACTTrackerForm* form = TEDIFACTTrackerForm::Open(connection_, 111);
    // A failed invoice, with its file: no question.
    form->InvoiceList->FTPFileCheckBox->SetChecked(true);
    Select(*form->InvoiceList, {2});
    form->InvoiceList->Delete();
    EXPECT_EQ(entries(19), 3);
    // The rows close up after the delete: INV-7522, row 3 before, is row 2 from here on, and that
    // is the entry selected next.
    EXPECT_EQ(form->InvoiceList->Tree->GetRootNodeCount(), 3);
    // The entry a job holds is refused, and said so.
    Select(*form->InvoiceList, {2});
    form->InvoiceList->Delete();
    EXPECT_EQ(entries(19), 3);
    // The exact list also shows that the earlier delete, which succeeded, added no message.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Tracker entry 4 is in use by a running EDI job"}));

    form = OpenTab(111, 1);
    // The answer is registered before Delete, because the question comes up inside that call. No
    // must leave all 4 entries, including the two selected.
    Responder().ExpectMessage(ui::mrNo, "Do you really want to delete the selected order(s)?");
    Select(*form->OrdersFrame, {0, 1});
    form->OrdersFrame->Delete();
    EXPECT_EQ(entries(20), 4);
    Responder().ExpectMessage(ui::mrYes, "Do you really want to delete the selected order(s)?");
    Select(*form->OrdersFrame, {0});
    form->OrdersFrame->Delete();
    EXPECT_EQ(entries(20), 3);

    form = OpenTab(111, 5);
    // No claim behind it: nothing asked.
    Select(*form->ClaimsFrame, {2});
    // No answer is registered for this delete, since an entry without a claim goes without a
    // question: 3 claim entries become 2.
    form->ClaimsFrame->Delete();
    EXPECT_EQ(entries(28), 2);
    Responder().ExpectMessage(ui::mrNo, "Do you really want to delete the selected claim(s)?");
    Select(*form->ClaimsFrame, {0});
    form->ClaimsFrame->Delete();
    EXPECT_EQ(entries(28), 2);
    // Checks that the questions expected above were really asked; without it a delete that skipped
    // its question could go unnoticed.
    Responder().VerifyAndClear();
}

// A print whose window was closed without OK.
class TCancelledPrint : public output_test::TRecordingRecordOutput {
public:
    // The base class still records the call, so a test can see that a print was started although
    // it does not count as done.
    bool IsPrintCancelled() const override { return true; }
};

TEST_F(EdifactTrackerFormLoopback, PrintedOrdersLeaveTheQueueAndOnlyThose)
{
    // Field 3 carries the order's id and field 30 the number shown in the first column; here both
    // hold the same digits. Orders 5001, 5016 and 5023 exist at the order desk, 5669 does not.
    for (int order : {5001, 5016, 5023, 5669})
        server::AddTrackerEntry(server_->Catalogue(),
                                {22, 207, {{3, 'i', std::to_string(order)}, {30, 't', std::to_string(order)}}});
    const auto queued = [this] {
        return Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 207 AND schema = 22");
    };
    TEDIFACTTrackerForm* form = OpenTab(207, 2);
    TEDIFACTTrackerPrintFrame& frame = *form->PrintFrame;
    EXPECT_EQ(Column(frame, 0), (std::vector<std::string>{"5001", "5016", "5023", "5669"}));
    EXPECT_FALSE(frame.PrintButton->GetEnabled());
    // A cancelled print leaves every order queued.
    auto cancelled = std::make_shared<TCancelledPrint>();
    // The output stays installed until it is replaced, so it is set to nullptr after the last
    // print to keep it from reaching other tests.
    SetRecordOutput(cancelled);
    Select(frame, {0, 1, 2, 3});
    ASSERT_TRUE(frame.PrintButton->GetEnabled());
    frame.PrintClick();
    EXPECT_EQ(cancelled->Kinds(), (std::vector<std::string>{"print"}));
    // The print reached the output, as its recorded kind shows, yet the queue is untouched:
    // entries leave on a finished print, not on a started one.
    EXPECT_EQ(queued(), 4);
    // Printed: the three fetched orders go; 5669, which no longer exists, stays.
    auto printed = std::make_shared<output_test::TRecordingRecordOutput>();
    SetRecordOutput(printed);
    Select(frame, {0, 1, 2, 3});
    frame.PrintClick();
    SetRecordOutput(nullptr);
    EXPECT_EQ(printed->Kinds(), (std::vector<std::string>{"print"}));
    // Four were queued and three could be fetched and printed, which leaves 4 - 3 = 1.
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(Column(frame, 0), (std::vector<std::string>{"5669"}));
    // Delete takes it off without printing.
    Select(frame, {0});
    frame.Delete();
    // Taking an entry off the queue goes with setting its order as ordered. For 5669 that cannot
    // succeed, so the entry remains.
    EXPECT_EQ(queued(), 1) << "an order that does not exist is not set as ordered";
}

TEST_F(EdifactTrackerFormLoopback, PrintedClaimsOfTwoVendorsAskWithTwoAndYesMarksThemSent)
{
    std::vector<int64_t> claims;
    // The claims belong to vendors 101 and 1, while their entries are queued under vendor 207. The
    // question's "2 vendors" therefore has to come from the claims themselves and not from the
    // window's vendor.
    for (int vendor : {101, 1}) {
        TSerialClaimRecord claim;
        claim.SetVendorId(vendor);
        claim.SetStatus(1);
        TSimpleRecordManager manager(SearchConnectionOf(*connection_), kSerialClaimDatabase,
                                     std::make_shared<TMessageSink>());
        ASSERT_TRUE(manager.InsertRecord(&claim));
        // The server allots the id on insert, so it is read directly afterwards, before the next
        // claim replaces it as the last record.
        claims.push_back(manager.GetLastRecordId());
        server::AddTrackerEntry(server_->Catalogue(), {29, 207, {{11, 'i', std::to_string(claims.back())},
                                                                  {9, 't', "Zenith Quarterly"}, {13, 't', "v.5"}}});
    }
    const auto queued = [this] {
        return Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 207 AND schema = 29");
    };
    auto printed = std::make_shared<output_test::TRecordingRecordOutput>();
    SetRecordOutput(printed);
    TEDIFACTTrackerForm* form = OpenTab(207, 6);
    TEDIFACTTrackerClaimPrintFrame& frame = *form->ClaimPrintFrame;
    const std::string question = "Letters To 2 vendors were queued for printing. Did all letters print OK?";
    // After No comes the printer warning, in this order. Both claims must stay queued so that they
    // can be printed again.
    Responder().ExpectMessage(ui::mrNo, question);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "Please check the status of your printer and try again. Report to the administrator "
                              "in case of repeated failure.");
    Select(frame, {0, 1});
    frame.PrintClick();
    EXPECT_EQ(queued(), 2);
    // The same two rows are printed a second time, now answered with Yes, which empties the queue
    // and marks the claims.
    Responder().ExpectMessage(ui::mrYes, question);
    Select(frame, {0, 1});
    frame.PrintClick();
    SetRecordOutput(nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(printed->Kinds(), (std::vector<std::string>{"print", "print"}));
    EXPECT_EQ(queued(), 0);
    // Both claims were stored with status 1 above; a count of 2 with status 3 shows that Yes
    // changed the stored records and not just the queue.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND status = 3 AND id IN (" +
                     std::to_string(claims[0]) + ", " + std::to_string(claims[1]) + ")"),
              2);
}

// The demo's own queue: claim 9103's serial claim is stored behind it, so
// Print has a letter to print and Yes takes it off.
TEST_F(EdifactTrackerFormLoopback, TheDemoQueuedClaimIsPrintedAndMarkedSent)
{
    auto printed = std::make_shared<output_test::TRecordingRecordOutput>();
    SetRecordOutput(printed);
    TEDIFACTTrackerForm* form = OpenTab(111, 6);
    TEDIFACTTrackerClaimPrintFrame& frame = *form->ClaimPrintFrame;
    // Row 0 is used below, so the test stops here if the demo queue holds anything but this one
    // claim.
    ASSERT_EQ(Column(frame, 0), (std::vector<std::string>{"9103"}));
    Responder().ExpectMessage(ui::mrYes, "Letters To 1 vendors were queued for printing. Did all letters print OK?");
    Select(frame, {0});
    frame.PrintClick();
    SetRecordOutput(nullptr);
    Responder().VerifyAndClear();
    ASSERT_EQ(printed->Calls.size(), 1u);
    // The recorded call keeps the data that was handed to the printer, so the claim can be
    // examined after the print. The cast also checks that it is the export of serial claims.
    const auto* data = dynamic_cast<TExportSerialClaimRecords*>(printed->Calls[0].Data.get());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetRecordCount(), 1);
    auto* claim = dynamic_cast<TSerialClaimRecord*>(data->GetRecord(0));
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->GetClaimId(), 9103);
    EXPECT_EQ(claim->GetVendorId(), 111);
    EXPECT_EQ(claim->GetIssue(), "v.4 no.3");
    ASSERT_EQ(claim->GetClaimEntries().size(), 1u);
    EXPECT_EQ(claim->GetClaimEntries()[0]->GetTitle(), "Zenith Quarterly");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 111 AND schema = 29"), 0);
    EXPECT_EQ(Scalar("SELECT status FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND id = 9103"), 3);
    // The list empties without a Refresh from the test, so the frame itself must load it again
    // after Yes.
    EXPECT_EQ(frame.Tree->GetRootNodeCount(), 0);
    // Its letter, made while the tracker is open, reports to the tracker as
    // to any claim window: no "parent form has been closed" error.
    letter_test::TInstalledServices installed;
    TSerialClaimGenerator generator;
    // The letter is made from the data the print recorded, while the tracker is still open to
    // receive its count.
    const std::vector<std::string> lines = letter_test::Generate(generator, *printed->Calls[0].Data);
    EXPECT_TRUE(letter_test::Contains(lines, "Zenith Quarterly")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(letter_test::Contains(lines, "v.4 no.3"));
    EXPECT_TRUE(letter_test::Contains(lines, "Zenith House"));
    // A second check, for the letter: its making must not have left a question or an error
    // waiting.
    Responder().VerifyAndClear();
}

TEST_F(EdifactTrackerFormLoopback, MARCOrderTitlesAndTheOptionsAnEntryLeaves)
{
    const auto entry = [this](std::vector<server::TTrackerField> fields) {
        server::AddTrackerEntry(server_->Catalogue(), {27, 206, std::move(fields)});
    };
    // Five entries cover the ways a title is found. The first names no record and reads as
    // unavailable, the second has -1 in field 14 and reads as deleted, and the others name a
    // record and show their own title.
    entry({{3, 'i', "0"}, {9, 't', "Lost"}, {5, 'i', "24"}, {10, 'i', "4"}});
    entry({{3, 'i', "0"}, {9, 't', "Gone"}, {14, 'i', "-1"}, {24, 't', "marc.mrc"}, {10, 'i', "0"}});
    entry({{3, 'i', "0"}, {9, 't', "Kept"}, {14, 'i', "3"}, {24, 't', "marc.mrc"}, {10, 'i', "1"}});
    entry({{3, 'i', "5003"}, {4, 'i', "1"}, {9, 't', "One"}, {14, 'i', "4"}, {10, 'i', "2"}});
    entry({{3, 'i', "5003"}, {4, 'i', "2"}, {9, 't', "Two"}, {14, 'i', "5"}, {10, 'i', "2"}});
    TEDIFACTTrackerForm* form = OpenTab(206, 3);
    TEDIFACTTrackerMARCOrdersFrame& frame = *form->MARCOrdersFrame;
    EXPECT_EQ(Column(frame, 2), (std::vector<std::string>{"Unavailable. Error in bibliographic record.", "Deleted Bib",
                                                          "Kept", "One", "Two"}));
    // The first three entries carry no line, and a line number of 0 is shown as an empty cell
    // instead of "0".
    EXPECT_EQ(Column(frame, 1), (std::vector<std::string>{"", "", "", "1", "2"}));
    // A deleted record with a file: Bib off, FTP File on and keeping its tick.
    frame.BibCheckBox->SetChecked(true);
    frame.FTPFileCheckBox->SetChecked(true);
    Select(frame, {1});
    EXPECT_FALSE(frame.BibCheckBox->GetEnabled());
    EXPECT_FALSE(frame.BibCheckBox->GetChecked());
    EXPECT_TRUE(frame.FTPFileCheckBox->GetEnabled());
    EXPECT_TRUE(frame.FTPFileCheckBox->GetChecked());
    // The record exists: FTP File cleared.
    Select(frame, {2});
    EXPECT_TRUE(frame.BibCheckBox->GetEnabled());
    EXPECT_FALSE(frame.FTPFileCheckBox->GetEnabled());
    EXPECT_FALSE(frame.FTPFileCheckBox->GetChecked());
    // Two ordered lines: nothing for one row, but the line can be cancelled.
    Select(frame, {3, 4});
    EXPECT_FALSE(frame.UpdateOrderButton->GetEnabled());
    EXPECT_FALSE(frame.InvoiceButton->GetEnabled());
    EXPECT_FALSE(frame.ReceiveButton->GetEnabled());
    EXPECT_TRUE(frame.CancelOrderLineCheckBox->GetEnabled());
    // One of the same two lines on its own brings the invoice button back, so it was the number of
    // rows that turned it off, not their state.
    Select(frame, {3});
    EXPECT_TRUE(frame.InvoiceButton->GetEnabled());
}

TEST_F(EdifactTrackerFormLoopback, ARecordAnotherOrderUsesGoesOnlyAfterYes)
{
    const std::string question = "Another order is associated with this bib. Do you still wish to delete it? ";
    const auto entries = [this] {
        return Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 111 AND schema = 27");
    };
    TEDIFACTTrackerForm* form = OpenTab(111, 3);
    TEDIFACTTrackerMARCOrdersFrame& frame = *form->MARCOrdersFrame;
    ASSERT_EQ(frame.Tree->GetRootNodeCount(), 2);
    // Row 1's entry names bibliographic record 7, which another order uses as well; that is what
    // makes the server object and the window ask.
    Select(frame, {1});
    frame.BibCheckBox->SetChecked(true);
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM records WHERE id = 7"), 1);
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtWarning, question);
    frame.Delete();
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM records WHERE id = 7"), 1);
    // The server's diagnostic has been turned into the question, so it must not be shown as a
    // message too.
    EXPECT_TRUE(Messages().empty()) << "the lone 15804 is not listed";
    // The selection and the tick are set anew, so the second attempt does not depend on what the
    // first one left in the window.
    Select(frame, {1});
    frame.BibCheckBox->SetChecked(true);
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtWarning, question);
    frame.Delete();
    Responder().VerifyAndClear();
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM records WHERE id = 7"), 0) << "Yes deletes the record as well";
}

TEST_F(EdifactTrackerFormLoopback, AMARCOrdersLineGoesWithItOnlyWhenItsOrderChargesNothing)
{
    // Called for its effect alone: the statements below need order_lines and order_encumbrances,
    // which do not exist until the order desk has been used.
    server::PresentOrder(server_->Catalogue(), 5022, server::kOrderRecordOid, "F", nullptr, "");  // the order desk's tables
    const auto lines = [this] { return Scalar("SELECT COUNT(*) FROM order_lines WHERE order_id = 5022 AND position = 1"); };
    const auto entries = [this] { return Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 111 AND schema = 27"); };
    // Order 5022 charges a fund account: its line stays, and so does the entry, until the money is given back.
    for (const bool charged : {true, false}) {
        SCOPED_TRACE(charged);
        if (!charged) Text("DELETE FROM order_encumbrances WHERE order_id = 5022");
        ASSERT_EQ(lines(), 1);
        TEDIFACTTrackerForm* form = OpenTab(111, 3);
        TEDIFACTTrackerMARCOrdersFrame& frame = *form->MARCOrdersFrame;
        Select(frame, {0});
        frame.OrderLineCheckBox->SetChecked(true);
        frame.Delete();
        EXPECT_EQ(lines(), charged ? 1 : 0);
        EXPECT_EQ(entries(), charged ? 2 : 1);
        const std::vector<std::string> said = Messages();
        // A refusal is said once and a successful delete says nothing, so the number of messages
        // tells the two passes apart.
        EXPECT_EQ(said.size(), charged ? 1u : 0u);
        // EXPECT does not stop the test, so the list is checked again before its first message is
        // read.
        if (charged && !said.empty()) {
            EXPECT_NE(said[0].find("has encumbrances; line 1 was not deleted"), std::string::npos);
        }
        // The message window has to go between the passes, or the second one would find the
        // refusal of the first.
        for (const char* name : {"TEDIFACTTrackerForm", "TMsgDispForm"})
            while (ui::TForm* open = FindOpenWindow(name)) ui::TComponent::Free(open);
    }
}

TEST_F(EdifactTrackerFormLoopback, AResponsesLinesShowZeroAndLeaveOutWhatWasNotReported)
{
    TEDIFACTTrackerForm* form = OpenTab(111, 4);
    TEDITrackerOrderResponsesFrame& frame = *form->OrderResponsesFrame;
    ASSERT_EQ(frame.Tree->GetRootNodeCount(), 1);
    EXPECT_EQ(Column(frame, 4), (std::vector<std::string>{"Accepted"}));
    Select(frame, {0});
    // A reported quantity of 0 is a fact and gets its line, while quantities that the response did
    // not report get none. The lines are joined with CR LF.
    EXPECT_EQ(form->DiagnosticsMemo->GetText(), "Quantity Dispatched 0\r\nQuantity Ordered 2\r\nNote: Ships in May");
    EXPECT_TRUE(frame.CancelButton->GetEnabled());
    EXPECT_FALSE(frame.FTPFileCheckBox->GetEnabled());
}

TEST_F(EdifactTrackerFormLoopback, TheRunJobsUploadTheChosenOrdersAndBringTheVendorsInvoices)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs at the same time apart; the folder is emptied
    // first in case an earlier run with that id left files.
    const fs::path dir = fs::temp_directory_path() / ("edifact-jobs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "edi" / "in" / "111");
    fs::copy_file(std::string(HALVEX_SOURCE_DIR) + "/server/demo/edi/invoic-235-faults.edi",
                  dir / "edi" / "in" / "111" / "invoic-111-faults.edi");
    TEDIFACTTrackerForm* form = OpenTab(111, 1);
    Select(*form->OrdersFrame, {0, 1});
    form->OrdersFrame->UploadSelectedClick();
    form->ErrorLogPageControl->SetActivePageIndex(0);
    form->PageChange();
    form->InvoiceList->DownloadInvoicesClick();
    // Two buttons stored one job each, the upload and the download, and the return value counts
    // the jobs that ran. As one-off records they are gone afterwards, which the next check
    // confirms.
    EXPECT_EQ(server::RunSchedulerJobs(server_->Catalogue(), dir.string()), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schedulers WHERE vendor = 111"), 0);

    // The stored interchange holds the two orders, as our reader reads it.
    std::string text;
    const fs::path written = StoredInterchange(dir / "edi" / "out" / "111", text);
    ASSERT_FALSE(written.empty());
    const edifact::TInterchange orders = edifact::ReadInterchange(text);
    // The messages are indexed below, so their number is asserted first.
    ASSERT_EQ(orders.messages.size(), 2u);
    EXPECT_EQ(orders.messages[0].Type(), "ORDERS");
    EXPECT_EQ(orders.messages[0].segments[0].Value(1), "5660");
    EXPECT_EQ(orders.messages[1].segments[0].Value(1), "5661");
    // And as the Perl reader of vendors' systems reads it.
    EXPECT_EQ(edifact::peer_test::RunPerlPeer(written.string()), "MSG\tORDERS\t1\t220\nMSG\tORDERS\t2\t220\n");

    // The invoices arrived; the orders sent left the list.
    form->InvoiceList->Refresh();
    // The list already held the demo invoices, so the new number is searched for instead of
    // comparing the whole column.
    const std::vector<std::string> numbers = Column(*form->InvoiceList, 0);
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "INV-7511"), numbers.end());
    form->ErrorLogPageControl->SetActivePageIndex(1);
    form->PageChange();
    form->OrdersFrame->Refresh();
    // The two approved orders were sent and left. Order 5662 still needs approval and 5663 had
    // failed, so both stay.
    EXPECT_EQ(Column(*form->OrdersFrame, 0), (std::vector<std::string>{"5662", "5663"}));
    fs::remove_all(dir);
}

TEST_F(EdifactTrackerFormLoopback, AnUploadMarksItsOrdersOrderedOrFailsThemWithoutASAN)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("edifact-san-" + std::to_string(::getpid()));
    // Order 5023 is approved; vendor 111 has a SAN, vendor 101 none.
    const struct {
        int32_t Vendor;
        bool Written;
        std::string States;  // the order's process states after the job
        std::string Status;  // the entry's, when it stays
    } cases[] = {{111, true, "0", ""}, {101, false, "11", "Error Sending"}};
    server::PresentOrder(server_->Catalogue(), 5023, server::kOrderRecordOid, "F", nullptr, "");  // the order desk's tables
    // With a SAN the interchange is written, the order's state goes from 11 to 0 and the entry
    // leaves. Without one nothing is written, the state stays 11 and the entry remains as "Error
    // Sending".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Vendor);
        fs::remove_all(dir);
        // Set on each pass, because the successful upload changes the state and the second vendor
        // must start from an approved order again.
        Text("UPDATE orders SET states = '11' WHERE id = 5023");
        server::AddTrackerEntry(server_->Catalogue(), {20, c.Vendor, {{3, 'i', "5023"}, {30, 't', "TX-5023"},
                                                                      {10, 'i', "1"}, {8, 'd', "20261118093000"}}});
        TEDIFACTTrackerForm* form = OpenTab(c.Vendor, 1);
        form->OrdersFrame->UploadOrdersClick();
        EXPECT_EQ(server::RunSchedulerJobs(server_->Catalogue(), dir.string()), 1);
        EXPECT_EQ(fs::exists(dir / "edi" / "out" / std::to_string(c.Vendor)), c.Written);
        EXPECT_EQ(Text("SELECT states FROM orders WHERE id = 5023"), c.States);
        form->OrdersFrame->Refresh();
        const std::vector<std::string> orders = Column(*form->OrdersFrame, 0);
        const auto at = std::find(orders.begin(), orders.end(), "TX-5023");
        // An empty Status stands for an entry that left the list, so the row must be present
        // exactly when a status is expected.
        ASSERT_EQ(at != orders.end(), !c.Status.empty());
        if (at != orders.end()) {
            EXPECT_EQ(Column(*form->OrdersFrame, 2)[at - orders.begin()], c.Status);
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE schema = 20 AND vendor = 101 AND fields LIKE '%5 i 8%'"), 1);
        }
        // The window belongs to this pass's vendor; the next pass opens its own.
        ui::TComponent::Free(form);
    }
    fs::remove_all(dir);
}

TEST_F(EdifactTrackerFormLoopback, ClaimsUploadedAreStoredAsAnEnquiryAndLeaveTheList)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("edifact-claims-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    TEDIFACTTrackerForm* form = OpenTab(111, 5);
    // Nothing is selected: this button stores a job for the vendor's claims as a whole, and the
    // job picks those that are due.
    form->ClaimsFrame->UploadClaimsClick();
    EXPECT_EQ(server::RunSchedulerJobs(server_->Catalogue(), dir.string()), 1);
    std::string text;
    const fs::path written = StoredInterchange(dir / "edi" / "out" / "111", text);
    ASSERT_FALSE(written.empty());
    // Only the claim not yet transmitted goes; the failed one and the one without a claim stay.
    const edifact::TInterchange claims = edifact::ReadInterchange(text);
    ASSERT_EQ(claims.messages.size(), 1u);
    EXPECT_EQ(claims.messages[0].Type(), "OSTENQ");
    EXPECT_EQ(claims.messages[0].segments[0].Value(1), "9101");
    EXPECT_EQ(edifact::peer_test::RunPerlPeer(written.string()), "MSG\tOSTENQ\t1\t22E\n");
    form->ClaimsFrame->Refresh();
    // Of the three demo claims one was sent, which leaves 3 - 1 = 2 rows.
    EXPECT_EQ(form->ClaimsFrame->Tree->GetRootNodeCount(), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE schema = 28 AND fields LIKE '%11 i 9101%'"), 0);
    fs::remove_all(dir);
}

TEST_F(EdifactTrackerFormLoopback, TheTransmitMethodIsChosenBeforeOKAndAMissingOrderIsSaid)
{
    TEDIFACTTrackerForm* form = OpenTab(111, 1);
    Select(*form->OrdersFrame, {0});
    ASSERT_TRUE(form->OrdersFrame->ChangeTransmitButton->GetEnabled());
    // Cancel changes nothing and asks nothing more.
    Responder().ExpectForm("TTransmitMethodChangeForm", ui::mrCancel);
    form->OrdersFrame->ChangeTransmitClick();
    Responder().VerifyAndClear();
    Select(*form->OrdersFrame, {0});
    // The function runs while the dialog is open and plays the user. OK is off until a method has
    // been chosen, so the order of its steps is what is being tested.
    Responder().ExpectForm("TTransmitMethodChangeForm", [](ui::TForm& shown) {
        auto& dialog = dynamic_cast<TTransmitMethodChangeForm&>(shown);
        EXPECT_FALSE(dialog.OKButton->GetEnabled());
        dialog.TransmitMethodCombo->SetItemIndex(2);
        // OnChange is called by hand after the index is set in code, since its handler is what
        // turns OK on.
        dialog.TransmitMethodCombo->OnChange(dialog.TransmitMethodCombo);
        ASSERT_TRUE(dialog.OKButton->GetEnabled());
        dialog.OKButton->Click();
    });
    // Order 5660 is only in the tracker.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Error occurred, transmit method was not updated.");
    // The dialog is answered with OK, but the order desk has no order 5660 to change, so the user
    // is told that nothing was updated.
    form->OrdersFrame->ChangeTransmitClick();
    Responder().VerifyAndClear();
}


namespace halvex {
namespace {

// The vendor's MARC order file, asked for by "Download" on the MARC tab,
// becomes orders with the vendor's mappings (order number in 981 $a), and
// the record its 020 already names is kept instead of the new one.
TEST_F(EdifactTrackerFormLoopback, DownloadedMARCOrdersBecomeOrderLinesByTheVendorsMappings)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("edifact-marc-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "edi" / "in" / "111");
    fs::copy_file(std::string(HALVEX_SOURCE_DIR) + "/server/demo/edi/marc-orders-111.mrc",
                  dir / "edi" / "in" / "111" / "marc-orders-111.mrc");
    // The record the catalogue holds with the ISBN of the file's third record.
    const int64_t heldId = marc_order_test::HeldRecordOfIsbn(server_->Catalogue(), "0879832355", "Held psalms");
    ASSERT_GT(heldId, 0);

    TEDIFACTTrackerForm* form = OpenTab(111, 3);
    // Earlier entries of the vendor stay in the list, so the new ones are counted from here and
    // read from its end.
    const size_t before = form->MARCOrdersFrame->Tree->GetRootNodeCount();
    form->MARCOrdersFrame->DownloadClick();
    EXPECT_EQ(Text("SELECT program FROM schedulers WHERE vendor = 111"), "Fendle.exe");
    EXPECT_EQ(server::RunSchedulerJobs(server_->Catalogue(), dir.string()), 1);
    // The job adds ".read" to a file it has dealt with; that is how the second run below knows to
    // leave it alone.
    EXPECT_TRUE(fs::exists(dir / "edi" / "in" / "111" / "marc-orders-111.mrc.read"));

    form->MARCOrdersFrame->Refresh();
    // Fatal, because the next lines step back three rows from the end of the column.
    ASSERT_EQ(form->MARCOrdersFrame->Tree->GetRootNodeCount(), before + 3);
    const std::vector<std::string> numbers = Column(*form->MARCOrdersFrame, 0);
    EXPECT_EQ(std::vector<std::string>(numbers.end() - 3, numbers.end()),
              (std::vector<std::string>{"ZEN-M1", "ZEN-M1", "ZEN-M2"}));

    // Two orders: the lines of ZEN-M1 together, with their quantities and prices.
    const struct {
        const char* number;
        // For each line the copies and the price in hundredths: {2, 2450} is two copies at 24.50.
        // Three lines for two orders show that lines with the same order number are put together.
        std::vector<std::pair<int64_t, int64_t>> copiesAndPrice;
    } orders[] = {{"ZEN-M1", {{2, 2450}, {1, 1200}}}, {"ZEN-M2", {{3, 495}}}};
    std::vector<int64_t> bibs;
    for (const auto& expected : orders) {
        const int64_t id = Scalar(std::string("SELECT id FROM orders WHERE number = '") + expected.number + "'");
        // Scalar gives -1 when no order has the number, which stops the test before the order is
        // asked for.
        ASSERT_GT(id, 0) << expected.number;
        // Placed by a vendor's file, the order waits for approval.
        EXPECT_EQ(Text(std::string("SELECT states FROM orders WHERE number = '") + expected.number + "'"), "7");
        // The order is read in the form the server presents to clients, so the checks cover the
        // stored values and their way onto the wire. Lines are reached by position: 26 holds the
        // copies, 5 the price, 9 the bibliographic record.
        const TBERValue presented = server::PresentOrder(server_->Catalogue(), id, server::kOrderRecordOid, "F", nullptr, "");
        ASSERT_EQ(presented.GetChoice(), 1);
        const TBERValue& record = presented.GetAlternative()[0].GetAlternative();
        EXPECT_EQ(record[1][0].GetInt(), 111);
        ASSERT_EQ(record[2].Items().size(), expected.copiesAndPrice.size()) << expected.number;
        for (size_t n = 0; n < expected.copiesAndPrice.size(); ++n) {
            const TBERValue& line = record[2].Items()[n];
            EXPECT_EQ(line[26].GetInt(), expected.copiesAndPrice[n].first);
            EXPECT_EQ(server::ProtocolHundredths(line[5]), expected.copiesAndPrice[n].second);
            bibs.push_back(line[9].GetInt());
        }
    }
    ASSERT_EQ(bibs.size(), 3u);
    // The ids were gathered in the order of the lines, ZEN-M1's two and then ZEN-M2's one, so
    // bibs[2] belongs to the file's third record, whose ISBN was already held.
    EXPECT_EQ(bibs[2], heldId);
    EXPECT_NE(bibs[0], bibs[1]);
    for (int64_t bib : {bibs[0], bibs[1]}) {
        EXPECT_NE(bib, heldId);
        EXPECT_TRUE(server_->Catalogue().HasRecord(bib));
    }
    // A second run finds nothing new: the file was read.
    form->MARCOrdersFrame->DownloadClick();
    // The job itself still runs and is counted; it just adds no entries.
    EXPECT_EQ(server::RunSchedulerJobs(server_->Catalogue(), dir.string()), 1);
    form->MARCOrdersFrame->Refresh();
    EXPECT_EQ(form->MARCOrdersFrame->Tree->GetRootNodeCount(), before + 3);
    fs::remove_all(dir);
}

// "Cancel Order Line" on an ordered MARC order's entry cancels its line
// through the order desk; a line the desk cannot cancel is said, and the
// entry goes either way.
TEST_F(EdifactTrackerFormLoopback, CancelOrderLineCancelsTheEntrysLineOnTheOrderDesk)
{
    // The status of the order's first line, or -1 when the order has none, so a missing line
    // cannot pass for one in status 2.
    const auto lineStatus = [this] {
        const server::TOrderSummary summary = server::OrderSummary(server_->Catalogue(), 5405);
        return summary.LineStatuses.empty() ? int64_t{-1} : summary.LineStatuses.front();
    };
    ASSERT_EQ(lineStatus(), 2);
    // The same line is cancelled twice, through a new entry each time. The first pass succeeds; by
    // the second the line is cancelled already and the desk answers with code 2.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        server::AddTrackerEntry(server_->Catalogue(),
                                {27, 262, {{3, 'i', "5405"}, {4, 'i', "1"}, {30, 't', "SO-5405"}, {9, 't', "Sent Before"},
                                           {10, 'i', "2"}, {14, 'i', "-1"}}});
        TEDIFACTTrackerForm* form = OpenTab(262, 3);
        TEDIFACTTrackerMARCOrdersFrame& frame = *form->MARCOrdersFrame;
        Select(frame, {0});
        ASSERT_TRUE(frame.CancelOrderLineCheckBox->GetEnabled());
        frame.CancelOrderLineCheckBox->SetChecked(true);
        frame.Delete();
        // Holds in both passes: the tracker entry goes even when the desk refuses to cancel the
        // line.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 262 AND schema = 27"), 0);
        EXPECT_NE(lineStatus(), 2);
        const std::vector<std::string> said = Messages();
        // The streamed text is evaluated only when the check fails, and then the list holds at
        // least one message, so front() has something to return.
        if (first) EXPECT_TRUE(said.empty()) << said.front();
        else EXPECT_TRUE(!said.empty() && said.back().find("Line 1 of order AB/SO-5405 was not cancelled (code 2)") != std::string::npos);
        for (const char* name : {"TEDIFACTTrackerForm", "TMsgDispForm"})
            while (ui::TForm* open = FindOpenWindow(name)) ui::TComponent::Free(open);
    }
}

// "FTP File" takes the received file an entry names out of the vendor's
// folder, read or not; a name that would leave the folder removes nothing.
TEST_F(EdifactTrackerFormLoopback, TheFileFlagDeletesOnlyTheEntrysReceivedFile)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("edifact-files-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path in = dir / "edi" / "in" / "111";
    fs::create_directories(in);
    // Three files: b is named by the failed entry that is deleted, a lies beside it and must
    // survive, and escape.edi lies outside the vendor's folder.
    for (const fs::path& f : {in / "invoic-111-b.edi.read", in / "invoic-111-a.edi.read", dir / "escape.edi"})
        std::ofstream(f) << "UNA";
    // No job runs in this test, so the server is told the folder directly; deletes look for the
    // received files under it.
    server::SetEdiJobFolder(server_->Catalogue(), dir.string());
    // From edi/in/111 the three steps up lead exactly to the test's own folder, where escape.edi
    // exists. If the name were followed, the file would really be gone.
    server::AddTrackerEntry(server_->Catalogue(),
                            {19, 111, {{2, 't', ""}, {10, 'i', "2"}, {5, 'i', "1"}, {24, 't', "../../../escape.edi"}}});
    TEDIFACTTrackerForm* form = TEDIFACTTrackerForm::Open(connection_, 111);
    ASSERT_EQ(form->InvoiceList->Tree->GetRootNodeCount(), 5u);
    form->InvoiceList->FTPFileCheckBox->SetChecked(true);
    Select(*form->InvoiceList, {2});
    form->InvoiceList->Delete();
    EXPECT_FALSE(fs::exists(in / "invoic-111-b.edi.read"));
    // Only the file named by the deleted entry goes, although the other one has the same kind of
    // name and has been read too.
    EXPECT_TRUE(fs::exists(in / "invoic-111-a.edi.read"));
    ASSERT_EQ(form->InvoiceList->Tree->GetRootNodeCount(), 4u);
    form->InvoiceList->FTPFileCheckBox->SetChecked(true);
    // The added entry was row 4 of 5; after the first delete it is row 3.
    Select(*form->InvoiceList, {3});
    form->InvoiceList->Delete();
    EXPECT_EQ(form->InvoiceList->Tree->GetRootNodeCount(), 3u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE fields LIKE '%escape.edi%'"), 0);
    // The entry was deleted but the file it named was not, since its path leads out of the
    // vendor's folder.
    EXPECT_TRUE(fs::exists(dir / "escape.edi"));
    // Taken back before the folder is removed, so the catalogue no longer points at it.
    server::SetEdiJobFolder(server_->Catalogue(), "");
    fs::remove_all(dir);
}

// A job for a vendor whose sub-directory could leave its folder fails with
// an entry saying so; a plain one runs.
TEST_F(EdifactTrackerFormLoopback, AnUnsafeSubDirectoryFailsTheJob)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("edifact-subdir-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The refused names climb out, start at the root, hold a backslash or hold a control
    // character, which the entry shows as "?". The last has an ordinary slash and is accepted, so
    // nesting alone is no reason to refuse.
    const struct {
        const char* folder;
        const char* said;  // nullptr: the job runs
    } cases[] = {{"../up", "Sub-directory \"../up\" is not allowed"},
                 {"/abs", "Sub-directory \"/abs\" is not allowed"},
                 {"in\\box", "Sub-directory \"in\\box\" is not allowed"},
                 {"in\nbox", "Sub-directory \"in?box\" is not allowed"},
                 {"kestrel/in", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Clears the entries of the previous pass, so the count below belongs to this folder name
        // alone.
        Text("DELETE FROM edi_tracker WHERE vendor = 241");
        TVendorEditForm* vendor = TVendorEditForm::OpenVendor(connection_, "241");
        ASSERT_NE(vendor, nullptr);
        vendor->EditButton->Click();
        vendor->GetVendor()->SetInvoiceSubdirectory(c.folder);
        vendor->SaveButton->Click();
        // The record is back in its open state once it is stored. The job reads the saved vendor,
        // so going on after a failed save would test the wrong folder name.
        ASSERT_EQ(vendor->GetRecordState(), rsOpen);
        ui::TComponent::Free(vendor);
        TEDIFACTTrackerForm* form = TEDIFACTTrackerForm::Open(connection_, 241);
        form->InvoiceList->DownloadInvoicesClick();
        // A refused folder still counts as a job that ran; the refusal shows in the entry it
        // leaves. The accepted one finds no files and leaves no entry.
        EXPECT_EQ(server::RunSchedulerJobs(server_->Catalogue(), dir.string()), 1);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 241 AND schema = 19"), c.said ? 1 : 0);
        if (c.said) {
            EXPECT_NE(Text("SELECT fields FROM edi_tracker WHERE vendor = 241").find(c.said), std::string::npos);
        }
        ui::TComponent::Free(form);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace halvex

// The MARC request job ("-p 1", as the vendor's scheduled record asks)
// reads the requests folder by the request defaults (982 c): each record
// becomes a purchase request of the vendor in review and an entry that
// needs approval without an order; the order files beside it stay unread.
TEST_F(EdifactTrackerFormLoopback, MARCRequestsBecomePurchaseRequestsInReview)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("edifact-marc-req-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "edi" / "in" / "111" / "requests");
    // Placed in the vendor's main folder to show that a request job keeps to the requests folder.
    fs::copy_file(std::string(HALVEX_SOURCE_DIR) + "/server/demo/edi/marc-orders-111.mrc",
                  dir / "edi" / "in" / "111" / "marc-orders-111.mrc");
    // Builds a record with a title in 245, a quantity of 2 in 960 $o, a note and a supplier number
    // in 961 $h and $i, and the order subfields of the case in 982.
    const auto request = [](const std::string& title, std::vector<std::pair<char, std::string>> order) {
        return server::BuildIso(server::TIsoRecord{"00000nam a2200000 a 4500",
                                                   {{"245", server::DataField("10", {{'a', title}})},
                                                    {"960", server::DataField("  ", {{'o', "2"}})},
                                                    {"961", server::DataField("  ", {{'h', "Gift wrap"}, {'i', "VT-9"}})},
                                                    {"982", server::DataField("  ", std::move(order))}}});
    };
    {
        // The block closes the stream and so writes the file out before the job reads it. Binary
        // mode keeps the record's length and separators intact.
        std::ofstream out(dir / "edi" / "in" / "111" / "requests" / "wanted.mrc", std::ios::binary);
        // The first record has both 982 $c and $k, the second $k alone. Only $c counts as the
        // order number here, so the first gets RQ-77 and the second stays without one.
        out << request("Requested heron atlas", {{'c', "RQ-77"}, {'k', "NOT-THIS"}})
            << request("Requested owl atlas", {{'k', "ONLY-K"}});
    }
    const size_t requestsBefore = Requests(1016, "").size();

    TEDIFACTTrackerForm* form = OpenTab(111, 3);
    const size_t before = form->MARCOrdersFrame->Tree->GetRootNodeCount();
    // The job is requested directly, since its arguments carry "-p 1"; it is stored the same way
    // as a button's job.
    ASSERT_TRUE(RequestEdifactJob(&session_->Connection(), "Fendle.exe", "-v 111 -p 1"));
    EXPECT_EQ(server::RunSchedulerJobs(server_->Catalogue(), dir.string()), 1);
    EXPECT_TRUE(fs::exists(dir / "edi" / "in" / "111" / "requests" / "wanted.mrc.read"));
    EXPECT_TRUE(fs::exists(dir / "edi" / "in" / "111" / "marc-orders-111.mrc"));

    const auto requests = Requests(1016, "");
    ASSERT_EQ(requests.size(), requestsBefore + 2);
    const struct {
        const char* title;
        const char* remarks;
    } expected[] = {{"Requested heron atlas", "Vendor order RQ-77"}, {"Requested owl atlas", ""}};
    for (size_t n = 0; n < 2; ++n) {
        // New requests follow those that were there before, in the order of the file, so
        // requestsBefore + n is the request of record n.
        const TPurchaseRequestRecord& r = *requests[requestsBefore + n];
        EXPECT_EQ(r.GetTitle(), expected[n].title);
        EXPECT_EQ(r.GetVendorId(), 111);
        EXPECT_EQ(r.GetStatusId(), 1) << "in review";
        EXPECT_EQ(r.GetQuantity(), 2);
        EXPECT_EQ(r.GetNotes(), "Gift wrap");
        EXPECT_EQ(r.GetSupplierNumber(), "VT-9");
        EXPECT_EQ(r.GetAdditionalRemarks(), expected[n].remarks);
        EXPECT_TRUE(server_->Catalogue().HasRecord(r.GetBibId()));
    }

    form->MARCOrdersFrame->Refresh();
    // Asserted before the last two rows of each column are read from the end.
    ASSERT_EQ(form->MARCOrdersFrame->Tree->GetRootNodeCount(), before + 2);
    const std::vector<std::string> numbers = Column(*form->MARCOrdersFrame, 0);
    const std::vector<std::string> statuses = Column(*form->MARCOrdersFrame, 4);
    EXPECT_EQ(std::vector<std::string>(numbers.end() - 2, numbers.end()), (std::vector<std::string>{"RQ-77", ""}));
    EXPECT_EQ(std::vector<std::string>(statuses.end() - 2, statuses.end()),
              (std::vector<std::string>(2, "Needs Approval")));
    // A request has no order line, and a line number of 0 is shown as an empty cell.
    const std::vector<std::string> lines = Column(*form->MARCOrdersFrame, 1);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>(2, "")));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace halvex
