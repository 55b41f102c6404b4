/*
 * Readies a window once its subclass constructor has run, then keeps its texts, server suffix and
 * permissions in step with the language and the connection. AfterConstruction drives the setup:
 * user font, translate message, binding through SetConnection, place in the cascade. Connection
 * errors enter through DispatchAPIMessage or RouteAPINotice and go to the open windows, where
 * those bound to the failed connection let go of it and close if their close query agrees. All
 * windows share one cascade position and one strip provider.
 */
#include "client/shell/halvex_form.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/permissions/permission_applicator.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "utilities/language/form_translator.h"
#include "utilities/language/language_table.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/font_manager.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

// The system's caption height plus its sizing frame: one cascade step.
constexpr int kCascadeStep = 22 + 4;

ui::TPoint& Cascade() {
    static ui::TPoint cascade;
    return cascade;
}

TMainStripProvider& MainStrip() {
    static TMainStripProvider provider;
    return provider;
}

// a * b / c rounded half away from zero, as the platform's MulDiv; -1 for c 0.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t p = std::int64_t(a) * b;
    std::int64_t q = c;
    bool negative = (p < 0) != (q < 0);
    p = std::llabs(p);
    q = std::llabs(q);
    // Half the divisor is added to the absolute value, since integer division truncates: 7 * 1 / 2
    // gives (7 + 1) / 2 = 4, and -7 gives -4.
    std::int64_t r = (p + q / 2) / q;
    return int(negative ? -r : r);
}

ui::TRect StripRect(const ui::TForm* self) {
    if (MainStrip()) return MainStrip()();
    if (ui::TForm* main = ui::Application().GetMainForm(); main && main != self)
        return main->GetFrameBounds();
    return {};
}

// The list is a snapshot of plain pointers. A form in it may be gone by the time a caller reaches
// it, so both loops over it test IsFormOpen right before the call.
std::vector<THalvexForm*> CollectHalvexForms() {
    std::vector<THalvexForm*> forms;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* h = dynamic_cast<THalvexForm*>(form)) forms.push_back(h);
    return forms;
}

// Collected first: receivers release themselves, and the main window's
// receiver destroys the connection, which sends a nested destroy notice.
void DeliverError(TXarError& error) {
    for (THalvexForm* form : CollectHalvexForms())
        if (IsFormOpen(form)) form->APIErrorHandler(error);
}

const char* const kRestartAdvice = "It is recommended that you shut down all connections and restart the client.";

}  // namespace

// A window too big at the user's height gets what its tighter side allows, with the sign of the
// design height. Design -11, user -16, 900 x 300 on 1024 x 768: 900 * 16 / 11 = 1309 is too wide;
// the width allows -11 * 1024 / 900 = -12, the height -28, so -12 is taken.
int FitUserFontHeight(int designHeight, int userHeight, int windowWidth, int windowHeight, int screenWidth,
                      int screenHeight) {
    int d = std::abs(designHeight);
    if (d == 0) return userHeight;
    int user = std::abs(userHeight);
    bool tooTall = MulDiv(windowHeight, user, d) > screenHeight;
    bool tooWide = MulDiv(windowWidth, user, d) > screenWidth;
    if (!tooTall && !tooWide) return userHeight;
    // Truncation keeps the height on the small side. A side of zero or less offers no ratio and
    // falls back to the design height.
    int hw = windowWidth > 0 ? int(std::int64_t(designHeight) * screenWidth / windowWidth) : designHeight;
    int hh = windowHeight > 0 ? int(std::int64_t(designHeight) * screenHeight / windowHeight) : designHeight;
    int height = std::abs(hw) > std::abs(hh) ? hh : hw;
    // A window 1200 wide on a 1024 screen gives -11 * 1024 / 1200 = -9, which goes back to -11; it
    // may then overhang the screen.
    if (std::abs(height) < d) height = designHeight;
    return height;
}

void SetMainStripProvider(TMainStripProvider provider) { MainStrip() = std::move(provider); }

ui::TPoint GetCascadePosition() { return Cascade(); }

void SetCascadePosition(ui::TPoint position) { Cascade() = position; }

// The qualifier is needed: inside the class the plain name finds the member, not the function that
// returns the table.
THalvexForm::THalvexForm(ui::TComponent* owner) : TForm(owner), LanguageTable(halvex::LanguageTable()) {}

THalvexForm::~THalvexForm() = default;

