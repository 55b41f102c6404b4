// Patron Information against the stand-in's desk over a real connection:
// opening by barcode, alternate barcode and record number; the activity
// tabs and counts against the server's; sorting by due date; enabling by
// selection and request status; masking on the card, the MARC page and in
// Copy; one window per patron; deletion in the editor; Update after a
// payment; the MARC page denied; Info by Enter.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/patron_info/categ_info.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/window_registry.h"
#include "server/iso_record.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

using namespace patinfo_testing;

// One desk, with its data, serves every test of the suite, so what a test adds or changes there (a
// new patron, a payment) stays for the tests that run after it. The connection and the recording
// links are made anew for each test.
class PatInfoLoopback : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { Desk() = std::make_unique<TPatInfoDesk>(); }
    static void TearDownTestSuite() { Desk().reset(); }
    void SetUp() override
    {
        TUiTest::SetUp();
        link_ = PatInfoLogIn(Desk()->Port());
        links_ = std::make_shared<TRecordingPatronInfoLinks>();
        SetPatronInfoLinks(links_);
    }
    void TearDown() override
    {
        // Order matters here: the windows were created with a bare pointer to the connection, so
        // they are released before link_ ends it.
        Responder().VerifyAndClear();
        ReleasePatInfoWindows();
        SetPatronInfoLinks(nullptr);
        link_.reset();
        TUiTest::TearDown();
    }
    // The holder sits in a static function so that the suite's static set-up and the test bodies
    // share it. It is empty before SetUpTestSuite and after TearDownTestSuite, so Desk()-> holds
    // only between the two.
    static std::unique_ptr<TPatInfoDesk>& Desk()
    {
        static std::unique_ptr<TPatInfoDesk> desk;
        return desk;
    }
    // link_ owns the connection; the pointer is good until TearDown resets it.
    TConnection* Connection() { return &link_->Connection(); }
    // The default patron P0021 has what the activity tests need: three loans, two requests, a
    // stack request and an overdue item. The caller does not delete the form;
    // ReleasePatInfoWindows does away with it.
    TCircPatInfoForm* Activity(const std::string& barcode = "P0021")
    {
        TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
        form->ShowPatronActivity(barcode);
        return form;
    }
    // Shows the tab of a category; false when the window has none.
    static bool ShowCategory(TCircPatInfoForm& form, int category)
    {
        // The category is read off the form after each SetTabIndex, so the search itself moves the
        // selected tab. When no tab matches, the last one is left selected and
        // ShowActivityCategory has not been called, which is why callers assert the result.
        for (int i = 0; i < form.ItemsTab->GetTabCount(); ++i) {
            form.ItemsTab->SetTabIndex(i);
            if (form.GetCurrentCategory() == category) {
                form.ShowActivityCategory(i);
                return true;
            }
        }
        return false;
    }
    // Gives the cells under a caption from the top row down, so the result shows the order on
    // screen. An unknown caption gives an empty vector, not an error; check the size before
    // comparing.
    static std::vector<std::string> Column(TCircPatInfoForm& form, const std::string& caption)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < form.ItemsListBox->GetSectionCount(); ++c)
            if (form.ItemsListBox->GetHeader().GetSection(c).Text == caption)
                for (int r = 0; r < form.ItemsListBox->GetItems().GetCount(); ++r)
                    cells.push_back(form.ItemsListBox->GetCell(r, c));
        return cells;
    }

    std::unique_ptr<server::testing::TLoggedInConnection> link_;
    std::shared_ptr<TRecordingPatronInfoLinks> links_;
    testing_support::TLanguageFixture language_;
};

