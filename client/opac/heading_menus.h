#pragma once
// The commands the heading windows (Browse, List of Headings) share: one
// action each in the window's action list, the pop-up menu of its list and
// buttons made of those actions after "What's This?", and the window's own
// main menu, merged into the main window's menu while the window lives
// (the window shows no menu bar of its own).

#include <functional>
#include <initializer_list>
#include <string>

namespace halvex {

namespace ui {
class TAction;
class TActionList;
class TForm;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

class THeadingMenus {
public:
    // Names the action list, the pop-up and the main menu prefix + "Actions",
    // "Popup" and "MainMenu"; update runs before an action is offered.
    THeadingMenus(ui::TForm& form, const std::string& prefix, std::function<void()> update);

    // shortCut as TextToShortCut reads it; nullptr for none.
    ui::TAction* AddAction(const char* name, const char* caption, std::function<void()> run,
                           const char* shortCut = nullptr);
    // "&What's This?": the help of the control the pop-up was opened on, else the window's.
    ui::TMenuItem* AddWhatsThis();
    // A pop-up entry running the action; a null action makes a separator.
    ui::TMenuItem* AddPopupItem(const char* name, ui::TAction* action);
    // A pop-up entry of its own (no action).
    ui::TMenuItem* AddPopupCommand(const char* name, const char* caption, std::function<void()> run);
    // A main-menu entry of the group index with an item per action (null: a separator).
    ui::TMenuItem* AddMenu(const char* name, const char* caption, int group,
                           std::initializer_list<ui::TAction*> actions);
    // Into the menu of the application's main form, when that is another
    // form with a menu.
    void MergeIntoMainWindow();

    ui::TActionList* Actions;
    ui::TPopupMenu* Popup;
    ui::TMainMenu* Menu;

private:
    ui::TForm& form_;
    std::function<void()> update_;
    int separators_ = 0;
};

}  // namespace halvex
