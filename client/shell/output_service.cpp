/*
 * Holds the one installed output service and routes a window's print, save or e-mail command to
 * it.
 */
#include "client/shell/output_service.h"

#include "client/shell/halvex_form.h"

namespace halvex {

namespace {

std::shared_ptr<IOutputService>& Service() {
    static std::shared_ptr<IOutputService> service;
    return service;
}

}  // namespace

void SetOutputService(std::shared_ptr<IOutputService> service) { Service() = std::move(service); }

std::shared_ptr<IOutputService> GetOutputService() { return Service(); }

void OutputLines(int command, const std::vector<std::string>& lines, const std::string& title)
{
    // The local copy keeps the service alive until the call returns, even if another one is
    // installed meanwhile.
    const std::shared_ptr<IOutputService> service = Service();
    if (!service) return;
    switch (command) {
    case cmPrint: service->PrintText(lines, title); break;
    case cmSave: service->SaveText(lines, title); break;
    case cmEmail: service->EmailText(lines, title); break;
    default: break;
    }
}

}  // namespace halvex
