/*
 * Keeps the installed receipt links in one function-local static and hands them out by reference,
 * with a shared do-nothing object in their place while none are installed, so callers need no null
 * check.
 */
#include "client/acqz/receipts/receipt_window_links.h"

#include <utility>

namespace halvex {

namespace {

std::shared_ptr<IReceiptWindowLinks>& InstalledReceiptLinks()
{
    static std::shared_ptr<IReceiptWindowLinks> links;
    return links;
}

}  // namespace

void SetReceiptWindowLinks(std::shared_ptr<IReceiptWindowLinks> links) { InstalledReceiptLinks() = std::move(links); }

IReceiptWindowLinks& GetReceiptWindowLinks()
{
    static TNoReceiptWindowLinks none;
    if (IReceiptWindowLinks* links = InstalledReceiptLinks().get()) return *links;
    return none;
}

}  // namespace halvex
