#pragma once
// The vendor as the server keeps it: one GRS-1 record (schema .24.8) in
// database "DEFAULT-VENDOR", found by its id under use 12. Typed getters and
// setters for its elements (tag type 4), wrappers for its repeating groups,
// the MARC download configurations, the six EDI job schedules it links by
// id, and the commands through which a record manager opens, locks, saves,
// unlocks and deletes it. The vendor choosers read the vendor parameter
// instead (client/acqz/vendors.h).
//
// Absent elements read -1 for the vendor id (1), the schedule links (70-73,
// 103, 109), the work flow (79), the institution (104), the renewal alert
// (115), the subscription period and its unit (117, 118) and the fetcher
// (121); 0, false or empty for the rest. Percentages (116, 119, 120 and the
// customer accounts' 13 and 68) are stored as the decimal value times 10000,
// floored.
//
// Ownership: the record owns its tree, its group lists (built on first use
// and kept), its MARC configurations and the scheduler records it fetched or
// was given; iterators, wrappers and list items are valid while the record
// lives. Deleting an item through an iterator takes its element out of the
// record.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/shared/scheduler_record.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "utilities/iterators.h"
#include "utilities/typed_list.h"

namespace halvex {

class TCurrencyUnit;
class TVendorRecord;

inline constexpr const char* kVendorDatabase = "DEFAULT-VENDOR";
// Use attribute 12 finds an acquisitions record by its own id.
inline constexpr int kUseLocalNumber = 12;

// Address types; orders, claims and payments fall back to the default (6).
enum : int32_t { vaOrder = 1, vaReturns = 2, vaClaim = 3, vaPayment = 4, vaOther = 5, vaDefault = 6 };

class TVendorAddress : public TAcqElementHolder, public IVendorAddress {
public:
    explicit TVendorAddress(TXarTaggedElement* element);

    int32_t GetAddressType() const { return Integer(33, 0); }
    void SetAddressType(int32_t type) { WriteInteger(33, type); }
    std::string GetAddressLine1() const override { return Text(34); }
    void SetAddressLine1(const std::string& text) { WriteText(34, text); }
    std::string GetAddressLine2() const override { return Text(35); }
    void SetAddressLine2(const std::string& text) { WriteText(35, text); }
    std::string GetAddressLine3() const override { return Text(36); }
    void SetAddressLine3(const std::string& text) { WriteText(36, text); }
    std::string GetCity() const override { return Text(37); }
    void SetCity(const std::string& text) { WriteText(37, text); }
    std::string GetCountyOrParish() const { return Text(38); }
    void SetCountyOrParish(const std::string& text) { WriteText(38, text); }
    std::string GetState() const override { return Text(39); }
    void SetState(const std::string& text) { WriteText(39, text); }
    std::string GetPostalCode() const override { return Text(40); }
    void SetPostalCode(const std::string& text) { WriteText(40, text); }
    std::string GetCountry() const override { return Text(41); }
    void SetCountry(const std::string& text) { WriteText(41, text); }
    std::string GetTelephone() const { return Text(42); }
    void SetTelephone(const std::string& text) { WriteText(42, text); }
    std::string GetFax() const { return Text(43); }
    void SetFax(const std::string& text) { WriteText(43, text); }
    std::string GetContact() const { return Text(44); }
    void SetContact(const std::string& text) { WriteText(44, text); }
    std::string GetEmail() const { return Text(45); }
    void SetEmail(const std::string& text) { WriteText(45, text); }
};

// Note types: 1 order, 2 claim, 3 return, 4 invoice, 5 payment, 6 receipt,
// 7 credit, 8 general.
class TVendorNotes : public TAcqElementHolder {
public:
    explicit TVendorNotes(TXarTaggedElement* element);

    int32_t GetNoteType() const { return Integer(50, 0); }
    void SetNoteType(int32_t type) { WriteInteger(50, type); }
    bool IsPrintNote() const { return Boolean(51, false); }
    void SetPrintNote(bool value) { WriteBoolean(51, value); }
    bool IsAlert() const { return Boolean(52, false); }
    void SetAlert(bool value) { WriteBoolean(52, value); }
    bool IsPublic() const { return Boolean(53, false); }
    void SetPublic(bool value) { WriteBoolean(53, value); }
    std::string GetText() const { return Text(54); }
    void SetText(const std::string& text) { WriteText(54, text); }
};

// An account the library holds with the vendor. The FTP password (59) is a
// secret: the codec trace and the server's log mask it (grs1_secrets.h).
class TVendorCustomerAccount : public TAcqElementHolder {
public:
    explicit TVendorCustomerAccount(TXarTaggedElement* element);

