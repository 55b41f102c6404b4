#pragma once
// "Claim Request": every claim waiting to go out (status Created) of the
// serial claims, the order claims or both, of one location or all and of
// one vendor or all, sent in one run: Print claims printed, E-mail claims
// e-mailed vendor by vendor; once the user confirms, the claims printed or
// e-mailed in the run are marked sent. EDIFACT claims stay for the
// server's EDI job.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/claims/claim_exports.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui
class TClaimRecordBase;
class TMessageString;

class TClaimRequestForm : public THalvexForm, public IClaimLetterCountTarget {
public:
    explicit TClaimRequestForm(ui::TComponent* owner);
    ~TClaimRequestForm() override;

    // "&Transmit Claims" opens a new window on the current connection.
    static void RegisterWindow();

    // Fills the location, type and vendor lists from the connection.
    void FormCreate();
    void SendButtonClick();
    void SetLettersGenerated(int count) override { lettersGenerated_ = count; }

    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationCombo;
    ui::TLabel* TypeLabel;
    ui::TComboBox* TypeCombo;
    ui::TLabel* VendorLabel;
    ui::TComboBox* VendorCombo;
    ui::TButton* SendButton;
    ui::TButton* CancelButton;
    TMessageString* All;
    TMessageString* PrintOk;
    TMessageString* LettersTo;
    TMessageString* CheckPrinter;
    TMessageString* NoClaimsToTransmit;
    TMessageString* NoSearchData;

private:
    std::string Message(const TMessageString* message) const;
    void Run(const char* database, int kind);
    void ProcessHits(int kind);
    void Send(std::vector<TClaimRecordBase*> claims, int kind, bool email);
    void ConfirmAndMarkSent(int kind);

    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    std::vector<int32_t> vendorIds_;
    // The claims printed or e-mailed in this run.
    std::vector<TClaimRecordBase*> sent_;
    bool focusedOnce_ = false;
    bool anyMode_ = false;
    bool acqEmpty_ = false;
    int lettersGenerated_ = 0;
};

}  // namespace halvex
