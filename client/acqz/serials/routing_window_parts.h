#pragma once
// What the routing windows share: their legacy texts with the English
// fallback, numbers read from texts, their buttons, and the one open
// window of a class that openers reuse.

#include <cstdint>
#include <functional>
#include <string>

#include "client/protocol/connection/connection.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
class TMARCRec;
}

namespace halvex::routing_parts {

// The stored text of the unit's key, else english.
std::string UnitText(const char* unit, const std::string& key, const char* english);
// fallback for a text that is no whole number.
int32_t NumberOr(const std::string& text, int32_t fallback);
// The holdings record shown in the View Holdings Record window: its
// control number searched under its record type's use attribute.
void ShowHoldingsRecordOf(TConnection& connection, const TMARCRec& holdings);
ui::TButton* NewButton(ui::TComponent* owner, ui::TWinControl* parent, const char* name, const char* caption,
                       int help, std::function<void()> click);

// The open window of the class (or a new one owned by the application),
// bound to the connection.
template <class TWindow>
TWindow* OpenOrNew(TConnection* connection)
{
    TWindow* window = nullptr;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* open = dynamic_cast<TWindow*>(form); open && !open->IsReleased()) {
            window = open;
            break;
        }
    if (!window) window = new TWindow(&ui::Application());
    if (window->GetConnection() != connection) window->SetConnection(connection);
    return window;
}

}  // namespace halvex::routing_parts
