/*
 * Finds, opens and queries the SQLite file that holds the program's translated texts. Open picks
 * the files by program, OpenTable searches the folders known by alias, and a TTable keeps the
 * connection with one prepared lookup for the current language column. GetTranslation falls back
 * in steps: the language's text, then Native, then the caller's default, so it also works with no
 * table open. Initialize connects the table to the message and error-box hooks, and Finalize must
 * disconnect them. The aliases and the revision counter are shared by the whole process.
 */
#include "utilities/language/language_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/data_path.h"
#include "utilities/message_lookup.h"

namespace halvex {

const char* const LanguageTableMissingText =
    "The language table is corrupt or missing.  Translations will be unavailable.";

namespace {

// Both the fallback alias and the stem to which version numbers are added.
const char* const PlainAlias = "HalvexLanguage";

// One count for every instance: a test's own singleton list makes another.
std::atomic<unsigned long long> revision{0};

// Folds A to Z only and leaves other bytes alone, so UTF-8 text stays intact. SQLite's NOCASE,
// used in the lookup, folds the same letters.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool SameText(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::map<std::string, std::string>& Aliases() {
    // Keys are kept in lower case, so each access has to go through Lower. The values are folders
    // relative to the data path.
    static std::map<std::string, std::string> aliases{{Lower(PlainAlias), "language"}};
    return aliases;
}

// Column names come from the table itself; quoting keeps odd ones (blanks,
// parentheses) a single identifier.
std::string QuoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        // A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// These columns locate a row and hold no text, so they must not be offered or read as languages.
bool IsKeyField(const std::string& name) {
    return SameText(name, "Form_Name") || SameText(name, "Component_Name") || SameText(name, "Property_Name") ||
           SameText(name, "Index_No");
}

std::string ProgramPath() {
    // With the error code a failed read gives an empty path instead of an exception, and the
    // program then counts as no language editor.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

}  // namespace

void SetDatabaseAlias(const std::string& alias, const std::string& relativeFolder) {
    Aliases()[Lower(alias)] = relativeFolder;
}

void RemoveDatabaseAlias(const std::string& alias) { Aliases().erase(Lower(alias)); }

bool IsDatabaseAlias(const std::string& alias) { return Aliases().count(Lower(alias)) > 0; }

// Returns an empty string for an unknown alias, a path that does not resolve or one that is not a
// folder; OpenTable then tries its next alias.
std::string ResolveDatabaseAlias(const std::string& alias) {
    auto it = Aliases().find(Lower(alias));
    if (it == Aliases().end()) return {};
    std::optional<std::string> folder = ResolveDataPath(it->second);
    if (!folder || !std::filesystem::is_directory(*folder)) return {};
    return *folder;
}

// One open table file: the SQLite database with its one table, the columns
// it has and the lookup prepared for the current language column.
class TLanguageTable::TTable {
public:
    ~TTable() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        if (lookup_) sqlite3_finalize(lookup_);
        if (db_) sqlite3_close(db_);
    }

