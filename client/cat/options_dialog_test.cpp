// "Cataloging Options" and "Add New Editor Shortcut": loading and saving
// the settings, the label rules, the server's locks and the shortcut keys.

#include "client/cat/options_dialog.h"

#include <gtest/gtest.h>

#include "client/cat/editor_list.h"
#include "client/output/formatters/mail_settings.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/secret_box.h"
#include "client/protocol/records/marc_rec.h"
#include "client/views/display_row.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace tp = testing_parameters;

// Fixture for these tests: the UI test base supplies the application and the scripted answers to
// dialogs, and Connect adds a server connection for a test that needs one. A test that does not
// call Connect runs without a connection, which leaves the lockable options enabled.
class OptionsDialogTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The table holds its header row and no translations, so the messages the tests compare
        // are the program's built-in English texts.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
    }
    void TearDown() override
    {
        // The order matters. The provider's lambda holds a raw connection pointer that came from
        // handler_, and the global handler pointer refers to the same object. Both are cleared
        // before handler_ is destroyed, so neither is left pointing at freed memory when the base
        // class takes down the UI.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
    }
    // A connection to the system's own server with these general parameters.
    void Connect(std::vector<TBERValue> general)
    {
        // The handler is registered before the connection is added and made current. The
        // parameters do not come from a running server: they are packed in wire form and handed to
        // StoreParameters, so they are in place before the dialog asks for them.
        handler_ = std::make_unique<TConnectionHandler>();
        SetConnectionHandler(handler_.get());
        TConnectionSettings settings;
        settings.Name = "Demo";
        settings.Info = "Demo";
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        TConnection* connection = handler_->AddConnection(settings, true);
        connection->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, std::move(general))));
        handler_->SetCurrentConnection(connection);
        // The lambda copies the raw pointer, so it is valid only while handler_ lives; TearDown
        // removes it first.
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    }
    // The dialog as the user sees it: made and shown.
    TOptionsDlg* Show()
    {
        // The dialog is shown without a modal loop, so the test goes on and can call the handlers
        // itself. It stays alive after OK, which lets a test read the modal result and the change
        // flags; the test then frees it.
        auto* dialog = Create<TOptionsDlg>(&Application());
        dialog->Show();
        return dialog;
    }

    testing_support::TLanguageFixture language_;
    // Null until Connect is called; resetting a null pointer in TearDown does nothing.
    std::unique_ptr<TConnectionHandler> handler_;
};

TEST_F(OptionsDialogTest, StoredExtentAndCharacterSetAreShownAndSavedBack)
{
    // Stored is the registry value and Shown the text in the combo box. The setting may hold a
    // name or a number: "6" comes up as "UTF-8", and the name "MARC 21" is taken as "MARC-8".
    struct TCase {
        const char* Stored;
        const char* Shown;
    } sets[] = {{"MARC 21", "MARC-8"}, {"MARC-8", "MARC-8"}, {"6", "UTF-8"}, {"Windows Latin 1", "Windows Latin 1"}};
    for (const TCase& c : sets) {
        TCatalogingRegistryInterface().WriteString("DestinationCharacterSetByIndex", c.Stored);
        auto* dialog = Show();
        EXPECT_EQ(dialog->CharacterSetComboBox->GetText(), c.Shown) << c.Stored;
        // The settings are read when a dialog is made and shown, so each stored value needs a new
        // dialog.
        TComponent::Free(dialog);
    }
    TCatalogingRegistryInterface settings;
    // The label width can be chosen only when labels are on and the layout is horizontal (0), so
    // both are stored before the dialog opens; otherwise the combo box would be disabled.
    settings.WriteBool("MARCEditorUseLabelsMode", true);
    settings.SetLabelLayout(0);
    settings.SetMaxLabelExtent(90);
    // The loop above left "Windows Latin 1" in the registry, so this dialog loads that character
    // set. OK then writes it back as "24" although the test never touches the combo box: saving
    // turns a stored name into its number.
    auto* dialog = Show();
    EXPECT_TRUE(dialog->HorizRadioButton->GetChecked());
    EXPECT_TRUE(dialog->MaxLabelExtentComboBox->GetEnabled());
    EXPECT_EQ(dialog->MaxLabelExtentComboBox->GetText(), "90%");
    EXPECT_EQ(dialog->GetMaxLabelExtent(), 90);
    // The percentage is stored, not the position in the list: index 2 ends up as 30 in the
    // settings.
    dialog->MaxLabelExtentComboBox->SetItemIndex(2);
    dialog->SubfieldDelimiterRadioGroup->SetItemIndex(1);
    dialog->OKBtnClick();
    EXPECT_EQ(dialog->GetModalResult(), mrOk);
    EXPECT_TRUE(dialog->MaxExtentChanged);
    EXPECT_TRUE(dialog->DelimiterChanged);
    // The flags come from comparing with what was loaded. Labels mode was on and stays on, so its
    // flag stays false while the two edited settings raise theirs.
    EXPECT_FALSE(dialog->LabelsModeChanged);
    EXPECT_EQ(settings.GetMaxLabelExtent(), 30);
    EXPECT_EQ(settings.GetMARCEditorSubfieldDelimiter(), '$');
    // The character set is stored as its number.
    EXPECT_EQ(settings.ReadString("DestinationCharacterSetByIndex", ""), "24");
    TComponent::Free(dialog);
}

