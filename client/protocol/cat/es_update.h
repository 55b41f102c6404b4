#pragma once
// The standard Update extended service (1.2.840.10003.9.5.1.1): the request
// that inserts, replaces, deletes or specially updates records, with the
// client's private save options as an action qualifier (a GRS-1 record of
// 1.2.840.10003.10.1000.24.2); the Update result of a task package; and the
// validator that turns an Update response into a verdict, messages and the
// record id the server assigned.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/cat/extended_services.h"

namespace halvex {

class TXarDiagRec;
class TXarGenericRecord;
class TXarTaggedElement;

inline constexpr const char* kUpdateQualifierSyntax = "1.2.840.10003.10.1000.24.2";
inline constexpr const char* kEmptyUpdateRecordSyntax = "1.2.840.10003.5.10";
// The record id of a record inserted without an identifier of its own.
inline constexpr const char* kNewRecordId = "000000000";

// Whether the connection's permission list denies a dotted key.
using TPermissionDeniedFn = std::function<bool(const std::string& key)>;

class TXarESUpdateRequest : public TXarExtendedServicesRequest {
public:
    enum TAction { uaInsert = 1, uaReplace = 2, uaDelete = 3, uaElementUpdate = 4, uaSpecialUpdate = 5 };

    // databaseName: the connection's default database.
    explicit TXarESUpdateRequest(TObject* connection, const std::string& databaseName = "DEFAULT");
    ~TXarESUpdateRequest() override;

    int GetAction() const;
    void SetAction(int action);
    std::string GetDatabaseName() const;
    void SetDatabaseName(const std::string& name);

    // record: a MARC record (sent as ISO 2709), a general record (its decoded
    // tree as it stands now), an octet record, or nullptr (an empty MARC
    // record). Another class raises Exception "Sorry, cannot UPDATE with
    // record type <class>". Each new record goes to the head of the list.
    void AddSuppliedRecord(const std::string& recordId, TXarRecord* record);
    void AddSuppliedRecordWithNote(const std::string& note, TXarRecord* record);
    void AddSuppliedText(const std::string& note, const std::string& syntaxOid, const std::string& text);
    int GetSuppliedRecordCount() const;

    // The action qualifier: the generic record's element list as it stands.
    void SetActionQualifier(const std::string& oid, const TXarGenericRecord& record);
    void ClearActionQualifier();
    bool HasActionQualifier() const;
    // The private qualifier record, nullptr until a qualifier setter ran.
    const TXarGenericRecord* GetQualifierRecord() const { return qualifier_.get(); }

    // Qualifier setters (elements of tag type 4 in the private record).
    void SetMasking(bool masked, int recordKind, const TPermissionDeniedFn& permissionDenied);
    // isManifestation: whether the bibliographic record is an FRBR manifestation.
    void SetFRBRQualifier(const TXarRecord* record, const std::function<bool(const TXarRecord&)>& isManifestation);
    void SetSpecialUpdateQualifier(const TXarRecord* record);
    void SetImportQualifier(const std::string& text, int number, const TXarRecord* record);
    void SetTextNumberQualifier(const std::string& text, int number, const TXarRecord* record);
    void SetItemUpdateQualifier();
    void SetCatalogingText(const std::string& text);
    void SetBatchDeleteQualifier();
    void SetLastItemConfirmed();
    // Flag 31: requests may become eligible for the unsatisfied-request
    // cancellation report; an element of the same qualifier record.
    void SetRequestCancelConfirmed();
    // commonLetters / bibLetters: the load-option letters built for
    // subfield delimiter 31 by the record-load options.
    void SetLoadOptions(bool enabled, const std::string& commonLetters, const std::string& bibLetters);
    void SetStringList(const std::vector<std::string>& list);

private:
    TBERValue& UpdateRequest();
    TBERValue& ToKeep();
    TBERValue& SuppliedRecords();
    void AddSupplied(TBERValue recordId, bool withNote, const std::string& note, TBERValue record);
    TXarTaggedElement* QualifierRoot();
    // Replaces the (4, tag) elements of the private record by element.
    void ReplaceElement(int32_t tag, std::unique_ptr<TXarTaggedElement> element);
    void RefreshQualifier();

