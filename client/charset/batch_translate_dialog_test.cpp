// The batch dialog, headless, through the scripted responder.

#include "client/charset/batch_translate_dialog.h"

#include <gtest/gtest.h>

#include "client/charset/charset_test_support.h"
#include "client/protocol/records/records_test_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;
using namespace charset_test;

// Runs the dialog without a screen. Answers to the dialogs are queued on the responder before the
// code that opens them runs.
class BatchTranslateDialogTest : public testing::TUiTest {
protected:
    testing_support::TLanguageFixture Language;
    test::TSettingsScope Settings{'$', kFormatMARC21};
    TTempFolder Folder;
};

TEST_F(BatchTranslateDialogTest, OffersTheSourceSetsSortedAndSelectsTheFirst) {
    auto* dialog = Create<TBatchTranslateDialog>(&Application());
    EXPECT_EQ(dialog->GetCaption(), "Batch Character Set Translations");
    EXPECT_EQ(dialog->ConvertButton->GetCaption(), "Con&vert");
    EXPECT_TRUE(dialog->ConvertButton->GetDefault());
    TStrings& sets = dialog->CharacterSetComboBox->GetItems();
    ASSERT_EQ(sets.GetCount(), 25);
    for (int i = 1; i < sets.GetCount(); ++i) EXPECT_LE(sets[i - 1], sets[i]);
    // The list is already filled when Create returns, but nothing is selected until the form is
    // shown, which the test imitates by calling FormShow itself.
    EXPECT_EQ(dialog->GetCharacterSet(), -1);
    dialog->FormShow();
    EXPECT_EQ(dialog->CharacterSetComboBox->GetText(), "ALA");
    EXPECT_EQ(dialog->GetCharacterSet(), 7);
    dialog->CharacterSetComboBox->SetItemIndex(sets.IndexOf("MARC-8"));
    EXPECT_EQ(dialog->GetCharacterSet(), 5);
    dialog->CharacterSetComboBox->SetItemIndex(sets.IndexOf("UTF-8 no mapping"));
    EXPECT_EQ(dialog->GetCharacterSet(), 29);
    TComponent::Free(dialog);
}

TEST_F(BatchTranslateDialogTest, AddsAndDeletesFiles) {
    auto* dialog = Create<TBatchTranslateDialog>(&Application());
    // One answer for each click, used in order; the third belongs to the click that is cancelled.
    Responder().ExpectOpenFile("/data/one.mrc").ExpectOpenFile("/data/one.mrc").ExpectOpenFile("");
    testing::Click(dialog->AddButton);
    testing::Click(dialog->AddButton);  // a file may be listed twice
    testing::Click(dialog->AddButton);  // cancelled
    EXPECT_EQ(dialog->GetFiles(), (std::vector<std::string>{"/data/one.mrc", "/data/one.mrc"}));
    dialog->FileNameListBox->SetItemIndex(-1);
    dialog->DeleteButtonClick();  // nothing selected: nothing happens
    EXPECT_EQ(dialog->GetFiles().size(), 2u);
    // The two entries have the same text, so deletion has to go by place and take just one of
    // them.
    dialog->FileNameListBox->SetItemIndex(1);
    testing::Click(dialog->DeleteButton);
    EXPECT_EQ(dialog->GetFiles(), std::vector<std::string>{"/data/one.mrc"});
    Responder().VerifyAndClear();
    TComponent::Free(dialog);
}

TEST_F(BatchTranslateDialogTest, TheCommandConvertsTheChosenFilesAndReportsWhatNeedsALook) {
    const std::string input = Folder / "f.mrc";
    // In MARC-8 the acute accent 0xE2 stands before its letter. The literal is split because a
    // following e would be read as another hex digit of the escape.
    WriteFile(input, Marc8Record("Caf\xE2" "e") + Marc8Record("x\x80"));
    // The handler runs while the command shows its dialog, and its click on Add opens the file
    // dialog, so these answers must be queued before the command is called.
    Responder().ExpectForm(
        "TBatchTranslateDialog",
        [&](TForm& form) {
            auto& dialog = static_cast<TBatchTranslateDialog&>(form);
            testing::Click(dialog.AddButton);
            dialog.CharacterSetComboBox->SetItemIndex(dialog.CharacterSetComboBox->GetItems().IndexOf("MARC-8"));
            testing::Click(dialog.ConvertButton);
        },
        mrCancel);
    // The byte 0x80 in the second record has no mapping, which calls for the warning.
    Responder().ExpectOpenFile(input).ExpectMessage(mrOk, TMsgDlgType::mtWarning, "");
    ExecuteBatchCharacterSetTranslation(&Application());
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find("1 bytes in 1 of 2 records"), std::string::npos);
    auto records = DecodeISO2709(ReadFile(Folder / "f.UTF"));
    ASSERT_EQ(records.size(), 2u);
    // In UTF-8 the combining accent follows its letter, here e and then CC 81; the conversion does
    // not join them into one character.
    EXPECT_EQ(records[0].Fields[1].Data, "10\x1F" "aCafe\xCC\x81");
}

TEST_F(BatchTranslateDialogTest, TheCommandShowsAFailureAndCancelConvertsNothing) {
    const std::string input = Folder / "g.mrc";
    WriteFile(input, Marc8Record("text"));
    auto chooseAndConvert = [&](const char* set, bool convert) {
        // The handler runs after chooseAndConvert has returned, so set and convert are captured by
        // value; input belongs to the test and can be reached by reference.
        Responder().ExpectForm("TBatchTranslateDialog", [&, set, convert](TForm& form) {
            auto& dialog = static_cast<TBatchTranslateDialog&>(form);
            dialog.FileNameListBox->GetItems().Add(input);
            dialog.CharacterSetComboBox->SetItemIndex(dialog.CharacterSetComboBox->GetItems().IndexOf(set));
            testing::Click(convert ? dialog.ConvertButton : dialog.CancelButton);
        });
    };
    // GB2312 can be chosen although it has no mapping; the batch refuses it before a file is
    // written.
    chooseAndConvert("GB2312", true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Exception EBatchConversionError has been raised: The character set \"GB2312\" has no "
                              "mapping to UTF-8; no file was converted.");
    ExecuteBatchCharacterSetTranslation(&Application());
    // The input is listed and a usable set chosen, so only the Cancel button keeps the batch from
    // running.
    chooseAndConvert("MARC-8", false);
    ExecuteBatchCharacterSetTranslation(&Application());
    Responder().VerifyAndClear();
    EXPECT_FALSE(std::filesystem::exists(Folder / "g.UTF"));
}

}  // namespace
}  // namespace halvex
