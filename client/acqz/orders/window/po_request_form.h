#pragma once
// The order request window: every way of opening a purchase order passes
// through it. It asks for what names the order (its number, or for a new
// order prefix, number, type, payment type, vendor and location), fetches or
// creates the order on the server, checks what the user may do with it and
// hands it to the order window ("Order"), then closes.
//
// Its exchanges wait for their answers and come back through the window's
// server-message dispatch: the order search (use 5001 by number, 5012 by id;
// in the modes that change an order it locks it), the new-number requests,
// the unlock (modify-order action 4 with the id of the order that was
// locked) and the vendor search by id. A refusal after a locking search
// always unlocks the order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TAPISearch;
class TAcqzPO_HdrForm;
class TLocationList;
class TMARCRec;
class TMessageString;
class TOvelComboBox;
class TPOPrefixList;
class TPOPrefixesManager;
class TXarAddResponse;
class TXarRecAcqzPO;
class TXarRecord;
namespace ui {
class TButton;
class TControl;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

namespace po_request {

// What the window does with a retrieved order, first match wins.
enum class TDecision {
    NotSerial,       // "Only Serial orders can be renewed", then unlock
    Copy,            // a copy of it
    Renew,           // its renewal
    AskTransmitted,  // update: "CannotUpdate" (or the customer text)
    AskDraft,        // update: someone else's draft
    AskAccess,       // update: accounts or locations the user lacks
    AskDelete,       // delete of a transmitted order
    AskCanceled,     // cancel of a cancelled or closed order
    AskNotOrdered,   // cancel of an order not yet transmitted
    Open,
};

struct TOrderFacts {
    uint8_t Mode = 0;
    bool Copy = false;
    int32_t OrderType = 0;
    int32_t StatusType = 0;
    bool AccessRestricted = false;
    bool OthersDraft = false;
};

// Not a continuation type (2-4) and status type 5, 6 or 7.
bool IsTransmitted(int32_t orderType, int32_t statusType);
TDecision Decide(const TOrderFacts& facts);

}  // namespace po_request

class TAcqzPORequestForm : public THalvexForm {
public:
    static constexpr int kUseOrderNumber = 5001;
    static constexpr int kUseOrderId = 5012;

    explicit TAcqzPORequestForm(ui::TComponent* owner);
    ~TAcqzPORequestForm() override;

    // 0 add (or copy with the copy flag set), 1 view, 2 update, 3 delete,
    // 4 renew, 5 none, 6 cancel; lays the window out for it.
    void SetMode(uint8_t mode);
    uint8_t GetMode() const { return mode_; }
    void SetCopy(bool copy) { copy_ = copy; }
    bool GetCopy() const { return copy_; }
    int GetRequestedMode() const { return requestedMode_; }
    int GetUseAttribute() const { return useAttribute_; }

    // The number into the number field, the mode, Retrieve at once; then
    // the mode is recorded as the requested mode.
    void OpenPurchaseOrder(const std::string& number, uint8_t mode, int useAttribute);
    // After SetMode(0): copies of the requests, the rush flag, the vendor of
    // that id (-1 none); shows the window.
    void OpenWithPurchaseRequests(const std::vector<TXarRecord*>& requests, int32_t vendorId, bool rush);
    // After SetMode(0) and SetCopy(true): a copy for a blocked participant.
    void OpenBlockedParticipantRequest(const std::string& number, int32_t vendorId, int32_t participantLocation,
                                       int32_t copyCount);
    // What a blocked participant's request keeps for the new order (-1 and 1 otherwise).
    int32_t GetParticipantLocation() const { return participantLocation_; }
    int32_t GetCopyCount() const { return copyCount_; }
    // After SetMode(0): the lines of the order (not owned) go into the new one.
    void OpenMergeRequest(const TXarRecAcqzPO* order);
    // A new order with a copy of the record as its first line.
    void OpenFromBibProfile(const TMARCRec& record);

    void HandleServerMessage(TXarPDU& pdu) override;
    void HandleSearchResult(TAPISearch& search) override;

    void RetrieveBtnClick();
    void LocationComboChange();
    void VendorComboExit();

    // The window's own texts (unit messages of this class, with their
    // built-in defaults).
    static std::string UnitText(const std::string& key);
    // The order request window behind the acquisitions Orders actions.
    static void RegisterWindow();
    // A new window (owner: the application) on the connection; nullptr
    // without a connection, or without a location to order for (the user
    // was told).
    static TAcqzPORequestForm* Create(TConnection* connection);
    // A new window that fetches the order at once (OpenPurchaseOrder); when
    // nothing opened it stays, shown, for another try.
    static void OpenOrderWindow(TConnection* connection, const std::string& number, uint8_t mode, int useAttribute);
    // A new window for a copy of the order of that number, in the number
    // field, which cannot be changed.
    static void OpenCopyWindow(TConnection* connection, const std::string& number);
    // A new window for a new order with a copy of the record as its line.
    static void OpenRecordWindow(TConnection* connection, const TMARCRec& record);