TEST_F(PatInfoLoopback, OpensThePatronByBarcodeAlternateBarcodeAndRecordNumber)
{
    // Both terms must lead to P0001, the alternate barcode A0001 too. The access mode tells the
    // two ways apart: 1 for a search by use 126, 2 for one by use 125.
    struct TCase {
        const char* Term;
        const char* Use;
        int AccessMode;
    } cases[] = {{"P0001", "126", 1}, {"A0001", "125", 2}};
    for (const TCase& c : cases) {
        TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
        form->SearchPatron(c.Term, ":PATINFO", kCircPatronInfoSyntax, c.Use);
        ASSERT_TRUE(form->GetVisible()) << c.Term;
        EXPECT_EQ(form->GetPatronBarcode(), "P0001") << c.Term;
        EXPECT_EQ(form->GetAccessMode(), c.AccessMode) << c.Term;
        EXPECT_EQ(form->PatronInfoPageControl->GetActivePage(), form->CardTabSheet);
        EXPECT_GT(form->CardDisplay->GetItems().GetCount(), 2) << c.Term;
        EXPECT_NE(form->GetCaption().find("Patron Information - "), std::string::npos) << form->GetCaption();
        ASSERT_NE(form->GetMARCRecord(), nullptr);
        // Row 0 is the leader; one row per tag after it.
        EXPECT_EQ(form->MARCTree->GetItems().GetCount(), form->GetMARCRecord()->GetTagCount() + 1);
        EXPECT_EQ(form->MARCTree->GetItems().GetItem(0)->GetCaption(), "LDR");
        // The next pass opens the same patron, so this pass's window goes first; otherwise the two
        // would meet under the rule of one window per patron.
        ReleasePatInfoWindows();
    }
    // The record number: the desk's third patron.
    TCircPatInfoForm* byNumber = TCircPatInfoForm::CreateFor(Connection());
    byNumber->ShowPatronByRecordNumber("3");
    EXPECT_TRUE(byNumber->GetVisible());
    EXPECT_EQ(byNumber->GetPatronBarcode(), "P0003");
}

TEST_F(PatInfoLoopback, ActivityTabsAndCountsEqualTheServersAndCheckedOutSortsByDueDate)
{
    TCircPatInfoForm* form = Activity();
    ASSERT_TRUE(form->GetVisible());
    EXPECT_EQ(form->PatronInfoPageControl->GetActivePage(), form->ActivityTabSheet);
    TXarPatronActivityRecord* record = form->GetActivityRecord();
    ASSERT_NE(record, nullptr);
    // The Summary, then one tab per summary line in its order.
    ASSERT_EQ(form->ItemsTab->GetTabCount(), record->GetSummaryCount() + 1);
    EXPECT_EQ(form->GetCurrentCategory(), 0);
    EXPECT_EQ(form->ItemsListBox->GetItems().GetCount(), record->GetSummaryCount());
    // The Summary shows no total; the label is filled only on the category tabs checked below.
    EXPECT_EQ(form->ItemsTotalLabel->GetCaption(), "");
    // Each category's count is compared in two places, the rows of the list and the total label,
    // both against the record. The tab is looked up by its category, not by its position.
    for (int i = 0; i < record->GetSummaryCount(); ++i) {
        const int category = record->GetSummaryGroup(i);
        ASSERT_TRUE(ShowCategory(*form, category));
        EXPECT_EQ(form->ItemsListBox->GetItems().GetCount(), record->GetCount(category)) << category;
        EXPECT_EQ(form->ItemsTotalLabel->GetCaption(), "Total Items: " + std::to_string(record->GetCount(category)));
    }
    // Checked Out: three loans due in 26, 5 and 12 days come in date order.
    ASSERT_TRUE(ShowCategory(*form, 1));
    const std::vector<std::string> due = Column(*form, "Due Date");
    // Without this check an empty column would pass unnoticed, since the loop below would then
    // have nothing to compare.
    ASSERT_EQ(due.size(), 3u);
    for (size_t i = 1; i < due.size(); ++i)
        EXPECT_LT(TDateSorter::CompareDateTimeTexts(due[i - 1], due[i]), 0) << due[i - 1] << " / " << due[i];
    // Sorting moves the rows, and each must still lead to its own item: the item behind row 0 has
    // to be due no later than any loan in the record's own list, whatever order that list has.
    form->ItemsListBox->SetSelected(0, true);
    const auto first = form->SelectedActivityItems();
    ASSERT_EQ(first.size(), 1u);
    for (const auto& item : *record->GetList(1))
        EXPECT_LE(first.front()->GetDueDate(), static_cast<TXarPatActivItem*>(item.get())->GetDueDate());
    // Descending by a header click on the sorted column.
    form->ItemsListBox->SetSortOrder(TSortOrder::SortOrderDescending);
    // The order is set first, because this call sorts by it. The expected column is the ascending
    // one read backwards; that is exact because the dates were shown above to rise strictly, so no
    // ties leave the order open.
    form->SortByColumn(2);
    const std::vector<std::string> down = Column(*form, "Due Date");
    EXPECT_EQ(down, std::vector<std::string>(due.rbegin(), due.rend()));
}

