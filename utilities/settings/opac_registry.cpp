#include "utilities/settings/opac_registry.h"

#include <atomic>

#include "platform/registry/registry.h"

namespace halvex {

namespace {

std::atomic<bool> HalvexInternal[3] = {false, false, false};

}  // namespace

TRegistryPoint TOPACRegistryInterface::ReadPoint(const std::string& toolBar) const {
    return {ReadInteger(toolBar + "XPosition", 0), ReadInteger(toolBar + "YPosition", 0)};
}

void TOPACRegistryInterface::WritePoint(const std::string& toolBar, TRegistryPoint value) {
    TRegistryTransaction transaction(GetRegistry());
    WriteInteger(toolBar + "XPosition", value.X);
    WriteInteger(toolBar + "YPosition", value.Y);
    transaction.Commit();
}

bool TOPACRegistryInterface::GetHalvexInternal1() const { return HalvexInternal[0]; }
void TOPACRegistryInterface::SetHalvexInternal1(bool value) { HalvexInternal[0] = value; }
bool TOPACRegistryInterface::GetHalvexInternal2() const { return HalvexInternal[1]; }
void TOPACRegistryInterface::SetHalvexInternal2(bool value) { HalvexInternal[1] = value; }
bool TOPACRegistryInterface::GetHalvexInternal3() const { return HalvexInternal[2]; }
void TOPACRegistryInterface::SetHalvexInternal3(bool value) { HalvexInternal[2] = value; }

}  // namespace halvex
