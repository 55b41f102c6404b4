#pragma once
// The component tree: every window, control, menu item, action and data
// module is a TComponent with a name, a tag, an owner and the components it
// owns. An owner frees what it owns; a component freed on its own leaves its
// owner's list first. Translation and permissions walk this tree by name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/types.h"
#include "utilities/exceptions.h"

namespace halvex::ui {

HALVEX_EXCEPTION(EComponentError, Exception);

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
    // The owner, when given, takes the component and frees it with itself.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // Runs BeforeDestruction (OnDestroy of forms), then deletes. Use this, or
    // let the owner do it, rather than delete for forms and data modules.
    static void Free(TComponent* component);

    const std::string& GetName() const { return name_; }
    // Names are unique among the owner's components (without regard to case):
    // "A component named X already exists".
    void SetName(const std::string& name);
    std::intptr_t GetTag() const { return tag_; }
    void SetTag(std::intptr_t tag) { tag_ = tag; }

    TComponent* GetOwner() const { return owner_; }
    int GetComponentCount() const { return int(components_.size()); }
    // Checked: EListError "List index out of bounds (i)".
    TComponent* GetComponent(int index) const;
    int GetComponentIndex() const;
    TComponent* FindComponent(std::string_view name) const;
    // Moves the component to another owner (nullptr: nobody owns it).
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // Ask to be told (Notification opRemove) when `other` is freed.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);
    bool IsDestroying() const { return destroying_; }

    // Called once after the most derived constructor (see CreateForm).
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    // Frees every owned component now (last first).
    void DestroyComponents();

private:
    std::string name_;
    std::intptr_t tag_ = 0;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> notified_;   // told when this one goes
    bool destroying_ = false;
    bool beforeDestructionDone_ = false;
};

// Makes a component whose AfterConstruction runs once its constructor has
// returned: forms, frames and data modules are made this way so that their
// creation handlers see the finished object.
template <class T, class... Args>
T* Create(Args&&... args) {
    auto* object = new T(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

// Frees a component made for one task (a modal dialog) when it goes out of
// scope, also when the task throws.
struct TComponentFree {
    void operator()(TComponent* component) const { TComponent::Free(component); }
};
template <class T>
using TOwnedPtr = std::unique_ptr<T, TComponentFree>;

}  // namespace halvex::ui
