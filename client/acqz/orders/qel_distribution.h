#pragma once
// The customer distribution of a bibliographic record: the distribute task
// package (1.2.840.10003.9.1000.24.24) sent for the record, and the
// multiple-location list the server answers with, as an order line takes it
// over (a copy of its own).

#include <cstdint>
#include <memory>

#include "client/acqz/orders/po_line_lists.h"

namespace halvex {

class TConnection;
class TXarQelDistributeResponse;

class TQelDistribution : public TObject {
public:
    // Sends the distribute request over the connection (nullptr: the
    // current one) with the record id, number, flag and second id (the order
    // line sends record id, -1, false, -1) and waits for the answer. Without
    // a connection, or when the answer fails or its success flag is clear,
    // there is no list; failures and diagnostics are reported as every
    // customer package's are (client/acqz/shared/qel_package_reply.h).
    TQelDistribution(TConnection* connection, int32_t recordId, int32_t number = -1, bool flag = false,
                     int32_t secondId = -1);
    ~TQelDistribution() override;

    // nullptr when the server gave no rows; the object keeps the list.
    TXarAcqzMultipleLocationList* GetMultipleLocationList() const { return locations_.get(); }
    // A copy the caller owns, nullptr when there is no list.
    std::unique_ptr<TXarAcqzMultipleLocationList> CopyMultipleLocationList() const;

    // The list of a distribute answer; nullptr without rows.
    static std::unique_ptr<TXarAcqzMultipleLocationList> ListOf(const TXarQelDistributeResponse& response);

private:
    std::unique_ptr<TXarAcqzMultipleLocationList> locations_;
};

}  // namespace halvex
