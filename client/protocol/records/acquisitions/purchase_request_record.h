#pragma once
// A purchase request (a reader suggestion): a title that a patron or a staff
// member asks the library to buy, kept by the server as a GRS-1 record of
// schema .24.10 ("DEFAULT-PURCHASE_REQUESTS", found by its id under use 12).
// Every element has tag type 4; a read takes the first element of its tag
// and gives the absent value when there is none or it does not convert; a
// write replaces every element of its tag by one (a text even when empty).
// Writing vendor -1 changes nothing; a publication year is stored only
// above 0 (else removed); the status reason (54) is written only; the
// anonymous requester's lines, the sort keys (35-42) are read only and,
// with "may update" (55), filled by the server. Dates are written as
// "yyyymmddhhnnss" date content.
//
// The price (28) comes as a unit of the caller's own. Without an amount
// element: none in the customer database mode, else 0 in the default
// currency; the caller passes both, since the records layer reads no
// parameters.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

inline constexpr int kPurchaseRequestSchema = 10;
inline constexpr const char* kPurchaseRequestDatabase = "DEFAULT-PURCHASE_REQUESTS";

// How a request without an amount reads its price.
struct TPurchaseRequestPriceRule {
    bool CustomerDatabaseMode = false;
    std::string DefaultCurrency;
};

