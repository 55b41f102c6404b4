/*
 * Holds the program's single links object in a function's static, empty until set; callers get a
 * plain pointer, valid until the next set.
 */
#include "client/acqz/shipments/box_shipping_links.h"

#include <utility>

namespace halvex {

namespace {

std::shared_ptr<IShippingWindowLinks>& ShippingLinks()
{
    static std::shared_ptr<IShippingWindowLinks> links;
    return links;
}

}  // namespace

IShippingWindowLinks* GetShippingWindowLinks() { return ShippingLinks().get(); }

void SetShippingWindowLinks(std::shared_ptr<IShippingWindowLinks> links) { ShippingLinks() = std::move(links); }

}  // namespace halvex
