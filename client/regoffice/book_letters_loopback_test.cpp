// The undelivered books and missing book windows on a real connection to
// the stand-in server: the rows and their dates, the record view's line
// with its date warning, "Ignore Date" in the saved letter, the reasons in
// both languages from the language table, and OK without a reason.

#include <gtest/gtest.h>

#include <filesystem>

#include "client/regoffice/dunqzun_reminders_module.h"
#include "client/regoffice/missing_incorrect_books_form.h"
#include "client/regoffice/regoffice_test_support.h"
#include "client/regoffice/undelivered_books_form.h"
#include "client/regoffice/undelivered_periodicals_form.h"
#include "client/shell/data_modules.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "utilities/date_time.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

// Reason 3 has no row; 10 is a free slot.
constexpr const char* kReasonRows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tChineseTrad\tFrench (Belgium)\n"
    "DunqZunRemindersModule\tZunReminderReason1\tCaption\t1\tName\tPublisher Name Discrepancy\t出版者名稱不符\tNom\n"
    "DunqZunRemindersModule\tZunReminderReason2\tCaption\t2\tISBN\tISBN Discrepancy\tISBN不符\tISBN\n"
    "DunqZunRemindersModule\tZunReminderReason4\tCaption\t4\tCopies\tMissing Copies\t缺少複本\tExemplaires\n"
    "DunqZunRemindersModule\tZunReminderReason10\tCaption\t10\tNIU\tNIU\tNIU\tNIU\n";

// Runs the windows with kReasonRows as their language table and a reminders module made for each
// test. The server is shared by the suite; the connection is not.
class BookLettersTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { server_ = new server::testing::TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        // The rows are loaded before the module and any window are made, so the reasons these show
        // come from this table.
        language_->Load(kReasonRows);
        module_ = std::make_unique<TDunqZunRemindersModule>(nullptr);
        // The windows reach the module through this global pointer, while module_ owns it.
        // TearDown sets the global back to null before it frees the module.
        DunqZunRemindersModule = module_.get();
        handler_ = std::make_unique<TConnectionHandler>();
        connection_ = regoffice_testing::LogInToRegistrationOffice(*server_, *handler_);
        SetConnectionHandler(handler_.get());
    }
    void TearDown() override
    {
        // The windows go first, while the connection, the module and the language they were built
        // on still exist. One lookup is enough here, because Open hands out the same undelivered
        // books window each time.
        if (auto* form = FindFormByClass("TUndeliveredBooksForm")) delete form;
        std::vector<ui::TForm*> missing;
        // There can be several of these windows, as every opener makes a new one. They are
        // gathered first and deleted afterwards, so the search does not run over forms that are
        // going away.
        FindFormsByClass("TMissingIncorrectBooksForm", missing);
        for (ui::TForm* form : missing) delete form;
        SetConnectionHandler(nullptr);
        SetCurrentConnectionProvider(nullptr);
        handler_.reset();
        DunqZunRemindersModule = nullptr;
        module_.reset();
        TUiTest::TearDown();
        language_.reset();
    }
    // The saved letter's content.xml.
    std::string SaveLetter(ui::TButton* ok, TZunRemindersFrame& frame, const std::string& name)
    {
        // Item 1 of the group saves the letter, so OK asks for a file name; the answer is queued
        // before the click, which opens the dialog.
        frame.PSERadioGroup->SetItemIndex(1);
        const std::string path = folders_.Root() + "/" + name + ".odt";
        Responder().ExpectSaveFile(path);
        ok->Click();
        // Without a content.xml the result is a text that holds no title. A check that something
        // is absent would pass on it, so a test also needs one check that something is present.
        for (const auto& entry : wordproc_testing::ReadZip(path))
            if (entry.Name == "content.xml") return entry.Data;
        return "<no letter>";
    }
    static std::vector<std::string> Items(ui::TListBox& box)
    {
        std::vector<std::string> items;
        for (int i = 0; i < box.GetItems().GetCount(); ++i) items.push_back(box.GetItems()[i]);
        return items;
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    testing_support::TTemporaryUserFolders folders_{"book-letters"};
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TDunqZunRemindersModule> module_;
    std::unique_ptr<TConnectionHandler> handler_;
    TConnection* connection_ = nullptr;
};

