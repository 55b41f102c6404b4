// The EDIFACT configuration of a vendor over the real connection to the
// stand-in: reached from the vendor window's "Configure", an exchange
// switched on, scheduled and saved with the vendor, its schedule deleted at
// once by Un-Schedule; the schedule summary and the Scheduler dialog's
// timing.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <string>
#include <vector>

#include "client/acqz/edifact/configure_edifact_form.h"
#include "client/acqz/edifact/configure_marc_frames.h"
#include "client/acqz/edifact/edimarc_load_opts_form.h"
#include "client/acqz/edifact/marc_order_test_support.h"
#include "client/acqz/edifact/edifact_config_scheduler_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/acquisitions/marc_order_load.h"
#include "server/acquisitions/receipts.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"

namespace halvex {
namespace {

// Checks the sentence word for word against the default English words, with a new timing for each
// case. Units are looked up by position, so unit 1 with interval 2 reads "Every 2 Hours", and unit
// 0 reads "Every 2 Minutes". Monday and Friday are the two days set here; the other five keep what
// CreateNew gives them, and the expected texts depend on those being unticked.
TEST(ScheduleSummary, SaysTheTimingInTheWindowsWords)
{
    struct TCase {
        int unit;
        bool monday, friday;
        const char* expected;
    };
    // The literals hold the exact punctuation: a full stop after the start, none at the end, and a
    // space that stays behind "On" when no day follows. With unit 7 the unit and its space both
    // drop out, giving "Every 2 Between".
    const TCase cases[] = {
        {1, true, true, "Start: 3/2/2026 2:30:00 PM. Every 2 Hours Between 8:00:00 AM And 5:00:00 PM On Monday, Friday"},
        // No day ticked: nothing after "On".
        {0, false, false, "Start: 3/2/2026 2:30:00 PM. Every 2 Minutes Between 8:00:00 AM And 5:00:00 PM On "},
        // A unit outside the four has no word.
        {7, false, true, "Start: 3/2/2026 2:30:00 PM. Every 2 Between 8:00:00 AM And 5:00:00 PM On Friday"},
    };
    for (const TCase& c : cases) {
        auto timing = TScheduleInformation::CreateNew();
        timing->SetStartDateTime(EncodeDateTime(2026, 3, 2, 14, 30, 0, 0));
        timing->SetInterval(2);
        timing->SetIntervalUnit(c.unit);
        // The window's ends carry 5 January 2026, a date that appears in none of the expected
        // texts: the summary shows their time of day alone, while the start shows date and time.
        timing->SetWindowStart(EncodeDateTime(2026, 1, 5, 8, 0, 0, 0));
        timing->SetWindowEnd(EncodeDateTime(2026, 1, 5, 17, 0, 0, 0));
        timing->SetMonday(c.monday);
        timing->SetFriday(c.friday);
        EXPECT_EQ(ScheduleSummary(*timing, TScheduleSummaryWords{}), c.expected);
    }
}

// The program name is matched exactly, case included: "Plavo.exe" has a caption while "plavo.exe"
// falls to "Invalid Job Type", as does an empty name. "Fendle.exe" serves both MARC orders and
// MARC requests, which is why its caption names the two.
TEST(ScheduledJobCaption, NamesTheFiveProgramsAndRefusesOthers)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Plavo.exe", "Edifact Orders"},       {"Murbel.exe", "Edifact Invoices"},
        {"Fendle.exe", "MARC Order/Request"},  {"Quorl.exe", "Edifact Claims"},
        {"Sotrak.exe", "Edifact Order Responses"}, {"plavo.exe", "Invalid Job Type"},
        {"", "Invalid Job Type"},
    };
    for (const auto& [program, caption] : cases) EXPECT_EQ(ScheduledJobCaption(program), caption) << program;
}

