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

// The commands both windows have, and their actions (names "NextSearchAction"
// and so on, with the short cuts Ctrl+Tab, Shift+Ctrl+Tab, Ctrl+C and Ctrl+V).
struct THeadingCommands {
    std::function<void()> NextSearch, PreviousSearch, NewSearch, CopyHeading, MergeHeading, ViewAuthority,
        AddAuthority, ReplaceHeading;
};
struct THeadingActions {
    ui::TAction* NextSearch;
    ui::TAction* PreviousSearch;
    ui::TAction* NewSearch;
    ui::TAction* CopyHeading;
    ui::TAction* MergeHeading;
    ui::TAction* ViewAuthority;
    ui::TAction* AddAuthority;
    ui::TAction* ReplaceHeading;
};
class THeadingMenus {
public:
    // Names the action list, the pop-up and the main menu prefix + "Actions",
    // "Popup" and "MainMenu"; update runs before an action is offered.
    THeadingMenus(ui::TForm& form, const std::string& prefix, std::function<void()> update);

    // shortCut as TextToShortCut reads it; nullptr for none.
    ui::TAction* AddAction(const char* name, const char* caption, std::function<void()> run,
                           const char* shortCut = nullptr);
    THeadingActions AddHeadingActions(const THeadingCommands& commands);
    // Their pop-up entries, in this order: Copy Heading, Merge Heading, a
    // separator, View Authority, Add Authority to Editor, Replace Heading in Editor.
    void AddHeadingItems(const THeadingActions& actions, ui::TMenuItem*& copyHeading, ui::TMenuItem*& mergeHeading,
                         ui::TMenuItem*& viewAuthority, ui::TMenuItem*& addAuthority, ui::TMenuItem*& replaceHeading);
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
