#pragma once
// The headings filter of the OPAC browse, set from the main window's
// heading-filter entries; the browse adds it to scan requests to an own
// server (attribute type 10) when it is not 0.

#include <cstdint>

#include "utilities/singleton.h"

namespace halvex {

class TBrowseFilter : public TSingletonObject {
public:
    static constexpr std::int32_t AllHeadings = 0;
    static constexpr std::int32_t PermanentAuthorities = 1;
    static constexpr std::int32_t ProvisionalAuthorities = 2;

    std::int32_t GetFilter() const { return filter_; }
    void SetFilter(std::int32_t filter) { filter_ = filter; }

    // TSingleton<TBrowseFilter>::Instance().
    static TBrowseFilter& Instance();

private:
    std::int32_t filter_ = AllHeadings;
};

}  // namespace halvex
