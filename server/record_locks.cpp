/*
 * Keeps one map from (kind, id) to the session that holds the record. The methods that read or
 * change the map take the same mutex for their whole body, so a check and the change that follows
 * it are one step. Sessions are told apart by the owner pointer alone; the user name serves only
 * for the texts shown to others.
 */
#include "server/record_locks.h"

#include "utilities/date_time.h"

namespace halvex::server {

bool TRecordLocks::Lock(TKind kind, int64_t id, const void* owner, const std::string& user, std::string& holder)
{
    std::lock_guard lock(mutex_);
    // try_emplace leaves an existing entry as it is, so locking again by the same owner keeps the
    // first user name and time.
    const auto [at, added] = held_.try_emplace({kind, id}, THolder{owner, user, Now()});
    if (added || at->second.Owner == owner) return true;
    holder = at->second.User;
    return false;
}

std::string TRecordLocks::HeldByOther(TKind kind, int64_t id, const void* owner)
{
    std::lock_guard lock(mutex_);
    const auto found = held_.find({kind, id});
    return found == held_.end() || found->second.Owner == owner ? "" : found->second.User;
}

void TRecordLocks::Unlock(TKind kind, int64_t id, const void* owner)
{
    std::lock_guard lock(mutex_);
    const auto found = held_.find({kind, id});
    if (found != held_.end() && found->second.Owner == owner) held_.erase(found);
}

void TRecordLocks::ReleaseAll(const void* owner)
{
    std::lock_guard lock(mutex_);
    // erase returns the next iterator; stepping on from an erased one would be undefined.
    for (auto it = held_.begin(); it != held_.end();)
        it = it->second.Owner == owner ? held_.erase(it) : std::next(it);
}

bool TRecordLocks::IsLocked(TKind kind, int64_t id)
{
    std::lock_guard lock(mutex_);
    return held_.count({kind, id}) != 0;
}

std::string TRecordLocks::LockInfo(TKind kind, int64_t id, const std::string& shown, int recordType)
{
    std::lock_guard lock(mutex_);
    const auto found = held_.find({kind, id});
    // The record may have been released since the refusal; user and time are then empty, but their
    // lines remain.
    const std::string user = found == held_.end() ? std::string() : found->second.User;
    const std::string since = found == held_.end() ? std::string() : FormatDateTime("yyyymmddhhnnss", found->second.Since);
    return shown + "\n" + std::to_string(recordType) + "\n" + user + "\n" + since;
}

std::string TRecordLocks::LockedText(int64_t id, const std::string& holder)
{
    return "record " + std::to_string(id) + " is locked by " + holder;
}

}  // namespace halvex::server
