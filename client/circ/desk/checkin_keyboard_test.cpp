// The Check In window by keyboard alone on a real display (real key
// events): F4 opens it with the focus in the barcode field; a barcode and
// Enter list the item; F5 brings the last barcode back; Tab reaches
// "In-house usage" and Space checks it; a two-piece item asks for its
// pieces, and 2 and Enter send them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>

#include "client/circ/desk/checkin_form.h"
#include "client/circ/desk/checkin_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class CheckInKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Set above the 120 seconds that the script is given, so a stuck script normally fails
        // with its own result before the alarm ends the process.
        alarm(150);  // a window that never goes away must not hang the build
        // Only the heading line and no entries, so the captions stay as the program has them and
        // the script can wait for them by their English text.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        // Receipts are recorded in memory, so the check-ins below need no printer.
        SetReceiptPrinter(std::make_shared<TRecordingReceiptPrinter>());
        SetReceiptFailureReporter([](const std::string&) {});
        desk_ = std::make_unique<checkin_testing::TCheckInDesk>([this](const TBERValue& pdu) { Watch(pdu); });
        ASSERT_TRUE(desk_->LogIn("alice", "secret"));
    }
    void TearDown() override
    {
        alarm(0);
        // Frees the windows while the desk still exists, since the Check In window uses its
        // connection.
        ui::Application().FreeComponents();
        desk_.reset();
        SetReceiptFailureReporter(nullptr);
        SetReceiptPrinter(nullptr);
    }
    void Watch(const TBERValue& pdu)
    {
        namespace bt = ber_tables;
        if (pdu.GetChoice() != 200 || PrivateSubsystemOf(pdu) != 5 || PrivateOperationOf(pdu) != 5) return;
        const TBERValue& body = PrivateOperationRecordOf(pdu);
        const TBERValue& item = FieldOfTag(body, bt::T232, 1);
        const TBERValue& inHouse = FieldOfTag(body, bt::T232, 4);
        const TBERValue& pieces = FieldOfTag(body, bt::T232, 6);
        // Watch runs on the server's thread while the test reads the list through Sent(), so the
        // append is locked.
        std::lock_guard<std::mutex> lock(mutex_);
        // One line of text for each request makes the final comparison readable, for example
        // "CIN-PIECES in-house 1 pieces 2". A count that was not sent appears as -1.
        sent_.push_back((item.IsPresent() ? item.GetText() : std::string()) + " in-house " +
                        std::to_string(inHouse.IsPresent() ? inHouse.GetInt() : 0) + " pieces " +
                        std::to_string(pieces.IsPresent() ? pieces.GetInt() : -1));
    }
    std::vector<std::string> Sent()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<checkin_testing::TCheckInDesk> desk_;
    std::mutex mutex_;
    std::vector<std::string> sent_;
};

// The main window's circulation menu as the program has it: its entry
// carries the Check In action and its F4.
class TCheckInHost : public ui::TForm {
public:
    explicit TCheckInHost(ui::TComponent* owner) : TForm(owner)
    {
        SetName("CheckInHost");
        // The script finds the window by this caption, so the two have to agree.
        SetCaption("Halvex desk");
        // The menu and its entries belong to this form and are freed with it, which is why nothing
        // here deletes them.
        auto* menu = new ui::TMainMenu(this);
        auto* circulation = new ui::TMenuItem(this);
        circulation->SetCaption("&Circulation");
        menu->GetItems()->Add(circulation);
        auto* item = new ui::TMenuItem(this);
        item->SetName("CheckInMenuItem");
        circulation->Add(item);
        item->SetAction(NewCheckInAction(this));
        SetMenu(menu);
        SetBounds(600, 20, 300, 120);
    }
};

TEST_F(CheckInKeyboard, ScanReturnsPiecesAndInHouseByKeyboardAlone)
{
    auto* host = ui::Create<TCheckInHost>(&ui::Application());
    host->Show();
    // The script asks this before and after F4, so a window that does not exist yet counts as 0
    // rows.
    auto rows = [] { return GetCheckInWindow() ? GetCheckInWindow()->Rows().size() : 0u; };
    TKeyScript script;
    // The four Tabs are the distance from the barcode field to "In-house usage"; a control added
    // between them in the tab order breaks the script. The barcode is typed first but not sent
    // until the focus is back and Return is pressed. In the pieces dialog ctrl+a selects what is
    // there, so 2 replaces it instead of being added to it.
    script.WaitForWindow("Halvex desk")
        .Keys("F4")
        .WaitForWindow("Check In - Main Library")
        .ExpectFocus("ItemNumEdit")
        .Type("CIN-AGENCY")
        .Keys("Return")
        .WaitFor("the first row", [&] { return rows() == 1; })
        .ExpectFocus("ItemNumEdit")
        .Keys("F5")
        .WaitFor("the barcode back", [] { return GetCheckInWindow()->ItemNumEdit->GetText() == "CIN-AGENCY"; })
        .Keys("Return")
        .WaitFor("the second row", [&] { return rows() == 2; })
        .Type("CIN-PIECES")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("InHouseUsageBox")
        .Keys("space")
        .WaitFor("in-house checked", [] { return GetCheckInWindow()->InHouseUsageBox->GetChecked(); })
        .Keys("shift+Tab shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("ItemNumEdit")
        .Keys("Return")
        .WaitForWindow("Check In: Number of Pieces")
        .ExpectFocus("PiecesEdit")
        .Keys("ctrl+a")
        .Type("2")
        .Keys("Return")
        .WaitFor("the third row", [&] { return rows() == 3; });
    script.Start();
    // Finish takes milliseconds: 120000 are two minutes for all the steps together.
    ASSERT_TRUE(script.Finish(120000));
    // Three scans make four requests, because the two-piece item is sent once without a count and
    // once with 2. Both carry the in-house flag: asking for the pieces does not clear it.
    const std::vector<std::string> sent = {"CIN-AGENCY in-house 0 pieces -1", "CIN-AGENCY in-house 0 pieces -1",
                                           "CIN-PIECES in-house 1 pieces -1", "CIN-PIECES in-house 1 pieces 2"};
    EXPECT_EQ(Sent(), sent);
}

}  // namespace
}  // namespace halvex
