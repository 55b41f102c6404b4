#pragma once
// The record state machine behind the record windows and batch jobs that
// change server records outside the MARC editor (holdings relinking, item
// windows, note access). A manager holds one record in one of four states
// and moves it through new, open, lock, unlock, save, delete and mask. It
// knows nothing of the protocol: each transition asks the record's command
// factory for a command, runs it, and changes state only when the command
// reports success. Commands report their reasons to the message reporter.
//
//   closed 0 --new--> new 2 --save--> open 1
//   closed 0 --open-> open 1 --lock--> locked 3 --save/unlock--> open 1
//   open 1 / locked 3 --delete--> closed 0
//
// Ownership: the manager's state owns the record. A command that yields
// another record object hands it over and the old one is freed. GetRecord
// is borrowed until the next transition; the manager frees the record last.
// A manager let go while the record is locked only logs a warning (no server
// exchange in a destructor): callers unlock or save first.

#include <memory>
#include <string>

#include "client/protocol/management/record_commands.h"
#include "utilities/exceptions.h"
#include "utilities/partial_interface.h"

namespace halvex {

// The commands a record kind supplies for the transitions; each call makes a
// new command.
class IRecordCommandFactory : public virtual IInterface {
public:
    virtual IRecordCommandPtr BuildDelete() = 0;
    virtual IRecordCommandPtr BuildMask(bool flag) = 0;
    virtual IRecordCommandPtr BuildLock() = 0;
    virtual IRecordCommandPtr BuildNew() = 0;
    virtual IRecordCommandPtr BuildOpen() = 0;
    virtual IRecordCommandPtr BuildSave() = 0;
    virtual IRecordCommandPtr BuildUnlock() = 0;
    virtual IRecordCommandPtr BuildBatchSave() = 0;
    virtual IRecordCommandPtr BuildBatchDelete() = 0;
};

// Raised by the batch item commands when the item is the last serviceable
// copy and the caller asked to be told.
HALVEX_EXCEPTION(ELastServiceableNotification, Exception);

enum TRecordStateKind : int { rsClosed = 0, rsOpen = 1, rsNew = 2, rsLocked = 3 };

class TRecordState;
using TRecordStatePtr = std::unique_ptr<TRecordState>;

// One state. Every transition returns the state that is current afterwards:
// a new state object, or nullptr when this one stays current. Transitions a
// state does not support raise Exception "unsupported record state
// transition - <word>" and change nothing.
class TRecordState : public TObject {
public:
    // Assertions: a record, a reporter, and a record with a command factory.
    TRecordState(ISearchConnectionPtr connection, TPartialPtr<TPartiallyInterfacedObject> record,
                 std::shared_ptr<IMessageReporter> messages);
    ~TRecordState() override;
    TRecordState(const TRecordState&) = delete;
    TRecordState& operator=(const TRecordState&) = delete;

    virtual TRecordStateKind GetStateKind() const = 0;
    virtual TRecordStatePtr New();
    virtual TRecordStatePtr Open();
    virtual TRecordStatePtr Lock();
    virtual TRecordStatePtr Unlock();
    virtual TRecordStatePtr Save();
    virtual TRecordStatePtr Delete();
    virtual TRecordStatePtr Mask(bool flag);
    virtual TRecordStatePtr Global(bool flag);

    TPartiallyInterfacedObject* GetRecord() const { return record_.get(); }

    // The constructor of the next state, chosen at run time.
    using TStateClass = TRecordStatePtr (*)(ISearchConnectionPtr, TPartialPtr<TPartiallyInterfacedObject>,
                                            std::shared_ptr<IMessageReporter>);
    // A new state of that class for the command's record: the record this
    // state holds when the command yielded it (or none), else the yielded
    // one, and this state's record is freed.
    TRecordStatePtr ChangeState(TStateClass next, TCommandRecord& record);

