// The record state machine with a scripted command factory: every state
// against every operation, the records it keeps, frees and hands over, and
// the batch guard of the last serviceable copy.

#include "client/protocol/management/record_manager.h"

#include <gtest/gtest.h>

#include "client/protocol/management/management_test_support.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "utilities/logger.h"

namespace halvex {
namespace {

// What a scripted command does.
enum class TOutcome { Succeed, SucceedWithNewRecord, Fail, Raise, RaiseLastServiceable };

// Addresses of the scripted records alive right now: the constructor inserts, the destructor
// erases. All tests here share the set, so a check for an empty set also needs the earlier tests
// to have freed their records. The pointers are compared and not dereferenced, which lets a test
// ask about a record that is already gone.
std::set<const void*> liveRecords;

// Record and command factory in one object, because a state looks for the factory on the record it
// is given. The script maps a command name to its outcome and the log collects the commands run.
// Both are borrowed and may be null: without a script each command succeeds, without a log nothing
// is noted.
class TScriptedRecord : public TPartiallyInterfacedObject, public IRecordCommandFactory {
public:
    explicit TScriptedRecord(std::map<std::string, TOutcome>* script = nullptr, std::vector<std::string>* log = nullptr)
        : script_(script), log_(log)
    {
        liveRecords.insert(this);
    }
    ~TScriptedRecord() override { liveRecords.erase(this); }

    IRecordCommandPtr BuildDelete() override { return Make("delete"); }
    // The flag becomes part of the name, so the log shows which masking was asked for and a script
    // can treat the two differently.
    IRecordCommandPtr BuildMask(bool flag) override { return Make(flag ? "mask on" : "mask off"); }
    IRecordCommandPtr BuildLock() override { return Make("lock"); }
    IRecordCommandPtr BuildNew() override { return Make("new"); }
    IRecordCommandPtr BuildOpen() override { return Make("open"); }
    IRecordCommandPtr BuildSave() override { return Make("save"); }
    IRecordCommandPtr BuildUnlock() override { return Make("unlock"); }
    IRecordCommandPtr BuildBatchSave() override { return Make("batch save"); }
    IRecordCommandPtr BuildBatchDelete() override { return Make("batch delete"); }

private:
    // Points back to the record that built it without owning it, so it has to run before that
    // record is freed.
    class TCommand : public TObject, public IRecordCommand {
    public:
        TCommand(TScriptedRecord* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
        bool Execute(const ISearchConnectionPtr&, IMessageReporter& reporter, TCommandRecord& record) override
        {
            return Run(reporter, record, "");
        }
        bool BatchExecute(const ISearchConnectionPtr&, IMessageReporter& reporter, TCommandRecord& record, bool flag1,
                          bool flag2) override
        {
            // The flags go to the log only, as a blank and two digits: true and false after a
            // batch save give "batch save 10". The script is still searched by the bare name.
            return Run(reporter, record, std::string(" ") + (flag1 ? "1" : "0") + (flag2 ? "1" : "0"));
        }

    private:
        bool Run(IMessageReporter& reporter, TCommandRecord& record, const std::string& flags)
        {
            // Logged before the outcome is chosen, so a command that fails or raises leaves its
            // line too.
            if (owner_->log_) owner_->log_->push_back(name_ + flags);
            TOutcome outcome = TOutcome::Succeed;
            if (owner_->script_)
                if (const auto found = owner_->script_->find(name_); found != owner_->script_->end())
                    outcome = found->second;
            switch (outcome) {
            case TOutcome::Succeed:
                // Yields the record the state already holds and leaves Owned alone, so ChangeState
                // keeps that record instead of freeing it.
                record.Record = owner_;
                return true;
            case TOutcome::SucceedWithNewRecord: {
                // The new record gets the same script and log, so commands built after the
                // hand-over still follow the test's script. Its address is taken before the move
                // gives the ownership away.
                auto fresh = MakePartial<TScriptedRecord>(owner_->script_, owner_->log_);
                record.Record = fresh.get();
                record.Owned = std::move(fresh);
                return true;
            }
            case TOutcome::Fail:
                reporter.AddMessage(name_ + " refused");
                return false;
            case TOutcome::Raise:
                throw Exception(name_ + " raised");
            case TOutcome::RaiseLastServiceable:
                throw ELastServiceableNotification("");
            }
            // Each listed outcome has returned or thrown by now; this covers a value outside the
            // enumeration.
            return false;
        }
        TScriptedRecord* owner_;
        std::string name_;
    };

    IRecordCommandPtr Make(const std::string& name) { return std::make_shared<TCommand>(this, name); }

