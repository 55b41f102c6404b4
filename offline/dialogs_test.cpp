// The login, configuration and about dialogs, and the start's login.

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "components/multi_column_list_box.h"
#include "offline/about_box.h"
#include "offline/config_dialog.h"
#include "offline/login_dialog.h"
#include "offline/main_form.h"
#include "offline/tarvik_globals.h"
#include "offline/tarvik_program.h"
#include "offline/tarvik_test_support.h"
#include "platform/registry/ini_file.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex::tarvik {
namespace {

namespace fs = std::filesystem;
using namespace ui::testing;

// Each test describes its settings as the text of the ini file and answers the dialogs through the
// Responder. Answers are queued before the call that opens the dialogs, because that call returns
// only after they have closed.
class TarvikDialogsTest : public tarvik_testing::TTarvikFolderTest {
protected:
    TMainForm* Start(const std::string& settings) {
        // An empty text writes no ini file at all, which is the state of a first start.
        if (!settings.empty()) WriteSettings(settings);
        return ui::Create<TMainForm>(&ui::Application(), ReadSettings());
    }
};

TEST_F(TarvikDialogsTest, TheLoginNamesTheStationAndWantsAUserAndALocation) {
    TMainForm* form = Start("[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n3=Branch\n");
    Responder().ExpectForm("TTarvikLoginDlg", [&](ui::TForm& dialog) {
        auto& login = static_cast<TTarvikLoginDlg&>(dialog);
        EXPECT_EQ(login.GetCaption(), "Login for Station: 01");
        EXPECT_EQ(login.GetActiveControl(), login.UserEdit);
        // The locations keep the order of the ini file, 12 before 3, and are not sorted by number
        // or name.
        EXPECT_EQ(login.LocationCombo->GetItems().ToVector(), (std::vector<std::string>{"Main Desk", "Branch"}));
        EXPECT_EQ(login.LocationCombo->GetText(), "Main Desk");
        EXPECT_EQ(login.LocationCombo->GetDropDownCount(), 5);
        EXPECT_FALSE(login.OKBtn->GetEnabled());
        // A ";" would start a field of its own in the line: it is not taken.
        Type(login.UserEdit, "al;ice");
        EXPECT_EQ(login.UserEdit->GetText(), "alice");
        EXPECT_TRUE(login.OKBtn->GetEnabled());
        login.LocationCombo->SetItemIndex(1);
        // Return in the edit presses OK, the dialog's default button.
        PressKey(login.UserEdit, ui::vk::Return);
    });
    ASSERT_TRUE(form->LogInAtStart());
    EXPECT_EQ(globals_->GetText(tiUserName), "alice");
    // The second location was picked, so its number from the settings, 3, is stored. The list
    // shows the name "Branch" while the file gets the number.
    EXPECT_EQ(globals_->GetNumber(tiLocationNumber), 3);
    ASSERT_EQ(form->TransactionList->GetItems().GetCount(), 1);
    EXPECT_EQ(form->TransactionList->GetCell(0, 1), "Log-in");
    EXPECT_EQ(form->TransactionList->GetCell(0, 3), "Branch");
    // The line holds type 0, a time stamp of 14 digits, the location's number and the user. The
    // time is that of the run, so it is matched by its shape only.
    EXPECT_TRUE(std::regex_match(FileText(folder_ + "Trans01.DAT"), std::regex("0;\\d{14};3;alice\r\n")));

    // The next login offers the operator as he was.
    Responder()
        .ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
            auto& login = static_cast<TTarvikLoginDlg&>(dialog);
            EXPECT_EQ(login.UserEdit->GetText(), "alice");
            login.UserEdit->SetText("");
            EXPECT_FALSE(login.OKBtn->GetEnabled());
            login.UserEdit->SetText("bob");
            Click(login.OKBtn);
        })
        .ExpectMessage(ui::mrNo, "Transaction file already exists. Clear the file?");
    form->LogInExecute();
    EXPECT_EQ(globals_->GetText(tiUserName), "bob");
    // This login did not touch the location box and yet ends with 12: the box starts at the first
    // location again, not at the last one used.
    EXPECT_EQ(globals_->GetNumber(tiLocationNumber), 12);
    // The first login made the file, so the second one asks about clearing it. The answer No keeps
    // alice's line and adds bob's after it.
    EXPECT_TRUE(std::regex_match(FileText(folder_ + "Trans01.DAT"),
                                 std::regex("0;\\d{14};3;alice\r\n0;\\d{14};12;bob\r\n")));
}

