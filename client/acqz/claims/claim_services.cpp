/*
 * Registers the claim records, the claim messages and the claim request window together, so one
 * call suffices.
 */
#include "client/acqz/claims/claim_services.h"

#include "client/acqz/claims/claim_messages.h"
#include "client/acqz/claims/claim_request_form.h"
#include "client/acqz/claims/claim_records.h"

namespace halvex {

void InstallClaimServices()
{
    RegisterClaimRecordClasses();
    RegisterClaimMessageClasses();
    TClaimRequestForm::RegisterWindow();
}

}  // namespace halvex
