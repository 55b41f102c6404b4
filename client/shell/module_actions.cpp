/*
 * Small helpers for modules that build actions, look up texts and need the current connection;
 * nothing here keeps state of its own.
 */
#include "client/shell/module_actions.h"

#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "utilities/message_lookup.h"

namespace halvex {

ui::TAction* AddModuleAction(ui::TActionList* list, const std::string& name, const std::string& caption,
                             const std::string& hint, std::function<void()> execute)
{
    // The list's owner also owns the action.
    auto* action = new ui::TAction(list->GetOwner());
    action->SetName(name);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetActionList(list);
    // Calling an empty std::function throws, so the handler is set only when there is one.
    if (execute) action->OnExecute = [execute = std::move(execute)](TObject*) { execute(); };
    return action;
}

std::string LegacyText(const std::string& unit, const std::string& key, const std::string& defaultText)
{
    const std::string text = GetUnitMessage(unit, key);
    // A lookup that gives back the key, bare or in its unit form, counts as not found, like an
    // empty text.
    return text.empty() || text == key || text == GetUnitMessageKey(unit, key) ? defaultText : text;
}

TConnection* CurrentModuleConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

void ShowNoConnection()
{
    ui::MessageDlg(LegacyText("OPACCmd", "NoConnection", "You must open a connection first"), ui::TMsgDlgType::mtError,
                   ui::mbOK);
}

}  // namespace halvex