// Drives the real windows against a running server and then reads the server's database to see
// what arrived. A typical test opens a vendor with Edit, works the dialog inside Configure, saves
// with the vendor window, and checks the result with Scalar or Text or by opening the vendor
// again.
class ConfigureEdifactLoopback : public request_test::TRequestWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the log-on needs its server; the vendor record
        // classes are registered before any test opens a vendor.
        TRequestWindowTest::SetUp();
        RegisterVendorRecordClasses();
        connection_ = LogOn("alice", "secret");
    }
    void TearDown() override
    {
        // Pending events are handled while the windows still exist. Then the windows that a test
        // left open, for instance after a failed assertion, are freed before the base class takes
        // down what they work on.
        ui::testing::ProcessEvents();
        for (const char* name : {"TVendorEditForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) ui::TComponent::Free(form);
        TRequestWindowTest::TearDown();
    }
    // The first column of the first row, or -1 when the query gives no row. A COUNT(*) does give a
    // row, so 0 means "none found", while an id lookup that finds nothing yields -1 and fails the
    // callers' "greater than 0" checks.
    int64_t Scalar(const std::string& sql)
    {
        int64_t value = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql.c_str());
            if (s.Step()) value = s.Int(0);
        });
        return value;
    }
    // The first column of the first row as text. No row and an empty value both come back as "",
    // so a caller that must tell them apart has to compare with a text that is not empty.
    std::string Text(const std::string& sql)
    {
        std::string value;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql.c_str());
            if (s.Step()) value = s.Text(0);
        });
        return value;
    }
    // The vendor in edit mode.
    TVendorEditForm* Edit(const char* id)
    {
        TVendorEditForm* form = TVendorEditForm::OpenVendor(connection_, id);
        // A vendor that does not open gives null here, and the tests assert on it before they use
        // the window.
        if (!form) return nullptr;
        form->EditButton->Click();
        return form;
    }
    // "Configure" clicked; act works on the open dialog.
    void Configure(TVendorEditForm* form, std::function<void(TConfigureEDIFACTForm&)> act)
    {
        // The answer is queued before the click because the dialog is modal: the click does not
        // return until act has run and the dialog has closed. That is also why act and the tests'
        // own lambdas may capture locals by reference. An ASSERT inside act leaves that lambda
        // alone; the test goes on after the click.
        Responder().ExpectForm("TConfigureEDIFACTForm", [&](ui::TForm& dialog) {
            auto& configure = dynamic_cast<TConfigureEDIFACTForm&>(dialog);
            act(configure);
        });
        form->ConfigureButton->Click();
        // Nothing may be left in the queue. This covers the dialog itself and whatever act queued
        // inside it, so a message box or a nested dialog that was expected but did not appear
        // fails here.
        EXPECT_EQ(Responder().Pending(), 0u);
    }
    // The MARC orders tab switched on with the order number's tag and
    // subfield, what `more` sets, and the load options `options` chooses
    // (their string checked against `expected` when given); OK.
    void ConfigureMARCOrders(TVendorEditForm* form, const char* tag, const char* subfield,
                             std::function<void(TConfigureMARCOrdersFrame&)> more,
                             std::function<void(TEDIMARCLoadOptsForm&)> options, const char* expected = nullptr)
    {
        // Follows the order a user would: switch on, show the tab so that its frame is bound to
        // the vendor, type the mappings, choose the load options, then OK. Rows that are not
        // touched go to the vendor with the texts the frame shows.
        Configure(form, [&](TConfigureEDIFACTForm& dialog) {
            dialog.Exchanges[vsMARCOrder].Switch->SetChecked(true);
            dialog.Pages->SetActivePage(dialog.MARCOrdersPage);
            // Choosing the page in code is followed by a direct call of the handler, which binds
            // the frame; the texts below are typed into the bound frame.
            dialog.PageChange();
            TConfigureMARCOrdersFrame& frame = *dialog.MARCOrdersFrame;
            // Row 0 is the order number's mapping, so "961" and "i" make the load look for the
            // number in 961 $i.
            frame.Rows[0].TagEdit->SetText(tag);
            frame.Rows[0].SubfieldEdit->SetText(subfield);
            if (more) more(frame);
            // A dialog within a dialog: the answer is queued while the configuration dialog is
            // open and is used by OptionsClick below. The option string is compared after the OK
            // click, since that click is what builds it from the controls.
            ui::testing::Responder().ExpectForm("TEDIMARCLoadOptsForm", [&](ui::TForm& shown) {
                auto& load = dynamic_cast<TEDIMARCLoadOptsForm&>(shown);
                options(load);
                load.OKButton->Click();
                if (expected) { EXPECT_EQ(load.GetOptions(), expected); }
            });
            // The options must be chosen before OK, which refuses a MARC exchange that is switched
            // on without match/merge options.
            frame.OptionsClick();
            dialog.OKButton->Click();
            EXPECT_EQ(dialog.GetModalResult(), ui::mrOk);
        });
    }
    // Saved as configured, and closed.
    static void SaveVendor(TVendorEditForm* form)
    {
        form->SaveButton->Click();
        // A saved vendor's window goes back to rsOpen. The ASSERT returns from this helper alone,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well. In that case the
        // window is not freed here and TearDown does it.
        ASSERT_EQ(form->GetRecordState(), rsOpen);
        ui::TComponent::Free(form);
    }
    // The demo's MARC order file of vendor 111, with `more` after its
    // records, loaded as vendor 241's: what the job reports it read.
    int LoadDemoOrderFile(const std::string& more = "")
    {
        namespace fs = std::filesystem;
        // The process id in the name keeps test processes that run side by side apart. The
        // directory is emptied first in case an earlier run with the same id left files that would
        // be loaded and counted too.
        const fs::path dir = fs::temp_directory_path() / ("marc-orders-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(std::string(HALVEX_SOURCE_DIR) + "/server/demo/edi/marc-orders-111.mrc", dir / "orders.mrc");
        // The extra records go into the copy, so the demo file stays as it is. The stream is a
        // temporary, closed at the end of this statement, which puts the bytes on disk before the
        // load reads them.
        if (!more.empty()) std::ofstream(dir / "orders.mrc", std::ios::app | std::ios::binary) << more;
        // The result counts the records read, including ones that make no order: the demo file
        // alone gives 3, and with three more records, one of them unreadable, it gives 6.
        const int read = server::LoadMARCOrderFiles(server_->Catalogue(), dir, 241);
        fs::remove_all(dir);
        return read;
    }
    // The Scheduler's answer: an interval, a unit and days, OK.
    static void ExpectScheduler(const std::string& interval, int unit, std::vector<int> days)
    {
        // The values are captured by copy because this function has returned by the time the
        // Scheduler opens. Call it before the click on a Schedule button. The start date and time
        // are left as the form sets them, so tests cannot compare the start.
        ui::testing::Responder().ExpectForm("TSchedulingForm", [=](ui::TForm& dialog) {
            auto& scheduler = dynamic_cast<TSchedulingForm&>(dialog);
            scheduler.IntervalEdit->SetText(interval);
            scheduler.UnitCombo->SetItemIndex(unit);
            // The handler is called directly after the unit is set, so that the window and day
            // controls take the state that belongs to the unit before they are filled in.
            scheduler.UnitChange();
            // Days are counted from Monday as 0, so {0, 1, 2, 3, 4} ticks Monday to Friday and 2
            // is Wednesday.
            for (int day : days) scheduler.DayBoxes[day]->SetChecked(true);
            scheduler.WindowStartPicker->SetDateTime(EncodeTime(8, 0, 0, 0));
            scheduler.WindowEndPicker->SetDateTime(EncodeTime(17, 0, 0, 0));
            scheduler.OKButton->Click();
        });
    }
    // The order's receipt as the receipt desk sends it.
    TPartialPtr<TXarRecAcqzReceipt> Receipt(int64_t orderId)
    {
        // Fetches the receipt through the client's own search classes, not from the database, so
        // the test sees the record as the client decodes it. The query is a single term, the order
        // id, under the receipt database's order id attribute.
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), server::kReceiptsDatabase);
        search->SetWindowCount(1);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, server::kUseReceiptOrderId));
        leaf->GetTerm().GetTerm().SetText(std::to_string(orderId));
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        search->GetSearchRequest().SetString(5, server::kReceiptRecordOid);
        search->GetPresentRequest().SetPreferredRecordSyntax(server::kReceiptRecordOid);
        search->Execute();
        // Null stands for a failed search and for any count other than one; a second receipt for
        // the same order would therefore fail the test instead of being passed over.
        if (search->Failed() || search->GetResultCount() != 1) return nullptr;
        // Records in a result are counted from 1.
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        auto* receipt = dynamic_cast<TXarRecAcqzReceipt*>(record.get());
        if (!receipt) return nullptr;
        // Ownership is moved in two steps. The cast is checked while the record still has its
        // owner, so a record of another type is freed on the way out, and it is released just
        // before the receipt pointer takes it, so it has one owner at the end.
        record.release();
        return TPartialPtr<TXarRecAcqzReceipt>(receipt);
    }
    TConnection* connection_ = nullptr;
};

