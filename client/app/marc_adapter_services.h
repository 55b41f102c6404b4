#pragma once
// The MARC record adapter's customer mode and prices: the customer-database
// flag (general parameter 156), and amounts in the home currency's format.

namespace halvex {

void InstallMARCAdapterServices();
void RemoveMARCAdapterServices();

}  // namespace halvex