class TPurchaseRequestRecord : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // An empty request with its schema identifier at (1, 1).
    static TPartialPtr<TPurchaseRequestRecord> Create();

    int32_t GetRequestId() const { return Integer(1, 0); }
    void SetRequestId(int32_t value) { WriteInteger(1, value); }
    std::string GetISBN() const { return Text(2); }
    void SetISBN(const std::string& value) { WriteText(2, value); }
    int32_t GetVendorId() const { return Integer(3, -1); }
    void SetVendorId(int32_t value) { if (value != -1) WriteInteger(3, value); }
    int32_t GetCategoryCode() const { return Integer(4, 0); }
    void SetCategoryCode(int32_t value) { WriteInteger(4, value); }
    std::string GetTitle() const { return Text(5); }
    void SetTitle(const std::string& value) { WriteText(5, value); }
    std::string GetAuthor() const { return Text(6); }
    void SetAuthor(const std::string& value) { WriteText(6, value); }
    int32_t GetQuantity() const { return Integer(7, 1); }
    void SetQuantity(int32_t value) { WriteInteger(7, value); }
    int32_t GetMaterialType() const { return Integer(8, 0); }
    void SetMaterialType(int32_t value) { WriteInteger(8, value); }
    std::string GetNotes() const { return Text(9); }
    void SetNotes(const std::string& value) { WriteText(9, value); }
    int32_t GetStatusId() const { return Integer(10, 0); }
    void SetStatusId(int32_t value) { WriteInteger(10, value); }
    std::string GetStaffCreator() const { return Text(11); }
    void SetStaffCreator(const std::string& value) { WriteText(11, value); }
    TDateTime GetDateCreated() const { return Date(12); }
    void SetDateCreated(TDateTime value) { WriteDate(12, value); }
    int32_t GetBibId() const { return Integer(13, 0); }
    void SetBibId(int32_t value) { WriteInteger(13, value); }
    std::string GetRequestorName() const { return Text(14); }
    void SetRequestorName(const std::string& value) { WriteText(14, value); }
    std::string GetRequestorBarcode() const { return Text(15); }
    void SetRequestorBarcode(const std::string& value) { WriteText(15, value); }
    std::string GetPublisherName() const { return Text(16); }
    void SetPublisherName(const std::string& value) { WriteText(16, value); }
    std::string GetPublicationDate() const { return Text(17); }
    void SetPublicationDate(const std::string& value) { WriteText(17, value); }
    bool GetEmail() const { return Flag(18, false); }
    void SetEmail(bool value) { WriteFlag(18, value); }
    bool GetHold() const { return Flag(19, false); }
    void SetHold(bool value) { WriteFlag(19, value); }
    bool GetMasked() const { return Flag(20, false); }
    void SetMasked(bool value) { WriteFlag(20, value); }
    int32_t GetGroupId() const { return Integer(21, -1); }
    void SetGroupId(int32_t value) { WriteInteger(21, value); }
    std::string GetPublicationPlace() const { return Text(22); }
    void SetPublicationPlace(const std::string& value) { WriteText(22, value); }
    bool GetRushOrder() const { return Flag(23, false); }
    void SetRushOrder(bool value) { WriteFlag(23, value); }
    std::string GetRushReason() const { return Text(24); }
    void SetRushReason(const std::string& value) { WriteText(24, value); }
    std::string GetISSN() const { return Text(25); }
    void SetISSN(const std::string& value) { WriteText(25, value); }
    int32_t GetFundAccountId() const { return Integer(26, -1); }
    void SetFundAccountId(int32_t value) { WriteInteger(26, value); }
    std::string GetDateModified() const { return Text(27); }
    void SetDateModified(const std::string& value) { WriteText(27, value); }
    std::string GetRejectionReason() const { return Text(29); }
    void SetRejectionReason(const std::string& value) { WriteText(29, value); }
    int32_t GetLocationId() const { return Integer(30, -1); }
    void SetLocationId(int32_t value) { WriteInteger(30, value); }
    std::string GetMusicPublisherNumber() const { return Text(31); }
    void SetMusicPublisherNumber(const std::string& value) { WriteText(31, value); }
    int32_t GetSourceOfSelectionId() const { return Integer(32, -1); }
    void SetSourceOfSelectionId(int32_t value) { WriteInteger(32, value); }
    int32_t GetFiscalYearId() const { return Integer(33, -1); }
    void SetFiscalYearId(int32_t value) { WriteInteger(33, value); }
    bool GetBibInError() const { return Flag(34, false); }
    void SetBibInError(bool value) { WriteFlag(34, value); }
    std::string GetAnonymousNamePart1() const { return Text(35); }
    std::string GetAnonymousNamePart2() const { return Text(36); }
    std::string GetAnonymousInfoLine1() const { return Text(37); }
    std::string GetAnonymousInfoLine2() const { return Text(38); }
    std::string GetAnonymousInfoLine3() const { return Text(39); }
    std::string GetTitleSortKey() const { return Text(40); }
    std::string GetAuthorSortKey() const { return Text(41); }
    std::string GetPublisherSortKey() const { return Text(42); }
    int32_t GetTreatment() const { return Integer(43, -1); }
    void SetTreatment(int32_t value) { WriteInteger(43, value); }
    int32_t GetShipMethodId() const { return Integer(44, -1); }
    void SetShipMethodId(int32_t value) { WriteInteger(44, value); }
    bool GetSpecialBill() const { return Flag(45, false); }
    void SetSpecialBill(bool value) { WriteFlag(45, value); }
    std::string GetLanguageCode() const { return Text(46); }
    void SetLanguageCode(const std::string& value) { WriteText(46, value); }
    std::string GetSeries() const { return Text(47); }
    void SetSeries(const std::string& value) { WriteText(47, value); }
    int32_t GetPublicationYear() const { return Integer(48, -1); }
    void SetPublicationYear(int32_t value) { WritePositiveInteger(48, value); }
    std::string GetTypeBibLevel() const { return Text(49); }
    void SetTypeBibLevel(const std::string& value) { WriteText(49, value); }
    std::string GetBranchReferenceNumber() const { return Text(50); }
    void SetBranchReferenceNumber(const std::string& value) { WriteText(50, value); }
    std::string GetAdditionalRemarks() const { return Text(51); }
    void SetAdditionalRemarks(const std::string& value) { WriteText(51, value); }
    int32_t GetReaderSuggestionStatusId() const { return Integer(52, -1); }
    void SetReaderSuggestionStatusId(int32_t value) { WriteInteger(52, value); }
    TDateTime GetNeedByDate() const { return Date(53); }
    void SetNeedByDate(TDateTime value) { WriteDate(53, value); }
    void SetStatusReason(const std::string& value) { WriteText(54, value); }
    bool GetMayUpdate() const { return Flag(55, false); }
    void SetMayUpdate(bool value) { WriteFlag(55, value); }
    std::string GetCountryCode() const { return Text(56); }
    void SetCountryCode(const std::string& value) { WriteText(56, value); }
    std::string GetIssuesVolumesAvailable() const { return Text(57); }
    void SetIssuesVolumesAvailable(const std::string& value) { WriteText(57, value); }
    std::string GetFrequencyCode() const { return Text(58); }
    void SetFrequencyCode(const std::string& value) { WriteText(58, value); }
    std::string GetBriefSummary() const { return Text(59); }
    void SetBriefSummary(const std::string& value) { WriteText(59, value); }
    std::string GetNumberOfPages() const { return Text(60); }
    void SetNumberOfPages(const std::string& value) { WriteText(60, value); }
    std::string GetSupplierNumber() const { return Text(61); }
    void SetSupplierNumber(const std::string& value) { WriteText(61, value); }

    std::unique_ptr<TCurrencyUnit> GetPrice(const TPurchaseRequestPriceRule& rule) const;
    // nullptr leaves the request without a price; the unit is copied.
    void SetPrice(const TCurrencyUnit* unit);

    std::string GetRecordId() override { return std::to_string(GetRequestId()); }
    // A text that is no whole number sets -1.
    void SetRecordId(const std::string& text) override;

private:
    int32_t Integer(int32_t tag, int32_t absent) const;
    std::string Text(int32_t tag) const;
    bool Flag(int32_t tag, bool absent) const;
    TDateTime Date(int32_t tag) const;
    void WriteInteger(int32_t tag, int32_t value);
    void WritePositiveInteger(int32_t tag, int32_t value);
    void WriteText(int32_t tag, const std::string& value);
    void WriteFlag(int32_t tag, bool value);
    void WriteDate(int32_t tag, TDateTime value);
};

// A new request filled from the source in the server's tag order; the
// server's own elements (35-42, 54, 55) stay behind, a bibliographic link
// of 0 and group, location and reader-suggestion status of -1 are not
// written. The caller owns the copy.
class TPurchaseRequestCopier {
public:
    static TPartialPtr<TPurchaseRequestRecord> Copy(const TPurchaseRequestRecord& source,
                                                    const TPurchaseRequestPriceRule& rule);
};

}  // namespace halvex
