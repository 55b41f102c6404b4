#pragma once
// The voucher windows' tests: the general currency controller as program
// start installs it, with dollars (the default) and euros.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/currency_controller.h"

namespace halvex::voucher_test {

inline std::unique_ptr<TCurrencyController> MakeCurrencies()
{
    auto controller = std::make_unique<TCurrencyController>();
    const auto format = [](const char* code, int64_t id, const char* name, const char* symbol) {
        return TCurrencyRow{std::string(code), id, int64_t(0), std::string(name), std::string(symbol),
                                     int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                     std::string(","), int64_t(1), int64_t(1), int64_t(0)};
    };
    controller->LoadFormats({format("USD", 1, "Dollar", "$"), format("EUR", 2, "Euro", "E")});
    controller->SetDefaultCurrency("USD");
    return controller;
}

}  // namespace halvex::voucher_test
