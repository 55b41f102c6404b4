#pragma once
// What the main window's Tarvik entries need of the offline-transaction
// work of circulation accounts: uploading the station's transaction file
// and asking the server to process the uploaded transactions. The module
// installs its managers once it is built; without one the entries are
// off.

#include <cstdint>
#include <memory>

namespace halvex {

class IOfflineTransactionUploadManager {
public:
    virtual ~IOfflineTransactionUploadManager() = default;
    // The station's transaction file to the server (errors reported by the
    // manager itself).
    virtual void UploadTransactions() = 0;
};

class IOfflineTransactionProcessManager {
public:
    virtual ~IOfflineTransactionProcessManager() = default;
    // Location -1: every location. True when the server took the request.
    virtual bool ProcessTransactions(std::int32_t location, bool force, std::int32_t days, std::int32_t user,
                                     bool userOverride) = 0;
};

void SetOfflineTransactionUploadManager(std::shared_ptr<IOfflineTransactionUploadManager> manager);  // test hook
std::shared_ptr<IOfflineTransactionUploadManager> GetOfflineTransactionUploadManager();
void SetOfflineTransactionProcessManager(std::shared_ptr<IOfflineTransactionProcessManager> manager);  // test hook
std::shared_ptr<IOfflineTransactionProcessManager> GetOfflineTransactionProcessManager();

}  // namespace halvex