// Follows one exchange the whole way: dialog, vendor record, save, and a second opening that reads
// the values back.
TEST_F(ConfigureEdifactLoopback, AVendorConfiguredAndScheduledIsSavedWithItsScheduler)
{
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->ConfigureButton->GetEnabled());
    // Taken as a baseline, so the test does not depend on how many schedules the demo data already
    // holds.
    const int64_t before = Scalar("SELECT COUNT(*) FROM schedulers");
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        EXPECT_EQ(dialog.VendorNameLabel->GetCaption(), "Kestrel EDI Books");
        EXPECT_EQ(dialog.Pages->GetActivePage(), dialog.FileTransferPage);
        std::string tabs;
        for (int i = 0; i < dialog.Pages->GetPageCount(); ++i) tabs += dialog.Pages->GetPage(i)->GetCaption() + "|";
        EXPECT_EQ(tabs, "File Transfer|MARC File Transfer|MARC Orders|MARC Requests|Enriched Data|");
        // Nothing scheduled: every box says so and no Un-Schedule is on.
        for (const auto& exchange : dialog.Exchanges) {
            EXPECT_EQ(exchange.ScheduleBox->GetText(), "Not Scheduled");
            EXPECT_FALSE(exchange.UnScheduleButton->GetEnabled());
        }
        auto& invoices = dialog.Exchanges[vsInvoice];
        // The Schedule button follows the switch: off at first, on as soon as the exchange is
        // ticked, and the sub-directory box with it.
        EXPECT_FALSE(invoices.ScheduleButton->GetEnabled());
        invoices.Switch->SetChecked(true);
        EXPECT_TRUE(invoices.ScheduleButton->GetEnabled());
        EXPECT_TRUE(invoices.SubDirectoryEdit->GetEnabled());
        invoices.SubDirectoryEdit->SetText("kestrel/invoices");
        ExpectScheduler("2", 1, {0, 1, 2, 3, 4});
        invoices.ScheduleButton->Click();
        // An rfind that may match at position 0 alone is a "starts with" test. The start itself
        // comes from the form's own values and is not compared; the rest of the sentence is
        // checked from the full stop on.
        EXPECT_EQ(invoices.ScheduleBox->GetText().rfind("Start: ", 0), 0u) << invoices.ScheduleBox->GetText();
        EXPECT_NE(invoices.ScheduleBox->GetText().find(
                      ". Every 2 Hours Between 8:00:00 AM And 5:00:00 PM On Monday, Tuesday, Wednesday, Thursday, "
                      "Friday"),
                  std::string::npos)
            << invoices.ScheduleBox->GetText();
        EXPECT_TRUE(invoices.UnScheduleButton->GetEnabled());
        dialog.OKButton->Click();
        EXPECT_EQ(dialog.GetModalResult(), ui::mrOk);
    });
    // Nothing reaches the server before the vendor is saved.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schedulers"), before);
    form->SaveButton->Click();
    // The state shows whether the save went through; the number of messages in the vendor window
    // is printed if it did not.
    ASSERT_EQ(form->GetRecordState(), rsOpen) << form->GetMessageWindow()->GetMessages().size();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schedulers"), before + 1);
    ui::TComponent::Free(form);

    // The vendor is opened anew so that the checks below read what the server stored, not what the
    // first window still held.
    TVendorEditForm* again = TVendorEditForm::OpenVendor(connection_, "241");
    ASSERT_NE(again, nullptr);
    TVendorRecord* vendor = again->GetVendor();
    EXPECT_TRUE(vendor->IsDownloadInvoices());
    EXPECT_FALSE(vendor->IsUploadOrders());
    EXPECT_EQ(vendor->GetInvoiceSubdirectory(), "kestrel/invoices");
    // The schedule is asked for with a search connection, unlike the flags and the sub-directory,
    // which the vendor record answers by itself.
    TSchedulerRecord* schedule = vendor->GetInvoiceSchedule(SearchConnectionOf(*connection_));
    ASSERT_NE(schedule, nullptr);
    // The job's arguments carry the vendor's id, which ties the scheduled program to this vendor.
    EXPECT_EQ(schedule->GetArguments(), "-v 241");
    TScheduleInformation* timing = schedule->GetScheduleInformation();
    ASSERT_NE(timing, nullptr);
    EXPECT_EQ(timing->GetInterval(), 2);
    EXPECT_EQ(timing->GetIntervalUnit(), 1);
    EXPECT_TRUE(timing->IsMonday());
    EXPECT_TRUE(timing->IsFriday());
    EXPECT_FALSE(timing->IsSaturday());
    int hour = 0, minute = 0, second = 0, msec = 0;
    // The time of day alone is taken from the window's end: 17 is the 5:00 PM chosen in the
    // Scheduler.
    DecodeTime(timing->GetWindowEnd(), hour, minute, second, msec);
    EXPECT_EQ(hour, 17);
}

// Shows the one change that does not wait for the vendor's save. A schedule is first stored the
// normal way, then the vendor is opened again so that the dialog works on a stored schedule and
// not on a new one held in memory.
TEST_F(ConfigureEdifactLoopback, UnScheduleDeletesTheStoredScheduleAtOnceAndNoKeepsIt)
{
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        dialog.Exchanges[vsOrder].Switch->SetChecked(true);
        // Interval 30 with unit 0 is "Every 30 Minutes", and no days are ticked; OK accepts a
        // schedule without days.
        ExpectScheduler("30", 0, {});
        dialog.Exchanges[vsOrder].ScheduleButton->Click();
        dialog.OKButton->Click();
    });
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen);
    // The count is narrowed to this vendor and the orders program, so schedules of other exchanges
    // or vendors cannot hide a missing or doubled row.
    const int64_t stored = Scalar("SELECT COUNT(*) FROM schedulers WHERE vendor = 241 AND program = 'Plavo.exe'");
    ASSERT_EQ(stored, 1);
    ui::TComponent::Free(form);

    form = Edit("241");
    ASSERT_NE(form, nullptr);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        auto& orders = dialog.Exchanges[vsOrder];
        EXPECT_TRUE(orders.Switch->GetChecked());
        EXPECT_NE(orders.ScheduleBox->GetText().find("Every 30 Minutes"), std::string::npos);
        ASSERT_TRUE(orders.UnScheduleButton->GetEnabled());
        // Switching off leaves Un-Schedule as it was.
        orders.Switch->SetChecked(false);
        EXPECT_FALSE(orders.ScheduleButton->GetEnabled());
        EXPECT_TRUE(orders.UnScheduleButton->GetEnabled());
        orders.Switch->SetChecked(true);
        // The first answer is No: the button stays on and the row stays in the table. The same
        // question is then answered with Yes, and the row is gone while the dialog is still open.
        Responder().ExpectMessage(ui::mrNo, "Are you sure you want to delete this schedule?");
        orders.UnScheduleButton->Click();
        EXPECT_TRUE(orders.UnScheduleButton->GetEnabled());
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schedulers WHERE vendor = 241 AND program = 'Plavo.exe'"), 1);
        Responder().ExpectMessage(ui::mrYes, "Are you sure you want to delete this schedule?");
        orders.UnScheduleButton->Click();
        EXPECT_EQ(orders.ScheduleBox->GetText(), "Not Scheduled");
        EXPECT_FALSE(orders.UnScheduleButton->GetEnabled());
        // Deleted on the server before the vendor is saved, whether or not it is.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schedulers WHERE vendor = 241 AND program = 'Plavo.exe'"), 0);
        // The record in the vendor window also forgets the schedule: its id goes back to -1, the
        // value for "none".
        EXPECT_EQ(form->GetVendor()->GetScheduleId(vsOrder), -1);
        // The dialog is left by Close and the vendor is not saved, yet the deletion stands,
        // because the count above was already 0.
        dialog.CloseButton->Click();
    });
}

