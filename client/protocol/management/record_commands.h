#pragma once
// The commands record managers run instead of talking to the server: save a
// record through an Update extended service, take a new record as it is,
// fetch one record by a one-term search; and the simple manager of windows
// that insert, replace and delete GRS-1 records of one database. Server and
// transport failures become messages in the reporter, never exceptions.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/protocol/search/api_search.h"
#include "utilities/message_interface.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TExtendedServicesValidator;
class TXarESUpdateRequest;
class TXarGenericRecord;
class TXarMessage;
class TXarRecord;

// What a command produced or saved: Record always; Owned when the caller
// owns it (a record a search fetched, a new record a command made).
struct TCommandRecord {
    TPartiallyInterfacedObject* Record = nullptr;
    TPartialPtr<TPartiallyInterfacedObject> Owned;
    // Record as a server record; nullptr for other kinds (a holdings wrapper).
    TXarRecord* XarRecord() const;
};

class IRecordCommand : public virtual IInterface {
public:
    virtual bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) = 0;
    // The batch form with the batch item editor's two flags; commands
    // without one raise "Unsupported call to <class>.BatchExecute".
    virtual bool BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                              TCommandRecord& record, bool flag1, bool flag2) = 0;
};
using IRecordCommandPtr = std::shared_ptr<IRecordCommand>;

class TRecordESUpdate : public TObject, public IRecordCommand {
public:
    // Action: an Update action (2 replace, 3 delete, 5 special update).
    TRecordESUpdate(int action, TXarRecord* record, std::string recordId);
    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
    bool BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record,
                      bool flag1, bool flag2) override;
    // After a successful save, the identifier the server returned.
    const std::string& GetRecordId() const { return recordId_; }

protected:
    int GetAction() const { return action_; }
    // Before the record is added: further settings of the request.
    virtual void PrepareRequest(TXarESUpdateRequest& request, TObject* connection);
    // After an extended-services reply: the result record; the server's id
    // (the first word of its note) goes to a record with an identifier.
    virtual void TakeResult(bool success, const std::string& returnedId, TCommandRecord& record);
    // After a successful save: the server's reply, with the record as the
    // server stored it when it sends one back.
    virtual void TakeReply(const TExtendedServicesValidator& /*validator*/) {}

private:
    int action_;
    TXarRecord* record_;
    std::string recordId_;
};

class TRecordNew : public TObject, public IRecordCommand {
public:
    // Hands out a record its caller keeps.
    explicit TRecordNew(TPartiallyInterfacedObject* record);
    // Hands out a record made for it, which the receiver then owns.
    explicit TRecordNew(TPartialPtr<TPartiallyInterfacedObject> record);
    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
    bool BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record,
                      bool flag1, bool flag2) override;

private:
    TPartiallyInterfacedObject* record_;
    TPartialPtr<TPartiallyInterfacedObject> owned_;
};

class TRecordSearch : public TObject, public IRecordCommand {
public:
    // modLock: opens the record for modification (attribute type 7 value 1),
    // which locks it on the server.
    TRecordSearch(std::string term, bool modLock, std::string databaseName, int useAttribute);
    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
    bool BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record,
                      bool flag1, bool flag2) override;

protected:
    // The record syntax to ask for instead of the connection's preferred one.
    void SetRecordSyntax(const std::string& oid) { recordSyntax_ = oid; }
    const std::string& GetTerm() const { return term_; }

private:
    std::string term_;
    bool modLock_;
    std::string recordSyntax_;
    std::string databaseName_;
    int useAttribute_;
};

// Called with the reply of an asynchronous save, which it owns.
using TSaveHandler = std::function<void(TObject* form, TObject* connection, std::unique_ptr<TXarMessage> response)>;

class TSimpleRecordManager : public TObject {
public:
    TSimpleRecordManager(ISearchConnectionPtr connection, std::string databaseName,
                         std::shared_ptr<IMessageReporter> reporter);
    ~TSimpleRecordManager() override;

    // The qualifier is used when both its OID and its record are given.
    bool InsertRecord(TXarRecord* record, const std::string& qualifierOid = "",
                      const TXarGenericRecord* qualifierRecord = nullptr);
    bool UpdateRecord(TXarRecord* record);
    // Send with a completion handler, which has run when these return;
    // false when the request could not be sent.
    bool InsertRecordAsync(TXarRecord* record, const std::string& qualifierOid,
                           const TXarGenericRecord* qualifierRecord, const TSaveHandler& handler, TObject* form);
    bool UpdateRecordAsync(TXarRecord* record, const std::string& qualifierOid,
                           const TXarGenericRecord* qualifierRecord, const TSaveHandler& handler, TObject* form);
    bool DeleteRecord(TXarRecord* record, const std::string& qualifierOid = "",
                      const TXarGenericRecord* qualifierRecord = nullptr);
    // Every record of the database, in position order.
    bool ListAll(const std::function<void(TXarRecord* record)>& visitor);

    int64_t GetLastRecordId() const { return lastRecordId_; }
    TAPISearch* GetListSearch() const { return listSearch_.get(); }

private:
    std::unique_ptr<TXarESUpdateRequest> BuildRequest(int action, const std::string& description, TXarRecord* record,
                                                      const std::string& recordId, const std::string& qualifierOid,
                                                      const TXarGenericRecord* qualifierRecord) const;
    bool SendAsync(int action, const std::string& description, TXarRecord* record, const std::string& recordId,
                   const std::string& qualifierOid, const TXarGenericRecord* qualifierRecord,
                   const TSaveHandler& handler, TObject* form);
    bool Save(int action, const std::string& description, TXarRecord* record, const std::string& recordId,
              const std::string& qualifierOid, const TXarGenericRecord* qualifierRecord, const std::string& failText);

    ISearchConnectionPtr connection_;
    std::string databaseName_;
    std::shared_ptr<IMessageReporter> reporter_;
    int64_t lastRecordId_ = 0;
    TAPISearchPtr listSearch_{nullptr, &ReleaseSearch};
};

}  // namespace halvex
