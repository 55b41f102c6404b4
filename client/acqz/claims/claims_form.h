#pragma once
// "Claims": the claims of one holdings record (or one expected issue of it,
// kind 1, "DEFAULT-SCLAIM") or of one order (or one line of it, kind 2,
// "DEFAULT-ACLAIM"). Staff make, edit, save, delete, send and re-send them.
// The first ShowClaims binds the window to its kind and keys for good and
// shows it modally; a later call only searches again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/claims/claim_exports.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TStringList;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TClaimRecordBase;
class TClaimsReasonsManager;
class TClaimsStatusesManager;
class TClaimsTransmitMethodsManager;
class TMessageString;
class TMsgDispForm;
class TVendorRecord;
class TXarRecAcqzPO;

// The claim windows' ties to windows of other rooms: the serials check-in
// window refreshes after a serial claim changed, the acquisition reminders
// of an order open from "Reminders".
class IClaimWindowLinks : public virtual IInterface {
public:
    virtual void RefreshSerialsCheckIn() = 0;
    // lineId -1 for the whole order.
    virtual void ShowAcqReminders(TConnection* connection, int32_t orderId, int32_t lineId,
                                  const std::string& captionSuffix) = 0;
};
class TNoClaimWindowLinks : public IClaimWindowLinks {
public:
    void RefreshSerialsCheckIn() override {}
    void ShowAcqReminders(TConnection*, int32_t, int32_t, const std::string&) override {}
};
// nullptr restores TNoClaimWindowLinks.
void SetClaimWindowLinks(std::shared_ptr<IClaimWindowLinks> links);
IClaimWindowLinks& GetClaimWindowLinks();

class TClaimsForm : public THalvexForm, public IClaimLetterCountTarget {
public:
    enum : int { kKindNone = 0, kKindSerial = 1, kKindAcquisitions = 2 };
    enum : int { kIdle = 0, kSending = 3, kSearching = 4 };

    explicit TClaimsForm(ui::TComponent* owner);
    ~TClaimsForm() override;

    // The open window of the program, or a new one owned by owner and bound
    // to the connection.
    static TClaimsForm* FindOrCreate(ui::TComponent* owner, TConnection* connection);

    void ShowClaims(const std::string& key, const std::string& secondKey, int kind, bool editAllowed);
    // Set by the order windows on a window they have just made; not owned.
    void SetOrder(TXarRecAcqzPO* order) { order_ = order; }
    // Called when the user agrees to cancel the order (or line) after the
    // vendor's maximum of claims.
    void SetCancelCallback(std::function<void(TClaimsForm*)> callback) { cancelCallback_ = std::move(callback); }
    // The claim letters produced by the last print or e-mail.
    void SetLettersGenerated(int count) override { lettersGenerated_ = count; }
    int GetLettersGenerated() const { return lettersGenerated_; }

    void NewClaimBtnClick();
    void TransmitBtnClick();
    void ResendBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void RemindersBtnClick();
    void UpdateButtons();
    void MessageHandler(ui::TMessage& message) override;
    void RefreshSelection();
    // The listed claim of that id selected (after a save lists them again).
    void SelectClaimOfId(int32_t id);
    void ResetTree();

    int GetKind() const { return kind_; }
    int GetBusy() const { return busy_; }
    int GetClaimCount() const;
    // The claim at row (from 0), fetched when missing; nullptr for none or
    // a diagnostic.
    TClaimRecordBase* GetClaim(int row);
    TClaimRecordBase* SelectedClaim();
    std::vector<std::string> RowTexts(int row);
    TMARCRec* GetHoldingsRecord() const { return holdingsRecord_.get(); }
    TXarRecAcqzPO* GetOrder() const { return order_; }

    ui::TStringTree* ClaimRecordTree;
    ui::TButton* NewClaimBtn;
    ui::TButton* TransmitBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* CloseBtn;
    ui::TButton* RemindersBtn;
    ui::TButton* SaveBtn;
    ui::TButton* ResendBtn;
    ui::TCheckBox* EditCheckBox;
    TMessageString* CheckEmail;
    TMessageString* ClaimEmailed;
    TMessageString* NoVendorIdInHoldings;
    TMessageString* MaxClaims;
    TMessageString* MissingRecord;
    TMessageString* InvalidCustomerAccountIdInHoldings;
    TMessageString* ConfirmDeleteClaim;
    TMessageString* InvalidVendorIdInHoldings;
    TMessageString* InvalidStatus;
    TMessageString* AdditionalCaption;

protected:
    bool CloseQuery() override;

private:
    bool buttonsPending_ = false;  // an update of the buttons is posted
    std::string Message(const TMessageString* message) const;
    void FetchHoldings();
    void SearchClaims(const std::string& key, const std::string& secondKey, int use, int secondUse);
    void SearchSerialClaims();
    void SearchAcqClaims();
    void SearchAgain();
    void FetchOrder();
    void ShowVendorClaimNotes(TVendorRecord* vendor);
    // The vendor record of the id; the search that owns it goes into keep.
    TVendorRecord* LookUpVendor(int32_t vendorId, TAPISearchPtr& keep);
    std::unique_ptr<TClaimRecordBase> BuildSerialClaim(TAPISearchPtr& vendorSearch);
    void NewSerialClaim();
    void NewAcqClaim();
    int32_t NextSequenceNumber() const;
    bool InsertClaim(TClaimRecordBase& claim, const char* database);
    void SaveClaim(bool markSent);
    void Transmit(bool resend);
    void PrintOrEmail(TClaimRecordBase& claim, bool resend);
    void ScheduleEdiClaim(TClaimRecordBase& claim);
    void ConfirmTransmission();
    void FillNode(ui::TVirtualNode* node, int column, std::string& text);
    void FetchNode(int row);
    TXarRecord* RecordAt(int row) const;
    void NodeEdited(ui::TVirtualNode* node, int column, const std::string& text);
    bool MayEdit(ui::TVirtualNode* node, int column);
    void ShowMessages(TMsgDispForm* messages);
    void ShowExceptionBox(const std::exception& e);

    int kind_ = kKindNone;
    bool editAllowed_ = false;
    std::string searchKey_, secondKey_;
    std::string holdingsKey_, issueKey_, orderKey_, lineKey_;
    TPartialPtr<TMARCRec> holdingsRecord_;
    TXarRecAcqzPO* order_ = nullptr;
    TPartialPtr<TXarRecAcqzPO> fetchedOrder_;
    TAPISearchPtr orderVendorSearch_{nullptr, &ReleaseSearch};
    std::function<void(TClaimsForm*)> cancelCallback_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    std::unique_ptr<TClaimsStatusesManager> statuses_;
    std::unique_ptr<TClaimsReasonsManager> reasons_;
    std::unique_ptr<TClaimsTransmitMethodsManager> methods_;
    int32_t orderLocation_ = -1;
    int busy_ = kIdle;
    bool firstShow_ = false;
    bool reported_ = false;
    int lettersGenerated_ = 0;
};

}  // namespace halvex
