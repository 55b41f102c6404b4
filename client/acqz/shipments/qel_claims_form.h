#pragma once
// "Claims - QEL": the serial claims of the issues picked in bulk serials
// check-in. Staff make claims from the holdings records' vendors, change a
// claim's status and close reason, save, delete and transmit it by letter
// or through the server's EDIFACT job. "Choose Shipping Date" is the bulk
// check-in's shipping date window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/serials/bulk_serials_managers.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class IBulkSerialsIssueHoldingsIDRecord;
class TClaimsStatusesManager;
class TMessageString;
class TMsgDispForm;
class TSerialClaimRecord;
class TVendorRecord;

class TQelBulkClaimsForm : public THalvexForm, public IClaimLetterCountTarget {
public:
    enum : int { kIdle = 0, kTransmitting = 3, kRefreshing = 4 };
    enum : int {
        kColumnSequence = 0,
        kColumnVendor = 1,
        kColumnLine = 2,
        kColumnCreated = 3,
        kColumnStatus = 4,
        kColumnTransmitted = 5,
        kColumnIssue = 6,
        kColumnCopies = 7,
        kColumnCloseReason = 8
    };

    TQelBulkClaimsForm(ui::TComponent* owner, TConnection* connection);
    ~TQelBulkClaimsForm() override;

    // What bulk check-in opens: the window over owner, modally.
    static void ShowBulkClaims(ui::TComponent* owner, TConnection* connection,
                               const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues,
                               const TBulkSerialsClaimList& claims);

    void SetClaims(const TBulkSerialsClaimList& claims);
    void SetIssueHoldingsRecord(const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues);
    void SetLettersGenerated(int count) override { lettersGenerated_ = count; }

    void Refresh();
    void NewClaimBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();
    void TransmitBtnClick();

    int GetBusy() const { return busy_; }
    const TBulkSerialsClaimList& GetClaims() const { return claims_; }
    std::string CellText(int row, int column);
    // The claim of the one selected node; nullptr otherwise.
    TSerialClaimRecord* SelectedClaim();

    ui::TStringTree* ClaimsTree;
    ui::TButton* CloseBtn;
    ui::TButton* TransmitBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* SaveBtn;
    ui::TButton* NewClaimBtn;
    TMessageString* ConfirmDeleteClaim;
    TMessageString* SelectClaim;
    TMessageString* InvalidCustomerAccountIdInHoldings;
    TMessageString* NoVendorIdInHoldings;
    TMessageString* MaxClaims;
    TMessageString* InvalidVendorIdInHoldings;
    TMessageString* ClaimPrinted;
    TMessageString* CheckPrinter;
    TMessageString* ReasonNeeded;
    TMessageString* InvalidStatus;
    TMessageString* ClaimAlreadyTransmitted;
    TMessageString* InvalidStatusForTransmit;

protected:
    bool CloseQuery() override;

private:
    void Error(const TMessageString* message);
    void ResetTree();
    TSerialClaimRecord* ClaimAt(ui::TVirtualNode* node) const;
    // Reported here; false when the claim was not made.
    bool CreateClaim(int32_t holdingsId, int32_t issueId);
    TVendorRecord* LookUpVendor(int32_t vendorId, TAPISearchPtr& keep);
    int32_t NextSequenceNumber(int32_t issueId) const;
    bool SaveClaim(TSerialClaimRecord& claim, bool asSent);
    bool Store(const char* database, int action, TXarRecord& record);
    void ScheduleEdifact(TSerialClaimRecord& claim);
    void SendLetter(TSerialClaimRecord& claim);
    bool MayEdit(ui::TVirtualNode* node, int column);
    void Edited(ui::TVirtualNode* node, int column, const std::string& text);
    std::string VendorName(int32_t id) const;

    TBulkSerialsClaimList claims_;
    std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>> issues_;
    std::unique_ptr<TClaimsStatusesManager> statuses_;
    std::unique_ptr<TBulkSerialsClaimSearchManager> search_;
    std::vector<std::pair<int32_t, std::string>> vendors_;
    TAPISearchPtr holdingsSearch_{nullptr, &ReleaseSearch};
    TPartialPtr<TMARCRec> holdings_;
    int busy_ = kIdle;
    int lettersGenerated_ = 0;
};

// The check-in's "Shipping Date": nothing fills its list or reads it.
class TChooseShippingDateForm : public ui::TForm {
public:
    explicit TChooseShippingDateForm(ui::TComponent* owner);
    static ui::TModalResult ShowChooseShippingDate(ui::TComponent* owner);

    ui::TLabel* ChooseShippingDateLabel;
    ui::TComboBox* ChooseShippingDateCombo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
};

}  // namespace halvex
