// "Select Record", "Record Previewing" and "Record Validation Errors" on a
// real X server (run under xvfb-run): one screenshot of each, and by real
// keys: two records chosen in the list and opened, and the errors window
// closed with OK.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "client/cat/editor/editor_export.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/editor_xvfb_support.h"
#include "client/cat/editor/multi_select_rec_dlg.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/editor_list.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Base for the tests that open these windows on a real display: it installs an editor manager,
// writes a file of four books and clears away a validation window that a test left open.
class TRealRecordFilesTest : public editor_test::TRealEditorTest {
protected:
    TRealRecordFilesTest() : TRealEditorTest("editor-record-files", false) {}
    void SetUp() override {
        TRealEditorTest::SetUp();
        // A skip in the base class ends only its own SetUp, so the rest of this one has to be left
        // out by hand.
        if (IsSkipped()) return;
        SetEditorManager(std::make_shared<TEditorManager>());
    }
    void TearDown() override {
        // A failed validation leaves its window open without an owner. It is freed while the
        // display is still there, before the base class takes that down.
        if (TMARCValidationInterface* window = TMARCValidationInterface::GetInstance()) ui::TComponent::Free(window);
        TRealEditorTest::TearDown();
        SetEditorManager(nullptr);
    }
    // Gives a book that serves as the sound starting point; the validation tests then spoil one
    // thing in it. The slash before the author is part of 245 $a, so that subfield reads "Ecology
    // /".
    static TPartialPtr<TMARCRec> Book(const std::string& title, const std::string& author) {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000nam a2200000 a 4500");
        const std::string d(1, record->GetSubfieldDelimiter());
        record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
        record->AppendTag("100", "10", d + "a " + author);
        record->AppendTag("245", "10", d + "a " + title + " /" + d + "c " + author + ".");
        record->AppendTag("650", " 0", d + "a Libraries");
        return record;
    }
    // The order of the titles matters: the keyboard tests choose rows 1 and 2 and expect "The high
    // king" and "Ecology".
    std::string BooksFile() {
        const std::string path = folders_->DataFolder() + "/Catalog/books.rec";
        std::ofstream out(path, std::ios::binary);
        const char* titles[][2] = {{"Chicago poems", "Sandburg, Carl"},
                                   {"The high king", "Alexander, Lloyd"},
                                   {"Ecology", "Alexander, Taylor R."},
                                   {"Growing & saving vegetable seeds", "Rogers, Marc"}};
        for (const auto& [title, author] : titles) out << BuildRecordText(*Book(title, author), false);
        return path;
    }
};

class RecordFilesScreenshot : public TRealRecordFilesTest {};

TEST_F(RecordFilesScreenshot, SelectRecordPreviewAndValidationErrors) {
    const std::string path = BooksFile();
    TKeyScript script;
    // The keys are scripted before the dialog opens, because the call that shows it does not
    // return until the script has closed it. Down goes to row 1 and shift+Down extends the choice
    // to row 2. The pauses let the window be drawn before its picture is taken.
    script.WaitForWindow("Select Record")
        .ExpectFocus("RecordSelectionListBox")
        .Keys("Down shift+Down")
        .Pause(300)
        .Do([] { SaveFront("select_record_dialog.png"); })
        .Keys("Tab Tab Tab")
        .ExpectFocus("PreviewBtn")
        .Keys("space")
        .WaitForWindow("Record Previewing")
        .Pause(300)
        .Do([] { SaveFront("record_previewing.png"); })
        .Keys("Escape")
        .WaitForWindow("Select Record")
        .Keys("Escape");
    script.Start();
    // The script leaves with Escape, so no record is opened and the answer is false.
    EXPECT_FALSE(TMultiSelectRecDlg::ShowDialogForFile(path));
    EXPECT_TRUE(script.Finish());

    // Names the validator outright, so that no question about its whereabouts comes up in the
    // middle of the script.
    TCatalogingRegistryInterface().SetTessumLocation(HALVEX_VALIDATOR_EXE);
    auto bad = Book("Chicago poems", "Sandburg, Carl");
    // A first indicator of 3 is not defined for a 245, where only 0 and 1 are, so the validator
    // has an error to report.
    bad->FindTag(245, 0)->SetIndicators("30");
    // The errors window is not modal: the call returns with the window still open, and the script
    // can start afterwards. TearDown frees it.
    EXPECT_FALSE(TMARCValidationInterface::Validate(*bad));
    TKeyScript errors;
    errors.WaitForWindow("Record Validation Errors")
        .Pause(300)
        .Do([] { SaveFront("record_validation_errors.png"); });
    errors.Start();
    EXPECT_TRUE(errors.Finish());
}