    static std::unique_ptr<TTable> Open(const std::string& path, const std::string& tableName, bool readOnly) {
        // The constructor is private, which rules out make_unique. From here each early return
        // frees the connection through the destructor.
        auto table = std::unique_ptr<TTable>(new TTable);
        // Neither flag set includes SQLITE_OPEN_CREATE, so a missing file is an error and is not
        // created empty.
        int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(path.c_str(), &table->db_, flags, nullptr) != SQLITE_OK) return nullptr;
        table->name_ = tableName;
        if (!table->ReadColumns()) return nullptr;
        for (const char* required : {"Form_Name", "Component_Name", "Property_Name", "Native", "Index_No"})
            if (table->FindColumn(required).empty()) return nullptr;
        // Reads the whole table once: a damaged file is found now, not
        // halfway through a window.
        if (!table->Prepare("Native")) return nullptr;
        return table;
    }

    std::vector<std::string> Columns() const { return columns_; }

    // The table's own spelling of a column, matched without regard to case;
    // empty when it has none.
    std::string FindColumn(const std::string& name) const {
        for (const std::string& column : columns_)
            if (SameText(column, name)) return column;
        return {};
    }

    // The row's (Index_No, language text, Native); false when there is none.
    bool Locate(const std::string& form, const std::string& component, const std::string& property,
                const std::string& language, long long& indexNo, std::string& text, std::string& native) {
        // A key column or an unknown name is read as Native: "English" in a table without such a
        // column shows the Native text.
        std::string column = IsKeyField(language) ? std::string() : FindColumn(language);
        if (column.empty()) column = "Native";
        // The column name is part of the SQL and cannot be bound, so a change of language needs a
        // new statement; otherwise the old one is reused.
        if (column != preparedColumn_ && !Prepare(column)) return false;
        // A lookup that found nothing leaves the statement stepped, and SQLite rejects new
        // bindings until it is reset.
        sqlite3_reset(lookup_);
        sqlite3_clear_bindings(lookup_);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement does not depend on the
        // caller's strings.
        sqlite3_bind_text(lookup_, 1, form.c_str(), int(form.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(lookup_, 2, component.c_str(), int(component.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(lookup_, 3, property.c_str(), int(property.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(lookup_) != SQLITE_ROW) return false;
        indexNo = sqlite3_column_int64(lookup_, 0);
        text = ColumnText(1);
        native = ColumnText(2);
        // Comes after the texts are copied, because a reset invalidates the column pointers; it
        // also ends the read on the file.
        sqlite3_reset(lookup_);
        return true;
    }

private:
    TTable() = default;

    std::string ColumnText(int column) {
        const unsigned char* value = sqlite3_column_text(lookup_, column);
        // A NULL cell becomes an empty string, which GetTranslation treats as not translated.
        return value ? std::string(reinterpret_cast<const char*>(value), size_t(sqlite3_column_bytes(lookup_, column)))
                     : std::string();
    }

    bool ReadColumns() {
        sqlite3_stmt* info = nullptr;
        std::string sql = "PRAGMA table_info(" + QuoteIdentifier(name_) + ")";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &info, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(info, 1);
            if (name) columns_.emplace_back(reinterpret_cast<const char*>(name));
        }
        sqlite3_finalize(info);
        // SQLite reports no error for a table that does not exist, just no rows, hence the check
        // for columns.
        return rc == SQLITE_DONE && !columns_.empty();
    }

    bool Prepare(const std::string& column) {
        if (lookup_) sqlite3_finalize(lookup_);
        lookup_ = nullptr;
        // Cleared before the attempt: if preparing fails, no name is left that would let Locate
        // use the missing statement, and the next lookup prepares again.
        preparedColumn_.clear();
        // The first row in table order wins, as a locate on the index would
        // find it.
        std::string sql = "SELECT Index_No, " + QuoteIdentifier(column) + ", Native FROM " + QuoteIdentifier(name_) +
                          " WHERE Form_Name = ?1 COLLATE NOCASE AND Component_Name = ?2 COLLATE NOCASE"
                          " AND Property_Name = ?3 COLLATE NOCASE ORDER BY rowid LIMIT 1";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &lookup_, nullptr) != SQLITE_OK) return false;
        preparedColumn_ = column;
        return true;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* lookup_ = nullptr;
    std::string name_;
    std::string preparedColumn_;
    std::vector<std::string> columns_;
};

// Defined here because the unique_ptr members need the complete TTable to delete it.
TLanguageTable::~TLanguageTable() = default;

void TLanguageTable::Initialize() {
    LanguageName = "English";
    Open();
    // The hook captures this, so Finalize must remove it before the table object goes away. A
    // message without a row gives an empty string.
    SetMessageTranslator([this](const std::string& section, const std::string& key, const std::string& property) {
        return GetTranslation(section, key, property, std::string());
    });
    SetErrorBoxHandler([](const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); });
}

void TLanguageTable::Finalize() {
    SetMessageTranslator(nullptr);
    SetErrorBoxHandler(nullptr);
    Close();
}

void TLanguageTable::Close() {
    // Close and Open each count, so Reopen adds two. Compare revisions for being different, not
    // for a step of one.
    ++revision;
    first_.reset();
    second_.reset();
    rangeFormName_.clear();
}

void TLanguageTable::Reopen() {
    Close();
    Open();
}

unsigned long long TLanguageTable::GetRevision() const { return revision; }

void TLanguageTable::Open() {
    ++revision;
    // A language editor gets WLANG.DB for writing as its first table and HLANG.DB as a read-only
    // second. Other programs read HLANG.DB as the first and have no second.
    if (IsLanguageEditor(ProgramPath())) {
        first_ = OpenTable("WLANG.DB", false);
        second_ = OpenTable("HLANG.DB", true);
    } else {
        first_ = OpenTable("HLANG.DB", true);
    }
}

std::unique_ptr<TLanguageTable::TTable> TLanguageTable::OpenTable(const std::string& fileName, bool readOnly) {
    // The table inside the file is named after it: "HLANG.DB" holds HLANG.
    std::string stem = fileName.substr(0, fileName.find('.'));
    // The versioned folder is tried before the plain one. A file that is missing or cannot be
    // opened in the first does not end the search.
    for (const std::string& alias : {GetDatabaseAlias(ui::Application().GetTitle()), std::string(PlainAlias)}) {
        std::string folder = ResolveDatabaseAlias(alias);
        if (folder.empty()) continue;
        std::optional<std::string> path = ResolveCaseInsensitive(folder, fileName);
        if (!path) continue;
        if (auto table = TTable::Open(*path, stem, readOnly)) return table;
    }
    return nullptr;
}

// Takes the version from the title's second word: "Halvex 5.2.1" gives HalvexLanguage5.2.1 if that
// alias is registered, otherwise HalvexLanguage5.2, registered or not. A title without a second
// word leaves just the dots after the stem.
std::string TLanguageTable::GetDatabaseAlias(const std::string& applicationTitle) {
    std::vector<std::string> words;
    for (size_t at = 0; at < applicationTitle.size();) {
        size_t next = applicationTitle.find(' ', at);
        if (next == std::string::npos) next = applicationTitle.size();
        // Skips the empty pieces between repeated blanks, so the version is still the second word.
        if (next > at) words.push_back(applicationTitle.substr(at, next - at));
        at = next + 1;
    }
    std::string version = words.size() > 1 ? words[1] : std::string();
    std::string parts[3];
    for (size_t at = 0, i = 0; i < 3 && at <= version.size(); ++i) {
        size_t dot = version.find('.', at);
        if (dot == std::string::npos) dot = version.size();
        parts[i] = version.substr(at, dot - at);
        at = dot + 1;
    }
    std::string full = std::string(PlainAlias) + parts[0] + "." + parts[1] + "." + parts[2];
    if (IsDatabaseAlias(full)) return full;
    return std::string(PlainAlias) + parts[0] + "." + parts[1];
}

bool TLanguageTable::IsLanguageEditor(const std::string& programPath) {
    std::string path = Lower(programPath);
    return path.find("dortin.exe") != std::string::npos || path.find("wemble.exe") != std::string::npos;
}

bool TLanguageTable::HasTable(TLanguageTableKind which) const {
    return which == TLanguageTableKind::ltFirst ? first_ != nullptr : second_ != nullptr;
}

std::vector<std::string> TLanguageTable::GetLanguageColumns() const {
    std::vector<std::string> languages;
    if (!first_) return languages;
    // Native is not a key field and so is listed among the languages.
    for (const std::string& column : first_->Columns())
        if (!IsKeyField(column)) languages.push_back(column);
    return languages;
}

void TLanguageTable::SetFormRange(const std::string& formName, TLanguageTableKind which) {
    // The range is only a search limit: every lookup names its section.
    if (!HasTable(which) || formName == rangeFormName_) return;
    rangeFormName_ = formName;
}

std::string TLanguageTable::GetTranslation(const std::string& formName, const std::string& componentName,
                                           const std::string& propertyName, const std::string& defaultText,
                                           TLanguageTableKind which) {
    // Drops a range that belongs to another section; the lookup itself names its section and does
    // not depend on it.
    if (formName != rangeFormName_) SetFormRange(std::string(), which);
    TTable* table = which == TLanguageTableKind::ltFirst ? first_.get() : second_.get();
    if (!table) return defaultText;
    long long indexNo = 0;
    std::string text, native;
    if (!table->Locate(formName, componentName, propertyName, LanguageName, indexNo, text, native))
        return defaultText;
    // An empty cell in the language column shows the Native text. The default is used only when
    // there is no row.
    std::string result = text.empty() ? native : text;
    // Row 2 with "Nom :" becomes "2 - Nom :". Defaults were returned above and carry no number.
    if (InContext) result = std::to_string(indexNo) + " - " + result;
    return result;
}

bool ApplyLanguageOption(TLanguageTable& table, const std::string& option, const std::string& argument) {
    // The upper-case name still finds its column, since FindColumn ignores case.
    std::string upper = argument;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (SameText(option, "L")) {
        if (upper == "INCONTEXT") {
            table.InContext = true;
            // Shows the Native texts with their row numbers.
            table.LanguageName = "NATIVE";
        } else {
            table.LanguageName = upper;
        }
        return true;
    }
    if (SameText(option, "I") && upper == "NCONTEXT") {
        table.InContext = true;
        return true;
    }
    return false;
}

TLanguageTable& LanguageTable() { return TSingleton<TLanguageTable>::Instance(); }

}  // namespace halvex
