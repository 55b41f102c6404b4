/*
 * Sends tags through HandleCatalogingCommand and checks where they end up. A fake editor and fake
 * catalogue services write down each call by name, so a test can compare the whole sequence,
 * including the order in which the focus comes back. The window tests use real forms and check the
 * copy source and the positions after tiling and cascading. Registered commands, services and the
 * connection handler are program-wide, so what a test installs has to be taken back before its
 * local objects go.
 */
#include "client/cat/cataloging_commands.h"

#include <gtest/gtest.h>

#include <map>

#include "client/cat/cat_test_support.h"
#include "client/cat/catalogue_services.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/component.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window_metrics.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

class CatalogingCommandsTest : public ui::testing::TUiTest {};

TEST_F(CatalogingCommandsTest, ARegisteredCommandRunsForItsTagOnly) {
    // Created without an owner, so the test has to free it itself at the end.
    auto* item = ui::Create<ui::TComponent>(nullptr);
    int runs = 0;
    // The command refers to the local variables runs and item, so it has to be unregistered before
    // the test returns.
    RegisterCatalogingCommand(cmTranslateRecords, [&](ui::TComponent* sender) {
        EXPECT_EQ(sender, item);
        ++runs;
    });
    item->SetTag(cmTranslateRecords);
    HandleCatalogingCommand(item);
    item->SetTag(399);  // nothing there yet
    HandleCatalogingCommand(item);
    HandleCatalogingCommand(nullptr);
    EXPECT_EQ(runs, 1);

    // Once removed, the tag has no built-in action to fall back on, so the count stays at 1.
    RegisterCatalogingCommand(cmTranslateRecords, nullptr);
    item->SetTag(cmTranslateRecords);
    HandleCatalogingCommand(item);
    EXPECT_EQ(runs, 1);
    ui::TComponent::Free(item);
}

// An editor that records the commands it was sent.
class TCommandRecordingEditor : public cat_test::TFakeCatEditor {
public:
    void CutText() override { calls.push_back("cut"); }
    void CopyText() override { calls.push_back("copy"); }
    void PasteText() override { calls.push_back("paste"); }
    void AddTagOrField() override { calls.push_back("add tag"); }
    void DeleteTagOrField() override { calls.push_back("delete tag"); }
    void CopyTagOrField() override { calls.push_back("copy tag"); }
    void PasteTagOrField() override { calls.push_back("paste tag"); }
    void EditCodedField() override { calls.push_back("edit 008"); }
    void FocusEditor() override { calls.push_back("focus"); }
    // The handler calls CloseRecordCommand, which is not overridden here; the recorded "close"
    // shows that it leads to this method.
    void CloseCurrentRecord() override { calls.push_back("close"); }
    ui::TForm* GetEditorForm() override { return form; }
    std::vector<std::string> calls;
    // Null unless a test sets it; the window order then does not know this editor.
    ui::TForm* form = nullptr;
};

class TCommandRecordingServices : public cat_test::TFakeCatalogueServices {
public:
    // Null by default, and Copy then goes straight to the editor.
    ui::TForm* GetValidationWindow() override { return validation; }
    void CopyFromValidationWindow() override { calls.push_back("validation copy"); }
    bool ShowValidation(TMARCRec&) override {
        calls.push_back("validate");
        // Chosen by the test: false leads to the "valid" message, true to a window that stays
        // open.
        return findings;
    }
    void CloseValidationWindow() override { calls.push_back("close validation"); }
    void ShowAboutBox() override { calls.push_back("about"); }
    void ShowHelpFile(const std::string& fileName) override { calls.push_back("help " + fileName); }
    std::vector<std::string> calls;
    ui::TForm* validation = nullptr;
    bool findings = false;
};

