#pragma once
// The per-user settings store that stands in for the Windows registry under
// HKEY_CURRENT_USER: a tree of keys, each with named values of a registry
// type and raw bytes. It is an SQLite database shared by every program of the
// user (the staff client and the offline program), so writes are transactions
// and a busy store is waited for.
//
// Key and value names compare without regard to case, as the registry does;
// a key keeps the spelling it was created with. A key path is split at '\';
// a path beginning with '\' starts at the root, any other at the current key.
// A value name is taken whole: a '\' inside it never selects a subkey.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/exceptions.h"

namespace halvex {

// A refused registry operation; the text names the key or value.
HALVEX_EXCEPTION(ERegistryException, Exception);

// The registry value types the system uses; the numbers are the registry's own.
enum class TRegDataType : int {
    rdUnknown = 0,       // REG_NONE
    rdString = 1,        // REG_SZ
    rdExpandString = 2,  // REG_EXPAND_SZ
    rdBinary = 3,        // REG_BINARY
    rdInteger = 4,       // REG_DWORD
};

struct TRegValue {
    TRegDataType Type = TRegDataType::rdUnknown;
    std::string Data;  // the raw bytes as stored
};

class TRegistry {
public:
    // The user's store (GetSettingsDatabasePath), or the database file given.
    TRegistry();
    explicit TRegistry(const std::string& databasePath);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // How long an operation waits for another program that holds the store.
    static constexpr int BusyTimeoutMs = 10000;

    const std::string& GetDatabasePath() const { return path_; }
    // False when the database could not be opened: reads find nothing, writes raise.
    bool IsStoreOpen() const;

    // Keys.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    bool HasCurrentKey() const { return hasCurrentKey_; }
    // The current key's path from the root, without a leading '\'.
    const std::string& GetCurrentPath() const { return currentPath_; }
    bool CreateKey(const std::string& key);
    bool KeyExists(const std::string& key);
    // Deletes the key with all its values and subkeys; false when it does not exist.
    bool DeleteKey(const std::string& key);
    // Subkeys of the current key, in the order they were created.
    std::vector<std::string> GetKeyNames();
    bool HasSubKeys();

    // Values of the current key.
    bool ValueExists(const std::string& name);
    // Names in the order the values were first written.
    std::vector<std::string> GetValueNames();
    // Nothing when the value is absent or the store cannot be read. Never writes.
    std::optional<TRegValue> ReadValue(const std::string& name);
    // Stores the value, replacing one of that name whatever its type.
    // Raises ERegistryException ("Failed to set data for 'name'") when refused.
    void WriteValue(const std::string& name, TRegDataType type, std::string_view data);
    bool DeleteValue(const std::string& name);

    // Explicit transactions; nested ones join the outermost.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return transactionDepth_ > 0; }

    class TImpl;

private:
    std::string AbsolutePath(const std::string& key) const;
    // The names the query gives for the current key's id (?1), in its order.
    std::vector<std::string> NamesOfCurrentKey(const char* sql);

    std::string path_;
    std::unique_ptr<TImpl> impl_;
    bool hasCurrentKey_ = false;
    std::string currentPath_;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
};

// One transaction for several writes: committed by Commit, rolled back when
// left without it (an exception on the way).
class TRegistryTransaction {
public:
    explicit TRegistryTransaction(TRegistry& registry);
    ~TRegistryTransaction();
    TRegistryTransaction(const TRegistryTransaction&) = delete;
    TRegistryTransaction& operator=(const TRegistryTransaction&) = delete;
    void Commit();

private:
    TRegistry& registry_;
    bool done_ = false;
};

// Tells cheaply whether the user's store may have changed since the last look,
// so that a reader can keep values between writes instead of opening the store
// at every read. It keeps one connection to the store open and asks SQLite
// whether any other connection (of this program or another) committed since.
class TRegistryChangeWatch {
public:
    TRegistryChangeWatch();
    ~TRegistryChangeWatch();
    TRegistryChangeWatch(const TRegistryChangeWatch&) = delete;
    TRegistryChangeWatch& operator=(const TRegistryChangeWatch&) = delete;

    // True at the first call, after a committed write, when the store's path
    // (GetSettingsDatabasePath) now names another file, and whenever the store
    // cannot be watched; false when nothing was written since the last call.
    bool Changed();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// Upper-cases a name the way the store compares names (Unicode simple case mapping).
std::string FoldRegistryName(std::string_view name);

}  // namespace halvex
