/*
 * Checks the language table through the program's single shared instance, against small databases
 * that the fixture builds from tab-separated text. A typical test loads rows, sets LanguageName
 * and InContext on the table, then compares what GetTranslation returns. Other tests cover the
 * command-line option, the database aliases, the builder's error texts and the message lookups
 * that read the same table. Because the table and the aliases are shared by the whole process, a
 * test that sets a versioned alias or a title takes it back before it ends. The last test compares
 * two database files row by row and does not use the shared table.
 */
#include "utilities/language/language_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "tools/language_table/language_table_build.h"
#include "utilities/language/language_test_support.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// Each row serves a case: NameLabel has no French text, quitbutton is lower-case to test key
// matching, EmptyLabel is empty in all three languages, and row 11 repeats the key of row 7 so
// that a lookup taking the later row would return "second".
const char* const Rows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tFrench (Belgium)\n"
    "PatronForm\tOkButton\tCaption\t7\tOK\tOK\tD'accord\n"
    "PatronForm\tNameLabel\tCaption\t8\tName:\tName:\t\n"
    "PatronForm\tquitbutton\tcaption\t9\tQuit\tQuit\tQuitter\n"
    "PatronForm\tEmptyLabel\tCaption\t10\t\t\t\n"
    "PatronForm\tOkButton\tCaption\t11\tsecond\tsecond\tsecond\n"
    "Other\tOkButton\tCaption\t12\tOther OK\tOther OK\tAutre\n";

// The fixture member is built afresh for each test and its destructor resets the shared table, so
// language and in-context settings do not leak into the next test.
class LanguageTableTest : public ui::testing::TUiTest {
protected:
    testing_support::TLanguageFixture fixture;
    TLanguageTable& table = LanguageTable();
};

TEST_F(LanguageTableTest, LooksUpByLanguageWithFallbacks) {
    fixture.Load(Rows);
    const struct {
        const char* language;
        bool inContext;
        const char* form;
        const char* component;
        const char* expected;
    } cases[] = {
        {"French (Belgium)", false, "PatronForm", "OkButton", "D'accord"},   // first row of the key
        {"FRENCH (BELGIUM)", false, "PatronForm", "OkButton", "D'accord"},   // column without regard to case
        {"French (Belgium)", false, "PatronForm", "NameLabel", "Name:"},     // empty field: Native
        {"French (Belgium)", false, "PATRONFORM", "QuitButton", "Quitter"},  // keys without regard to case
        {"French (Belgium)", false, "PatronForm", "EmptyLabel", ""},         // a found row wins, even empty
        {"French (Belgium)", false, "PatronForm", "Missing", "default"},     // no row: the default
        {"Klingon", false, "PatronForm", "OkButton", "OK"},                  // no such column: Native
        {"Form_Name", false, "PatronForm", "OkButton", "OK"},                // a key field is no language
        {"English\", Form_Name FROM HLANG --", false, "PatronForm", "OkButton", "OK"},
        {"English", false, "Other", "OkButton", "Other OK"},
        {"French (Belgium)", true, "PatronForm", "OkButton", "7 - D'accord"},
        {"French (Belgium)", true, "PatronForm", "Missing", "default"},     // no prefix without a row
        {"NATIVE", true, "PatronForm", "QuitButton", "9 - Quit"},
    };
    // Both settings are assigned for each case, so no case depends on the one before. With
    // InContext on, the OkButton row with Index_No 7 gives "7 - D'accord", while a missing row
    // gives the bare default. The name containing a quote and SQL text matches no column, so it
    // falls back to Native like "Klingon".
    for (const auto& c : cases) {
        table.LanguageName = c.language;
        table.InContext = c.inContext;
        EXPECT_EQ(table.GetTranslation(c.form, c.component, "Caption", "default"), c.expected)
            << c.language << " " << c.form << "." << c.component;
    }
}

