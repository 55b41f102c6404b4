#pragma once
// The purchase order as the server keeps it (record syntax
// 1.2.840.10003.5.1000.24.1): the order header, its lines and the order's
// process states. The order windows read an order from a search, change it
// through the operations here and write it back with the modify-order
// request, which uses the writers of this file (WriteHeader, Write).
//
// Reading keeps what the client does not use ([4] and [37] of a line) so
// that it goes back unchanged. The server's own dates ([21] to
// [23]), the process states and the credits are read, never written.
//
// Status questions (ComputeOrderStatus, CopyStatusFor) use the statuses of
// the institution of the order's own location (-1 counts as location
// 10000), not those of the location the user is logged on at: an order
// keeps the statuses it was made with wherever it is opened.
//
// The line list keeps its order: lines are matched by their position when
// the order is saved, so a grid that sorts them sorts only what it shows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class IParameterSource;
class TConnection;
class TMARCRec;
class TPurchaseRequestRecord;
class TVendorRecord;

inline constexpr const char* kPurchaseOrderSyntax = "1.2.840.10003.5.1000.24.1";

// Action codes of a line, and change states of an order.
enum : int32_t {
    kPOActionNew = 0,
    kPOActionModified = 1,
    kPOActionDeleted = 2,
    kPOActionUnchanged = 3,
    kPOActionUnlock = 4,
    kPOActionCancel = 5,
    kPOActionRenewed = 6,
    kPOActionLimitedUpdate = 7,
};

// Order process-state codes (header [24]); several may hold at once.
enum : int32_t {
    kPOStateOrdered = 0,
    kPOStatePartiallyReceived = 1,
    kPOStatePartiallyInvoiced = 2,
    kPOStatePartiallyPaid = 3,
    kPOStatePartiallyCanceled = 4,
    kPOStateCanceled = 5,
    kPOStateToBeCanceled = 6,
    kPOStateNeedsApproval = 7,
    kPOStateReceived = 8,
    kPOStateInvoiced = 9,
    kPOStatePaid = 10,
    kPOStateApproved = 11,
    kPOStateDeleted = 12,
};

class TXarAcqzPOProcessState : public TObject {
public:
    explicit TXarAcqzPOProcessState(int32_t code = -1) : Code(code) {}
    int32_t Code;
};

class TXarAcqzPOProcessStateList : public TObject {
public:
    // One entry per element of the chain; none for nullptr or an empty chain.
    explicit TXarAcqzPOProcessStateList(const TBERValue* chain);
    static std::unique_ptr<TXarAcqzPOProcessStateList> CreateCopy(const TXarAcqzPOProcessStateList& source);

    int Count() const { return static_cast<int>(states_.size()); }
    // ERangeError "Acqz Process State List: Data out of range" outside 0..Count-1.
    int32_t GetState(int index) const;
    bool Contains(int32_t code) const;

private:
    TXarAcqzPOProcessStateList() = default;
    std::vector<std::unique_ptr<TXarAcqzPOProcessState>> states_;
};

// --- one order line ---
class TXarAcqzPODetail : public TObject, public IXarAcqzPODetail {
public:
    // A line from its decoded element (the record's or a request's);
    // EInvalidPointer "PODetailRecord: nil data" for nullptr.
    explicit TXarAcqzPODetail(const TBERValue* decoded);
    ~TXarAcqzPODetail() override;