    std::map<std::string, TOutcome>* script_;
    std::vector<std::string>* log_;
};

using TLines = test::TMessageLines;

// The values show up as numbers in the trace of the table test: "3 op 4 outcome 2" is a save of a
// locked record whose command fails.
enum TOperation { opNew, opOpen, opLock, opUnlock, opSave, opDelete, opMask, opBatchSave, opBatchDelete };

// Takes the batch manager because BatchSave and BatchDelete are declared there and not in
// TRecordManager.
void Perform(TBatchItemRecordManager& manager, TOperation operation)
{
    switch (operation) {
    case opNew: manager.NewRecord(); break;
    case opOpen: manager.OpenRecord(); break;
    case opLock: manager.LockRecord(); break;
    case opUnlock: manager.UnlockRecord(); break;
    case opSave: manager.SaveRecord(); break;
    case opDelete: manager.DeleteRecord(); break;
    case opMask: manager.MaskRecord(true); break;
    case opBatchSave: manager.BatchSave(); break;
    case opBatchDelete: manager.BatchDelete(); break;
    }
}

// A manager brought into a state by successful transitions.
struct TFixture {
    // Script and log are declared before the manager. Members are destroyed in reverse order, so
    // both outlive the records that point to them.
    std::map<std::string, TOutcome> script;
    std::vector<std::string> log;
    std::shared_ptr<TLines> messages = std::make_shared<TLines>();
    // Serves as an address to compare with; it dangles once a command has handed over another
    // record.
    TScriptedRecord* original = nullptr;
    std::unique_ptr<TBatchItemRecordManager> manager;

