#pragma once
// How the box windows reach the Box Shipment window, which lives elsewhere:
// a new shipment holding a copy of a box, or a shipment opened by its id.
#include <memory>
#include <string>

namespace halvex {

class TConnection;
class TQelBoxRecord;
namespace ui {
class TForm;
}

class IShippingWindowLinks {
public:
    virtual ~IShippingWindowLinks() = default;
    // A new shipment with a copy of the box; from is the window that asks
    // (the Box Shipment window hides it).
    virtual void OpenWithBox(TConnection* connection, TQelBoxRecord& box, ui::TForm* from) = 0;
    // mode 1 view, 2 update.
    virtual void OpenShipment(TConnection* connection, int mode, const std::string& shipmentId) = 0;
    // Closes an open Box Shipment window.
    virtual void CloseShipmentWindow() = 0;
};

// nullptr while the program has none: the asks do nothing.
IShippingWindowLinks* GetShippingWindowLinks();
// The Box Shipment window sets the program's when it registers.
void SetShippingWindowLinks(std::shared_ptr<IShippingWindowLinks> links);

}  // namespace halvex