TEST_F(PatInfoLoopback, ButtonsFollowTheCategorySelectionAndRequestStatus)
{
    TCircPatInfoForm* form = Activity();
    // A command counts as off when the tab has no button for it, when the button is hidden and
    // when it is disabled; a false result does not tell which.
    auto enabled = [form](int command) {
        ui::TButton* button = form->GetCommandButton(command);
        return button && button->GetVisible() && button->GetEnabled();
    };
    // Every row is set on or off, so nothing of the former selection remains. The click handler is
    // called by hand, once, after the last row, and the buttons are read after that.
    auto select = [form](const std::vector<int>& rows) {
        for (int r = 0; r < form->ItemsListBox->GetItems().GetCount(); ++r)
            form->ItemsListBox->SetSelected(r, std::find(rows.begin(), rows.end(), r) != rows.end());
        form->ItemsListBoxClick(nullptr);
    };
    ASSERT_TRUE(ShowCategory(*form, 5));
    ASSERT_EQ(form->ItemsListBox->GetItems().GetCount(), 2);
    // The rows are found by status, so the test does not depend on the order of the list. Status 2
    // is inactive and any other counts as active: with statuses 1 and 2, activeRow becomes 0 and
    // inactiveRow 1. If both had the same status, one index would stay -1 and the asserts below
    // would stop the test.
    int activeRow = -1, inactiveRow = -1;
    for (int r = 0; r < 2; ++r) {
        select({r});
        (form->SelectedActivityItems().front()->GetRequestStatus() == 2 ? inactiveRow : activeRow) = r;
    }
    ASSERT_GE(activeRow, 0);
    ASSERT_GE(inactiveRow, 0);
    // In the mixed selection each command would suit at most one of the two requests, so all three
    // are off, just as with no row selected.
    struct TCase {
        const char* Label;
        std::vector<int> Rows;
        bool Deactivate, Activate, Delete;
    } cases[] = {
        {"active", {activeRow}, true, false, true},
        {"inactive", {inactiveRow}, false, true, false},
        {"both", {activeRow, inactiveRow}, false, false, false},
        {"none", {}, false, false, false},
    };
    for (const TCase& c : cases) {
        select(c.Rows);
        EXPECT_EQ(enabled(acInactive), c.Deactivate) << c.Label;
        EXPECT_EQ(enabled(acActive), c.Activate) << c.Label;
        EXPECT_EQ(enabled(acDelete), c.Delete) << c.Label;
    }
    // Checked Out: Info for one row only; Renew for any.
    ASSERT_TRUE(ShowCategory(*form, 1));
    select({0});
    EXPECT_TRUE(enabled(acInfo));
    EXPECT_TRUE(enabled(acRenew));
    select({0, 1, 2});
    EXPECT_FALSE(enabled(acInfo));
    EXPECT_TRUE(enabled(acRenew));
    EXPECT_FALSE(enabled(acDelete));  // not a command of the tab
    // Stack requests: Renew and Cancel follow the status (3: ready), once
    // the stack-request windows are there; without them they are off.
    struct TStackRequestWindows : IPatronActivityDialogs {
        bool AskActivityNote(int, std::string&) override { return false; }
        void RenewStackRequest(TConnection*, int) override {}
        void CancelStackRequest(TConnection*, int, const std::string&) override {}
        void CancelReservation(TConnection*, int) override {}
        void ExtractToFile(TConnection*, const std::vector<TXarPatActivItem*>&, const std::string&) override {}
    };
    ASSERT_TRUE(ShowCategory(*form, 14));
    select({0});
    EXPECT_FALSE(enabled(acRenew));
    EXPECT_FALSE(enabled(acCancel));
    SetPatronActivityDialogs(std::make_shared<TStackRequestWindows>());
    // The row is selected again so that the click handler works out the buttons with the dialogs
    // in place.
    select({0});
    EXPECT_TRUE(enabled(acRenew));
    EXPECT_TRUE(enabled(acCancel));
    EXPECT_FALSE(enabled(acInfo));
    // The dialogs are set through a free function, not on the form, and TearDown does not take
    // them back. Left installed, they would turn on buttons in later tests that expect none.
    SetPatronActivityDialogs(nullptr);
    // The Summary places no buttons and selects one row at a time.
    ASSERT_TRUE(ShowCategory(*form, 0));
    EXPECT_TRUE(form->PlacedActivityButtons().empty());
    EXPECT_FALSE(form->ItemsListBox->GetMultiSelect());
}

