/*
 * Keeps the two offline-transaction managers in process-wide slots, one for uploading and one for
 * processing. Each slot is empty until its setter runs, and a getter then returns shared
 * ownership.
 */
#include "client/shell/offline_transactions.h"

namespace halvex {

namespace {
std::shared_ptr<IOfflineTransactionUploadManager>& UploadSlot()
{
    // A function-local static is built on first use, so a setter called during static
    // initialisation still finds it constructed.
    static std::shared_ptr<IOfflineTransactionUploadManager> manager;
    return manager;
}
std::shared_ptr<IOfflineTransactionProcessManager>& ProcessSlot()
{
    static std::shared_ptr<IOfflineTransactionProcessManager> manager;
    return manager;
}
}  // namespace

void SetOfflineTransactionUploadManager(std::shared_ptr<IOfflineTransactionUploadManager> manager)
{
    UploadSlot() = std::move(manager);
}
std::shared_ptr<IOfflineTransactionUploadManager> GetOfflineTransactionUploadManager() { return UploadSlot(); }
void SetOfflineTransactionProcessManager(std::shared_ptr<IOfflineTransactionProcessManager> manager)
{
    ProcessSlot() = std::move(manager);
}
std::shared_ptr<IOfflineTransactionProcessManager> GetOfflineTransactionProcessManager() { return ProcessSlot(); }

}  // namespace halvex