// The two kinds of input reach the vendor record at different moments. A switch is written when it
// is clicked, so Close cannot take it back; a sub-directory is written by OK, so "claims" is lost
// and the stored value stays empty.
TEST_F(ConfigureEdifactLoopback, CloseKeepsTheSwitchButNotTheSubDirectory)
{
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        dialog.Exchanges[vsClaim].Switch->SetChecked(true);
        dialog.Exchanges[vsClaim].SubDirectoryEdit->SetText("claims");
        // A new job's Scheduler cancelled leaves it unscheduled.
        Responder().ExpectForm("TSchedulingForm", ui::mrCancel);
        dialog.Exchanges[vsClaim].ScheduleButton->Click();
        EXPECT_EQ(dialog.Exchanges[vsClaim].ScheduleBox->GetText(), "Not Scheduled");
        dialog.CloseButton->Click();
    });
    EXPECT_TRUE(form->GetVendor()->IsUploadClaims());
    EXPECT_EQ(form->GetVendor()->GetClaimSubdirectory(), "");
    // A cancelled Scheduler leaves no half-made schedule in the vendor record that a later save
    // could send.
    EXPECT_EQ(form->GetVendor()->GetHeldSchedule(vsClaim), nullptr);
}

// The Scheduler dialog on its own, without server or vendor: Load fills the controls from a record
// and Store writes them back to it.
class SchedulingFormTest : public ui::testing::TUiTest {};

TEST_F(SchedulingFormTest, OKBuildsTheTimingFromThePickers)
{
    auto* form = ui::Create<TSchedulingForm>(&ui::Application());
    // The form works on this record through a pointer, so the record must outlive both forms. The
    // second one reads what the first one stored in it.
    TSchedulerRecord record;
    form->Load(&record, "Murbel.exe");
    EXPECT_EQ(form->JobLabel->GetCaption(), "Scheduling: Edifact Invoices");
    // A record without timing opens with "Hours" and zero tries.
    EXPECT_EQ(form->UnitCombo->GetItemIndex(), 1);
    EXPECT_EQ(form->TriesEdit->GetText(), "0");
    // The time picker's date part does not count.
    form->StartDatePicker->SetDateTime(EncodeDateTime(2026, 3, 2, 9, 15, 0, 0));
    // The date picker also carries 9:15 and the time picker a day in 2031. Just the day of the
    // first and the time of the second count, which gives 2 March 2026, 14:30.
    form->StartTimePicker->SetDateTime(EncodeDateTime(2031, 7, 9, 14, 30, 0, 0));
    form->WindowStartPicker->SetDateTime(EncodeDateTime(2019, 1, 1, 8, 0, 0, 0));
    form->WindowEndPicker->SetDateTime(EncodeTime(18, 45, 0, 0));
    form->IntervalEdit->SetText("3");
    // "Days" disables the window and the days but keeps their values.
    form->DayBoxes[2]->SetChecked(true);
    form->UnitCombo->SetItemIndex(2);
    // "Days" is unit 2. The controls it disables are still stored: Wednesday, ticked before the
    // change, is found in the timing below.
    form->UnitChange();
    EXPECT_FALSE(form->DaysGroup->GetEnabled());
    EXPECT_FALSE(form->WindowStartPicker->GetEnabled());
    ASSERT_TRUE(form->Store());
    TScheduleInformation* timing = record.GetScheduleInformation();
    ASSERT_NE(timing, nullptr);
    EXPECT_DOUBLE_EQ(timing->GetStartDateTime(), EncodeDateTime(2026, 3, 2, 14, 30, 0, 0));
    EXPECT_EQ(timing->GetInterval(), 3);
    EXPECT_EQ(timing->GetIntervalUnit(), 2);
    EXPECT_TRUE(timing->IsWednesday());
    EXPECT_FALSE(timing->IsMonday());
    // A date is the whole part of a TDateTime and the time of day its fraction. The window's ends
    // are stored with today's date, whatever day the picker held, here one in 2019.
    EXPECT_DOUBLE_EQ(std::floor(timing->GetWindowStart()), std::floor(Date()));
    // A tolerance of 1e-6 of a day is just under a tenth of a second, enough for the rounding that
    // comes from adding a day number to a fraction.
    EXPECT_NEAR(timing->GetWindowStart() - std::floor(timing->GetWindowStart()), EncodeTime(8, 0, 0, 0), 1e-6);
    // Read back, the same times of day.
    ui::TComponent::Free(form);
    auto* again = ui::Create<TSchedulingForm>(&ui::Application());
    again->Load(&record, "Murbel.exe");
    EXPECT_NEAR(again->WindowEndPicker->GetTime() - std::floor(again->WindowEndPicker->GetTime()),
                EncodeTime(18, 45, 0, 0), 1e-6);
    EXPECT_TRUE(again->DayBoxes[2]->GetChecked());
    EXPECT_EQ(again->IntervalEdit->GetText(), "3");
    ui::TComponent::Free(again);
}

TEST_F(SchedulingFormTest, AnIntervalThatIsNoWholeNumberAboveZeroIsRefused)
{
    // Empty, zero, negative, a word and a fraction: the interval has to be a whole number of at
    // least 1. Each text gets its own form and record, so an earlier attempt cannot affect the
    // next.
    for (const char* interval : {"", "0", "-2", "two", "2.5"}) {
        auto* form = ui::Create<TSchedulingForm>(&ui::Application());
        TSchedulerRecord record;
        form->Load(&record, "Unknown.exe");
        EXPECT_EQ(form->JobLabel->GetCaption(), "Scheduling: Invalid Job Type");
        form->IntervalEdit->SetText(interval);
        Responder().ExpectMessage(ui::mrOk, "You must enter an interval.");
        EXPECT_FALSE(form->Store()) << interval;
        // A refused Store must leave the record as it was; with a new record that means no timing
        // at all.
        EXPECT_EQ(record.GetScheduleInformation(), nullptr) << interval;
        ui::TComponent::Free(form);
    }
    auto* form = ui::Create<TSchedulingForm>(&ui::Application());
    TSchedulerRecord record;
    form->Load(&record, "Quorl.exe");
    // The interval is valid this time, so the refusal can come from the e-mail address alone.
    form->IntervalEdit->SetText("1");
    form->EmailEdit->SetText("not an address");
    Responder().ExpectMessage(ui::mrOk);
    EXPECT_FALSE(form->Store());
    ui::TComponent::Free(form);
}

// The frame's mapping of an element, as the vendor record holds it ("" when none).
std::string StoredMapping(TVendorMARCConfig* config, TFieldMappingRecord* (TVendorMARCConfig::*get)())
{
    // The getter is passed as a pointer to a member of the common base class, so one helper serves
    // both order and request configurations. A missing configuration and a missing mapping both
    // give "". The tag is written without leading zeros, then a space and the subfield, as in "960
    // s".
    TFieldMappingRecord* mapping = config ? (config->*get)() : nullptr;
    return mapping ? std::to_string(mapping->GetMARCTag()) + " " + mapping->GetSubfield() : "";
}

