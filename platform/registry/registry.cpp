/*
 * Keeps a registry of keys and values in an SQLite file. TRegistry turns a key name into a path,
 * and its operations walk that path from the root row through ResolveKey to an id, then run their
 * own statement on it. They do so inside TImpl's Read or Write, which open a transaction unless
 * the caller already holds one. The current key is remembered as a path and not as an id, so it is
 * looked up anew each time. TRegistryChangeWatch has a connection of its own and notices commits
 * made through others.
 */
#include "platform/registry/registry.h"

#include <locale.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <wctype.h>

#include <cerrno>
#include <functional>
#include <unordered_map>

#include "platform/registry/user_folders.h"

namespace halvex {

namespace {

// The root key has this id; every other key has a parent.
constexpr sqlite3_int64 RootKeyId = 1;
constexpr int SchemaVersion = 1;
// The registry's limit on one key name.
constexpr std::size_t MaxKeyNameLength = 255;

// Runs inside the transaction of EnsureSchema, so tables and version number appear together. IF
// NOT EXISTS and OR IGNORE let a second program that lost the race repeat it without effect. The
// root row needs its fixed id for this: a unique index treats NULL parents as different, so only
// the primary key stops a second root.
const char* const SchemaSql =
    "CREATE TABLE IF NOT EXISTS reg_keys ("
    "  id INTEGER PRIMARY KEY,"
    "  parent_id INTEGER REFERENCES reg_keys(id),"
    "  name TEXT NOT NULL,"
    "  name_fold TEXT NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS reg_keys_by_name ON reg_keys(parent_id, name_fold);"
    "INSERT OR IGNORE INTO reg_keys(id, parent_id, name, name_fold) VALUES (1, NULL, '', '');"
    "CREATE TABLE IF NOT EXISTS reg_values ("
    "  key_id INTEGER NOT NULL REFERENCES reg_keys(id),"
    "  name TEXT NOT NULL,"
    "  name_fold TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE (key_id, name_fold));"
    "PRAGMA user_version = 1;";

// The C library's Unicode case tables, independent of the user's locale.
locale_t CaseLocale() {
    // Made once and kept for the whole run. If the locale is not available the result is null, and
    // FoldRegistryName then folds ASCII letters only.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : static_cast<locale_t>(nullptr);
    }();
    return loc;
}

// U+20AC takes the third branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give the bytes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Empty parts are dropped, so "\A\\B\" and "A\B" both give A and B, and a path of nothing but
// backslashes gives no parts, which means the root.
std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

std::string JoinKeyPath(const std::vector<std::string>& parts) {
    std::string path;
    for (const auto& p : parts) {
        if (!path.empty()) path += '\\';
        path += p;
    }
    return path;
}

// For "/a/b/c.db" this makes /a and /a/b; the search starts at 1 to pass over the leading slash,
// and the file name itself is left alone. A failure ends the loop quietly and is left for the
// opening of the database to report.
void MakeFolders(const std::string& filePath) {
    std::string::size_type pos = 1;
    while ((pos = filePath.find('/', pos)) != std::string::npos) {
        std::string folder = filePath.substr(0, pos);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
        ++pos;
    }
}

}  // namespace

// Gives the form in which names are compared and stored in the name_fold columns, so a change to
// the folding could make existing rows unfindable. Example: the bytes C3 A9 decode to 0xE9, whose
// upper case 0xC9 is written as C3 89. Each character maps to a single one, never to several.
std::string FoldRegistryName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    locale_t loc = CaseLocale();
    std::size_t i = 0;
    while (i < name.size()) {
        auto b = static_cast<unsigned char>(name[i]);
        char32_t c = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            c = b, len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, len = 4;
        }
        bool valid = len > 0 && i + len <= name.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            auto cb = static_cast<unsigned char>(name[i + k]);
            if ((cb & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!valid) {
            // Bytes that are not UTF-8 compare as they stand.
            out += name[i];
            ++i;
            continue;
        }
        char32_t upper = c;
        if (c < 0x80) {
            if (c >= 'a' && c <= 'z') upper = c - 'a' + 'A';
        } else if (loc) {
            upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
        }
        AppendUtf8(out, upper);
        i += len;
    }
    return out;
}

