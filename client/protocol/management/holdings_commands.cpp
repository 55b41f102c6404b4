#include "client/protocol/management/holdings_commands.h"

#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/xar_message.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";
enum : int { kActionInsert = 1, kActionReplace = 2, kActionDelete = 3, kActionSpecialUpdate = 5 };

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
    : TRecordESUpdate(action, wrapper->GetRecord(), std::move(recordId)), wrapper_(wrapper), value_(value)
{
}

THoldingsRecordUpdate::THoldingsRecordUpdate(int action, std::string recordId, TPartialPtr<THoldingsWrapper> wrapper)
    : TRecordESUpdate(action, wrapper->GetRecord(), std::move(recordId)), wrapper_(wrapper.get()),
      owned_(std::move(wrapper))
{
}

void THoldingsRecordUpdate::PrepareRequest(TXarESUpdateRequest& request, TObject* connection)
{
    request.SetString(3, "Cataloging system bib operation");
    if (GetAction() == kActionSpecialUpdate && !owned_) {
        // Masking: without the masked flag a special update would only
        // release the lock, yet report success.
        auto* link = dynamic_cast<TConnection*>(connection);
        request.SetMasking(value_, kRecordKindHoldings,
                           [link](const std::string& key) { return link && link->PermissionDenied(key); });
    }
}

void THoldingsRecordUpdate::TakeResult(bool success, const std::string& returnedId, TCommandRecord& record)
{
    if (!success) return;
    TMARCRec* marc = wrapper_->GetRecord();
    if (GetAction() == kActionInsert && !returnedId.empty()) {
        if (TMARCTag* control = marc->FindTag(1, 0)) control->SetData(returnedId);
        else marc->InsertTag("001", "", returnedId);
    }
    marc->SetInDatabase(GetAction() != kActionDelete);
    record.Record = wrapper_;
    if (owned_) record.Owned = std::move(owned_);
}

}  // namespace halvex
