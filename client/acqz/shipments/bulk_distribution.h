#pragma once
// The customer's distribution of bulk serial issues: the copies per issue
// asked in "Quantity" go to the server (task package
// 1.2.840.10003.9.1000.24.27: quantity, then the issue ids in order), and
// the copy ids it keeps for the participants go back to the check-in
// window.

#include <cstdint>
#include <vector>

#include "client/acqz/serials/bulk_serials_distribute_form.h"

namespace halvex {

class IBulkSerialsDistributionDisplay;
class TConnection;

class IQelBulkSerialsDistribute {
public:
    virtual ~IQelBulkSerialsDistribute() = default;
    virtual const std::vector<int32_t>& GetDistributedIds() const = 0;
};

class TQelBulkSerialsDistribute : public IQelBulkSerialsDistribute {
public:
    // Asks over connection (the check-in window's; nullptr: the current
    // one) and waits for the answer. A reply of another kind, an aborted
    // package and diagnostics are reported here; the ids are kept only
    // when the server reports success.
    TQelBulkSerialsDistribute(TConnection* connection, int32_t quantity, const std::vector<int32_t>& issueIds);
    const std::vector<int32_t>& GetDistributedIds() const override { return ids_; }

private:
    std::vector<int32_t> ids_;
};

class TQelBulkSerialsDistributeHandler : public IQelBulkSerialsDistributeHandler {
public:
    explicit TQelBulkSerialsDistributeHandler(TConnection* connection) : connection_(connection) {}

    // Keeps the ids and the display for the time "Quantity" is open, which
    // Start shows modally.
    void Start(const std::vector<int32_t>& issueIds, IBulkSerialsDistributionDisplay* display);
    // One request; the display hears of the ids only when there are any.
    void Distribute(int quantity) override;

private:
    TConnection* connection_;
    const std::vector<int32_t>* issueIds_ = nullptr;
    IBulkSerialsDistributionDisplay* display_ = nullptr;
};

}  // namespace halvex