// Turning labels off blanks the layout and width controls, but OK must not save those blanks over
// the stored values.
TEST_F(OptionsDialogTest, LabelsOffKeepTheStoredLayoutAndExtent)
{
    TCatalogingRegistryInterface settings;
    settings.WriteBool("MARCEditorUseLabelsMode", true);
    settings.SetLabelLayout(1);
    settings.SetMaxLabelExtent(50);
    auto* dialog = Show();
    EXPECT_TRUE(dialog->VertRadioButton->GetChecked());
    // The vertical layout (1) has no use for a width, so the combo box is disabled and shows no
    // selection, although 50 is still stored.
    EXPECT_FALSE(dialog->MaxLabelExtentComboBox->GetEnabled());
    EXPECT_EQ(dialog->MaxLabelExtentComboBox->GetItemIndex(), -1);
    dialog->UseMARCLabelsCheckBox->SetChecked(false);
    // The click handler is called directly to apply the label rules: with labels off both layout
    // buttons are disabled and neither stays checked.
    dialog->UseMARCLabelsCheckBoxClick();
    EXPECT_FALSE(dialog->HorizRadioButton->GetEnabled());
    EXPECT_FALSE(dialog->VertRadioButton->GetChecked());
    dialog->OKBtnClick();
    EXPECT_TRUE(dialog->LabelsModeChanged);
    EXPECT_FALSE(settings.ReadBool("MARCEditorUseLabelsMode", true));
    // At this point no layout button is checked and the width has index -1. Writing those out
    // would lose the user's choice, so the stored 1 and 50 must survive and be there when labels
    // are turned on again.
    EXPECT_EQ(settings.GetLabelLayout(), 1);
    EXPECT_EQ(settings.GetMaxLabelExtent(), 50);
    TComponent::Free(dialog);
}

TEST_F(OptionsDialogTest, AnInvalidAddressKeepsTheDialogOnOtherOptions)
{
    auto* dialog = Show();
    // An @ alone is not enough: this address is refused.
    dialog->EmailFromAddressEdit->SetText("librarian@localhost");
    // The expected message has to be registered before the click, because the answer is needed
    // while OKBtnClick is still running.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "An invalid E-Mail address has been entered, please correct.");
    dialog->OKBtnClick();
    // mrNone keeps a modal form open. The page with the faulty edit is brought to the front so
    // that the user sees what to correct.
    EXPECT_EQ(dialog->GetModalResult(), mrNone);
    EXPECT_EQ(dialog->OptionsPageControl->GetActivePage(), dialog->OtherOptionsTabSheet);
    // Clearing the symbol unchecks and disables "AddSymbol" on the Copy page.
    dialog->AddSymbolCheckBox->SetChecked(true);
    dialog->DefaultLibrarySymbolEdit->SetText("");
    // The rule is applied when the Copy page is shown, not while the symbol is being edited, so
    // the test calls that page's handler after clearing the edit. The box was checked beforehand
    // so that the unchecking can be seen.
    dialog->CopyOptionsTabSheetShow();
    EXPECT_FALSE(dialog->AddSymbolCheckBox->GetEnabled());
    EXPECT_FALSE(dialog->AddSymbolCheckBox->GetChecked());
    TComponent::Free(dialog);
}

