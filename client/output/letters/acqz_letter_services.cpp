/*
 * Holds the one shared services object that the letters query; installing another replaces it, and
 * callers of the getter only borrow the pointer.
 */
#include "client/output/letters/acqz_letter_services.h"

namespace halvex {
namespace {

IAcqzLetterServicesPtr& InstalledLetterServices()
{
    static IAcqzLetterServicesPtr services;
    return services;
}

}  // namespace

void SetAcqzLetterServices(IAcqzLetterServicesPtr services) { InstalledLetterServices() = std::move(services); }

IAcqzLetterServices* GetAcqzLetterServices() { return InstalledLetterServices().get(); }

}  // namespace halvex