    // A line with the values of a new line before Initialize: no
    // connection asked.
    static std::unique_ptr<TXarAcqzPODetail> CreateEmpty();
    // From a catalogue record; EInvalidPointer "PODetailRecord: nil Bib data"
    // for nullptr.
    static std::unique_ptr<TXarAcqzPODetail> CreateFromMARC(const TMARCRec* record, int32_t institution,
                                                           int32_t location, TConnection* connection);
    static std::unique_ptr<TXarAcqzPODetail> CreateFromPurchaseRequest(const TPurchaseRequestRecord& request,
                                                                      int32_t orderType, int32_t institution,
                                                                      int32_t location, TConnection* connection);
    // A copy marked new, with the status a new line gets.
    static std::unique_ptr<TXarAcqzPODetail> CreateAsNewCopy(const TXarAcqzPODetail* line, int32_t institution,
                                                            int32_t location, TConnection* connection);
    // A deep copy, less what only the original may keep (line value 37,
    // status type, flags, added author, binding, music number, credits); EInvalidPointer
    // "PODetailRecord: nil data" for nullptr.
    static std::unique_ptr<TXarAcqzPODetail> CreateCopy(const TXarAcqzPODetail* line);

    // The defaults of a new line from the user's defaults at the location
    // and the institution's statuses and addresses. Without a connection
    // only the values that need none.
    void Initialize(TConnection* connection, int32_t location, int32_t institution);

    // Price x quantity, else the volume parts' quantity x price; less the
    // discount, plus the surcharge. Exact.
    TDecimalAmount GetLineTotal() const;

    // The line element (its SEQUENCE) as the record and the modify-order
    // request carry it.
    TBERValue Write() const;

    // What the letters read.
    int32_t GetLineNumber() const override { return LineNumber; }
    int32_t GetStatusId() const override { return StatusId; }
    int32_t GetBibId() const override { return BibId; }
    std::string GetTitle() const override { return Title; }
    std::string GetAuthor() const override { return Author; }
    std::string GetVendorTitleId() const override { return VendorTitleId; }
    int32_t GetQuantity() const override { return Quantity; }
    TDateTime GetDueDate() const override { return DueDate; }
    TDateTime GetSubscriptionBegin() const override { return SubscriptionStart; }
    TDateTime GetSubscriptionEnd() const override { return SubscriptionEnd; }
    std::string GetCoverage() const override { return Enumeration; }
    int32_t GetSourceOfSelectionId() const override { return SourceOfSelectionId; }
    int32_t GetMaterialType() const override { return MaterialType; }
    std::string GetAddedAuthor() const override { return AddedAuthor; }
    std::string GetBinding() const override { return Binding; }
    std::string GetMusicNumber() const override { return MusicPublisherNumber; }
    const TCurrencyUnit* GetUnitPriceAmount() const override { return unitPrice_.get(); }
    const TCurrencyUnit* GetDiscountAmount() const override { return discount_.get(); }
    const TCurrencyUnit* GetSurchargeAmount() const override { return surcharge_.get(); }
    std::vector<TPrintAccount> GetPrintAccounts() const override;
    std::vector<TPrintVolumePart> GetPrintVolumeParts() const override;
    std::vector<TPrintLocation> GetPrintLocations() const override;
    const IXarAcqzAttachedNotes* GetPrintNotes() const override { return notes_.get(); }

    // Lists and amounts the line owns; nullptr where it has none.
    TXarAcqzPOAccountList* GetAccounts() const { return accounts_.get(); }
    TXarAcqzPOGroupDistList* GetGroupDistribution() const { return groups_.get(); }
    TXarAcqzEnrichedValueList* GetFirstEnrichedValues() const { return firstEnriched_.get(); }
    TXarAcqzEnrichedValueList* GetSecondEnrichedValues() const { return secondEnriched_.get(); }
    TXarAcqzVolumePartList* GetVolumeParts() const { return volumeParts_.get(); }
    TXarAcqzMultipleLocationList* GetMultipleLocations() const { return locations_.get(); }
    TXarAcqzPOAccountList* GetSecondAccountList() const { return secondAccounts_.get(); }
    TXarCreditList* GetCredits() const { return credits_.get(); }
    TXarAcqzAttachedNotes* GetNotes() const { return notes_.get(); }
    TCurrencyUnit* GetUnitPrice() const { return unitPrice_.get(); }
    TCurrencyUnit* GetDiscount() const { return discount_.get(); }
    TCurrencyUnit* GetSurcharge() const { return surcharge_.get(); }

