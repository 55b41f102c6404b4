/*
 * Supplies the record views with member library names and tags by passing their interface's calls
 * to a lookup made for one connection.
 */
#include "client/app/library_member_services.h"

#include "client/views/marc_field_formatters.h"

namespace halvex {

namespace {

class TDisplayMembers : public IViewLibraryMembers {
public:
    explicit TDisplayMembers(TConnection* connection) : lookup_(connection) {}
    std::string GetMemberName(const std::string& symbol) override { return lookup_.NameOfSymbol(symbol); }
    bool IsTiedToTag(int tagNumber) override { return lookup_.HasTag(tagNumber); }

private:
    TLibraryMembersLookup lookup_;
};

}  // namespace

void InstallLibraryMemberServices()
{
    SetLibraryMembersFactory([](TConnection* connection) -> std::shared_ptr<IViewLibraryMembers> {
        // Without a connection the views get no members object at all, so they must be ready for
        // null.
        if (!connection) return nullptr;
        return std::make_shared<TDisplayMembers>(connection);
    });
}

void RemoveLibraryMemberServices() { SetLibraryMembersFactory(nullptr); }

}  // namespace halvex
