#pragma once
// Actions and action lists. Menu items, buttons and tool buttons linked to
// an action show its caption, hint, enabled, visible and checked state and
// run its OnExecute. OnUpdate runs at idle and before a menu shows.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/component.h"

namespace halvex::ui {

class TActionList;
class TImageList;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* owner);
    ~TBasicAction() override;
    // Runs OnExecute (or the list's OnExecute when that one handles it);
    // false when nothing ran.
    virtual bool Execute();
    // Runs OnUpdate (or the list's); false when nothing ran.
    virtual bool Update();
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    // Clients follow the action's state.
    void RegisterClient(TComponent* client, std::function<void()> changed);
    void UnregisterClient(TComponent* client);
    // Moves client's action slot from its old action to action, with the
    // free notifications both ways, and syncs the client at once.
    static void Link(TComponent* client, TBasicAction*& slot, TBasicAction* action, std::function<void()> changed);

protected:
    void Changed();

private:
    struct Client {
        TComponent* component;
        std::function<void()> changed;
    };
    std::vector<Client> clients_;
};

class TAction : public TBasicAction {
public:
    explicit TAction(TComponent* owner);
    ~TAction() override;
    std::string GetCaption() const { return caption_; }
    void SetCaption(const std::string& caption);
    std::string GetHint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool GetVisible() const { return visible_; }
    void SetVisible(bool visible);
    bool GetChecked() const { return checked_; }
    void SetChecked(bool checked);
    TShortCut GetShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    int GetImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    std::string GetCategory() const { return category_; }
    void SetCategory(const std::string& category) { category_ = category; }
    TActionList* GetActionList() const { return list_; }
    void SetActionList(TActionList* list);
    // A disabled or hidden action does not execute.
    bool Execute() override;
    bool Update() override;

private:
    std::string caption_;
    std::string hint_;
    std::string category_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    TShortCut shortCut_ = 0;
    int imageIndex_ = -1;
    int helpContext_ = 0;
    TActionList* list_ = nullptr;
    friend class TActionList;
};

using TActionEvent = std::function<void(TBasicAction* action, bool& handled)>;

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* owner);
    ~TActionList() override;
    int GetActionCount() const { return int(actions_.size()); }
    TAction* GetAction(int index) const;
    TImageList* GetImages() const { return images_; }
    void SetImages(TImageList* images) { images_ = images; }
    // Runs OnUpdate of every action (idle processing).
    void UpdateActions();
    // The action with this short cut, enabled and visible; nullptr when none.
    TAction* FindShortCut(TShortCut shortCut) const;
    TActionEvent OnExecute;
    TActionEvent OnUpdate;

private:
    friend class TAction;
    std::vector<TAction*> actions_;
    TImageList* images_ = nullptr;
};

}  // namespace halvex::ui
