/*
 * Lets tests run windows without a user: dialogs are answered from a script, and keys, clicks and
 * menu choices are fed to the Qt widgets behind the controls. The Expect calls queue steps in the
 * order the dialogs will come, and Respond takes one step off the front for each dialog. The
 * fixture installs the one shared responder and the virtual clock before a test; afterwards it
 * reports steps left over and removes both. Most input helpers end by draining the event queue, so
 * a test can check the outcome straight after the call.
 */
#include "platform/ui/ui_testing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <memory>
#include <sstream>

#include "platform/ui/menus.h"
#include "platform/ui/tab_set.h"
#include "platform/ui/qt/ui_p.h"
#include "platform/ui/qt/edit_p.h"

namespace halvex::ui::testing {

namespace {

const char* KindName(TDialogRequest::Kind kind) {
    switch (kind) {
        case TDialogRequest::Kind::MessageBox: return "message box";
        case TDialogRequest::Kind::ModalForm: return "modal form";
        case TDialogRequest::Kind::OpenFile: return "open dialog";
        case TDialogRequest::Kind::SaveFile: return "save dialog";
        case TDialogRequest::Kind::Print: return "print dialog";
        case TDialogRequest::Kind::PrinterSetup: return "printer setup dialog";
        case TDialogRequest::Kind::Font: return "font dialog";
        case TDialogRequest::Kind::Popup: return "pop-up menu";
    }
    // Reached only by a value outside the enumeration.
    return "dialog";
}

std::string Describe(const TDialogRequest& r) {
    std::ostringstream s;
    s << KindName(r.kind) << " of class " << r.className << ", caption \"" << r.caption << "\"";
    if (!r.text.empty()) s << ", text \"" << r.text << "\"";
    return s.str();
}

// Searches depth first and returns the first match: an item is tried before its own children, and
// its whole subtree before its next sibling. The key may be the component name or the caption,
// with hotkey marks left out of the comparison on both sides.
TMenuItem* FindItem(TMenuItem* parent, const std::string& key) {
    for (int i = 0; i < parent->GetCount(); ++i) {
        TMenuItem* item = parent->GetItem(i);
        if (item->GetName() == key || StripHotkey(item->GetCaption()) == StripHotkey(key)) return item;
        if (TMenuItem* found = FindItem(item, key)) return found;
    }
    return nullptr;
}

}  // namespace

// An empty text accepts a box with any text. The answer must belong to a button the box really
// shows, or Respond reports a failure.
TScriptedResponder& TScriptedResponder::ExpectMessage(TModalResult answer, const std::string& text) {
    Step s;
    s.kind = TDialogRequest::Kind::MessageBox;
    s.answer = answer;
    s.text = text;
    script_.push_back(std::move(s));
    return *this;
}

TScriptedResponder& TScriptedResponder::ExpectMessage(TModalResult answer, TMsgDlgType type, const std::string& text) {
    // The step has to be queued first, because the type is then set on the last entry of the
    // script.
    ExpectMessage(answer, text);
    script_.back().type = type;
    return *this;
}

// The box may have any text, but its type must match. The scans are handed over when the box is
// answered.
TScriptedResponder& TScriptedResponder::ExpectMessageScannedOver(TModalResult answer, TMsgDlgType type,
                                                                 std::vector<std::string> scans) {
    ExpectMessage(answer, type, "");
    script_.back().scans = std::move(scans);
    return *this;
}

// The act runs on the form when its turn comes. The answer counts only if the act leaves the modal
// result at mrNone; with mrNone as the answer, the act must close the form itself.
TScriptedResponder& TScriptedResponder::ExpectForm(const std::string& className, std::function<void(TForm&)> act,
                                                   TModalResult answer) {
    Step s;
    s.kind = TDialogRequest::Kind::ModalForm;
    s.className = className;
    s.act = std::move(act);
    s.answer = answer;
    script_.push_back(std::move(s));
    return *this;
}

TScriptedResponder& TScriptedResponder::ExpectForm(const std::string& className, TModalResult answer) {
    // The null act is an empty function, which Respond skips, so the form is simply closed with
    // the answer.
    return ExpectForm(className, nullptr, answer);
}

// An empty file name stands for the user cancelling the dialog.
TScriptedResponder& TScriptedResponder::ExpectOpenFile(const std::string& fileName) {
    Step s;
    s.kind = TDialogRequest::Kind::OpenFile;
    s.fileName = fileName;
    script_.push_back(std::move(s));
    return *this;
}

TScriptedResponder& TScriptedResponder::ExpectOpenFiles(const std::vector<std::string>& fileNames) {
    Step s;
    s.kind = TDialogRequest::Kind::OpenFile;
    // Respond decides between accept and cancel by the single name, so it holds the first of the
    // list; an empty list therefore cancels.
    s.fileName = fileNames.empty() ? "" : fileNames.front();
    s.fileNames = fileNames;
    script_.push_back(std::move(s));
    return *this;
}

TScriptedResponder& TScriptedResponder::ExpectSaveFile(const std::string& fileName) {
    Step s;
    s.kind = TDialogRequest::Kind::SaveFile;
    s.fileName = fileName;
    script_.push_back(std::move(s));
    return *this;
}

// The check sees the dialog as the calling code set it up, since it runs before the scripted name
// is stored there. It runs for a cancelled dialog too.
TScriptedResponder& TScriptedResponder::ExpectOpenFile(const std::string& fileName,
                                                       std::function<void(TOpenDialog&)> check) {
    ExpectOpenFile(fileName);
    script_.back().fileCheck = std::move(check);
    return *this;
}

TScriptedResponder& TScriptedResponder::ExpectSaveFile(const std::string& fileName,
                                                       std::function<void(TOpenDialog&)> check) {
    ExpectSaveFile(fileName);
    script_.back().fileCheck = std::move(check);
    return *this;
}

TScriptedResponder& TScriptedResponder::ExpectPrintDialog(bool accept, int copies) {
    Step s;
    s.kind = TDialogRequest::Kind::Print;
    s.answer = accept ? mrOk : mrCancel;
    // The copies are written to the dialog even when it is refused.
    s.copies = copies;
    script_.push_back(std::move(s));
    return *this;
}

TScriptedResponder& TScriptedResponder::ExpectPrinterSetup(bool accept) {
    Step s;
    s.kind = TDialogRequest::Kind::PrinterSetup;
    s.answer = accept ? mrOk : mrCancel;
    script_.push_back(std::move(s));
    return *this;
}

// Without a font the dialog is cancelled and its own font stays as it was.
TScriptedResponder& TScriptedResponder::ExpectFontDialog(const std::optional<TFont>& font) {
    Step s;
    s.kind = TDialogRequest::Kind::Font;
    s.font = font;
    s.answer = font ? mrOk : mrCancel;
    script_.push_back(std::move(s));
    return *this;
}

// The item is named by component name or caption. An empty one chooses nothing, yet the menu still
// counts as answered.
TScriptedResponder& TScriptedResponder::ExpectPopup(const std::string& item) {
    Step s;
    s.kind = TDialogRequest::Kind::Popup;
    s.text = item;
    script_.push_back(std::move(s));
    return *this;
}

// Each step still queued is a dialog the test waited for in vain. The failures don't stop the
// loop, so all of them are listed, and the script is emptied so that none leaks into the next
// test.
void TScriptedResponder::VerifyAndClear() {
    for (const Step& s : script_) {
        std::string what = s.className.empty() ? s.text : s.className;
        ADD_FAILURE() << "Expected " << KindName(s.kind) << " never came" << (what.empty() ? "" : ": " + what);
    }
    script_.clear();
}

// Answers one dialog with the step at the front of the script. The order is strict: a step that
// doesn't fit is not kept for a later dialog, so one mismatch can make the following ones fail as
// well.
TModalResult TScriptedResponder::Respond(TDialogRequest& request) {
    // Reports the failure and cancels the dialog, so the code under test can go on. A message box
    // is still recorded, with mrCancel as its answer, and a form gets its modal result set so that
    // it doesn't stay open.
    auto fail = [&](const std::string& why) {
        ADD_FAILURE() << why << ": " << Describe(request);
        if (request.kind == TDialogRequest::Kind::MessageBox)
            messages_.push_back({request.type, request.caption, request.text, request.buttons, mrCancel,
                                 request.defaultButton, request.scanProof});
        if (request.form) request.form->SetModalResult(mrCancel);
        return mrCancel;
    };
    if (script_.empty()) return fail("Unexpected dialog");
    // The step leaves the queue before it is acted on. An act or a file check may itself bring up
    // a dialog, and that one must find the next step at the front.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.kind != request.kind)
        return fail(std::string("Expected a ") + KindName(step.kind) + ", got another dialog");
    switch (request.kind) {
        case TDialogRequest::Kind::MessageBox: {
            if (!step.text.empty() && step.text != request.text)
                return fail("Message text differs (expected \"" + step.text + "\")");
            if (step.type && *step.type != request.type)
                return fail("Message type differs (expected " + DialogTypeName(*step.type) + ")");
            // Walks the button bits from 1 up to mbShowGroups and looks for one the box shows
            // whose result equals the answer. With only OK and Cancel shown, a scripted mrYes is a
            // failure rather than an answer no user could give.
            bool offered = false;
            for (TMsgDlgButtons b = 1; b <= mbShowGroups; b <<= 1)
                if ((request.buttons & b) && ButtonResult(b) == step.answer) offered = true;
            if (!offered) return fail("The scripted answer is not one of the buttons");
            // Only a box that passed all checks is recorded with the scripted answer.
            messages_.push_back({request.type, request.caption, request.text, request.buttons, step.answer,
                                 request.defaultButton, request.scanProof});
            // Scans reach a box that keeps them; another drops them.
            if (request.scans) request.scans->insert(request.scans->end(), step.scans.begin(), step.scans.end());
            return step.answer;
        }
        case TDialogRequest::Kind::ModalForm: {
            if (step.className != request.className)
                return fail("Expected modal form " + step.className);
            if (step.act) step.act(*request.form);
            // A result set by the act wins: if it pressed a button that set mrCancel, a scripted
            // mrOk is ignored.
            if (request.form->GetModalResult() == mrNone && step.answer != mrNone)
                request.form->SetModalResult(step.answer);
            // Neither the act nor the answer closed the form. It is cancelled here, because mrNone
            // would mean it is still open.
            if (request.form->GetModalResult() == mrNone) {
                ADD_FAILURE() << "The modal form was not closed by its script: " << Describe(request);
                request.form->SetModalResult(mrCancel);
            }
            return request.form->GetModalResult();
        }
        case TDialogRequest::Kind::OpenFile:
        case TDialogRequest::Kind::SaveFile: {
            auto* dialog = dynamic_cast<TOpenDialog*>(request.dialog);
            if (dialog && step.fileCheck) step.fileCheck(*dialog);
            // The check above has already run at this point, also for a dialog that is about to be
            // cancelled.
            if (step.fileName.empty() || !dialog) return mrCancel;
            dialog->FileName = step.fileName;
            // A step for a single file still fills the list, with that one name.
            dialog->Files = step.fileNames.empty() ? std::vector<std::string>{step.fileName} : step.fileNames;
            return mrOk;
        }
        case TDialogRequest::Kind::Print:
            if (auto* dialog = dynamic_cast<TPrintDialog*>(request.dialog)) dialog->Copies = step.copies;
            return step.answer;
        case TDialogRequest::Kind::PrinterSetup:
            return step.answer;
        case TDialogRequest::Kind::Font:
            if (auto* dialog = dynamic_cast<TFontDialog*>(request.dialog); dialog && step.font) dialog->Font = *step.font;
            return step.answer;
        case TDialogRequest::Kind::Popup:
            if (!step.text.empty()) {
                // The search covers submenus too. Only the item is handed back in the request; its
                // click is not run here.
                request.chosen = FindItem(request.menu->GetItems(), step.text);
                if (!request.chosen) return fail("The pop-up menu has no item \"" + step.text + "\"");
            }
            return mrOk;
    }
    return mrCancel;
}

// Does its work once per process, however many tests call it.
void StartApplication() {
    static bool started = false;
    if (started) return;
    started = true;
    // Qt reads this variable when its application object is created, so it has to be set before
    // that. A platform already chosen in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A fixed locale, font and style keep date texts, measured widths and drawing from following
    // the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Application();
    QApplication::setFont(QFont("DejaVu Sans", 9));
    QApplication::setStyle("Fusion");
    Application().SetTitle("Halvex 16.1");
}

// Created on first use and shared by all tests of the process, which is why the fixture has to
// clear its messages and script.
TScriptedResponder& Responder() {
    static TScriptedResponder responder;
    return responder;
}

void TUiTest::SetUp() {
    StartApplication();
    // Messages are cleared here and not at the end, so a test starts with an empty record.
    Responder().ClearMessages();
    SetModalResponder(&Responder());
    TVirtualClock::Enable(true);
}

void TUiTest::TearDown() {
    // Components are freed and their pending events run while the responder is still installed, so
    // a dialog raised during closing is still checked against the script. Only then are the
    // leftover steps reported.
    Application().FreeComponents();
    ProcessEvents();
    Responder().VerifyAndClear();
    SetModalResponder(nullptr);
    TVirtualClock::Enable(false);
}

// Runs everything that is waiting, then the idle work. Deferred deletions need their own call: Qt
// leaves objects given to deleteLater alone when processEvents is called outside a running event
// loop.
void ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Application().Idle();
}