TEST_F(PatInfoLoopback, EnterOnTheSummaryOpensTheCategoryAndOnARowTheInformation)
{
    TCircPatInfoForm* form = Activity();
    ASSERT_EQ(form->GetCurrentCategory(), 0);
    // Row n of the Summary stands for summary line n, so opening row 1 must lead to the category
    // of GetSummaryGroup(1).
    form->ItemsListBox->SetItemIndex(1);
    form->ItemsListBoxDblClick(nullptr);
    EXPECT_EQ(form->GetCurrentCategory(), form->GetActivityRecord()->GetSummaryGroup(1));
    ASSERT_TRUE(ShowCategory(*form, 2));
    form->ItemsListBox->SetSelected(0, true);
    form->ItemsListBoxClick(nullptr);
    form->ItemsListBoxDblClick(nullptr);
    // The handler hands back no window, so the information window is looked for among the screen's
    // forms. Hidden ones are passed over; of several visible ones the last is taken.
    TCircInfoForm* info = nullptr;
    for (ui::TForm* f : ui::Screen().GetForms())
        if (auto* open = dynamic_cast<TCircInfoForm*>(f); open && open->GetVisible()) info = open;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetSubject(), "Patron Activity");
    ASSERT_FALSE(info->GetItems().empty());
    EXPECT_EQ(info->GetItems().front()->Caption, "Category:");
    EXPECT_EQ(info->GetItems().front()->Value, "Overdue");
    // The line may stand anywhere in the list. Its caption is "DueDate" in one word, unlike the
    // column heading "Due Date".
    bool due = false;
    for (const auto& line : info->GetItems()) due = due || line->Caption == "DueDate";
    EXPECT_TRUE(due);
}

// Builds the data of a patron record, the barcode in field 1 and the ISO record in field 2, so
// that a test can load a record of its own making without adding the patron to the desk.
TBERValue PatronInfoRecordData(const std::string& barcode, const std::string& iso)
{
    TBERValue data = TBERValue::Sequence(ber_tables::T224);
    CircFieldForWrite(data, ber_tables::T224, 1) = TBERValue::Text(barcode, TTagKind::TTbPChar);
    CircFieldForWrite(data, ber_tables::T224, 2) = TBERValue::Text(iso, TTagKind::TTbOctets);
    return data;
}

