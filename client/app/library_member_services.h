#pragma once
// The member libraries of a connection (general parameter 86) for the record
// displays: the views' interface over the cataloguing module's manager. The
// two interfaces share a name, so each side lives in a file of its own.

#include <memory>
#include <string>

namespace halvex {

class TConnection;

void InstallLibraryMemberServices();
void RemoveLibraryMemberServices();

// The cataloguing module's members of one connection (library_members_lookup.cpp).
class TLibraryMembersLookup {
public:
    explicit TLibraryMembersLookup(TConnection* connection);
    ~TLibraryMembersLookup();
    std::string NameOfSymbol(const std::string& symbol);
    bool HasTag(int tag);

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace halvex
