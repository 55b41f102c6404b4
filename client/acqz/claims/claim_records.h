#pragma once
// The two claim records: serial claims (GRS-1 schema .24.24, database
// "DEFAULT-SCLAIM", one per missing issue of a holdings record) and
// acquisitions claims (schema .24.23, "DEFAULT-ACLAIM", one per order or
// order line). Both keep their fields as tag-type-4 elements under the root
// and one entry per claimed item (tag 27, TClaimInfo) with its holdings
// statements (tag 36). The records go to the server whole, through Update.
//
// A getter reads the first element of its tag, or its default; a setter
// replaces every element of the tag by one, an empty text kept as one
// element. Reasons default to 0 for a serial claim and -1 (none) for an
// acquisitions claim.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/tag_iterator.h"
#include "client/protocol/xar_record.h"
#include "utilities/iterators.h"

namespace halvex {

inline constexpr const char* kSerialClaimDatabase = "DEFAULT-SCLAIM";
inline constexpr const char* kAcqzClaimDatabase = "DEFAULT-ACLAIM";
inline constexpr int kSerialClaimSchema = 24;
inline constexpr int kAcqzClaimSchema = 23;

// One holdings statement (tag 36) of a claim entry.
class TASNElement : public TAcqElementHolder {
public:
    explicit TASNElement(TXarTaggedElement* element) : TAcqElementHolder(element, "ASNElement") {}
};

class IASNIterator : public virtual IInterface {
public:
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
};

class TASNIterator : public TTagIterator<TASNElement>, public IASNIterator {
public:
    using TTagIterator::TTagIterator;
    std::string GetText() override;
    void SetText(const std::string& text) override;
};

// One claimed item of a claim: a wrapper over a tag-27 element, which it
// frees (taking it out of the record) when it goes.
class TClaimInfo : public TAcqElementHolder, public IClaimInfo {
public:
    // EXarInvalidData "ClaimInformation: Constructor was given NIL tag pointer".
    explicit TClaimInfo(TXarTaggedElement* element);
    ~TClaimInfo() override;

    int32_t GetOrderLineNumber() const override { return Integer(8, 0); }
    void SetOrderLineNumber(int32_t value) { WriteInteger(8, value); }
    std::string GetTitle() const override { return Text(12); }
    std::string GetAuthor() const override { return Text(13); }
    std::string GetStandardNumber() const override { return Text(15); }
    int32_t GetCopyNumber() const override { return Integer(17, 0); }
    std::string GetVendorTitleId() const override { return Text(19); }
    std::string GetEditionStatement() const override { return Text(20); }
    std::string GetPublicationPart1() const override { return Text(21); }
    std::string GetPublicationPart2() const override { return Text(22); }
    std::string GetPublicationPart3() const override { return Text(23); }
    std::string GetPublisherNumber() const override { return Text(24); }
    std::string GetNationalControlNumber() const override { return Text(25); }
    std::string GetTechnicalReportNumber() const override { return Text(26); }
    std::string GetSeries() const override { return Text(31); }
    int32_t GetLineStatus() const override { return Integer(32, 0); }
    std::string GetISSNTag() const override { return Text(35); }
    std::string GetUniformTitleTag() const override { return Text(37); }
    // The holdings statements, on the first; a new one is an empty text.
    std::unique_ptr<TASNIterator> GetHoldings();
    std::vector<std::string> GetHoldingsTexts() override;

private:
    std::vector<std::unique_ptr<TASNElement>>* HoldingsList();
    std::unique_ptr<std::vector<std::unique_ptr<TASNElement>>> holdings_;
};

class IClaimInformationIterator : public virtual IInterface {
public:
    virtual TClaimInfo* GetCurrent() = 0;
};

class TClaimInformationIterator : public TTagIterator<TClaimInfo>, public IClaimInformationIterator {
public:
    using TTagIterator::TTagIterator;
    TClaimInfo* GetCurrent() override { return &Item("ClaimsRecords"); }
};

// What both claim classes share: the schema element, the entry list and the id.
class TClaimRecordBase : public TXarGenericRecord, public IRecordId, public virtual IClaimRecord {
public:
    ~TClaimRecordBase() override;

