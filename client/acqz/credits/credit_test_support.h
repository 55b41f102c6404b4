#pragma once
// What the credit windows' tests share: the demo's dollar and euro as the
// shared currency controller's formats (factors 0.92 and 1, two decimals),
// the default currency the dollar; on request also a yen (factor 0.007,
// no decimals), as a library that keeps one has it.

#include <cstdint>
#include <string>
#include <vector>

#include "components/currency_controller.h"

namespace halvex::credit_test {

class TDemoCurrencies {
public:
    explicit TDemoCurrencies(bool withYen = false)
    {
        std::vector<TCurrencyRow> rows = {
            {std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("E"), int64_t(2),
             std::string(","), int64_t(3), int64_t(1), int64_t(3), int64_t(1), std::string("."), int64_t(1),
             int64_t(1), int64_t(0)},
            {std::string("USD"), int64_t(92), int64_t(2), std::string("US dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(1), std::string(","), int64_t(0),
             int64_t(90), int64_t(2)},
        };
        if (withYen)
            rows.push_back({std::string("JPY"), int64_t(7), int64_t(3), std::string("Japanese yen"), std::string("¥"),
                            int64_t(0), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(1),
                            std::string(","), int64_t(0), int64_t(7), int64_t(3)});
        controller_.LoadFormats(rows);
        controller_.SetDefaultCurrency("USD");
        InstallSharedCurrencyController(&controller_);
    }
    ~TDemoCurrencies() { InstallSharedCurrencyController(nullptr); }
    TDemoCurrencies(const TDemoCurrencies&) = delete;
    TDemoCurrencies& operator=(const TDemoCurrencies&) = delete;

private:
    TCurrencyController controller_;
};

}  // namespace halvex::credit_test
