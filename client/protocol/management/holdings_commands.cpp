#include "client/protocol/management/holdings_commands.h"

#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/opac_record.h"
#include "client/protocol/xar_message.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";
enum : int { kActionInsert = 1, kActionReplace = 2, kActionDelete = 3, kActionSpecialUpdate = 5 };

std::string FirstWord(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    const size_t end = text.find_first_of(" \t", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

THoldingsWrapper::THoldingsWrapper(TPartialPtr<TMARCRec> record)
    : record_(record ? std::move(record) : MakePartial<TMARCRec>(kMARC21RecordSyntax))
{
}

THoldingsWrapper::~THoldingsWrapper() = default;

std::string THoldingsWrapper::Key() const { return TMARCGeneralAdapter::GetControlNumber(record_.get()); }

TPartialPtr<THoldingsWrapper> THoldingsWrapper::CloneWrapper() const
{
    return MakePartial<THoldingsWrapper>(record_->Clone());
}

IRecordCommandPtr THoldingsWrapper::BuildDelete()
{
    return std::make_shared<THoldingsRecordUpdate>(kActionDelete, Key(), this);
}

IRecordCommandPtr THoldingsWrapper::BuildMask(bool flag)
{
    return std::make_shared<THoldingsRecordUpdate>(kActionSpecialUpdate, Key(), this, flag);
}

IRecordCommandPtr THoldingsWrapper::BuildLock() { return std::make_shared<THoldingsRecordSearch>(Key(), true); }

IRecordCommandPtr THoldingsWrapper::BuildNew()
{
    return std::make_shared<TRecordNew>(TPartialPtr<TPartiallyInterfacedObject>(MakePartial<THoldingsWrapper>()));
}

IRecordCommandPtr THoldingsWrapper::BuildOpen() { return std::make_shared<THoldingsRecordSearch>(Key(), false); }

IRecordCommandPtr THoldingsWrapper::BuildSave()
{
    // A record the server has not numbered yet is inserted: a replace with
    // an empty id would store nothing.
    const std::string key = Key();
    if (key.empty()) return std::make_shared<THoldingsRecordUpdate>(kActionInsert, kNewRecordId, CloneWrapper());
    return std::make_shared<THoldingsRecordUpdate>(kActionReplace, key, CloneWrapper());
}

IRecordCommandPtr THoldingsWrapper::BuildUnlock()
{
    return std::make_shared<THoldingsRecordUpdate>(kActionSpecialUpdate, Key(), CloneWrapper());
}

IRecordCommandPtr THoldingsWrapper::BuildBatchSave()
{
    throw Exception("Unsupported call to THoldingsWrapper.BuildBatchSave");
}

IRecordCommandPtr THoldingsWrapper::BuildBatchDelete()
{
    throw Exception("Unsupported call to THoldingsWrapper.BuildBatchDelete");
}

// ---------------------------------------------------------------------------

THoldingsRecordSearch::THoldingsRecordSearch(std::string key, bool modLock)
    : TRecordSearch(std::move(key), modLock, kHoldingsDatabase, kHoldingsUseAttribute)
{
    SetRecordSyntax(kGRS1Syntax);
}

bool THoldingsRecordSearch::Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                    TCommandRecord& record)
{
    TCommandRecord found;
    if (!TRecordSearch::Execute(connection, reporter, found)) return false;
    // The holdings record asked for, not simply the title's first one.
    TMARCRec* holdings = nullptr;
    if (auto* opac = dynamic_cast<IOPACRecord*>(found.Record)) {
        for (int h = 1; h <= opac->GetHoldingsCount() && !holdings; ++h) {
            TXarRecord* candidate = opac->GetHoldingsRecord(h);
            TMARCRec* marc = candidate ? candidate->GetMARCRecord() : nullptr;
            if (marc && TMARCGeneralAdapter::GetControlNumber(marc) == GetTerm()) holdings = marc;
        }
    }
    if (!holdings) {
        reporter.AddMessage("HoldingsRecordSearch: search result was not a holdings");
        reporter.ShowIfNotEmpty();
        return false;
    }
    TPartialPtr<TMARCRec> copy = holdings->Clone();
    copy->SetOwner(connection->GetConnectionObject());
    copy->SetInDatabase(true);
    found = TCommandRecord();  // the search's record goes
    auto wrapper = MakePartial<THoldingsWrapper>(std::move(copy));
    record.Record = wrapper.get();
    record.Owned = std::move(wrapper);
    return true;
}

// ---------------------------------------------------------------------------

THoldingsRecordUpdate::THoldingsRecordUpdate(int action, std::string recordId, THoldingsWrapper* wrapper, bool value)
    : TRecordESUpdate(action, wrapper->GetRecord(), recordId), recordId_(std::move(recordId)), wrapper_(wrapper),
      value_(value)
{
}

THoldingsRecordUpdate::THoldingsRecordUpdate(int action, std::string recordId, TPartialPtr<THoldingsWrapper> wrapper)
    : TRecordESUpdate(action, wrapper->GetRecord(), recordId), recordId_(std::move(recordId)), wrapper_(wrapper.get()),
      owned_(std::move(wrapper))
{
}

bool THoldingsRecordUpdate::Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                    TCommandRecord& record)
{
    bool result = false;
    try {
        TObject* link = connection->GetConnectionObject();
        TXarESUpdateRequest request(link);
        request.SetString(3, "Cataloging system bib operation");
        request.SetAction(GetAction());
        request.SetInteger(2, 1);
        if (GetAction() == kActionSpecialUpdate && !owned_) {
            // Masking: without the masked flag a special update would only
            // release the lock, yet report success.
            auto* connectionObject = dynamic_cast<TConnection*>(link);
            request.SetMasking(value_, kRecordKindHoldings, [connectionObject](const std::string& key) {
                return connectionObject && connectionObject->PermissionDenied(key);
            });
        }
        request.AddSuppliedRecord(recordId_, wrapper_->GetRecord());
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        if (const auto* error = dynamic_cast<const TXarError*>(reply.get())) {
            reporter.AddMessage(error->GetText());
        } else if (const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get())) {
            TExtendedServicesValidator validator(response);
            result = validator.GetSuccess();
            reporter.AddMessages(validator.GetMessages());
            if (result && GetAction() == kActionInsert) {
                // The new record's number goes into its 001.
                const std::string id = FirstWord(validator.GetRecordId());
                TMARCRec* marc = wrapper_->GetRecord();
                if (!id.empty()) {
                    if (TMARCTag* control = marc->FindTag(1, 0)) control->SetData(id);
                    else marc->InsertTag("001", "", id);
                }
            }
            if (result) {
                wrapper_->GetRecord()->SetInDatabase(GetAction() != kActionDelete);
                record.Record = wrapper_;
                if (owned_) record.Owned = std::move(owned_);
            }
        } else {
            reporter.AddMessage(ClassName() + " received message from unexpected class " +
                                (reply ? reply->ClassName() : "nil"));
        }
    } catch (const std::exception& e) {
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        reporter.AddMessage(std::string("Update failed with exception ") + e.what());
        result = false;
    }
    reporter.ShowIfNotEmpty();
    return result;
}

}  // namespace halvex