    // Each frees the line's current object and takes the given one.
    void SetAccounts(std::unique_ptr<TXarAcqzPOAccountList> list) { accounts_ = std::move(list); }
    void SetGroupDistribution(std::unique_ptr<TXarAcqzPOGroupDistList> list) { groups_ = std::move(list); }
    void SetFirstEnrichedValues(std::unique_ptr<TXarAcqzEnrichedValueList> list) { firstEnriched_ = std::move(list); }
    void SetSecondEnrichedValues(std::unique_ptr<TXarAcqzEnrichedValueList> list) { secondEnriched_ = std::move(list); }
    void SetSecondAccountList(std::unique_ptr<TXarAcqzPOAccountList> list) { secondAccounts_ = std::move(list); }
    void SetVolumeParts(std::unique_ptr<TXarAcqzVolumePartList> list) { volumeParts_ = std::move(list); }
    void SetMultipleLocations(std::unique_ptr<TXarAcqzMultipleLocationList> list) { locations_ = std::move(list); }
    void SetCredits(std::unique_ptr<TXarCreditList> list) { credits_ = std::move(list); }
    void SetNotes(std::unique_ptr<TXarAcqzAttachedNotes> notes) { notes_ = std::move(notes); }
    void SetUnitPrice(std::unique_ptr<TCurrencyUnit> unit) { unitPrice_ = std::move(unit); }
    void SetDiscount(std::unique_ptr<TCurrencyUnit> unit) { discount_ = std::move(unit); }
    void SetSurcharge(std::unique_ptr<TCurrencyUnit> unit) { surcharge_ = std::move(unit); }
    // The notes, made (empty) when the line has none.
    TXarAcqzAttachedNotes& EnsureNotes();

    int32_t ActionCode = kPOActionNew;                 // [1]
    int32_t WindowMark = 0;                            // never sent
    int32_t SubjectCodeId = -1;                        // [3]
    int32_t LineValue4 = -1;                           // [4], carried
    std::string StandardNumber;                        // [5]
    TDateTime DueDate = 0;                             // [7]
    int32_t LineNumber = -1;                           // [8]
    int32_t StatusId = -1;                             // [9]
    int32_t BibId = -1;                                // [10]
    std::string Author;                                // [11]
    std::string Title;                                 // [12]
    TDateTime SubscriptionStart = 0;                   // [15]
    TDateTime SubscriptionEnd = 0;                     // [16]
    std::string Enumeration;                           // [17]
    std::string PublisherName;                         // [20]
    TDateTime SubscriptionCancelDate = 0;              // [21]
    std::string SplitReference;                        // [22]
    int32_t ReceivedQuantity = 0;                      // [23]
    std::string VendorTitleId;                         // [24]
    int32_t DistributionGroupCount = -1;               // [25]
    std::string RequestorBarcode;                      // [2]
    int32_t Quantity = 0;                              // [27]
    int32_t ShipToId = -1;                             // [28]
    int32_t LocationId = -1;                           // [29]
    bool FiscalYearExemption = false;                  // [30]
    bool AddedHere = false;                            // set by the order window
    bool Changed = false;                              // set by the line window
    int32_t SecondProgressQuantity = 0;                // [33]
    int32_t StatusType = 0;                            // the type of StatusId, never sent
    std::string VolumeText;                            // [34]
    bool SetPriceFlag = false;                         // [35], volume prices shared from a set price
    int32_t LineValue37 = 0;                           // [37], carried
    bool FromServer = false;                           // read from a record
    int32_t CollectionCodeId = -1;                     // [38]
    int32_t SourceOfSelectionId = -1;                  // [39]
    int32_t MaterialType = -1;                         // [40]
    std::string AddedAuthor;                           // [43]
    std::string Binding;                               // [44]
    std::string MusicPublisherNumber;                  // [45]
    bool Copied = false;                               // copied from another order's line
    int32_t PurchaseRequestId = -1;                    // [47]
    int32_t HoldingsRecordId = -1;                     // [48]
    bool PublisherBound = false;                       // [49]
    int32_t IssuesToBind = -1;                         // [50]
    int32_t ExpectedIssues = -1;                       // [51]
    bool BibRecordUsable = true;                       // customer database mode
    std::string BranchReferenceNumber;                 // [52]
    std::string ItemBarcodes;                          // [54]
    int32_t IssuesNotYetAdded = 0;                     // [55]
    bool AlreadySplit = false;                         // never sent

private:
    TXarAcqzPODetail();
    friend class TXarAcqzPODetailList;
    friend class TXarRecAcqzPO;