TEST_F(TarvikDialogsTest, ClearingAtTheLoginComesBeforeTheLogInLine) {
    TMainForm* form = Start("[MAIN]\nstation=01\n");
    // Both streams are temporaries that close at the end of their statements, so the files are
    // there before the login looks for them.
    std::ofstream(folder_ + "Trans01.DAT", std::ios::binary) << "2;20240101080000;-1;bob;P;I;1\r\n";
    std::ofstream(folder_ + "NewPat01.DAT", std::ios::binary) << "patron\r\n";
    Responder()
        .ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
            auto& login = static_cast<TTarvikLoginDlg&>(dialog);
            login.UserEdit->SetText("alice");
            Click(login.OKBtn);
        })
        .ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, "New Patron file already exists. Clear the file?")
        .ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, "Transaction file already exists. Clear the file?");
    ASSERT_TRUE(form->LogInAtStart());
    // A habitual Return answers No to both.
    for (const ui::testing::TMessageRecord& asked : Responder().Messages()) EXPECT_EQ(asked.defaultButton, ui::mbNo);
    // The file starts with the new log-in; the old one is kept aside.
    EXPECT_TRUE(std::regex_match(FileText(folder_ + "Trans01.DAT"), std::regex("0;\\d{14};-1;alice\r\n")));
    // The two questions are independent: No for the patron file leaves it as it was, although the
    // transaction file was cleared.
    EXPECT_EQ(FileText(folder_ + "NewPat01.DAT"), "patron\r\n");
    // Only the beginning of the kept file's name is known here, so the folder is searched for it.
    // There must be exactly one, with the old content unchanged.
    int aside = 0;
    for (const std::string& name : Files())
        if (name.rfind("Trans01_cleared_", 0) == 0) {
            ++aside;
            EXPECT_EQ(FileText(folder_ + name), "2;20240101080000;-1;bob;P;I;1\r\n");
        }
    EXPECT_EQ(aside, 1);
}

TEST_F(TarvikDialogsTest, PastedLineBreaksAndSeparatorsAreLeftOut) {
    TMainForm* form = Start("[MAIN]\nstation=01\n");
    // The dialog is made and shown directly, without waiting for an answer, so the test can paste
    // into it with no Responder entry.
    auto* login = ui::Create<TTarvikLoginDlg>(form, *globals_, *form);
    login->Show();
    ui::SetClipboardText("ali;ce\r\n1;20240101;1;x");
    login->UserEdit->PasteFromClipboard();
    // Only the separators and the line break go; the rest closes up: "alice", "1", "20240101", "1"
    // and "x" become one name. A line break left in would start a second line in the transaction
    // file.
    EXPECT_EQ(login->UserEdit->GetText(), "alice1202401011x");
}

TEST_F(TarvikDialogsTest, AStartWithoutAStationSetsOneUpFirst) {
    TMainForm* form = Start("");
    Responder()
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, kNoStationMessage)
        .ExpectForm("TConfigDlg", [](ui::TForm& dialog) {
            auto& config = static_cast<TConfigDlg&>(dialog);
            EXPECT_EQ(config.GetActiveControl(), config.StationEdit);
            EXPECT_EQ(config.StationEdit->GetText(), "");
            // OK with no station says so and keeps the dialog.
            Click(config.OKBtn);
            // Both refused clicks happen while this callback runs. Their messages therefore stand
            // after this form in the queue and before the login.
            EXPECT_EQ(config.GetModalResult(), ui::mrNone);
            // The dot and the slash are outside the characters a station may have, so this is
            // refused with a message other than the one for an empty station.
            config.StationEdit->SetText("../01");
            Click(config.OKBtn);
            EXPECT_EQ(config.GetModalResult(), ui::mrNone);
            config.StationEdit->SetText("01");
            PressKey(config.StationEdit, ui::vk::Return);
        })
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, kStationMissingMessage)
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, kStationRefusedMessage)
        .ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
            auto& login = static_cast<TTarvikLoginDlg&>(dialog);
            EXPECT_EQ(login.GetCaption(), "Login for Station: 01");
            EXPECT_EQ(login.LocationCombo->GetText(), "<Unknown>");
            login.UserEdit->SetText("alice");
            Click(login.OKBtn);
        });
    ASSERT_TRUE(form->LogInAtStart());
    EXPECT_EQ(TIniFile(folder_ + "Tarvik.INI").ReadString("MAIN", "station", ""), "01");
    EXPECT_TRUE(std::regex_match(FileText(folder_ + "Trans01.DAT"), std::regex("0;\\d{14};-1;alice\r\n")));
    // This is the name the file would have with an empty station. Nothing may be written before
    // the station is set.
    EXPECT_FALSE(fs::exists(folder_ + "Trans.DAT"));
}

