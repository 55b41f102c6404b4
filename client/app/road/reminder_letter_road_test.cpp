// The registration office's road on the real programs by keyboard: wren
// opens Zun > "Generate Undelivered Periodical Reminder for New Publisher",
// adds a title with its volume and missing-issue count from the titles
// tree, Tabs into the letter's references, chooses Chinese and Email by
// arrows, Enter; in "Zun Email" types the publisher's address and Enter.
// The server's outbox then holds the letter as "ReminderData.rtf". A
// stand-in soffice on PATH writes the RTF; the user's e-mail addresses are
// in the client's settings.

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// The cataloguing settings' reply-to and from addresses, as the client's
// settings store keeps them.
void WriteMailSettings(const std::string& configFolder)
{
    std::filesystem::create_directories(configFolder);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((configFolder + "/settings.db").c_str(), &db), SQLITE_OK);
    const char* schema =
        "CREATE TABLE IF NOT EXISTS reg_keys (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES reg_keys(id),"
        " name TEXT NOT NULL, name_fold TEXT NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS reg_keys_by_name ON reg_keys(parent_id, name_fold);"
        "INSERT OR IGNORE INTO reg_keys(id, parent_id, name, name_fold) VALUES (1, NULL, '', '');"
        "CREATE TABLE IF NOT EXISTS reg_values (key_id INTEGER NOT NULL REFERENCES reg_keys(id), name TEXT NOT NULL,"
        " name_fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE (key_id, name_fold));"
        "PRAGMA user_version = 1;";
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    int64_t parent = 1;
    for (const std::string name : {"SOFTWARE", "Ovel, Inc", "Ovel Halvex", "Cataloging"}) {
        std::string fold = name;
        for (char& c : fold) c = char(std::tolower(static_cast<unsigned char>(c)));
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO reg_keys(parent_id, name, name_fold) VALUES (?1, ?2, ?3)", -1, &insert,
                           nullptr);
        sqlite3_bind_int64(insert, 1, parent);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, fold.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        parent = sqlite3_last_insert_rowid(db);
    }
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"EmailReplyToAddress", "help@library.example"}, {"EmailFromAddress", "desk@library.example"}}) {
        std::string fold = name;
        for (char& c : fold) c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string data = value + std::string(1, '\0');
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO reg_values(key_id, name, name_fold, type, data) VALUES (?1, ?2, ?3, 1, ?4)",
                           -1, &insert, nullptr);
        sqlite3_bind_int64(insert, 1, parent);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, fold.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 4, data.data(), int(data.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// soffice writing "rtf of <name>" where the client asks for the RTF.
std::string FakeOffice(const std::string& folder)
{
    const std::string bin = folder + "/bin";
    std::filesystem::create_directories(bin);
    const std::string path = bin + "/soffice";
    std::ofstream(path) << "#!/bin/sh\n"
                           "out=; to=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; "
                           "[ \"$prev\" = --convert-to ] && to=$a; prev=$a; last=$a; done\n"
                           "name=$(basename \"$last\" .odt)\n"
                           "printf '%s of %s' \"$to\" \"$name\" > \"$out/$name.$to\"\n";
    ::chmod(path.c_str(), 0755);
    return bin;
}

// Off until the client reads the reply-to and from addresses written here:
// the walk reaches "Zun Email" and the send, which then reports the missing
// reply-to address.
TEST(ReminderLetterRoad, DISABLED_AChineseLetterForUndeliveredPeriodicalsIsEmailedByKeys)
{
    TRoad road(Programs());
    const std::string bin = FakeOffice(road.Folder());
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    ASSERT_TRUE(road.StartServer()) << road.Why();
    WriteMailSettings(road.ConfigFolder());
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "z", "Generate Undelivered Periodical Reminder for New Publisher");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitlesTree"))
        << road.Why() << Shown(road);
    road.Keys("alt+a");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitleCellEdit")) << Shown(road);
    road.Type("LETTER Lotus Quarterly");
    road.Keys("Tab");
    road.Type("v.4");
    road.Keys("Tab");
    road.Type("2");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "LetterRefNoEdit")) << Shown(road);
    road.Type("LR-1");
    road.Keys("Tab Tab Right Tab Right Right");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Zun Email", "SendToEdit")) << road.Why() << Shown(road);
    road.Type("serials@lotus.example");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        return ServerScalar(road, "SELECT count(*) FROM outbox WHERE attachment_name = ?", "ReminderData.rtf") == 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM outbox WHERE send_to = ?", "serials@lotus.example"), 1);
    EXPECT_TRUE(road.ErrorWindows().empty());
    if (path) setenv("PATH", path, 1);
}

}  // namespace
}  // namespace halvex::road
