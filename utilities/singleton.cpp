#include "utilities/singleton.h"

#include <algorithm>

namespace halvex {

namespace {

// Set while a list is constructing an instance, so that a singleton made
// any other way is caught.
thread_local int gCreationDepth = 0;
// Stays valid after the global list is gone: it is trivially destructible.
bool gGlobalListFreed = false;

struct TGlobalSingletonList {
    TSingletonList List;
    ~TGlobalSingletonList() { gGlobalListFreed = true; }
};

}  // namespace

TSingletonObject::TSingletonObject() {
    HX_ASSERT(gCreationDepth > 0, "TSingleton: made outside Instance()");
}

TSingletonList* TSingletonList::Global() {
    if (gGlobalListFreed) return nullptr;
    static TGlobalSingletonList global;
    return &global.List;
}

TSingletonList::~TSingletonList() {
    // By index: a Finalize that asks for a singleton already freed makes it
    // anew at the end of the list, and it is freed in its turn.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::unique_ptr<TSingletonObject> instance = std::move(entries_[i].Instance);
        if (!instance) continue;
        try {
            instance->Finalize();
        } catch (...) {
            // one singleton's trouble must not stop the others being freed
        }
        try {
            instance.reset();
        } catch (...) {
        }
    }
}

TSingletonObject* TSingletonList::Find(std::type_index type) const {
    for (const auto& entry : entries_)
        if (entry.Type == type && entry.Instance) return entry.Instance.get();
    return nullptr;
}

TSingletonObject* TSingletonList::FindByClassName(std::string_view name) const {
    for (const auto& entry : entries_)
        if (entry.Instance && entry.Instance->ClassName() == name) return entry.Instance.get();
    return nullptr;
}

void TSingletonList::BeginCreation(std::type_index type) {
    // Initialize asking for its own class would make instances without end.
    HX_ASSERT(std::find(creating_.begin(), creating_.end(), type) == creating_.end(),
              "TSingleton: recursive creation");
    creating_.push_back(type);
    ++gCreationDepth;
}

void TSingletonList::EndCreation() {
    --gCreationDepth;
    creating_.pop_back();
}

TSingletonObject& TSingletonList::Add(std::type_index type, std::unique_ptr<TSingletonObject> instance) {
    --gCreationDepth;  // Initialize may make other singletons, but not by hand
    try {
        instance->Initialize();
    } catch (...) {
        creating_.pop_back();
        try {
            instance->Finalize();
        } catch (...) {
        }
        throw;
    }
    creating_.pop_back();
    entries_.push_back({type, std::move(instance)});
    return *entries_.back().Instance;
}

}  // namespace halvex