TEST_F(RecordFilesScreenshot, TheExportQuestion) {
    const std::string path = BooksFile();
    TKeyScript script;
    script.WaitForWindow("Export to Ovel Format")
        .ExpectFocus("AppendButton")
        .Pause(300)
        .Do([] { SaveFront("export_append_replace.png"); })
        .Keys("Escape");
    script.Start();
    // The target already exists, which is what brings up the question. Escape declines it and
    // nothing is exported.
    EXPECT_FALSE(ExportRecordToOvelFormat(*Book("Ecology", "Alexander, Taylor R."), path));
    EXPECT_TRUE(script.Finish());
}

class RecordFilesKeyboard : public TRealRecordFilesTest {};

TEST_F(RecordFilesKeyboard, AppendInTheExportQuestion) {
    const std::string path = BooksFile();
    // The file holds four books and one is exported. Appending makes it longer while replacing
    // would make it shorter, so the size alone tells the two apart.
    const auto before = std::filesystem::file_size(path);
    TKeyScript script;
    script.WaitForWindow("Export to Ovel Format").ExpectFocus("AppendButton").Keys("Return");
    script.Start();
    EXPECT_TRUE(ExportRecordToOvelFormat(*Book("Ecology", "Alexander, Taylor R."), path));
    EXPECT_TRUE(script.Finish());
    EXPECT_GT(std::filesystem::file_size(path), before);
}

TEST_F(RecordFilesKeyboard, TwoRecordsChosenInTheListOpen) {
    const std::string path = BooksFile();
    TKeyScript script;
    // Return in the list acts as the button that opens the chosen records, so no Tab is needed.
    script.WaitForWindow("Select Record")
        .ExpectFocus("RecordSelectionListBox")
        .Keys("Down shift+Down")
        .Keys("Return");
    script.Start();
    EXPECT_TRUE(TMultiSelectRecDlg::ShowDialogForFile(path));
    EXPECT_TRUE(script.Finish());
    // The records open in the order of the list. The titles keep the slash that ends $a, but not
    // the space that Book puts before the text.
    ASSERT_EQ(GetOpenRecords().size(), 2u);
    EXPECT_EQ(GetOpenRecords()[0]->FindTag(245, 0)->GetSubfield('a', 0), "The high king /");
    EXPECT_EQ(GetOpenRecords()[1]->FindTag(245, 0)->GetSubfield('a', 0), "Ecology /");
}

TEST_F(RecordFilesKeyboard, OKClosesTheValidationErrors) {
    TCatalogingRegistryInterface().SetTessumLocation(HALVEX_VALIDATOR_EXE);
    auto bad = Book("Ecology", "Alexander, Taylor R.");
    bad->FindTag(245, 0)->SetIndicators("30");
    EXPECT_FALSE(TMARCValidationInterface::Validate(*bad));
    TKeyScript script;
    // The focus starts in the list of errors, and one Tab reaches OK. Closing frees the window, so
    // the instance turning null is the sign that it is gone; this is waited for, since the keys
    // are handled by the event loop.
    script.WaitForWindow("Record Validation Errors")
        .ExpectFocus("ErrorMemo")
        .Keys("Tab")
        .ExpectFocus("OKButton")
        .Keys("Return")
        .WaitFor("the window gone", [] { return TMARCValidationInterface::GetInstance() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// The window opens with the focus in its text; Return there is OK's.
TEST_F(RecordFilesKeyboard, ReturnInTheTextClosesTheValidationErrors) {
    TCatalogingRegistryInterface().SetTessumLocation(HALVEX_VALIDATOR_EXE);
    auto bad = Book("Ecology", "Alexander, Taylor R.");
    bad->FindTag(245, 0)->SetIndicators("30");
    EXPECT_FALSE(TMARCValidationInterface::Validate(*bad));
    TKeyScript script;
    // The list of errors does not take Return for itself, so the key reaches the default button
    // without a Tab.
    script.WaitForWindow("Record Validation Errors")
        .ExpectFocus("ErrorMemo")
        .Keys("Return")
        .WaitFor("the window gone", [] { return TMARCValidationInterface::GetInstance() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
