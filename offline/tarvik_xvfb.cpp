// Tarvik's windows on a real X server, one PNG each beside the build
// output: the main window with a few transactions, the login, the
// configuration and the about box; the desk's windows (patron access,
// check-out, check-in, usage count, payment, add fee), the summary and the
// print-abort dialog; the customer's patron access in its three layouts
// and the patron editor. Runs under run_on_xvfb.sh.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "offline/about_box.h"
#include "offline/amount_edit.h"
#include "offline/checkout_form.h"
#include "offline/circ_print.h"
#include "offline/config_dialog.h"
#include "offline/login_dialog.h"
#include "offline/main_form.h"
#include "offline/patron_access_form.h"
#include "offline/patron_editor.h"
#include "offline/print_abort_dialog.h"
#include "offline/summary_dialog.h"
#include "offline/tarvik_globals.h"
#include "offline/transaction_texts.h"
#include "offline/transaction_windows.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_options.h"

namespace halvex::tarvik {
namespace {

namespace fs = std::filesystem;

// Fixture behind each screenshot: SetUp builds a throwaway offline folder, the globals over it and
// the main form; the test body then opens one window and hands it to Shoot, which shows, fills,
// checks and saves it. TearDown undoes this in reverse, windows before globals before folder.
class TarvikScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // GTEST_SKIP returns from SetUp at once, but gtest still runs TearDown, so TearDown has to
        // cope with globals_ and form_ still null and folder_ still empty.
        if (!display || !*display) GTEST_SKIP() << "no X display (run under run_on_xvfb.sh)";
        // Qt picks its platform plugin when the application object is built, so this has to be set
        // before the application starts; the 1 overrides a value already in the environment.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ui::testing::StartRealDisplayApplication();
        // mkdtemp replaces the six X's in place, so it needs a writable string, and afterwards
        // `pattern` holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "halvex-tarvik-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The trailing slash matters: file names are appended to folder_ directly, as in folder_ +
        // "Tarvik.INI".
        folder_ = pattern + "/";
        // The circulation options of the test's own.
        setenv("HALVEX_CONFIG_DIR", (folder_ + "config").c_str(), 1);
        // The stream is a temporary, closed at the end of this statement, so the whole INI is on
        // disk before the globals are built over the folder.
        std::ofstream(folder_ + "Tarvik.INI")
            << "[MAIN]\nstation=01\nselectDateTime=20240105143000\n[LOCATIONS]\n12=Main Desk\n3=Branch\n"
            << "[FINES]\n7=Overdue\n9=Lost card\n[CURRENCY]\n1=USD\n2=EUR\n[PATRONS]\nAD=Adult\nCH=Child\n";
        globals_ = std::make_unique<TTarvikGlobals>(folder_);
        globals_->SetText(tiLocation, "Main Desk");
        globals_->SetText(tiUserName, "alice");
        form_ = ui::Create<TMainForm>(&ui::Application(), *globals_);
    }
    void TearDown() override {
        // Windows were created with a reference to *globals_, so they have to be gone before
        // globals_ is reset.
        ui::Application().FreeComponents();
        globals_.reset();
        setenv("HALVEX_CONFIG_DIR", "", 1);
        std::error_code ignored;
        // An empty folder_ means SetUp stopped before making one, so there is nothing to remove.
        // The error_code overload reports a failed removal without throwing, and the test's result
        // stays as it was.
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    // `fill` types into the fields once the window shows (showing clears them).
    static void Shoot(ui::TForm& form, const std::string& name, const std::function<void()>& fill = {}) {
        // A failed ASSERT leaves only Shoot, not the calling test, which carries on with its next
        // statement.
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        if (fill) fill();
        // Gives the window time to handle the events from showing and filling before the picture
        // is taken.
        ui::testing::PumpFor(600);
        const ui::TBitmap shot = form.Snapshot();
        // The bounds are exclusive: a shot 100 wide or 50 high fails, and no file is written.
        ASSERT_GT(shot.GetWidth(), 100);
        ASSERT_GT(shot.GetHeight(), 50);
        // EXPECT rather than ASSERT, so a shot that counts as not drawn is still saved and can be
        // looked at.
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        // "main" gives tarvik_main.png in the screenshot folder; two shots with the same name
        // would overwrite each other.
        const std::string file = std::string(HALVEX_SCREENSHOT_DIR) + "/tarvik_" + name + ".png";
        EXPECT_TRUE(shot.SaveToFile(file)) << file;
    }

    std::string folder_;
    std::unique_ptr<TTarvikGlobals> globals_;
    // Not owned here: the application is its owner, and FreeComponents in TearDown ends its life.
    TMainForm* form_ = nullptr;
};

TEST_F(TarvikScreenshot, MainWindow) {
    form_->LogTransaction(ttLogIn, "", "");
    const TTransactionTexts loan = LoanTexts("21234000456789", "31234000987654", TLoanKind::Regular);
    form_->LogTransaction(ttCheckOut, loan.Display, loan.Data);
    const TTransactionTexts payment = PaymentTexts("21234000456789", TDecimalAmount::Parse("12.5"));
    form_->LogTransaction(ttPayment, payment.Display, payment.Data);
    form_->UpdateClock();
    form_->SetBounds(40, 40, 760, 420);
    Shoot(*form_, "main");
}

TEST_F(TarvikScreenshot, Login) {
    auto* login = ui::Create<TTarvikLoginDlg>(form_, *globals_, *form_);
    Shoot(*login, "login");
}

TEST_F(TarvikScreenshot, Configuration) {
    auto* config = ui::Create<TConfigDlg>(form_, *globals_);
    Shoot(*config, "configuration");
}

TEST_F(TarvikScreenshot, About) {
    auto* about = ui::Create<TTarvikAboutBoxDlg>(form_);
    Shoot(*about, "about");
}

TEST_F(TarvikScreenshot, PatronAccess) {
    auto* access = ui::Create<TAccessDlg>(form_, *form_);
    access->SetMode(TLoanMode::CheckOut);
    Shoot(*access, "patron_access");
}

// The customer's window in its three layouts: the barcode, the card
// reader's, and the card number typed in by hand.
TEST_F(TarvikScreenshot, CustomerPatronAccess) {
    // Two flags choose the layout: primary alone gives the barcode, neither gives the card
    // reader's, skip alone gives the manual entry. The card row types nothing.
    const struct {
        const char* name;
        bool primary;
        bool skip;
        const char* typed;
    } layouts[] = {
        {"primary", true, false, "21234000456780"},
        {"card", false, false, ""},
        {"manual", false, true, "A1234563:20200101"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The window is not handed these options, so they are set before it is created. Both are
        // set on each pass because the previous layout's values would otherwise carry over.
        TCircOptions options;
        options.SetAccessByPrimaryPatronIDOption(layout.primary);
        options.SetSkipZirpClientCheck(layout.skip);
        auto* access = ui::Create<TTarvikPatronAccessForm>(form_, *form_, TLoanMode::CheckOut);
        Shoot(*access, std::string("customer_access_") + layout.name,
              [&] { access->BarcodeEdit->SetText(layout.typed); });
        // Card and manual share the alternate height; only the primary layout has its own.
        EXPECT_EQ(access->GetHeight(), layout.primary ? kPrimaryAccessHeight : kAlternateAccessHeight);
        // Freed here, so that the next layout starts with a new window instead of piling up under
        // form_.
        ui::TComponent::Free(access);
    }
}

TEST_F(TarvikScreenshot, PatronEditor) {
    auto* editor = ui::Create<TPatEditorDlg>(form_, *form_);
    Shoot(*editor, "patron_editor", [&] {
        editor->LastEdit->SetText("Chan");
        editor->FirstEdit->SetText("Tai");
        editor->MiddleEdit->SetText("Man");
        editor->PatronNumberEdit->SetText("P100");
        editor->AddressMemo->SetText("Flat 3\n12 Nathan Road");
        editor->CityEdit->SetText("Kowloon");
        editor->PhoneEdit->SetText("2345 6789");
    });
}

TEST_F(TarvikScreenshot, CheckOut) {
    // The patron's number goes in on opening, so the fill adds only the item and the radio choice.
    TCkOutForm* window = form_->OpenCheckOutWindow(TLoanMode::Renewal, "21234000456789");
    Shoot(*window, "checkout", [&] {
        window->ItemEdit->SetText("31234000987654");
        window->SelectedRadio->SetChecked(true);
    });
}

TEST_F(TarvikScreenshot, CheckIn) {
    form_->CheckInExecute();
    // CkInForm is looked up after the command has run, so the picture shows whatever window the
    // command left there.
    Shoot(*form_->CkInForm, "checkin", [&] { form_->CkInForm->ItemEdit->SetText("31234000987654"); });
}

TEST_F(TarvikScreenshot, UsageCount) {
    form_->UsageCountExecute();
    Shoot(*form_->UsageCntForm, "usage_count", [&] { form_->UsageCntForm->ItemEdit->SetText("31234000987654"); });
}

TEST_F(TarvikScreenshot, Payment) {
    form_->PaymentExecute();
    Shoot(*form_->PatPayDlg, "payment", [&] {
        form_->PatPayDlg->BarcodeEdit->SetText("21234000456789");
        form_->PatPayDlg->AmountEdit->SetText("12.5");
    });
}

TEST_F(TarvikScreenshot, AddFee) {
    form_->AddFeeExecute();
    Shoot(*form_->AddFeeDlg, "add_fee", [&] {
        form_->AddFeeDlg->PatronEdit->SetText("21234000456789");
        // A negative amount, typed but never submitted: the test only pictures it in the field.
        form_->AddFeeDlg->AmountEdit->SetText("-5");
    });
}

TEST_F(TarvikScreenshot, Summary) {
    // Written before the summary is created. The 01 in the name matches station=01 in SetUp's INI,
    // and location 12 is its Main Desk. Binary mode keeps the \r\n line ends exactly as given.
    std::ofstream(folder_ + "Trans01.DAT", std::ios::binary)
        << "0;20240105080000;12;alice\r\n2;20240105081000;12;alice;P;I;1\r\n5;20240105082000;12;alice;P;-500\r\n";
    auto* summary = ui::Create<TSummaryDlg>(form_, *form_);
    Shoot(*summary, "summary");
}

// A printer that takes the job but draws nothing: the dialog as a printout
// begins.
class TQuietPrinter : public TPrintDevice {
public:
    std::string GetPrinterName() const override { return "Circulation Desk Printer"; }
    std::string GetTitle() const override { return "Circ Transaction Log"; }
    void SetTitle(const std::string&) override {}
    void BeginDoc() override {}
    void NewPage() override {}
    void EndDoc() override {}
    void Abort() override {}
    // Constant answers, so the printout counts as running and not aborted, even after EndDoc or
    // Abort.
    bool IsPrinting() const override { return true; }
    bool IsAborted() const override { return false; }
    int GetPageWidth() const override { return 1000; }
    int GetPageHeight() const override { return 1000; }
    // With a page height of 1000, a line height of 20 leaves room for at most 50 lines.
    int LineHeight(const ui::TFont&) const override { return 20; }
    void DrawText(const ui::TFont&, const ui::TRect&, const std::string&, ui::TAlignment) override {}
};

TEST_F(TarvikScreenshot, PrintAbort) {
    TQuietPrinter printer;
    // The dialog gets its printer before Shoot shows it and takes the picture.
    form_->PrintAbortDlg->ShowFor(printer);
    Shoot(*form_->PrintAbortDlg, "print_abort");
}

}  // namespace
}  // namespace halvex::tarvik
