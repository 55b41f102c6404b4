#include "utilities/partial_interface.h"

#include "utilities/exceptions.h"

namespace halvex {

void TPartialRelease::operator()(TPartiallyInterfacedObject* object) const {
    if (object) object->Free();
}

void TPartiallyInterfacedObject::Free() {
    if (freeRequested_) throw Exception("TXarRecord: attempt to free twice");
    freeRequested_ = true;
    // Dropping the owner's hold destroys the object now when no interface
    // reference is held; nothing of it may be touched afterwards.
    auto hold = std::move(self_);
    hold.reset();
}

}  // namespace halvex
