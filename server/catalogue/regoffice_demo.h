#pragma once
// The registration office's publisher authorities of the demo: English and
// Chinese records of one publisher linked to each other, a publisher with
// only a Chinese record, and one without periodical contact and address.

#include <cstdint>
#include <string>

namespace halvex::server {

class TCatalogue;

// Control numbers of the demo publishers.
inline constexpr const char* kLotusEnglishNumber = "880001";
inline constexpr const char* kLotusChineseNumber = "880002";
inline constexpr const char* kBambooChineseNumber = "880003";
inline constexpr const char* kHarbourEnglishNumber = "880004";

// Adds the publishers that are not there yet.
void AddDemoPublisherAuthorities(TCatalogue& catalogue);
// The record of a publisher's control number; -1 when there is none.
int64_t PublisherRecord(TCatalogue& catalogue, const std::string& number);

}  // namespace halvex::server
