/*
 * Carries state changes from actions to the components linked to them, and sends execute and
 * update requests to handlers. A setter that changes a value calls Changed, which runs the
 * callback of each registered client. Execute and Update offer the request to the action's list
 * first and fall back on the action's own handler. A list and its actions point at each other
 * without owning, so each destructor undoes the link.
 */
#include "platform/ui/actions.h"

#include <algorithm>

namespace halvex::ui {

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

TBasicAction::~TBasicAction() = default;

bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterClient(TComponent* client, std::function<void()> changed) {
    // Dropping an earlier entry keeps one per component, so registering again replaces the
    // callback.
    UnregisterClient(client);
    clients_.push_back(Client{client, std::move(changed)});
}

void TBasicAction::Link(TComponent* client, TBasicAction*& slot, TBasicAction* action,
                       std::function<void()> changed) {
    if (action == slot) return;
    if (slot) {
        slot->UnregisterClient(client);
        client->RemoveFreeNotification(slot);
    }
    // The slot is set before changed runs, so a callback that reads it sees the new action. With a
    // null action the callback does not run.
    slot = action;
    if (slot) {
        client->FreeNotification(slot);
        slot->RegisterClient(client, changed);
        changed();
    }
}

void TBasicAction::UnregisterClient(TComponent* client) {
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [client](const Client& c) { return c.component == client; }),
                   clients_.end());
}

void TBasicAction::Changed() {
    // A callback may register or unregister clients, so the loop walks a copy and checks the live
    // list before each call. If A's callback unregisters B, B is skipped.
    auto clients = clients_;
    for (auto& c : clients) {
        bool still = std::any_of(clients_.begin(), clients_.end(),
                                 [&](const Client& k) { return k.component == c.component; });
        if (still && c.changed) c.changed();
    }
}

TAction::TAction(TComponent* owner) : TBasicAction(owner) {
    if (auto* list = dynamic_cast<TActionList*>(owner)) SetActionList(list);
}

TAction::~TAction() { SetActionList(nullptr); }

void TAction::SetCaption(const std::string& caption) {
    // An equal value stops here, which also ends the recursion when a client's callback writes the
    // same value back.
    if (caption == caption_) return;
    caption_ = caption;
    Changed();
}

void TAction::SetHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    Changed();
}

void TAction::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed();
}

void TAction::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

void TAction::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed();
}

void TAction::SetShortCut(TShortCut shortCut) {
    if (shortCut == shortCut_) return;
    shortCut_ = shortCut;
    Changed();
}

void TAction::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    Changed();
}

void TAction::SetActionList(TActionList* list) {
    if (list == list_) return;
    if (list_) {
        auto& actions = list_->actions_;
        actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
    }
    list_ = list;
    if (list_) list_->actions_.push_back(this);
}

bool TAction::Execute() {
    if (!enabled_ || !visible_) return false;
    if (list_ && list_->OnExecute) {
        bool handled = false;
        list_->OnExecute(this, handled);
        // A list handler that leaves handled false lets the action's own OnExecute run as well.
        if (handled) return true;
    }
    return TBasicAction::Execute();
}

// Unlike Execute, this runs for disabled and hidden actions too, so a handler can turn them on
// again.
bool TAction::Update() {
    if (list_ && list_->OnUpdate) {
        bool handled = false;
        list_->OnUpdate(this, handled);
        if (handled) return true;
    }
    return TBasicAction::Update();
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) {}

TActionList::~TActionList() {
    // An action destroyed after its list then finds a null list_ and does not reach into the gone
    // vector.
    for (TAction* a : actions_) a->list_ = nullptr;
    actions_.clear();
}

TAction* TActionList::GetAction(int index) const {
    if (index < 0 || index >= int(actions_.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return actions_[size_t(index)];
}

void TActionList::UpdateActions() {
    // Handlers may add or remove actions, which would invalidate iterators into actions_.
    auto actions = actions_;
    for (TAction* a : actions) a->Update();
}

TAction* TActionList::FindShortCut(TShortCut shortCut) const {
    // Zero is the default for an action without a short cut, so searching for it would match the
    // first such visible action.
    if (shortCut == 0) return nullptr;
    for (TAction* a : actions_)
        if (a->GetShortCut() == shortCut && a->GetVisible()) return a;
    return nullptr;
}

}  // namespace halvex::ui