// The mail server's fields: the defaults, what OK stores, the password
// encrypted and never shown again, kept while its edit stays empty.
TEST_F(OptionsDialogTest, MailServerFieldsAndThePasswordThatIsNeverShown)
{
    THalvexIniFile& ini = TSingleton<THalvexIniFile>::Instance();
    // The ini file must be open before the dialog loads its mail fields. HALVEX_CONFIG_DIR has to
    // be set in the test environment, since a std::string cannot be built from the null that
    // getenv returns for an unset variable.
    ini.Open(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/");
    auto* dialog = Show();
    EXPECT_EQ(dialog->MailHostEdit->GetText(), "");
    EXPECT_EQ(dialog->MailPortEdit->GetText(), "587");
    EXPECT_EQ(dialog->MailSecurityComboBox->GetText(), "STARTTLS");
    EXPECT_EQ(dialog->MailTimeoutEdit->GetText(), "60");
    EXPECT_NE(dialog->MailPasswordEdit->GetPasswordChar(), 0u);
    // The blanks around the host name are deliberate input: they are trimmed before saving, as the
    // check on GetHost below shows.
    dialog->MailHostEdit->SetText(" smtp.library.example ");
    dialog->MailPortEdit->SetText("465");
    dialog->MailSecurityComboBox->SetItemIndex(1);
    dialog->MailUserEdit->SetText("desk");
    dialog->MailPasswordEdit->SetText("s3cret-pass");
    dialog->MailCAFileEdit->SetText("/etc/ssl/library-ca.pem");
    dialog->MailTimeoutEdit->SetText("30");
    dialog->OKBtnClick();
    EXPECT_EQ(dialog->GetModalResult(), mrOk);
    TComponent::Free(dialog);
    // This one object is used to the end of the test and still sees the later changes of password,
    // so its getters read the current settings rather than a copy taken here.
    TMailServerSettings mail;
    EXPECT_EQ(mail.GetHost(), "smtp.library.example");
    EXPECT_EQ(mail.GetPort(), 465);
    EXPECT_EQ(mail.GetSecurity(), TSmtpSecurity::ssSmtps);
    EXPECT_EQ(mail.GetUser(), "desk");
    EXPECT_EQ(mail.GetPassword(), "s3cret-pass");
    EXPECT_EQ(mail.GetCAFile(), "/etc/ssl/library-ca.pem");
    EXPECT_EQ(mail.GetTimeout(), 30);
    // Reads the raw entry, past GetPassword, which returns the plain text. The file must hold the
    // protected form, with no piece of the password legible in it.
    const std::string stored = ini.ReadString("MailServer", "Password", "");
    EXPECT_TRUE(TSecretBox::IsProtected(stored));
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);

    // Shown again: everything but the password; an empty edit keeps it.
    dialog = Show();
    EXPECT_EQ(dialog->MailHostEdit->GetText(), "smtp.library.example");
    EXPECT_EQ(dialog->MailSecurityComboBox->GetText(), "SMTPS");
    EXPECT_EQ(dialog->MailPasswordEdit->GetText(), "");
    dialog->OKBtnClick();
    TComponent::Free(dialog);
    EXPECT_EQ(mail.GetPassword(), "s3cret-pass");

    // A new one replaces it; without a user it goes.
    dialog = Show();
    dialog->MailPasswordEdit->SetText("n3w-pass");
    dialog->OKBtnClick();
    TComponent::Free(dialog);
    EXPECT_EQ(mail.GetPassword(), "n3w-pass");
    dialog = Show();
    // An empty password edit means "keep", so it cannot be used to delete the password. Clearing
    // the user does that on OK.
    dialog->MailUserEdit->SetText("");
    dialog->OKBtnClick();
    TComponent::Free(dialog);
    EXPECT_FALSE(mail.HasPassword());
}

