/*
 * Builds the actions, pop-up menu and main menu of a heading window. The constructor makes the
 * three containers, AddAction fills the action list, and the menu functions then make items that
 * point at those actions, so one action can serve both menus. Every component is created with the
 * form as its owner, and nothing is deleted here. Items appear in the order in which the functions
 * are called.
 */
#include "client/opac/headings/heading_menus.h"

#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"

namespace halvex {

THeadingMenus::THeadingMenus(ui::TForm& form, const std::string& prefix, std::function<void()> update)
    : form_(form), update_(std::move(update))
{
    Actions = new ui::TActionList(&form);
    Actions->SetName(prefix + "Actions");
    Popup = new ui::TPopupMenu(&form);
    Popup->SetName(prefix + "Popup");
    Menu = new ui::TMainMenu(&form);
    Menu->SetName(prefix + "MainMenu");
}

ui::TAction* THeadingMenus::AddAction(const char* name, const char* caption, std::function<void()> run,
                                      const char* shortCut)
{
    auto* action = new ui::TAction(&form_);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetActionList(Actions);
    if (shortCut) action->SetShortCut(ui::TextToShortCut(shortCut));
    // The action keeps its own copies of run and update, so it does not refer back to this object.
    // An empty update is tolerated, but run is called untested and must be set.
    action->OnExecute = [run = std::move(run)](ui::TObject*) { run(); };
    action->OnUpdate = [update = update_](ui::TObject*) {
        if (update) update();
    };
    return action;
}

// The action names are fixed and carry no prefix, so a second call for the same form would repeat
// them.
THeadingActions THeadingMenus::AddHeadingActions(const THeadingCommands& c)
{
    THeadingActions a{};
    a.NextSearch = AddAction("NextSearchAction", "Next Search", c.NextSearch, "Ctrl+Tab");
    a.PreviousSearch = AddAction("PreviousSearchAction", "Previous Search", c.PreviousSearch, "Ctrl+Shift+Tab");
    a.NewSearch = AddAction("NewSearchAction", "New Search", c.NewSearch);
    a.CopyHeading = AddAction("CopyHeadingAction", "Copy Heading", c.CopyHeading, "Ctrl+C");
    a.MergeHeading = AddAction("MergeHeadingAction", "Merge Heading", c.MergeHeading, "Ctrl+V");
    a.ViewAuthority = AddAction("ViewAuthorityAction", "View Authority", c.ViewAuthority);
    a.AddAuthority = AddAction("AddAuthorityAction", "Add Authority to Editor", c.AddAuthority);
    a.ReplaceHeading = AddAction("ReplaceHeadingAction", "Replace Heading in Editor", c.ReplaceHeading);
    return a;
}

void THeadingMenus::AddHeadingItems(const THeadingActions& actions, ui::TMenuItem*& copyHeading,
                                    ui::TMenuItem*& mergeHeading, ui::TMenuItem*& viewAuthority,
                                    ui::TMenuItem*& addAuthority, ui::TMenuItem*& replaceHeading)
{
    copyHeading = AddPopupItem("CopyHeadingItem", actions.CopyHeading);
    mergeHeading = AddPopupItem("MergeHeadingItem", actions.MergeHeading);
    // The null action makes this a separator. The empty name is ignored, as separators get a
    // numbered one.
    AddPopupItem("", nullptr);
    viewAuthority = AddPopupItem("ViewAuthorityItem", actions.ViewAuthority);
    addAuthority = AddPopupItem("AddAuthorityItem", actions.AddAuthority);
    replaceHeading = AddPopupItem("ReplaceHeadingItem", actions.ReplaceHeading);
}

ui::TMenuItem* THeadingMenus::AddWhatsThis()
{
    auto* item = new ui::TMenuItem(&form_);
    item->SetName("WhatsThisItem");
    item->SetCaption("&What's This?");
    // Unlike the actions, this handler holds this, so the object must live as long as the item can
    // be clicked.
    item->OnClick = [this](ui::TObject*) {
        auto* control = dynamic_cast<ui::TControl*>(Popup->GetPopupComponent());
        // A control's own help context wins unless it is 0. The cast gives null when the pop-up
        // has no component or one that is not a control, and then the form's context is used. If
        // that is 0 as well, no help is opened.
        const int context =
            control && control->GetHelpContext() ? control->GetHelpContext() : form_.GetHelpContext();
        if (context != 0) ui::Application().HelpContext(context);
    };
    Popup->GetItems()->Add(item);
    return item;
}

ui::TMenuItem* THeadingMenus::AddPopupItem(const char* name, ui::TAction* action)
{
    auto* item = new ui::TMenuItem(&form_);
    if (action) {
        item->SetName(name);
        item->SetAction(action);
    } else {
        // The counter is shared with AddMenu and raised before use, so separators are named N1, N2
        // and so on without repeats across both menus of the form.
        item->SetName("N" + std::to_string(++separators_));
        item->SetCaption("-");
    }
    Popup->GetItems()->Add(item);
    return item;
}

ui::TMenuItem* THeadingMenus::AddPopupCommand(const char* name, const char* caption, std::function<void()> run)
{
    auto* item = new ui::TMenuItem(&form_);
    item->SetName(name);
    item->SetCaption(caption);
    // With no action behind it, this entry has no OnUpdate. Whoever needs it enabled or disabled
    // must do so through the returned item.
    item->OnClick = [run = std::move(run)](ui::TObject*) { run(); };
    Popup->GetItems()->Add(item);
    return item;
}

ui::TMenuItem* THeadingMenus::AddMenu(const char* name, const char* caption, int group,
                                      std::initializer_list<ui::TAction*> actions)
{
    auto* entry = new ui::TMenuItem(&form_);
    entry->SetName(name);
    entry->SetCaption(caption);
    entry->SetGroupIndex(group);
    Menu->GetItems()->Add(entry);
    for (ui::TAction* action : actions) {
        auto* item = new ui::TMenuItem(&form_);
        if (action) {
            // The menu's name goes in front, so "View" with "CopyHeadingAction" gives
            // "ViewCopyHeadingAction". The same action can thus stand in several menus without two
            // items sharing a name.
            item->SetName(std::string(name) + action->GetName());
            item->SetAction(action);
        } else {
            item->SetName("N" + std::to_string(++separators_));
            item->SetCaption("-");
        }
        entry->Add(item);
    }
    return entry;
}

void THeadingMenus::MergeIntoMainWindow()
{
    ui::TForm* main = ui::Application().GetMainForm();
    // The comparison with form_ keeps the menu from being merged into its own window when that
    // window is the main form. Without a main form, or one with a menu, nothing happens.
    if (main && main != &form_ && main->GetMenu()) main->GetMenu()->Merge(Menu);
}

}  // namespace halvex
