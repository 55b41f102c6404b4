// The check-out window's group and renew session windows against the
// stand-in's lending desk over loopback: a set lent only together, the
// group offer taken, the early-close question, group receipts and loans
// landing in the opener, a renew session; and the circulation assistant's
// markers as the window's tick takes them from a private folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/circ/desk/checkin_services.h"
#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/circ/desk/fca_utils.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TForm;
using ui::TMsgDlgType;
using ui::testing::Click;
using ui::testing::ProcessEvents;
namespace fs = std::filesystem;

// Keeps the patrons of the latest call only, since each call overwrites the list. The renew
// session test reads it after the pay button was pressed.
class TGroupTestPayment : public ISessionPayment {
public:
    void ShowSessionPayment(const std::vector<std::string>& patrons) override { Patrons = patrons; }
    std::vector<std::string> Patrons;
};

class CkOutGroups : public ckout_testing::TCkOutLoopbackTest {
protected:
    void SetUp() override
    {
        // These settings outlive a single test, so each test starts from both switched off. A test
        // that needs receipts or markers switches them on in its own body, before it opens a
        // window.
        TPrintOptions().SetCheckOutRenewPrintOption(false);
        TCIRCRegistryInterface().SetZavoDavizezidIntegration(false);
        // The recording links sit inside the desk links that are installed, and the fixture keeps
        // its own pointer to them. They are in place before the base fixture starts.
        recording_ = std::make_shared<ckout_testing::TRecordingCkOutWindowLinks>();
        SetCkOutWindowLinks(std::make_shared<TCkOutDeskLinks>(recording_));
        TCkOutLoopbackTest::SetUp();
    }
    void TearDown() override
    {
        // The hook is static and would otherwise run for the child windows of later tests. The
        // links are taken away only after the base teardown, so whatever that still runs finds
        // them.
        TCircCkOutForm::OnChildWindow() = nullptr;
        TCkOutLoopbackTest::TearDown();
        SetCkOutWindowLinks(nullptr);
    }
    // Runs the pending events, then takes and drops the requests the opening sent, so a test
    // counts only what its own scans send. The result can be null, which is why callers assert on
    // it before using it.
    TCircCkOutForm* Open(const std::string& patron)
    {
        TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(Connection(), patron, 1, "");
        ProcessEvents();
        Desk()->TakeRequests();
        return form;
    }
    // Fills the field and calls the button's handler directly, with no key events. A scan that
    // opens a group window runs that window's expectations inside this call, so they have to be
    // registered beforehand.
    static void Scan(TCircCkOutForm& form, const std::string& barcode)
    {
        form.ItemNumEdit->SetText(barcode);
        form.CkOutBtnClick(nullptr);
        ProcessEvents();
    }
    // An index past the end throws from at() instead of yielding a wrong barcode.
    std::string Item(size_t index) { return Desk()->Items.at(index); }
    // Free items made a set that is lent only together, in id order.
    std::vector<std::string> Set(int group, std::initializer_list<size_t> indexes)
    {
        // The barcodes come back in the order of the indexes given: Set(71, {21, 22, 23}) puts
        // Item(21) at set[0]. Tests that compare positions rely on this.
        std::vector<std::string> set;
        for (size_t index : indexes) {
            set.push_back(Item(index));
            Desk()->Circulation().SetItemGroup(Item(index), group, true);
        }
        return set;
    }

    std::shared_ptr<ckout_testing::TRecordingCkOutWindowLinks> recording_;
};