class CatalogingCommandTable : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // The fixture keeps its own shared pointer to the services, so a test can set their
        // answers and read their calls while the program uses them.
        services_ = std::make_shared<TCommandRecordingServices>();
        SetCatalogueServices(services_);
        sender_ = ui::Create<ui::TComponent>(nullptr);
    }
    void TearDown() override {
        ui::TComponent::Free(sender_);
        // Later tests must not reach this recorder, so it is taken out again.
        SetCatalogueServices(nullptr);
        TUiTest::TearDown();
    }
    // Takes the same way as a click: the handler learns the command from nothing but the sender's
    // tag.
    void Run(int tag) {
        sender_->SetTag(tag);
        HandleCatalogingCommand(sender_);
    }
    testing_support::TTemporaryUserFolders folders_{"catcommands"};
    std::shared_ptr<TCommandRecordingServices> services_;
    ui::TComponent* sender_ = nullptr;
};

// Covers the tags from 300 to 399 in three groups: those that reach the editor, those carried out
// by registered commands or the services, and those that must have no effect.
TEST_F(CatalogingCommandTable, EveryTagReachesItsActionAndTheOthersDoNothing) {
    TCommandRecordingEditor editor;
    editor.Hold(MakePartial<TMARCRec>(kMARC21RecordSyntax));
    const std::map<int, std::vector<std::string>> editorTags = {
        {cmCut, {"cut", "focus"}},           {cmCopy, {"copy", "focus"}},
        {cmPaste, {"paste", "focus"}},       {cmAddTag, {"add tag", "focus"}},
        {cmDeleteTag, {"delete tag", "focus"}}, {cmCopyTag, {"copy tag", "focus"}},
        {cmPasteTag, {"paste tag", "focus"}}, {cmEdit008, {"edit 008", "focus"}},
        {cmCloseRecord, {"close"}},
    };
    for (const auto& [tag, calls] : editorTags) {
        editor.calls.clear();
        Run(tag);
        // Comparing the whole list checks the order too: an editing command comes first and the
        // focus second, while closing a record sets no focus.
        EXPECT_EQ(editor.calls, calls) << tag;
    }
    // The commands other modules carry out, through what they register.
    std::vector<int> reached;
    const int registered[] = {cmEditWorkform, cmEditLocalRecord, cmLoadOptions, cmImportRecords,
                              cmPrintThankYouLetters, cmClearThankYou, cmSaveCopyToDatabase, cmSaveAsFRBRRecord,
                              cmSaveAsCombined, cmEditItemRecords, cmOpenSavedCopies, cmTranslateRecords};
    // Each command keeps its own copy of the tag but shares the one list. cmPrintThankYouLetters
    // and cmClearThankYou also have built-in actions, so reaching the list shows that the
    // registered command goes first.
    for (int tag : registered) RegisterCatalogingCommand(tag, [&reached, tag](ui::TComponent*) { reached.push_back(tag); });
    for (int tag : registered) Run(tag);
    EXPECT_EQ(reached, std::vector<int>(std::begin(registered), std::end(registered)));
    // The table outlives this test while reached does not, so all the commands are removed here.
    for (int tag : registered) RegisterCatalogingCommand(tag, nullptr);

    services_->calls.clear();
    Run(cmAboutCataloging);
    const std::pair<int, const char*> help[] = {
        {380, "Help/VuveZudi.HLP"}, {381, "Help/DeveZev.HLP"},     {382, "Help/Holdings.HLP"},
        {383, "Help/CommInfo.HLP"}, {384, "Help/Patron.HLP"},      {386, "Help/devezev.hlp"},
        {387, "Help/CatLeader06.hlp"}, {391, "Help/Unibib.hlp"},   {392, "Help/Uniauth.hlp"},
    };
    std::vector<std::string> expected = {"about"};
    for (const auto& [tag, file] : help) {
        Run(tag);
        // The expected list grows in the order of the runs, so a help file opened for the wrong
        // tag shows as a difference at its place.
        expected.push_back(std::string("help ") + file);
    }
    EXPECT_EQ(services_->calls, expected);

    // Outside the table: nothing reaches the editor, the services or a box.
    editor.calls.clear();
    services_->calls.clear();
    // Together with the four ranges below these are the gaps in the command table from 317 up to
    // 399. A new command that takes one of these numbers has to leave the list.
    std::vector<int> unlisted = {317, 318, 319, 320, 321, 322, 324, 327, 328, 329, 351, 385, 388, 390};
    for (int tag = 332; tag <= 339; ++tag) unlisted.push_back(tag);
    for (int tag = 341; tag <= 349; ++tag) unlisted.push_back(tag);
    for (int tag = 363; tag <= 379; ++tag) unlisted.push_back(tag);
    for (int tag = 393; tag <= 399; ++tag) unlisted.push_back(tag);
    for (int tag : unlisted) Run(tag);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(services_->calls.empty());
    EXPECT_TRUE(Responder().Messages().empty());
}

