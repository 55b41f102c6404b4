#pragma once
// Windows, data modules, frames, the application and the screen, timers and
// posted window messages.
//
// A window is a TForm subclass made with Create<T>(owner, ...): its
// constructor builds the controls, AfterConstruction then runs OnCreate.
// ShowModal returns a modal result; Close asks OnCloseQuery, then OnClose
// decides between hiding and freeing (caFree releases the form: it is freed
// later, never while a synchronous server exchange is on the stack).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace halvex::ui {

namespace detail { struct FormImpl; struct TimerImpl; class FormWidget; }

class TMainMenu;
class TButton;
class TMenuItem;
class TStatusBar;
class TToolBar;
class TActionList;

constexpr unsigned WM_USER = 0x0400;
// Asks a window to translate itself.
constexpr unsigned WM_HALVEX_TRANSLATE = 2024;

struct TMessage {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
    poMainFormCenter, poOwnerFormCenter
};
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle { fsNormal, fsStayOnTop };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    std::string GetCaption() const override;
    void SetCaption(const std::string& caption) override;
    bool GetVisible() const override;
    void SetVisible(bool visible) override;
    TPosition GetPosition() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle GetFormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState GetWindowState() const;
    void SetWindowState(TWindowState state);
    // The form sees key events before the focused control.
    bool GetKeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    TControl* GetActiveControl() const;
    void SetActiveControl(TControl* control);
    // Focuses the next (or previous) control in tab order after `current`,
    // skipping the controls inside it; answers whether one took the focus.
    bool SelectNext(TControl* current, bool forward);
    TMainMenu* GetMenu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    // The buttons Enter and Esc click (also set through TButton's Default
    // and Cancel).
    TButton* GetDefaultButton() const;
    TButton* GetCancelButton() const;

    void Show();
    void Hide();
    // Modal loop; answered by the test responder when one is installed.
    TModalResult ShowModal();
    bool IsModal() const { return modal_; }
    TModalResult GetModalResult() const { return modalResult_; }
    // On a modal form a non-zero result ends the modal loop.
    void SetModalResult(TModalResult result);
    // OnCloseQuery, then OnClose with caHide (caFree when FreeOnClose).
    void Close();
    // Frees the form once the message loop gets to it, outside any
    // synchronous exchange.
    void Release();
    bool IsReleased() const { return released_; }
    // Shown, neither released nor being freed: a closed window, one kept
    // hidden by its owner or one not shown yet is not open. Lookups of open
    // windows hand out only these.
    bool IsOpen() const;
    // Kept hidden on purpose by its owner once closed, to be shown again:
    // the one window the checks of windows left alive let live on hidden.
    void SetKeptHidden(bool kept) { keptHidden_ = kept; }
    bool IsKeptHidden() const { return keptHidden_; }
    virtual bool CloseQuery();
    bool IsActive() const;
    // The form and its controls rendered into a bitmap.
    TBitmap Snapshot();
    // The size the form has when one was set, else what its layout asks for
    // (the size Show gives it).
    TSize GetShowSize() const;
    // Where the window is on the screen with the window system's frame
    // (title bar and borders) around it; GetBoundsRect is the frame's
    // top-left and the client's size.
    TRect GetFrameBounds() const;
    bool HasSetSize() const;
    // The smallest size the form's layout allows (menu, tool bars, status
    // bar and the client's own minimum).
    TSize GetMinimumShowSize() const;
    // Moves the form without fixing its size.
    void MoveTo(int left, int top);

    // Window messages: SendMessage handles now, PostMessage when the loop
    // gets to it (dropped if the form is gone by then).
    std::intptr_t SendMessage(unsigned msg, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
    void PostMessage(unsigned msg, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
    virtual void MessageHandler(TMessage& message);
    // After the application's reading direction changed.
    virtual void BiDiModeChanged() {}
    // Runs first whenever the form is shown (Show or ShowModal).
    virtual void BeforeShow() {}

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    void AfterConstruction() override;
    void BeforeDestruction() override;
    detail::FormImpl* FormImpl() const;
    // Tool bars and the status bar go above and below the client area.
    void ChildAdded(TControl* child) override;

    // A control asked for the focus (SetFocus): it becomes the active control
    // and gets the focus when the window is really activated.
    void NoteFocusRequest(TControl* control);

    // Key plumbing used by the event layer: Enter/Esc, short cuts.
    bool HandleDialogKey(TKey key, TShiftState shift, TControl* target);

private:
    friend class TApplication;
    friend struct detail::FormImpl;
    friend class detail::FormWidget;
    void DoShow();
    void DoHide();
    void FocusPendingControl();
    bool CloseModal();
    TPosition position_ = TPosition::poDesigned;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    bool modal_ = false;
    bool released_ = false;
    bool keptHidden_ = false;
    bool placed_ = false;
    TModalResult modalResult_ = mrNone;
};

// A non-visual container of components (actions, message strings, image
// lists) shared by windows.
class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* owner);
    ~TDataModule() override;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    void AfterConstruction() override;
    void BeforeDestruction() override;
};