TEST_F(PatInfoLoopback, SecretsShowMaskedAndAreNeverCopied)
{
    // Four values must stay hidden: $b and $c of 015, $a and $b of 019. The barcode in 015 $a is
    // not one of them. Each secret is a text that occurs nowhere else in the record, so finding it
    // on screen can only mean that it leaked.
    server::TIsoRecord patron;
    patron.Leader = "00000nPa  2200000   4500";
    patron.Fields.push_back({"001", "9001"});
    patron.Fields.push_back({"015", server::DataField("  ", {{'a', "P9001"}, {'b', "hunter2"}, {'c', "tok-1"}})});
    patron.Fields.push_back({"019", server::DataField("  ", {{'a', "4321"}, {'b', "tok-2"}})});
    patron.Fields.push_back({"100", server::DataField("  ", {{'a', "Secret"}, {'h', "Sam"}})});
    const TXarRecExt2709 record(kCircPatronInfoSyntax, PatronInfoRecordData("P9001", server::BuildIso(patron)));
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
    form->LoadPatronRecord(record);
    ASSERT_TRUE(form->GetVisible());
    // Joins the caption and all subitems of every row. The bar after each cell keeps the end of
    // one and the start of the next from forming a match together.
    auto everything = [](ui::TListView& list) {
        std::string text;
        for (int r = 0; r < list.GetItems().GetCount(); ++r) {
            ui::TListItem* item = list.GetItems().GetItem(r);
            text += item->GetCaption() + "|";
            for (int c = 0; c < item->GetSubItems().GetCount(); ++c) text += item->GetSubItems()[c] + "|";
        }
        return text;
    };
    for (ui::TListView* list : {form->CardDisplay, form->MARCTree}) {
        const std::string shown = everything(*list);
        for (const char* secret : {"hunter2", "tok-1", "4321", "tok-2"})
            EXPECT_EQ(shown.find(secret), std::string::npos) << secret << " in " << shown;
    }
    // The secrets must be replaced by stars, not just left out; the searches above would also pass
    // on an empty list.
    EXPECT_NE(everything(*form->MARCTree).find("*****"), std::string::npos);
    // Copy of every MARC row and card row.
    form->PatronInfoPageControl->SetActivePage(form->MARCTabSheet);
    for (int r = 0; r < form->MARCTree->GetItems().GetCount(); ++r) {
        // The clipboard is emptied for each row; otherwise a row that copies nothing would be
        // judged by the text of the row before it.
        ui::SetClipboardText("");
        form->MARCTree->SetItemIndex(r);
        form->CopyActionExecute(nullptr);
        const std::string copied = ui::GetClipboardText();
        for (const char* secret : {"hunter2", "tok-1", "4321", "tok-2"})
            EXPECT_EQ(copied.find(secret), std::string::npos) << r << ": " << copied;
        // An empty copy would pass the searches above, so the row of 019 must also show that
        // something was copied, with its values as stars.
        if (form->MARCTree->GetItems().GetItem(r)->GetCaption() == "019") {
            EXPECT_NE(copied.find("*****"), std::string::npos);
        }
    }
    // The record kept for the editor still holds what the server sent.
    EXPECT_EQ(form->GetMARCRecord()->FindTag(19, 0)->GetSubfield('b', 0), "tok-2");
}

// The stand-in's card view shows 271, the patron's e-mail address, which
// the card writes as a web link.
TEST_F(PatInfoLoopback, APatronWithAnEmailAddressOpensWithTheAddressOnTheCard)
{
    // The desk is already running and is shared by the suite, so the patron gets a barcode that no
    // other test here uses.
    server::TPatronData patron;
    patron.Barcode = "P0093";
    patron.LastName = "Mailer";
    patron.FirstName = "Mia";
    patron.Expiry = "20281216";
    patron.Email = "mia.mailer@example.org";
    Desk()->Circulation().AddPatron(patron);
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
    form->SearchPatron("P0093", ":PATINFO", kCircPatronInfoSyntax, "126");
    ASSERT_TRUE(form->GetVisible());
    EXPECT_EQ(form->PatronInfoPageControl->GetActivePage(), form->CardTabSheet);
    std::vector<std::string> rows;
    for (int r = 0; r < form->CardDisplay->GetItems().GetCount(); ++r) {
        ui::TListItem* item = form->CardDisplay->GetItems().GetItem(r);
        // A row without subitems counts as one with an empty value, which keeps the index 0 within
        // range. Spaces around the value are trimmed and do not matter to the comparison.
        rows.push_back(item->GetCaption() + "|" +
                       TStringWizard::TrimSpaces(item->GetSubItems().GetCount() > 0 ? item->GetSubItems()[0] : std::string()));
    }
    EXPECT_NE(std::find(rows.begin(), rows.end(), "E-mail:|mia.mailer@example.org"), rows.end())
        << ::testing::PrintToString(rows);
}