TEST_F(CkOutGroups, ASetLentOnlyTogetherIsCollectedThenLentInTheServersOrder)
{
    TCircCkOutForm* form = Open("P0007");
    ASSERT_NE(form, nullptr);
    // These three are not put through Set(): the desk's data already holds them as a group lent
    // only together.
    const std::vector<std::string> set = {Item(9), Item(10), Item(11)};
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");  // Diagnostic4156
    // The callback captures locals by reference. That holds because it runs during the scan
    // further down, while this test body is still on the stack.
    Responder().ExpectForm("TCircCkOutForm", [&](TForm& shown) {
        auto& group = dynamic_cast<TCircCkOutForm&>(shown);
        EXPECT_TRUE(group.IsGroupWindow());
        EXPECT_EQ(group.GetCaption(), "Group Checkout/Renew");
        EXPECT_EQ(group.QuitButton->GetCaption(), "Cancel");
        EXPECT_FALSE(group.PaySessionButton->GetVisible());
        EXPECT_EQ(group.GetGroupItems(), set);
        // The item whose scan opened the window already counts as entered, so only two more scans
        // are needed to complete the set.
        EXPECT_EQ(group.GetGroupEntered(), std::vector<std::string>{set[0]});
        EXPECT_EQ(group.GetPatronBarcode(), "P0007");
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TCircCkOutForm::NonGroupedItemMessage);
        Scan(group, Item(20));
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TCircCkOutForm::GroupedItemAlreadyEnteredMessage);
        Scan(group, set[0]);
        // Taking the requests also empties the record. The one found is the opener's own scan: the
        // stranger and the repeated barcode were refused in the window with nothing sent. The next
        // check therefore covers the second member alone.
        EXPECT_EQ(Desk()->TakeRequests().size(), 1u);  // the opener's
        Scan(group, set[1]);
        // Two rows for set[0] and set[1]; the two refused scans added none.
        EXPECT_EQ(group.ItemsListView->GetItems().GetCount(), 2);
        EXPECT_TRUE(Desk()->TakeRequests().empty());
        // The last member completes the set: the barcode field is disabled and the lending of all
        // three happens within this scan.
        Scan(group, set[2]);
        EXPECT_FALSE(group.ItemNumEdit->GetEnabled());
        EXPECT_EQ(group.GetItems().size(), 3u);
    }, mrOk);
    Scan(*form, set[0]);
    Responder().VerifyAndClear();
    const auto sent = Desk()->TakeRequests();
    ASSERT_EQ(sent.size(), 3u);
    // The trailing space keeps a barcode from matching a longer one that begins the same way.
    // Comparing sent[i] with set[i] checks the order as well as the content.
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(sent[i].find("item=" + set[i] + " "), std::string::npos) << sent[i];
    for (const std::string& item : set) EXPECT_EQ(Desk()->Circulation().Borrower(item), "P0007") << item;
}

TEST_F(CkOutGroups, ABlockedPatronsOverrideHoldsInTheGroupWindowAndNoGroupOpensInAnother)
{
    // Dan's card is reported lost: overridden once, at opening.
    Responder().ExpectForm("TBlockDisplayForm", mrOk);
    TCircCkOutForm* form = Open("P0004");
    ASSERT_NE(form, nullptr);
    // The one block form expected has been used up here. No other is registered below, so the
    // override must hold for the opener's scan and for all the group's items.
    Responder().VerifyAndClear();
    const std::vector<std::string> set = Set(71, {21, 22, 23});
    int groupWindows = 0;
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");  // Diagnostic4156
    Responder().ExpectForm("TCircCkOutForm", [&](TForm& shown) {
        ++groupWindows;
        auto& group = dynamic_cast<TCircCkOutForm&>(shown);
        Scan(group, set[0]);
        Scan(group, set[2]);
        EXPECT_EQ(group.GetItems().size(), 3u);
    }, mrOk);
    // Starts from the middle member, so the group window has set[1] entered and the callback scans
    // the two on either side of it: 1 + 2 = 3 items.
    Scan(*form, set[1]);
    Responder().VerifyAndClear();
    EXPECT_EQ(groupWindows, 1);
    for (const std::string& item : set) EXPECT_EQ(Desk()->Circulation().Borrower(item), "P0004") << item;
    EXPECT_EQ(form->GetItems().size(), 3u);
}

TEST_F(CkOutGroups, ABlockOverriddenInAGroupWindowLendsTheMemberThere)
{
    // Gus may borrow nothing more of any class: each member of the set is
    // blocked in the group window itself; Override lends it there, and no
    // group window opens inside the group window.
    for (int itemClass : {1, 2, 3}) Desk()->Circulation().SetRule({"S", itemClass, 56, 0, 5, 0, 0});
    TCircCkOutForm* form = Open("P0007");
    ASSERT_NE(form, nullptr);
    const std::vector<std::string> set = Set(72, {26, 27, 28});
    int groupWindows = 0;
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");  // Diagnostic4156
    Responder().ExpectForm("TCircCkOutForm", [&](TForm& shown) {
        ++groupWindows;
        auto& group = dynamic_cast<TCircCkOutForm&>(shown);
        Scan(group, set[0]);
        // Registered between the two scans because the blocks come only when the set is complete.
        // The first scan merely enters its item; the last one sends all three, and each brings its
        // own block form.
        for (size_t i = 0; i < set.size(); ++i) Responder().ExpectForm("TBlockDisplayForm", mrOk);
        Scan(group, set[2]);
        EXPECT_EQ(group.GetItems().size(), 3u);
    }, mrOk);
    Scan(*form, set[1]);
    Responder().VerifyAndClear();
    EXPECT_EQ(groupWindows, 1);
    for (const std::string& item : set) EXPECT_EQ(Desk()->Circulation().Borrower(item), "P0007") << item;
    // The demo's staff rules again for the suite's other tests.
    for (const server::TLoanRule& rule : {server::TLoanRule{"S", 1, 56, 50, 5, 0, 0}, server::TLoanRule{"S", 2, 14, 20, 3, 0, 0},
                                  server::TLoanRule{"S", 3, 28, 10, 3, 0, 0}})
        Desk()->Circulation().SetRule(rule);
}

