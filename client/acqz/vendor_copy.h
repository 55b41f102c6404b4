#pragma once
// The vendor editor's new-vendor defaults and its two copies of a vendor.
// A copy into another institution takes only what names and reaches the
// vendor (names, URL, addresses); a copy within the institution takes the
// terms of trade and the customer accounts too, but never an account's FTP
// login or its bill-to and ship-to addresses, which belong to the library
// that set them up. Notes, additional fields, schedules, EDI and MARC
// settings, renewal settings, the fetcher, binder, shipper and binding
// rates are never copied.

#include <cstdint>
#include <string>

#include "utilities/partial_interface.h"

namespace halvex {

class TVendorRecord;

// Print for orders, cancellations and claims; the currency for orders,
// invoices and payments; lead time 30, cancellation period 45, at most 15
// claims every 30 days, reclaims after 45; "eng"; no discounts or back-order
// policy; one shipping method of id 0; EDIFACT not supported.
void ApplyNewVendorDefaults(TVendorRecord& vendor, const std::string& currency);

// A new active vendor of the institution with the source's name, URL,
// alternate names and addresses, then the defaults.
TPartialPtr<TVendorRecord> CopyVendorToInstitution(TVendorRecord& source, int32_t institution,
                                                   const std::string& currency);
// A new active vendor of the source's institution with its terms and its
// customer accounts (as new accounts, number -1, not disabled).
TPartialPtr<TVendorRecord> CopyVendorWithinInstitution(TVendorRecord& source);
// The same into an empty vendor (the editor's new record).
void CopyVendorToInstitution(TVendorRecord& source, TVendorRecord& to, int32_t institution,
                             const std::string& currency);
void CopyVendorWithinInstitution(TVendorRecord& source, TVendorRecord& to);

}  // namespace halvex