// The clock moves first, so whatever became due by the new time can run in the event pass that
// follows.
void AdvanceTime(unsigned milliseconds) {
    TVirtualClock::Advance(milliseconds);
    ProcessEvents();
}

namespace {
// The widget that takes the keys, which is kept apart from the client widget that takes the mouse.
// Both lookups assert that the control already has its widget.
QWidget* FocusWidget(TControl* control) {
    auto* impl = detail::ControlAccess::Impl(control);
    HX_ASSERT(impl && impl->focus, "Control has no window");
    return impl->focus;
}
QWidget* ClientWidget(TControl* control) {
    auto* impl = detail::ControlAccess::Impl(control);
    HX_ASSERT(impl && impl->client, "Control has no window");
    return impl->client;
}
Qt::KeyboardModifiers Modifiers(TShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift & ssShift) m |= Qt::ShiftModifier;
    if (shift & ssCtrl) m |= Qt::ControlModifier;
    if (shift & ssAlt) m |= Qt::AltModifier;
    return m;
}
}  // namespace

// Focuses the control and sends a press and a release for each character, straight to the widget
// and handled before the next one.
void Type(TControl* control, const std::string& text) {
    control->SetFocus();
    QWidget* w = FocusWidget(control);
    // Split by code point, so a character outside the 16-bit range arrives as one key text and not
    // as two halves.
    for (uint ch : detail::Q(text).toUcs4()) {
        QString s = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
        int key = Qt::Key_unknown;
        QChar c = s.at(0);
        // The key code ignores case: 'b' and 'B' both give Key_A + 1, and the text of the event
        // tells them apart. No shift modifier is sent. Other characters, such as punctuation, keep
        // Key_unknown and are carried by their text alone.
        if (c.isLetter() && c.toUpper().unicode() < 128) key = Qt::Key_A + (c.toUpper().unicode() - 'A');
        else if (c.isDigit() && c.unicode() < 128) key = Qt::Key_0 + (c.unicode() - '0');
        else if (c == ' ') key = Qt::Key_Space;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
        QCoreApplication::sendEvent(w, &release);
    }
    ProcessEvents();
}

