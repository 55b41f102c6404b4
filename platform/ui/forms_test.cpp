/*
 * Drives windows, dialogs, menus, timers and actions the way a user would and checks what their
 * handlers record. A typical test creates a form owned by Application(), hooks handlers that
 * capture local counters or logs by reference, then sends simulated typing, clicks and keys. Modal
 * forms, message boxes and popup menus do not wait for a person: the answer is queued on
 * Responder() first and used up when the dialog opens. Posted messages, releases and action
 * updates wait for the message loop, so checks often stand on both sides of a ProcessEvents or
 * pumpMessages call. The application object outlives each test, so a test that changes its main
 * form or its OnException puts that back.
 */
#include "platform/ui/forms.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

using testing::TUiTest;

// A small login-like dialog: an edit, OK (default) and Cancel buttons.
class TAskForm : public TForm {
public:
    // The controls are created with the form as owner, so the raw pointers below stay valid only
    // as long as the form does. Tests match the dialog by its class name and reach its controls
    // through those pointers, without a lookup by name.
    explicit TAskForm(TComponent* owner) : TForm(owner) {
        SetName("AskForm");
        SetCaption("Ask");
        Edit = new TEdit(this);
        Edit->SetName("NameEdit");
        Ok = new TButton(this);
        Ok->SetName("OkBtn");
        Ok->SetCaption("OK");
        // Default and the modal result are separate settings: Default makes Enter click this
        // button from another control, while mrOk is what a click hands to ShowModal. Cancel below
        // pairs Esc with mrCancel in the same way.
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        Cancel = new TButton(this);
        Cancel->SetName("CancelBtn");
        Cancel->SetCaption("Cancel");
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrCancel);
        auto& column = SetColumnLayout();
        column.Add(Edit);
        auto& buttons = column.AddRow();
        buttons.AddStretch();
        buttons.Add(Ok);
        buttons.Add(Cancel);
    }
    TEdit* Edit;
    TButton* Ok;
    TButton* Cancel;
};

class FormsTest : public TUiTest {};

TEST_F(FormsTest, TypingFiresChangeAndKeyPreviewSeesKeysFirst) {
    auto* form = Create<TAskForm>(&Application());
    form->Show();
    std::vector<std::string> log;
    form->SetKeyPreview(true);
    form->OnKeyPress = [&](TObject*, char32_t& key) {
        log.push_back("form");
        // The handler gets the key by reference, so 0 consumes it and another value replaces it.
        // For "xay" the x is dropped, the a arrives at the edit as b and the y passes unchanged,
        // which leaves "by" after two changes.
        if (key == U'x') key = 0;   // swallowed before the edit sees it
        if (key == U'a') key = U'b';
    };
    form->Edit->OnKeyPress = [&](TObject*, char32_t&) { log.push_back("edit"); };
    int changes = 0;
    form->Edit->OnChange = [&](TObject*) { ++changes; };
    testing::Type(form->Edit, "xay");
    EXPECT_EQ(form->Edit->GetText(), "by");
    EXPECT_EQ(changes, 2);
    // Five entries for three keys: x is logged by the form alone, while a and y are each logged by
    // the form and then by the edit.
    EXPECT_EQ(log, (std::vector<std::string>{"form", "form", "edit", "form", "edit"}));
    // Setting the text from code fires OnChange just as typing does, so a handler that calls
    // SetText on its own edit has to expect to be run again.
    form->Edit->SetText("set");
    EXPECT_EQ(changes, 3);
}

TEST_F(FormsTest, EnterClicksDefaultAndEscClicksCancelButton) {
    auto* form = Create<TAskForm>(&Application());
    int ok = 0, cancel = 0, keyDown = 0;
    form->Ok->OnClick = [&](TObject*) { ++ok; };
    form->Cancel->OnClick = [&](TObject*) { ++cancel; };
    form->Edit->OnKeyDown = [&](TObject*, TKey&, TShiftState) { ++keyDown; };
    form->Show();
    // The form is shown with Show, not ShowModal, so this covers the dialog keys on an ordinary
    // window; the buttons' modal results play no part in what is counted.
    testing::PressKey(form->Edit, vk::Return);
    testing::PressKey(form->Edit, vk::Escape);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
    // The form took both keys before the edit's key handler.
    EXPECT_EQ(keyDown, 0);
    // F5 is neither Enter nor Esc, so it does reach the edit. Without this step a key handler that
    // was never called at all would also satisfy the zero above.
    testing::PressKey(form->Edit, vk::F5);
    EXPECT_EQ(keyDown, 1);
}