    std::string GetAccountName() const { return Text(47); }
    void SetAccountName(const std::string& text) { WriteText(47, text); }
    std::string GetAccountId() const { return Text(48); }
    void SetAccountId(const std::string& text) { WriteText(48, text); }
    // A new account carries -1 until the server numbers it.
    int32_t GetAccountNumber() const { return Integer(112, 0); }
    void SetAccountNumber(int32_t number) { WriteInteger(112, number); }
    std::string GetPassword() const { return Text(59); }
    void SetPassword(const std::string& text) { WriteText(59, text); }
    std::string GetUserId() const { return Text(60); }
    void SetUserId(const std::string& text) { WriteText(60, text); }
    int32_t GetBillToId() const { return Integer(80, 0); }
    void SetBillToId(int32_t id) { WriteInteger(80, id); }
    int32_t GetShipToId() const { return Integer(81, 0); }
    void SetShipToId(int32_t id) { WriteInteger(81, id); }
    std::string GetContractNumber() const { return Text(66); }
    void SetContractNumber(const std::string& text) { WriteText(66, text); }
    TDecimalAmount GetDiscountPercent() const { return acq_grs1::Percent(GetElement(), 13); }
    void SetDiscountPercent(const TDecimalAmount& percent) { acq_grs1::WritePercent(GetElement(), 13, percent); }
    // nullptr when absent; nullptr given removes it.
    std::unique_ptr<TCurrencyUnit> GetDiscountAmount() const { return acq_grs1::Amount(GetElement(), 67); }
    void SetDiscountAmount(const TCurrencyUnit* amount) { acq_grs1::WriteAmount(GetElement(), 67, amount); }
    TDecimalAmount GetSurchargePercent() const { return acq_grs1::Percent(GetElement(), 68); }
    void SetSurchargePercent(const TDecimalAmount& percent) { acq_grs1::WritePercent(GetElement(), 68, percent); }
    std::unique_ptr<TCurrencyUnit> GetSurchargeAmount() const { return acq_grs1::Amount(GetElement(), 69); }
    void SetSurchargeAmount(const TCurrencyUnit* amount) { acq_grs1::WriteAmount(GetElement(), 69, amount); }
    bool IsDisabled() const { return Boolean(113, false); }
    void SetDisabled(bool value) { WriteBoolean(113, value); }
    // Set by the server only.
    bool IsDeletable() const { return Boolean(114, true); }
};

class TVendorAdditionalFields : public TAcqElementHolder {
public:
    explicit TVendorAdditionalFields(TXarTaggedElement* element);

