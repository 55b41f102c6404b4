// "Select Record" on local record files: the summary lines, a file with an
// unreadable record, extracting and deleting entries, the preview's table,
// and the editor manager's Extract of a one-record file.

#include "client/cat/editor/multi_select_rec_dlg.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/cat/record_files.h"
#include "client/shell/read_file_dlg.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

// Each inner vector holds a tag, its indicators and its text, in that order, and all three must be
// present because they are indexed unchecked. The text has to carry its own subfield delimiters; a
// control field such as 004 has none.
TPartialPtr<TMARCRec> SelectRecord(const std::string& leader, const std::vector<std::vector<std::string>>& fields) {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(leader);
    for (const auto& field : fields) record->AppendTag(field[0], field[1], field[2]);
    return record;
}

// Gives the octets of one title-only record, so that a test can join several into a file and later
// compare the file with the same joined texts.
std::string SelectTitleRecord(const std::string& title) {
    const char d = MakePartial<TMARCRec>()->GetSubfieldDelimiter();
    auto record = SelectRecord("00000nam a2200000 a 4500", {{"245", "10", std::string(1, d) + "a" + title}});
    return BuildRecordText(*record, false);
}

class SelectRecordTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        SetEditorManager(std::make_shared<TEditorManager>());
    }
    // Written in binary so that the octets land unchanged. The stream is a temporary: it is
    // flushed and closed at the end of its statement, before a dialog opens the file.
    std::string WriteFile(const std::string& name, const std::string& octets) {
        const std::string path = Dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << octets;
        return path;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with a record's text
    // fails instead of throwing.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static std::vector<std::string> Lines(TMultiSelectRecDlg& dialog) {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog.RecordSelectionListBox->GetItems().GetCount(); ++i)
            lines.push_back(dialog.RecordSelectionListBox->GetItems().Get(i));
        return lines;
    }
    // The dialog has no owner and belongs to the returned pointer. A test that needs the state on
    // disk makes a second dialog and lists the file again.
    ui::TOwnedPtr<TMultiSelectRecDlg> NewDialog() {
        return ui::TOwnedPtr<TMultiSelectRecDlg>(ui::Create<TMultiSelectRecDlg>(nullptr));
    }
    // Titles of the records open in the editors, in opening order.
    static std::vector<std::string> OpenTitles() {
        // A record without a 245 is passed over, so the result can be shorter than the list of
        // open records.
        std::vector<std::string> titles;
        for (TMARCRec* record : GetOpenRecords())
            if (const TMARCTag* title = record->FindTag(245, 0)) titles.push_back(title->GetSubfield('a', 0));
        return titles;
    }
};

TEST_F(SelectRecordTest, EachKindOfRecordHasItsSummary) {
    const char d = MakePartial<TMARCRec>()->GetSubfieldDelimiter();
    const std::string s(1, d);
    std::string file;
    // U+0088 and U+0089 enclose the part of the title that is not sorted on. The summary drops
    // both marks and joins the subfields with spaces, which gives "The title : other By me."
    file += BuildRecordText(*SelectRecord("00000nam a2200000 a 4500",
                                          {{"245", "14", s + "a\xC2\x88The \xC2\x89title :" + s + "bother" + s + "cBy me."}}),
                            false);
    // The two $6 subfields link the 245 with its 880. The summary takes the 880, so "Romanised"
    // does not appear in the expected row.
    file += BuildRecordText(*SelectRecord("00000nam a2200000 a 4500",
                                          {{"245", "10", s + "6880-01" + s + "aRomanised"},
                                           {"880", "10", s + "6245-01" + s + "aOriginal" + s + "cScript"}}),
                            false);
    // From here on leader/06 changes the kind of record: z is summed up by its 100 and x, which
    // has no title or name, by its 004.
    file += BuildRecordText(*SelectRecord("00000nz  a2200000n  4500", {{"100", "1 ", s + "aLindqvist, Maja," + s + "d1950-"}}),
                            false);
    file += BuildRecordText(*SelectRecord("00000nx  a2200000   4500", {{"004", "", "12345"}}), false);
    // With P in leader/06 the name is followed by the 015 in brackets. The next record has no 015
    // and must show no empty brackets.
    file += BuildRecordText(*SelectRecord("00000nP  a2200000   4500",
                                          {{"015", "  ", s + "a0042"}, {"100", "  ", s + "aOkafor, Chidi"}}),
                            false);
    file += BuildRecordText(*SelectRecord("00000nP  a2200000   4500", {{"100", "  ", s + "aBrandt, Helena"}}), false);
    const std::string path = WriteFile("kinds.rec", file);
    auto dialog = NewDialog();
    dialog->ListRecords(path);
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{
                                  "0.  The title : other By me.", "1.  Original Script",
                                  "2.  Lindqvist, Maja, 1950-", "3.  12345", "4.  Okafor, Chidi  (0042)",
                                  "5.  Brandt, Helena"}));
    EXPECT_EQ(dialog->FilenameLabel->GetCaption(), path);
    // Nothing has been chosen in the list yet, so there is nothing to edit.
    EXPECT_FALSE(dialog->EditBtn->GetEnabled());
}

