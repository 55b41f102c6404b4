/*
 * Keeps a tree of components in which an owner frees its children, and a separate web of two-way
 * links that warns components when another one goes. Ownership lives in two places that must
 * change together: the owner's components_ list and the child's owner_ pointer. Destruction
 * announces itself over the links first, then frees the children, then leaves the owner. Names are
 * compared without regard to case among the components of one owner.
 */
#include "platform/ui/component.h"

#include <algorithm>
#include <cctype>

namespace halvex::ui {

namespace {
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    destroying_ = true;
    // Tell whoever asked that this one goes, then free what we own.
    auto notified = std::move(notified_);
    // The list was moved out first, so a Notification that edits notified_ cannot disturb this
    // loop. Each back link is erased before the call, or the other component would later reach for
    // a freed one.
    for (TComponent* other : notified) {
        auto& back = other->notified_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (owner_) {
        TComponent* owner = owner_;
        owner->RemoveComponent(this);
        owner->Notification(this, TOperation::opRemove);
    }
}

void TComponent::DestroyComponents() {
    // Children go last in, first out. Each is unlinked before it is freed, so its destructor finds
    // no owner and skips the removal and notice there.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        Free(last);
    }
}

void TComponent::Free(TComponent* component) {
    if (!component) return;
    // Runs the hook at most once, while the object is still whole; a plain delete bypasses it.
    if (!component->beforeDestructionDone_) {
        component->beforeDestructionDone_ = true;
        component->BeforeDestruction();
    }
    delete component;
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    if (owner_ && !name.empty()) {
        // Skipping itself lets a component change only the case of its name, "edit1" to "Edit1".
        // Empty names may repeat.
        for (TComponent* sibling : owner_->components_)
            if (sibling != this && SameText(sibling->name_, name))
                throw EComponentError("A component named " + name + " already exists");
    }
    name_ = name;
}

TComponent* TComponent::GetComponent(int index) const {
    if (index < 0 || index >= int(components_.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[size_t(index)];
}

int TComponent::GetComponentIndex() const {
    if (!owner_) return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this) return;
    if (component->owner_) component->owner_->RemoveComponent(component);
    if (!component->name_.empty() && FindComponent(component->name_))
        throw EComponentError("A component named " + component->name_ + " already exists");
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, TOperation::opInsert);
}

// Only unlinks: the component is neither freed nor announced, and one not owned here is ignored.
void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    components_.erase(it);
    component->owner_ = nullptr;
}

// The link is recorded on both sides, once each, so whichever component dies first tells the
// other.
void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this) return;
    if (std::find(other->notified_.begin(), other->notified_.end(), this) == other->notified_.end())
        other->notified_.push_back(this);
    if (std::find(notified_.begin(), notified_.end(), other) == notified_.end())
        notified_.push_back(other);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    other->notified_.erase(std::remove(other->notified_.begin(), other->notified_.end(), this),
                           other->notified_.end());
    notified_.erase(std::remove(notified_.begin(), notified_.end(), other), notified_.end());
}

void TComponent::Notification(TComponent*, TOperation) {}

}  // namespace halvex::ui
