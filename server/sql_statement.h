#pragma once
// Bound SQL statements and transactions on the server's SQLite database,
// shared by the catalogue and the lending desk.

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "utilities/exceptions.h"

namespace halvex::server {

class TStatement {
public:
    TStatement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw Exception(std::string("SQL error: ") + sqlite3_errmsg(db));
    }
    ~TStatement() { sqlite3_finalize(stmt_); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    TStatement& Bind(int index, int64_t value)
    {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    TStatement& Bind(int index, const std::string& text)
    {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    TStatement& BindBlob(int index, const std::string& data)
    {
        sqlite3_bind_blob(stmt_, index, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // true while there is a row.
    bool Step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw Exception(std::string("SQL error: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    // False when a constraint refuses the change (another desk was first).
    bool TryRun()
    {
        const int rc = sqlite3_step(stmt_);
        Reset();
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
        throw Exception(std::string("SQL error: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    void Run()
    {
        Step();
        Reset();
    }
    void Reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column)
    {
        const void* data = sqlite3_column_blob(stmt_, column);
        const int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A statement without parameters or rows (BEGIN, COMMIT); throws on failure.
inline void RunSql(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Exception(std::string("SQL error: ") + sqlite3_errmsg(db));
}

class TTransaction {
public:
    explicit TTransaction(sqlite3* db) : db_(db) { RunSql(db_, "BEGIN IMMEDIATE"); }
    ~TTransaction()
    {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit()
    {
        RunSql(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// Reads of many records as one snapshot (a present): begun deferred, so it
// takes no write lock, and ended however the reads end.
class TReadTransaction {
public:
    explicit TReadTransaction(sqlite3* db) : db_(db) { RunSql(db_, "BEGIN"); }
    ~TReadTransaction() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    TReadTransaction(const TReadTransaction&) = delete;
    TReadTransaction& operator=(const TReadTransaction&) = delete;

private:
    sqlite3* db_;
};

}  // namespace halvex::server
