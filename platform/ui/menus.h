#pragma once
// Main menus and pop-up menus. Items carry a tag (the command number), a
// short cut, a check mark and an optional action; a caption "-" is a
// separator. A pop-up menu knows the component it was opened on.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/component.h"

namespace halvex::ui {

namespace detail { struct MenuItemImpl; struct MenuImpl; }

class TBasicAction;
class TImageList;
class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    std::string GetCaption() const;
    void SetCaption(const std::string& caption);
    bool IsLine() const { return GetCaption() == "-"; }
    std::string GetHint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool GetEnabled() const;
    void SetEnabled(bool enabled);
    bool GetVisible() const;
    void SetVisible(bool visible);
    bool GetChecked() const;
    void SetChecked(bool checked);
    // Checked radio items of one group index exclude each other.
    bool GetRadioItem() const { return radioItem_; }
    void SetRadioItem(bool radio);
    int GetGroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    bool GetDefault() const;
    void SetDefault(bool value);
    TShortCut GetShortCut() const;
    void SetShortCut(TShortCut shortCut);
    int GetImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    TBasicAction* GetAction() const { return action_; }
    void SetAction(TBasicAction* action);
    int GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // Sub-items. Add takes an item made with this item's owner (or any owner)
    // and shows it under this one.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int GetCount() const { return int(items_.size()); }
    TMenuItem* GetItem(int index) const;
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* GetParent() const { return parent_; }
    TMenu* GetMenu() const;
    TMenuItem* Find(const std::string& caption) const;   // without "&"
    // Convenience: makes an item owned by this item's owner and adds it.
    TMenuItem* AddItem(const std::string& caption, std::intptr_t tag = 0,
                       TShortCut shortCut = 0);

    // OnClick when assigned, else the action. Submenu items run it when
    // their submenu is about to open.
    virtual void Click();
    TNotifyEvent OnClick;

    detail::MenuItemImpl* Impl() const { return impl_.get(); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TMenu;
    friend struct detail::MenuItemImpl;
    void SyncFromAction();
    std::unique_ptr<detail::MenuItemImpl> impl_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;
    std::string hint_;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    int imageIndex_ = -1;
    int helpContext_ = 0;
    TBasicAction* action_ = nullptr;
};

class TMenu : public TComponent {
public:
    ~TMenu() override;
    // The invisible root whose sub-items are the menu's entries.
    TMenuItem* GetItems() const { return root_; }
    TImageList* GetImages() const { return images_; }
    void SetImages(TImageList* images) { images_ = images; }
    // The enabled, visible item with this short cut anywhere in the menu
    // (a main menu's merged menus included).
    TMenuItem* FindShortCut(TShortCut shortCut) const;
    // Finds an item by its name anywhere in the menu.
    TMenuItem* FindItemByName(const std::string& name) const;

protected:
    explicit TMenu(TComponent* owner);

private:
    TMenuItem* root_;
    TImageList* images_ = nullptr;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    // Shows another form's menu in this one: each of its top entries takes
    // the place of this menu's entries of the same group index while it is
    // merged, the others stand in group-index order (after the entries of
    // their group index). Merging twice does nothing; Unmerge (or freeing
    // the other menu) puts this menu back.
    void Merge(TMainMenu* menu);
    void Unmerge(TMainMenu* menu);
    bool IsMerged(const TMainMenu* menu) const;
    // The top entries as the menu bar shows them, merged ones included.
    std::vector<TMenuItem*> GetShownItems() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TMenuItem;
    friend class TMenu;
    void RefillBar();
    std::vector<TMainMenu*> merged_;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);
    // The component the menu was last opened on.
    TComponent* GetPopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* component) {
        if (popupComponent_) RemoveFreeNotification(popupComponent_);
        popupComponent_ = component;
        if (component) FreeNotification(component);
    }
    bool GetAutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }
    // Runs OnPopup and the items' action updates, then shows the menu at
    // screen coordinates (under the test responder: asks it which item to
    // click). Returns the item clicked, nullptr when none.
    TMenuItem* Popup(int x, int y);
    // The preparation Popup does before showing (OnPopup, action updates).
    void Prepare();
    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* popupComponent_ = nullptr;
    bool autoPopup_ = true;
};

// Runs the action updates of the items of one menu level (before it shows).
void UpdateMenuActions(TMenuItem* parent);
// "&File" -> "File".
std::string StripHotkey(const std::string& caption);

}  // namespace halvex::ui
