#include "tools/language_table/language_table_build.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace halvex::tools {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

std::string Unescape(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            char next = field[++i];
            if (next == 'n') text += "\r\n";
            else if (next == 't') text += '\t';
            else text += next;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::string Quote(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

struct TDatabase {
    sqlite3* db = nullptr;
    ~TDatabase() {
        if (db) sqlite3_close(db);
    }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "cannot open the database"; }
    bool Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
};

}  // namespace

std::string BuildLanguageTable(const std::string& tsvText, const std::string& dbPath, const std::string& tableName) {
    std::vector<std::string> lines = Lines(tsvText);
    size_t first = 0;
    while (first < lines.size() && (lines[first].empty() || lines[first][0] == '#')) ++first;
    if (first == lines.size()) return "no header line";
    std::vector<std::string> columns = SplitTabs(lines[first]);
    for (const char* required : {"Form_Name", "Component_Name", "Property_Name", "Index_No", "Native"}) {
        bool found = false;
        for (const std::string& column : columns) found = found || column == required;
        if (!found) return std::string("the header lacks the column ") + required;
    }

    std::remove(dbPath.c_str());
    TDatabase out;
    if (sqlite3_open_v2(dbPath.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return out.Error();
    std::string create = "CREATE TABLE " + Quote(tableName) + " (";
    std::string insert = "INSERT INTO " + Quote(tableName) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) {
        create += (i ? ", " : "") + Quote(columns[i]) + (columns[i] == "Index_No" ? " INTEGER" : " TEXT");
        insert += (i ? ", ?" : "?");
    }
    create += ")";
    insert += ")";
    if (!out.Exec(create) || !out.Exec("BEGIN")) return out.Error();
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(out.db, insert.c_str(), -1, &row, nullptr) != SQLITE_OK) return out.Error();
    std::string error;
    for (size_t n = first + 1; n < lines.size() && error.empty(); ++n) {
        if (lines[n].empty() || lines[n][0] == '#') continue;
        std::vector<std::string> fields = SplitTabs(lines[n]);
        if (fields.size() > columns.size()) {
            error = "line " + std::to_string(n + 1) + ": more fields than columns";
            break;
        }
        sqlite3_reset(row);
        sqlite3_clear_bindings(row);
        for (size_t i = 0; i < columns.size(); ++i) {
            std::string value = i < fields.size() ? Unescape(fields[i]) : std::string();
            if (columns[i] == "Index_No") sqlite3_bind_int64(row, int(i + 1), std::atoll(value.c_str()));
            else sqlite3_bind_text(row, int(i + 1), value.c_str(), int(value.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(row) != SQLITE_DONE) error = "line " + std::to_string(n + 1) + ": " + out.Error();
    }
    sqlite3_finalize(row);
    if (!error.empty()) return error;
    // The index the lookups search: one section at a time.
    if (!out.Exec("CREATE INDEX FormIndex ON " + Quote(tableName) +
                  " (Form_Name COLLATE NOCASE, Component_Name COLLATE NOCASE, Property_Name COLLATE NOCASE)") ||
        !out.Exec("COMMIT"))
        return out.Error();
    return {};
}

}  // namespace halvex::tools
