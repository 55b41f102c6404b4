/*
 * Builds and throws the assertion exception, and describes any standard exception in one line.
 */
#include "utilities/exceptions.h"

namespace halvex {

EAssertionFailed::EAssertionFailed(const std::string& text, const char* unit, int line)
    : Exception(text + " (" + unit + ", line " + std::to_string(line) + ")"), text_(text) {}

void AssertionFailed(const std::string& text, const char* unit, int line) {
    throw EAssertionFailed(text, unit, line);
}

std::string DescribeException(const std::exception& e) {
    // The virtual ClassName() gives the thrown class even through a base reference; exceptions
    // outside this hierarchy share the fixed name.
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return std::string("Exception ") + ex->ClassName() + " has been raised: " + ex->Message();
    return std::string("Exception std::exception has been raised: ") + e.what();
}

}  // namespace halvex
