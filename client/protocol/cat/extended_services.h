#pragma once
// Extended services: the request (APDU 46) every task package request
// derives from, the response (APDU 47), the task package record
// (1.2.840.10003.5.106) with the typed result of its package, and the common
// ground of the per-package request parts and result objects.
//
// Every package is a CHOICE of [1] esRequest and [2] taskPackage. Wrapped
// packages put their fields in a [U16] SEQUENCE inside a [2] SEQUENCE inside
// the alternative; flat ones directly in the alternative; bare ones are a
// single INTEGER or NULL alternative.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"

namespace halvex {

class TXarDiagRec;

HALVEX_EXCEPTION(EInvalidCast, Exception);

inline constexpr const char* kTaskPackageSyntax = "1.2.840.10003.5.106";
inline constexpr const char* kUpdatePackageOid = "1.2.840.10003.9.5.1.1";
inline constexpr const char* kUpdate0PackageOid = "1.2.840.10003.9.5";
// "1.2.840.10003.9.1000.24." + number: the private packages.
std::string PrivatePackageOid(int number);

// Joins the extended-services response (APDU 47) to the PDU factory and the
// task package record to the record class table. Called once at start.
void RegisterExtendedServicesClasses();

class TXarExtendedServicesRequest : public TXarPDU {
public:
    // function 1 (create), waitAction 1 (wait), packageType empty.
    explicit TXarExtendedServicesRequest(TObject* connection);
    ~TXarExtendedServicesRequest() override;

    // 1 function, 2 waitAction.
    void SetInteger(int index, int value);
    // 1 packageName, 2 userId, 3 description; empty makes the field absent.
    void SetString(int index, const std::string& text);

    int GetFunction() const;
    int GetWaitAction() const;
    std::string GetPackageType() const;
    std::string GetString(int index) const;
    // The task-specific parameters (absent when the request has none).
    const TBERValue& GetTaskSpecificParameters() const;

protected:
    // packageType and the task-specific parameters of package oid; returns
    // the package CHOICE's esRequest alternative (discriminant 1).
    TBERValue& StartPackage(const std::string& oid);
    // The esRequest alternative, nullptr when the request carries none.
    TBERValue* GetESRequest();
};

// Deletes a stored task package, named by SetString(1, name).
class TXarESDeleteTaskPackageRequest : public TXarExtendedServicesRequest {
public:
    explicit TXarESDeleteTaskPackageRequest(TObject* connection);
};

enum class TPackageShape { Wrapped, Flat, Bare };

// A private package request: the request part and typed setters over its
// slots (0-based slot = tag - 1 for the positional packages).
class TXarESPackageRequest : public TXarExtendedServicesRequest {
public:
    const TBERValue& GetRequestPart() const;

protected:
    // missingText: the assertion when a setter finds no request part.
    TXarESPackageRequest(TObject* connection, const std::string& oid, TPackageShape shape, std::string missingText);

    TBERValue& Part();
    // The entry of a slot of the request part's table.
    const TTagEntry& EntryOf(size_t slot) const;
    void SetIntField(size_t slot, int64_t value);
    // Absent when value equals absentValue.
    void SetOptionalInt(size_t slot, int64_t value, int64_t absentValue);
    void SetTextField(size_t slot, const std::string& text, bool absentWhenEmpty);
    void SetBoolField(size_t slot, bool value);
    void AppendInt(size_t slot, int64_t value);
    void ClearList(size_t slot);

private:
    TBERValue* part_ = nullptr;
    const TTagTable* partTable_ = nullptr;
    std::string missingText_;
};

// The common shape of the per-package results: over the result part of the
// task package (not owned), Success in slot 0 and the diagnostics.
class TXarESResult : public TObject {
public:
    ~TXarESResult() override;

    bool GetSuccess() const;
    int GetDiagnosticCount() const;
    TXarDiagRec* GetDiagnostic(int index) const;
    const TBERValue* GetData() const { return data_; }

protected:
    // diagnosticsSlot -1: the package has none.
    TXarESResult(const TBERValue* data, std::string className, int diagnosticsSlot);

    const TBERValue& Data() const;
    int64_t IntOr(size_t slot, int64_t absentValue) const;
    std::string TextOf(size_t slot) const;
    bool BoolOf(size_t slot) const;
    // A "yyyymmdd[hh[nn[ss]]]" text as a date-time, 0 when absent or short.
    TDateTime TextDateTimeOf(size_t slot) const;
    // A protocol DateTime (1.2.840.10003.10.6), 0 when absent.
    TDateTime DateTimeOf(size_t slot) const;
    std::vector<int64_t> IntsOf(size_t slot) const;
    const std::string& GetResultClassName() const { return className_; }

private:
    const TBERValue* data_;
    std::string className_;
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
    bool hasDiagnostics_ = false;
};

class TXarUpdateTaskPackage;
class TXarPatronUpdateResponse;
class TXarASRScanResponse;
class TXarASRSlipReprintResponse;
class TXarASRStackRequestResponse;
class TXarASRServicesResponse;
class TXarAgencyRequestResponse;
class TXarMergeResponse;
class TXarPasswordChangeResponse;
class TXarEdifactTrackerDeleteResponse;
class TXarLostDamagedItemResponse;
class TXarOfflineTransactionsServicesResponse;
class TXarSendEmailResponse;
class TXarPurchaseOrderCancelResponse;
class TXarQelDistributeResponse;
class TXarQelAssignAccountResponse;
class TXarQelBulkSerialsDistributeResponse;
class TXarQelParticipantBlockResponse;
class TXarISBNPublisherPrefixResponse;
class TXarDepositAccountServicesResponse;
class TXarQelBindingNextIdResponse;
class TXarQelDetermineBoundVolumeESResponse;
class TXarQelNextBoxIdResponse;
class TXarQelNextShipmentIdResponse;

class TXarTaskPackageRecord : public TXarGeneralRecord {
public:
    // Decoded: the TaskPackage SEQUENCE (owned).
    TXarTaskPackageRecord(std::string recordSyntax, TBERValue decoded);
    ~TXarTaskPackageRecord() override;