    std::unique_ptr<TXarAcqzPOAccountList> accounts_;
    std::unique_ptr<TXarAcqzPOGroupDistList> groups_;
    std::unique_ptr<TXarAcqzEnrichedValueList> firstEnriched_;
    std::unique_ptr<TXarAcqzEnrichedValueList> secondEnriched_;
    std::unique_ptr<TXarAcqzVolumePartList> volumeParts_;
    std::unique_ptr<TXarAcqzMultipleLocationList> locations_;
    std::unique_ptr<TXarAcqzPOAccountList> secondAccounts_;
    std::unique_ptr<TCurrencyUnit> unitPrice_;
    std::unique_ptr<TXarAcqzAttachedNotes> notes_;
    std::unique_ptr<TCurrencyUnit> discount_;
    std::unique_ptr<TCurrencyUnit> surcharge_;
    std::unique_ptr<TXarCreditList> credits_;
};

// --- the lines of an order, in their order ---
class TXarAcqzPODetailList : public TObject {
public:
    // One line per element of the decoded chain; EInvalidPointer "PO Detail
    // List: nil data" for nullptr.
    explicit TXarAcqzPODetailList(const TBERValue* decodedLines);
    ~TXarAcqzPODetailList() override;

    // A list of one new line numbered 1.
    static std::unique_ptr<TXarAcqzPODetailList> CreateFromMARC(const TMARCRec* record, int32_t institution,
                                                               int32_t location, TConnection* connection);
    static std::unique_ptr<TXarAcqzPODetailList> CreateFromPurchaseRequest(const TPurchaseRequestRecord& request,
                                                                          int32_t orderType, int32_t institution,
                                                                          int32_t location, TConnection* connection);
    static std::unique_ptr<TXarAcqzPODetailList> CreateFromLine(const TXarAcqzPODetail* line, int32_t institution,
                                                               int32_t location, TConnection* connection);
    // A list of the given line; numbers as they are.
    static std::unique_ptr<TXarAcqzPODetailList> CreateWith(std::unique_ptr<TXarAcqzPODetail> line);

    int Count() const { return static_cast<int>(lines_.size()); }
    // ERangeError "Acqz Distribution List: Data out of range" outside 0..Count-1.
    TXarAcqzPODetail& GetDetail(int index) const;
    int IndexOf(const TXarAcqzPODetail* line) const;
    // Removes the line and frees it (same range error).
    void Delete(int index);
    // Appends the line; returns it.
    TXarAcqzPODetail& Append(std::unique_ptr<TXarAcqzPODetail> line);

    // Appends a copy of the line at the index, numbered one past the
    // highest number of the list, with nothing received.
    TXarAcqzPODetail& DuplicateLine(int index);
    // A new line from a catalogue record (a TMARCRec) or a purchase request
    // (a TPurchaseRequestRecord), numbered after the last line, or with the
    // last line's number when that line is marked deleted. Another kind of
    // record raises EXarInvalidData naming its class; the list is unchanged.
    TXarAcqzPODetail& AddFromRecord(TXarRecord* record, TConnection* connection, int32_t orderType,
                                    int32_t institution, int32_t location);
    TXarAcqzPODetail& AddCopyOfLine(const TXarAcqzPODetail* line, TConnection* connection, int32_t institution,
                                    int32_t location);

