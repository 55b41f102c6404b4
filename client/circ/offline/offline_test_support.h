#pragma once
// What the offline tests share: the stand-in's desk with its demo patrons
// and items, a private offline folder of their own, Tarvik's files in it,
// and reads of what the server kept.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/offline_transactions.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/station_files.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::offline_testing {

namespace fs = std::filesystem;

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The offline folder of a test: $HALVEX_OFFLINE_DIR in a temporary folder.
class TOfflineFolder {
public:
    explicit TOfflineFolder(const std::string& name) : folders_(name)
    {
        if (const char* old = getenv("HALVEX_OFFLINE_DIR")) saved_ = old;
        path_ = folders_.Root() + "/offline";
        setenv("HALVEX_OFFLINE_DIR", path_.c_str(), 1);
        OfflineFolder();  // made private now
    }
    ~TOfflineFolder()
    {
        if (saved_) setenv("HALVEX_OFFLINE_DIR", saved_->c_str(), 1);
        else unsetenv("HALVEX_OFFLINE_DIR");
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void WriteSettings(const std::string& text) const { WriteFile(File("Tarvik.INI"), text); }
    void SetStation(const std::string& station) const { WriteSettings("[MAIN]\r\nstation=" + station + "\r\n"); }
    // The files of the folder whose names begin with prefix, sorted.
    std::vector<std::string> Names(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && name.find(".lock") == std::string::npos) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    testing_support::TTemporaryUserFolders folders_;
    std::string path_;
    std::optional<std::string> saved_;
};

// A transaction line as Tarvik writes it, at a time given as 14 digits.
inline std::string Line(int type, const std::string& at, int location, const std::string& user,
                        const std::string& data = {})
{
    return std::to_string(type) + ";" + at + ";" + std::to_string(location) + ";" + user +
           (data.empty() ? std::string() : ";" + data);
}

class TOfflineDesk {
public:
    explicit TOfflineDesk(const std::string& user = "alice", const std::string& password = "secret")
    {
        RegisterCirculationClasses();
        RegisterExtendedServicesClasses();
        server_.Catalogue().Circulation().LoadDemo();
        connection_ = server::testing::LogIn(handler_, server_.Port(), user, password, "DEFAULT");
        connection_->RequestParameters(0, {2, 4, 9, 138, 141});
        handler_.SetCurrentConnection(connection_);
    }
    TConnection* Connection() { return connection_; }
    TConnectionHandler& Handler() { return handler_; }
    server::TCatalogue& Catalogue() { return server_.Catalogue(); }
    server::testing::TTestServer& Server() { return server_; }
    std::vector<std::string> Texts(const std::string& sql)
    {
        std::vector<std::string> texts;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql.c_str());
            while (s.Step()) texts.push_back(s.Text(0));
        });
        return texts;
    }
    // The texts the server kept, in order (none before the first upload).
    std::vector<std::string> Uploads()
    {
        if (server::OfflineUploadCount(server_.Catalogue()) == 0) return {};
        return Texts("SELECT text FROM offline_uploads ORDER BY id");
    }
    // Items not out on loan.
    std::vector<std::string> ItemBarcodes(int count)
    {
        return Texts("SELECT barcode FROM items WHERE barcode <> '' AND id NOT IN (SELECT item FROM loans WHERE"
                     " returned_at IS NULL) ORDER BY id LIMIT " + std::to_string(count));
    }

private:
    server::testing::TTestServer server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::offline_testing