    int32_t GetClaimId() const override { return Int(1, 0); }
    void SetClaimId(int32_t id) { acq_grs1::WriteInteger(GetRoot(), 1, id); }
    int32_t GetSequenceNumber() const { return Int(2, 0); }
    void SetSequenceNumber(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 2, value); }
    int32_t GetStatus() const { return Int(3, 0); }
    void SetStatus(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 3, value); }
    TDateTime GetCreationDate() const { return acq_grs1::DateTimeOr(GetRoot(), 4, 0); }
    void SetCreationDate(TDateTime value) { acq_grs1::WriteDateTime(GetRoot(), 4, value); }
    TDateTime GetTransmitDate() const { return acq_grs1::DateTimeOr(GetRoot(), 5, 0); }
    void SetTransmitDate(TDateTime value) { acq_grs1::WriteDateTime(GetRoot(), 5, value); }
    int32_t GetTransmitMethod() const { return Int(6, 0); }
    void SetTransmitMethod(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 6, value); }
    int32_t GetVendorId() const override { return Int(11, 0); }
    void SetDeletionReason(const std::string& reason) { acq_grs1::WriteText(GetRoot(), 40, reason); }
    std::string GetCreatedBy() const { return acq_grs1::Text(GetRoot(), 48); }

    // The entries in the order of the tag-27 elements, on the first.
    std::unique_ptr<TClaimInformationIterator> GetClaimInformation();
    std::vector<IClaimInfo*> GetClaimEntries() override;

    // The claim id in decimal; a text that is no whole number sets -1.
    std::string GetRecordId() override { return std::to_string(GetClaimId()); }
    void SetRecordId(const std::string& text) override;

protected:
    // A new claim: the root with the schema only.
    explicit TClaimRecordBase(int schema);
    TClaimRecordBase(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);

    int32_t Int(int32_t tag, int32_t defaultValue) const { return acq_grs1::Integer(GetRoot(), tag, defaultValue); }

private:
    std::unique_ptr<std::vector<std::unique_ptr<TClaimInfo>>> entries_;
};

class TSerialClaimRecord : public TClaimRecordBase, public ISerialClaimRecord {
public:
    TSerialClaimRecord();
    TSerialClaimRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);

    int32_t GetHoldingsId() const { return Int(9, 0); }
    void SetHoldingsId(int32_t id) { acq_grs1::WriteInteger(GetRoot(), 9, id); }
    int32_t GetIssueId() const { return Int(10, 0); }
    void SetIssueId(int32_t id) { acq_grs1::WriteInteger(GetRoot(), 10, id); }
    void SetVendorId(int32_t id) { acq_grs1::WriteInteger(GetRoot(), 11, id); }
    std::string GetIssue() const override { return acq_grs1::Text(GetRoot(), 14); }
    int32_t GetCopyNumber() const override { return Int(16, 0); }
    bool IsIssueClaim() const { return acq_grs1::Boolean(GetRoot(), 33, false); }
    void SetIssueClaim(bool value) { acq_grs1::WriteBoolean(GetRoot(), 33, value); }
    void SetCustomerAccountId(const std::string& id) { acq_grs1::WriteText(GetRoot(), 34, id); }
    int32_t GetReason() const override { return Int(39, 0); }
    void SetReason(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 39, value); }
    std::string GetCloseReason() const { return acq_grs1::Text(GetRoot(), 41); }
    void SetCloseReason(const std::string& reason) { acq_grs1::WriteText(GetRoot(), 41, reason); }
    int32_t GetParticipantId() const { return Int(43, 0); }
    int32_t GetNumberOfCopies() const override { return Int(44, 0); }
    std::string GetOrderLineNumber() const { return acq_grs1::Text(GetRoot(), 47); }
    void SetSentByRequest(bool value) { acq_grs1::WriteBoolean(GetRoot(), 49, value); }

    // The letter's language (tag 38): "English" for a blank, "|||" or
    // unknown code.
    std::string GetLanguageName() const;
    // The issue (tag 14) with its month, season and ordinal words in the
    // claim's language.
    std::string GetLocalizedIssue() const;
    // The look-ups name the language; the table's own language stays.
    static std::string LocalizeIssue(const std::string& issue, const std::string& languageName);
    // Word wordPosition (from 1) of text with the suffix put into the
    // language, when the word is a number with that suffix.
    static std::string LocalizeOrdinal(const std::string& text, const std::string& suffix,
                                       const std::string& languageName, int wordPosition);
};

class TAcqzClaimRecord : public TClaimRecordBase, public IAcqzClaimRecord {
public:
    TAcqzClaimRecord();
    TAcqzClaimRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);

    int32_t GetOrderId() const override { return Int(7, 0); }
    void SetOrderId(int32_t id) { acq_grs1::WriteInteger(GetRoot(), 7, id); }
    std::string GetOrderNumber() const override { return acq_grs1::Text(GetRoot(), 18); }
    std::string GetDescription() const override { return acq_grs1::Text(GetRoot(), 28); }
    std::string GetLanguage() const override { return acq_grs1::Text(GetRoot(), 29); }
    int32_t GetOrderKind() const override { return Int(30, 0); }
    bool IsLineClaim() const override { return acq_grs1::Boolean(GetRoot(), 33, false); }
    void SetLineClaim(bool value) { acq_grs1::WriteBoolean(GetRoot(), 33, value); }
    int32_t GetReason() const override { return Int(39, -1); }
    void SetReason(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 39, value); }
};

// Joins both classes to the schema factory (once).
void RegisterClaimRecordClasses();

}  // namespace halvex
