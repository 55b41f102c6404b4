#include "client/opac/opac_windows.h"

namespace halvex {
namespace {

std::shared_ptr<IOPACWindows>& Installed()
{
    static std::shared_ptr<IOPACWindows> windows = std::make_shared<TNoOPACWindows>();
    return windows;
}

}  // namespace

void SetOPACWindows(std::shared_ptr<IOPACWindows> windows)
{
    Installed() = windows ? std::move(windows) : std::make_shared<TNoOPACWindows>();
}

IOPACWindows& GetOPACWindows() { return *Installed(); }

}  // namespace halvex
