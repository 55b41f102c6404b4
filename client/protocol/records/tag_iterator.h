#pragma once
// The list iterator of the record units: an output iterator over a list of
// element wrappers whose new items come from the owner of the list (made at
// the position they take).

#include <functional>
#include <memory>
#include <string>

#include "utilities/exceptions.h"
#include "utilities/iterators.h"

namespace halvex {

template <class T>
class TTagIterator : public TOutputListIterator<T> {
public:
    using typename TOutputListIterator<T>::TList;
    using TItemFactory = std::function<std::unique_ptr<T>(int index)>;
    TTagIterator(TList* list, TItemFactory factory) : TOutputListIterator<T>(list), factory_(std::move(factory)) {}

protected:
    std::unique_ptr<T> CreateItem(int index) override
    {
        HX_ASSERT(factory_ != nullptr, "TTagIterator: no item factory");
        return factory_(index);
    }
    // The current item; past the end is a programming error.
    T& Item(const char* where)
    {
        HX_ASSERT(!this->IsDone(), std::string("Assertion failure (") + where + ")");
        return *this->Current();
    }

private:
    TItemFactory factory_;
};

}  // namespace halvex
