#pragma once
// The server's split of a received quantity of one volume over the
// locations of a customer order line (task package
// 1.2.840.10003.9.1000.24.26: line id, quantity, volume). The volume parts
// and receipt line windows turn each entry into a part or a copy of one
// location.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/orders/po_line_lists.h"

namespace halvex {

class TConnection;

class IQelReceiptDistribution {
public:
    virtual ~IQelReceiptDistribution() = default;
    // The entries, nullptr when the request failed; the object keeps them
    // (callers copy them with TXarAcqzMultipleLocationList::CreateCopy).
    virtual TXarAcqzMultipleLocationList* GetLocations() const = 0;
};

class TQelReceiptDistribution : public IQelReceiptDistribution {
public:
    // Asks over the caller's connection (nullptr: the current one) and
    // waits for the answer; failures and diagnostics are reported as every
    // customer package's are (client/acqz/shared/qel_package_reply.h).
    TQelReceiptDistribution(TConnection* connection, int32_t lineId, const std::string& volume, int32_t quantity);

    TXarAcqzMultipleLocationList* GetLocations() const override { return locations_.get(); }

private:
    std::unique_ptr<TXarAcqzMultipleLocationList> locations_;
};

}  // namespace halvex