TEST_F(FormsTest, ModalFormIsAnsweredByTheScriptAndGivesItsResult) {
    auto* form = Create<TAskForm>(&Application());
    // The script runs while ShowModal is on the stack. Clicking OK inside it sets the modal
    // result, and that is what ends the loop with mrOk. The cast relies on the class name given
    // here being the form's real class.
    Responder().ExpectForm("TAskForm", [](TForm& f) {
        auto& ask = static_cast<TAskForm&>(f);
        testing::Type(ask.Edit, "Ada");
        testing::Click(ask.Ok);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->Edit->GetText(), "Ada");
    EXPECT_FALSE(form->GetVisible());
    // A modal form is hidden at the end, not freed, so the same object can be shown again. This
    // time the script gives a result directly, without touching the controls.
    Responder().ExpectForm("TAskForm", mrCancel);
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(FormsTest, CloseQueryCanKeepAModalFormOpen) {
    auto* form = Create<TAskForm>(&Application());
    int asked = 0;
    // The first call raises asked to 1, and 1 > 1 refuses the close; the second raises it to 2 and
    // allows it. A refused close leaves the modal loop running, so one ShowModal call uses up two
    // queued answers.
    form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    // The first OK is refused; the script is asked again and answers again.
    Responder().ExpectForm("TAskForm", mrOk).ExpectForm("TAskForm", mrOk);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(asked, 2);
}

TEST_F(FormsTest, MessageBoxesAreRecordedWithTheirExactTexts) {
    // This expectation also pins the box's type and text, while the one for the second box gives
    // only a result and accepts whatever text comes.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Delete this record?");
    EXPECT_EQ(MessageDlg("Delete this record?", TMsgDlgType::mtConfirmation, mbYesNoCancel), mrYes);
    Responder().ExpectMessage(mrThisItem);
    // The literal 11 fixes the numeric value of mrThisItem, since the queued answer comes back
    // unchanged as the return value. The 12 below does the same for the Show Groups button.
    EXPECT_EQ(MessageDlg("Which?", TMsgDlgType::mtCustom, mbThisItem | mbShowGroups | mbCancel), 11);
    ASSERT_EQ(Responder().Messages().size(), 2u);
    EXPECT_EQ(Responder().Messages()[0].text, "Delete this record?");
    EXPECT_EQ(Responder().Messages()[0].caption, "Confirm");
    EXPECT_EQ(Responder().Messages()[0].buttons, mbYesNoCancel);
    EXPECT_EQ(Responder().Messages()[1].result, mrThisItem);
    EXPECT_EQ(ButtonCaption(mbShowGroups), "Show Group(s)");
    EXPECT_EQ(ButtonResult(mbShowGroups), 12);
}

TEST_F(FormsTest, AnUnexpectedDialogFailsTheTestWithItsTextAndDoesNotHang) {
    TModalResult result = mrNone;
    // The macro runs the statement, catches the failure it raises and passes only if there is
    // exactly one non-fatal failure containing the given text. An unscripted dialog therefore has
    // to report once and still return, here with mrCancel, so that the calling code can go on.
    EXPECT_NONFATAL_FAILURE(result = MessageDlg("Surprise", TMsgDlgType::mtError, mbOK),
                            "Unexpected dialog: message box of class TMessageForm, caption \"Error\", text \"Surprise\"");
    EXPECT_EQ(result, mrCancel);
    // Here an answer is queued but its text does not match the box, which is reported as a
    // different failure from a box nobody expected.
    Responder().ExpectMessage(mrOk, "Other text");
    EXPECT_NONFATAL_FAILURE(MessageDlg("Real text", TMsgDlgType::mtError, mbOK), "Message text differs");
    auto* form = Create<TAskForm>(&Application());
    EXPECT_NONFATAL_FAILURE(result = form->ShowModal(), "class TAskForm");
    EXPECT_EQ(result, mrCancel);
}

TEST_F(FormsTest, CloseWithFreeReleasesTheFormOnlyAfterTheExchange) {
    auto* form = Create<TAskForm>(&Application());
    // The form cannot be asked whether it is gone once it has been freed, so OnDestroy records
    // that in a local which outlives it.
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    form->Show();
    {
        // The inner block matters: the scope object's destructor leaves the exchange at the
        // closing brace. Until then Close may hide the form but not free it, even though the loop
        // is pumped twice; the ProcessEvents after the block is the first chance to free it.
        TExchangeScope exchange;
        form->Close();
        EXPECT_FALSE(form->GetVisible());
        pumpMessages();   // the socket session pumps between reads
        pumpMessages();
        EXPECT_FALSE(destroyed);
    }
    testing::ProcessEvents();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Screen().GetFormCount(), 0);
}

// Releases itself from a posted message, as a window does when its
// connection is lost during an exchange.
class TSelfReleasingForm : public TForm {
public:
    using TForm::TForm;
    bool* destroyed = nullptr;
    bool freedDuringPump = false;
    // Whatever message arrives triggers the release. The code after Release still uses the form's
    // own members, which works only because the release is deferred while a pump is on the stack.
    // The destroyed pointer is read without a null check, so it must be set before a message is
    // posted; report may stay null.
    void MessageHandler(TMessage&) override {
        Release();
        pumpMessages();   // a nested exchange pumps again
        freedDuringPump = *destroyed;
        if (report) *report = freedDuringPump;
    }
    bool* report = nullptr;
};

TEST_F(FormsTest, ReleaseFromInsideAPumpWaitsForThePumpToEnd) {
    auto* form = Create<TSelfReleasingForm>(&Application());
    bool destroyed = false;
    // Starts as true so that the check after the pump also fails if the message never reached the
    // handler.
    bool freedDuringPump = true;
    form->destroyed = &destroyed;
    form->report = &freedDuringPump;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->PostMessage(WM_USER + 1);
    // This outer pump delivers the posted message, and the handler pumps again from within it. The
    // form must survive both levels and is freed by the ProcessEvents that follows.
    pumpMessages();
    EXPECT_FALSE(freedDuringPump);
    testing::ProcessEvents();
    EXPECT_TRUE(destroyed);
}

class TMessageForm2024 : public TForm {
public:
    using TForm::TForm;
    std::vector<unsigned> seen;
    void MessageHandler(TMessage& m) override {
        seen.push_back(m.Msg);
        // SendMessage returns what the handler leaves in Result, so the 7 shows that the handler
        // ran before the call came back.
        m.Result = 7;
    }
};

TEST_F(FormsTest, PostedMessagesArriveLaterAndSentOnesAtOnce) {
    auto* form = Create<TMessageForm2024>(&Application());
    EXPECT_EQ(form->SendMessage(WM_HALVEX_TRANSLATE), 7);
    form->PostMessage(WM_HALVEX_TRANSLATE);
    // Still one entry, from SendMessage: the posted message is waiting in the queue and is handled
    // only by the next ProcessEvents.
    EXPECT_EQ(form->seen.size(), 1u);
    testing::ProcessEvents();
    EXPECT_EQ(form->seen, (std::vector<unsigned>{2024, 2024}));
    // A message posted to a form that is freed before it arrives is dropped.
    form->PostMessage(WM_HALVEX_TRANSLATE);
    TComponent::Free(form);
    // There is nothing left to inspect here; the test passes if the pump gets through without
    // delivering the message to the freed form.
    testing::ProcessEvents();
}

TEST_F(FormsTest, TimersRunOnTheVirtualClock) {
    auto* form = Create<TAskForm>(&Application());
    auto* fast = new TTimer(form);
    auto* slow = new TTimer(form);
    fast->SetInterval(25);
    slow->SetInterval(100);
    std::vector<std::string> log;
    fast->OnTimer = [&](TObject*) { log.push_back("fast@" + std::to_string(TVirtualClock::Now())); };
    slow->OnTimer = [&](TObject* sender) {
        log.push_back("slow@" + std::to_string(TVirtualClock::Now()));
        // The slow timer switches itself off from inside its own handler, so a timer must tolerate
        // being disabled while it fires.
        static_cast<TTimer*>(sender)->SetEnabled(false);
    };
    testing::AdvanceTime(24);
    EXPECT_TRUE(log.empty());
    // One step from 24 to 125 ms crosses several due times. Each must fire at its own moment and
    // not all at the end: Now() reads 25, 50, 75, 100 and 125 for the fast timer and 100 for the
    // slow one. At 100, where both are due, the fast one is expected first.
    testing::AdvanceTime(101);
    EXPECT_EQ(log, (std::vector<std::string>{"fast@25", "fast@50", "fast@75", "fast@100", "slow@100", "fast@125"}));
    log.clear();
    fast->SetEnabled(false);
    testing::AdvanceTime(1000);
    EXPECT_TRUE(log.empty());
}

TEST_F(FormsTest, ScreenListsFormsFrontFirst) {
    auto* a = Create<TAskForm>(&Application());
    a->SetName("A");
    auto* b = Create<TAskForm>(&Application());
    b->SetName("B");
    a->Show();
    b->Show();
    EXPECT_EQ(Screen().GetForm(0), b);
    // Showing a form that is already visible brings it to the front, and it is still counted once.
    a->Show();
    EXPECT_EQ(Screen().GetForm(0), a);
    EXPECT_EQ(Screen().GetFormCount(), 2);
    TComponent::Free(a);
    EXPECT_EQ(Screen().GetFormCount(), 1);
}

TEST_F(FormsTest, ClosingTheActiveWindowHandsTheKeyboardToTheNextOne) {
    auto* a = Create<TAskForm>(&Application());
    // Both forms get the caption "Ask" from their constructor. They need different ones here
    // because the window system's active window is told apart by its title.
    a->SetName("First");
    a->SetCaption("First");
    auto* b = Create<TAskForm>(&Application());
    b->SetName("Second");
    b->SetCaption("Second");
    a->Show();
    b->Show();
    testing::ProcessEvents();
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    ASSERT_EQ(QApplication::activeWindow()->windowTitle().toStdString(), "Second");
    // No window manager hands it on here.
    b->Close();
    // Activation is settled in the message loop, so the active window is read only after events
    // have been processed.
    testing::ProcessEvents();
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(QApplication::activeWindow()->windowTitle().toStdString(), "First");
    EXPECT_EQ(Screen().GetActiveForm(), a);
}

TEST_F(FormsTest, ActionsUpdateAtIdleAndDriveLinkedControls) {
    auto* form = Create<TAskForm>(&Application());
    auto* list = new TActionList(form);
    auto* action = new TAction(list);
    action->SetName("SaveAction");
    action->SetCaption("&Save");
    action->SetShortCut(TextToShortCut("Ctrl+S"));
    bool canSave = false;
    int saved = 0;
    // The handler copies canSave into the action, and the action passes it on to the button.
    // Changing canSave alone does nothing until the loop next goes idle, which is why each change
    // is followed by ProcessEvents.
    action->OnUpdate = [&](TObject*) { action->SetEnabled(canSave); };
    action->OnExecute = [&](TObject*) { ++saved; };
    auto* button = new TButton(form);
    form->SetColumnLayout().Add(button);
    button->SetAction(action);
    EXPECT_EQ(button->GetCaption(), "&Save");
    form->Show();
    testing::ProcessEvents();
    EXPECT_FALSE(button->GetEnabled());
    canSave = true;
    testing::ProcessEvents();
    EXPECT_TRUE(button->GetEnabled());
    testing::Click(button);
    EXPECT_EQ(saved, 1);
    // The edit has the key, not the button: the short cut belongs to the action, so it works from
    // anywhere in the form. The count goes from 1 after the click to 2.
    testing::PressKey(form->Edit, 'S', ssCtrl);
    EXPECT_EQ(saved, 2);
    // Freeing the action leaves the button without it.
    TComponent::Free(action);
    EXPECT_EQ(button->GetAction(), nullptr);
}

TEST_F(FormsTest, ThrowingActionUpdateIsReportedOnceUntilTheNextUserEvent) {
    auto* form = Create<TAskForm>(&Application());
    auto* list = new TActionList(form);
    auto* failing = new TAction(list);
    auto* healthy = new TAction(list);
    int failingRuns = 0, healthyRuns = 0;
    failing->OnUpdate = [&](TObject*) {
        ++failingRuns;
        throw EListError("item list: selected item is missing");
    };
    healthy->OnUpdate = [&](TObject*) { ++healthyRuns; };
    // What the message loop does with an idle pass: an escaping error becomes
    // a box, and the box's own loop runs idle again.
    auto idleAsTheLoopDoes = [] {
        try {
            Application().Idle();
        } catch (const std::exception& e) {
            Application().HandleException(e);
        }
    };
    std::vector<std::string> boxes;
    Application().OnException = [&](TObject*, const std::exception& e) {
        boxes.push_back(e.what());
        if (boxes.size() > 20) return;  // the fault: boxes inside boxes without end
        idleAsTheLoopDoes();
        testing::ProcessEvents();
        // A second error while this box is open (a timer's, say).
        Application().HandleException(EListError("second"));
    };
    form->Show();
    idleAsTheLoopDoes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "item list: selected item is missing");
    EXPECT_EQ(failingRuns, 1);
    // Later passes skip the failed update and still run the others.
    const int healthyBefore = healthyRuns;
    idleAsTheLoopDoes();
    idleAsTheLoopDoes();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(failingRuns, 1);
    EXPECT_EQ(healthyRuns, healthyBefore + 2);
    // The user's next key tries it again, and a new failure is one new box.
    testing::PressKey(form->Edit, 'A');
    idleAsTheLoopDoes();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(failingRuns, 2);
    // The handler captures locals of this test by reference, so it has to be removed before they
    // go out of scope.
    Application().OnException = nullptr;
    TComponent::Free(form);
}