    TPartialPtr<TXarGenericRecord> qualifier_;
};

// Deleting items creates its requests under this name.
class TXarESItemDeleteRequest : public TXarESUpdateRequest {
public:
    using TXarESUpdateRequest::TXarESUpdateRequest;
};

// One task package record of an Update result.
class TXarUpdateRecordStructure : public TObject {
public:
    explicit TXarUpdateRecordStructure(const TBERValue& data);
    ~TXarUpdateRecordStructure() override;

    int GetRecordStatus() const { return recordStatus_; }
    // The returned record (owned), nullptr for a diagnostic or when absent.
    TXarRecord* GetRecord() const { return record_.get(); }
    // Why the returned record could not be made; empty when it could.
    const std::string& GetRecordError() const { return recordError_; }
    TXarDiagRec* GetDiagnostic() const { return diagnostic_.get(); }
    const std::string& GetCorrelationNote() const { return correlationNote_; }
    const std::string& GetExtraText() const { return extraText_; }
    int GetDiagnosticCount() const { return static_cast<int>(supplemental_.size()); }
    TXarDiagRec* GetDiagnostic(int index) const;

private:
    int recordStatus_ = 0;
    TPartialPtr<TXarRecord> record_;
    std::string recordError_;
    TPartialPtr<TXarDiagRec> diagnostic_;
    std::string correlationNote_;
    std::string extraText_;
    std::vector<TPartialPtr<TXarDiagRec>> supplemental_;
};

// The typed result of an Update task package, over its taskPackage
// alternative.
class TXarUpdateTaskPackage : public TXarESResult {
public:
    explicit TXarUpdateTaskPackage(const TBERValue* data);
    ~TXarUpdateTaskPackage() override;

    int GetUpdateStatus() const { return updateStatus_; }
    int GetDiagnosticCount() const { return static_cast<int>(global_.size()); }
    TXarDiagRec* GetDiagnostic(int index) const;
    int GetRecordCount() const { return static_cast<int>(records_.size()); }
    TXarUpdateRecordStructure& GetRecord(int index) const;

private:
    int updateStatus_ = 0;
    std::vector<TPartialPtr<TXarDiagRec>> global_;
    std::vector<std::unique_ptr<TXarUpdateRecordStructure>> records_;
};

class TXarExtendedServicesResponse;

class TExtendedServicesValidator : public TObject {
public:
    // Validates pdu at once; never raises.
    explicit TExtendedServicesValidator(const TXarPDU* pdu);
    ~TExtendedServicesValidator() override;

    bool GetSuccess() const { return success_; }
    bool GetRecordProcessed() const { return recordProcessed_; }
    const std::string& GetRecordId() const { return recordId_; }
    const std::string& GetRecordNote() const { return recordNote_; }
    const std::vector<std::string>& GetMessages() const { return messages_; }
    const std::vector<std::string>& GetMessageCodes() const { return messageCodes_; }
    // Per message, a copy of the diagnostic it came from; nullptr for the
    // validator's own messages.
    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
    const TXarDiagRec* GetDiagnostic(int index) const;
    const TXarExtendedServicesResponse* GetResponse() const { return response_; }
    bool HasDiagnostic(int condition) const;

private:
    void Validate(const TXarPDU* pdu);
    void AddError(const std::string& text);
    void AddDiagnostic(const TXarDiagRec* diagnostic);
    void AddMessage(const std::string& text, int code);

    bool success_ = false;
    bool recordProcessed_ = false;
    std::string recordId_;
    std::string recordNote_;
    std::vector<std::string> messages_;
    std::vector<std::string> messageCodes_;
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
    const TXarExtendedServicesResponse* response_ = nullptr;
};

}  // namespace halvex
