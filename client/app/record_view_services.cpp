/*
 * Connects the View Record window to the circulation desk and the items module through one
 * replaceable service object. Most calls are passed straight to the desk's functions and windows;
 * the agency prerequisites are gathered from a request manager into a plain result. Installing
 * sets the service, and removing clears it only while it is still this one.
 */
#include "client/app/record_view_services.h"

#include <memory>

#include "client/cat/items/item_booking_form.h"
#include "client/circ/agency/agency_request_form.h"
#include "client/circ/agency/agency_services.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/requests/hrlp_utils.h"

namespace halvex {

bool TDeskRecordRequests::CheckPlaceResponse(TXarHRLPResponse& reply, const std::string& section)
{
    return THRLPUtils::HandleResponse(reply, section, false, true);
}

void TDeskRecordRequests::ShowItemRequests(TConnection* connection, const std::string& itemBarcode)
{
    // The namespace is needed: the bare name would find this method and call itself without end.
    halvex::ShowItemRequests(connection, itemBarcode);
}

void TDeskRecordRequests::ShowBibRequests(TConnection* connection, int32_t bibId)
{
    halvex::ShowBibRequests(connection, bibId);
}

TAgencyPrerequisites TDeskRecordRequests::LoadAgencyPrerequisites(TConnection* connection,
                                                                 const std::string& controlNumber)
{
    TAgencyPrerequisites loaded;
    TAgencyRequestManager manager(connection);
    // Loaded is set only after this check succeeds, and the manager's answers are read only then.
    if (!manager.CheckPrerequisites(controlNumber)) return loaded;
    loaded.Loaded = true;
    loaded.AgencyRequestExists = manager.IsAlreadyRequested();
    loaded.ISBN = manager.GetISBN();
    return loaded;
}

void TDeskRecordRequests::ShowAgencyRequest(ui::TComponent* owner, TConnection* connection,
                                            const TAgencyRequestStart& start)
{
    ShowAgencyRequestWindow(owner, connection, TCircAgencyRequestForm::amNew, start.ControlNumber, start.LocationName,
                            start.Location, start.ItemCount, start.Author, start.Title, start.ISBN);
}

void TDeskRecordRequests::ShowItemBookings(TConnection* connection, const std::string& itemBarcode)
{
    TItemBookingForm::ShowForBarcode(connection, itemBarcode);
}

void InstallRecordViewServices() { SetRecordRequestService(std::make_shared<TDeskRecordRequests>()); }

void RemoveRecordViewServices()
{
    // A service of another type set in the meantime stays in place.
    if (std::dynamic_pointer_cast<TDeskRecordRequests>(GetRecordRequestService())) SetRecordRequestService(nullptr);
}

}  // namespace halvex