// The extra event carries the Tab reason, which widgets may treat differently from other focus
// changes; a QLineEdit, for one, selects its whole text.
void GiveTabFocus(TControl* control) {
    control->SetFocus();
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(FocusWidget(control), &focus);
    ProcessEvents();
}

// Sends the key to the control's widget without moving the focus there first, unlike Type.
void PressKey(TControl* control, TKey key, TShiftState shift) {
    QWidget* w = FocusWidget(control);
    int qtKey = detail::KeyToQt(key);
    // Qt has a separate key code for Tab pressed with Shift.
    if (key == vk::Tab && (shift & ssShift)) qtKey = Qt::Key_Backtab;
    QString text;
    if (key == vk::Return) text = "\r";
    else if (key == vk::Escape) text = QString(QChar(27));
    else if (key == vk::Back) text = QString(QChar(8));
    else if (key == vk::Tab) text = "\t";
    else if (key == vk::Space) text = " ";
    else if (((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) && !(shift & (ssCtrl | ssAlt)))
        text = (shift & ssShift) ? QString(QChar(key)) : QString(QChar(key)).toLower();
    QTest::keyPress(w, Qt::Key(qtKey), Modifiers(shift));
    (void)text;
    QTest::keyRelease(w, Qt::Key(qtKey), Modifiers(shift));
    ProcessEvents();
}

void Click(TControl* control) {
    QWidget* w = ClientWidget(control);
    QPoint at = w->rect().center();
    // Check and radio buttons take clicks on their box and text only.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) at = QPoint(8, w->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    ProcessEvents();
}

// The coordinates are relative to the client widget, not to the control's parent.
void ClickAt(TControl* control, int x, int y) {
    QTest::mouseClick(ClientWidget(control), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ProcessEvents();
}

// With release false the thumb stays held, so further calls continue the same drag until one lets
// go.
void DragScrollThumb(TScrollBar* bar, int position, bool release) {
    auto* scroll = static_cast<QScrollBar*>(detail::ControlAccess::Impl(bar)->widget.data());
    // The slider must be down before it is moved: only then does Qt report the change as a drag,
    // with sliderMoved.
    scroll->setSliderDown(true);
    scroll->setSliderPosition(position);
    if (release) scroll->setSliderDown(false);
    ProcessEvents();
}

void DoubleClickAt(TControl* control, int x, int y) {
    QTest::mouseDClick(ClientWidget(control), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ProcessEvents();
}

void OpenPopup(TControl* control) {
    QWidget* w = ClientWidget(control);
    // The pop-up is routed with screen coordinates, so the centre of the widget is converted
    // first.
    QPoint global = w->mapToGlobal(w->rect().center());
    detail::RoutePopup(control, TPoint{global.x(), global.y()});
    ProcessEvents();
}

// Goes through the menus as a user would, from the outermost inwards. Each parent's OnClick runs
// before the item is looked at, since such handlers may enable, disable or hide the items below.
void ChooseMenuItem(TMenuItem* item) {
    std::vector<TMenuItem*> chain;
    // The root has no parent and is left out. For root > Edit > Find > Next the chain is Edit,
    // Find.
    for (TMenuItem* p = item->GetParent(); p && p->GetParent(); p = p->GetParent()) chain.insert(chain.begin(), p);
    for (TMenuItem* p : chain) {
        if (p->OnClick) p->OnClick(p);
        UpdateMenuActions(p);
    }
    // An item directly under the root has an empty chain, so its parent is brought up to date
    // here.
    if (item->GetParent()) UpdateMenuActions(item->GetParent());
    // A disabled or hidden item is not clicked, and no failure is reported; a test has to check
    // the effect.
    if (item->GetEnabled() && item->GetVisible()) item->Click();
    ProcessEvents();
}

// Builds the edit's context menu without showing it and triggers the entry with this caption. A
// disabled entry counts as found but does nothing; only a missing one is a failure.
void ChooseEditMenuItem(TControl* edit, const std::string& caption) {
    auto* line = qobject_cast<QLineEdit*>(ClientWidget(edit));
    ASSERT_NE(line, nullptr) << "not an edit";
    std::unique_ptr<QMenu> menu(detail::NewEditContextMenu(line));
    for (QAction* action : menu->actions()) {
        QString text = action->text();
        // "&Copy\tCtrl+C" becomes "Copy". Without a tab indexOf gives -1, and left then keeps the
        // whole text.
        text = text.left(text.indexOf('\t')).remove('&');
        if (detail::S(text) != caption) continue;
        if (action->isEnabled()) action->trigger();
        ProcessEvents();
        return;
    }
    ADD_FAILURE() << "The edit's menu has no item \"" << caption << "\"";
}

// Leaves the clipboard with an image and no text.
void SetClipboardPicture() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
}

void SetClipboardPlainText(const std::string& text) {
    // The clipboard takes ownership of the data object, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(data);
}

// Compares every seventh pixel in both directions with the one at (2, 2): a 20 x 10 picture is
// read at x 0, 7, 14 and y 0, 7. One differing sample is enough; a picture of a single colour
// gives false.
bool IsDrawn(const TBitmap& shot) {
    TColor corner = shot.GetPixel(2, 2);
    for (int y = 0; y < shot.GetHeight(); y += 7)
        for (int x = 0; x < shot.GetWidth(); x += 7)
            if (shot.GetPixel(x, y) != corner) return true;
    return false;
}

}  // namespace halvex::ui::testing
