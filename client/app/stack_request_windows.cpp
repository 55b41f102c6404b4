#include "client/app/stack_request_windows.h"

#include <memory>

#include "client/circ/asr/asr_manager.h"
#include "client/circ/asr/asr_services.h"
#include "client/opac/holdings/item_services.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

class TProgramStackRequestWindows : public IStackRequestWindowService {
public:
    void RequestForItem(TConnection* connection, TXarOvelItemRecord& item) override
    {
        TSingleton<TASRManager>::Instance().RequestForItem(nullptr, &item, connection);
    }
    // The item's request list comes with the stack-request search windows.
    void ShowItemStackRequests(TConnection*, int32_t) override {}
};

}  // namespace

void InstallStackRequestWindows()
{
    SetStackRequestWindowService(std::make_shared<TProgramStackRequestWindows>());
}

void RemoveStackRequestWindows()
{
    SetStackRequestWindowService(nullptr);
    TSingleton<TASRManager>::Instance().Forget();
}

}  // namespace halvex