// The card writes the name as the check-out window does: the surname, a
// comma, the forenames; a name kept whole in 100 $a (as the new-patron
// workform has it) as it stands, with no comma after it.
TEST_F(PatInfoLoopback, TheCardNamesThePatronSurnameFirstWithAComma)
{
    const std::pair<const char*, const char*> cases[] = {{"P0001", "Name:|Reader, Ada"}, {"P0022", "Name:|Lund, Erik"}};
    for (const auto& [barcode, name] : cases) {
        TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
        form->SearchPatron(barcode, ":PATINFO", kCircPatronInfoSyntax, "126");
        ASSERT_TRUE(form->GetVisible()) << barcode;
        std::vector<std::string> rows;
        for (int r = 0; r < form->CardDisplay->GetItems().GetCount(); ++r) {
            ui::TListItem* item = form->CardDisplay->GetItems().GetItem(r);
            rows.push_back(item->GetCaption() + "|" +
                           TStringWizard::TrimSpaces(item->GetSubItems().GetCount() > 0 ? item->GetSubItems()[0]
                                                                                        : std::string()));
        }
        // The whole row is compared, not a part of it: "Name:|Lund, Erik," with a comma too many
        // would pass a search for the name but fails here.
        EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << ::testing::PrintToString(rows);
        ReleasePatInfoWindows();
    }
}

// The caption names the patron as the card does, whichever page the window
// is opened on (the activity and the account records carry the name too).
TEST_F(PatInfoLoopback, TheCaptionNamesThePatronAlikeOnEveryPage)
{
    // Suffix and syntax belong together: the patron record comes in kCircPatronInfoSyntax,
    // activity and account in GRS1RecordSyntax. Three pages and two patrons make six openings.
    const std::pair<const char*, const char*> pages[] = {
        {":PATINFO", kCircPatronInfoSyntax}, {":PATACTIV", GRS1RecordSyntax}, {":PATACCT", GRS1RecordSyntax}};
    const std::pair<const char*, const char*> patrons[] = {{"P0001", "Reader, Ada"}, {"P0022", "Lund, Erik"}};
    for (const auto& [suffix, syntax] : pages)
        for (const auto& [barcode, name] : patrons) {
            TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
            form->SearchPatron(barcode, suffix, syntax, "126");
            ASSERT_TRUE(form->GetVisible()) << suffix << " " << barcode;
            // Compared in full, so that a page which adds to the name or turns it round fails.
            EXPECT_EQ(form->GetCaption(), std::string("Patron Information - ") + name) << suffix;
            ReleasePatInfoWindows();
        }
}

TEST_F(PatInfoLoopback, OpeningThePatronAgainLeavesOneWindowAndDeletionClosesIt)
{
    TCircPatInfoForm* first = TCircPatInfoForm::CreateFor(Connection());
    first->ShowPatronRecord("P0002");
    ASSERT_TRUE(first->GetVisible());
    TCircPatInfoForm* second = Activity("P0002");
    // Pending events are run before the windows are counted, so that a close still waiting in the
    // queue has taken effect. From here on the pointer first must not be used.
    ui::testing::ProcessEvents();
    const auto open = OpenPatInfoWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front(), second);
    // Another connection's window of the same patron stays.
    auto other = PatInfoLogIn(Desk()->Port());
    TCircPatInfoForm* elsewhere = TCircPatInfoForm::CreateFor(&other->Connection());
    elsewhere->ShowPatronRecord("P0002");
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenPatInfoWindows().size(), 2u);

    // Deleted in the editor: "<001> 105" with flag false closes it.
    server::TIsoRecord patron;
    patron.Leader = "00000nPa  2200000   4500";
    patron.Fields.push_back({"001", "9002"});
    patron.Fields.push_back({"015", server::DataField("  ", {{'a', "P9002"}})});
    const TXarRecExt2709 record(kCircPatronInfoSyntax, PatronInfoRecordData("P9002", server::BuildIso(patron)));
    TCircPatInfoForm* third = TCircPatInfoForm::CreateFor(Connection());
    third->LoadPatronRecord(record);
    ASSERT_TRUE(third->GetVisible());
    // Near misses that must close nothing: another record number, another code after the right
    // number, no number at all. The next two lines have the right text, but one has the flag true
    // and the other comes over the other connection.
    for (const char* notice : {"9003 105", "9002 101", " 105"}) BroadcastToForms(Connection(), notice, false);
    BroadcastToForms(Connection(), "9002 105", true);
    BroadcastToForms(&other->Connection(), "9002 105", false);
    ui::testing::ProcessEvents();
    // The three are the activity window of P0002, its window on the other connection, and third.
    EXPECT_EQ(OpenPatInfoWindows().size(), 3u);
    BroadcastToForms(Connection(), "9002 105", false);
    ui::testing::ProcessEvents();
    const auto left = OpenPatInfoWindows();
    // The pointer is only compared, never followed, since the window it named is closed by now.
    EXPECT_EQ(std::count(left.begin(), left.end(), third), 0);
    EXPECT_EQ(left.size(), 2u);
    // The local connection ends with this test, before TearDown runs, so the windows that use it
    // have to be released here first.
    ReleasePatInfoWindows();
    other.reset();
}

