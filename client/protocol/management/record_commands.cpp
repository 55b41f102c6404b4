/*
 * Carries out single-record work against the server: an update, a search that fetches one record,
 * and a command that hands on an existing record. The commands report through the reporter passed
 * in and put the outcome in a TCommandRecord, whose Owned is filled when ownership passes to the
 * receiver. TSimpleRecordManager works without command objects: its insert, update and delete
 * calls choose action and id, BuildRequest fills the request, and Save waits for the reply while
 * SendAsync leaves it to a handler. Updates sent either way turn exceptions into messages, except
 * failed assertions, which go on to the caller.
 */
#include "client/protocol/management/record_commands.h"

#include <charconv>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_record.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

[[noreturn]] void Unsupported(const TObject& command)
{
    throw Exception("Unsupported call to " + std::string(command.ClassName()) + ".BatchExecute");
}

// The record id as the first word of the server's note.
std::string FirstWord(const std::string& text)
{
    // In " 1234 inserted" the first word begins at 1 and the next blank is at 5, so the result is
    // "1234". Blank text gives an empty string; a word with no blank after it is taken to the end.
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    const size_t end = text.find_first_of(" \t", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The whole text has to be a number: "42" gives 42, while "42 x", " 42", an empty text or one too
// large for 64 bits raises EConvertError. Save therefore maps an empty id to 0 itself.
int64_t RecordIdNumber(const std::string& text)
{
    int64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

}  // namespace

TXarRecord* TCommandRecord::XarRecord() const
{
    return dynamic_cast<TXarRecord*>(Record);
}

// ---------------------------------------------------------------------------

TRecordESUpdate::TRecordESUpdate(int action, TXarRecord* record, std::string recordId)
    : action_(action), record_(record), recordId_(std::move(recordId))
{
}

// Sends the record and waits for the reply. TakeResult runs for an extended-services reply even
// when the server refused the update, TakeReply just after a success; an error message or a reply
// of another class leaves `record` as it was.
bool TRecordESUpdate::Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                              TCommandRecord& record)
{
    HX_ASSERT(record_ != nullptr, "record update: record must be TXarRecord");
    bool result = false;
    try {
        TXarESUpdateRequest request(connection->GetConnectionObject());
        request.SetAction(action_);
        request.SetInteger(2, 1);
        // Called inside the try, so an exception from an override ends up as a message and a false
        // result too.
        PrepareRequest(request, connection->GetConnectionObject());
        request.AddSuppliedRecord(recordId_, record_);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        if (const auto* error = dynamic_cast<const TXarError*>(reply.get())) {
            reporter.AddMessage(error->GetText());
        } else if (const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get())) {
            TExtendedServicesValidator validator(response);
            result = validator.GetSuccess();
            reporter.AddMessages(validator.GetMessages());
            TakeResult(result, FirstWord(validator.GetRecordId()), record);
            if (result) TakeReply(validator);
        } else {
            reporter.AddMessage(std::string(ClassName()) + " received message from unexpected class " +
                                (reply ? reply->ClassName() : "nil"));
        }
    } catch (const std::exception& e) {
        // A failed assertion goes on to the caller, past ShowIfNotEmpty; other exceptions derived
        // from std::exception become a message.
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        reporter.AddMessage(std::string("Update failed with exception ") + e.what());
        result = false;
    }
    reporter.ShowIfNotEmpty();
    return result;
}

void TRecordESUpdate::PrepareRequest(TXarESUpdateRequest& /*request*/, TObject* /*connection*/) {}

// On success a record that carries an id takes the one the server returned, so a record inserted
// under "000000000" is known by its real number afterwards. The record is put in the result on
// failure too, without Owned, since this command holds a plain pointer and ownership does not
// change.
void TRecordESUpdate::TakeResult(bool success, const std::string& returnedId, TCommandRecord& record)
{
    if (success)
        if (auto* id = dynamic_cast<IRecordId*>(record_)) {
            recordId_ = returnedId;
            id->SetRecordId(recordId_);
        }
    record.Record = record_;
}

bool TRecordESUpdate::BatchExecute(const ISearchConnectionPtr&, IMessageReporter&, TCommandRecord&, bool, bool)
{
    Unsupported(*this);
}

// ---------------------------------------------------------------------------

TRecordNew::TRecordNew(TPartiallyInterfacedObject* record) : record_(record)
{
    HX_ASSERT(record_ != nullptr, "new record command: existing record is nil");
}

// Members are initialised in the order of their declaration, so record_ has to be declared before
// owned_: after the move the parameter no longer holds the pointer, and the assertion would fire.
TRecordNew::TRecordNew(TPartialPtr<TPartiallyInterfacedObject> record) : record_(record.get()), owned_(std::move(record))
{
    HX_ASSERT(record_ != nullptr, "new record command: existing record is nil");
}