    // The SEQUENCE OF of every line, in order (deleted ones too).
    TBERValue Write() const;

private:
    TXarAcqzPODetailList() = default;
    friend class TXarRecAcqzPO;
    std::vector<std::unique_ptr<TXarAcqzPODetail>> lines_;
};

// --- the order ---
class TXarRecAcqzPO : public TXarGeneralRecord, public IXarRecAcqzPO {
public:
    // An order read from its decoded record; an absent record gives a new
    // order (Clear's values, no lines, no process states).
    TXarRecAcqzPO(std::string recordSyntax, TBERValue data);
    ~TXarRecAcqzPO() override;
    // A new order.
    static TPartialPtr<TXarRecAcqzPO> CreateNew();

    // The header values of a new order.
    void Clear();

    // A retrieved order made the start of a new one: continuation orders
    // lose their lines; lines without a catalogue record go; the others are
    // new, renumbered from 1, with nothing received and the status a copy
    // gets; lines charged to a disabled year or account are listed in the
    // disabled-accounts text.
    void PrepareCopy(IParameterSource* connection);
    // A retrieved serial or continuation order made its renewal.
    void PrepareRenewal(IParameterSource* connection);
    // The header status from the line statuses (the institution's default
    // status without lines).
    void ComputeOrderStatus(IParameterSource* connection);

    // Lines whose status type is below 6; 0 without lines.
    TDecimalAmount GetTotalPrice() const;
    // Lines whose status type is not 6, 7 or 10; 0 without lines.
    int64_t GetTotalQuantity() const;

    TXarAcqzPODetail& AddLineFromRecord(TXarRecord* record, TConnection* connection, int32_t orderType,
                                        int32_t institution, int32_t location);
    TXarAcqzPODetail& AddLineCopy(const TXarAcqzPODetail* line, TConnection* connection, int32_t institution,
                                  int32_t location);
    // The line of the customer distribution, on an order without lines.
    TXarAcqzPODetail& AddQelLine(const TMARCRec* record, TConnection* connection, int32_t institution,
                                 int32_t location);
    // A line that came from the server is marked deleted and stays; a new or
    // renewed one is dropped (the last one drops the whole list). ERangeError
    // "Acqz Distrbution List: Data out of range" outside 0..Count-1 or
    // without lines.
    void DiscardLine(int index);
    // 2 without accounts or without a fiscal year on the first; 1 when an
    // account's fiscal year is disabled or the account is not enabled in it;
    // else 0. What cannot be found counts as enabled.
    int CheckLineAccounts(const TXarAcqzPODetail& line, IParameterSource* connection) const;
    // The status id a copied line gets; stores the type of its current
    // status in the line. A type that maps to no status gives the
    // institution's default status.
    int32_t CopyStatusFor(TXarAcqzPODetail& line, IParameterSource* connection) const;
    // Customer database mode: accounts of a disabled year or not enabled
    // move to the enabled account of the same number in the current year.
    // 0 nothing to do, 1 some account needed moving, 2 one was moved.
    int RenewLineAccounts(TXarAcqzPODetail& line, IParameterSource* connection) const;

    // The first non-zero of server dates 22, 23, 21, the cancel date and the
    // order date.
    TDateTime GetShownDate() const;
    // The institution whose statuses the order's lines use.
    int32_t GetOrderInstitution(IParameterSource* connection) const;

