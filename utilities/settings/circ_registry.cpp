#include "utilities/settings/circ_registry.h"

#include <chrono>
#include <ctime>

namespace halvex {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// 1899-12-30, the system's day 0, is 25569 days before 1970-01-01.
constexpr long UnixEpochDay = 25569;

}  // namespace

TDateTime TCIRCRegistryInterface::TodayAtMidnight() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<TDateTime>(
        DaysFromCivil(local.tm_year + 1900L, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) +
        UnixEpochDay);
}

TCIRCRegistryInterface::TCIRCRegistryInterface() : registry_(std::make_unique<TRegistryInterface>("CIRC")) {}

TCIRCRegistryInterface::~TCIRCRegistryInterface() = default;

}  // namespace halvex