    const std::string& GetPackageType() const { return packageType_; }
    const std::string& GetPackageName() const { return packageName_; }
    const std::string& GetUserId() const { return userId_; }
    const std::string& GetDescription() const { return description_; }
    TDateTime GetCreationDateTime() const { return creationDateTime_; }
    int GetTaskStatus() const { return taskStatus_; }
    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
    TXarDiagRec* GetDiagnostic(int index) const;
    // For an Update result, the description as a decimal number; else 0.
    int GetRecordState() const;

    // The typed result, nullptr when the package has none.
    TXarESResult* GetResult() const { return result_.get(); }
    TXarUpdateTaskPackage& AsUpdate() const;
    TXarPatronUpdateResponse& AsPatronUpdate() const;
    TXarASRScanResponse& AsASRScan() const;
    TXarASRSlipReprintResponse& AsASRSlipReprint() const;
    TXarASRStackRequestResponse& AsASRStackRequest() const;
    TXarASRServicesResponse& AsASRService() const;
    TXarAgencyRequestResponse& AsAgencyRequest() const;
    TXarMergeResponse& AsMerge() const;
    TXarPasswordChangeResponse& AsPasswordChange() const;
    TXarEdifactTrackerDeleteResponse& AsEdifactDelete() const;
    TXarLostDamagedItemResponse& AsLostDamaged() const;
    TXarOfflineTransactionsServicesResponse& AsOfflineTransactionServices() const;
    TXarSendEmailResponse& AsSendEmail() const;
    TXarPurchaseOrderCancelResponse& AsPurchaseOrderCancel() const;
    TXarQelDistributeResponse& AsQelDistribute() const;
    TXarQelAssignAccountResponse& AsQelAssignAccount() const;
    TXarQelBulkSerialsDistributeResponse& AsQelBulkSerialsDistribute() const;
    TXarQelParticipantBlockResponse& AsQelParticipantBlock() const;
    TXarISBNPublisherPrefixResponse& AsISBNPublisherPrefix() const;
    TXarDepositAccountServicesResponse& AsDepositAccountServices() const;
    TXarQelBindingNextIdResponse& AsQelBindingNextId() const;
    TXarQelDetermineBoundVolumeESResponse& AsQelDetermineBoundVolume() const;
    TXarQelNextBoxIdResponse& AsQelNextBoxId() const;
    TXarQelNextShipmentIdResponse& AsQelNextShipmentId() const;

    // The first record an Update returned when it is MARC.
    TMARCRec* GetMARCRecord() override;
    // Binds the records an Update returned too.
    void SetOwner(TObject* owner) override;

private:
    template <class T>
    T& As(const char* message) const;

    std::string packageType_;
    std::string packageName_;
    std::string userId_;
    std::string description_;
    TDateTime creationDateTime_ = 0;
    int taskStatus_ = 0;
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
    std::unique_ptr<TXarESResult> result_;
};

class TXarExtendedServicesResponse : public TXarPDU {
public:
    TXarExtendedServicesResponse(TObject* connection, TBERValue record);
    ~TXarExtendedServicesResponse() override;

    int GetOperationStatus() const { return operationStatus_; }
    const std::string& GetReferenceId() const { return referenceId_; }
    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
    TXarDiagRec* GetDiagnostic(int index) const;
    TXarTaskPackageRecord* GetTaskPackage() const { return taskPackage_.get(); }

private:
    int operationStatus_ = 0;
    std::string referenceId_;
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
    TPartialPtr<TXarTaskPackageRecord> taskPackage_;
};

// Helpers shared by the package units.
namespace es_detail {
// A table reached from an external row's content: each step takes the entry
// at that index of the current table (a SEQUENCE OF steps into its
// element). Asserts a path the tables do not have.
const TTagTable& TableAt(const std::string& oid, std::initializer_list<size_t> path);
inline constexpr const char* kDateTimeOid = "1.2.840.10003.10.6";
// An empty value of an entry's kind (a SEQUENCE with its slots, an empty
// SEQUENCE OF, NULL); absent for the scalar kinds.
TBERValue NewValueFor(const TTagEntry& entry);
// The result part of a taskPackage alternative, nullptr when absent.
const TBERValue* ResultPart(const TBERValue& alternative, TPackageShape shape);
// The protocol DateTime of a date-time (absent for 0), and back.
TBERValue EncodeProtocolDateTime(TDateTime value);
TDateTime DecodeProtocolDateTime(const TBERValue& value);
// "yyyymmdd" optionally followed by "hh", "nn", "ss"; 0 when shorter.
TDateTime ParseTextDateTime(const std::string& text);
}  // namespace es_detail

}  // namespace halvex