// The SQLite connection with its prepared statements.
class TRegistry::TImpl {
public:
    explicit TImpl(const std::string& path) {
        MakeFolders(path);
        // With SQLITE_OPEN_NOMUTEX SQLite does not serialize calls, so one connection must not be
        // used by two threads at the same time.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                                     SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            Close();
            return;
        }
        chmod(path.c_str(), 0600);
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        // SQLite keeps this setting per connection, so it has to be made at each open.
        sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        // With write-ahead logging a commit need not wait for the disk: a
        // crash of the program loses nothing, a power cut at most the last
        // writes (as the system's registry flushes lazily), and a run that
        // writes its counters for every record no longer waits a disk sync
        // for each.
        sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        if (!EnsureSchema()) Close();
    }
    ~TImpl() { Close(); }

    bool IsOpen() const { return db_ != nullptr; }

    // A statement reset and ready to bind.
    sqlite3_stmt* Statement(const char* sql) {
        // Statements are cached by the address of the text, not its content, so sql must be a
        // literal or another string that outlives this object. The object owns the statement, and
        // asking for the same one again resets it: finish one use before starting the next.
        auto it = statements_.find(sql);
        if (it != statements_.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK)
            return nullptr;
        statements_.emplace(sql, stmt);
        return stmt;
    }

    // SQLite's count of the commits of other connections seen by this one.
    std::optional<sqlite3_int64> DataVersion() {
        sqlite3_stmt* stmt = db_ ? Statement("PRAGMA data_version") : nullptr;
        if (!stmt) return std::nullopt;
        std::optional<sqlite3_int64> version;
        if (sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
        return version;
    }

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The id of the key at path, creating missing keys when asked.
    std::optional<sqlite3_int64> ResolveKey(const std::vector<std::string>& parts, bool create) {
        // Starts at the root, so an empty path gives RootKeyId. Expects to run inside Read or
        // Write: several statements have to see the same store, and keys made before a failure are
        // undone only by the rollback.
        sqlite3_int64 id = RootKeyId;
        for (const auto& part : parts) {
            std::string fold = FoldRegistryName(part);
            sqlite3_stmt* find =
                Statement("SELECT id FROM reg_keys WHERE parent_id = ?1 AND name_fold = ?2");
            if (!find) return std::nullopt;
            sqlite3_bind_int64(find, 1, id);
            sqlite3_bind_text(find, 2, fold.data(), static_cast<int>(fold.size()), SQLITE_TRANSIENT);
            int rc = sqlite3_step(find);
            if (rc == SQLITE_ROW) {
                id = sqlite3_column_int64(find, 0);
                // Reset at once, since a statement left on its row would keep the read open beyond
                // the COMMIT.
                sqlite3_reset(find);
                continue;
            }
            sqlite3_reset(find);
            // Only SQLITE_DONE means that the key is missing; any other result is an error and
            // must not lead to an insert. The limit counts bytes and applies only to keys about to
            // be made.
            if (rc != SQLITE_DONE || !create || part.size() > MaxKeyNameLength) return std::nullopt;
            sqlite3_stmt* insert =
                Statement("INSERT INTO reg_keys(parent_id, name, name_fold) VALUES (?1, ?2, ?3)");
            if (!insert) return std::nullopt;
            sqlite3_bind_int64(insert, 1, id);
            sqlite3_bind_text(insert, 2, part.data(), static_cast<int>(part.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, fold.data(), static_cast<int>(fold.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            if (rc != SQLITE_DONE) return std::nullopt;
            id = sqlite3_last_insert_rowid(db_);
        }
        return id;
    }

    // Runs body in a write transaction unless one is open; false when anything failed.
    bool Write(bool inTransaction, const std::function<bool()>& body) {
        if (!db_) return false;
        if (inTransaction) return body();
        // IMMEDIATE takes the write lock at the start, where the busy timeout can wait for it; a
        // transaction that began by reading could be refused when it later tried to write.
        if (!Exec("BEGIN IMMEDIATE")) return false;
        bool ok = body();
        if (ok && Exec("COMMIT")) return true;
        Exec("ROLLBACK");
        return false;
    }

    // Runs body on one snapshot of the store; false when the store cannot be read.
    bool Read(bool inTransaction, const std::function<bool()>& body) {
        if (!db_) return false;
        if (inTransaction) return body();
        if (!Exec("BEGIN")) return false;
        bool ok = body();
        Exec("COMMIT");
        return ok;
    }

private:
    bool EnsureSchema() {
        if (UserVersion() == SchemaVersion) return true;
        // Write-ahead logging lets readers go on while the other program writes.
        sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        // Has to come after the journal mode, which SQLite does not switch to WAL within a
        // transaction.
        if (!Exec("BEGIN IMMEDIATE")) return false;
        if (!Exec(SchemaSql)) {
            Exec("ROLLBACK");
            return false;
        }
        return Exec("COMMIT");
    }

    int UserVersion() {
        sqlite3_stmt* stmt = Statement("PRAGMA user_version");
        if (!stmt) return -1;
        int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_reset(stmt);
        return version;
    }

    // Statements are finalized before the connection they belong to. Clearing both members makes a
    // second call do nothing, as when the destructor follows a failed open.
    void Close() {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        statements_.clear();
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    // Null when the store could not be opened. Read, Write and DataVersion test for that; Exec and
    // Statement leave it to their caller.
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the result of
// FoldRegistryName may be passed.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Collects column 0 of every row as text; false on an error.
bool CollectNames(sqlite3_stmt* stmt, std::vector<std::string>& names) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        names.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

TRegistry::TRegistry() : TRegistry(GetSettingsDatabasePath()) {}

TRegistry::TRegistry(const std::string& databasePath)
    : path_(databasePath), impl_(std::make_unique<TImpl>(databasePath)) {}

TRegistry::~TRegistry() {
    // A transaction left open by a caller is not committed behind its back.
    if (transactionDepth_ > 0 && impl_->IsOpen()) impl_->Exec("ROLLBACK");
}

bool TRegistry::IsStoreOpen() const { return impl_->IsOpen(); }

// With the current key "A\B", "C" gives "A\B\C" while "\C" starts at the root. An empty key gives
// "A\B\", which splits back into the current key itself.
std::string TRegistry::AbsolutePath(const std::string& key) const {
    if (!key.empty() && key.front() == '\\') return key;
    if (!hasCurrentKey_ || currentPath_.empty()) return key;
    return currentPath_ + '\\' + key;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    auto parts = SplitKeyPath(AbsolutePath(key));
    // Only a missing key costs a write transaction.
    bool found = impl_->Read(InTransaction(), [&] { return impl_->ResolveKey(parts, false).has_value(); });
    if (!found && canCreate)
        found = impl_->Write(InTransaction(), [&] { return impl_->ResolveKey(parts, true).has_value(); });
    if (!found) return false;
    // Set only after success, so a failed call leaves the earlier key open. The flag is separate
    // because the root has an empty path too.
    hasCurrentKey_ = true;
    currentPath_ = JoinKeyPath(parts);
    return true;
}

void TRegistry::CloseKey() {
    hasCurrentKey_ = false;
    currentPath_.clear();
}

bool TRegistry::CreateKey(const std::string& key) {
    auto parts = SplitKeyPath(AbsolutePath(key));
    if (impl_->Read(InTransaction(), [&] { return impl_->ResolveKey(parts, false).has_value(); })) return true;
    return impl_->Write(InTransaction(), [&] { return impl_->ResolveKey(parts, true).has_value(); });
}

bool TRegistry::KeyExists(const std::string& key) {
    auto parts = SplitKeyPath(AbsolutePath(key));
    return impl_->Read(InTransaction(), [&] { return impl_->ResolveKey(parts, false).has_value(); });
}

bool TRegistry::DeleteKey(const std::string& key) {
    auto parts = SplitKeyPath(AbsolutePath(key));
    if (parts.empty()) return false;  // the root stays
    // Both statements gather the key and all its descendants by following parent_id down from ?1.
    // Values go first because they refer to the keys. The keys can go in one statement in any
    // order, as SQLite checks immediate foreign keys at the statement's end.
    return impl_->Write(InTransaction(), [&] {
        auto id = impl_->ResolveKey(parts, false);
        if (!id) return false;
        static const char* const DeleteValues =
            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
            "SELECT k.id FROM reg_keys k JOIN tree ON k.parent_id = tree.id) "
            "DELETE FROM reg_values WHERE key_id IN tree";
        static const char* const DeleteKeys =
            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
            "SELECT k.id FROM reg_keys k JOIN tree ON k.parent_id = tree.id) "
            "DELETE FROM reg_keys WHERE id IN tree";
        for (const char* sql : {DeleteValues, DeleteKeys}) {
            sqlite3_stmt* stmt = impl_->Statement(sql);
            if (!stmt) return false;
            sqlite3_bind_int64(stmt, 1, *id);
            int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) return false;
        }
        return true;
    });
}

// Without a current key, or if it has since been deleted, the list is empty; a failed read gives
// no sign of its own. sql has one parameter, the key's id, and must be a literal for the cache in
// Statement.
std::vector<std::string> TRegistry::NamesOfCurrentKey(const char* sql) {
    std::vector<std::string> names;
    if (!hasCurrentKey_) return names;
    auto parts = SplitKeyPath(currentPath_);
    impl_->Read(InTransaction(), [&] {
        auto id = impl_->ResolveKey(parts, false);
        if (!id) return false;
        sqlite3_stmt* stmt = impl_->Statement(sql);
        if (!stmt) return false;
        sqlite3_bind_int64(stmt, 1, *id);
        return CollectNames(stmt, names);
    });
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames() {
    return NamesOfCurrentKey("SELECT name FROM reg_keys WHERE parent_id = ?1 ORDER BY id");
}

bool TRegistry::HasSubKeys() { return !GetKeyNames().empty(); }

bool TRegistry::ValueExists(const std::string& name) { return ReadValue(name).has_value(); }

std::vector<std::string> TRegistry::GetValueNames() {
    return NamesOfCurrentKey("SELECT name FROM reg_values WHERE key_id = ?1 ORDER BY rowid");
}

std::optional<TRegValue> TRegistry::ReadValue(const std::string& name) {
    if (!hasCurrentKey_) return std::nullopt;
    auto parts = SplitKeyPath(currentPath_);
    std::optional<TRegValue> result;
    impl_->Read(InTransaction(), [&] {
        auto id = impl_->ResolveKey(parts, false);
        if (!id) return false;
        sqlite3_stmt* stmt =
            impl_->Statement("SELECT type, data FROM reg_values WHERE key_id = ?1 AND name_fold = ?2");
        if (!stmt) return false;
        sqlite3_bind_int64(stmt, 1, *id);
        BindText(stmt, 2, FoldRegistryName(name));
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            TRegValue value;
            value.Type = static_cast<TRegDataType>(sqlite3_column_int(stmt, 0));
            auto bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
            // SQLite gives a null pointer for an empty blob, which must become empty data and not
            // a null passed to assign.
            value.Data.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
            result = std::move(value);
        }
        sqlite3_reset(stmt);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    });
    return result;
}

// The key must still exist, since ResolveKey is not asked to create it. On a conflict only type
// and data change: after "Size", writing "SIZE" updates that row and keeps the first spelling and
// its place in GetValueNames.
void TRegistry::WriteValue(const std::string& name, TRegDataType type, std::string_view data) {
    bool ok = hasCurrentKey_ && impl_->Write(InTransaction(), [&] {
        auto id = impl_->ResolveKey(SplitKeyPath(currentPath_), false);
        if (!id) return false;
        sqlite3_stmt* stmt = impl_->Statement(
            "INSERT INTO reg_values(key_id, name, name_fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(key_id, name_fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        if (!stmt) return false;
        sqlite3_bind_int64(stmt, 1, *id);
        BindText(stmt, 2, name);
        BindText(stmt, 3, FoldRegistryName(name));
        sqlite3_bind_int(stmt, 4, static_cast<int>(type));
        sqlite3_bind_blob(stmt, 5, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    });
    if (!ok) {
        // Marks an enclosing transaction so that its commit fails even if a caller swallows the
        // exception.
        if (InTransaction()) rollbackOnly_ = true;
        throw ERegistryException("Failed to set data for '" + name + "'");
    }
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (!hasCurrentKey_) return false;
    return impl_->Write(InTransaction(), [&] {
        auto id = impl_->ResolveKey(SplitKeyPath(currentPath_), false);
        if (!id) return false;
        sqlite3_stmt* stmt = impl_->Statement("DELETE FROM reg_values WHERE key_id = ?1 AND name_fold = ?2");
        if (!stmt) return false;
        sqlite3_bind_int64(stmt, 1, *id);
        BindText(stmt, 2, FoldRegistryName(name));
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        // Deleting nothing counts as false, and outside a transaction Write then rolls back an
        // empty change. sqlite3_changes still refers to this DELETE, as a reset does not alter it.
        return rc == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(stmt)) > 0;
    });
}

void TRegistry::BeginTransaction() {
    // SQLite has one transaction per connection, so only the outermost call starts it and inner
    // ones just count. If BEGIN fails the depth stays 0 and no rollback is owed.
    if (transactionDepth_ == 0) {
        if (!impl_->IsOpen() || !impl_->Exec("BEGIN IMMEDIATE"))
            throw ERegistryException("Failed to begin a transaction on " + path_);
        rollbackOnly_ = false;
    }
    ++transactionDepth_;
}

void TRegistry::CommitTransaction() {
    HX_ASSERT(transactionDepth_ > 0, "TRegistry: commit without a transaction");
    // Counted down before the COMMIT, so after an exception the transaction is over and must not
    // be rolled back again. An inner commit writes nothing by itself.
    if (--transactionDepth_ > 0) return;
    if (rollbackOnly_ || !impl_->Exec("COMMIT")) {
        impl_->Exec("ROLLBACK");
        rollbackOnly_ = false;
        throw ERegistryException("Failed to commit the changes to " + path_);
    }
}

void TRegistry::RollbackTransaction() {
    HX_ASSERT(transactionDepth_ > 0, "TRegistry: rollback without a transaction");
    if (--transactionDepth_ > 0) {
        // An inner level cannot undo just its own writes, so the outermost CommitTransaction will
        // roll back everything and throw.
        rollbackOnly_ = true;
        return;
    }
    impl_->Exec("ROLLBACK");
    rollbackOnly_ = false;
}

TRegistryTransaction::TRegistryTransaction(TRegistry& registry) : registry_(registry) {
    registry_.BeginTransaction();
}

TRegistryTransaction::~TRegistryTransaction() {
    if (!done_) registry_.RollbackTransaction();
}

void TRegistryTransaction::Commit() {
    // Set first because CommitTransaction may throw after it has already ended the transaction;
    // the destructor would then roll back one that no longer exists.
    done_ = true;
    registry_.CommitTransaction();
}

struct TRegistryChangeWatch::TState {
    std::string Path;
    dev_t Device = 0;
    ino_t Inode = 0;
    std::unique_ptr<TRegistry::TImpl> Store;
    sqlite3_int64 Version = 0;
};

TRegistryChangeWatch::TRegistryChangeWatch() : state_(std::make_unique<TState>()) {}

TRegistryChangeWatch::~TRegistryChangeWatch() = default;

// The first call gives true, since there is no earlier state to compare. So does each call while
// the store cannot be opened, and the empty Store makes the next call try again.
bool TRegistryChangeWatch::Changed() {
    TState& s = *state_;
    const std::string path = GetSettingsDatabasePath();
    struct stat file {};
    bool same = s.Store && s.Store->IsOpen() && path == s.Path && stat(path.c_str(), &file) == 0 &&
                file.st_dev == s.Device && file.st_ino == s.Inode;
    // The open connection keeps its file's inode in use, so a store deleted
    // and made again always shows another inode.
    if (!same) {
        s.Store.reset();
        s.Store = std::make_unique<TRegistry::TImpl>(path);
        s.Path = path;
        if (!s.Store->IsOpen() || stat(path.c_str(), &file) != 0) {
            s.Store.reset();
            return true;
        }
        s.Device = file.st_dev;
        s.Inode = file.st_ino;
    }
    auto version = s.Store->DataVersion();
    if (!version) {
        s.Store.reset();
        return true;
    }
    // The counter is meaningful only within one connection, so a new connection counts as a change
    // whatever its number. On the same connection, 5 then 5 gives false; 5 then 6, after a commit
    // elsewhere, gives true.
    bool changed = !same || *version != s.Version;
    s.Version = *version;
    return changed;
}

}  // namespace halvex
