#pragma once
// Test harness for windows: the application runs offscreen with a fixed font
// and locale, timers run on the virtual clock, and a strict scripted
// responder answers every modal form, message box, file dialog and pop-up
// menu. Each test queues what must come and how to answer it; anything else
// fails the test with its class, caption and text and is answered with
// Cancel, so a test never hangs. Every message box shown is recorded.
//
//   class MyWindowTest : public halvex::ui::testing::TUiTest {};
//   TEST_F(MyWindowTest, AsksBeforeDeleting) {
//       Responder().ExpectMessage(mrYes, "Delete this record?");
//       ...
//       EXPECT_EQ(Responder().Messages().size(), 1u);
//   }

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace halvex::ui {
class TMenuItem;
class TScrollBar;
}

namespace halvex::ui::testing {

// A message box as it was shown and answered.
struct TMessageRecord {
    TMsgDlgType type = TMsgDlgType::mtCustom;
    std::string caption;
    std::string text;
    TMsgDlgButtons buttons = 0;
    TModalResult result = mrNone;
    TMsgDlgButtons defaultButton = 0;  // 0: the first of `buttons`
    bool scanProof = false;
};

class TScriptedResponder : public IModalResponder {
public:
    // A message box; an empty text accepts any text.
    TScriptedResponder& ExpectMessage(TModalResult answer, const std::string& text = {});
    TScriptedResponder& ExpectMessage(TModalResult answer, TMsgDlgType type, const std::string& text);
    // The same, with these barcodes scanned at the box before the answer.
    TScriptedResponder& ExpectMessageScannedOver(TModalResult answer, TMsgDlgType type,
                                                 std::vector<std::string> scans);
    // A modal form of this class: `act` works on it (fills fields, clicks a
    // button); when it sets no modal result, `answer` is used.
    TScriptedResponder& ExpectForm(const std::string& className, std::function<void(TForm&)> act,
                                   TModalResult answer = mrNone);
    TScriptedResponder& ExpectForm(const std::string& className, TModalResult answer);
    // File dialogs: the chosen file, or an empty name to cancel.
    TScriptedResponder& ExpectOpenFile(const std::string& fileName);
    TScriptedResponder& ExpectSaveFile(const std::string& fileName);
    // An open dialog that allows several files: all of them chosen.
    TScriptedResponder& ExpectOpenFiles(const std::vector<std::string>& fileNames);
    // The same, with a look at the dialog as it was asked (title, filter,
    // preset name) before the answer goes in.
    TScriptedResponder& ExpectOpenFile(const std::string& fileName, std::function<void(TOpenDialog&)> check);
    TScriptedResponder& ExpectSaveFile(const std::string& fileName, std::function<void(TOpenDialog&)> check);
    TScriptedResponder& ExpectPrintDialog(bool accept, int copies = 1);
    TScriptedResponder& ExpectPrinterSetup(bool accept);
    TScriptedResponder& ExpectFontDialog(const std::optional<TFont>& font);
    // A pop-up menu: the item to click by name or caption (without "&");
    // empty closes it without a choice.
    TScriptedResponder& ExpectPopup(const std::string& item);

    const std::vector<TMessageRecord>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    size_t Pending() const { return script_.size(); }
    // Fails for every expectation that was never met, then forgets them.
    void VerifyAndClear();

    TModalResult Respond(TDialogRequest& request) override;

private:
    struct Step {
        TDialogRequest::Kind kind;
        std::string className;
        std::string text;
        std::optional<TMsgDlgType> type;
        TModalResult answer = mrNone;
        std::function<void(TForm&)> act;
        std::function<void(TOpenDialog&)> fileCheck;
        std::string fileName;
        std::vector<std::string> fileNames;
        std::optional<TFont> font;
        int copies = 1;
        std::vector<std::string> scans;
    };
    std::deque<Step> script_;
    std::vector<TMessageRecord> messages_;
};

// Starts the offscreen application once (fixed font "DejaVu Sans" 9 pt,
// locale en_US), installs the responder and the virtual clock.
void StartApplication();
TScriptedResponder& Responder();

class TUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TScriptedResponder& Responder() { return testing::Responder(); }
};

// Drivers. They act as the user would, through the window system's events.
void ProcessEvents();
void AdvanceTime(unsigned milliseconds);
void Type(TControl* control, const std::string& text);
// The focus coming to `control` by Tab, as on a real display (the offscreen
// one activates no window, so SetFocus alone sends the control no event).
void GiveTabFocus(TControl* control);
void PressKey(TControl* control, TKey key, TShiftState shift = 0);
// A left click in the middle of the control (or at a client point).
void Click(TControl* control);
void ClickAt(TControl* control, int x, int y);
void DoubleClickAt(TControl* control, int x, int y);
// Opens the control's pop-up menu as a right click does.
void OpenPopup(TControl* control);
// Runs a menu item as the user choosing it: parents open first (their
// OnClick and action updates), then the item.
void ChooseMenuItem(TMenuItem* item);
// Runs an entry ("Paste", "Copy", ...) of an edit's own context menu, the
// one a right click opens when the edit has no pop-up menu of its window.
void ChooseEditMenuItem(TControl* edit, const std::string& caption);
// Puts a picture, and no text, on the clipboard.
void SetClipboardPicture();
// Puts text on the clipboard as plain text only, without a Unicode flavour
// (as an older program of another character set offers it).
void SetClipboardPlainText(const std::string& text);
// Drags a scroll bar's thumb to a position, holding it there, or letting it
// go there when release is true.
void DragScrollThumb(TScrollBar* bar, int position, bool release);
// Something is drawn: the picture is not one flat colour (screenshot tests).
bool IsDrawn(const TBitmap& shot);

}  // namespace halvex::ui::testing
