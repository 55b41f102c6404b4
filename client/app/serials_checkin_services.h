#pragma once
// "Serials Check-In" in the program: the OPAC windows (holdings view,
// Holdings List, record view, titles search) open it on a holdings record,
// and the serial reminders open it on a holdings id with the reminder's
// issue selected.

#include "client/circ/patron_editor/new_patron_manager.h"

namespace halvex {

// The program's OPAC windows: the patron results and the check-in window.
class TProgramOPACWindows : public TPatronOPACWindows {
public:
    void ShowSerialsCheckIn(TConnection* connection, TPartialPtr<TMARCRec> bibliographic,
                            TPartialPtr<TMARCRec> holdings) override;
};

void InstallSerialsCheckInServices();
void RemoveSerialsCheckInServices();

}  // namespace halvex
