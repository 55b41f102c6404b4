#pragma once
// The MARC order files a vendor delivers ("Fendle.exe -v N"): every ISO
// 2709 file (.mrc, .iso) of the vendor's incoming folder is loaded record
// by record. Each record is stored as a bibliographic record and becomes a
// line of an order; the vendor's MARC order configuration (its mappings,
// else 982 k, 961 m, 960 q z t, 961 i, 960 o s u, 961 h d) says where the
// order number, quantity and price stand. Records of one file with the same
// order number share an order unless each line is to be an order of its
// own. Of the load options, a duplicate test on 020 with action 0 (keep the
// held record, ignore the new one), 1 (replace the held record) or a merge
// of the "-r" merges (the held record merged with the new one,
// record_merge.h) and the character set ("-d") are applied; other options
// are kept, not applied. With "Auto Receive" (84) each order is placed and
// received by the job (edifact_job_receipts.h). Each record leaves a MARC
// order tracker entry; a read file gets ".read" appended.
//
// MARC requests ("-p 1") are read by the request configuration (982 c for
// the order number) from the folder's "requests" sub-folder: each record
// becomes a purchase request of the vendor, submitted for review, with a
// MARC request entry that needs approval; with "Order Immediately" the
// records are placed as orders like MARC orders.

#include <cstdint>
#include <filesystem>

#include "server/catalogue.h"

namespace halvex::server {

// The count of records read.
int LoadMARCOrderFiles(TCatalogue& catalogue, const std::filesystem::path& folder, int64_t vendor,
                       bool requests = false);

}  // namespace halvex::server
