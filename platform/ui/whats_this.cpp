/*
 * Resolves help contexts by walking up the parent chain and builds a menu entry on that lookup.
 * The context is worked out at the click, not when the entry is added, so later changes of
 * contexts count.
 */
#include "platform/ui/whats_this.h"

#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"

namespace halvex::ui {

int HelpContextOf(const TControl* control) {
    for (const TControl* c = control; c; c = c->GetParent())
        if (c->GetHelpContext() != 0) return c->GetHelpContext();
    return 0;
}

void SetHelpContexts(std::initializer_list<std::pair<TControl*, int>> contexts) {
    for (const auto& [control, context] : contexts)
        if (control) control->SetHelpContext(context);
}

TMenuItem* AddWhatsThisItem(TPopupMenu& popup, TComponent* owner, const std::string& name) {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption("&What's This?");
    // The popup is captured by address, so it must outlive the item's clicks. A popup component
    // that is no TControl casts to null, which gives 0 and no help.
    item->OnClick = [menu = &popup](TObject*) {
        const int context = HelpContextOf(dynamic_cast<TControl*>(menu->GetPopupComponent()));
        if (context != 0) Application().HelpContext(context);
    };
    popup.GetItems()->Add(item);
    return item;
}

}  // namespace halvex::ui
