#pragma once
// Partial interfacing: an object with one owner that may also be handed out
// through interfaces. Releasing the last interface reference never frees it
// while its owner holds it; when the owner frees it while interface references
// are still held, it lives on (fully usable) until the last of them goes.
//
//   TPartialPtr<TXarRecord> record = MakePartial<TXarRecord>(...);   // the owner
//   std::shared_ptr<IRecordId> id = record->GetInterface<IRecordId>(); // a reference
//   record.reset();   // the owner frees it; id still works, and frees it last
//
// The owner holds a TPartialPtr (a unique_ptr whose deleter is Free); never
// a plain unique_ptr or delete, and never Free() by hand on an object a
// TPartialPtr still holds. The destructor runs when both the owner and the
// last interface reference are gone.

#include <memory>
#include <utility>

#include "utilities/object.h"

namespace halvex {

class TPartiallyInterfacedObject;

struct TPartialRelease {
    void operator()(TPartiallyInterfacedObject* object) const;
};

template <class T>
using TPartialPtr = std::unique_ptr<T, TPartialRelease>;

class TPartiallyInterfacedObject : public TObject,
                                   public virtual IInterface,
                                   public std::enable_shared_from_this<TPartiallyInterfacedObject> {
public:
    ~TPartiallyInterfacedObject() override = default;
    TPartiallyInterfacedObject(const TPartiallyInterfacedObject&) = delete;
    TPartiallyInterfacedObject& operator=(const TPartiallyInterfacedObject&) = delete;

    // The owner's free (what TPartialPtr calls). Raises Exception
    // "TXarRecord: attempt to free twice" when the owner already freed it and
    // interface references keep it alive; the object stays as it was.
    void Free();
    bool IsFreeRequested() const { return freeRequested_; }

    // A counted reference to this object as interface I; nullptr when the
    // object does not support I.
    template <class I>
    std::shared_ptr<I> GetInterface() {
        return std::dynamic_pointer_cast<I>(weak_from_this().lock());
    }
    // The number of interface references held now.
    long GetInterfaceCount() const { return weak_from_this().use_count() - (self_ ? 1 : 0); }

protected:
    TPartiallyInterfacedObject() = default;

private:
    template <class T, class... Args>
    friend TPartialPtr<T> MakePartial(Args&&... args);

    std::shared_ptr<TPartiallyInterfacedObject> self_;  // the owner's hold
    bool freeRequested_ = false;
};

// Makes a partially interfaced object for its owner.
template <class T, class... Args>
TPartialPtr<T> MakePartial(Args&&... args) {
    static_assert(std::is_base_of_v<TPartiallyInterfacedObject, T>);
    auto shared = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<TPartiallyInterfacedObject&>(*shared).self_ = shared;
    return TPartialPtr<T>(shared.get());
}

}  // namespace halvex