TEST_F(OptionsDialogTest, AMailServerPortOrTimeOutThatIsNoNumberKeepsTheDialogOpen)
{
    TSingleton<THalvexIniFile>::Instance().Open(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/");
    // The ports 0 and 65536 lie just outside the range 1 to 65535. "25x" shows that digits
    // followed by other characters are refused as a whole, not read as 25. The last two rows have
    // a valid port, so the check goes on to the time-out.
    const struct {
        const char* Port;
        const char* Timeout;
        const char* Message;
    } cases[] = {{"0", "60", "The mail server's port is a number from 1 to 65535."},
                 {"65536", "60", "The mail server's port is a number from 1 to 65535."},
                 {"25x", "60", "The mail server's port is a number from 1 to 65535."},
                 {"25", "", "The mail server's time-out is a number of seconds from 1 to 3600."},
                 {"25", "-5", "The mail server's time-out is a number of seconds from 1 to 3600."}};
    for (const auto& c : cases) {
        auto* dialog = Show();
        // Starting on another page makes the later check meaningful: the dialog itself must switch
        // to Other Options.
        dialog->OptionsPageControl->SetActivePage(dialog->FileOptionsTabSheet);
        dialog->MailPortEdit->SetText(c.Port);
        dialog->MailTimeoutEdit->SetText(c.Timeout);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Message);
        dialog->OKBtnClick();
        EXPECT_EQ(dialog->GetModalResult(), mrNone) << c.Port << " " << c.Timeout;
        EXPECT_EQ(dialog->OptionsPageControl->GetActivePage(), dialog->OtherOptionsTabSheet);
        // Verifying inside the loop ties each message to its own case; an expectation left over
        // would otherwise be met by the next one.
        Responder().VerifyAndClear();
        TComponent::Free(dialog);
    }
    // The check runs before the mail server's fields are saved, so after five refused attempts the
    // port is still the default.
    EXPECT_EQ(TMailServerSettings().GetPort(), 587);
}

TEST_F(OptionsDialogTest, TheServerLocksOnlyWhatItDoesNotGrant)
{
    // Despite the name, the values are the boxes' enabled states: true means the user may change
    // the option, false that the server has locked it. The order is that of the rows below, with
    // the patron editor last.
    auto lockedBoxes = [](TOptionsDlg& dialog) {
        return std::vector<bool>{dialog.FileSaveValidationCheckBox->GetEnabled(),
                                 dialog.DatabaseSaveValidationCheckBox->GetEnabled(),
                                 dialog.SpecificRulesCheckBox->GetEnabled(),
                                 dialog.EditFixedFieldsDirectlyCheckBox->GetEnabled(),
                                 dialog.UsePatronEditorCheckBox->GetEnabled()};
    };
    auto* free = Show();
    EXPECT_EQ(lockedBoxes(*free), std::vector<bool>(5, true)) << "no connection";
    TComponent::Free(free);

    // A value of 1 grants the change and 0 refuses it. The patron editor's row is left out on
    // purpose, which gives true, false, true, false and then false for the missing one.
    std::vector<tp::TItem> rows = {{"cataloging.saveToFileValidation.change", 1},
                               {"cataloging.saveToDatabaseValidation.change", 0},
                               {"cataloging.useBibRuleFileValidation.change", 1},
                               {"cataloging.editFixedFields.change", 0}};
    // Must come before Show, because the dialog looks up the grants while it is being set up.
    Connect({tp::Nested(9, rows)});
    auto* clerk = Show();
    // Not listed at all (the patron editor) is not granted either.
    EXPECT_EQ(lockedBoxes(*clerk), (std::vector<bool>{true, false, true, false, false}));
    TComponent::Free(clerk);
}

