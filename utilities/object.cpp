#include "utilities/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace halvex {

std::string TObject::ClassName() const { return TypeNameWithoutNamespace(typeid(*this).name()); }

std::string TypeNameWithoutNamespace(const char* mangledName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangledName;
    std::free(demangled);
    // Only the qualifiers before any template argument list are dropped.
    auto end = name.find('<');
    auto cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

}  // namespace halvex