TEST_F(FormsTest, TheMainWindowsMenuAnswersKeysFromEveryOtherWindow) {
    auto* main = Create<TAskForm>(&Application());
    main->SetName("MainStrip");
    auto* menu = new TMainMenu(main);
    TMenuItem* file = menu->GetItems()->AddItem("&File");
    int fileOpened = 0, saved = 0, keyword = 0, own = 0;
    file->OnClick = [&](TObject*) { ++fileOpened; };
    file->AddItem("Save To Data&base", 304, ShortCut(vk::F11, 0))->OnClick = [&](TObject*) { ++saved; };
    file->AddItem("&Keyword", 120, ShortCut(vk::F12, 0))->OnClick = [&](TObject*) { ++keyword; };
    main->SetMenu(menu);
    // The old main form is kept so it can be put back before this test's form is freed; otherwise
    // the application would go on pointing at a deleted window.
    TForm* previousMain = Application().GetMainForm();
    Application().SetMainForm(main);
    main->Show();
    // A window of its own with an F12 of its own.
    auto* editor = Create<TAskForm>(&Application());
    editor->SetName("EditorLike");
    auto* list = new TActionList(editor);
    auto* action = new TAction(list);
    action->SetShortCut(ShortCut(vk::F12, 0));
    action->OnExecute = [&](TObject*) { ++own; };
    editor->Show();

    // The expected numbers are running totals, since the counters are not reset between rows. F11
    // makes saved 1, F12 then makes own 1, and Alt+F makes fileOpened 1, while keyword stays 0
    // because the editor's own F12 wins over the menu's. Reordering the rows changes what they
    // must expect.
    const struct {
        TKey key;
        TShiftState shift;
        int saved, keyword, own, fileOpened;
    } cases[] = {
        {vk::F11, 0, 1, 0, 0, 0},  // the main menu's short cut from the other window
        {vk::F12, 0, 1, 0, 1, 0},  // the window's own short cut comes first
        {'F', ssAlt, 1, 0, 1, 1},  // Alt+letter opens the main menu's entry
    };
    for (const auto& c : cases) {
        testing::PressKey(editor->Edit, c.key, c.shift);
        EXPECT_EQ(saved, c.saved) << ShortCutToText(ShortCut(c.key, c.shift));
        EXPECT_EQ(keyword, c.keyword) << ShortCutToText(ShortCut(c.key, c.shift));
        EXPECT_EQ(own, c.own) << ShortCutToText(ShortCut(c.key, c.shift));
        EXPECT_EQ(fileOpened, c.fileOpened) << ShortCutToText(ShortCut(c.key, c.shift));
    }
    // Alt+F may leave the File menu open, and an open popup takes the keyboard, so it is closed
    // before the modal part starts.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    testing::ProcessEvents();

    // While a modal window is up the main menu keeps its keys.
    auto* dialog = Create<TAskForm>(&Application());
    // The key goes to the editor window, not to the dialog, while the dialog's modal loop runs.
    // saved must then still be 1 from the first row above.
    Responder().ExpectForm("TAskForm", [&](TForm&) { testing::PressKey(editor->Edit, vk::F11); }, mrCancel);
    dialog->ShowModal();
    EXPECT_EQ(saved, 1);
    TComponent::Free(dialog);
    Application().SetMainForm(previousMain);
    TComponent::Free(editor);
    TComponent::Free(main);
}