TEST_F(LanguageTableTest, CommandLineSetsLanguageAndInContextMode) {
    fixture.Load(Rows);
    ASSERT_TRUE(ApplyLanguageOption(table, "L", "french (belgium)"));
    EXPECT_EQ(table.LanguageName, "FRENCH (BELGIUM)");
    EXPECT_EQ(table.GetTranslation("PatronForm", "OkButton", "Caption", ""), "D'accord");
    // The argument is matched after upper-casing, so "InContext" counts as "INCONTEXT". It also
    // selects the language NATIVE, hence "9 - Quit" and not the French "Quitter".
    ASSERT_TRUE(ApplyLanguageOption(table, "L", "InContext"));
    EXPECT_TRUE(table.InContext);
    EXPECT_EQ(table.GetTranslation("PatronForm", "QuitButton", "Caption", ""), "9 - Quit");
    // Switched off first, so that the next expectation can only be met by the "I" option itself.
    table.InContext = false;
    EXPECT_TRUE(ApplyLanguageOption(table, "I", "NCONTEXT"));
    EXPECT_TRUE(table.InContext);
    EXPECT_FALSE(ApplyLanguageOption(table, "X", "NCONTEXT"));
}

// A lookup in another section still finds its row and, as the last line shows, leaves the range
// empty instead of moving it to "Other".
TEST_F(LanguageTableTest, RangeFollowsTheSectionAndNeverChangesAResult) {
    fixture.Load(Rows);
    table.SetFormRange("PatronForm");
    EXPECT_EQ(table.GetRangeFormName(), "PatronForm");
    EXPECT_EQ(table.GetTranslation("Other", "OkButton", "Caption", ""), "Other OK");
    EXPECT_EQ(table.GetRangeFormName(), "");
}

TEST_F(LanguageTableTest, MissingOrCorruptTableKeepsEveryDefault) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"missing", ""},
        {"not a database", std::string("garbage, not SQLite at all\n", 27) + std::string(4096, 'x')},
    };
    for (const auto& c : cases) {
        // The "missing" case relies on running first, while the fixture's folder still holds no
        // HLANG.DB; LoadRaw then creates one that is not a database.
        if (*c.what == 'm') table.Reopen();
        else fixture.LoadRaw(c.bytes);
        EXPECT_FALSE(table.HasTable()) << c.what;
        EXPECT_EQ(table.GetTranslation("PatronForm", "OkButton", "Caption", "design"), "design") << c.what;
    }
    // A database whose table lacks a key field is refused too.
    EXPECT_EQ(tools::BuildLanguageTable("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n",
                                        fixture.Folder() + "/HLANG.DB"),
              "");
    {
        // The valid file just built is changed in place: its table is replaced by one with only
        // Form_Name and Native. The connection is closed before Reopen, so the table opens the
        // finished file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((fixture.Folder() + "/HLANG.DB").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "DROP TABLE HLANG; CREATE TABLE HLANG (Form_Name, Native)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    table.Reopen();
    EXPECT_FALSE(table.HasTable());
}

TEST_F(LanguageTableTest, BuilderRefusesMalformedText) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "no header line"},
        {"Form_Name\tComponent_Name\tProperty_Name\tNative\n", "the header lacks the column Index_No"},
        {"Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\nA\tB\tC\t1\tD\tE\n",
         "line 2: more fields than columns"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::BuildLanguageTable(c.text, fixture.Folder() + "/bad.db"), c.error) << c.text;
    // Escapes: a line break is CR LF in the table.
    fixture.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n"
                 "F\tList\tItems.Strings\t1\tA\\nB\\tC\\\\D\n");
    // The builder receives backslash sequences, not real control characters: \n becomes CR LF, \t
    // a tab and a doubled backslash a single one.
    EXPECT_EQ(table.GetTranslation("F", "List", "Items.Strings", ""), "A\r\nB\tC\\D");
}

TEST_F(LanguageTableTest, DatabaseAliasPrefersTheVersionWithThreeParts) {
    // The result is a name only and need not be a registered alias: neither of these two is set
    // here. Once the form with the trailing dot is registered, it is preferred.
    EXPECT_EQ(TLanguageTable::GetDatabaseAlias("Halvex 16.1"), "HalvexLanguage16.1");
    EXPECT_EQ(TLanguageTable::GetDatabaseAlias("Halvex"), "HalvexLanguage.");
    SetDatabaseAlias("HalvexLanguage16.1.", "versioned");
    EXPECT_EQ(TLanguageTable::GetDatabaseAlias("Halvex 16.1"), "HalvexLanguage16.1.");
    // The fixture restores only the plain alias, so a versioned one has to be removed here.
    RemoveDatabaseAlias("HalvexLanguage16.1.");
    EXPECT_TRUE(TLanguageTable::IsLanguageEditor("C:\\Tools\\Dortin.EXE"));
    EXPECT_FALSE(TLanguageTable::IsLanguageEditor("/usr/bin/halvex"));
}