// Each "..." button asks its dialog (title and filter by kind) and puts the
// choice into its edit; Cancel leaves the edit as it was, and what was chosen
// is saved on OK.
TEST_F(OptionsDialogTest, FileButtonsFillTheirEditsFromTheirDialogs)
{
    auto* dialog = Show();
    const std::string workforms = "User Workforms (*.wfm)|*.WFM|Default Workforms (*.cat)|*.CAT|All Files (*)|*";
    // One row per button. Title is empty for the notes, holdings, other and child workforms, whose
    // file dialogs get no title, unlike the default workform's.
    struct TCase {
        TButton* Button;
        TEdit* Edit;
        std::string Title;
        std::string Filter;
        std::string Chosen;
        std::string Shown;
    } cases[] = {
        {dialog->SelectWorkformBtn, dialog->DefaultWorkformEdit, "Select Default Workform", workforms,
         "/srv/forms/book.wfm", "/srv/forms/book.wfm"},
        {dialog->ChooseNoteWkfmBitBtn, dialog->DefaultNotesWkfmEdit, "", workforms, "/srv/forms/notes.cat",
         "/srv/forms/notes.cat"},
        {dialog->ChooseHoldingsWkfmBitBtn, dialog->DefaultHoldingsWkfmEdit, "", workforms, "/srv/Holds.WFM",
         "/srv/Holds.WFM"},
        {dialog->ChooseOtherWkfmBitBtn, dialog->DefaultOtherWkfmEdit, "", workforms, "/srv/o.wfm", "/srv/o.wfm"},
        {dialog->ChooseChildWkfmBitBtn, dialog->DefaultChildWkfmEdit, "", workforms, "/srv/c.wfm", "/srv/c.wfm"},
        {dialog->SelectLabelSourceFileBtn, dialog->LabelSourceFileEdit, "Select Label Source File",
         "Label Files (*.rec)|*.rec|All Files (*)|*", "/srv/Labels.rec", "/srv/Labels.rec"},
        {dialog->SelectSpineLabelTemplateButton, dialog->SpineLabelTemplateEdit, "Select a Spine Label Template",
         "All Files (*)|*", "/srv/spine.lbl", "/srv/spine.lbl"},
        {dialog->SelectPatronLabelTemplateButton, dialog->PatronLabelTemplateEdit, "Select a Patron Label Template",
         "All Files (*)|*", "/srv/patron.lbl", "/srv/patron.lbl"},
        {dialog->SelectCDLabelTemplateButton, dialog->CDLabelTemplateEdit, "Select a CD Insert Template",
         "All Files (*)|*", "/srv/cd.lbl", "/srv/cd.lbl"},
        {dialog->SelectPropertyLabelTemplateButton, dialog->PropertyLabelTemplateEdit,
         "Select a Property Label Template", "All Files (*)|*", "/srv/p.lbl", "/srv/p.lbl"},
        {dialog->SelectHoldingsSpineLabelTemplateButton, dialog->HoldingsSpineLabelTemplateEdit,
         "Select a Holdings Spine Label Template", "All Files (*)|*", "/srv/h.lbl", "/srv/h.lbl"},
        // No message of their own: the message's name stands.
        {dialog->SelectPublisherLabelTemplateButton, dialog->PublisherLabelTemplateEdit,
         "PublisherLabelTemplateEditSelectMessageString", "All Files (*)|*", "/srv/pub.lbl", "/srv/pub.lbl"},
        {dialog->PublisherAuthIDFileButton, dialog->PublisherAuthIDFileEdit,
         "PublisherAuthIDFileEditSelectMessageString", "All Files (*)|*", "/srv/ids.txt", "/srv/ids.txt"},
        {dialog->SelectMailCAFileButton, dialog->MailCAFileEdit, "Select the Mail Server's CA Certificates",
         "All Files (*)|*", "/etc/ssl/ca.pem", "/etc/ssl/ca.pem"},
    };
    for (TCase& c : cases) {
        const std::string before = c.Edit->GetText();
        // An empty choice stands for Cancel. Pressing the button once this way and once with a
        // file checks both outcomes against the same edit.
        Responder().ExpectOpenFile("");
        c.Button->Click();
        EXPECT_EQ(c.Edit->GetText(), before) << c.Button->GetName();
        // The lambda runs when the file dialog is asked for, during the click below, and sees the
        // title and filter that the button's handler has set.
        Responder().ExpectOpenFile(c.Chosen, [&](TOpenDialog& asked) {
            EXPECT_EQ(asked.Title, c.Title) << c.Button->GetName();
            EXPECT_EQ(asked.Filter, c.Filter) << c.Button->GetName();
        });
        c.Button->Click();
        EXPECT_EQ(c.Edit->GetText(), c.Shown) << c.Button->GetName();
    }
    // SavedCopies.rec: the name is preset, the file need not exist, its folder is kept.
    Responder().ExpectSaveFile("/srv/copies/SavedCopies.rec", [](TOpenDialog& asked) {
        EXPECT_EQ(asked.FileName, "SavedCopies.rec");
        EXPECT_EQ(asked.Options & ofOverwritePrompt, 0u);
    });
    dialog->ChooseSavedCopiesDestBitBtn->Click();
    // The edit takes the folder with its closing slash, without the file name, and the setting
    // SavedCopiesRec is stored in the same form.
    EXPECT_EQ(dialog->DestSavedCopiesEdit->GetText(), "/srv/copies/");
    Responder().VerifyAndClear();

    dialog->OKBtnClick();
    // Had OK been refused, nothing read from the settings below would mean anything, so the test
    // stops here in that case.
    ASSERT_EQ(dialog->GetModalResult(), mrOk);
    TCatalogingRegistryInterface settings;
    EXPECT_EQ(settings.ReadString("MARCEditorDefaultWorkform", ""), "/srv/forms/book.wfm");
    EXPECT_EQ(settings.ReadString("SavedCopiesRec", ""), "/srv/copies/");
    EXPECT_EQ(settings.ReadString("PublisherAuthIDFile", ""), "/srv/ids.txt");
    EXPECT_TRUE(dialog->LabelSourceChanged);
    TComponent::Free(dialog);
}