TEST_F(SelectRecordTest, AnUnreadableRecordDoesNotStallTheListing) {
    std::string broken = SelectTitleRecord("Broken");
    // Spoils the record length in the first five characters of the leader. The replacement is also
    // five characters long, so the octets after it stay where they were.
    broken.replace(0, 5, "12x45");
    const std::string path = WriteFile("mixed.rec", SelectTitleRecord("First") + broken + SelectTitleRecord("Third"));
    auto dialog = NewDialog();
    dialog->ListRecords(path);
    // The broken record keeps a blank row, so "Third" still has the number 2 that is its place in
    // the file.
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"0.  First", "1.  ", "2.  Third"}));
}

TEST_F(SelectRecordTest, CancellingTheProgressBoxKeepsWhatWasRead) {
    std::string file;
    for (int i = 0; i < 25; ++i) file += SelectTitleRecord("Title " + std::to_string(i));
    const std::string path = WriteFile("many.rec", file);
    auto dialog = NewDialog();
    dialog->ListRecords(path);
    EXPECT_EQ(dialog->GetEntryCount(), 25);
    EXPECT_EQ(Lines(*dialog).back(), "24.  Title 24");
    // The hook presses Cancel while entry 10 is reported. That entry is kept, so entries 0 to 10
    // remain, which makes 11. The dialog has already listed all 25, so the count also shows that a
    // new listing replaces the old rows.
    dialog->OnListProgress = [](TReadFileDlg& progress, int index) {
        if (index == 10) progress.CancelBtnClick(nullptr);
    };
    dialog->ListRecords(path);
    EXPECT_EQ(dialog->GetEntryCount(), 11);
}

TEST_F(SelectRecordTest, ExtractingEntriesTwoAndFiveLeavesABackup) {
    std::string file;
    for (int i = 0; i < 7; ++i) file += SelectTitleRecord("Title " + std::to_string(i));
    const std::string path = WriteFile("books.rec", file);
    auto dialog = NewDialog();
    dialog->ListRecords(path);
    dialog->RecordSelectionListBox->SetSelected(2, true);
    dialog->RecordSelectionListBox->SetSelected(5, true);
    // The selection was set by code, so the click handler is called by hand before the button's
    // state is looked at.
    dialog->RecordSelectionListBoxClick();
    EXPECT_TRUE(dialog->ExtractOrDeleteBtn->GetEnabled());
    dialog->ExtractOrDeleteBtnClick();
    EXPECT_EQ(dialog->GetModalResult(), ui::mrOk);

    // The backup holds the whole file as it was before the extraction, not just the two records
    // taken out.
    EXPECT_EQ(ReadFile(Dir() + "/books.old"), file);
    // A new dialog reads what is now on disk. The rows are numbered afresh: "Title 3" was row 3
    // and becomes row 2 once "Title 2" is gone.
    auto left = NewDialog();
    left->ListRecords(path);
    EXPECT_EQ(Lines(*left), (std::vector<std::string>{"0.  Title 0", "1.  Title 1", "2.  Title 3", "3.  Title 4",
                                                       "4.  Title 6"}));
    EXPECT_EQ(OpenTitles(), (std::vector<std::string>{"Title 2", "Title 5"}));
    // The records have left the file, so they must not stay bound to it; a later save would
    // otherwise aim at a place that no longer holds them.
    for (TMARCRec* record : GetOpenRecords()) {
        EXPECT_TRUE(record->GetFileName().empty());
        EXPECT_FALSE(record->GetInFile());
    }
}

