#pragma once
// What the reserves tests share: the stand-in's desk with its demo courses
// (HIST-101 with three items on reserve at the Main Library, one of them
// lent; one item scheduled on three lists three days ahead and one on a
// fourth list a month ahead), logged in as alice at the Main Library.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/loans/loan_test_support.h"

namespace halvex::reserves_testing {

class TReservesDesk : public loan_testing::TLoansDesk {
public:
    // The barcodes of the scheduled items: on three lists, and the one a
    // month ahead.
    std::string ThreeListBarcode()
    {
        return First("SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item GROUP BY c.item"
                     " HAVING COUNT(*) = 3");
    }
    std::string MonthAheadBarcode()
    {
        return First("SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item JOIN courses k ON k.id = c.course"
                     " GROUP BY c.item HAVING COUNT(*) = 1 AND MAX(k.code) = 'ART-110'");
    }
    std::string LentBarcode()
    {
        return First("SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item JOIN loans l ON l.item = c.item"
                     " WHERE l.returned_at IS NULL");
    }
    // An active item of HIST-101 that nobody has.
    std::string FreeActiveBarcode()
    {
        return First("SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item JOIN courses k ON k.id = c.course"
                     " WHERE k.code = 'HIST-101' AND c.item NOT IN (SELECT item FROM loans WHERE returned_at IS NULL)"
                     " AND c.item NOT IN (SELECT item FROM course_items GROUP BY item HAVING COUNT(*) > 1)"
                     " ORDER BY i.barcode");
    }
    // Rows of course_items for a barcode: "course code:begins:archived".
    std::vector<std::string> Rows(const std::string& barcode)
    {
        std::vector<std::string> rows;
        for (const std::string& row :
             Texts("SELECT k.code || ':' || substr(c.begins, 1, 8) || ':' || c.archived || ':' || i.barcode"
                   " FROM course_items c JOIN items i ON i.id = c.item JOIN courses k ON k.id = c.course"
                   " ORDER BY k.code"))
            if (row.size() > barcode.size() && row.substr(row.size() - barcode.size()) == barcode)
                rows.push_back(row.substr(0, row.size() - barcode.size() - 1));
        return rows;
    }

private:
    std::string First(const std::string& sql)
    {
        const auto found = Texts(sql);
        return found.empty() ? std::string() : found.front();
    }
};

}  // namespace halvex::reserves_testing