// Involves no server. Ownership can be given away once; a repeated call passes just the plain
// pointer, which is good for as long as the first receiver keeps the record.
bool TRecordNew::Execute(const ISearchConnectionPtr&, IMessageReporter&, TCommandRecord& record)
{
    record.Record = record_;
    // A record made for the command goes to the first receiver.
    if (owned_) record.Owned = std::move(owned_);
    return true;
}

bool TRecordNew::BatchExecute(const ISearchConnectionPtr&, IMessageReporter&, TCommandRecord&, bool, bool)
{
    Unsupported(*this);
}

// ---------------------------------------------------------------------------

TRecordSearch::TRecordSearch(std::string term, bool modLock, std::string databaseName, int useAttribute)
    : term_(std::move(term)), modLock_(modLock), databaseName_(std::move(databaseName)), useAttribute_(useAttribute)
{
}

// Unlike the update, this does not catch exceptions, so a failing connection reaches the caller.
// `record` is written only when a record was found.
bool TRecordSearch::Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                            TCommandRecord& record)
{
    bool result = false;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(connection, databaseName_, 1, useAttribute_, term_);
    // The lock is asked for with the search itself, as a further attribute of the term, so no
    // separate lock request follows.
    if (modLock_)
        search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    // Set on both requests, because the record may come with the search response or be fetched by
    // a present afterwards. An empty syntax leaves both as they are.
    if (!recordSyntax_.empty()) {
        search->GetSearchRequest().SetString(5, recordSyntax_);
        search->GetPresentRequest().SetPreferredRecordSyntax(recordSyntax_);
    }
    search->Execute();
    {
        // Scoped so that the validator, which was given a plain pointer to the search, is gone
        // before the search is reset below.
        TSearchValidator validator(search.get());
        reporter.AddMessages(validator.GetMessages());
        if (validator.GetValid()) {
            if (TPartialPtr<TXarRecord> found = search->ExtractRecord(1)) {
                // The pointer is read before the move empties `found`. With ownership handed over,
                // the record outlives the search.
                record.Record = found.get();
                record.Owned = std::move(found);
                result = true;
            }
        } else if (validator.GetMessages().empty()) {
            // Keeps a failed search from ending without any text when the validator has none.
            reporter.AddMessage(GetNewMessage("RecordSearchFailed"));
        }
    }
    search.reset();
    reporter.ShowIfNotEmpty();
    return result;
}

bool TRecordSearch::BatchExecute(const ISearchConnectionPtr&, IMessageReporter&, TCommandRecord&, bool, bool)
{
    Unsupported(*this);
}

// ---------------------------------------------------------------------------

TSimpleRecordManager::TSimpleRecordManager(ISearchConnectionPtr connection, std::string databaseName,
                                           std::shared_ptr<IMessageReporter> reporter)
    : connection_(std::move(connection)),
      databaseName_(std::move(databaseName)),
      reporter_(reporter ? std::move(reporter) : std::make_shared<TMessageSink>())
{
}

TSimpleRecordManager::~TSimpleRecordManager() = default;

// Uses connection_ unchecked, so SendAsync and Save test it for null before they call.
std::unique_ptr<TXarESUpdateRequest> TSimpleRecordManager::BuildRequest(int action, const std::string& description,
                                                                        TXarRecord* record,
                                                                        const std::string& recordId,
                                                                        const std::string& qualifierOid,
                                                                        const TXarGenericRecord* qualifierRecord) const
{
    auto request = std::make_unique<TXarESUpdateRequest>(connection_->GetConnectionObject());
    request->SetString(2, "");
    request->SetString(3, description);
    request->SetInteger(2, 1);
    request->SetAction(action);
    request->SetDatabaseName(databaseName_);
    request->AddSuppliedRecord(recordId, record);
    // Needs both parts; with one of them missing the request goes out without a qualifier.
    if (!qualifierOid.empty() && qualifierRecord) request->SetActionQualifier(qualifierOid, *qualifierRecord);
    return request;
}

// True means the request was handed to the connection without an exception, not that the server
// carried it out: that is known when the handler gets the response. With an empty handler the
// response goes unused.
bool TSimpleRecordManager::SendAsync(int action, const std::string& description, TXarRecord* record,
                                     const std::string& recordId, const std::string& qualifierOid,
                                     const TXarGenericRecord* qualifierRecord, const TSaveHandler& handler,
                                     TObject* form)
{
    if (!connection_) return false;
    try {
        auto request = BuildRequest(action, description, record, recordId, qualifierOid, qualifierRecord);
        connection_->SendAsync(*request, [&](TObject* connection, std::unique_ptr<TXarMessage> response) {
            if (handler) handler(form, connection, std::move(response));
        });
        return true;
    } catch (const std::exception& e) {
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        // reporter_ can be used unchecked, as the constructor puts in a TMessageSink when none was
        // given.
        reporter_->AddMessage(std::string("Transmission of save request failed: ") + e.what());
        return false;
    }
}

