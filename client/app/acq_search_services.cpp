/*
 * Registers the acquisitions search, audit trail, transaction log and EDIFACT request windows, and
 * hands the search side a callback that shows its hits in the results window.
 */
#include "client/app/acq_search_services.h"

#include "client/acqz/edifact/edifact_request_form.h"
#include "client/acqz/search/acq_audit_form.h"
#include "client/acqz/search/acq_search_response_form.h"
#include "client/acqz/search/acq_trans_log_form.h"
#include "client/acqz/search/search_acqz_form.h"
#include "client/protocol/connection/connection.h"

namespace halvex {

void InstallAcqSearchServices()
{
    TSearchAcqzForm::RegisterWindow();
    SetAcqSearchResultsOpener([](TConnection* connection, const IAcqSearchesManagerPtr& manager) {
        // A search that ends without a connection or a manager opens no results window and reports
        // nothing.
        if (!connection || !manager) return;
        TAcqSearchResponseForm::ShowResults(connection, manager);
    });
    // Acquisitions' "Audit Trail" and "Transaction Log".
    RegisterAcqAuditRecordClasses();
    TAcqAuditForm::RegisterWindow();
    TAcqTransLogForm::RegisterWindow();
    // Acquisitions' "EDIFACT Tracker".
    TEDIFACTRequestForm::RegisterWindow();
}

}  // namespace halvex
