#pragma once
// MARC holdings records (record kind 2) in the record state machine: the
// wrapper that supplies their commands, the one-record search in database
// "DEFAULT-H" under use attribute 12104, and the Update command.
//
//   open / lock   a search for the holdings record's control number (lock:
//                 opened for modification, which locks it on the server)
//   save          replace under the control number; a record without one is
//                 inserted (id "000000000") and takes the number the server
//                 gave it into 001
//   unlock        special update (action 5) without qualifier
//   mask(flag)    special update with the masked flag as qualifier
//   delete        delete under the control number
// Save and unlock send a clone; on success its wrapper becomes the state's
// record and the old one is freed.

#include <memory>
#include <string>

#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

inline constexpr const char* kHoldingsDatabase = "DEFAULT-H";
inline constexpr int kHoldingsUseAttribute = 12104;

class THoldingsWrapper : public TPartiallyInterfacedObject, public IRecordCommandFactory {
public:
    // Without a record: a new empty MARC record of syntax 1.2.840.10003.5.10.
    explicit THoldingsWrapper(TPartialPtr<TMARCRec> record = nullptr);
    ~THoldingsWrapper() override;

    TMARCRec* GetRecord() const { return record_.get(); }

    IRecordCommandPtr BuildDelete() override;
    IRecordCommandPtr BuildMask(bool flag) override;
    IRecordCommandPtr BuildLock() override;
    IRecordCommandPtr BuildNew() override;
    IRecordCommandPtr BuildOpen() override;
    IRecordCommandPtr BuildSave() override;
    IRecordCommandPtr BuildUnlock() override;
    // Raise "Unsupported call to THoldingsWrapper.BuildBatchSave" / ".BuildBatchDelete".
    IRecordCommandPtr BuildBatchSave() override;
    IRecordCommandPtr BuildBatchDelete() override;

private:
    std::string Key() const;
    TPartialPtr<THoldingsWrapper> CloneWrapper() const;

    TPartialPtr<TMARCRec> record_;
};

// The one-record search of a holdings record: the OPAC record of its title
// that comes back must hold the holdings record whose 001 is the term, which
// becomes the result as a new wrapper around a copy.
class THoldingsRecordSearch : public TRecordSearch {
public:
    THoldingsRecordSearch(std::string key, bool modLock);
    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
};

// An Update of the wrapper's MARC record under the record id.
class THoldingsRecordUpdate : public TRecordESUpdate {
public:
    // A wrapper the state holds (delete, mask).
    THoldingsRecordUpdate(int action, std::string recordId, THoldingsWrapper* wrapper, bool value = false);
    // A wrapper made for the command (save, unlock): handed out on success.
    THoldingsRecordUpdate(int action, std::string recordId, TPartialPtr<THoldingsWrapper> wrapper);

protected:
    // The description, and the masked flag of a masking.
    void PrepareRequest(TXarESUpdateRequest& request, TObject* connection) override;
    // The wrapper; an inserted record takes the server's number into 001.
    void TakeResult(bool success, const std::string& returnedId, TCommandRecord& record) override;

private:
    THoldingsWrapper* wrapper_;
    TPartialPtr<THoldingsWrapper> owned_;
    bool value_ = false;
};

}  // namespace halvex