TEST_F(FormsTest, AMenuSeparatorDrawsNoText) {
    auto* form = Create<TAskForm>(&Application());
    auto* menu = new TMainMenu(form);
    TMenuItem* file = menu->GetItems()->AddItem("&File");
    file->AddItem("&Print...");
    TMenuItem* line = file->AddItem("-");
    file->AddItem("E&xit");
    form->SetMenu(menu);
    form->Show();
    EXPECT_EQ(line->GetCaption(), "-");
    EXPECT_TRUE(line->IsLine());
    // What the window system draws: a separator without the "-" beside it.
    std::vector<std::string> shown;
    // The walk covers the menu bars of all top-level windows, so the exact list also requires that
    // no other window with a filled menu is alive. Entries without a submenu are skipped. A
    // separator with no text yields just "separator:", while a stray dash would give
    // "separator:-".
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QMenuBar* bar : top->findChildren<QMenuBar*>())
            for (QAction* entry : bar->actions())
                if (entry->menu())
                    for (QAction* action : entry->menu()->actions())
                        shown.push_back((action->isSeparator() ? "separator:" : "") + action->text().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"&Print...", "separator:", "E&xit"}));
    TComponent::Free(form);
}

TEST_F(FormsTest, MenusRunItemsByClickShortCutAndPopup) {
    auto* form = Create<TAskForm>(&Application());
    auto* menu = new TMainMenu(form);
    TMenuItem* file = menu->GetItems()->AddItem("&File");
    int opened = 0;
    std::vector<std::intptr_t> commands;
    file->OnClick = [&](TObject*) { ++opened; };
    TMenuItem* close = file->AddItem("&Close", 10, TextToShortCut("Ctrl+W"));
    close->SetName("CloseItem");
    // One handler serves both the main menu and the popup item, telling them apart by the sender's
    // tag, the second argument of AddItem. Choosing Close, pressing Ctrl+W and picking the popup
    // entry thus log 10, 10 and 601.
    auto command = [&](TObject* sender) { commands.push_back(static_cast<TComponent*>(sender)->GetTag()); };
    close->OnClick = command;
    form->SetMenu(menu);

    auto* popup = new TPopupMenu(form);
    TMenuItem* record = popup->GetItems()->AddItem("Patron Record", 601);
    record->OnClick = command;
    TComponent* openedOn = nullptr;
    popup->OnPopup = [&](TObject*) { openedOn = popup->GetPopupComponent(); };
    form->Edit->SetPopupMenu(popup);
    form->Show();

    testing::ChooseMenuItem(close);
    // Choosing an entry also runs the OnClick of the menu that holds it, so a program can bring
    // the entries up to date as the menu opens.
    EXPECT_EQ(opened, 1);
    testing::PressKey(form->Edit, 'W', ssCtrl);
    Responder().ExpectPopup("Patron Record");
    testing::OpenPopup(form->Edit);
    EXPECT_EQ(openedOn, form->Edit);
    EXPECT_EQ(commands, (std::vector<std::intptr_t>{10, 10, 601}));
    EXPECT_EQ(menu->FindItemByName("CloseItem"), close);
    // A disabled item ignores its short cut as well as clicks, so the list stays at three.
    close->SetEnabled(false);
    testing::PressKey(form->Edit, 'W', ssCtrl);
    EXPECT_EQ(commands.size(), 3u);
}