// An unconfigured vendor's request tab keeps the design texts and typed
// text across tabs; OK with MARC requests on and no load options fails,
// with the eleven mappings written.
TEST_F(ConfigureEdifactLoopback, TheRequestsTabKeepsItsTextsAndOKWantsTheLoadOptions)
{
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        TConfigureMARCRequestsFrame& frame = *dialog.MARCRequestsFrame;
        dialog.Pages->SetActivePage(dialog.MARCRequestsPage);
        dialog.PageChange();
        EXPECT_EQ(frame.Rows[0].TagEdit->GetName(), "RequestPONumberTagEdit");
        EXPECT_EQ(frame.Rows[10].TagEdit->GetName(), "LibraryNotesTagEdit");
        EXPECT_EQ(frame.Rows[0].TagEdit->GetText() + frame.Rows[0].SubfieldEdit->GetText(), "982c");
        EXPECT_EQ(frame.Rows[7].TagEdit->GetText() + frame.Rows[7].SubfieldEdit->GetText(), "960s");
        EXPECT_EQ(frame.SecondCheckBox->GetCaption(), "Order  Immediately");
        // The tag alone is changed. The subfield keeps its design text "m", so the mapping stored
        // later is "970 m".
        frame.Rows[1].TagEdit->SetText("970");
        dialog.Pages->SetActivePage(dialog.FileTransferPage);
        dialog.PageChange();
        dialog.Pages->SetActivePage(dialog.MARCRequestsPage);
        dialog.PageChange();
        EXPECT_EQ(frame.Rows[1].TagEdit->GetText(), "970");
        dialog.Exchanges[vsMARCRequest].Switch->SetChecked(true);
        ui::testing::Responder().ExpectMessage(ui::mrOk, "Match/Merge options and all fields/subfields must be specified");
        dialog.OKButton->Click();
        EXPECT_NE(dialog.GetModalResult(), ui::mrOk);
        // Asked for after the refused OK: the configuration exists with its mappings, because OK
        // writes them before it reports what is missing. The empty match/merge string checked
        // below is the missing part.
        TVendorMARCRequest* config = form->GetVendor()->GetMARCRequestConfig();
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetPONumberMapping), "982 c");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetCustomerMapping), "970 m");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetLibraryNotesMapping), "961 d");
        EXPECT_EQ(config->GetMatchMergeOptions(), "");
        dialog.CloseButton->Click();
    });
    // Freed without a save, so the mappings written above stay in this window's record and do not
    // reach the server.
    ui::TComponent::Free(form);
}

// A stored configuration loads into the orders tab; a cleared subfield or
// a tag that is no MARC tag fails and keeps what is stored, while the other
// mappings are written; "Options" through the load-options dialog.
TEST_F(ConfigureEdifactLoopback, BadMappingsKeepTheStoredOnesAndOptionsWritesTheString)
{
    TVendorEditForm* form = Edit("111");
    ASSERT_NE(form, nullptr);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        TConfigureMARCOrdersFrame& frame = *dialog.MARCOrdersFrame;
        dialog.Pages->SetActivePage(dialog.MARCOrdersPage);
        dialog.PageChange();
        EXPECT_EQ(frame.Rows[0].TagEdit->GetText() + frame.Rows[0].SubfieldEdit->GetText(), "981a");
        EXPECT_EQ(frame.MatchMergeEdit->GetText(), " -x020{0}");
        // Filling the boxes from the stored configuration does not count as typing; a change of a
        // text afterwards does.
        EXPECT_FALSE(frame.IsTyped());
        // One way of being wrong per row: no subfield, a tag that is no number, one above three
        // digits, zero, a subfield of two characters, and one that is neither letter nor digit. In
        // each case the other half of the pair is what is stored, so the bad half alone causes the
        // refusal.
        const struct {
            size_t row;
            const char* tag;
            const char* subfield;
        } bad[] = {{7, "960", ""}, {6, "abc", "o"}, {5, "1000", "i"}, {4, "0", "t"}, {3, "960", "zz"}, {2, "960", "%"}};
        for (const auto& b : bad) {
            frame.Rows[b.row].TagEdit->SetText(b.tag);
            frame.Rows[b.row].SubfieldEdit->SetText(b.subfield);
        }
        // Blanks around a tag are dropped, so this is stored as "962 d" even though OK fails over
        // the other rows.
        frame.Rows[10].TagEdit->SetText(" 962 ");
        EXPECT_TRUE(frame.IsTyped());
        dialog.Exchanges[vsMARCOrder].Switch->SetChecked(true);
        ui::testing::Responder().ExpectMessage(ui::mrOk, "Match/Merge options and all fields/subfields must be specified");
        dialog.OKButton->Click();
        EXPECT_NE(dialog.GetModalResult(), ui::mrOk);
        TVendorMARCOrder* config = form->GetVendor()->GetMARCOrderConfig();
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetPriceMapping), "960 s");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetQuantityMapping), "960 o");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetVendorTitleIdMapping), "961 i");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetLocationMapping), "960 t");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetCurrencyCodeMapping), "960 z");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetOrderDateMapping), "960 q");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetLibraryNotesMapping), "962 d");
        EXPECT_EQ(StoredMapping(config, &TVendorMARCConfig::GetPONumberMapping), "981 a");

        // Cancelled options change nothing; OK writes the built string.
        ui::testing::Responder().ExpectForm("TEDIMARCLoadOptsForm", [](ui::TForm& options) {
            EXPECT_EQ(options.GetCaption(), "MARC Orders Load Options");
            options.SetModalResult(ui::mrCancel);
        });
        frame.OptionsClick();
        EXPECT_EQ(frame.MatchMergeEdit->GetText(), " -x020{0}");
        ui::testing::Responder().ExpectForm("TEDIMARCLoadOptsForm", [](ui::TForm& options) {
            auto& load = dynamic_cast<TEDIMARCLoadOptsForm&>(options);
            // In the option string the braces hold what to do with a duplicate: {0} is shown as
            // "Ignore new record" and {1} as "Replace old record". A name in the braces stands for
            // a merge.
            EXPECT_EQ(load.DuplicateTestsList->GetItems().Get(0), "020 - Ignore new record");
            load.OtherOptionsEdit->SetText("-q");
            load.OKButton->Click();
        });
        frame.OptionsClick();
        // The free options come first and the duplicate tests follow after a blank, so "-q" and "
        // -x020{0}" join to "-q -x020{0}".
        EXPECT_EQ(frame.MatchMergeEdit->GetText(), "-q -x020{0}");
        // The options reach the vendor's configuration as soon as their own dialog is accepted,
        // before OK on the configuration dialog.
        EXPECT_EQ(config->GetMatchMergeOptions(), "-q -x020{0}");
        // Only the wrong half of each pair is put right: the subfield in rows 7, 3 and 2, the tag
        // in rows 6, 5 and 4. With the options already set, the second OK passes.
        frame.Rows[7].SubfieldEdit->SetText("s");
        frame.Rows[6].TagEdit->SetText("960");
        frame.Rows[5].TagEdit->SetText("961");
        frame.Rows[4].TagEdit->SetText("960");
        frame.Rows[3].SubfieldEdit->SetText("z");
        frame.Rows[2].SubfieldEdit->SetText("q");
        dialog.OKButton->Click();
        EXPECT_EQ(dialog.GetModalResult(), ui::mrOk);
    });
    ui::TComponent::Free(form);
}

