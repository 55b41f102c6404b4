#pragma once
// The language table: one row per translatable text, keyed by section
// (Form_Name), component and property, with one text column per display
// language. Stored as an SQLite database "HLANG.DB" in the folder that the
// database alias "HalvexLanguage" names below the data folders.

#include <memory>
#include <string>
#include <vector>

#include "utilities/singleton.h"

namespace halvex {

// Database aliases: an alias names a folder below the data folders. The plain
// alias "HalvexLanguage" names "language"; versioned aliases are known only
// when set.
void SetDatabaseAlias(const std::string& alias, const std::string& relativeFolder);
void RemoveDatabaseAlias(const std::string& alias);
bool IsDatabaseAlias(const std::string& alias);
// The existing folder of an alias; empty when unknown or missing.
std::string ResolveDatabaseAlias(const std::string& alias);

enum class TLanguageTableKind { ltFirst, ltSecond };

class TLanguageTable : public TSingletonObject {
public:
    ~TLanguageTable() override;

    // The current display language: the name of the text column read
    // (matched against the table's columns without regard to case).
    std::string LanguageName = "English";
    // Every text found is prefixed with its row number.
    bool InContext = false;

    bool HasTable(TLanguageTableKind which = TLanguageTableKind::ltFirst) const;
    // The translated text; the default when no row (or no table) has it. A
    // found row always wins, even with an empty text.
    std::string GetTranslation(const std::string& formName, const std::string& componentName,
                               const std::string& propertyName, const std::string& defaultText,
                               TLanguageTableKind which = TLanguageTableKind::ltFirst);
    void SetFormRange(const std::string& formName, TLanguageTableKind which = TLanguageTableKind::ltFirst);
    const std::string& GetRangeFormName() const { return rangeFormName_; }

    // The alias of this program version, from a title like "Halvex 16.1".
    static std::string GetDatabaseAlias(const std::string& applicationTitle);
    static bool IsLanguageEditor(const std::string& programPath);
    // The language columns of the first table (its text fields other than
    // the keys).
    std::vector<std::string> GetLanguageColumns() const;

    // Closes and opens the tables again (after the data folder or aliases
    // changed).
    void Reopen();
    // Changes whenever a language table of the program is opened or closed,
    // so that a caller keeping texts it read knows when they may be stale.
    unsigned long long GetRevision() const;

protected:
    void Initialize() override;
    void Finalize() override;

private:
    friend class TSingletonList;
    class TTable;
    void Open();
    void Close();
    std::unique_ptr<TTable> OpenTable(const std::string& fileName, bool readOnly);
    std::unique_ptr<TTable> first_;
    std::unique_ptr<TTable> second_;
    std::string rangeFormName_;
};

// A command-line option of the program: "L" sets the language to the
// upper-cased argument, or with "INCONTEXT" switches in-context mode on with
// the language "NATIVE"; "I" with "NCONTEXT" switches in-context mode on.
// False for any other option.
bool ApplyLanguageOption(TLanguageTable& table, const std::string& option, const std::string& argument);

// The one language table of the program.
TLanguageTable& LanguageTable();

// The warning shown when the table cannot be opened.
extern const char* const LanguageTableMissingText;

}  // namespace halvex
