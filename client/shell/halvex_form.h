#pragma once
// The base window of the client. Every window, once built, takes the user's
// font (scaled to fit the screen, never below its design size), translates
// itself from the language table, binds to the current connection (server in
// the caption, server permissions on its controls) and, when it has the
// platform's default placement, cascades below the main window's strip.
// Translation runs again on every translate request (window message 2024,
// posted by the display-language switch).
//
// The hooks below are how the main window and the message layer reach a
// window: menu and output commands, server notices, broadcasts, language,
// location and connection changes.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/forms.h"

namespace halvex {

class TLanguageTable;
class TConnection;
class TXarMessage;
class TXarError;
class TXarPDU;
class TAPISearch;

namespace ui {
class TMenuItem;
}

// Output commands of the File menu.
constexpr int cmPrint = 30;
constexpr int cmSave = 31;
constexpr int cmEmail = 32;

// A non-visual component of a window that draws text of its own (a grid's
// cell kinds) and so takes the window's user font.
class IUserFontTarget {
public:
    virtual ~IUserFontTarget() = default;
    virtual void SetUserFont(const ui::TFont& font) = 0;
};

class THalvexForm : public ui::TForm {
public:
    explicit THalvexForm(ui::TComponent* owner);
    ~THalvexForm() override;

    // The language-table translation of (section, component, property); an
    // empty section means the window's base name. Empty when there is none.
    std::string GetText(const std::string& section, const std::string& component, const std::string& property);
    // The caption up to its first " -", then " - " and the server's
    // description when the window is bound to a connection.
    void UpdateCaption();

    // The connection the window works on (not owned; nullptr when unbound).
    TConnection* GetConnection() const { return Connection; }
    // Binds the window: caption, permissions (when ApplyPermissionsOnConnect),
    // ConnectionChanged, then the handler's window-connection event.
    void SetConnection(TConnection* connection);
    bool GetApplyPermissionsOnConnect() const { return ApplyPermissionsOnConnect; }
    void SetApplyPermissionsOnConnect(bool apply) { ApplyPermissionsOnConnect = apply; }

    // Permissions of the bound connection on this window's controls.
    void ApplyPermissions();
    // True when no permission view is available.
    bool IsPermitted(const ui::TComponent* component);
    // False without a connection.
    bool IsPermissionDenied(const std::string& name);
    // Never hides; a tab sheet gets its tab shown.
    void ShowControlIfPermitted(ui::TControl* control);
    void HideControl(ui::TControl* control);
    void ShowMenuItemIfPermitted(ui::TMenuItem* item);
    void HideMenuItem(ui::TMenuItem* item);

    // The design font height (absolute) taken before the user's font.
    int GetDesignFontHeight() const { return DesignFontHeight; }
    // value * |font height| / design height, rounded.
    int ScaleValue(int value) const;

    // A message-layer object for this window: an error goes to every open
    // window's APIErrorHandler, a PDU to HandleServerMessage, anything else
    // is reported in an error box. The object stays the caller's.
    void DispatchAPIMessage(halvex::TObject* sender, halvex::TObject& message);

    // Hooks, in the order the system declares them.
    // After the window was translated: refresh texts built at run time.
    virtual void LanguageChanged() {}
    // After the application's reading direction changed.
    void BiDiModeChanged() override {}
    // After SetConnection replaced the connection.
    virtual void ConnectionChanged() {}
    // After ApplyPermissions ran the permission applicator.
    virtual void PermissionsApplied() {}
    // After the user's login location changed on the server.
    virtual void LocationChanged() {}
    // A connection failed, was closed by the server or was destroyed. The
    // base version unbinds a window on that connection and releases it; a
    // window whose close query refuses (unsaved work) stays, unbound.
    virtual void APIErrorHandler(TXarError& notice);
    // A protocol message routed to this window.
    virtual void HandleServerMessage(TXarPDU& /*pdu*/) {}
    // A search this window ran (ExecuteAndNotify, UpdateAndNotify) has
    // finished.
    virtual void HandleSearchResult(TAPISearch& /*search*/) {}
    // Whether Print, Save and E-mail (cmPrint, cmSave, cmEmail) apply.
    virtual bool CanOutput() { return false; }
    virtual void DoOutput(int /*command*/) {}
    // A menu command of the range 600-699.
    virtual void HandleCommand(int /*tag*/) {}
    // A notice of BroadcastToForms: "<control number> <record type>"; flag
    // false announces a deletion, true a save.
    virtual void Broadcast(TConnection* /*connection*/, const std::string& /*notice*/, bool /*flag*/) {}
    // The user's font from the program INI file, scaled to fit the screen.
    virtual void ApplyUserFont();

    void MessageHandler(ui::TMessage& message) override;
    void AfterConstruction() override;
    // Showing a window first restores a minimized program.
    void BeforeShow() override;

protected:
    // Names the window base, or base_1, base_2 ... when the owner has a
    // component of that name already (several windows of one class).
    void SetUniqueName(const std::string& base);
    // Places default-positioned windows in the cascade under the main strip.
    void PlaceForm();

    TConnection* Connection = nullptr;
    TLanguageTable& LanguageTable;
    bool ApplyPermissionsOnConnect = true;
    int DesignFontHeight = 0;

private:
    void WMTranslate();
};

// Calls Broadcast on every open window derived from THalvexForm, front first.
void BroadcastToForms(TConnection* connection, const std::string& notice, bool flag);

// The unsolicited-notice handler the main window installs on connections: an
// error goes to every open window's APIErrorHandler (windows collected first,
// each still open when its turn comes); anything else is reported in an error
// box. The notice is freed afterwards.
void RouteAPINotice(TConnection* connection, std::unique_ptr<TXarMessage> notice);

// Where the main window's strip is, for the cascade (screen coordinates).
// The main window installs it; without one the application's main form is
// asked, and without that the strip is empty at (0, 0).
using TMainStripProvider = std::function<ui::TRect()>;
void SetMainStripProvider(TMainStripProvider provider);

// The cascade position shared by all windows (0, 0 at program start).
ui::TPoint GetCascadePosition();
void SetCascadePosition(ui::TPoint position);

// The font height a window takes: the user's height, unless the window
// scaled by it would not fit the screen; then the largest truncated height
// that fits, never below the design height. Heights are the system's
// (negative: character height); the design height is the window's own.
int FitUserFontHeight(int designHeight, int userHeight, int windowWidth, int windowHeight, int screenWidth,
                      int screenHeight);

}  // namespace halvex