// The load-options dialog reads what it builds, checks tests against
// merges, takes a small options file and remembers it per kind.
TEST_F(ConfigureEdifactLoopback, TheLoadOptionsDialogReadsChecksAndRemembersItsFile)
{
    // The kind and the string have to be set before LoadFromOptions, which fills the controls from
    // both: the kind decides which remembered options file applies.
    const auto open = [](const std::string& options, bool requests) {
        auto* form = ui::Create<TEDIMARCLoadOptsForm>(&ui::Application());
        form->SetRequests(requests);
        form->SetOptions(options);
        form->LoadFromOptions();
        return form;
    };
    // One string with every part: two tests after -x, the first on two tags joined by "&", then
    // merge M after -r and a character set after -d. Built again from the controls, it must come
    // out character for character the same.
    TEDIMARCLoadOptsForm* form = open(" -x020&035{1}245{M} -rM{a/b/c} -d13", false);
    EXPECT_EQ(form->DuplicateTestsList->GetItems().Get(0), "020 and 035 - Replace old record");
    EXPECT_EQ(form->DuplicateTestsList->GetItems().Get(1), "245 - M");
    EXPECT_EQ(form->MergesList->GetItems().Get(0), "M - a/b/c");
    EXPECT_TRUE(form->CharacterSetCheckBox->GetChecked());
    EXPECT_EQ(form->CharacterSetCombo->GetText(), "Windows Latin 1");
    EXPECT_TRUE(form->BuildOptions());
    EXPECT_EQ(form->GetOptions(), " -x020&035{1}245{M} -rM{a/b/c} -d13");
    ui::TComponent::Free(form);

    // The first case passes although the names differ in case: "Title" in the test finds the merge
    // "title". In the last one N is undefined and M is defined twice, and both complaints come
    // back in one text, joined by a blank.
    const struct {
        const char* options;
        std::string failed;
    } checks[] = {
        {" -x020{Title} -rtitle{a/b}", ""},
        {" -x020{1}035&020{0}", "Multiple duplicate tests refer to the same dominant tag."},
        {" -x020{1} -rM{a}", "A merge is defined but not used in a duplicate test."},
        {" -x020{N}035{M} -rM{a}M{b}",
         "A duplicate test refers to an undefined merge. Multiple merges have the same name."},
    };
    for (const auto& c : checks) {
        form = open(c.options, false);
        EXPECT_EQ(form->CheckText(), c.failed) << c.options;
        ui::TComponent::Free(form);
    }

    // A missing file keeps the dialog open; a file is read trimmed and remembered for its kind only.
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("load-options-" + std::to_string(::getpid()) + ".txt");
    form = open(" ", true);
    form->LoadOptionsFileCheckBox->SetChecked(true);
    // The handler is called directly so that the controls follow the box before a file name is
    // typed.
    form->FileStateClick();
    form->FileNameEdit->SetText(file.string());
    ui::testing::Responder().ExpectMessage(ui::mrOk, file.string());
    EXPECT_FALSE(form->BuildOptions());
    { std::ofstream(file) << "\n  -x020{1}\n"; }
    // The same form succeeds once the file exists, so the file is read when the options are built,
    // not when its name is typed.
    EXPECT_TRUE(form->BuildOptions());
    EXPECT_EQ(form->GetOptions(), "-x020{1}");
    ui::TComponent::Free(form);
    // The remembered file wins over the string passed in: the 245 test is not listed. The same
    // string opened for orders, where no file is remembered, lists its one test.
    form = open(" -x245{0}", true);
    EXPECT_TRUE(form->LoadOptionsFileCheckBox->GetChecked());
    EXPECT_EQ(form->FileNameEdit->GetText(), file.string());
    EXPECT_EQ(form->DuplicateTestsList->GetItems().GetCount(), 0);
    ui::TComponent::Free(form);
    form = open(" -x245{0}", false);
    EXPECT_FALSE(form->LoadOptionsFileCheckBox->GetChecked());
    EXPECT_EQ(form->DuplicateTestsList->GetItems().GetCount(), 1);
    ui::TComponent::Free(form);
    fs::remove(file);
    // The forms here are opened directly, not through Configure and its check, so the queue of
    // expected messages is verified at the end.
    ui::testing::Responder().VerifyAndClear();
}

// The vendor's MARC order mappings and load options, configured and saved
// through the vendor window, are what the server's load of its file uses:
// each line its own order, the order number from another subfield, the
// record the file's ISBN names replaced.
TEST_F(ConfigureEdifactLoopback, ASavedMARCOrderConfigurationIsWhatTheFileLoadsBy)
{
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    ConfigureMARCOrders(
        form, "961", "i", [](TConfigureMARCOrdersFrame& frame) { frame.SeparateOrderCheckBox->SetChecked(true); },
        [](TEDIMARCLoadOptsForm& load) {
            load.DuplicateTestsCheckBox->SetChecked(true);
            load.TestsClick();
            // The dialog turns the text of a list entry back into its short form: "020 - Replace
            // old record" becomes "020{1}" in the string checked below.
            load.DuplicateTestsList->GetItems().Add("020 - Replace old record");
            load.CharacterSetCheckBox->SetChecked(true);
            load.CharacterSetClick();
            // The character set is picked by its name, so the test does not depend on the order of
            // the list.
            for (int n = 0; n < load.CharacterSetCombo->GetItems().GetCount(); ++n)
                if (load.CharacterSetCombo->GetItems().Get(n) == "Windows Latin 1") load.CharacterSetCombo->SetItemIndex(n);
        },
        " -x020{1} -d13");
    ASSERT_NO_FATAL_FAILURE(SaveVendor(form));

    // The held record must be there before the load: it has the ISBN that a record of the file
    // carries, and so gives the duplicate test something to replace.
    const int64_t held = marc_order_test::HeldRecordOfIsbn(server_->Catalogue(), "0839108826", "Held tomography");
    ASSERT_GT(held, 0);

    // A broken record, one without the order number's subfield and one in Latin-1 come last.
    server::TIsoRecord unnumbered{"00000nam a2200000 a 4500", {{"245", server::DataField("10", {{'a', "No number"}})}}};
    server::TIsoRecord latin{"00000nam a2200000 a 4500",
                             {{"245", server::DataField("10", {{'a', "Caf\xe9 society"}})},
                              {"961", server::DataField("  ", {{'i', "ZEN-L1"}})}}};
    // The byte 0x1D ends a record in the ISO 2709 format, so the text before it is read as a
    // record of its own, a broken one. With the demo's three and the two built here, that makes 6.
    EXPECT_EQ(LoadDemoOrderFile("not a record\x1d" + server::BuildIso(unnumbered) + server::BuildIso(latin)), 6);
    // The single byte 0xE9, é in Latin-1, must arrive as the UTF-8 pair C3 A9. This shows that the
    // character set chosen in the options was used for the load.
    EXPECT_NE(Text("SELECT fields FROM edi_tracker WHERE vendor = 241 AND fields LIKE '%ZEN-L1%'").find("Caf\xc3\xa9 society"),
              std::string::npos);
    // The numbers come from 961 $i, each line an order of its own.
    for (const char* number : {"ZEN-5", "ZEN-10", "ZEN-12"})
        EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM order_lines WHERE order_id = (SELECT id FROM orders WHERE number = '") +
                         number + "')"),
                  1)
            << number;
    // Replaced: the held record now carries the file's order fields.
    EXPECT_NE(server_->Catalogue().GetRecordText(held).find("ZEN-M1"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 241 AND schema = 27 AND fields LIKE '%10 i 4%'"), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 241 AND schema = 27 AND fields LIKE "
                     "'%No order number in 961 $i%'"),
              1);
}

