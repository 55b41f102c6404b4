/*
 * Gives a test a private data folder and points the program's shared language table at it. The
 * constructor redirects two environment variables and the "HalvexLanguage" alias, Load or LoadRaw
 * writes HLANG.DB and reopens the table, and the destructor undoes the redirection and deletes the
 * folder.
 */
#pragma once
// Test fixture: a language table of the test's own, built from tab-separated
// rows into a temporary data folder that the language alias names.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tools/language_table/language_table_build.h"
#include "utilities/language/language_table.h"

namespace halvex::testing_support {

// Changes process-wide state, so two of these should not be alive at once; copying is deleted
// because a second destructor would restore and delete again.
class TLanguageFixture {
public:
    TLanguageFixture() {
        char pattern[] = "/tmp/halvex-language-XXXXXX";
        // mkdtemp overwrites the X characters in place, which is why pattern is a writable array.
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/data/fixture-language");
        std::filesystem::create_directories(dir_ + "/config");
        Keep("HALVEX_DATA_DIR", dir_ + "/data");
        Keep("HALVEX_CONFIG_DIR", dir_ + "/config");
        SetDatabaseAlias("HalvexLanguage", "fixture-language");
    }
    ~TLanguageFixture() {
        SetDatabaseAlias("HalvexLanguage", "language");
        TLanguageTable& table = LanguageTable();
        table.LanguageName = "English";
        table.InContext = false;
        // Reopening closes the database in the temporary folder before that folder is removed
        // below.
        table.Reopen();
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::filesystem::remove_all(dir_);
    }
    TLanguageFixture(const TLanguageFixture&) = delete;
    TLanguageFixture& operator=(const TLanguageFixture&) = delete;

    std::string Folder() const { return dir_ + "/data/fixture-language"; }

    // Builds HLANG.DB from the rows and reopens the table on it.
    void Load(const std::string& tsv) {
        std::string error = tools::BuildLanguageTable(tsv, Folder() + "/HLANG.DB");
        // A failed ASSERT leaves only Load; the calling test carries on.
        ASSERT_EQ(error, "");
        LanguageTable().Reopen();
        ASSERT_TRUE(LanguageTable().HasTable());
    }
    // Writes raw bytes as HLANG.DB and reopens.
    void LoadRaw(const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, so the bytes are written
        // out before Reopen.
        std::ofstream(Folder() + "/HLANG.DB", std::ios::binary) << bytes;
        LanguageTable().Reopen();
    }

private:
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv can invalidate the pointer; nullopt records that
        // the variable was unset, so the destructor unsets it again.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::string dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace halvex::testing_support