// A reusable group of controls placed on windows; translated under its class.
class TFrame : public TWinControl {
public:
    explicit TFrame(TComponent* owner);
};

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Milliseconds; 0 stops the timer.
    unsigned GetInterval() const { return interval_; }
    void SetInterval(unsigned interval);
    TNotifyEvent OnTimer;
    void Fire();

private:
    friend class TVirtualClock;
    void Restart();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    std::unique_ptr<detail::TimerImpl> impl_;
};

using TExceptionEvent = std::function<void(TObject* sender, const std::exception& e)>;
using THelpEvent = std::function<bool(unsigned command, std::intptr_t data, bool& callHelp)>;

// Timers run on a virtual clock in tests: time moves only by Advance.
class TVirtualClock {
public:
    static void Enable(bool enabled);
    static bool IsEnabled();
    // Milliseconds since the clock was enabled.
    static std::uint64_t Now();
    // Moves time on, firing every timer that falls due, in order.
    static void Advance(unsigned milliseconds);
};

class TApplication : public TComponent {
public:
    ~TApplication() override;
    // Frees every form and data module the application owns.
    void FreeComponents() { DestroyComponents(); }
    // Sets up the window system; Application() does it on first use with no
    // arguments.
    static void Initialize(int argc, char** argv);

    std::string GetTitle() const { return title_; }
    void SetTitle(const std::string& title);
    TForm* GetMainForm() const { return mainForm_; }
    // The first form made with CreateForm becomes the main form.
    template <class T, class... Args>
    T* CreateForm(Args&&... args) {
        T* form = Create<T>(this, std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<TForm, T>)
            if (!mainForm_) mainForm_ = form;
        return form;
    }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    // Shows the main form and runs the message loop until it closes.
    void Run();
    void Terminate();
    bool IsTerminated() const { return terminated_; }

    // Runs pending window messages once. Re-entrant: a synchronous exchange
    // calls it between socket reads; released forms wait until it is over.
    void ProcessMessages();
    // Running inside ProcessMessages (or a TExchangeScope).
    int ExchangeDepth() const { return exchangeDepth_; }
    // Frees released forms when no exchange is on the stack; runs idle work.
    void Idle();
    void UpdateActions();

    // Error box with DescribeException's text, or OnException (only logged while one is open).
    void HandleException(const std::exception& e);
    void ShowException(const std::exception& e);
    TExceptionEvent OnException;
    TNotifyEvent OnIdle;

    // Reading direction of every window.
    TBiDiMode GetBiDiMode() const { return bidiMode_; }
    void SetBiDiMode(TBiDiMode mode);
    // Left-to-right with right-to-left texts drawn right-aligned.
    bool GetLeftToRightSoft() const { return leftToRightSoft_; }
    void SetLeftToRightSoft(bool soft) { leftToRightSoft_ = soft; }
    bool UseRightToLeftReading() const;