TEST_F(TarvikDialogsTest, CancelAtTheStartEndsWithoutAFile) {
    {
        TMainForm* form = Start("");
        Responder().ExpectMessage(ui::mrOk, kNoStationMessage).ExpectForm("TConfigDlg", [](ui::TForm& dialog) {
            static_cast<TConfigDlg&>(dialog).StationEdit->SetText("01");
        }, ui::mrCancel);
        EXPECT_FALSE(form->LogInAtStart());
        // A station was typed before the Cancel, but not even the ini file may come into being.
        EXPECT_TRUE(Files().empty());
        // The next block makes a main form of its own, so this one is freed first.
        ui::TComponent::Free(form);
    }
    {
        TMainForm* form = Start("[MAIN]\nstation=01\n");
        Responder().ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
            static_cast<TTarvikLoginDlg&>(dialog).UserEdit->SetText("alice");
        }, ui::mrCancel);
        EXPECT_FALSE(form->LogInAtStart());
        // The ini file is the one Start wrote. The cancelled login leaves no transaction file,
        // although a user had been typed.
        EXPECT_EQ(Files(), std::vector<std::string>{"Tarvik.INI"});
    }
}

TEST_F(TarvikDialogsTest, TheConfigurationShowsAndStoresInItsOrder) {
    // The preset is written as year, month, day, hour, minute and second without separators: 5
    // January 2024, 14:30:00.
    TMainForm* form = Start("[MAIN]\nstation=01\nselectDateTime=20240105143000\n");
    // Files of station 02 exist in advance, so that changing from 01 to 02 raises both questions
    // about clearing.
    std::ofstream(folder_ + "Trans02.DAT") << "x\r\n";
    std::ofstream(folder_ + "NewPat02.DAT") << "y\r\n";
    fs::create_directory(folder_ + "work");
    Responder()
        .ExpectForm("TConfigDlg", [&](ui::TForm& dialog) {
            auto& config = static_cast<TConfigDlg&>(dialog);
            EXPECT_EQ(config.GetCaption(), "Configuration");
            EXPECT_EQ(config.StationEdit->GetText(), "01");
            EXPECT_TRUE(config.SelectTimeCheck->GetChecked());
            EXPECT_TRUE(config.TimePicker->GetEnabled());
            EXPECT_DOUBLE_EQ(config.DatePicker->GetDate(), EncodeDate(2024, 1, 5));
            // The time is a fraction of a day and is compared within 0.000001 of a day, less than
            // a tenth of a second. The date is a whole number and can be compared exactly.
            EXPECT_NEAR(config.TimePicker->GetTime(), EncodeTime(14, 30, 0, 0), 1e-6);
            // No work folder is set in the ini file, and the dialog shows the program's folder in
            // its place.
            EXPECT_EQ(config.WorkDirEdit->GetText(), folder_);
            config.SelectTimeCheck->SetChecked(false);
            EXPECT_FALSE(config.TimePicker->GetEnabled());
            EXPECT_FALSE(config.DatePicker->GetEnabled());
            config.SelectTimeCheck->SetChecked(true);
            config.DatePicker->SetDate(EncodeDate(2024, 2, 1));
            config.TimePicker->SetTime(EncodeTime(9, 15, 0, 0));
            config.StationEdit->SetText("02");
            config.WorkDirEdit->SetText(folder_ + "work");
            Click(config.OKBtn);
        })
        // The new station's files are offered while the old work folder
        // still counts: the station is stored first.
        .ExpectMessage(ui::mrNo, "New Patron file already exists. Clear the file?")
        .ExpectMessage(ui::mrNo, "Transaction file already exists. Clear the file?")
        // The upload reads only the program folder: said, with both folders.
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                       "Tarvik writes this station's transactions to " + folder_ +
                           "work, which the staff client's upload does not read (it reads " + folder_ +
                           "). Move the files there before uploading, or clear the Work Directory in Configuration.");
    form->ConfigurationExecute();
    const TIniFile ini(folder_ + "Tarvik.INI");
    EXPECT_EQ(ini.ReadString("MAIN", "station", ""), "02");
    // The date and the time set in two pickers are stored as one value: 1 February 2024, 9:15:00.
    EXPECT_EQ(ini.ReadString("MAIN", "selectDateTime", ""), "20240201091500");
    EXPECT_EQ(ini.ReadString("MAIN", "workdir", ""), folder_ + "work");

    // Unchanged, it asks nothing; the cleared box removes the preset; Cancel stores nothing.
    Responder().ExpectForm("TConfigDlg", [](ui::TForm& dialog) {
        auto& config = static_cast<TConfigDlg&>(dialog);
        config.SelectTimeCheck->SetChecked(false);
        Click(config.OKBtn);
    });
    form->ConfigurationExecute();
    EXPECT_FALSE(TIniFile(folder_ + "Tarvik.INI").ValueExists("MAIN", "selectDateTime"));
    // Without a preset the setting reads as 0, and its key is gone from the ini file instead of
    // holding a zero.
    EXPECT_EQ(globals_->GetDateTime(tiSelectedDateTime), 0);
    Responder().ExpectForm("TConfigDlg", [](ui::TForm& dialog) {
        auto& config = static_cast<TConfigDlg&>(dialog);
        EXPECT_FALSE(config.SelectTimeCheck->GetChecked());
        EXPECT_FALSE(config.DatePicker->GetEnabled());
        config.StationEdit->SetText("03");
        config.WorkDirEdit->SetText("");
    }, ui::mrCancel);
    form->ConfigurationExecute();
    // Neither the station 03 nor the emptied work folder of the cancelled dialog was taken over,
    // in memory or in the ini file.
    EXPECT_EQ(globals_->GetText(tiStation), "02");
    EXPECT_EQ(TIniFile(folder_ + "Tarvik.INI").ReadString("MAIN", "workdir", ""), folder_ + "work");
}

