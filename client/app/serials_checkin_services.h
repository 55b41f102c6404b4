#pragma once
// "Serials Check-In" in the program: the OPAC windows (holdings view,
// Holdings List, record view, titles search) open it on a holdings record,
// and the serial reminders open it on a holdings id with the reminder's
// issue selected.

#include "client/circ/patron_info/circ_pat_info_form.h"

namespace halvex {

// The program's OPAC windows: the patron results, Patron Information and
// the check-in window.
class TProgramOPACWindows : public TPatInfoOPACWindows {
public:
    void ShowSerialsCheckIn(TConnection* connection, TPartialPtr<TMARCRec> bibliographic,
                            TPartialPtr<TMARCRec> holdings) override;
};

void InstallSerialsCheckInServices();
void RemoveSerialsCheckInServices();

}  // namespace halvex