TEST_F(BookLettersTest, AddGivesTodayAndEditsTheTitle)
{
    TUndeliveredBooksForm* form = TUndeliveredBooksForm::Open(connection_);
    EXPECT_EQ(TUndeliveredBooksForm::Open(connection_), form) << "one window for every opener";
    form->TitleAddBtn->Click();
    EXPECT_TRUE(Responder().Messages().empty());
    ASSERT_EQ(form->GetTitles().size(), 1u);
    // The whole part of a TDateTime is the day, so the casts compare the days and leave out any
    // time of day.
    EXPECT_EQ(int(form->GetTitles()[0]->GetPublishDate()), int(Date()));
    EXPECT_TRUE(form->GetTitles()[0]->GetPrintDate());
    ASSERT_TRUE(form->TitlesTree->IsEditing());
    EXPECT_EQ(form->TitlesTree->GetEditor()->GetName(), "TitleCellEdit");
    // Starts as true so that the false checked below can only come from the handler, which is
    // called here as the tree calls it before it opens a cell.
    bool allowed = true;
    form->TitlesTree->OnEditing(form->TitlesTree, form->TitlesTree->GetRoot(0),
                                TUndeliveredBooksForm::colIgnoreDate, allowed);
    EXPECT_FALSE(allowed) << "Ignore Date is no text";
    // Freed as a closed window is, its title cell still open.
    ui::TComponent::Free(form);
    // Looked up by class name because form no longer points to a living object.
    EXPECT_EQ(FindFormByClass("TUndeliveredBooksForm"), nullptr);
}

TEST_F(BookLettersTest, TheRecordViewsLineWarnsAndOpensTheDate)
{
    TDateTime sent = 0;
    ASSERT_TRUE(TryEncodeDate(2025, 6, 7, sent));
    // The warning is queued first, since it comes up inside AddBookTitle. "c2019." gives no full
    // date, so the row takes the date passed along with it and the user is told what the record
    // says.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "Please correct the Publish Date. The publication date from the bib record is: c2019.");
    TUndeliveredBooksForm* form =
        TUndeliveredBooksForm::AddBookTitle(connection_, "Rivers of Gold", "9787020002207", "c2019.", sent);
    EXPECT_EQ(Responder().Messages().size(), 1u);
    ui::TVirtualNode* node = form->TitlesTree->GetRoot(0);
    EXPECT_EQ(form->TitlesTree->GetText(node, 0), "Rivers of Gold");
    // The date is shown month first and without leading zeros: 7 June 2025 reads 6/7/2025.
    EXPECT_EQ(form->TitlesTree->GetText(node, 2), "6/7/2025");
    // The date cell is opened at once, so that the user can correct the date straight after the
    // warning.
    ASSERT_TRUE(form->TitlesTree->IsEditing());
    EXPECT_TRUE(dynamic_cast<ui::TDateTimePicker*>(form->TitlesTree->GetEditor())) << "the date cell";
    // Closes the open date editor without taking its value, so that the handler calls below are
    // the only changes to the row.
    form->TitlesTree->CancelEditNode();

    // A text that is no date says so and keeps the date.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "'someday' is not a valid date and time");
    form->TitlesTree->OnNewText(form->TitlesTree, node, TUndeliveredBooksForm::colPublishDate, "someday");
    EXPECT_EQ(form->TitlesTree->GetText(node, 2), "6/7/2025");
    // A text that is a date is taken over, and this time no message is expected.
    form->TitlesTree->OnNewText(form->TitlesTree, node, TUndeliveredBooksForm::colPublishDate, "3/1/2019");
    EXPECT_EQ(form->TitlesTree->GetText(node, 2), "3/1/2019");
}

