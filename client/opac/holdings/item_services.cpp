/*
 * Keeps one replaceable service object per window interface for the whole program. A setter
 * installs it through Slot and the matching getter hands out a shared pointer, which is null until
 * something was installed, so callers must test it.
 */
#include "client/opac/holdings/item_services.h"

namespace halvex {

namespace {

// Each T gets its own static pointer, created on first use. Returning a reference lets the setters
// assign to it.
template <class T>
std::shared_ptr<T>& Slot()
{
    static std::shared_ptr<T> service;
    return service;
}

}  // namespace

void SetItemWindowService(std::shared_ptr<IItemWindowService> service) { Slot<IItemWindowService>() = std::move(service); }
std::shared_ptr<IItemWindowService> GetItemWindowService() { return Slot<IItemWindowService>(); }
void SetCircDeskWindowService(std::shared_ptr<ICircDeskWindowService> service)
{
    Slot<ICircDeskWindowService>() = std::move(service);
}
std::shared_ptr<ICircDeskWindowService> GetCircDeskWindowService() { return Slot<ICircDeskWindowService>(); }
void SetReserveWindowService(std::shared_ptr<IReserveWindowService> service)
{
    Slot<IReserveWindowService>() = std::move(service);
}
std::shared_ptr<IReserveWindowService> GetReserveWindowService() { return Slot<IReserveWindowService>(); }
void SetStackRequestWindowService(std::shared_ptr<IStackRequestWindowService> service)
{
    Slot<IStackRequestWindowService>() = std::move(service);
}
std::shared_ptr<IStackRequestWindowService> GetStackRequestWindowService()
{
    return Slot<IStackRequestWindowService>();
}

}  // namespace halvex
