#pragma once
// The patron types the patron type editor offers: the patrons module's type
// manager, reached through a factory so that the cataloguing editor does
// not depend on that module. Until the module installs its manager, the
// types are read from general parameter 13 of the current connection
// (rows of code, name and, in a consortium, the institution).

#include <memory>
#include <string>
#include <vector>

namespace halvex {

struct TPatronType {
    std::string Code;
    std::string Name;
    // Empty: the type serves every institution.
    std::string Institution;
};

class IPatronTypeManager {
public:
    virtual ~IPatronTypeManager() = default;
    // The types of an institution, in the server's order.
    virtual std::vector<TPatronType> GetPatronTypes(const std::string& institution) = 0;
};

class TPatronTypeManagerFactory {
public:
    // The installed manager, else the parameter reader.
    static IPatronTypeManager& GetManager();
    // nullptr restores the parameter reader. Not owned.
    static void SetManager(IPatronTypeManager* manager);
};

}  // namespace halvex