// An open editor as the options see it: what it was told.
class TRecordingEditor : public ICatEditor {
public:
    // There is no form or record behind this editor, so the queries answer null, false or zero and
    // the commands do nothing, apart from DisplaySettingsChanged.
    ui::TForm* GetEditorForm() override { return nullptr; }
    TMARCRec* GetCurrentRecord() override { return nullptr; }
    bool OpenRecordFile(const std::string&) override { return false; }
    bool OpenWorkformFile(const std::string&) override { return false; }
    void OpenDatabaseRecord(TPartialPtr<TMARCRec>) override {}
    void OpenRecord(TPartialPtr<TMARCRec>, bool) override {}
    void RefreshDisplay() override {}
    void RefreshTabCaptions() override {}
    bool IsRecordOpen(const std::string&, TConnection*) override { return false; }
    int CountOpenRecordsOfFile(const std::string&) override { return 0; }
    void CloseCurrentRecord() override {}
    // One entry per call, holding its argument, so a comparison with Calls checks both how often
    // the editor was told and whether a new labels mode was announced.
    void DisplaySettingsChanged(bool labelsMode) override { Calls.push_back(labelsMode); }
    std::vector<bool> Calls;
};

// After OK the open editors hear of what changes their displays, and only
// of that; open records take a new delimiter, the rows new markers.
TEST_F(OptionsDialogTest, OpenEditorsTakeTheChangedDisplaySettings)
{
    // Two editors, because every open one must be told, not just the active one.
    TRecordingEditor first, second;
    AddOpenEditor(&first);
    AddOpenEditor(&second);
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetSubfieldDelimiter('\\');
    // The list is given a raw pointer; the record stays owned by this test and must be taken off
    // the list before it goes.
    AddOpenRecord(record.get());
    // The values serve as indexes into the flags array below, so both must keep the same order.
    enum TFlag { None, Labels, Layout, Delimiter, Markers, Hidden, Extent, Source };
    struct TCase {
        TFlag Flag;
        std::vector<bool> Calls;
    } cases[] = {{None, {}},          {Labels, {true}},  {Layout, {false}}, {Delimiter, {false}},
                 {Markers, {false}}, {Hidden, {false}}, {Extent, {false}}, {Source, {false}}};
    for (const TCase& c : cases) {
        auto* dialog = Show();
        // The dialog shows '$' in every case, yet the record may take it only when
        // DelimiterChanged is set. This proves that the flag decides, not the state of the
        // control.
        dialog->SubfieldDelimiterRadioGroup->SetItemIndex(1);
        bool* flags[] = {nullptr,
                         &dialog->LabelsModeChanged,
                         &dialog->LabelLayoutChanged,
                         &dialog->DelimiterChanged,
                         &dialog->MarkersChanged,
                         &dialog->HiddenTagsChanged,
                         &dialog->MaxExtentChanged,
                         &dialog->LabelSourceChanged};
        // OK is not clicked here. One flag is set by hand per round, and None, whose entry is
        // null, leaves them all false.
        if (flags[c.Flag]) *flags[c.Flag] = true;
        first.Calls.clear();
        second.Calls.clear();
        // These values differ from what the settings would give, so they work as a marker: if "{
        // and }" is still there afterwards the rows were left alone, and "|" shows that the
        // settings were read again.
        SetDisplayRowSettings({"{ and }", 70});
        ApplyCatalogingOptions(*dialog);
        EXPECT_EQ(first.Calls, c.Calls) << c.Flag;
        EXPECT_EQ(second.Calls, c.Calls) << c.Flag;
        EXPECT_EQ(record->GetSubfieldDelimiter(), c.Flag == Delimiter ? '$' : '\\') << c.Flag;
        // Read again from the settings when markers or the label width changed.
        const bool reread = c.Flag == Markers || c.Flag == Extent;
        EXPECT_EQ(DisplayRowSettings().NonSortingMarkers, reread ? "|" : "{ and }") << c.Flag;
        // Puts back the delimiter that the Delimiter case replaced, so that the next round starts
        // from the same state.
        record->SetSubfieldDelimiter('\\');
        TComponent::Free(dialog);
    }
    // The row settings and the lists of open records and editors are global. They are cleaned up
    // while the local objects still exist, or later tests would meet dangling pointers.
    ResetDisplayRowSettings();
    RemoveOpenRecord(record.get());
    RemoveOpenEditor(&first);
    RemoveOpenEditor(&second);
}