TEST_F(CkOutGroups, ClosingAGroupWithItemsMissingAsksFirst)
{
    TCircCkOutForm* form = Open("P0001");
    ASSERT_NE(form, nullptr);
    // The loose group's offer taken: the single check-out is cancelled and
    // the group window opens with the first reply's list.
    Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
    Responder().ExpectForm("TCircCkOutForm", [&](TForm& shown) {
        auto& group = dynamic_cast<TCircCkOutForm&>(shown);
        EXPECT_EQ(group.GetGroupItems(), (std::vector<std::string>{Item(6), Item(7), Item(8)}));
        // No keeps the window; the next close, Yes lets it go.
        Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, TCircCkOutForm::GroupCheckoutCloseConfirm);
        Responder().ExpectForm("TCircCkOutForm", [this](TForm&) {
            // Registered only when the window is met the second time, so that Yes answers the
            // second close question and not the first.
            Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, TCircCkOutForm::GroupCheckoutCloseConfirm);
        }, mrCancel);
    }, mrCancel);
    Scan(*form, Item(7));
    Responder().VerifyAndClear();
    // The scanned item stays with nobody: its single check-out was given up for the group, and the
    // group was closed before it was complete.
    EXPECT_EQ(Desk()->Circulation().Borrower(Item(7)), "");
}

TEST_F(CkOutGroups, AGroupsReceiptsLandInTheOpener)
{
    TPrintOptions().SetCheckOutRenewPrintOption(true);
    // The stored choice is per item on purpose: the group window must show After All regardless,
    // and the stored choice must still be per item once it has closed.
    TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptPerItem);
    auto printer = std::make_shared<TRecordingReceiptPrinter>();
    SetReceiptPrinter(printer);
    TCircCkOutForm* form = Open("P0001");
    ASSERT_NE(form, nullptr);
    Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
    Responder().ExpectForm("TCircCkOutForm", [&](TForm& shown) {
        auto& group = dynamic_cast<TCircCkOutForm&>(shown);
        EXPECT_TRUE(group.AfterAllCheckoutsRadio->GetChecked());
        EXPECT_FALSE(group.PerItemRadio->GetEnabled());
        Scan(group, Item(6));
        Scan(group, Item(8));
        // One buffered line for each item lent, so three lines once the set is complete.
        EXPECT_EQ(group.GetGroupReceiptBuffer()->GetLineCount(), static_cast<int>(group.GetItems().size()));
    }, mrOk);
    Scan(*form, Item(7));
    Responder().VerifyAndClear();
    for (size_t i : {6u, 7u, 8u}) EXPECT_EQ(Desk()->Circulation().Borrower(Item(i)), "P0001") << i;
    // What the group lent are rows of the opener, and the counts are theirs,
    // not the "-1" of the single item cancelled for the group.
    ui::TListItems& rows = form->ItemsListView->GetItems();
    std::vector<std::string> shown;
    for (int i = 0; i < rows.GetCount(); ++i) shown.push_back(rows.GetItem(i)->GetCaption());
    // Sorting takes the order of the rows out of the comparison; only which items are there
    // matters.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{Item(6), Item(7), Item(8)}));
    EXPECT_EQ(form->GetItems().size(), 3u);
    const std::string limit = form->LimitData->GetCaption();
    EXPECT_FALSE(limit.empty());
    EXPECT_EQ(limit.find("-1"), std::string::npos) << limit;
    EXPECT_FALSE(form->CategoryData->GetCaption().empty());
    const int lent = 3;
    // The group printed nothing itself. Its three lines were moved to the opener's buffer, and
    // pressing the opener's button turns them into a single job.
    EXPECT_TRUE(printer->Jobs.empty());
    EXPECT_EQ(TPrintOptions().GetCkoutReceiptType(), TPrintOptions::ReceiptPerItem);
    EXPECT_EQ(form->GetReceiptBuffer()->GetLineCount(), lent);
    form->PrintReceiptsButtonClick(nullptr);
    EXPECT_EQ(printer->Jobs.size(), 1u);
    SetReceiptPrinter(nullptr);
}