class TSearchFiltersFrame : public TFrame {
public:
    explicit TSearchFiltersFrame(TComponent* owner) : TFrame(owner) {
        // The edit is owned by the frame and not by the window. Component names are therefore
        // looked up per frame, and the same name could be used again in another frame or in the
        // form.
        Edit = new TEdit(this);
        Edit->SetName("FilterEdit");
        SetRowLayout().Add(Edit);
    }
    TEdit* Edit;
};

TEST_F(FormsTest, FramesOwnTheirControlsAndLiveInTheirWindow) {
    auto* form = Create<TAskForm>(&Application());
    auto* frame = Create<TSearchFiltersFrame>(form);
    frame->SetName("Filters");
    // A new layout replaces the form's own.
    auto& column = form->SetColumnLayout();
    column.Add(frame);
    column.Add(form->Ok);
    form->Show();
    EXPECT_EQ(frame->ClassName(), "TSearchFiltersFrame");
    EXPECT_EQ(frame->FindComponent("FilterEdit"), frame->Edit);
    EXPECT_EQ(form->FindComponent("FilterEdit"), nullptr);   // the frame's, not the form's
    EXPECT_EQ(frame->Edit->GetParentForm(), form);
    int ok = 0;
    form->Ok->OnClick = [&](TObject*) { ++ok; };
    // Enter pressed inside the frame still reaches the default button of the window around it,
    // because dialog keys are handled by the form and not by the control's direct parent.
    testing::PressKey(frame->Edit, vk::Return);
    EXPECT_EQ(ok, 1);
}