TEST_F(LanguageTableTest, VersionedAliasFolderWinsOverThePlainOne) {
    fixture.Load(Rows);
    // This resolves to a folder beside the fixture's own, directly below the data folder, where
    // the relative alias folder "versioned" is looked up. The file is named hlang.db in lower
    // case, so the test also needs the table to be found under that spelling.
    std::string versioned = fixture.Folder() + "/../versioned";
    std::filesystem::create_directories(versioned);
    ASSERT_EQ(tools::BuildLanguageTable("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n"
                                        "PatronForm\tOkButton\tCaption\t1\tVersioned\n",
                                        versioned + "/hlang.db"),
              "");
    ui::Application().SetTitle("Halvex 16.1");
    SetDatabaseAlias("HalvexLanguage16.1", "versioned");
    table.Reopen();
    // The versioned table has no English column, so the text comes from Native.
    EXPECT_EQ(table.GetTranslation("PatronForm", "OkButton", "Caption", ""), "Versioned");
    RemoveDatabaseAlias("HalvexLanguage16.1");
    ui::Application().SetTitle("");
    // Changing the title or an alias does not by itself switch the open table; Reopen does, and
    // the plain alias's rows are back.
    table.Reopen();
    EXPECT_EQ(table.GetTranslation("PatronForm", "OkButton", "Caption", ""), "OK");
}

TEST_F(LanguageTableTest, MessageLookupsReadTheTable) {
    fixture.Load(Rows);
    table.LanguageName = "French (Belgium)";
    // The section is given as "PatronForm_2" while the rows say "PatronForm", so the lookup has to
    // get past the suffix to find "Quitter". "Unlisted" has no row and keeps the text held in the
    // message table.
    const TMessageTable form("PatronForm_2", {{"QuitButton", "Quit"}, {"Unlisted", "Native text"}});
    EXPECT_EQ(GetFormMessage(form, form.Find("QuitButton")), "Quitter");
    EXPECT_EQ(GetFormMessage(form, form.Find("Unlisted")), "Native text");
}

// Turns each row into one string of "column=value|" parts, so a difference in column names or
// column order shows up as well as one in the texts. NULL and empty text look the same. A file
// that cannot be opened or has no HLANG table gives an empty map.
std::map<std::string, std::string> ReadAll(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM HLANG ORDER BY rowid", -1, &all, nullptr) == SQLITE_OK) {
        int n = 0;
        while (sqlite3_step(all) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(all); ++i) {
                const unsigned char* text = sqlite3_column_text(all, i);
                row += std::string(sqlite3_column_name(all, i)) + "=" + (text ? (const char*)text : "") + "|";
            }
            // Keys are row positions as text, so the map sorts "10" before "2"; this does not
            // matter, because both sides are keyed alike.
            rows[std::to_string(n++)] = row;
        }
    }
    // Finalizing is harmless when the prepare failed, since the statement is then still null.
    sqlite3_finalize(all);
    sqlite3_close(db);
    return rows;
}

// The committed database is the one its text source builds.
TEST_F(LanguageTableTest, ShippedDatabaseMatchesItsSource) {
    // Binary mode hands the builder the file's bytes unchanged, line ends included.
    std::ifstream in(std::string(HALVEX_SOURCE_DIR) + "/data/language/hlang.tsv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string built = fixture.Folder() + "/built.db";
    ASSERT_EQ(tools::BuildLanguageTable(text.str(), built), "");
    auto shipped = ReadAll(std::string(HALVEX_SOURCE_DIR) + "/data/language/HLANG.DB");
    // Without this check, two unreadable databases would compare equal as empty maps.
    EXPECT_GT(shipped.size(), 10u);
    EXPECT_EQ(shipped, ReadAll(built)) << "rebuild data/language/HLANG.DB with halvex_language_table";
}

}  // namespace
}  // namespace halvex
