#pragma once
// Item bookings: database "DEFAULT-ITEMBOOKING" holds one GRS-1 record
// (schema 1.2.840.10003.13.1000.24.25) per booking: (4, 1) id, 2 patron
// barcode, 3 item barcode, 4 preparation start, 5 booked start, 6 booked
// end, 7 inspection end, 8 pickup location, 9 notes. A search under use 12
// for an item id finds its bookings in order of preparation start; Update
// on that database inserts, replaces and deletes them. A booking whose
// preparation-to-inspection period overlaps another of the item's is
// refused, as is one for an item the catalogue does not know. After each
// change the item's (4, 167) holds the number of its bookings and (4, 199)
// the booked start of the next one (both absent without bookings).

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kItemBookingDatabase = "DEFAULT-ITEMBOOKING";

// The name in any case.
bool IsItemBookingDatabase(const std::string& name);

TRecordIds SearchItemBookings(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentItemBooking(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);

struct TBookingUpdateResult {
    bool Success = false;
    int64_t Id = -1;
    std::string AddInfo;  // why it was refused
};
// action 1 insert, 2 replace, 3 delete; list: the record's element list.
TBookingUpdateResult UpdateItemBooking(TCatalogue& catalogue, int action, const std::string& recordId,
                                       const TBERValue& list);

// A booking of the item by patron from prep to inspect (yyyymmddhhnnss).
int64_t AddDemoBooking(TCatalogue& catalogue, const std::string& itemBarcode, const std::string& patronBarcode,
                       const std::string& prep, const std::string& start, const std::string& end,
                       const std::string& inspect, int pickup);

}  // namespace halvex::server
