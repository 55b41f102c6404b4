#pragma once
// The OPAC's action module: the search commands of the tool bar and menus
// (the search window on a page), the connection commands, the registration
// office's letters, and the texts the OPAC windows read by name.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/shell/data_modules.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
}  // namespace ui

// Browse heading types: the code character and the message naming it.
extern const std::vector<std::pair<char, const char*>> OPACBrowseBibLvlNameMap;

class TOPACModule : public TMessageDataModule {
public:
    explicit TOPACModule(ui::TComponent* owner);

    // For every action: "ValidateUserActions" ones are enabled only outside
    // a guest session; Patron Barcode and Patron Name, while enabled, are
    // disabled and hidden under the patron-format flag (general parameter
    // 185), and shown again without it.
    void OPACActionListUpdate();
    // One action of the list, as the list's update handler gets them.
    static void OPACActionUpdate(ui::TAction& action, bool patronFormat);
    // The OPAC search window on the page of the search command tag.
    static void OpenSearchPage(int tag);
    ui::TAction* FindAction(const std::string& name) const;

    ui::TActionList* OPACActionList;
};

// The module's text Name (the language table's, else its own).
std::string GetOPACMessage(std::string_view name);

}  // namespace halvex