    std::string GetLabel() const { return Text(56); }
    void SetLabel(const std::string& text) { WriteText(56, text); }
    std::string GetValue() const { return Text(57); }
    void SetValue(const std::string& text) { WriteText(57, text); }
};

// An alternate name (30) or a shipping method (31): the element itself.
class TVendorGroupElement : public TAcqElementHolder {
public:
    explicit TVendorGroupElement(TXarTaggedElement* element);
};

// --- group iterators -------------------------------------------------------

namespace vendor_groups {
// A new element of the group's tag under the vendor's root, before the
// index-th one of the tag (appended when there is none).
TXarTaggedElement* InsertGroupElement(TVendorRecord& vendor, int32_t tag, int index);
}  // namespace vendor_groups

// An output iterator over one of the vendor's cached group lists, on its
// first item; Append and Insert make new elements in the record.
template <class T>
class TVendorGroupIterator : public TOutputListIterator<T> {
public:
    using typename TOutputListIterator<T>::TList;
    TVendorGroupIterator(TVendorRecord& vendor, int32_t tag, TList* list)
        : TOutputListIterator<T>(list), vendor_(vendor), tag_(tag)
    {
    }

protected:
    // The current item; reading or writing one past the end is a
    // programming error.
    T& Item()
    {
        HX_ASSERT(!this->IsDone(), "Assertion failure");
        return *this->Current();
    }
    // From the current position to the first item that matches; done when none.
    template <class Pred>
    bool FindFrom(Pred matches)
    {
        for (; !this->IsDone(); this->Next())
            if (matches(*this->Current())) return true;
        return false;
    }
    std::unique_ptr<T> CreateItem(int index) override
    {
        return std::make_unique<T>(vendor_groups::InsertGroupElement(vendor_, tag_, index));
    }

private:
    TVendorRecord& vendor_;
    int32_t tag_;
};

class IVendorNameIterator : public virtual IInterface {
public:
    virtual std::string GetCurrentName() = 0;
    virtual void SetCurrentName(const std::string& name) = 0;
};
class IShippingMethodIterator : public virtual IInterface {
public:
    // -1 for an element without a method.
    virtual int32_t GetCurrentMethodId() = 0;
    virtual void SetCurrentMethodId(int32_t id) = 0;
    virtual bool FindMethodId(int32_t id) = 0;
};
class IVendorAddressIterator : public virtual IInterface {
public:
    virtual TVendorAddress* GetCurrentAddress() = 0;
    virtual bool FindAddressType(int32_t type) = 0;
};
class IVendorNoteIterator : public virtual IInterface {
public:
    virtual TVendorNotes* GetCurrentNote() = 0;
    virtual bool FindNoteType(int32_t type) = 0;
};
class ICustomerAccountIterator : public virtual IInterface {
public:
    virtual TVendorCustomerAccount* GetCurrentAccount() = 0;
    // Tag 112.
    virtual bool FindAccountNumber(int32_t number) = 0;
    // Tag 48, compared exactly (case and blanks count).
    virtual bool FindAccountId(const std::string& id) = 0;
};
class IVendorAdditionalFieldsIterator : public virtual IInterface {
public:
    virtual TVendorAdditionalFields* GetCurrentItem() = 0;
};
class IVendorEnrichedConfigIterator : public virtual IInterface {
public:
    virtual TVendorEnrichedConfig* GetCurrentItem() = 0;
};

class TVendorNameIterator : public TVendorGroupIterator<TVendorGroupElement>, public IVendorNameIterator {
public:
    using TVendorGroupIterator::TVendorGroupIterator;
    std::string GetCurrentName() override;
    void SetCurrentName(const std::string& name) override;
};
class TShippingMethodIterator : public TVendorGroupIterator<TVendorGroupElement>, public IShippingMethodIterator {
public:
    using TVendorGroupIterator::TVendorGroupIterator;
    int32_t GetCurrentMethodId() override;
    void SetCurrentMethodId(int32_t id) override;
    bool FindMethodId(int32_t id) override;
};
class TVendorAddressIterator : public TVendorGroupIterator<TVendorAddress>, public IVendorAddressIterator {
public:
    using TVendorGroupIterator::TVendorGroupIterator;
    TVendorAddress* GetCurrentAddress() override { return &Item(); }
    bool FindAddressType(int32_t type) override;
};
class TVendorNoteIterator : public TVendorGroupIterator<TVendorNotes>, public IVendorNoteIterator {
public:
    using TVendorGroupIterator::TVendorGroupIterator;
    TVendorNotes* GetCurrentNote() override { return &Item(); }
    bool FindNoteType(int32_t type) override;
};
class TCustomerAccountIterator : public TVendorGroupIterator<TVendorCustomerAccount>,
                                 public ICustomerAccountIterator {
public:
    using TVendorGroupIterator::TVendorGroupIterator;
    TVendorCustomerAccount* GetCurrentAccount() override { return &Item(); }
    bool FindAccountNumber(int32_t number) override;
    bool FindAccountId(const std::string& id) override;
};
class TVendorAdditionalFieldsIterator : public TVendorGroupIterator<TVendorAdditionalFields>,
                                        public IVendorAdditionalFieldsIterator {
public:
    using TVendorGroupIterator::TVendorGroupIterator;
    TVendorAdditionalFields* GetCurrentItem() override { return &Item(); }
};
class TVendorEnrichedConfigIterator : public TVendorGroupIterator<TVendorEnrichedConfig>,
                                      public IVendorEnrichedConfigIterator {
public:
    using TVendorGroupIterator::TVendorGroupIterator;
    TVendorEnrichedConfig* GetCurrentItem() override { return &Item(); }
};

// --- binding rates of the customer's binding vendors -----------------------

// One binding rate (125): binding type 128, size 127, rate 130. Ids read
// -1 when absent.
class IVendorBindingRateRecord : public virtual IInterface {
public:
    virtual int32_t GetBindingTypeId() const = 0;
    virtual void SetBindingTypeId(int32_t id) = 0;
    virtual int32_t GetSizeId() const = 0;
    virtual void SetSizeId(int32_t id) = 0;
    // nullptr when absent.
    virtual std::unique_ptr<TCurrencyUnit> GetRate() const = 0;
    virtual void SetRate(const TCurrencyUnit& rate) = 0;
    // The exact amount, 0 without one; setting writes its digits and scale
    // into the element's amount, and nothing when it has none.
    virtual TDecimalAmount GetRateValue() const = 0;
    virtual void SetRateValue(const TDecimalAmount& value) = 0;
};
// One binding attribute rate (126): attribute 129, rate 130.
class IVendorBindingAttributeRateRecord : public virtual IInterface {
public:
    virtual int32_t GetAttributeId() const = 0;
    virtual void SetAttributeId(int32_t id) = 0;
    virtual std::unique_ptr<TCurrencyUnit> GetRate() const = 0;
    virtual void SetRate(const TCurrencyUnit& rate) = 0;
    virtual TDecimalAmount GetRateValue() const = 0;
    virtual void SetRateValue(const TDecimalAmount& value) = 0;
};

// Views over a rate element of a vendor record, which keeps the element.
class TVendorBindingRateRecordFactory {
public:
    static std::shared_ptr<IVendorBindingRateRecord> CreateRate(TXarTaggedElement* element);
};
class TVendorBindingAttributeRateRecordFactory {
public:
    static std::shared_ptr<IVendorBindingAttributeRateRecord> CreateRate(TXarTaggedElement* element);
};

// The customer's binding types, sizes and attributes (their ids), of which
// a vendor without rates gets its default rates; the binding module's lists
// give them.
class IVendorBindingCodes {
public:
    virtual ~IVendorBindingCodes() = default;
    virtual std::vector<int32_t> GetBindingTypeIds() const = 0;
    virtual std::vector<int32_t> GetBindingSizeIds() const = 0;
    virtual std::vector<int32_t> GetBindingAttributeIds() const = 0;
};

// One 125 element per binding type and size (types outer, in table order),
// rate 0 "USD". An element that cannot be made is left out.
class TVendorBindingRateBuilder {
public:
    static void Build(TVendorRecord& vendor, const IVendorBindingCodes& codes);
};
// One 126 element per binding attribute, rate 0.
class TVendorBindingAttributeRateBuilder {
public:
    static void Build(TVendorRecord& vendor, const IVendorBindingCodes& codes);
};

// --- the record --------------------------------------------------------------

// The six jobs, in the order a save writes them, with their link tags.
enum TVendorSchedule : int { vsInvoice, vsOrder, vsMARCOrder, vsMARCRequest, vsClaim, vsOrderResponse };
inline constexpr std::array<int32_t, 6> kVendorScheduleTags = {72, 70, 71, 73, 103, 109};

class TVendorRecord : public TXarGenericRecord,
                      public IRecordId,
                      public IRecordCommandFactory,
                      public IVendorRecord {
public:
    // An empty vendor: the root with the schema only.
    TVendorRecord();
    // The schema factory's constructor.
    TVendorRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TVendorRecord() override;

    int32_t GetVendorId() const { return Integer(1, -1); }
    void SetVendorId(int32_t id) { WriteInteger(1, id); }
    bool IsActive() const { return Boolean(2); }
    void SetActive(bool value) { WriteBoolean(2, value); }
    int32_t GetClaimInterval() const { return Integer(3, 0); }
    void SetClaimInterval(int32_t value) { WriteInteger(3, value); }
    int32_t GetReclaimInterval() const { return Integer(4, 0); }
    void SetReclaimInterval(int32_t value) { WriteInteger(4, value); }
    int32_t GetMaximumClaims() const { return Integer(5, 0); }
    void SetMaximumClaims(int32_t value) { WriteInteger(5, value); }
    int32_t GetCancellationPeriod() const { return Integer(6, 0); }
    void SetCancellationPeriod(int32_t value) { WriteInteger(6, value); }
    // Days; orders add it to today for their expected date.
    int32_t GetOrderLeadTime() const { return Integer(7, 0); }
    void SetOrderLeadTime(int32_t value) { WriteInteger(7, value); }
    // 0 "Print", 1 "Email".
    int32_t GetClaimTransmissionMethod() const { return Integer(8, 0); }
    void SetClaimTransmissionMethod(int32_t value) { WriteInteger(8, value); }
    int32_t GetOrderTransmissionMethod() const { return Integer(9, 0); }
    void SetOrderTransmissionMethod(int32_t value) { WriteInteger(9, value); }
    // 0 "EDIFACT via FTP", 1 "EDIFACT and print".
    int32_t GetEdifactTransmitMethod() const { return Integer(10, 0); }
    void SetEdifactTransmitMethod(int32_t value) { WriteInteger(10, value); }
    std::string GetSAN() const { return Text(11); }
    void SetSAN(const std::string& text) { WriteText(11, text); }
    // "9", "31B", "91" or "92".
    std::string GetSANAgency() const { return Text(12); }
    void SetSANAgency(const std::string& text) { WriteText(12, text); }
    std::string GetOrderCurrency() const { return Text(14); }
    void SetOrderCurrency(const std::string& text) { WriteText(14, text); }
    std::string GetInvoiceCurrency() const { return Text(15); }
    void SetInvoiceCurrency(const std::string& text) { WriteText(15, text); }
    std::string GetPaymentCurrency() const { return Text(16); }
    void SetPaymentCurrency(const std::string& text) { WriteText(16, text); }
    // 0 EDIFACT not supported, 1 normal EDIFACT, 2 and above a named supplier.
    int32_t GetEdifactVendorType() const { return Integer(17, 0); }
    void SetEdifactVendorType(int32_t value) { WriteInteger(17, value); }
    std::string GetLanguage() const override { return Text(18); }
    void SetLanguage(const std::string& text) { WriteText(18, text); }
    std::string GetURL() const { return Text(19); }
    void SetURL(const std::string& text) { WriteText(19, text); }
    bool IsTooManyClaims() const { return Boolean(22); }
    void SetTooManyClaims(bool value) { WriteBoolean(22, value); }
    bool IsOrderingDenied() const { return Boolean(23); }
    void SetOrderingDenied(bool value) { WriteBoolean(23, value); }
    bool IsPoorPerformance() const { return Boolean(24); }
    void SetPoorPerformance(bool value) { WriteBoolean(24, value); }
    bool IsFundsLimitReached() const { return Boolean(25); }
    void SetFundsLimitReached(bool value) { WriteBoolean(25, value); }
    bool IsOtherBlock() const { return Boolean(26); }
    void SetOtherBlock(bool value) { WriteBoolean(26, value); }
    // 0 no policy, 1 never, 2 not published, 3 out of stock, 4 both.
    int32_t GetBackOrderPolicy() const { return Integer(27, 0); }
    void SetBackOrderPolicy(int32_t value) { WriteInteger(27, value); }
    int32_t GetMinimumItemsPerOrder() const { return Integer(28, 0); }
    void SetMinimumItemsPerOrder(int32_t value) { WriteInteger(28, value); }
    std::string GetName() const override { return Text(29); }
    void SetName(const std::string& text) { WriteText(29, text); }
    // Kept by the server.
    int32_t GetHistoricalClaimCount() const { return Integer(58, 0); }
    bool IsDownloadInvoices() const { return Boolean(61); }
    void SetDownloadInvoices(bool value) { WriteBoolean(61, value); }
    std::string GetInvoiceSubdirectory() const { return Text(62); }
    void SetInvoiceSubdirectory(const std::string& text) { WriteText(62, text); }
    bool IsUploadOrders() const { return Boolean(63); }
    void SetUploadOrders(bool value) { WriteBoolean(63, value); }
    std::string GetOrderSubdirectory() const { return Text(64); }
    void SetOrderSubdirectory(const std::string& text) { WriteText(64, text); }
    bool IsContract() const { return Boolean(65); }
    void SetContract(bool value) { WriteBoolean(65, value); }
    std::string GetFTPAddress() const { return Text(74); }
    void SetFTPAddress(const std::string& text) { WriteText(74, text); }
    bool IsDownloadMARCOrders() const { return Boolean(75); }
    void SetDownloadMARCOrders(bool value) { WriteBoolean(75, value); }
    std::string GetMARCOrderSubdirectory() const { return Text(76); }
    void SetMARCOrderSubdirectory(const std::string& text) { WriteText(76, text); }
    bool IsDownloadMARCRequests() const { return Boolean(77); }
    void SetDownloadMARCRequests(bool value) { WriteBoolean(77, value); }
    std::string GetMARCRequestSubdirectory() const { return Text(78); }
    void SetMARCRequestSubdirectory(const std::string& text) { WriteText(78, text); }
    // Vendor type 2: 0 MARC orders, 1 MARC requests, -1 none.
    int32_t GetPreferredWorkflow() const { return Integer(79, -1); }
    void SetPreferredWorkflow(int32_t value) { WriteInteger(79, value); }
    bool IsUploadClaims() const { return Boolean(101); }
    void SetUploadClaims(bool value) { WriteBoolean(101, value); }
    std::string GetClaimSubdirectory() const { return Text(102); }
    void SetClaimSubdirectory(const std::string& text) { WriteText(102, text); }
    int32_t GetInstitutionId() const { return Integer(104, -1); }
    void SetInstitutionId(int32_t id) { WriteInteger(104, id); }
    bool IsExchangeOrder() const { return Boolean(105); }
    void SetExchangeOrder(bool value) { WriteBoolean(105, value); }
    int32_t GetCancelTransmissionMethod() const { return Integer(106, 0); }
    void SetCancelTransmissionMethod(int32_t value) { WriteInteger(106, value); }
    bool IsDownloadOrderResponses() const { return Boolean(107); }
    void SetDownloadOrderResponses(bool value) { WriteBoolean(107, value); }
    std::string GetOrderResponseSubdirectory() const { return Text(108); }
    void SetOrderResponseSubdirectory(const std::string& text) { WriteText(108, text); }
    int32_t GetRenewalAlertInterval() const { return Integer(115, -1); }
    void SetRenewalAlertInterval(int32_t value) { WriteInteger(115, value); }
    TDecimalAmount GetPriceIncreasePercent() const { return acq_grs1::Percent(GetRoot(), 116); }
    void SetPriceIncreasePercent(const TDecimalAmount& percent) { acq_grs1::WritePercent(GetRoot(), 116, percent); }
    int32_t GetSubscriptionPeriod() const { return Integer(117, -1); }
    void SetSubscriptionPeriod(int32_t value) { WriteInteger(117, value); }
    // 0 day, 1 week, 2 month, 3 year.
    int32_t GetSubscriptionPeriodType() const { return Integer(118, -1); }
    void SetSubscriptionPeriodType(int32_t value) { WriteInteger(118, value); }
    TDecimalAmount GetPODiscount() const { return acq_grs1::Percent(GetRoot(), 119); }
    void SetPODiscount(const TDecimalAmount& percent) { acq_grs1::WritePercent(GetRoot(), 119, percent); }
    TDecimalAmount GetInvoiceDiscount() const { return acq_grs1::Percent(GetRoot(), 120); }
    void SetInvoiceDiscount(const TDecimalAmount& percent) { acq_grs1::WritePercent(GetRoot(), 120, percent); }
    // A staff member's user id, -1 none.
    int32_t GetFetcherId() const { return Integer(121, -1); }
    void SetFetcherId(int32_t id) { WriteInteger(121, id); }
    bool IsSource() const { return Boolean(122); }
    void SetSource(bool value) { WriteBoolean(122, value); }
    std::string GetOtherId() const { return Text(123); }
    void SetOtherId(const std::string& text) { WriteText(123, text); }
    bool IsBinder() const { return Boolean(124); }
    void SetBinder(bool value) { WriteBoolean(124, value); }
    bool IsShipper() const { return Boolean(131); }
    void SetShipper(bool value) { WriteBoolean(131, value); }

    // The group iterators, each new and on the first item.
    std::shared_ptr<TVendorNameIterator> GetNames();
    std::shared_ptr<TShippingMethodIterator> GetShippingMethods();
    std::shared_ptr<TVendorAddressIterator> GetAddresses();
    // The letters' address: the first of the type through GetAddresses.
    const IVendorAddress* FindAddressOfType(int32_t type) override;
    std::vector<std::string> GetPrintNoteTexts(int32_t noteType) override;
    std::shared_ptr<TVendorNoteIterator> GetNotes();
    std::shared_ptr<TCustomerAccountIterator> GetCustomerAccounts();
    std::shared_ptr<TVendorAdditionalFieldsIterator> GetAdditionalFields();
    std::shared_ptr<TVendorEnrichedConfigIterator> GetEnrichedConfigs();

    // nullptr when the vendor has none; setting one replaces the old.
    TVendorMARCOrder* GetMARCOrderConfig();
    void SetMARCOrderConfig(std::unique_ptr<TVendorMARCOrder> config);
    TVendorMARCRequest* GetMARCRequestConfig();
    void SetMARCRequestConfig(std::unique_ptr<TVendorMARCRequest> config);

    // Typed lists of IVendorBindingRateRecord and
    // IVendorBindingAttributeRateRecord, built on first use. A vendor with
    // no element of the tag at all first gets the default rates of codes
    // (none without codes).
    IListPtr GetBindingRates(const IVendorBindingCodes* codes = nullptr);
    IListPtr GetBindingAttributeRates(const IVendorBindingCodes* codes = nullptr);

    // The scheduler record of a job: the one held, else the one the link
    // names, fetched from "DEFAULT-SCHEDULE" on the connection and kept;
    // nullptr for no link, no connection, or a search that finds none.
    TSchedulerRecord* GetSchedule(TVendorSchedule job, const ISearchConnectionPtr& connection);
    TSchedulerRecord* GetOrderSchedule(const ISearchConnectionPtr& c) { return GetSchedule(vsOrder, c); }
    TSchedulerRecord* GetMARCOrderSchedule(const ISearchConnectionPtr& c) { return GetSchedule(vsMARCOrder, c); }
    TSchedulerRecord* GetInvoiceSchedule(const ISearchConnectionPtr& c) { return GetSchedule(vsInvoice, c); }
    TSchedulerRecord* GetMARCRequestSchedule(const ISearchConnectionPtr& c) { return GetSchedule(vsMARCRequest, c); }
    TSchedulerRecord* GetClaimSchedule(const ISearchConnectionPtr& c) { return GetSchedule(vsClaim, c); }
    TSchedulerRecord* GetOrderResponseSchedule(const ISearchConnectionPtr& c)
    {
        return GetSchedule(vsOrderResponse, c);
    }
    // Holds the record (nullptr clears the job) and links it when it has an
    // id; the record already held, handed back, is only linked again.
    void SetSchedule(TVendorSchedule job, TPartialPtr<TSchedulerRecord> record);
    void SetOrderSchedule(TPartialPtr<TSchedulerRecord> r) { SetSchedule(vsOrder, std::move(r)); }
    void SetMARCOrderSchedule(TPartialPtr<TSchedulerRecord> r) { SetSchedule(vsMARCOrder, std::move(r)); }
    void SetInvoiceSchedule(TPartialPtr<TSchedulerRecord> r) { SetSchedule(vsInvoice, std::move(r)); }
    void SetMARCRequestSchedule(TPartialPtr<TSchedulerRecord> r) { SetSchedule(vsMARCRequest, std::move(r)); }
    void SetClaimSchedule(TPartialPtr<TSchedulerRecord> r) { SetSchedule(vsClaim, std::move(r)); }
    void SetOrderResponseSchedule(TPartialPtr<TSchedulerRecord> r) { SetSchedule(vsOrderResponse, std::move(r)); }
    // The held record of a job, nothing fetched; the id its link holds (-1).
    TSchedulerRecord* GetHeldSchedule(TVendorSchedule job) const { return schedules_[job].get(); }
    int32_t GetScheduleId(TVendorSchedule job) const { return Integer(kVendorScheduleTags[job], -1); }
    // The link written again from the held record's id (none: no link).
    void RelinkSchedule(TVendorSchedule job);

    // IRecordId: the vendor id in decimal; a text that is no whole number
    // sets -1.
    std::string GetRecordId() override { return std::to_string(GetVendorId()); }
    void SetRecordId(const std::string& text) override;

    // IRecordCommandFactory.
    IRecordCommandPtr BuildDelete() override;
    IRecordCommandPtr BuildMask(bool flag) override;
    IRecordCommandPtr BuildLock() override;
    IRecordCommandPtr BuildNew() override;
    IRecordCommandPtr BuildOpen() override;
    IRecordCommandPtr BuildSave() override;
    IRecordCommandPtr BuildUnlock() override;
    IRecordCommandPtr BuildBatchSave() override;
    IRecordCommandPtr BuildBatchDelete() override;

private:
    template <class T>
    using TGroupList = std::vector<std::unique_ptr<T>>;
    template <class T>
    TGroupList<T>* Group(std::optional<TGroupList<T>>& list, int32_t tag);
    template <class I, class T>
    IListPtr RateList(IListPtr& cached, int32_t tag);

    int32_t Integer(int32_t tag, int32_t defaultValue) const { return acq_grs1::Integer(GetRoot(), tag, defaultValue); }
    bool Boolean(int32_t tag) const { return acq_grs1::Boolean(GetRoot(), tag, false); }
    std::string Text(int32_t tag) const { return acq_grs1::Text(GetRoot(), tag); }
    void WriteInteger(int32_t tag, int32_t value) { acq_grs1::WriteInteger(GetRoot(), tag, value); }
    void WriteBoolean(int32_t tag, bool value) { acq_grs1::WriteBoolean(GetRoot(), tag, value); }
    void WriteText(int32_t tag, const std::string& value) { acq_grs1::WriteText(GetRoot(), tag, value); }

    // Freed before the tree (members go before the base): each wrapper takes
    // its element out of a tree that is still whole.
    std::optional<TGroupList<TVendorGroupElement>> names_;
    std::optional<TGroupList<TVendorGroupElement>> shippingMethods_;
    std::optional<TGroupList<TVendorAddress>> addresses_;
    std::optional<TGroupList<TVendorNotes>> notes_;
    std::optional<TGroupList<TVendorCustomerAccount>> accounts_;
    std::optional<TGroupList<TVendorAdditionalFields>> fields_;
    std::optional<TGroupList<TVendorEnrichedConfig>> enriched_;
    std::unique_ptr<TVendorMARCOrder> marcOrder_;
    std::unique_ptr<TVendorMARCRequest> marcRequest_;
    IListPtr bindingRates_;
    IListPtr bindingAttributeRates_;
    std::array<TPartialPtr<TSchedulerRecord>, 6> schedules_;
};

// Saves a vendor with its schedules: the vendor (insert while its id is -1,
// else replace), then each schedule held, in the order of TVendorSchedule,
// with its command line ("-v " and the vendor id, " -p 0" for MARC orders,
// " -p 1" for MARC requests) through a simple record manager on
// "DEFAULT-SCHEDULE", its id written back and linked; then, when there was
// a schedule, the vendor again (replace) with the links. The first failure
// ends it; one after the vendor was stored says so and names the job, and
// the next save replaces what is stored.
class TVendorSaveCommand : public TObject, public IRecordCommand {
public:
    TVendorSaveCommand(TSchedulerRecord* invoiceSchedule, TSchedulerRecord* orderSchedule,
                       TSchedulerRecord* marcOrderSchedule, TSchedulerRecord* marcRequestSchedule,
                       TSchedulerRecord* claimSchedule, TSchedulerRecord* orderResponseSchedule, TVendorRecord* vendor);
    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
    // Raises "Unsupported call to TVendorSaveCommand.BatchExecute".
    bool BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record,
                      bool flag1, bool flag2) override;

    // The command line the save gives a job's scheduler record.
    static std::string ScheduleArguments(TVendorSchedule job, int32_t vendorId);

private:
    std::array<TSchedulerRecord*, 6> schedules_;
    TVendorRecord* vendor_;
};

// The schema factory makes vendor (.24.8) and scheduler (.24.18) records.
// Program start calls it; idempotent.
void RegisterVendorRecordClasses();

}  // namespace halvex
