/*
 * Implements the lookup over the cataloguing module's members manager, which stays hidden behind
 * TImpl so that the header needn't name it.
 */
#include "client/app/library_member_services.h"

#include "client/cat/library_members.h"
#include "client/protocol/connection/connection.h"

namespace halvex {

struct TLibraryMembersLookup::TImpl {
    explicit TImpl(TConnection* connection) : Members(connection) {}
    TLibraryMembersManager Members;
};

TLibraryMembersLookup::TLibraryMembersLookup(TConnection* connection) : impl_(std::make_unique<TImpl>(connection)) {}

// Defined here because the unique_ptr can delete TImpl only where that type is complete.
TLibraryMembersLookup::~TLibraryMembersLookup() = default;

std::string TLibraryMembersLookup::NameOfSymbol(const std::string& symbol)
{
    return impl_->Members.GetNameOfSymbol(symbol);
}

bool TLibraryMembersLookup::HasTag(int tag) { return impl_->Members.HasTag(tag); }

}  // namespace halvex
