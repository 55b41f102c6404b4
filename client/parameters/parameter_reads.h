#pragma once
// Small reads the parameter sets share: a value of a view that may be
// missing, and the integer tests of scalar parameters.

#include <cstdint>

#include "client/parameters/parameter_manager.h"

namespace halvex::parameter_reads {

inline TParameterValue ValueAt(const TConfigurationParameter* p, const TIndexPath& path) {
    return p ? p->GetValue(path) : TParameterValue();
}

// The integer when the value is one, else the default (no conversion).
inline int32_t IntegerOr(const TParameterValue& value, int32_t fallback) {
    if (!value.IsInteger()) return fallback;
    const int64_t v = value.GetInteger();
    return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<int32_t>(v);
}

// A value converted as the variant rules do; empty reads as 0. Raises
// EVariantError for a text that is no number.
inline int32_t AsInteger(const TConfigurationParameter* p, const TIndexPath& path) {
    return ValueAt(p, path).AsInteger();
}

inline int CountAt(const TConfigurationParameter* p, const TIndexPath& path) {
    return p ? p->GetCountAt(path) : 0;
}

inline int RowCount(const TConfigurationParameter* p) { return p ? p->GetCount() : 0; }

inline int FindRow(const TConfigurationParameter* p, int column, const TParameterValue& value) {
    return p ? p->FindRow(column, value) : -1;
}

inline TParameterValue Number(int64_t n) { return TParameterValue(n); }

}  // namespace halvex::parameter_reads