TEST_F(TarvikDialogsTest, ARefusedOfflineFolderEndsTheStartWithItsReason) {
    // A plain file stands where the folder should be, which is the reason the message has to give.
    const std::string file = folder_ + "not-a-folder";
    std::ofstream(file) << "x";
    const char* old = std::getenv("HALVEX_OFFLINE_DIR");
    // The text is copied because setenv may make the pointer from getenv invalid. After that the
    // pointer only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("HALVEX_OFFLINE_DIR", file.c_str(), 1);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Tarvik cannot keep its files in the offline folder: " + file +
                                  " is refused: it is not a folder.");
    char name[] = "tarvik";
    char* argv[] = {name, nullptr};
    // The start ends with exit code 1 after the message, before any login is asked for.
    EXPECT_EQ(RunTarvik(1, argv), 1);
    // The variable belongs to the whole process, so later tests need it back as it was: its old
    // value, or unset if it had none.
    if (old) setenv("HALVEX_OFFLINE_DIR", saved.c_str(), 1);
    else unsetenv("HALVEX_OFFLINE_DIR");
}

TEST_F(TarvikDialogsTest, TheAboutBoxShowsTheVersion) {
    TMainForm* form = Start("[MAIN]\nstation=01\n");
    Responder().ExpectForm("TTarvikAboutBoxDlg", [](ui::TForm& dialog) {
        auto& about = static_cast<TTarvikAboutBoxDlg&>(dialog);
        EXPECT_EQ(about.GetCaption(), "About");
        EXPECT_EQ(about.ClientLabel->GetCaption(), "Tarvik Client:");
        // The text is compared in full, so this literal has to follow whenever the version shown
        // by the box changes.
        EXPECT_EQ(about.VersionLabel->GetCaption(), "16.1(16.1.SP3-43-g007aa6b)");
        PressKey(about.OKBtn, ui::vk::Return);
        EXPECT_EQ(about.GetModalResult(), ui::mrOk);
    });
    form->AboutExecute();
}

}  // namespace
}  // namespace halvex::tarvik