    // The chosen location's institution; -1 without a location.
    int32_t GetInstitution() const { return institution_; }
    int32_t GetLoadedVendorId() const { return loadedVendorId_; }
    // The chosen vendor's id; -1 for none.
    int32_t ChosenVendorId() const;
    // The chosen prefix entry; nullptr for the placeholder or none.
    const TPOPrefixesManager* ChosenPrefix() const;
    int32_t ChosenLocationId() const;
    TXarRecAcqzPO* GetOrder() const { return order_.get(); }
    bool HasLocations() const;

    ui::TLabel* OrderPrefixLabel;
    ui::TComboBox* OrderPrefixCombo;
    ui::TLabel* OrderNumberLabel;
    ui::TEdit* OrderNumberEdit;
    ui::TLabel* NewOrderNumberLabel;
    ui::TEdit* NewOrderNumberEdit;
    ui::TLabel* OrderTypeLabel;
    ui::TComboBox* OrderTypeCombo;
    ui::TLabel* PaymentTypeLabel;
    ui::TComboBox* PaymentTypeCombo;
    ui::TLabel* VendorLabel;
    TOvelComboBox* VendorCombo;
    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationCombo;
    ui::TCheckBox* ExchangeOrderCheck;
    ui::TButton* RetrieveBtn;
    ui::TButton* CancelBtn;

    TMessageString* CannotCancel;
    TMessageString* CannotDelete;
    TMessageString* NotOrdered;
    TMessageString* AccountAccessDenied;
    TMessageString* NewPrefixLabel;
    TMessageString* OldOrderNumberLabel;
    TMessageString* PrefixLocation;
    TMessageString* MergePORequest;
    TMessageString* CannotUpdateDraft;
    TMessageString* CreateFromProfile;
    TMessageString* BlockedPORequest;
    TMessageString* ApprovalCopy;
    TMessageString* NoDetailsToRenew;
    TMessageString* NoAccessibleLocation;
    TMessageString* NoRecordsFound;

protected:
    void BeforeShow() override;
    void LanguageChanged() override;
    void ConnectionChanged() override;

private:
    void LoadLists();
    void LoadPrefixes();
    void LoadVendors(int32_t institution, int32_t defaultVendorId);
    void Layout();
    void SetCaptionByMode();
    void FocusFirst();
    // Says that there is no location to order for and closes.
    bool CloseWithoutLocation();
    void Inform(const std::string& text, ui::TControl* focus);
    void RequestNewId(const std::string& number);
    void SearchOrder(std::string number, int useAttribute);
    void HandleRetrievedOrder(TPartialPtr<TXarRecAcqzPO> order);
    void MakeCopy();
    void MakeRenewal();
    void AssignParticipantAccounts();
    void UnlockOrder();
    // The vendor search whose answer hands the order to the order window.
    void OpenOrder();
    void ShowInOrderWindow();
    void HandleUnlock(TXarAddResponse& response);
    void HandleNewId(TXarAddResponse& response);
    std::string NumberWithPrefix(const std::string& number) const;
    void CloseWindow();

    uint8_t mode_ = 5;
    bool copy_ = false;
    int requestedMode_ = 0;
    bool updateRefused_ = false;
    bool limitedUpdate_ = false;
    bool closing_ = false;
    int useAttribute_ = kUseOrderNumber;
    TPartialPtr<TXarRecAcqzPO> order_;
    // The id of the order the search locked; -1 while none is.
    int32_t lockedOrderId_ = -1;
    // A copy has its new number.
    bool copyNumbered_ = false;
    int32_t institution_ = -1;
    int32_t loadedVendorId_ = -1;
    int32_t vendorInstitution_ = -1;
    std::vector<int32_t> vendorIds_;
    std::unique_ptr<TLocationList> locations_;
    std::unique_ptr<TPOPrefixList> prefixes_;
    std::unique_ptr<TPOPrefixesManager> placeholder_;
    int32_t participantLocation_ = -1;
    int32_t copyCount_ = 1;
    TPartialPtr<TMARCRec> bibRecord_;
    const TXarRecAcqzPO* mergeOrder_ = nullptr;
    bool rush_ = false;
    std::vector<TPartialPtr<TXarRecord>> purchaseRequests_;
};

}  // namespace halvex