void THalvexForm::AfterConstruction() {
    // The subclass has built its controls by now. Font, translation,
    // connection and place come before the creation handler, so that it sees
    // the finished window.
    DesignFontHeight = std::abs(GetFont().Height);
    ApplyUserFont();
    SendMessage(ui::WM_HALVEX_TRANSLATE, 0, 0);
    if (TConnectionHandler* handler = GetConnectionHandler()) SetConnection(handler->GetCurrentConnection());
    PlaceForm();
    TForm::AfterConstruction();
}

void THalvexForm::MessageHandler(ui::TMessage& message) {
    if (message.Msg == ui::WM_HALVEX_TRANSLATE) {
        WMTranslate();
        return;
    }
    TForm::MessageHandler(message);
}

// The translator may set the caption afresh and lose the server's suffix, so UpdateCaption follows
// it. LanguageChanged comes last, when the hook can build on translated texts.
void THalvexForm::WMTranslate() {
    TFormTranslator(this).Translate();
    UpdateCaption();
    LanguageChanged();
}

void THalvexForm::UpdateCaption() {
    std::string caption = GetCaption();
    // "Patron Information - Main Library" is cut at 18, which makes repeated calls harmless to the
    // name. A caption with " -" of its own loses that tail as well, bound or not.
    size_t cut = caption.find(" -");
    if (cut != std::string::npos) caption.resize(cut);
    if (Connection) caption += " - " + Connection->GetInfo();
    SetCaption(caption);
}

std::string THalvexForm::GetText(const std::string& section, const std::string& component,
                                 const std::string& property) {
    std::string name = section.empty() ? GetComponentBaseName(GetName()) : section;
    return LanguageTable.GetTranslation(name, component, property, std::string());
}

void THalvexForm::ApplyUserFont() {
    TIniFileFontManager fonts(TSingleton<THalvexIniFile>::Instance().GetIniFile());
    ui::TFont design = GetFont();
    int designHeight = design.Height != 0 ? design.Height : -DesignFontHeight;
    // Taken before the font changes, since the layout may follow the font at once.
    ui::TSize size = GetShowSize();

    ui::TFont font = design;
    font.Name = fonts.GetFontName();
    font.Size = fonts.GetFontSize();
    font.Style.Bold = fonts.GetFontBold();
    SetFont(font);
    int userHeight = GetFont().Height;

    int height = FitUserFontHeight(designHeight, userHeight, size.cx, size.cy, ui::Screen().GetWidth(),
                                   ui::Screen().GetHeight());
    if (height != userHeight) {
        font.Size = 0;
        font.Height = height;
        SetFont(font);
    }
    font = GetFont();
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* target = dynamic_cast<IUserFontTarget*>(GetComponent(i))) target->SetUserFont(font);

    // Layouts follow the font by themselves; a size the design fixed is
    // scaled with it.
    int d = std::abs(designHeight);
    // A fixed 300 x 200 window going from height 11 to 13 becomes 355 x 236.
    int now = std::abs(font.Height);
    if (d != 0 && now != d && HasSetSize())
        SetBounds(GetLeft(), GetTop(), MulDiv(size.cx, now, d), MulDiv(size.cy, now, d));
}

void THalvexForm::SetUniqueName(const std::string& base) {
    ui::TComponent* owner = GetOwner();
    std::string name = base;
    // A component found under the name blocks it unless it is this window itself. With PlainForm
    // taken, n = 1 gives PlainForm_1, and so on until a name is free.
    for (int n = 1; owner && owner->FindComponent(name) && owner->FindComponent(name) != this; ++n)
        name = base + "_" + std::to_string(n);
    SetName(name);
}

int THalvexForm::ScaleValue(int value) const {
    // Zero until AfterConstruction has run, so a subclass constructor gets its values back
    // unscaled.
    if (DesignFontHeight == 0) return value;
    return MulDiv(value, std::abs(GetFont().Height), DesignFontHeight);
}

