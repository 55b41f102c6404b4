#pragma once
// Prints queued purchase orders by id: each fetched from "DEFAULT-ORDERS"
// (use 5012, the order id), its vendor record opened and attached, then all printed as
// ordinary order letters. Orders or vendors that cannot be fetched are left
// out without a message. Print answers the ids it printed, none when the
// print was cancelled, so that only those leave the queue.

#include <cstdint>
#include <memory>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TConnection;

class IEDIOrderPrinter : public virtual IInterface {
public:
    // Its index in the list.
    virtual int AddOrder(int32_t orderId) = 0;
    virtual void Clear() = 0;
    virtual std::vector<int32_t> Print() = 0;
};

class TEDIOrderPrinter : public IEDIOrderPrinter {
public:
    explicit TEDIOrderPrinter(TConnection* connection) : connection_(connection) {}

    int AddOrder(int32_t orderId) override;
    void Clear() override { ids_.clear(); }
    std::vector<int32_t> Print() override;

private:
    TConnection* connection_;
    std::vector<int32_t> ids_;
};

}  // namespace halvex
