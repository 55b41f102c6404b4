/*
 * Holds the one set of window links shared by the whole program and falls back to a do-nothing set
 * while none is installed.
 */
#include "client/acqz/orders/order_window_links.h"

namespace halvex {

namespace {

std::shared_ptr<IOrderWindowLinks>& InstalledLinks()
{
    static std::shared_ptr<IOrderWindowLinks> links;
    return links;
}

}  // namespace

void SetOrderWindowLinks(std::shared_ptr<IOrderWindowLinks> links) { InstalledLinks() = std::move(links); }

IOrderWindowLinks& GetOrderWindowLinks()
{
    static TNoOrderWindowLinks none;
    return InstalledLinks() ? *InstalledLinks() : none;
}

}  // namespace halvex
