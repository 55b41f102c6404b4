#pragma once
// The tracker's print queues: orders and claims of vendors whose transmit
// method asks for paper. Print prints them and takes them off the queue
// (orders set as ordered, mode 2; claims marked sent once the user says the
// letters printed); Delete takes them off without printing.

#include <cstdint>
#include <vector>

#include "client/acqz/edifact/edifact_tracker_form.h"

namespace halvex {

class TSerialClaimRecord;

class TEDIFACTTrackerPrintFrame : public TEDIFACTTrackerList {
public:
    explicit TEDIFACTTrackerPrintFrame(ui::TComponent* owner);

    ui::TButton* PrintButton;

    void PrintClick();
    void Delete() override;
    // Sets the orders as ordered on the server (mode 2, pairs (id, 0)) and
    // refreshes the list when it accepts.
    void SetOrdered(const std::vector<int32_t>& orderIds);

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    void SetButtons() override;
    void ListClick() override { SetButtons(); }
};

class TEDIFACTTrackerClaimPrintFrame : public TEDIFACTTrackerList {
public:
    explicit TEDIFACTTrackerClaimPrintFrame(ui::TComponent* owner);

    ui::TButton* PrintButton;
    TMessageString* PrintOk;
    TMessageString* LettersTo;
    TMessageString* CheckPrinter;
    TMessageString* NoClaimsToTransmit;

    void PrintClick();
    // Marks the selected claims sent.
    void Delete() override;

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    void SetButtons() override;
    void ListClick() override { SetButtons(); }

private:
    // The selected entries' serial claims, in selection order; withLock for
    // the fetch that replaces them.
    std::vector<TPartialPtr<TSerialClaimRecord>> FetchClaims(bool withLock);
};

}  // namespace halvex