TEST_F(PatInfoLoopback, UpdateAfterAPaymentClearsTheFeeBlock)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(Connection());
    form->ShowPatronRecord("P0021");
    ASSERT_NE(form->GetMARCRecord(), nullptr);
    // Reads the third character of tag 007, index 2 of its data. The record is asked of the form
    // at each call, since Update may replace it. A missing record, a missing tag or data of fewer
    // than three characters gives '?', which fails both the check for '1' and the one for '0'.
    auto blockFlag = [form] {
        const TMARCTag* tag = form->GetMARCRecord() ? form->GetMARCRecord()->FindTag(7, 0) : nullptr;
        return tag && tag->GetData().size() > 2 ? tag->GetData()[2] : '?';
    };
    EXPECT_EQ(blockFlag(), '1');
    // The payment goes straight to the desk, past the window, so the record on show stays as it
    // was until Update is pressed.
    TXarPatAcctRequest pay(Connection());
    pay.SetText(3, "P0021");
    pay.SetField(4, 1);
    pay.SetField(7, 0);
    pay.SetField(5, 1300);
    auto reply = Connection()->SendRequest(pay);
    auto* paid = dynamic_cast<TXarPatAcctResponse*>(reply.get());
    ASSERT_NE(paid, nullptr);
    ASSERT_TRUE(paid->IsSuccess());
    form->UpdateButtonClick(nullptr);
    EXPECT_EQ(blockFlag(), '0');
}

TEST_F(PatInfoLoopback, MARCPageDeniedIsHiddenUnlistedIsShown)
{
    TCircPatInfoForm* librarian = TCircPatInfoForm::CreateFor(Connection());
    EXPECT_TRUE(librarian->MARCTabSheet->GetTabVisible());
    auto clerk = PatInfoLogIn(Desk()->Port(), "bob", "builder");
    // No patron is opened: whether the MARC page shows is already settled by the user of the
    // connection when the window is created.
    TCircPatInfoForm* denied = TCircPatInfoForm::CreateFor(&clerk->Connection());
    EXPECT_FALSE(denied->MARCTabSheet->GetTabVisible());
    // The denied window hangs on the clerk's connection and goes before it.
    ReleasePatInfoWindows();
    clerk.reset();
}

TEST_F(PatInfoLoopback, OpenersOfTheOtherWindowsReachTheWindow)
{
    // Puts the openers in place that the rest of the test calls; RemovePatronInformationWindow at
    // the end takes them back, as TearDown does not.
    InstallPatronInformationWindow();
    // The caller names the window by text and needs no header of the form. Kind 2 with a barcode
    // in Marks must arrive on the activity page.
    TWindowRequest request;
    request.ClassName = "TCircPatInfoForm";
    request.Connection = Connection();
    request.Kind = 2;
    request.Marks = {"P0021"};
    OpenModuleWindow(request);
    auto open = OpenPatInfoWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front()->PatronInfoPageControl->GetActivePage(), open.front()->ActivityTabSheet);
    // Starting from no windows gives the empty check below its meaning.
    ReleasePatInfoWindows();
    // Unknown patrons leave no window behind.
    GetCircWindowOpeners()->SearchPatron({nullptr, Connection(), "P9999", ":PATINFO", kCircPatronInfoSyntax, "126"});
    EXPECT_TRUE(OpenPatInfoWindows().empty());
    GetOPACWindows().ShowPatronByRecordNumber(Connection(), "1");
    EXPECT_EQ(OpenPatInfoWindows().size(), 1u);
    RemovePatronInformationWindow();
}

}  // namespace
}  // namespace halvex