// The enriched data tab over the demo's types: one added, refused by OK
// until a tag and subfield are applied, the tag shown in three digits, and
// after the save the configured type taken out of the available list again.
TEST_F(ConfigureEdifactLoopback, AnEnrichedFieldIsAppliedBeforeOKAndComesBackConfigured)
{
    // The captions in the order shown, so the comparisons also check where a moved entry ends up.
    const auto names = [](ui::TListView* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->GetItems().GetCount(); ++i) texts.push_back(list->GetItems().GetItem(i)->GetCaption());
        return texts;
    };
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        EXPECT_EQ(names(dialog.AvailableList), (std::vector<std::string>{"Binding", "Colour"}));
        EXPECT_TRUE(names(dialog.ConfiguredList).empty());
        dialog.AvailableList->SetItemIndex(0);
        dialog.AddClick();
        EXPECT_EQ(names(dialog.ConfiguredList), (std::vector<std::string>{"Binding"}));
        EXPECT_EQ(names(dialog.AvailableList), (std::vector<std::string>{"Colour"}));
        auto& responder = ui::testing::Responder();
        // The added type has no tag yet. OK refuses to close until each configured type has one,
        // and the text is taken from the form's own message so that the test follows its wording.
        responder.ExpectMessage(ui::mrOk, dialog.UnconfiguredDataField->GetCaption());
        dialog.OKButton->Click();
        EXPECT_NE(dialog.GetModalResult(), ui::mrOk);
        dialog.ConfiguredList->SetItemIndex(0);
        const struct {
            const char* tag;
            const char* subfield;
            const char* message;
        } refused[] = {{"abc", "b", "Please enter a numeric tag value greater than 0."},
                       {"0", "b", "Please enter a numeric tag value greater than 0."},
                       {"45", "", "Please enter an alphanumeric subfield value."},
                       {"45", "$", "Please enter an alphanumeric subfield value."}};
        // The tag must be a number above 0 and the subfield a letter or digit. A refused pair
        // leaves the applied count at 0.
        for (const auto& r : refused) {
            dialog.TagEdit->SetText(r.tag);
            dialog.SubfieldEdit->SetText(r.subfield);
            responder.ExpectMessage(ui::mrOk, r.message);
            dialog.ApplyClick();
            EXPECT_EQ(dialog.GetAppliedCount(), 0) << r.tag << " " << r.subfield;
        }
        dialog.TagEdit->SetText("45");
        dialog.SubfieldEdit->SetText("b");
        dialog.ApplyClick();
        EXPECT_EQ(dialog.GetAppliedCount(), 1);
        // Shows the selected type again, so the boxes hold what was applied and not what was
        // typed: "45" comes back as "045".
        dialog.ConfiguredClick();
        EXPECT_EQ(dialog.TagEdit->GetText(), "045");
        EXPECT_EQ(dialog.SubfieldEdit->GetText(), "b");
        dialog.OKButton->Click();
        EXPECT_EQ(dialog.GetModalResult(), ui::mrOk);
    });
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen);
    ui::TComponent::Free(form);

    form = Edit("241");
    ASSERT_NE(form, nullptr);
    auto configs = form->GetVendor()->GetEnrichedConfigs();
    // First has to be called before IsDone and GetCurrentItem, here and again after the removal.
    configs->First();
    ASSERT_FALSE(configs->IsDone());
    EXPECT_EQ(configs->GetCurrentItem()->GetEnrichedTypeId(), 1);
    // The record holds the number 45; the leading zero belongs to the display.
    EXPECT_EQ(configs->GetCurrentItem()->GetMARCTag(), 45);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        EXPECT_EQ(names(dialog.ConfiguredList), (std::vector<std::string>{"Binding"}));
        EXPECT_EQ(names(dialog.AvailableList), (std::vector<std::string>{"Colour"}));
        dialog.ConfiguredList->SetItemIndex(0);
        dialog.RemoveClick();
        // A removed type is put at the end of the available list, not back in its old place before
        // "Colour".
        EXPECT_EQ(names(dialog.AvailableList), (std::vector<std::string>{"Colour", "Binding"}));
        dialog.OKButton->Click();
        EXPECT_EQ(dialog.GetModalResult(), ui::mrOk);
    });
    // After OK the vendor record in the window has no enriched configuration left, even without a
    // save.
    configs = form->GetVendor()->GetEnrichedConfigs();
    configs->First();
    EXPECT_TRUE(configs->IsDone());
    ui::TComponent::Free(form);
}

// A vendor whose MARC requests are ordered at once: its request file,
// read by the request mappings, becomes an order of the file's lines and no
// purchase request.
TEST_F(ConfigureEdifactLoopback, RequestsOrderedImmediatelyBecomeOrdersByTheRequestMappings)
{
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    Configure(form, [&](TConfigureEDIFACTForm& dialog) {
        dialog.Exchanges[vsMARCRequest].Switch->SetChecked(true);
        dialog.Pages->SetActivePage(dialog.MARCRequestsPage);
        dialog.PageChange();
        TConfigureMARCRequestsFrame& frame = *dialog.MARCRequestsFrame;
        // The frames share this box under one name: on the requests tab it is "Order
        // Immediately", on the orders tab "Auto Receive".
        frame.SecondCheckBox->SetChecked(true);
        ui::testing::Responder().ExpectForm("TEDIMARCLoadOptsForm", [](ui::TForm& options) {
            auto& load = dynamic_cast<TEDIMARCLoadOptsForm&>(options);
            load.OtherOptionsEdit->SetText("-q");
            load.OKButton->Click();
        });
        frame.OptionsClick();
        dialog.OKButton->Click();
        EXPECT_EQ(dialog.GetModalResult(), ui::mrOk);
    });
    ASSERT_NO_FATAL_FAILURE(SaveVendor(form));

    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("marc-request-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the file is complete before the load opens it.
        std::ofstream out(dir / "wanted.mrc", std::ios::binary);
        for (const char* title : {"Ordered wren atlas", "Ordered finch atlas"})
            out << server::BuildIso(server::TIsoRecord{"00000nam a2200000 a 4500",
                                                       {{"245", server::DataField("10", {{'a', title}})},
                                                        {"960", server::DataField("  ", {{'o', "3"}})},
                                                        {"982", server::DataField("  ", {{'c', "RQ-O1"}, {'k', "RQ-K"}})}}});
    }
    // Counted before and compared after the load, since the demo data may already hold purchase
    // requests.
    const size_t requestsBefore = Requests(1016, "").size();
    // The last argument makes the load read the files as requests, by the request mappings. Those
    // were left at their design texts, so the order number comes from 982 $c.
    EXPECT_EQ(server::LoadMARCOrderFiles(server_->Catalogue(), dir, 241, true), 2);
    EXPECT_EQ(Requests(1016, "").size(), requestsBefore);
    // Both records carry RQ-O1, so they become two lines of one order. RQ-K, from 982 $k, must not
    // be taken for an order number.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM order_lines WHERE order_id = (SELECT id FROM orders WHERE number = 'RQ-O1')"), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM orders WHERE number = 'RQ-K'"), 0);
    // Placed at once: the order is ordered and its entries say so.
    EXPECT_EQ(Text("SELECT states FROM orders WHERE number = 'RQ-O1'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 241 AND schema = 27 AND fields LIKE '%10 i 2%'"), 2);
    fs::remove_all(dir);
}