    // The script is still empty, so the transitions on the way succeed. Locked is reached through
    // open, since a closed record cannot be locked.
    explicit TFixture(int state)
    {
        auto record = MakePartial<TScriptedRecord>(&script, &log);
        original = record.get();
        manager = std::make_unique<TBatchItemRecordManager>(nullptr, std::move(record), messages);
        if (state == rsOpen || state == rsLocked) manager->OpenRecord();
        if (state == rsLocked) manager->LockRecord();
        if (state == rsNew) manager->NewRecord();
        // A non-fatal check: the fatal ones of GoogleTest return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(manager->GetState(), state);
        // Forgets the preparing commands, so the test finds only its own in the log.
        log.clear();
    }
    ~TFixture()
    {
        // Unlocked first, as callers do.
        if (manager && manager->GetState() == rsLocked) {
            // The test may have scripted the unlock to fail or raise, and an exception leaving a
            // destructor would end the program.
            script.clear();
            manager->UnlockRecord();
        }
    }
};

// Four states by nine operations give 36 rows. Each runs with three outcomes on a fixture of its
// own, 108 runs in all, so no run inherits a state from another.
TEST(RecordManager, EveryStateAgainstEveryOperation)
{
    // expected word: "" when the transition is supported.
    struct TCase {
        int State;
        TOperation Operation;
        std::string Command;  // the command the factory was asked for; "" none
        int OnSuccess;        // the state after a successful command
        bool NewObject;       // a new state object on success
        const char* Refusal;  // the raised word of an unsupported transition
    };
    // In the new state a batch save falls back to the plain save, and in the locked state a batch
    // delete to the plain delete, so their commands carry no flags. A batch delete of a closed
    // record ends closed again but in a new state object, while open and mask keep the object of
    // an open record.
    const TCase cases[] = {
        {rsClosed, opNew, "new", rsNew, true, ""},
        {rsClosed, opOpen, "open", rsOpen, true, ""},
        {rsClosed, opLock, "", rsClosed, false, "lock"},
        {rsClosed, opUnlock, "", rsClosed, false, "unlock"},
        {rsClosed, opSave, "", rsClosed, false, "save"},
        {rsClosed, opDelete, "", rsClosed, false, "delete"},
        {rsClosed, opMask, "", rsClosed, false, "mask"},
        {rsClosed, opBatchSave, "", rsClosed, false, "save"},
        {rsClosed, opBatchDelete, "batch delete 00", rsClosed, true, ""},
        {rsOpen, opNew, "", rsOpen, false, "new"},
        {rsOpen, opOpen, "open", rsOpen, false, ""},
        {rsOpen, opLock, "lock", rsLocked, true, ""},
        {rsOpen, opUnlock, "", rsOpen, false, "unlock"},
        {rsOpen, opSave, "", rsOpen, false, "save"},
        {rsOpen, opDelete, "delete", rsClosed, true, ""},
        {rsOpen, opMask, "mask on", rsOpen, false, ""},
        {rsOpen, opBatchSave, "", rsOpen, false, "save"},
        {rsOpen, opBatchDelete, "batch delete 00", rsClosed, true, ""},
        {rsNew, opNew, "", rsNew, false, "new"},
        {rsNew, opOpen, "", rsNew, false, "open"},
        {rsNew, opLock, "", rsNew, false, "lock"},
        {rsNew, opUnlock, "", rsNew, false, "unlock"},
        {rsNew, opSave, "save", rsOpen, true, ""},
        {rsNew, opDelete, "", rsNew, false, "delete"},
        {rsNew, opMask, "", rsNew, false, "mask"},
        {rsNew, opBatchSave, "save", rsOpen, true, ""},
        {rsNew, opBatchDelete, "", rsNew, false, "delete"},
        {rsLocked, opNew, "", rsLocked, false, "new"},
        {rsLocked, opOpen, "", rsLocked, false, "open"},
        {rsLocked, opLock, "", rsLocked, false, "lock"},
        {rsLocked, opUnlock, "unlock", rsOpen, true, ""},
        {rsLocked, opSave, "save", rsOpen, true, ""},
        {rsLocked, opDelete, "delete", rsClosed, true, ""},
        {rsLocked, opMask, "", rsLocked, false, "mask"},
        {rsLocked, opBatchSave, "batch save 00", rsOpen, true, ""},
        {rsLocked, opBatchDelete, "delete", rsClosed, true, ""},
    };
    for (const TCase& c : cases) {
        for (const TOutcome outcome : {TOutcome::Succeed, TOutcome::Fail, TOutcome::Raise}) {
            SCOPED_TRACE(std::to_string(c.State) + " op " + std::to_string(c.Operation) + " outcome " +
                         std::to_string(static_cast<int>(outcome)));
            TFixture f(c.State);
            // Script keys have no flags: "batch save 00" is cut at " 0" to "batch save". For
            // "lock" find gives npos and substr keeps the whole name.
            if (!c.Command.empty()) f.script[c.Command.substr(0, c.Command.find(" 0"))] = outcome;
            const TRecordState* before = f.manager->GetStateObject();
            std::string raised;
            try {
                Perform(*f.manager, c.Operation);
            } catch (const Exception& e) {
                raised = e.what();
            }
            if (*c.Refusal) {
                EXPECT_EQ(raised, std::string("unsupported record state transition - ") + c.Refusal);
                // Commands log when they run, so an empty log shows that the refused transition
                // ran none.
                EXPECT_TRUE(f.log.empty());
            } else {
                EXPECT_EQ(f.log, std::vector<std::string>{c.Command});
                if (outcome == TOutcome::Raise) EXPECT_EQ(raised, c.Command.substr(0, c.Command.find(" 0")) + " raised");
                else EXPECT_EQ(raised, "");
                // The one message is the command's own; the state machine adds none when a command
                // fails.
                if (outcome == TOutcome::Fail) { EXPECT_EQ(f.messages->Lines.size(), 1u); }
            }
            // A refusal, a failure and an exception must all leave the state and its object as
            // they were.
            const bool changed = !*c.Refusal && outcome == TOutcome::Succeed;
            EXPECT_EQ(f.manager->GetState(), changed ? c.OnSuccess : c.State);
            EXPECT_EQ(f.manager->GetStateObject() != before, changed && c.NewObject);
            // Holds for successful rows too, because Succeed yields the held record itself.
            EXPECT_EQ(f.manager->GetRecord(), f.original);
        }
    }
}

TEST(RecordManager, ANewManagerIsClosedWithItsRecordAndFreesIt)
{
    {
        auto record = MakePartial<TScriptedRecord>();
        TScriptedRecord* given = record.get();
        TRecordManager manager(nullptr, std::move(record), std::make_shared<TLines>());
        EXPECT_EQ(manager.GetState(), rsClosed);
        EXPECT_EQ(manager.GetRecord(), given);
        EXPECT_EQ(liveRecords.count(given), 1u);
    }
    EXPECT_TRUE(liveRecords.empty());
}

TEST(RecordManager, ARecordACommandYieldsReplacesTheHeldOneAndADiscardedOneIsFreed)
{
    {
        TFixture f(rsClosed);
        // Stays in force for the second open below, which therefore fetches one more record.
        f.script["open"] = TOutcome::SucceedWithNewRecord;
        f.manager->OpenRecord();
        ASSERT_EQ(f.manager->GetState(), rsOpen);
        // The original is freed by now and only its address is used. The new record was made while
        // the old one still lived, so the two addresses must differ.
        EXPECT_NE(f.manager->GetRecord(), f.original);
        EXPECT_EQ(liveRecords.count(f.original), 0u);  // freed at the change
        EXPECT_EQ(liveRecords.size(), 1u);

        // Open again in state 1: the fetched record is thrown away, the held one kept.
        const auto* held = f.manager->GetRecord();
        const TRecordState* state = f.manager->GetStateObject();
        f.manager->OpenRecord();
        EXPECT_EQ(f.manager->GetRecord(), held);
        EXPECT_EQ(f.manager->GetStateObject(), state);
        EXPECT_EQ(liveRecords.size(), 1u);

        // A save handing a new record back frees the locked one.
        f.script["lock"] = TOutcome::Succeed;
        f.script["save"] = TOutcome::SucceedWithNewRecord;
        f.manager->LockRecord();
        f.manager->SaveRecord();
        EXPECT_EQ(f.manager->GetState(), rsOpen);
        EXPECT_NE(f.manager->GetRecord(), held);
        EXPECT_EQ(liveRecords.size(), 1u);
    }
    EXPECT_TRUE(liveRecords.empty());
}

TEST(RecordManager, ConstructionChecksAreAssertions)
{
    // A record without the factory interface, to reach the third check.
    class TPlain : public TPartiallyInterfacedObject {};
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { TRecordManager(nullptr, nullptr, std::make_shared<TLines>()); },
         "record manager: construction requires record"},
        {[] { TRecordManager(nullptr, MakePartial<TScriptedRecord>(), nullptr); },
         "record manager: construction requires message interface"},
        {[] { TRecordManager(nullptr, MakePartial<TPlain>(), std::make_shared<TLines>()); },
         "record manager: record class does not support IRecordCommandFactory"},
    };
    for (const auto& [make, text] : cases) {
        try {
            make();
            ADD_FAILURE() << text;
        } catch (const EAssertionFailed& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    }
    // In the second case a record had been passed in before the constructor threw; it must be
    // freed all the same.
    EXPECT_TRUE(liveRecords.empty());
}

// No state class overrides Global, so the refusal comes from TRecordState. The states are built
// directly because the manager has no call for it.
TEST(RecordManager, GlobalIsSupportedByNoState)
{
    auto messages = std::make_shared<TLines>();
    TRecordStateOpen open(nullptr, MakePartial<TScriptedRecord>(), messages);
    TRecordStateLocked locked(nullptr, MakePartial<TScriptedRecord>(), messages);
    for (TRecordState* state : {static_cast<TRecordState*>(&open), static_cast<TRecordState*>(&locked)}) {
        try {
            state->Global(true);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "unsupported record state transition - Global");
        }
    }
}

TEST(RecordManager, TheBatchGuardKeepsTheStateAndRaisesTheFlag)
{
    struct TCase {
        int State;
        TOperation Operation;
        const char* Command;
        const char* Sent;  // the flags the command got
    };
    // The first digit is NotifyLastServiceable, the second LongOverdue. BatchSave of the locked
    // state takes one flag, so its second digit stays 0 although LongOverdue is set.
    const TCase cases[] = {
        {rsLocked, opBatchSave, "batch save", "batch save 10"},
        {rsOpen, opBatchDelete, "batch delete", "batch delete 11"},
        {rsClosed, opBatchDelete, "batch delete", "batch delete 11"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        TFixture f(c.State);
        f.manager->NotifyLastServiceable = true;
        f.manager->LongOverdue = true;
        f.script[c.Command] = TOutcome::RaiseLastServiceable;
        const TRecordState* before = f.manager->GetStateObject();
        // Not wrapped in a try: if the manager let the notification through, the test would fail
        // here.
        Perform(*f.manager, c.Operation);
        EXPECT_EQ(f.log, std::vector<std::string>{c.Sent});
        EXPECT_EQ(f.manager->GetState(), c.State);
        EXPECT_EQ(f.manager->GetStateObject(), before);
        EXPECT_TRUE(f.manager->LastServiceableNotified);
        // Not reset by a later transition that goes through.
        f.script.clear();
        Perform(*f.manager, c.Operation);
        EXPECT_TRUE(f.manager->LastServiceableNotified);
    }
    // Only the batch operations catch it.
    TFixture plain(rsLocked);
    plain.script["save"] = TOutcome::RaiseLastServiceable;
    // The plain save passes the exception on. The record stays locked, so the fixture's destructor
    // empties the script and unlocks it.
    EXPECT_THROW(plain.manager->SaveRecord(), ELastServiceableNotification);
    EXPECT_FALSE(plain.manager->LastServiceableNotified);
    EXPECT_EQ(plain.manager->GetState(), rsLocked);
}

TEST(RecordManager, AManagerLetGoWhileLockedLogsAWarning)
{
    auto logger = std::make_shared<TMemoryLogger>();
    SetLogger(logger);
    {
        TFixture f(rsLocked);
        // Leaves the pointer null, so the fixture's destructor skips its unlock and the manager
        // really goes while locked.
        f.manager.reset();
    }
    // Takes the logger out of global use before the checks; the local pointer keeps its text
    // readable.
    SetLogger(nullptr);
    EXPECT_NE(logger->GetText().find("still locked"), std::string::npos);
    EXPECT_TRUE(liveRecords.empty());
}

}  // namespace
}  // namespace halvex