    // Takes the record back (the manager's destructor frees it after the state).
    TPartialPtr<TPartiallyInterfacedObject> ReleaseRecord();

protected:
    [[noreturn]] static void Unsupported(const char* word);
    // Runs the command (Execute, or BatchExecute with the flags) and changes to
    // next on success; nullptr on failure.
    TRecordStatePtr Run(const IRecordCommandPtr& command, TStateClass next);
    TRecordStatePtr RunBatch(const IRecordCommandPtr& command, TStateClass next, bool flag1, bool flag2);
    // Runs the command and stays in this state whatever it yields; a record
    // it fetched is freed.
    void RunAndStay(const IRecordCommandPtr& command);
    IRecordCommandFactory& Factory() const { return *factory_; }

private:
    ISearchConnectionPtr connection_;
    TPartialPtr<TPartiallyInterfacedObject> record_;
    std::shared_ptr<IRecordCommandFactory> factory_;
    std::shared_ptr<IMessageReporter> messages_;
};

class TRecordStateClosed : public TRecordState {
public:
    using TRecordState::TRecordState;
    TRecordStateKind GetStateKind() const override { return rsClosed; }
    TRecordStatePtr New() override;
    TRecordStatePtr Open() override;
    TRecordStatePtr BatchDelete(bool flag1, bool flag2);
};

class TRecordStateOpen : public TRecordState {
public:
    using TRecordState::TRecordState;
    TRecordStateKind GetStateKind() const override { return rsOpen; }
    TRecordStatePtr Open() override;
    TRecordStatePtr Lock() override;
    TRecordStatePtr Delete() override;
    TRecordStatePtr Mask(bool flag) override;
    TRecordStatePtr BatchDelete(bool flag1, bool flag2);
};

class TRecordStateNew : public TRecordState {
public:
    using TRecordState::TRecordState;
    TRecordStateKind GetStateKind() const override { return rsNew; }
    TRecordStatePtr Save() override;
};

class TRecordStateLocked : public TRecordState {
public:
    using TRecordState::TRecordState;
    TRecordStateKind GetStateKind() const override { return rsLocked; }
    TRecordStatePtr Unlock() override;
    TRecordStatePtr Save() override;
    TRecordStatePtr Delete() override;
    TRecordStatePtr BatchSave(bool flag1);
};

class TRecordManager : public TObject {
public:
    // Starts closed. The manager owns the record from now on.
    TRecordManager(ISearchConnectionPtr connection, TPartialPtr<TPartiallyInterfacedObject> record,
                   std::shared_ptr<IMessageReporter> messages);
    ~TRecordManager() override;
    TRecordManager(const TRecordManager&) = delete;
    TRecordManager& operator=(const TRecordManager&) = delete;

    // Borrowed until the next transition.
    TPartiallyInterfacedObject* GetRecord() const;
    int GetState() const;
    // The current state object (tests tell a kept state from a new one).
    const TRecordState* GetStateObject() const { return state_.get(); }

    void NewRecord();
    void OpenRecord();
    void LockRecord();
    void UnlockRecord();
    void SaveRecord();
    void DeleteRecord();
    void MaskRecord(bool flag);

protected:
    TRecordState& State() const { return *state_; }
    // Makes next current unless it is nullptr.
    void Apply(TRecordStatePtr next);

private:
    TRecordStatePtr state_;
};

// Adds batch save and batch delete for the batch item editor, and turns the
// last-serviceable-copy notification into LastServiceableNotified.
class TBatchItemRecordManager : public TRecordManager {
public:
    TBatchItemRecordManager(ISearchConnectionPtr connection, TPartialPtr<TPartiallyInterfacedObject> record,
                            std::shared_ptr<IMessageReporter> messages);

    void BatchSave();
    void BatchDelete();

    bool NotifyLastServiceable = false;   // in: the batch command's first flag
    bool LastServiceableNotified = false; // out: set when a batch transition was refused so; never reset
    bool LongOverdue = false;             // in: a batch delete's second flag

private:
    template <class F>
    void Guarded(F&& transition);
};

}  // namespace halvex