TEST_F(CkOutGroups, ARenewSessionRenewsAnyPatronsItemsAndPaysForThem)
{
    auto payment = std::make_shared<TGroupTestPayment>();
    SetSessionPayment(payment);
    TCircCkOutForm* form = Open("P0007");
    ASSERT_NE(form, nullptr);
    // Gives the opener a loan of its own to start the renew session from. The request it sends is
    // dropped below, so that only the session's requests are counted.
    Scan(*form, Item(16));
    ASSERT_EQ(form->GetItems().size(), 1u);
    Desk()->TakeRequests();
    // Called with the child window as it is opened. The lambda captures nothing, so it stays valid
    // until the teardown clears the hook.
    TCircCkOutForm::OnChildWindow() = [](TCircCkOutForm& child) {
        EXPECT_TRUE(child.IsRenewSession());
        EXPECT_EQ(child.GetCaption(), "Renew Session");
        EXPECT_EQ(child.GetHelpContext(), 2381);
        EXPECT_FALSE(child.FixedRadio->GetVisible());
        EXPECT_FALSE(child.InfoGroup->GetVisible());
        EXPECT_FALSE(child.PatronLimitsTab->GetTabVisible());
    };
    Responder().ExpectForm("TCircCkOutForm", [&](TForm& shown) {
        auto& session = dynamic_cast<TCircCkOutForm&>(shown);
        // Ben's loan, renewed in the session for Ben.
        Scan(session, Item(0));
        // Nobody holds this one: nothing is sent, the box is emptied.
        Scan(session, Item(25));
        EXPECT_TRUE(session.ItemNumEdit->GetText().empty());
        Click(session.PaySessionButton);
    });
    form->OpenRenewSessionWindow(form->GetItems().front());
    Responder().VerifyAndClear();
    const auto sent = Desk()->TakeRequests();
    // Only Ben's renewal went out; neither opening the session with the opener's loan nor the item
    // nobody holds sent anything.
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the borrower's number, P0002, although the session was opened from the
    // window of P0007.
    EXPECT_NE(sent[0].find("patron=P0002 item=" + Item(0)), std::string::npos) << sent[0];
    // The opener's patron comes first, followed by the borrower whose loan was renewed in the
    // session.
    EXPECT_EQ(payment->Patrons, (std::vector<std::string>{"P0007", "P0002"}));
    SetSessionPayment(nullptr);
}

// ------------------------------------------------------------------ The assistant

class CkOutMarkers : public CkOutGroups {
protected:
    void SetUp() override
    {
        CkOutGroups::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place. Each test thus
        // gets a folder of its own.
        char pattern[] = "/tmp/halvex-ckout-fca-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = (root_ / "fca").string();
        TCIRCRegistryInterface().SetFCAFolder(folder_);
        // The fixture never creates the subfolder itself; Drop and Files need it to exist after
        // this check.
        ASSERT_TRUE(TFCAUtils::CheckFolder(folder_));
    }
    void TearDown() override
    {
        // The windows' teardown comes first, so anything it still runs finds the setting and the
        // folder. The folder is deleted last.
        CkOutGroups::TearDown();
        TCIRCRegistryInterface().SetFCAFolder("");
        TCIRCRegistryInterface().SetZavoDavizezidIntegration(false);
        fs::remove_all(root_);
    }
    // The barcode travels in the file's name. The temporary stream closes at the end of the
    // statement, so the marker is complete before the next tick.
    void Drop(const std::string& id) { std::ofstream(fs::path(folder_) / (id + ".fca")) << ""; }
    bool Has(const std::string& name) { return fs::exists(fs::path(folder_) / name); }
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to make
        // comparisons stable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Makes the window the active one for the application and calls its own handler too. Tests do
    // this before driving a window's tick, and again for the opener after a group window has
    // closed.
    static void Activate(TCircCkOutForm& form)
    {
        form.BringToFront();
        ui::Application().FormActivated(&form);
        ProcessEvents();
        form.FormActivate(nullptr);
    }

    fs::path root_;
    std::string folder_;
};

