#pragma once
// What every server diagnostic offers: its set, condition and additional
// information. Diagnostic records and the circulation message records
// implement it; the diagnostic formatters read it.

#include <string>

#include "utilities/object.h"

namespace halvex {

class IDiagnostic : public virtual IInterface {
public:
    virtual std::string GetDiagnosticSetId() const = 0;
    // -1 when unknown.
    virtual int GetCondition() const = 0;
    virtual std::string GetAddInfo() const = 0;
};

}  // namespace halvex
