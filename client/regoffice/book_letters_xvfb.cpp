// The undelivered books, missing book and batch reminders windows on a real
// X server over the stand-in server: a screenshot of each, and their main
// paths by keyboard alone from the focus each window gives, the letters
// printed through stand-in soffice and lp on PATH.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/regoffice/batch_reminders.h"
#include "client/regoffice/dunqzun_reminders_module.h"
#include "client/regoffice/missing_incorrect_books_form.h"
#include "client/regoffice/undelivered_books_form.h"
#include "client/regoffice/undelivered_periodicals_form.h"
#include "client/shell/data_modules.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "server/client_test_support.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/server_test_support.h"
#include "server/catalogue/zun_reminders.h"
#include "utilities/date_time.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Moves on by the length of the part after each find, so the part must not be empty.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class BookLettersXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window that never gets its keys would wait for ever; after 120 seconds SIGALRM ends
        // the whole process instead. TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("book-letters-xvfb");
        fakes_.emplace(folders_->Root());
        fakes_->Office();
        fakes_->Lp();
        // The shipped language table holds the reasons' captions.
        module_ = std::make_unique<TDunqZunRemindersModule>(nullptr);
        DunqZunRemindersModule = module_.get();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::AddDemoZunReminders(server_->Catalogue());
        server::testing::TClient::Register();
        // The login needs the port of a running server, so the server and its demo data come
        // first.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "bob", "builder");
        connection_->RequestParameters(pkGeneral, {});
        handler_.SetCurrentConnection(connection_);
        // The provider keeps a pointer to this fixture and reads connection_ at each call, so it
        // has to be cleared before the test object goes.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        // Repeats for each class until no window of it is found, as there may be several missing
        // book windows. They are freed before the connection and the module they use.
        for (const char* name : {"TUndeliveredBooksForm", "TMissingIncorrectBooksForm", "TDunqZunBatchRemindersForm"})
            while (ui::TForm* form = FindFormByClass(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Lets events still waiting for the freed windows run out while the connection and the
        // server exist.
        ui::testing::ProcessEvents();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        // TearDown also runs when SetUp ended early, and then there is no connection to free.
        // Otherwise it is freed before its server is stopped.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        DunqZunRemindersModule = nullptr;
        module_.reset();
        fakes_.reset();
        folders_.reset();
        alarm(0);
    }
    // Shows the form, lets it paint for a while and saves its picture. If the form does not come
    // up, the assertion leaves this function but not the calling test.
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        // A picture can be taken of a window that has not painted yet, so a blank one is caught
        // here and not just saved.
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"));
    }
    // Stays empty until something has been printed, which is why the key scripts wait on it as the
    // sign that the letter went through.
    std::string Printed() const { return wordproc_testing::Slurp(fakes_->Log() + "/printed"); }
    std::string PrintedXml() const
    {
        for (const auto& entry : wordproc_testing::ReadZip(fakes_->Log() + "/converted.odt"))
            if (entry.Name == "content.xml") return entry.Data;
        return "";
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<wordproc_testing::TFakePrograms> fakes_;
    std::unique_ptr<TDunqZunRemindersModule> module_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using BookLettersScreenshot = BookLettersXvfb;
using BookLettersKeyboard = BookLettersXvfb;

TEST_F(BookLettersScreenshot, TheThreeWindows)
{
    TUndeliveredBooksForm* books =
        TUndeliveredBooksForm::OpenForPublisher(connection_, std::stoll(server::kLotusEnglishNumber));
    books->AddTitle("LATE Rivers of Gold", "9787020002207", "", 0);
    books->AddTitle("LATE Moon Tales", "9787530212004", "", 0);
    // Ends the cell edit so that the picture shows the rows and not an open editor.
    books->TitlesTree->EndEditNode();
    // Just the second row is ticked, so the picture shows the Ignore Date box in both states.
    books->TitlesTree->SetCheckState(books->TitlesTree->GetRoot(1), 1);
    Shoot(*books, "undelivered_books");
    TMissingIncorrectBooksForm* missing =
        TMissingIncorrectBooksForm::OpenForPublisher(connection_, std::stoll(server::kLotusEnglishNumber));
    EXPECT_EQ(missing->ReasonListBox->GetItems().GetCount(), 9) << "the shipped table's English reasons";
    missing->ReasonListBox->SetSelected(1, true);
    Shoot(*missing, "missing_incorrect_book");
    // The application owns the window, and TearDown finds it by its class name and frees it.
    auto* batch = ui::Create<TDunqZunBatchRemindersForm>(&ui::Application());
    batch->SetConnection(connection_);
    batch->LanguageFilterListBox->SetSelected(3, true);
    Shoot(*batch, "batch_reminders");
}

TEST_F(BookLettersKeyboard, BooksFromAddWithTheirDateLeftOut)
{
    TUndeliveredBooksForm::Open(connection_);
    // Looks the window up at each call, so a window that has been freed gives null and not a stale
    // pointer.
    const auto window = [] { return dynamic_cast<TUndeliveredBooksForm*>(FindFormByClass("TUndeliveredBooksForm")); };
    TKeyScript script;
    // Each step checks the focus before it types, so a key that went astray fails there and not
    // later in the letter. Tab goes from the title cell to the ISBN and on to the date, Return
    // ends the edit, space ticks the box in the row, and the second Return gives OK.
    script.WaitForWindow("Generate Letter For Undelivered Books")
        .ExpectFocus("TitlesTree")
        .Keys("alt+a")
        .ExpectFocus("TitleCellEdit")
        .Type("LATE Rivers of Gold")
        .Keys("Tab")
        .ExpectFocus("TitleCellEdit")
        .Type("9787020002207")
        .Keys("Tab")
        .ExpectFocus("PublishDateEdit")
        .Type("03012019")
        .Keys("Return")
        .ExpectFocus("TitlesTree")
        .Keys("space")
        .WaitFor("Ignore Date ticked",
                 [window] { return window() && !window()->GetTitles().empty() && !window()->GetTitles()[0]->GetPrintDate(); })
        .Keys("Return")
        .WaitFor("the letter printed", [this] { return !Printed().empty(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    ASSERT_NE(window(), nullptr);
    ASSERT_EQ(window()->GetTitles().size(), 1u);
    EXPECT_EQ(window()->GetTitles()[0]->GetTitle(), "LATE Rivers of Gold");
    EXPECT_EQ(window()->GetTitles()[0]->GetISBN(), "9787020002207");
    // Typed as 03012019, month first, which is 1 March 2019. The row keeps this date although its
    // box is ticked; only the letter leaves it out.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", window()->GetTitles()[0]->GetPublishDate()), "2019-03-01");
    const std::string xml = PrintedXml();
    EXPECT_NE(xml.find(">LATE Rivers of Gold<"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("1 March 2019"), std::string::npos) << "the date is left out";
}

TEST_F(BookLettersKeyboard, AMissingBookWithTwoReasons)
{
    TMissingIncorrectBooksForm::OpenForPublisher(connection_, std::stoll(server::kLotusEnglishNumber));
    const auto window = [] {
        return dynamic_cast<TMissingIncorrectBooksForm*>(FindFormByClass("TMissingIncorrectBooksForm"));
    };
    TKeyScript script;
    // Space ticks the row with the focus and Down moves on without clearing it, so the first two
    // reasons are chosen. Return in the title field is enough to start the letter.
    script.WaitForWindow("Generate Letter For Missing/Incorrect Book")
        .ExpectFocus("ReasonListBox")
        .Keys("space Down space")
        .WaitFor("two reasons", [window] {
            return window() && window()->ReasonListBox->GetSelected(0) && window()->ReasonListBox->GetSelected(1);
        })
        .Keys("Tab")
        .ExpectFocus("TitleEdit")
        .Type("LATE Moon Tales")
        .Keys("Return")
        .WaitFor("the letter printed", [this] { return !Printed().empty(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    const std::string xml = PrintedXml();
    EXPECT_NE(xml.find(">Publisher Name Discrepancy<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">ISBN Discrepancy<"), std::string::npos);
    // One of the captions that was not ticked must not appear in the letter.
    EXPECT_EQ(xml.find("Missing Signature"), std::string::npos);
    EXPECT_NE(xml.find("LATE Moon Tales"), std::string::npos);
}

TEST_F(BookLettersKeyboard, ABatchOfRemindersPrinted)
{
    auto* form = ui::Create<TDunqZunBatchRemindersForm>(&ui::Application());
    form->SetConnection(connection_);
    TKeyScript script;
    // The keys tick two languages and the government box, then move the start date back by a month
    // so that the range is wider than the one the window offers. A date field takes three Tabs to
    // leave, one for each of its parts. Escape at the end closes the window.
    script.WaitForWindow("Batch Reminders")
        .ExpectFocus("LanguageFilterListBox")
        .Keys("space Down space")
        .WaitFor("two languages",
                 [form] { return form->LanguageFilterListBox->GetSelected(0) && form->LanguageFilterListBox->GetSelected(1); })
        .Keys("Tab")
        .ExpectFocus("GovernmentCheckBox")
        .Keys("space")
        .Keys("Tab")
        .ExpectFocus("FromDatePicker")
        // A month back.
        .Keys("Down")
        .WaitFor("From a month back", [form] { return form->FromDatePicker->GetDate() < Date() - 20; })
        // Tab goes through the month, day and year before it leaves.
        .Keys("Tab Tab Tab")
        .ExpectFocus("ToDatePicker")
        // Through the letter language to the output format, Print as it stands.
        .Keys("Tab Tab Tab")
        .Keys("Tab")
        .Keys("Return")
        .WaitFor("the batch printed", [this] { return !Printed().empty(); })
        .Keys("Escape");
    // Started before ShowModal, which does not return until the window closes; the script's steps
    // run inside its message loop, and its Escape is what ends it.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrCancel);
    EXPECT_TRUE(script.Finish());
    EXPECT_TRUE(form->GovernmentCheckBox->GetChecked());
    const std::string xml = PrintedXml();
    // There is one break between each two letters, so two breaks mean three letters.
    EXPECT_EQ(Occurrences(xml, "text:style-name=\"HalvexPageBreak\""), 2u) << "three letters";
    EXPECT_NE(xml.find(">MISSING Bamboo Journal<"), std::string::npos) << xml;
    // ShowModal closes the window but leaves the object alive, so its check box could still be
    // read above; it is freed here.
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