    // What the letters read.
    IVendorRecord* GetPrintVendor() const override;
    int32_t GetOrderId() const override { return OrderId; }
    std::string GetOrderNumber() const override { return OrderNumber; }
    int32_t GetOrderType() const override { return OrderType; }
    std::string GetLanguageCode() const override { return LanguageCode; }
    bool IsRush() const override { return RushOrder; }
    int32_t GetDescriptionBibId() const override { return DescriptionBibId; }
    std::string GetDescription() const override { return Description; }
    int32_t GetTransmissionMethod() const override { return TransmissionMethod; }
    // The customer's approval copy travels as the exchange-order flag.
    bool IsApprovalCopy() const override { return ExchangeOrder; }
    const IXarAcqzAttachedNotes* GetPrintNotes() const override { return notes_.get(); }
    int GetPrintLineCount() const override { return lines_ ? lines_->Count() : -1; }
    const IXarAcqzPODetail* GetPrintLine(int index) const override { return &lines_->GetDetail(index); }

    // The header element (modify-order request [1], record [2]).
    TBERValue WriteHeader() const;
    // The whole record as the server sends it.
    TBERValue WriteRecord() const;

    TXarAcqzPODetailList* GetLines() const { return lines_.get(); }
    void SetLines(std::unique_ptr<TXarAcqzPODetailList> lines) { lines_ = std::move(lines); }
    int LineCount() const { return lines_ ? lines_->Count() : 0; }
    TVendorRecord* GetVendorRecord() const { return vendorRecord_.get(); }
    void SetVendorRecord(TPartialPtr<TVendorRecord> record);
    TXarAcqzAttachedNotes* GetNotes() const { return notes_.get(); }
    void SetNotes(std::unique_ptr<TXarAcqzAttachedNotes> notes) { notes_ = std::move(notes); }
    TXarAcqzAttachedNotes& EnsureNotes();
    TXarAcqzPOProcessStateList* GetProcessStates() const { return processStates_.get(); }
    bool HasDisabledAccounts() const { return disabledAccounts_; }
    const std::string& GetDisabledAccountsText() const { return disabledAccountsText_; }

    int32_t ChangeState = kPOActionNew;  // never sent
    int32_t OrderId = -1;                // record [1]
    int32_t VendorId = -1;               // [0]
    std::string VendorName;              // [1]
    int32_t ShipToId = -1;               // [2]
    int32_t ShipMethodId = -1;           // [3]
    int32_t BillToId = -1;               // [4]
    int32_t BillMethod = -1;             // [5]
    int32_t StatusId = -1;               // [8]
    TDateTime OrderDate = 0;             // [6]
    int32_t OrderType = -1;              // [9]
    int32_t PaymentType = -1;            // [10]
    std::string OrderNumber;             // [11]
    std::string Description;             // [12]
    TDateTime CancelDate = 0;            // [13]
    std::string LanguageCode;            // [14]
    bool RushOrder = false;              // [15]
    int32_t DescriptionBibId = -1;       // [16]
    std::string OrderedBy;               // [17]
    int32_t AutoProcessCode = 0;         // [18]
    int32_t CustomerAccountId = -1;      // [19]
    int32_t TransmissionMethod = -1;     // [20]
    TDateTime ServerDate21 = 0;          // [21], never written
    TDateTime ServerDate22 = 0;          // [22], never written
    TDateTime ServerDate23 = 0;          // [23], never written
    bool ExchangeOrder = false;          // [25]
    std::string CurrencyCode = "USD";    // [26]
    int32_t Location = -1;               // [27]
    bool AccessRestricted = false;       // record [5]
    int32_t PrefixId = -1;               // [28]
    std::string AccessionNumber;         // [29]
    int32_t PaymentSAPCodeId = -1;       // [30]
    int32_t PaymentMethodId = -1;        // [31]

private:
    std::unique_ptr<TXarAcqzPODetailList> lines_;
    TPartialPtr<TVendorRecord> vendorRecord_;
    std::unique_ptr<TXarAcqzAttachedNotes> notes_;
    std::unique_ptr<TXarAcqzPOProcessStateList> processStates_;
    bool disabledAccounts_ = false;
    std::string disabledAccountsText_;
};

// Joins the retrieval-record factory (program start).
void RegisterPurchaseOrderRecordClass();

}  // namespace halvex
