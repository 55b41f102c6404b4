#pragma once
// Singletons: one instance per class for the whole run, made on first use and
// freed at program end in creation order.
//
//   class TConnectionManager : public TSingletonObject {
//   protected:
//       void Initialize() override;   // the one-time setup
//   };
//   TSingleton<TConnectionManager>::Instance().Connect(...);
//
// Instances are keyed by type; FindByClassName looks them up by their class
// name (TObject::ClassName, the C++ name without namespace). Make a singleton
// only through Instance(): constructing one elsewhere fails an assertion.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "utilities/exceptions.h"
#include "utilities/object.h"

namespace halvex {

class TSingletonList;

class TSingletonObject : public TObject {
public:
    ~TSingletonObject() override = default;
    TSingletonObject(const TSingletonObject&) = delete;
    TSingletonObject& operator=(const TSingletonObject&) = delete;

protected:
    TSingletonObject();
    // Called once, right after the instance is made and before it joins the
    // list. An exception here discards the instance (after Finalize) and
    // reaches the caller; the next Instance() tries again.
    virtual void Initialize() {}
    // Called when the list frees the instance, before its destructor.
    virtual void Finalize() {}

private:
    friend class TSingletonList;
};

// The singletons in creation order. One global list lives until program end;
// a separate list can be made (and freed) for a test.
class TSingletonList {
public:
    TSingletonList() = default;
    // Frees every singleton from the first to the last, ignoring what one of
    // them raises.
    ~TSingletonList();
    TSingletonList(const TSingletonList&) = delete;
    TSingletonList& operator=(const TSingletonList&) = delete;

    // The global list; nullptr once it has been freed at program end.
    static TSingletonList* Global();

    // The instance of T in this list, made (and initialized) on first use.
    template <class T>
    T& InstanceOf() {
        static_assert(std::is_base_of_v<TSingletonObject, T>, "a singleton derives from TSingletonObject");
        if (TSingletonObject* found = Find(typeid(T))) return static_cast<T&>(*found);
        BeginCreation(typeid(T));
        std::unique_ptr<TSingletonObject> made;
        try {
            made.reset(new T());
        } catch (...) {
            EndCreation();
            throw;
        }
        return static_cast<T&>(Add(typeid(T), std::move(made)));
    }

    // The first singleton whose class name is exactly name; nullptr when none.
    TSingletonObject* FindByClassName(std::string_view name) const;
    int GetCount() const { return static_cast<int>(entries_.size()); }

private:
    struct TEntry {
        std::type_index Type;
        std::unique_ptr<TSingletonObject> Instance;
    };

    TSingletonObject* Find(std::type_index type) const;
    void BeginCreation(std::type_index type);
    void EndCreation();
    // Initializes the new instance and appends it; discards it when
    // Initialize raises.
    TSingletonObject& Add(std::type_index type, std::unique_ptr<TSingletonObject> instance);

    std::vector<TEntry> entries_;
    std::vector<std::type_index> creating_;
};

template <class T>
class TSingleton {
public:
    // Fails the assertion "TSingleton: singleton list is missing" after the
    // global list has been freed at program end.
    static T& Instance() {
        TSingletonList* list = TSingletonList::Global();
        HX_ASSERT(list, "TSingleton: singleton list is missing");
        return list->InstanceOf<T>();
    }
};

}  // namespace halvex