// cmCopy belongs here as well: with no validation window and no editor it ends without a call.
// cmValidate stops before the services are asked, as there is no record.
TEST_F(CatalogingCommandTable, EditorCommandsWithoutAnEditorDoNothing) {
    for (int tag : {cmCut, cmCopy, cmPaste, cmAddTag, cmEdit008, cmCloseRecord, cmValidate}) Run(tag);
    EXPECT_TRUE(services_->calls.empty());
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(CatalogingCommandTable, ValidateSaysSoWhenTheRecordHasNoFindings) {
    TCommandRecordingEditor editor;
    editor.Hold(MakePartial<TMARCRec>(kMARC21RecordSyntax));
    // The answer has to be lined up before the command runs, because the message box is shown and
    // answered within Run.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "The record is valid.");
    Run(cmValidate);
    Responder().VerifyAndClear();
    // The validation comes first and the closing after it; the closing runs even though this test
    // opened no window.
    EXPECT_EQ(services_->calls, (std::vector<std::string>{"validate", "close validation"}));
    EXPECT_EQ(editor.calls, std::vector<std::string>{"focus"});
    // Drops the message of the first run, so that the last check of this test speaks for the
    // second run alone.
    Responder().ClearMessages();
    // With findings the window stays and says nothing more.
    services_->calls.clear();
    services_->findings = true;
    Run(cmValidate);
    EXPECT_EQ(services_->calls, std::vector<std::string>{"validate"});
    EXPECT_TRUE(Responder().Messages().empty());
}

// The handler is installed but holds no connection, so the command ends in the message instead of
// the label editor.
TEST_F(CatalogingCommandTable, LabelEditorNeedsAConnection) {
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Label Editor can only be used when a server connection is open.");
    Run(cmLabelEditor);
    Responder().VerifyAndClear();
    SetConnectionHandler(nullptr);
}

TEST_F(CatalogingCommandTable, CopyTakesTheValidationWindowWhenItIsAboveTheEditor) {
    auto* editorForm = ui::Create<ui::TForm>(&ui::Application());
    auto* validation = ui::Create<ui::TForm>(&ui::Application());
    TCommandRecordingEditor editor;
    editor.form = editorForm;
    services_->validation = validation;
    editorForm->Show();
    validation->Show();
    // Reporting the activation by hand puts the validation window in front, so the test does not
    // wait for the window system to do it.
    ui::Application().FormActivated(validation);
    Run(cmCopy);
    EXPECT_EQ(services_->calls, std::vector<std::string>{"validation copy"});
    EXPECT_TRUE(editor.calls.empty());

    ui::Application().FormActivated(editorForm);
    services_->calls.clear();
    Run(cmCopy);
    EXPECT_TRUE(services_->calls.empty());
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"copy", "focus"}));
    // Hidden, the validation window never copies.
    validation->Hide();
    // The hidden window is put in front on purpose: its order would favour it, so the check for
    // visibility is what sends Copy to the editor.
    ui::Application().FormActivated(validation);
    editor.calls.clear();
    Run(cmCopy);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"copy", "focus"}));
    // The services forget the window before it is freed, so they do not hand out a destroyed form.
    services_->validation = nullptr;
    ui::TComponent::Free(validation);
    ui::TComponent::Free(editorForm);
}

