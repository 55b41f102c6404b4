#pragma once
// The serials displays behind the holdings statements of the OPAC and the
// units text of items: enumeration and chronology worded through their
// pattern fields.

namespace halvex {

void InstallSerialsDisplayServices();
void RemoveSerialsDisplayServices();

}  // namespace halvex