bool TSimpleRecordManager::InsertRecordAsync(TXarRecord* record, const std::string& qualifierOid,
                                             const TXarGenericRecord* qualifierRecord, const TSaveHandler& handler,
                                             TObject* form)
{
    return SendAsync(1, "Record insert operation", record, "000000000", qualifierOid, qualifierRecord, handler, form);
}

bool TSimpleRecordManager::UpdateRecordAsync(TXarRecord* record, const std::string& qualifierOid,
                                             const TXarGenericRecord* qualifierRecord, const TSaveHandler& handler,
                                             TObject* form)
{
    if (!connection_) return false;
    // A null record or one that does not implement IRecordId is sent under an empty id.
    auto* id = dynamic_cast<IRecordId*>(record);
    return SendAsync(2, "Record update operation", record, id ? id->GetRecordId() : "", qualifierOid,
                     qualifierRecord, handler, form);
}

bool TSimpleRecordManager::Save(int action, const std::string& description, TXarRecord* record,
                                const std::string& recordId, const std::string& qualifierOid,
                                const TXarGenericRecord* qualifierRecord, const std::string& failText)
{
    if (!connection_) return false;
    try {
        auto built = BuildRequest(action, description, record, recordId, qualifierOid, qualifierRecord);
        TXarESUpdateRequest& request = *built;
        std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
        if (const auto* error = dynamic_cast<const TXarError*>(reply.get())) {
            reporter_->AddMessage(error->GetText());
            return false;
        }
        const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get());
        if (!response) {
            reporter_->AddMessage("Unknown message: " + std::string(reply ? reply->ClassName() : "nil"));
            return false;
        }
        TExtendedServicesValidator validator(response);
        // Stricter than TRecordESUpdate, which asks for GetSuccess alone: here the record must
        // also be reported as processed.
        const bool success = validator.GetSuccess() && validator.GetRecordProcessed();
        if (!validator.GetMessages().empty()) {
            reporter_->AddMessages(validator.GetMessages());
        } else {
            // Reached when the reply brought no messages; otherwise lastRecordId_ keeps its
            // earlier value.
            const std::string& id = validator.GetRecordId();
            lastRecordId_ = id.empty() ? 0 : RecordIdNumber(id);
        }
        return success;
    } catch (const std::exception& e) {
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        reporter_->AddMessage(failText + e.what());
        return false;
    }
}

namespace {

std::string OwnRecordId(TXarRecord* record)
{
    auto* id = dynamic_cast<IRecordId*>(record);
    return id ? id->GetRecordId() : "";
}

}  // namespace

// An insert goes out under the fixed id "000000000", whatever id the record has. The number the
// server gives is kept in lastRecordId_ and not written into the record.
bool TSimpleRecordManager::InsertRecord(TXarRecord* record, const std::string& qualifierOid,
                                        const TXarGenericRecord* qualifierRecord)
{
    return Save(1, "Record insert operation", record, "000000000", qualifierOid, qualifierRecord,
                "Transmission of save request failed: ");
}

bool TSimpleRecordManager::UpdateRecord(TXarRecord* record)
{
    if (!connection_) return false;
    return Save(2, "Record update operation", record, OwnRecordId(record), "", nullptr,
                "Transmission of save request failed: ");
}

bool TSimpleRecordManager::DeleteRecord(TXarRecord* record, const std::string& qualifierOid,
                                        const TXarGenericRecord* qualifierRecord)
{
    if (!connection_) return false;
    return Save(3, "Record delete operation", record, OwnRecordId(record), qualifierOid, qualifierRecord,
                "Transmission of delete request failed: ");
}

// Visits the records in result order, from position 1; an empty result returns true without a call
// of the visitor. The search stays in listSearch_ until the next call resets it, so a visitor
// should not hold on to a record beyond that.
bool TSimpleRecordManager::ListAll(const std::function<void(TXarRecord* record)>& visitor)
{
    if (!connection_) return false;
    listSearch_.reset();
    listSearch_ = TAPISearch::CreateTermSearch(connection_, databaseName_, 10000, 1016, "");
    TXarSearchRequest& request = listSearch_->GetSearchRequest();
    request.SetString(5, "1.2.840.10003.5.105");
    listSearch_->GetPresentRequest().SetPreferredRecordSyntax("1.2.840.10003.5.105");
    request.GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, 103));
    listSearch_->Execute();
    TSearchValidator validator(listSearch_.get());
    // Messages are passed on for a valid search too, hence before the test.
    if (!validator.GetMessages().empty()) reporter_->AddMessages(validator.GetMessages());
    if (!validator.GetValid()) return false;
    const int count = listSearch_->GetResultCount();
    for (int p = 1; p <= count; ++p) visitor(listSearch_->FindRecord(static_cast<std::uint32_t>(p)));
    return true;
}

}  // namespace halvex
