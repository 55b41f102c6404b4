/*
 * Moves one record between the states closed, open, new and locked, and lets each state decide
 * which operations it accepts. The manager owns one state object, which in turn owns the record
 * and holds the command factory obtained from it. An operation builds a command from that factory
 * and runs it; on success the record, or its replacement, passes to a new state that the manager
 * installs. A null result means that the current state stays. The batch manager adds transitions
 * that exist only on certain state classes, so it checks the state kind before casting.
 */
#include "client/protocol/management/record_manager.h"

#include "utilities/logger.h"

namespace halvex {

namespace {

// Gives the construction of every state class the same signature, so a transition can name its
// target as a plain function and build it only after the command has succeeded.
template <class T>
TRecordStatePtr MakeState(ISearchConnectionPtr connection, TPartialPtr<TPartiallyInterfacedObject> record,
                          std::shared_ptr<IMessageReporter> messages)
{
    return std::make_unique<T>(std::move(connection), std::move(record), std::move(messages));
}

constexpr TRecordState::TStateClass kClosed = &MakeState<TRecordStateClosed>;
constexpr TRecordState::TStateClass kOpen = &MakeState<TRecordStateOpen>;
constexpr TRecordState::TStateClass kNew = &MakeState<TRecordStateNew>;
constexpr TRecordState::TStateClass kLocked = &MakeState<TRecordStateLocked>;

}  // namespace

TRecordState::TRecordState(ISearchConnectionPtr connection, TPartialPtr<TPartiallyInterfacedObject> record,
                           std::shared_ptr<IMessageReporter> messages)
{
    HX_ASSERT(record != nullptr, "record manager: construction requires record");
    HX_ASSERT(messages != nullptr, "record manager: construction requires message interface");
    // Fetched while the parameter still holds the record. Moving the pointer into record_ changes
    // the owner, not the object, so the factory stays valid.
    factory_ = record->GetInterface<IRecordCommandFactory>();
    HX_ASSERT(factory_ != nullptr, "record manager: record class does not support IRecordCommandFactory");
    connection_ = std::move(connection);
    record_ = std::move(record);
    messages_ = std::move(messages);
}

TRecordState::~TRecordState()
{
    // The factory reference goes before the record it points into.
    factory_.reset();
}

// Always throws, which is why the default transitions below have no return statement. The
// exception leaves before Apply is reached, so the manager keeps its state.
void TRecordState::Unsupported(const char* word)
{
    throw Exception(std::string("unsupported record state transition - ") + word);
}

TRecordStatePtr TRecordState::New() { Unsupported("new"); }
TRecordStatePtr TRecordState::Open() { Unsupported("open"); }
TRecordStatePtr TRecordState::Lock() { Unsupported("lock"); }
TRecordStatePtr TRecordState::Unlock() { Unsupported("unlock"); }
TRecordStatePtr TRecordState::Save() { Unsupported("save"); }
TRecordStatePtr TRecordState::Delete() { Unsupported("delete"); }
TRecordStatePtr TRecordState::Mask(bool) { Unsupported("mask"); }
TRecordStatePtr TRecordState::Global(bool) { Unsupported("Global"); }

// Passes the record on to the next state. If the command named no record or the current one,
// record_ itself moves, and this state must then be replaced. A different record has to come with
// ownership, or the assertion fails.
TRecordStatePtr TRecordState::ChangeState(TStateClass next, TCommandRecord& record)
{
    if (!record.Record || record.Record == record_.get()) return next(connection_, std::move(record_), messages_);
    HX_ASSERT(record.Owned.get() == record.Record, "record manager: a new record must be handed over");
    // Built before the old record is dropped: if the new record offers no command factory, the
    // constructor throws and this state still holds its own record.
    TRecordStatePtr state = next(connection_, std::move(record.Owned), messages_);
    factory_.reset();
    record_.reset();
    return state;
}

// Drops the factory first, as it points into the record being given away. Afterwards the state can
// only be destroyed.
TPartialPtr<TPartiallyInterfacedObject> TRecordState::ReleaseRecord()
{
    factory_.reset();
    return std::move(record_);
}

TRecordStatePtr TRecordState::Run(const IRecordCommandPtr& command, TStateClass next)
{
    TCommandRecord record;
    // Null tells the manager that the command failed; the reason is already with the reporter, and
    // neither state nor record has changed.
    if (!command->Execute(connection_, *messages_, record)) return nullptr;
    return ChangeState(next, record);
}

TRecordStatePtr TRecordState::RunBatch(const IRecordCommandPtr& command, TStateClass next, bool flag1, bool flag2)
{
    TCommandRecord record;
    if (!command->BatchExecute(connection_, *messages_, record, flag1, flag2)) return nullptr;
    return ChangeState(next, record);
}

// Ignores the command's result, and a record it hands over is destroyed on return. The state keeps
// the record it had.
void TRecordState::RunAndStay(const IRecordCommandPtr& command)
{
    TCommandRecord discarded;
    command->Execute(connection_, *messages_, discarded);
}

// ---------------------------------------------------------------------------

TRecordStatePtr TRecordStateClosed::New() { return Run(Factory().BuildNew(), kNew); }
TRecordStatePtr TRecordStateClosed::Open() { return Run(Factory().BuildOpen(), kOpen); }
TRecordStatePtr TRecordStateClosed::BatchDelete(bool flag1, bool flag2)
{
    return RunBatch(Factory().BuildBatchDelete(), kClosed, flag1, flag2);
}

// Opening an open record runs the command again but changes no state, whether it succeeds or not.
TRecordStatePtr TRecordStateOpen::Open()
{
    RunAndStay(Factory().BuildOpen());
    return nullptr;
}
TRecordStatePtr TRecordStateOpen::Lock() { return Run(Factory().BuildLock(), kLocked); }
TRecordStatePtr TRecordStateOpen::Delete() { return Run(Factory().BuildDelete(), kClosed); }
TRecordStatePtr TRecordStateOpen::Mask(bool flag)
{
    RunAndStay(Factory().BuildMask(flag));
    return nullptr;
}
TRecordStatePtr TRecordStateOpen::BatchDelete(bool flag1, bool flag2)
{
    return RunBatch(Factory().BuildBatchDelete(), kClosed, flag1, flag2);
}

TRecordStatePtr TRecordStateNew::Save() { return Run(Factory().BuildSave(), kOpen); }

TRecordStatePtr TRecordStateLocked::Unlock() { return Run(Factory().BuildUnlock(), kOpen); }
TRecordStatePtr TRecordStateLocked::Save() { return Run(Factory().BuildSave(), kOpen); }
TRecordStatePtr TRecordStateLocked::Delete() { return Run(Factory().BuildDelete(), kClosed); }
TRecordStatePtr TRecordStateLocked::BatchSave(bool flag1)
{
    // A batch save has only one flag to pass, so the second is fixed at false.
    return RunBatch(Factory().BuildBatchSave(), kOpen, flag1, false);
}

// ---------------------------------------------------------------------------

TRecordManager::TRecordManager(ISearchConnectionPtr connection, TPartialPtr<TPartiallyInterfacedObject> record,
                               std::shared_ptr<IMessageReporter> messages)
    : state_(kClosed(std::move(connection), std::move(record), std::move(messages)))
{
}

TRecordManager::~TRecordManager()
{
    // Only logs the lock; no unlock command is run here.
    if (state_->GetStateKind() == rsLocked)
        GetLogger().Log("TRecordManager: a record manager was freed with its record still locked\n");
    // The state first (it drops its factory reference), then the record.
    TPartialPtr<TPartiallyInterfacedObject> record = state_->ReleaseRecord();
    // The local record is destroyed at the end of the function, after the state that used it.
    state_.reset();
}

TPartiallyInterfacedObject* TRecordManager::GetRecord() const { return state_->GetRecord(); }
int TRecordManager::GetState() const { return state_->GetStateKind(); }

// The argument is complete before this runs, so the old state has finished its own transition by
// the time the assignment destroys it.
void TRecordManager::Apply(TRecordStatePtr next)
{
    if (next) state_ = std::move(next);
}

void TRecordManager::NewRecord() { Apply(state_->New()); }
void TRecordManager::OpenRecord() { Apply(state_->Open()); }
void TRecordManager::LockRecord() { Apply(state_->Lock()); }
void TRecordManager::UnlockRecord() { Apply(state_->Unlock()); }
void TRecordManager::SaveRecord() { Apply(state_->Save()); }
void TRecordManager::DeleteRecord() { Apply(state_->Delete()); }
void TRecordManager::MaskRecord(bool flag) { Apply(state_->Mask(flag)); }

// ---------------------------------------------------------------------------

TBatchItemRecordManager::TBatchItemRecordManager(ISearchConnectionPtr connection,
                                                 TPartialPtr<TPartiallyInterfacedObject> record,
                                                 std::shared_ptr<IMessageReporter> messages)
    : TRecordManager(std::move(connection), std::move(record), std::move(messages))
{
}

// Turns the last-serviceable notification into a flag for the caller. When the command throws it,
// Apply is skipped and the state stays as it was; other exceptions pass through.
template <class F>
void TBatchItemRecordManager::Guarded(F&& transition)
{
    try {
        Apply(transition());
    } catch (const ELastServiceableNotification&) {
        LastServiceableNotified = true;
    }
}

void TBatchItemRecordManager::BatchSave()
{
    if (GetState() == rsLocked) {
        // The kind check above justifies the cast. The reference dies once Guarded installs the
        // next state, so nothing may use it afterwards.
        auto& locked = static_cast<TRecordStateLocked&>(State());
        Guarded([&] { return locked.BatchSave(NotifyLastServiceable); });
        return;
    }
    SaveRecord();
}

// Open and closed records have batch transitions that take both flags. Other states, such as
// locked, use the ordinary delete, which takes no flags and does not catch the notification.
void TBatchItemRecordManager::BatchDelete()
{
    switch (GetState()) {
    case rsOpen: {
        auto& open = static_cast<TRecordStateOpen&>(State());
        Guarded([&] { return open.BatchDelete(NotifyLastServiceable, LongOverdue); });
        return;
    }
    case rsClosed: {
        auto& closed = static_cast<TRecordStateClosed&>(State());
        Guarded([&] { return closed.BatchDelete(NotifyLastServiceable, LongOverdue); });
        return;
    }
    default:
        DeleteRecord();
    }
}

}  // namespace halvex
