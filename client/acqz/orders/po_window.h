#pragma once
// What other windows ask of an open order window: its number, and a
// catalogue record to add as a new line. The order window implements it;
// the open ones are found among the application's windows.

#include <string>
#include <vector>

namespace halvex {

class TMARCRec;

class IPurchaseOrderWindow {
public:
    virtual ~IPurchaseOrderWindow() = default;
    // Empty while the window holds no order.
    virtual std::string GetOrderNumber() const = 0;
    // A new line from the record; nullptr does nothing.
    virtual void AddRecord(const TMARCRec* record) = 0;
};

// The open order windows (shown, not closing), in the application's window
// order.
std::vector<IPurchaseOrderWindow*> OpenPurchaseOrderWindows();

}  // namespace halvex