TEST_F(BookLettersTest, IgnoreDateEmptiesThatRowsDateInTheLetter)
{
    TDateTime sent = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 3, 5, sent));
    TUndeliveredBooksForm* form = TUndeliveredBooksForm::Open(connection_);
    // Both rows get the same date on purpose: only the ticked one may lose it, so the letter has
    // to treat them one by one.
    form->AddTitle("Kept", "978-0-306-40615-7", "", sent);
    form->AddTitle("Left", "978-7-02-000220-7", "", sent);
    form->TitlesTree->EndEditNode();
    ui::TVirtualNode* second = form->TitlesTree->GetRoot(1);
    form->TitlesTree->SetCheckState(second, 1);
    // The handler is called after the box is set, so that it finds the new state when it looks at
    // the row.
    form->TitlesTree->OnChecked(form->TitlesTree, second);
    std::string xml = SaveLetter(form->OKBtn, *form->ZunRemindersFrame, "ignored");
    EXPECT_NE(xml.find(">Kept<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">5 March 2026<"), std::string::npos);
    const size_t left = xml.find(">Left<");
    ASSERT_NE(left, std::string::npos);
    // The search starts at the second title, because the first row rightly holds the same date
    // further up.
    EXPECT_EQ(xml.find("5 March 2026", left), std::string::npos) << "the ticked row has no date";

    form->TitlesTree->SetCheckState(second, 0);
    form->TitlesTree->OnChecked(form->TitlesTree, second);
    xml = SaveLetter(form->OKBtn, *form->ZunRemindersFrame, "restored");
    // If the title were missing, the inner find would give npos, the outer search would start past
    // the end and find nothing, and the check would fail.
    EXPECT_NE(xml.find("5 March 2026", xml.find(">Left<")), std::string::npos);
    EXPECT_EQ(form->GetTitles().size(), 2u) << "the window keeps its rows";
}

TEST_F(BookLettersTest, ImpossibleDatesAndISBNsAreRefused)
{
    TDateTime sent = 0;
    ASSERT_TRUE(TryEncodeDate(2025, 6, 7, sent));
    TUndeliveredBooksForm* form = TUndeliveredBooksForm::Open(connection_);
    form->AddTitle("Rivers of Gold", "9787020002207", "", sent);
    form->TitlesTree->EndEditNode();
    ui::TVirtualNode* node = form->TitlesTree->GetRoot(0);
    const std::string invalid = "This is not a valid ISBN; please check its digits and its check digit: ";
    // Two have letters among too few digits; the other two fail on the check digit alone. For
    // 978702000220 the weights 1 and 3 in turn give 73, so the last digit must be 7 and not 8. For
    // 0-306-40615 the weighted sum is 130, and 2 brings it to 132, a multiple of 11, while 3 does
    // not.
    for (const char* isbn : {"978962abc", "97870ABC", "9787020002208", "0-306-40615-3"}) {
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, invalid + isbn);
        form->TitlesTree->OnNewText(form->TitlesTree, node, TUndeliveredBooksForm::colISBN, isbn);
        // A refused text leaves the row's ISBN as it was.
        EXPECT_EQ(form->GetTitles()[0]->GetISBN(), "9787020002207") << isbn;
    }
    // Accepted texts are kept just as typed, hyphens included. The X stands for 10: 080442957 sums
    // to 199, and 209 is a multiple of 11. An empty text is allowed too and clears the ISBN.
    for (const char* isbn : {"0-306-40615-2", "080442957X", ""}) {
        form->TitlesTree->OnNewText(form->TitlesTree, node, TUndeliveredBooksForm::colISBN, isbn);
        EXPECT_EQ(form->GetTitles()[0]->GetISBN(), isbn);
    }
    // A date after today cannot be a publish date; the one before stays.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "A publish date cannot be later than today.");
    // Tomorrow is the nearest day that has to be refused, and it is written in the short date
    // format the cell reads.
    form->TitlesTree->OnNewText(form->TitlesTree, node, TUndeliveredBooksForm::colPublishDate,
                                FormatDateTime("ddddd", Date() + 1));
    EXPECT_EQ(form->TitlesTree->GetText(node, 2), "6/7/2025");
    // Eight digits are read as month, day and year, as 03012019 is for 1 March 2019. Here that
    // would be month 13 and day 45.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "'13452019' is not a valid date and time");
    form->TitlesTree->OnNewText(form->TitlesTree, node, TUndeliveredBooksForm::colPublishDate, "13452019");
    EXPECT_EQ(form->TitlesTree->GetText(node, 2), "6/7/2025");

    // A row that came in with a bad ISBN or a later date stops the letter.
    form->AddTitle("Later", "978962abc", "", Date() + 40);
    form->TitlesTree->EndEditNode();
    // Saving is chosen but no answer to a save dialog is queued: the letter has to stop before it
    // asks for a file.
    form->ZunRemindersFrame->PSERadioGroup->SetItemIndex(1);
    // The row has two mistakes, but each click reports one. The ISBN comes first, and the date is
    // reported once the ISBN has been cleared.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, invalid + "978962abc");
    form->OKBtn->Click();
    form->TitlesTree->OnNewText(form->TitlesTree, form->TitlesTree->GetRoot(1), TUndeliveredBooksForm::colISBN, "");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "A publish date cannot be later than today.");
    form->OKBtn->Click();
    // Nothing left in the queue proves that each expected message was really shown.
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(BookLettersTest, AnEmptyBookLetterAndAMalformedISBNAreRefused)
{
    TUndeliveredBooksForm* books = TUndeliveredBooksForm::Open(connection_);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please add at least one title to the letter.");
    books->OKBtn->Click();
    auto* missing = TMissingIncorrectBooksForm::Open(connection_);
    missing->TitleEdit->SetText("Rivers of Gold");
    missing->ISBNEdit->SetText("97870ABC");
    // A reason is chosen, so the message about a missing reason cannot be what stops this letter.
    missing->ReasonListBox->SetSelected(0, true);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "This is not a valid ISBN; please check its digits and its check digit: 97870ABC");
    missing->OKBtn->Click();
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(BookLettersTest, TheReasonsInBothLanguages)
{
    // The current language is neither of the two asked for, so GetReasons has to turn to another
    // column and then put this name back.
    LanguageTable().LanguageName = "French (Belgium)";
    ui::TStringList reasons;
    // Fourteen places are expected, and reason n stands at place n - 1. Reason 3, which has no
    // row, and reason 10, which reads NIU, are empty texts and not left out, so reason 4 stays at
    // place 3.
    struct TCase {
        bool chinese;
        std::vector<std::string> expected;
    } const cases[] = {
        {false, {"Publisher Name Discrepancy", "ISBN Discrepancy", "", "Missing Copies", "", "", "", "", "",
                 "", "", "", "", ""}},
        {true, {"出版者名稱不符", "ISBN不符", "", "缺少複本", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const TCase& c : cases) {
        // The same list is filled twice, so GetReasons has to replace what is in it; adding to it
        // would give 28 lines in the second round.
        module_->GetReasons(reasons, c.chinese);
        std::vector<std::string> got;
        for (int i = 0; i < reasons.GetCount(); ++i) got.push_back(reasons[i]);
        EXPECT_EQ(got, c.expected) << c.chinese;
        EXPECT_EQ(LanguageTable().LanguageName, "French (Belgium)");
    }
}

TEST_F(BookLettersTest, TheMissingBookLetterTakesTheChosenReasons)
{
    // The first window stays open while the second is used, which shows that the two do not share
    // a selection or a letter.
    TMissingIncorrectBooksForm* first = TMissingIncorrectBooksForm::Open(connection_);
    TMissingIncorrectBooksForm* form = TMissingIncorrectBooksForm::Open(connection_);
    EXPECT_NE(first, form) << "every opener makes a window";
    EXPECT_EQ(Items(*form->ReasonListBox)[0], "Publisher Name Discrepancy");

    // The letter is stopped before any file is asked for, as no save answer is queued at this
    // point.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select at least one reason.");
    form->OKBtn->Click();
    EXPECT_EQ(Responder().Messages().size(), 1u);
    EXPECT_FALSE(fs::exists(folders_.Root() + "/none.odt"));

    // Rows 1 and 3 are reasons 2 and 4: the empty place of reason 3 keeps its row in the list.
    form->ReasonListBox->SetSelected(1, true);
    form->ReasonListBox->SetSelected(3, true);
    form->TitleEdit->SetText("Moon Tales");
    form->ISBNEdit->SetText("978-7-02-000220-7");
    const std::string xml = SaveLetter(form->OKBtn, *form->ZunRemindersFrame, "missing");
    EXPECT_NE(xml.find(">ISBN Discrepancy<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">Missing Copies<"), std::string::npos);
    // This reason was offered but not chosen. The finds above have already shown that the letter's
    // text was really read.
    EXPECT_EQ(xml.find("Publisher Name Discrepancy"), std::string::npos);
    EXPECT_NE(xml.find("Moon Tales"), std::string::npos);

    // Chinese reloads the reasons and drops the choice.
    form->ZunRemindersFrame->LanguageRadioGroup->SetItemIndex(1);
    // OnClick is called by hand after the index is set, since the handler reads the chosen
    // language from the group.
    form->ZunRemindersFrame->LanguageRadioGroup->OnClick(form->ZunRemindersFrame->LanguageRadioGroup);
    EXPECT_EQ(Items(*form->ReasonListBox)[0], "出版者名稱不符");
    EXPECT_FALSE(form->ReasonListBox->GetSelected(1));
}


// A box as a real one is: its own message loop runs while it is up.
class TLoopingResponder : public ui::IModalResponder {
public:
    ui::TModalResult Respond(ui::TDialogRequest& request) override
    {
        // Anything but a message box is cancelled, so no other dialog can go through unnoticed as
        // accepted.
        if (request.kind != ui::TDialogRequest::Kind::MessageBox) return ui::mrCancel;
        Texts.push_back(request.text);
        // Runs the waiting events while the box counts as open. A window whose freeing is waiting
        // in the queue would be destroyed here, in the middle of the handler that showed the box.
        ui::testing::ProcessEvents();
        return ui::mrOk;
    }
    std::vector<std::string> Texts;
};

TEST_F(BookLettersTest, CancelWithACellStillOpenFreesTheWindowOnlyAfterItsHandlingEnds)
{
    TUndeliveredBooksForm* form = TUndeliveredBooksForm::Open(connection_);
    form->TitleAddBtn->Click();
    ASSERT_TRUE(form->TitlesTree->IsEditing());
    // The ISBN cell open with digits that are no ISBN.
    form->TitlesTree->EndEditNode();
    // The ISBN cell has to be the open one, because its text is checked when the edit ends and a
    // bad one brings up a message box.
    ASSERT_TRUE(form->TitlesTree->EditNode(form->TitlesTree->GetRoot(0), TUndeliveredBooksForm::colISBN));
    auto* cell = dynamic_cast<ui::TEdit*>(form->TitlesTree->GetEditor());
    ASSERT_NE(cell, nullptr);
    cell->SetText("12345");
    TLoopingResponder boxes;
    // Takes the place of the fixture's responder for this test. It is a local object, so the
    // fixture's own one is put back before the test ends.
    ui::SetModalResponder(&boxes);
    // Cancel; the cell's edit ends as the focus leaves it, after the click.
    form->CancelBtn->Click();
    // The form is still used after the click, so Cancel may only mark it for freeing; it goes when
    // the events below are processed.
    form->TitlesTree->EndEditNode();
    ui::testing::ProcessEvents();
    ui::SetModalResponder(&Responder());
    EXPECT_EQ(FindFormByClass("TUndeliveredBooksForm"), nullptr);
    // A cancelled window must not complain about a cell that is being given up. The text after <<
    // is worked out only when the check fails, and then there is a first entry to show.
    EXPECT_TRUE(boxes.Texts.empty()) << boxes.Texts.front();
}

}  // namespace
}  // namespace halvex
