/*
 * Gives access to the one shared browse filter through TSingleton.
 */
#include "client/shell/browse_filter.h"

namespace halvex {

TBrowseFilter& TBrowseFilter::Instance() { return TSingleton<TBrowseFilter>::Instance(); }

}  // namespace halvex