    // Help: a context is mapped to our own help pages,
    // <help folder>/<help file name without extension>/<context>.html.
    std::string GetHelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& file) { helpFile_ = file; }
    std::string GetHelpFolder() const { return helpFolder_; }
    void SetHelpFolder(const std::string& folder) { helpFolder_ = folder; }
    std::string HelpPage(int context) const;
    bool HelpContext(int context);
    THelpEvent OnHelp;

    // The hint of what the mouse is over: a menu entry's hint, a control's
    // long hint (the part after "|", or the whole hint); empty over nothing
    // that has one. OnHint follows every change (a status bar showing it).
    std::string GetHint() const { return hint_; }
    void SetHint(const std::string& hint);
    TNotifyEvent OnHint;

    void Minimize();
    void Restore();
    void BringToFront();
    // Registered forms (all forms, in creation order, hidden and released
    // ones too); data modules.
    const std::vector<TForm*>& Forms() const { return forms_; }
    // The open forms (TForm::IsOpen), in creation order.
    std::vector<TForm*> OpenForms() const;
    const std::vector<TDataModule*>& DataModules() const { return dataModules_; }

    void RegisterForm(TForm* form);
    void UnregisterForm(TForm* form);
    void RegisterDataModule(TDataModule* module);
    void UnregisterDataModule(TDataModule* module);
    void FormActivated(TForm* form);
    void ScheduleRelease(TForm* form);
    void FreeReleased();
    void EnterExchange() { ++exchangeDepth_; }
    void LeaveExchange();

private:
    friend TApplication& Application();
    TApplication();
    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    int exchangeDepth_ = 0;
    bool inIdle_ = false;
    TBiDiMode bidiMode_ = TBiDiMode::bdLeftToRight;
    bool leftToRightSoft_ = false;
    std::string helpFile_;
    std::string helpFolder_ = "help";
    std::string hint_;
    std::vector<TForm*> forms_;
    std::vector<TDataModule*> dataModules_;
    std::vector<TForm*> released_;
    friend class TScreen;
    std::vector<TForm*> zorder_;   // front first
};

// The application object (made on first use).
TApplication& Application();

// Pumps the window messages once; called by synchronous exchanges between
// reads. Safe to call from inside a handler that an earlier pump ran.
void pumpMessages();

// Marks a synchronous exchange for its lifetime: forms released meanwhile
// are freed only after it.
class TExchangeScope {
public:
    TExchangeScope() { Application().EnterExchange(); }
    ~TExchangeScope() { Application().LeaveExchange(); }
    TExchangeScope(const TExchangeScope&) = delete;
    TExchangeScope& operator=(const TExchangeScope&) = delete;
};

class TScreen {
public:
    // Open (visible) forms, front first.
    int GetFormCount() const;
    TForm* GetForm(int index) const;
    std::vector<TForm*> GetForms() const;
    TForm* GetActiveForm() const;
    TControl* GetActiveControl() const;
    // crHourGlass while busy; restore with crDefault.
    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    int GetWidth() const;
    int GetHeight() const;
    TRect GetWorkArea() const;
    // The width of a vertical scroll bar in the current style.
    int GetVerticalScrollBarWidth() const;
    std::vector<std::string> GetFonts() const;
    // Another form came to the front (sender: that form).
    TNotifyEvent OnActiveFormChange;

private:
    TCursor cursor_ = TCursor::crDefault;
};

TScreen& Screen();

// Keeps the busy cursor for its lifetime.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor old_;
};

// The default message beep; GetBeepCount counts them (for tests).
void Beep();
int GetBeepCount();
// Clipboard text.
std::string GetClipboardText();
void SetClipboardText(const std::string& text);
// The clipboard offers its text as Unicode (UTF-8), not only as plain text
// of an unknown character set. Text the program puts there always does.
bool ClipboardOffersUnicodeText();
// Opens an address (http, https, mailto) or an existing file with the
// desktop's handler; anything else is refused. False when it failed.
bool ShellOpen(const std::string& target);
// Replaces the desktop's handler (tests record what would be opened); it gets
// the checked address ("https://...", "file:///...").
using TShellOpenHandler = std::function<bool(const std::string& url)>;
void SetShellOpenHandler(TShellOpenHandler handler);  // test hook

}  // namespace halvex::ui