// Tiling runs first and cascading second on the same three forms, so the cascade has to undo the
// tiled tops and heights.
TEST_F(CatalogingCommandTable, TileAndCascadePlaceTheEditorsBelowTheMainWindow) {
    auto* main = ui::Create<ui::TForm>(&ui::Application());
    main->SetBounds(0, 0, 600, 80);
    ui::Application().SetMainForm(main);
    // Three open editors, each with its own form, make the tile count 3; there is no validation
    // window to add to it.
    TCommandRecordingEditor editors[3];
    ui::TForm* forms[3];
    for (int i = 0; i < 3; ++i) {
        forms[i] = ui::Create<ui::TForm>(&ui::Application());
        forms[i]->SetBounds(10, 10, 300, 200);
        forms[i]->Show();
        editors[i].form = forms[i];
    }
    // Lets the window system finish placing the forms before the offsets below are read from the
    // first one.
    ui::testing::ProcessEvents();
    // The window system may place a frame around what was asked for: the
    // positions are compared as the first window's were asked and came out.
    const int dx = forms[0]->GetLeft() - 10, dy = forms[0]->GetTop() - 10;
    const int bottom = main->GetTop() + main->GetHeight();  // never shown: no frame
    const ui::TRect area = ui::Screen().GetWorkArea();
    Run(cmTileWindows);
    std::vector<int> lefts;
    // Goes through the forms in the same screen order as the tiling itself, which is why the left
    // edges come out ascending. The main window is in that list too and is skipped.
    for (ui::TForm* form : ui::Screen().GetForms()) {
        if (form != forms[0] && form != forms[1] && form != forms[2]) continue;
        EXPECT_EQ(form->GetWidth(), area.Width() / 3);
        EXPECT_EQ(form->GetTop() - dy, bottom);
        EXPECT_EQ(form->GetHeight(), area.Height() - main->GetHeight());
        lefts.push_back(form->GetLeft() - dx);
    }
    const int w = area.Width() / 3;
    EXPECT_EQ(lefts, (std::vector<int>{area.Left, area.Left + w, area.Left + 2 * w}));

    Run(cmCascadeWindows);
    const int step = ui::GetFrameAndCaptionHeight();
    std::vector<int> steps;
    for (ui::TForm* form : forms) {
        EXPECT_EQ(form->GetLeft() - dx, area.Left + (area.Width() - form->GetWidth()) / 2);
        // Top and height add up to the bottom of the work area for each form, however many steps
        // down it starts.
        EXPECT_EQ(form->GetTop() - dy + form->GetHeight(), area.Top + area.Height());
        // The cascade counts steps over all the screen's forms, so the exact number depends on
        // what else is there. The remainder checks that each top is a whole number of steps down:
        // with a step of 30, offsets of 30, 60 and 90 all give 0.
        steps.push_back((form->GetTop() - dy - bottom) % step);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 0}));
    // The main form is unset before the forms are freed, so the application does not keep a
    // pointer to it.
    ui::Application().SetMainForm(nullptr);
    for (ui::TForm* form : forms) ui::TComponent::Free(form);
    ui::TComponent::Free(main);
}

// Printing and clearing the thank-you letters go to a secretary of the
// current connection; without one nothing happens.
TEST_F(CatalogingCommandTable, ThankYouLettersArePrintedAndClearedOnTheCurrentConnection) {
    // Records the calls of the secretaries and the connection each was made for.
    cat_test::TRecordingThankYou thankYou;
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    // The handler has no connection yet, so no secretary is made and the list stays empty.
    Run(cmPrintThankYouLetters);
    EXPECT_TRUE(thankYou.connections.empty());
    TConnection* connection = cat_test::AddCurrentConnection(handler);
    Run(cmPrintThankYouLetters);
    Run(cmClearThankYou);
    SetConnectionHandler(nullptr);
    EXPECT_EQ(thankYou.calls, (std::vector<std::string>{"print", "clear"}));
    // Two entries for two commands: each one asked for its own secretary, and both got the current
    // connection.
    EXPECT_EQ(thankYou.connections, (std::vector<TConnection*>{connection, connection}));
}

}  // namespace
}  // namespace halvex