// An edit, a panel of the given smallest size, OK and Cancel below it.
class TLargeForm : public TForm {
public:
    TLargeForm(TComponent* owner, int width, int height) : TForm(owner) {
        SetCaption("Large");
        Edit = new TEdit(this);
        Edit->SetName("LargeEdit");
        auto* panel = new TPanel(this);
        panel->SetMinSize(width, height);
        Ok = new TButton(this);
        Ok->SetName("OkBtn");
        Ok->SetCaption("OK");
        Cancel = new TButton(this);
        Cancel->SetName("CancelBtn");
        Cancel->SetCaption("Cancel");
        auto& column = SetColumnLayout();
        column.Add(Edit);
        // The panel alone gets a stretch factor, so it takes up spare height, and its minimum size
        // is what makes the whole form too large for the screen.
        column.Add(panel, 1);
        auto& buttons = column.AddRow();
        buttons.AddStretch();
        buttons.Add(Ok);
        buttons.Add(Cancel);
    }
    TEdit* Edit;
    TButton* Ok;
    TButton* Cancel;
};

TEST_F(FormsTest, AWindowLargerThanTheWorkAreaIsBroughtWithinItAndItsControlsScrollIntoView) {
    const TRect area = Screen().GetWorkArea();
    constexpr int kFrame = 16;  // what a window frame may add
    // What the window adds to its content's height, to make one whose
    // content leaves the area a few pixels only.
    int chrome = 0;
    {
        auto* probe = new TLargeForm(&Application(), 100, 100);
        probe->SetBorderStyle(TFormBorderStyle::bsDialog);
        // The panel asks for 100, so the rest of the height is the edit, the button row and the
        // spacing. With a work area 768 high and a chrome of 90, the fourth case gets a panel of
        // 768 - 90 - 6 = 672: the content is 762 high and fits, but not with a title bar added.
        chrome = probe->GetShowSize().cy - 100;
        TComponent::Free(probe);
    }
    struct Case {
        const char* what;
        int width, height;
        TFormBorderStyle border;
        bool reduced;
    };
    const Case cases[] = {
        {"one that fits keeps its size", area.Width() / 2, area.Height() / 2, TFormBorderStyle::bsSizeable, false},
        {"too wide", area.Width() * 2, 50, TFormBorderStyle::bsSingle, true},
        {"too tall", 50, area.Height() * 2, TFormBorderStyle::bsSizeable, true},
        // Its title bar, not known before the first show, would push it off.
        {"just short of the area", 300, area.Height() - chrome - 6, TFormBorderStyle::bsDialog, true},
        {"too wide and tall, fixed border", area.Width() + 400, area.Height() + 300, TFormBorderStyle::bsSingle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = new TLargeForm(&Application(), c.width, c.height);
        form->SetBorderStyle(c.border);
        // The minimum is capped at 300 by 200, and at the panel's own size where that is smaller,
        // so that it does not stop an oversized window from being reduced to the work area.
        form->SetMinSize(std::min(c.width, 300), std::min(c.height, 200));
        // Read before Show, while it still gives the size the layout asks for; afterwards the form
        // may have been reduced and there would be nothing to compare with.
        const TSize wanted = form->GetShowSize();
        form->Show();
        testing::ProcessEvents();
        EXPECT_GE(form->GetLeft(), area.Left);
        EXPECT_GE(form->GetTop(), area.Top);
        EXPECT_LE(form->GetLeft() + form->GetWidth(), area.Right);
        EXPECT_LE(form->GetTop() + form->GetHeight(), area.Bottom);
        // Being smaller in either direction counts as reduced. The first case must come out
        // unchanged in both, which guards against shrinking windows that fit.
        EXPECT_EQ(form->GetWidth() < wanted.cx || form->GetHeight() < wanted.cy, c.reduced);
        // The button at the far corner scrolls into the window once it has the focus.
        form->Cancel->SetFocus();
        testing::ProcessEvents();
        EXPECT_TRUE(form->Cancel->Focused());
        const TPoint button = form->Cancel->ClientToScreen(TPoint{0, 0});
        EXPECT_GE(button.X, form->GetLeft());
        EXPECT_GE(button.Y, form->GetTop());
        // The form's bounds join the frame's top-left corner with the client's size, while the
        // button's position is a true screen position. A button at the far edge can therefore lie
        // past left plus width by the thickness of the frame, which the allowance covers.
        EXPECT_LE(button.X + form->Cancel->GetWidth(), form->GetLeft() + form->GetWidth() + kFrame);
        EXPECT_LE(button.Y + form->Cancel->GetHeight(), form->GetTop() + form->GetHeight() + kFrame);
        // Tab still walks the controls in their order, the scroll area no stop of its own.
        form->Edit->SetFocus();
        testing::PressKey(form->Edit, vk::Tab);
        EXPECT_TRUE(form->Ok->Focused());
        TComponent::Free(form);
    }
}

TEST_F(FormsTest, RadioMenuItemsOfOneGroupExcludeEachOther) {
    auto* form = Create<TAskForm>(&Application());
    auto* menu = new TMainMenu(form);
    TMenuItem* view = menu->GetItems()->AddItem("&View");
    TMenuItem* ltr = view->AddItem("&Left To Right");
    TMenuItem* soft = view->AddItem("Left To Right &Soft");
    TMenuItem* rtl = view->AddItem("&Right To Left");
    for (TMenuItem* item : {ltr, soft, rtl}) {
        item->SetRadioItem(true);
        // Exclusion needs both the radio flag and a shared group index. Checking soft then clears
        // ltr, and rtl, never checked, stays off.
        item->SetGroupIndex(1);
    }
    ltr->SetChecked(true);
    soft->SetChecked(true);
    EXPECT_FALSE(ltr->GetChecked());
    EXPECT_TRUE(soft->GetChecked());
    EXPECT_FALSE(rtl->GetChecked());
    // Find compares captions without their hot key mark, so "&Right To Left" is found by its plain
    // text. StripHotkey drops a single & and turns a doubled one into a literal &.
    EXPECT_EQ(view->Find("Right To Left"), rtl);
    EXPECT_EQ(StripHotkey("Left To Right &Soft"), "Left To Right Soft");
    EXPECT_EQ(StripHotkey("Fish && Chips"), "Fish & Chips");
}

}  // namespace
}  // namespace halvex::ui