void THalvexForm::PlaceForm() {
    ui::TPosition position = GetPosition();
    if (position != ui::TPosition::poDefault && position != ui::TPosition::poDefaultPosOnly) return;
    ui::TSize size = GetShowSize();
    int screenWidth = ui::Screen().GetWidth();
    int screenHeight = ui::Screen().GetHeight();
    ui::TPoint& cascade = Cascade();
    int left;
    int top;
    // A Y of 0 stands for a cascade not yet started and sends the window under the strip. A window
    // that just reaches the screen edge still fits.
    if (screenWidth >= cascade.X + size.cx && screenHeight >= cascade.Y + size.cy && cascade.Y != 0) {
        left = cascade.X;
        top = cascade.Y;
    } else {
        ui::TRect strip = StripRect(this);
        left = screenWidth < strip.Left + size.cx ? 0 : strip.Left;
        top = strip.Bottom;
    }
    MoveTo(left, top);
    // Kept for the next window: one placed at (0, 60) leaves (26, 86).
    cascade.X = left + kCascadeStep;
    cascade.Y = top + kCascadeStep;
}

void THalvexForm::SetConnection(TConnection* connection) {
    // Rebinding to the same connection runs no hook and sends no event.
    if (connection == Connection) return;
    // Set first, because the caption and the permissions below are worked out from it.
    Connection = connection;
    UpdateCaption();
    if (ApplyPermissionsOnConnect) ApplyPermissions();
    ConnectionChanged();
    if (TConnectionHandler* handler = GetConnectionHandler()) handler->NotifyWindowConnectionChanged();
}

void THalvexForm::ApplyPermissions() {
    if (!Connection) return;
    TPermissionApplicator(Connection, this).Apply();
    PermissionsApplied();
}

bool THalvexForm::IsPermitted(const ui::TComponent* component) {
    return TPermissionApplicator(Connection, this).IsVisible(component);
}

bool THalvexForm::IsPermissionDenied(const std::string& name) {
    return Connection && Connection->PermissionDenied(name);
}

void THalvexForm::ShowControlIfPermitted(ui::TControl* control) {
    if (!control || !IsPermitted(control)) return;
    if (auto* sheet = dynamic_cast<ui::TTabSheet*>(control)) sheet->SetTabVisible(true);
    else control->SetVisible(true);
}

void THalvexForm::HideControl(ui::TControl* control) {
    if (!control) return;
    if (auto* sheet = dynamic_cast<ui::TTabSheet*>(control)) sheet->SetTabVisible(false);
    else control->SetVisible(false);
}

void THalvexForm::ShowMenuItemIfPermitted(ui::TMenuItem* item) {
    if (item && IsPermitted(item)) item->SetVisible(true);
}

void THalvexForm::HideMenuItem(ui::TMenuItem* item) {
    if (item) item->SetVisible(false);
}

void THalvexForm::BeforeShow() {
    // Showing any window brings a minimized program back.
    ui::Application().Restore();
}

void THalvexForm::APIErrorHandler(TXarError& notice) {
    // A window bound elsewhere ignores the notice, and so does one already unbound, which ends a
    // nested notice for the same connection here.
    if (!Connection || notice.GetConnection() != static_cast<halvex::TObject*>(Connection)) return;
    // Unbound before the query, so that a window that stays no longer points to the lost
    // connection.
    SetConnection(nullptr);
    // A window with unsaved work asks first (its close query offers to save)
    // and stays, unbound, when the user keeps it.
    if (!CloseQuery()) return;
    Hide();
    // Release puts the deletion off until events are processed, so the object outlives this call.
    Release();
}

void THalvexForm::DispatchAPIMessage(halvex::TObject* /*sender*/, halvex::TObject& message) {
    if (auto* error = dynamic_cast<TXarError*>(&message)) {
        DeliverError(*error);
    } else if (auto* pdu = dynamic_cast<TXarPDU*>(&message)) {
        HandleServerMessage(*pdu);
    } else if (auto* search = dynamic_cast<TAPISearch*>(&message)) {
        HandleSearchResult(*search);
    } else {
        ui::MessageDlg("API message " + message.ClassName() + " is of unknown type.  " + kRestartAdvice,
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void BroadcastToForms(TConnection* connection, const std::string& notice, bool flag) {
    for (THalvexForm* form : CollectHalvexForms())
        if (IsFormOpen(form)) form->Broadcast(connection, notice, flag);
}

// Owns the notice until it returns, so a handler must not keep the reference. A PDU or a search
// result has no target window here and ends in the box.
void RouteAPINotice(TConnection* /*connection*/, std::unique_ptr<TXarMessage> notice) {
    if (!notice) return;
    if (auto* error = dynamic_cast<TXarError*>(notice.get())) {
        DeliverError(*error);
    } else {
        ui::MessageDlg("API message " + notice->ClassName() + " has no recipient.  " + kRestartAdvice,
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

}  // namespace halvex