TEST_F(CkOutMarkers, EachMarkerIsAnsweredOnceAndOpenEndsFail)
{
    TCIRCRegistryInterface().SetZavoDavizezidIntegration(true);
    TCircCkOutForm* form = Open("P0007");
    ASSERT_NE(form, nullptr);
    Activate(*form);
    // Expect registers the dialogs a case will meet and runs just before the tick. Result is the
    // only file name that may remain afterwards.
    struct TCase {
        const char* Name;
        std::string Id;
        std::function<void()> Expect;
        std::string Result;
    };
    // The order matters: the second case finds Item(17) lent by the first, so the same marker
    // gives ".2.1" for a renewal instead of ".0.1" for a loan. A failure ends in ".0.0".
    const TCase cases[] = {
        {"lent", Item(17), [] {}, Item(17) + ".0.1"},
        {"renewed", Item(17), [] {}, Item(17) + ".2.1"},
        {"refused", "NO-SUCH-ITEM", [this] { Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, ""); },
         "NO-SUCH-ITEM.0.0"},
        // The pieces asked and cancelled: no answer of its own, so a failure.
        {"pieces cancelled", Item(4), [this] { Responder().ExpectForm("TPiecesCheckOutForm", mrCancel); },
         Item(4) + ".0.0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the previous case's answer, since the check below compares the folder's whole
        // contents.
        for (const std::string& name : Files()) fs::remove(fs::path(folder_) / name);
        Drop(c.Id);
        c.Expect();
        // The handler is called directly, so the tick happens now and not when the timer fires.
        // The marker must be gone afterwards, replaced by its answer.
        form->ZavoDavizezidTimerTimer(nullptr);
        Responder().VerifyAndClear();
        EXPECT_EQ(Files(), std::vector<std::string>{c.Result});
        EXPECT_TRUE(form->GetFCAQueue()->empty());
        // Nothing comes back on the next tick.
        form->ZavoDavizezidTimerTimer(nullptr);
        EXPECT_EQ(Files(), std::vector<std::string>{c.Result});
    }
    EXPECT_TRUE(form->ZavoDavizezidTimer->GetEnabled());
}

TEST_F(CkOutMarkers, WithTheIntegrationOffNothingIsTouched)
{
    TCircCkOutForm* form = Open("P0007");
    ASSERT_NE(form, nullptr);
    Activate(*form);
    Drop(Item(18));
    form->ZavoDavizezidTimerTimer(nullptr);
    // The marker keeps its name even though the window is active and a tick has run.
    EXPECT_EQ(Files(), std::vector<std::string>{Item(18) + ".fca"});
    EXPECT_TRUE(Desk()->TakeRequests().empty());
}

TEST_F(CkOutMarkers, AGroupWindowHandsOtherItemsBackForTheOpener)
{
    TCIRCRegistryInterface().SetZavoDavizezidIntegration(true);
    TCircCkOutForm* form = Open("P0001");
    ASSERT_NE(form, nullptr);
    Activate(*form);
    const std::vector<std::string> set = {Item(9), Item(10), Item(11)};
    // Another test of this suite lends the same three items, so the set may be out already; the
    // group window would then not open as expected here.
    for (const std::string& item : set)
        if (!Desk()->Circulation().Borrower(item).empty()) GTEST_SKIP() << "the set is lent already";
    Drop(set[0]);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");  // Diagnostic4156
    Responder().ExpectForm("TCircCkOutForm", [&](TForm& shown) {
        auto& group = dynamic_cast<TCircCkOutForm&>(shown);
        // Both windows work on one and the same queue, so an item the group cannot use is not lost
        // to the opener.
        EXPECT_EQ(group.GetFCAQueue(), form->GetFCAQueue());
        Activate(group);
        // The first is entered already; then another patron's business
        // comes in and goes back; the others complete the set.
        group.ZavoDavizezidTimerTimer(nullptr);
        Drop(Item(19));
        group.ZavoDavizezidTimerTimer(nullptr);
        EXPECT_TRUE(Has(Item(19) + ".fca.ng"));
        Drop(set[1]);
        Drop(set[2]);
        // Stops once the set is complete and the field is disabled. The limit of six ticks makes a
        // set that never completes fail the next check instead of looping forever.
        for (int tick = 0; tick < 6 && group.ItemNumEdit->GetEnabled(); ++tick) group.ZavoDavizezidTimerTimer(nullptr);
        EXPECT_FALSE(group.ItemNumEdit->GetEnabled());
        // The later ticks have left the handed-back marker alone; the group does not take it up
        // again.
        EXPECT_TRUE(Has(Item(19) + ".fca.ng"));
    }, mrOk);
    form->ZavoDavizezidTimerTimer(nullptr);
    Responder().VerifyAndClear();
    // Every member has its own answer, including the first, whose marker opened the group window.
    for (const std::string& item : set) EXPECT_TRUE(Has(item + ".0.1")) << item;
    // Back in the opener, the handed-back item is lent as well.
    Activate(*form);
    // This tick takes up the ".fca.ng" file and lends the item to the opener's patron.
    form->ZavoDavizezidTimerTimer(nullptr);
    EXPECT_TRUE(Has(Item(19) + ".0.1"));
    EXPECT_EQ(Desk()->Circulation().Borrower(Item(19)), "P0001");
}

}  // namespace
}  // namespace halvex
