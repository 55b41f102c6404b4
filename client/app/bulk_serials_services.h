#pragma once
// "Bulk Serials Check-in" in the program: the record view's entry opens
// the bulk serials check-in window on the record's control number; the
// record view's other module services stay with those installed before.

namespace halvex {

void InstallBulkSerialsServices();
void RemoveBulkSerialsServices();

}  // namespace halvex
