#pragma once
// Uploading the station's transaction file to the server and asking the
// server to process what was uploaded, behind the main window's Tarvik
// entries (client/shell/offline_transactions.h).
//
// The upload never sends the file Tarvik writes to: under the station
// file's lock it moves it to a staged name (Tarvik's next transaction
// starts a new file) and sends that, named by its SHA-256. Accepted, or
// refused as received before: the staged file takes the dated name
// "Trans<S>_yyyymmdd.hhnn.DAT" ("-2" and on for a second one in the same
// minute), never replacing one. Refused: its lines go back in front of
// what Tarvik wrote meanwhile. No readable answer (the server may have
// kept it): it stays staged and goes first in the next upload, where the
// checksum keeps it from counting twice. What the server says of a file
// it took (a line it could not read, lines it had before) is shown in the
// success box; a refusal's diagnostics alone in the message window.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/shell/offline_transactions.h"

namespace halvex {

class TConnection;
class TMsgDispForm;

class TOfflineTransactionReceiveManager : public IOfflineTransactionUploadManager {
public:
    // nullptr: the connection handler's current connection at each call.
    explicit TOfflineTransactionReceiveManager(TConnection* connection = nullptr) : connection_(connection) {}

    // True when the server took every file sent (and at least one was).
    bool ReceiveTransactions();
    void UploadTransactions() override { ReceiveTransactions(); }

    // The station's transaction file of the last call; empty without one.
    const std::string& GetFileName() const { return fileName_; }
    // The staged copy's name beside a transaction file.
    static std::string StagedName(const std::string& transactionFile);
    // The dated name of an upload at `now`: "Trans<S>_yyyymmdd.hhnn.DAT",
    // with "-<n>" before ".DAT" for n from 2.
    static std::string DatedName(const std::string& transactionFile, double now, int n = 1);

private:
    enum class TSent { Accepted, Refused, NoAnswer };
    // `cleared`: a file Tarvik moved aside, renamed "..._uploaded.DAT" once
    // taken and left as it is otherwise.
    TSent Send(TConnection& connection, const std::string& station, const std::string& staged, TMsgDispForm& messages,
               bool& typed, bool cleared = false);
    void GiveDatedName(const std::string& staged, TMsgDispForm& messages);

    TConnection* connection_;
    std::string fileName_;
    // What the server said of the files it took, for the success box.
    // What the server said of each file sent, with the file's name: named
    // when one upload sent several.
    std::vector<std::pair<std::string, std::string>> remarks_;
    int filesSent_ = 0;
    // The name the file being sent has for the librarian.
    std::string sentName_;
};

class TOfflineTransactionProcessManager : public IOfflineTransactionProcessManager {
public:
    explicit TOfflineTransactionProcessManager(TConnection* connection = nullptr) : connection_(connection) {}
    bool ProcessTransactions(std::int32_t location, bool force, std::int32_t days, std::int32_t user,
                             bool userOverride) override;

private:
    TConnection* connection_;
};

// Installs both managers behind the main window's entries.
void InstallOfflineTransactionManagers();

}  // namespace halvex
