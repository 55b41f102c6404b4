/*
 * Keeps the names as one upper-cased list, so lookups, additions and removals ignore the case of a
 * to z, and deletes the manager itself once it is both released and empty.
 */
#include "client/protocol/result_set_manager.h"

#include <algorithm>

namespace halvex {

namespace {

std::string Upper(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

TResultSetManager* TResultSetManager::Create()
{
    return new TResultSetManager();
}

bool TResultSetManager::IsInUse(const std::string& name) const
{
    return std::find(names_.begin(), names_.end(), Upper(name)) != names_.end();
}

void TResultSetManager::AddName(const std::string& name)
{
    // Duplicates are not refused: a name added twice needs two removals.
    names_.push_back(Upper(name));
}

void TResultSetManager::RemoveName(const std::string& name)
{
    const auto it = std::find(names_.begin(), names_.end(), Upper(name));
    if (it != names_.end()) names_.erase(it);
    if (releasePending_ && names_.empty()) delete this;
}

std::string TResultSetManager::GetUniqueName(const std::string& base) const
{
    if (!IsInUse(base)) return base;
    // With "SET" and "SET1" in use, the base "Set" gives "Set2"; the base keeps its own case.
    for (long long n = 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!IsInUse(candidate)) return candidate;
    }
}

void TResultSetManager::Release()
{
    if (names_.empty())
        delete this;
    else
        releasePending_ = true;
}

}  // namespace halvex
