#include "client/acqz/claims/claim_services.h"

#include "client/acqz/claims/claim_messages.h"
#include "client/acqz/claims/claim_records.h"

namespace halvex {

void InstallClaimServices()
{
    RegisterClaimRecordClasses();
    RegisterClaimMessageClasses();
}

}  // namespace halvex
