#pragma once
// What the View Record window reaches of the circulation desk and the items
// module in the program: the answer to a title request, the requests of a
// title or an item, an item's bookings, and a title's agency request (its
// prerequisites and the agency request window). Closed-stack requests wait
// for their module (the window's defaults do nothing).

#include <string>

#include "client/opac/record_view/record_view_seams.h"

namespace halvex {

class TDeskRecordRequests : public IRecordRequestService {
public:
    bool CheckPlaceResponse(TXarHRLPResponse& reply, const std::string& section) override;
    void ShowItemRequests(TConnection* connection, const std::string& itemBarcode) override;
    void ShowBibRequests(TConnection* connection, int32_t bibId) override;
    TAgencyPrerequisites LoadAgencyPrerequisites(TConnection* connection, const std::string& controlNumber) override;
    // A new request, modal.
    void ShowAgencyRequest(ui::TComponent* owner, TConnection* connection, const TAgencyRequestStart& start) override;
    void ShowStackRequestSearch(TConnection* connection, const std::string& bibId) override;
    void ShowItemBookings(TConnection* connection, const std::string& itemBarcode) override;
};

void InstallRecordViewServices();
void RemoveRecordViewServices();

}  // namespace halvex