// The MARC orders tab with "Auto Receive" ticked and the order number in
// 981 $a, saved with the vendor: the file's orders are placed and every
// line is received in full, as the client's own receipt shows it.
TEST_F(ConfigureEdifactLoopback, AutoReceivePlacesTheFilesOrdersAndReceivesEveryLine)
{
    // Registered before the receipt search, whose result is cast to the receipt record class.
    RegisterReceiptRecordClass();
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    ConfigureMARCOrders(
        form, "981", "a", [](TConfigureMARCOrdersFrame& frame) { frame.SecondCheckBox->SetChecked(true); },
        [](TEDIMARCLoadOptsForm& load) { load.OtherOptionsEdit->SetText("-q"); });
    ASSERT_NO_FATAL_FAILURE(SaveVendor(form));

    // The day is read before and after the load, so a run that passes midnight still accepts the
    // receipt dates.
    const TDateTime firstDay = Date();
    EXPECT_EQ(LoadDemoOrderFile(), 3);
    const TDateTime lastDay = Date();

    // ZEN-M1: lines of 2 and 1 copies; ZEN-M2: one line of 3.
    const std::pair<const char*, std::vector<int>> orders[] = {{"ZEN-M1", {2, 1}}, {"ZEN-M2", {3}}};
    for (const auto& [number, copies] : orders) {
        const int64_t id = Scalar(std::string("SELECT id FROM orders WHERE number = '") + number + "'");
        ASSERT_GT(id, 0) << number;
        EXPECT_EQ(Text("SELECT states FROM orders WHERE id = " + std::to_string(id)), "0") << number;
        // Fetched for each order by its id; null covers a search that failed as well as an order
        // without a receipt.
        TPartialPtr<TXarRecAcqzReceipt> receipt = Receipt(id);
        ASSERT_NE(receipt, nullptr) << number;
        ASSERT_EQ(receipt->GetLineItems().GetCount(), static_cast<int>(copies.size())) << number;
        for (int n = 0; n < receipt->GetLineItems().GetCount(); ++n) {
            const TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(n);
            EXPECT_EQ(line.QuantityOrdered, copies[n]) << number << " line " << n + 1;
            EXPECT_EQ(line.GetQuantityReceived(), copies[n]) << number << " line " << n + 1;
            ASSERT_NE(line.GetReceivedCopies(), nullptr) << number << " line " << n + 1;
            // A line has one received entry for its whole quantity, not one per copy: the line of
            // 3 in ZEN-M2 has a single entry too.
            ASSERT_EQ(line.GetReceivedCopies()->GetCount(), 1);
            EXPECT_EQ(line.GetReceivedCopies()->GetCopy(0).StatusId, 1);  // "Received"
            // The time of day is cut off so that the date can be compared with the two whole days.
            const TDateTime received = std::floor(line.GetReceivedCopies()->GetCopy(0).ReceiptDate);
            EXPECT_TRUE(received >= firstDay && received <= lastDay) << received;
        }
    }
    // Their entries say ordered.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 241 AND schema = 27 AND fields LIKE '%10 i 2%'"), 3);
}

// A duplicate test on 020 that names a merge of the load options: the
// record held with the ISBN takes the incoming record's fields but keeps
// its own title, and the order line is of the held record.
TEST_F(ConfigureEdifactLoopback, ADuplicateNamingAMergeIsMergedIntoTheHeldRecord)
{
    TVendorEditForm* form = Edit("241");
    ASSERT_NE(form, nullptr);
    ConfigureMARCOrders(
        form, "981", "a", nullptr,
        [](TEDIMARCLoadOptsForm& load) {
            load.DuplicateTestsCheckBox->SetChecked(true);
            load.TestsClick();
            // The test names the merge "keep" while the merge is defined as "KEEP". The string
            // keeps both spellings, and the load still finds the merge.
            load.DuplicateTestsList->GetItems().Add("020 - keep");
            load.MergesCheckBox->SetChecked(true);
            load.MergesClick();
            load.MergesList->GetItems().Add("KEEP - T245/E/T590/E/I");
        },
        " -x020{keep} -rKEEP{T245/E/T590/E/I}");
    ASSERT_NO_FATAL_FAILURE(SaveVendor(form));

    const int64_t held = marc_order_test::HeldRecordOfIsbn(server_->Catalogue(), "0839108826", "Held tomography");
    ASSERT_GT(held, 0);
    std::optional<server::TIsoRecord> before = server::ParseIso(server_->Catalogue().GetRecord(held));
    ASSERT_TRUE(before);
    // A note that the merge rule names next to the title, added to the held record so that its
    // survival can be checked after the load.
    before->Fields.push_back({"590", server::DataField("  ", {{'a', "Shelved in the annex"}})});
    // Stored under the same id, and the same id must come back: the held record is updated, not
    // added a second time.
    ASSERT_EQ(server_->Catalogue().StoreRecord(held, server::BuildIso(*before)), held);
    // Read before the load, which changes the stored record, so the check below compares with the
    // title as it was.
    const std::string title = before->Subfield("245", 'a');

    EXPECT_EQ(LoadDemoOrderFile(), 3);

    const std::optional<server::TIsoRecord> after = server::ParseIso(server_->Catalogue().GetRecord(held));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Subfield("245", 'a'), title);                   // E: the held title
    EXPECT_EQ(after->Subfield("590", 'a'), "Shelved in the annex");  // E: the held note
    EXPECT_EQ(after->Subfield("981", 'a'), "ZEN-M1");                // I: the file's order fields
    EXPECT_EQ(after->Subfield("650", 'a'), "Tomography");
    // The merged record's line takes the held record.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM edi_tracker WHERE vendor = 241 AND schema = 27 AND fields LIKE '%' || "
                     "char(10) || '14 i " + std::to_string(held) + "' || char(10) || '%' AND fields LIKE '%ZEN-M1%'"),
              1);
}

}  // namespace
}  // namespace halvex
