// The patron editor: when Save is on, what it appends to the station's
// new-patron file and the transaction it records.

#include "offline/patron_editor.h"

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "components/multi_column_list_box.h"
#include "offline/main_form.h"
#include "offline/transaction_texts.h"
#include "offline/tarvik_globals.h"
#include "offline/tarvik_test_support.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {
namespace {

using namespace ui::testing;

class PatronEditorTest : public tarvik_testing::TTarvikFolderTest {
protected:
    // The current location is the second one in the settings, so a home library of "Branch" cannot
    // come from simply choosing the first entry. An empty argument leaves out the [PATRONS]
    // section.
    TMainForm* Start(const std::string& patrons = "[PATRONS]\nAD=Adult\nCH=Child\n") {
        WriteSettings("[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n3=Branch\n" + patrons);
        ReadSettings();
        globals_->SetText(tiLocation, "Branch");
        globals_->SetText(tiUserName, "alice");
        return ui::Create<TMainForm>(&ui::Application(), *globals_);
    }
    // Today's 008, as the records start their fields.
    static std::string Today() { return FormatDateTime("yyyymmdd", Date()); }
    // The least a personal patron needs.
    static void TypeChanTai(TPatEditorDlg& editor) {
        Type(editor.LastEdit, "Chan");
        Type(editor.FirstEdit, "Tai");
        Type(editor.PatronNumberEdit, "P100");
    }
};

// Follows the Save button through both kinds of name, filling and emptying the required fields one
// at a time.
TEST_F(PatronEditorTest, SaveWantsANumberAndAWholeName) {
    TMainForm* form = Start();
    auto* editor = ui::Create<TPatEditorDlg>(form, *form);
    editor->Show();
    ProcessEvents();
    EXPECT_EQ(editor->GetCaption(), "Patron Editor");
    EXPECT_EQ(editor->NameKindCombo->GetText(), "Personal Name");
    EXPECT_TRUE(editor->PersonalPage->GetVisible());
    EXPECT_FALSE(editor->CorporatePage->GetVisible());
    EXPECT_EQ(editor->PatronTypeCombo->GetText(), "Adult");
    EXPECT_EQ(editor->HomeLibraryCombo->GetText(), "Branch");
    EXPECT_FALSE(editor->SaveBtn->GetEnabled());

    Type(editor->LastEdit, "Chan");
    Type(editor->FirstEdit, "Tai");
    // The name is complete, but the patron number is still missing.
    EXPECT_FALSE(editor->SaveBtn->GetEnabled());
    Type(editor->PatronNumberEdit, "P100");
    EXPECT_TRUE(editor->SaveBtn->GetEnabled());
    // Emptying a field from code has to reach UpdateSave just as typing does.
    editor->FirstEdit->SetText("");
    EXPECT_FALSE(editor->SaveBtn->GetEnabled());

    // Corporate: the name alone, on its own page.
    editor->NameKindCombo->SetFocus();
    PressKey(editor->NameKindCombo, ui::vk::Down);
    EXPECT_EQ(editor->NameKindCombo->GetText(), "Corporate Name");
    EXPECT_FALSE(editor->PersonalPage->GetVisible());
    EXPECT_TRUE(editor->CorporatePage->GetVisible());
    // The last name and number are still filled in, but a corporate patron needs the corporate
    // name, so Save is off until it is typed.
    EXPECT_FALSE(editor->SaveBtn->GetEnabled());
    Type(editor->CorporateEdit, "Reading Club");
    EXPECT_TRUE(editor->SaveBtn->GetEnabled());
    editor->PatronNumberEdit->SetText("");
    EXPECT_FALSE(editor->SaveBtn->GetEnabled());
    // A ";" would end the type-6 line.
    Type(editor->PatronNumberEdit, "P;101");
    EXPECT_EQ(editor->GetPatronNumber(), "P101");
    EXPECT_EQ(editor->GetDisplayText(), "Patron: P101");
}

TEST_F(PatronEditorTest, TwoPatronsOneAfterTheOtherAndTheirTransactions) {
    TMainForm* form = Start();
    // Runs the editor as the main form opens it. The handler fills the fields and presses Return,
    // which works the default Save button; no message is queued, so both saves have to succeed in
    // silence.
    auto save = [&](const std::function<void(TPatEditorDlg&)>& fill) {
        Responder().ExpectForm("TPatEditorDlg", [&](ui::TForm& window) {
            auto& editor = static_cast<TPatEditorDlg&>(window);
            fill(editor);
            PressKey(editor.PatronNumberEdit, ui::vk::Return);
        });
        form->NewPatronExecute();
    };
    std::string first, second;
    save([&](TPatEditorDlg& editor) {
        Type(editor.LastEdit, "Chan");
        Type(editor.FirstEdit, "Tai");
        Type(editor.MiddleEdit, "Man");
        Type(editor.PatronNumberEdit, "P100");
        // Taken while the editor still exists and before Save, to be compared with the bytes in
        // the file later.
        first = editor.BuildRecord();
    });
    save([&](TPatEditorDlg& editor) {
        editor.NameKindCombo->SetItemIndex(1);
        // The index was set from code, so the handler is called by hand to swap the page and
        // update Save as a user's choice would.
        editor.NameKindCombo->OnChange(editor.NameKindCombo);
        Type(editor.CorporateEdit, "Reading Club");
        Type(editor.PatronNumberEdit, "P101");
        editor.PatronTypeCombo->SetItemIndex(1);
        editor.AddressMemo->SetText("Flat 3\n12 Nathan Road");
        Type(editor.PhoneEdit, "2345 6789");
        second = editor.BuildRecord();
    });
    // The literal is split after \x1f because a hex escape takes in as many hex digits as follow,
    // and the "a" of the subfield would be read as one of them.
    EXPECT_NE(first.find("10\x1f" "aChan, Tai Man\x1e"), std::string::npos);
    EXPECT_NE(second.find("20\x1f" "aReading Club\x1e"), std::string::npos);
    EXPECT_NE(second.find("  \x1f" "aCH\x1e"), std::string::npos);
    EXPECT_NE(second.find("  \x1f" "aChild\x1e"), std::string::npos);
    EXPECT_NE(second.find("1 \x1f" "aBranch\x1e"), std::string::npos);
    // The two lines of the memo become two "a" subfields of one field, with the phone number
    // behind them as "k".
    EXPECT_NE(second.find("1 \x1f" "aFlat 3\x1f" "a12 Nathan Road\x1f" "k2345 6789\x1e"), std::string::npos);
    // Skips the 24-byte leader, six directory entries of 12 bytes and the directory's terminator:
    // 24 + 72 + 1 = 97. The first field's data starts there, with the date in its first eight
    // characters.
    EXPECT_EQ(first.substr(24 + 6 * 12 + 1, 8), Today());
    // The second record starts right after the first one's terminator.
    EXPECT_EQ(FileText(folder_ + "NewPat01.DAT"), first + second);
    const std::string lines = FileText(folder_ + "Trans01.DAT");
    // Each line holds the type, a 14-digit time, the location code (3 is Branch in the settings),
    // the user and the patron number, in the order of the two saves.
    EXPECT_TRUE(std::regex_match(lines, std::regex("6;\\d{14};3;alice;P100\r\n6;\\d{14};3;alice;P101\r\n"))) << lines;
    EXPECT_EQ(form->RowType(0), ttNewPatron);
}

TEST_F(PatronEditorTest, WithoutAPatronsSectionTheCodeIsStars) {
    TMainForm* form = Start("");
    auto* editor = ui::Create<TPatEditorDlg>(form, *form);
    EXPECT_EQ(editor->PatronTypeCombo->GetText(), "<Unknown>");
    // The placeholder category comes with a code of its own, so the record still gets one when the
    // station has no categories.
    EXPECT_EQ(editor->GetPatron().CategoryCode, "**");
}

TEST_F(PatronEditorTest, ARecordThatDoesNotFitOrCannotBeWritten) {
    TMainForm* form = Start();
    // Too long: said, and the editor stays with nothing written.
    Responder()
        .ExpectForm("TPatEditorDlg",
                    [](ui::TForm& window) {
                        auto& editor = static_cast<TPatEditorDlg&>(window);
                        TypeChanTai(editor);
                        // The field holds five bytes besides the city: two indicators, the
                        // subfield mark with its letter, and the field terminator. That makes
                        // 10005, more than the four digits a directory entry has for the length.
                        editor.CityEdit->SetText(std::string(10000, 'x'));
                        PressKey(editor.PatronNumberEdit, ui::vk::Return);
                        // The check failed before anything was written, so Save leaves the window
                        // open; the mrCancel given to ExpectForm is what closes it afterwards.
                        EXPECT_EQ(editor.GetModalResult(), ui::mrNone);
                    },
                    ui::mrCancel)
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                       "The Primary Address is too long for the new-patron file: 10005 bytes in its field, at most "
                       "9999.");
    form->NewPatronExecute();
    EXPECT_FALSE(std::filesystem::exists(folder_ + "NewPat01.DAT"));

    // A file that cannot be written: the error, the editor closes, no
    // transaction.
    std::filesystem::create_directory(folder_ + "NewPat01.DAT");
    Responder()
        .ExpectForm("TPatEditorDlg",
                    [](ui::TForm& window) {
                        auto& editor = static_cast<TPatEditorDlg&>(window);
                        TypeChanTai(editor);
                        PressKey(editor.PatronNumberEdit, ui::vk::Return);
                        // Unlike the length error, a failed write closes the editor, and with
                        // mrCancel, so the caller does not take the patron as saved.
                        EXPECT_EQ(editor.GetModalResult(), ui::mrCancel);
                    })
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                       "The new patron could not be written to " + folder_ + "NewPat01.DAT: it is not a plain file.");
    form->NewPatronExecute();
    // Neither the transaction file nor the list on the main form may mention a patron whose record
    // was not written.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Trans01.DAT"));
    EXPECT_EQ(form->TransactionList->GetItems().GetCount(), 0);
}

}  // namespace
}  // namespace halvex::tarvik