TEST_F(SelectRecordTest, DeletingCountsTheRecordsAndNoDeletesNothing) {
    std::string file;
    for (int i = 0; i < 4; ++i) file += SelectTitleRecord("Title " + std::to_string(i));
    const std::string path = WriteFile("delete.rec", file);
    // Set here so that the confirmations expected below do not hang on the setting's default.
    TCatalogingRegistryInterface().SetShowDeleteWarnings(true);
    // Runs while the dialog is shown. The click at its end raises the messages, which is why each
    // script below expects the form first and the messages after it.
    auto pick = [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TMultiSelectRecDlg&>(form);
        EXPECT_FALSE(dialog.EditBtn->GetVisible());
        EXPECT_EQ(dialog.ExtractOrDeleteBtn->GetCaption(), "Delete");
        dialog.RecordSelectionListBox->SetSelected(0, true);
        dialog.RecordSelectionListBox->SetSelected(3, true);
        dialog.RecordSelectionListBoxClick();
        dialog.ExtractOrDeleteBtnClick();
    };
    Responder()
        .ExpectForm("TMultiSelectRecDlg", pick, ui::mrCancel)
        .ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation,
                       "Are you sure you want to delete the selected records?");
    // Answering No must leave the file identical to the octet, not merely with the same number of
    // records.
    EXPECT_FALSE(TMultiSelectRecDlg::ShowDialogForDelete(path));
    Responder().VerifyAndClear();
    EXPECT_EQ(ReadFile(path), file);

    Responder()
        .ExpectForm("TMultiSelectRecDlg", pick, ui::mrOk)
        .ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation,
                       "Are you sure you want to delete the selected records?")
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "2 The records have been deleted.");
    // Rows 0 and 3 of four are deleted: the message counts 2, and titles 1 and 2 remain in their
    // old order.
    EXPECT_TRUE(TMultiSelectRecDlg::ShowDialogForDelete(path));
    Responder().VerifyAndClear();
    EXPECT_EQ(ReadFile(path), SelectTitleRecord("Title 1") + SelectTitleRecord("Title 2"));
    EXPECT_EQ(ReadFile(Dir() + "/delete.old"), file);
}

TEST_F(SelectRecordTest, ExtractingAOneRecordFileKeepsItAsItsBackup) {
    const std::string path = WriteFile("single.rec", SelectTitleRecord("Only"));
    // The chooser answers with the test's own file. It refers to a local variable, so it is taken
    // away again as soon as the extraction is done.
    SetFileChooser([&](const TFileChoice& choice) {
        EXPECT_EQ(choice.Title, "Extract Local Records");
        return std::vector<std::string>{path};
    });
    TEditorManager().ExtractLocalRecords();
    SetFileChooser(nullptr);
    // Taking out the only record leaves nothing to write, so the file itself is gone and its
    // content is found under the .old name.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadFile(Dir() + "/single.old"), SelectTitleRecord("Only"));
    EXPECT_EQ(OpenTitles(), std::vector<std::string>{"Only"});
    EXPECT_TRUE(GetOpenRecords().front()->GetFileName().empty());

    // An empty file says so, for Edit and Extract alike.
    const std::string empty = WriteFile("empty.rec", "");
    // The message starts with the path and runs straight on into the text, with no space between
    // them.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, empty + "There are no MARC records in the file");
    EXPECT_FALSE(TEditorManager().OpenLocalRecordFile(empty));
    Responder().VerifyAndClear();
}

TEST_F(SelectRecordTest, ThePreviewShowsTheLeaderAndEveryField) {
    auto book = MakeBook();
    const std::string path = WriteRecordFile("one.rec", *book);
    TPartialPtr<TMARCRec> loaded = TMARCRecFactory::LoadRecordFromFile(path, 0);
    // The record was read from the start of the file, so a number of 3 can only come from the
    // record itself. The tab's "one.rec:3" shows that it is taken from there.
    loaded->SetRecordNumberInFile(3);
    ui::TOwnedPtr<TRecordPreviewingForm> preview(ui::Create<TRecordPreviewingForm>(nullptr));
    preview->AddRecord(*loaded);
    ASSERT_EQ(preview->GetRecordCount(), 1);
    const auto& rows = preview->GetRows(0);
    // One row for the leader comes before the rows of the fields, hence the one added to the tag
    // count. Column 0 holds the tag and column 3 the text.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(loaded->GetTagCount() + 1));
    EXPECT_EQ(rows[0][0], TMARCRec::GetLeaderAbbreviation());
    EXPECT_EQ(rows[0][3], loaded->GetLeader());
    EXPECT_EQ(rows.back()[0], "650");
    EXPECT_EQ(rows.back()[2], "0");
    EXPECT_EQ(preview->RecordTabControl->GetTabCaption(0), "one.rec:3");
    EXPECT_EQ(preview->GetTree(0)->GetRootNodeCount(), static_cast<int>(rows.size()));
}

}  // namespace
}  // namespace halvex::editor_test
