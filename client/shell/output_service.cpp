#include "client/shell/output_service.h"

namespace halvex {

namespace {

std::shared_ptr<IOutputService>& Service() {
    static std::shared_ptr<IOutputService> service;
    return service;
}

}  // namespace

void SetOutputService(std::shared_ptr<IOutputService> service) { Service() = std::move(service); }

std::shared_ptr<IOutputService> GetOutputService() { return Service(); }

}  // namespace halvex