TEST_F(OptionsDialogTest, ShortcutKeysShowTheirTextAndAMappedKeyIsReplaced)
{
    auto* dialog = Create<TAddNewEditorShortcutForm>(&Application());
    // A modifier alone shows its text but leaves the code at 0, and releasing it clears the edit
    // again, since no shortcut has been completed.
    dialog->ShortcutEditKeyDown(vk::Shift, ssShift);
    EXPECT_EQ(dialog->ShortcutEdit->GetText(), "Shift+");
    EXPECT_EQ(dialog->ShortcutCode, 0);
    dialog->ShortcutEditKeyUp(vk::Shift, 0);
    EXPECT_EQ(dialog->ShortcutEdit->GetText(), "");
    // A key without a modifier makes no shortcut.
    dialog->ShortcutEditKeyDown('A', 0);
    EXPECT_EQ(dialog->ShortcutCode, 0);
    dialog->ShortcutEditKeyDown(vk::Control, ssCtrl);
    dialog->ShortcutEditKeyDown(vk::F5, ssCtrl);
    // Ctrl is 0x4000, which is 16384, and F5 has the key code 116; together they make 16500.
    EXPECT_EQ(dialog->ShortcutCode, 16500);
    EXPECT_EQ(dialog->ShortcutEdit->GetText(), "Ctrl+F5");
    // Releasing keeps what was made.
    dialog->ShortcutEditKeyUp(vk::Control, 0);
    EXPECT_EQ(dialog->ShortcutEdit->GetText(), "Ctrl+F5");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Please ensure that both the Shortcut and Text edit areas contain entries.");
    // The shortcut is there but the text is empty. OK needs both, so it reports the error and
    // leaves the form open.
    dialog->OKBtnClick();
    EXPECT_EQ(dialog->GetModalResult(), mrNone);
    TComponent::Free(dialog);

    auto* options = Show();
    // Both rounds press Ctrl+F5. The second mapping must replace the first, since one key can
    // insert only one text.
    for (const char* text : {"first text", "second text"}) {
        // AddMappingButtonClick shows the small form modally, so the lambda that fills it in and
        // presses OK has to be registered beforehand.
        Responder().ExpectForm("TAddNewEditorShortcutForm", [text](TForm& form) {
            auto& add = static_cast<TAddNewEditorShortcutForm&>(form);
            add.ShortcutEditKeyDown(vk::F5, ssCtrl);
            add.TextMemo->SetText(text);
            add.OKBtnClick();
        });
        options->AddMappingButtonClick();
    }
    // ASSERT rather than EXPECT, because front() on an empty list is undefined.
    ASSERT_EQ(options->Shortcuts->size(), 1u);
    EXPECT_EQ(options->Shortcuts->front()->GetText(), "second text");
    ASSERT_EQ(options->KeystrokeMappingTree->GetItems().GetCount(), 1);
    EXPECT_EQ(options->KeystrokeMappingTree->GetItems().GetItem(0)->GetCaption(), "Ctrl+F5");
    options->OKBtnClick();
    // Reads the list anew from the registry, which shows that OK has saved the mapping and not
    // merely kept it in the dialog's own list.
    auto stored = TCatalogingRegistryInterface().GetEditorShortCuts();
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front()->GetShortCut(), 16500);
    TComponent::Free(options);
}

}  // namespace
}  // namespace halvex
