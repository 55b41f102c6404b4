/*
 * Stores one process-wide filter factory and calls it on demand.
 */
#include "client/protocol/connection/search_filter.h"

namespace halvex {

namespace {

TSearchFilterFactory& Factory()
{
    static TSearchFilterFactory factory;
    return factory;
}

}  // namespace

void SetSearchFilterFactory(TSearchFilterFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TAbstractSearchFilter> CreateSearchFilter()
{
    // Calling an empty std::function would throw, hence the test first.
    return Factory() ? Factory()() : nullptr;
}

}  // namespace halvex
