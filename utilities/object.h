#pragma once
// The two roots of the system's types: TObject for owned objects (boxed values,
// tree nodes, the objects that index iterators walk) and IInterface for
// interfaces held by std::shared_ptr.
//
// Every interface derives *virtually* from IInterface, so an object that
// implements several interfaces has exactly one IInterface part: converting
// any of its interface pointers to IInterface* gives the same address, which
// is what "the same reference" means in lists and observer tables.

#include <memory>
#include <string>

#include "utilities/exceptions.h"

namespace halvex {

class TObject {
public:
    virtual ~TObject() = default;
    // The class's own name without namespace ("TIntegerList"); messages and
    // name lookups print it.
    virtual std::string ClassName() const;
};

class IInterface {
public:
    virtual ~IInterface() = default;
};

// A cast to an interface the object does not support.
HALVEX_EXCEPTION(EIntfCastError, Exception);

// The item as interface I, or nullptr when it does not support I.
template <class I>
std::shared_ptr<I> Supports(const std::shared_ptr<IInterface>& item) {
    return std::dynamic_pointer_cast<I>(item);
}

// Whether the item supports I (false for nullptr).
template <class I>
bool SupportsInterface(const IInterface* item) {
    return dynamic_cast<const I*>(item) != nullptr;
}

// The name of a C++ type without namespace qualifiers ("TIntegerList").
std::string TypeNameWithoutNamespace(const char* mangledName);

}  // namespace halvex
