#include "server/catalogue/scan_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "server/acquisitions/acq_vendors.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

constexpr size_t kPatronNameWidth = 726;

struct TDemoCourse {
    const char* Id;
    const char* Title;
    const char* Instructor;
    int ReserveNumber;
    int Items;
};
constexpr TDemoCourse kCourses[] = {
    {"LIS101", "Introduction to cataloguing", "Lindqvist, Maja", 1, 3},
    {"LIS205", "Subject analysis", "Okafor, Chidi", 2, 2},
    {"HIS110", "Archives and memory", "Brandt, Helena", 3, 1},
};

std::string Digits9(int64_t number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%09lld", static_cast<long long>(number));
    return text;
}

bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsScanTable(int use) { return use == 2004 || use == 2005 || use == 2010 || (use >= 2013 && use <= 2015); }

std::string ScanTableKey(int use, const std::string& term)
{
    // A row's own term: the name, then the number, so that equal names keep an order.
    if (use == 2004 && term.size() == kPatronNameWidth + 9 && AllDigits(term.substr(kPatronNameWidth)))
        return NormalizeTerm(term.substr(0, kPatronNameWidth), kUseAny) + " " + term.substr(kPatronNameWidth);
    if ((use == 2005 || use == 2010) && term.size() > 10 && term[0] == 'V' && AllDigits(term.substr(1, 9)))
        return NormalizeTerm(term.substr(10), kUseAny) + " " + term.substr(1, 9);
    return NormalizeTerm(term, kUseAny);
}

std::vector<TScanTableRow> ScanTableRows(TCatalogue& catalogue, int use)
{
    std::vector<TScanTableRow> rows;
    if (use == 2004) {
        catalogue.Circulation();  // makes the patrons table
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement all(db, "SELECT id, name FROM patrons ORDER BY id");
            while (all.Step()) {
                std::string name = all.Text(1);
                if (name.size() > kPatronNameWidth) name.resize(kPatronNameWidth);
                TScanTableRow row;
                row.Term = name + std::string(kPatronNameWidth - name.size(), ' ') + Digits9(all.Int(0));
                row.Display = name;
                rows.push_back(std::move(row));
            }
        });
    } else if (use == 2005 || use == 2010) {
        for (const TVendorRow& vendor : VendorRows(catalogue, use == 2005)) {
            TScanTableRow row;
            row.Term = "V" + Digits9(vendor.Id) + vendor.Name;
            row.Display = vendor.Name;
            rows.push_back(std::move(row));
        }
    } else {
        for (const TDemoCourse& course : kCourses) {
            TScanTableRow row;
            row.Term = use == 2013 ? course.Id : use == 2014 ? course.Title : course.Instructor;
            row.Display = row.Term;
            row.Count = course.Items;
            if (use == 2015) row.ReserveNumber = course.ReserveNumber;
            rows.push_back(std::move(row));
        }
    }
    for (TScanTableRow& row : rows) row.Key = ScanTableKey(use, row.Term);
    std::sort(rows.begin(), rows.end(), [](const TScanTableRow& a, const TScanTableRow& b) { return a.Key < b.Key; });
    return rows;
}

}  // namespace halvex::server
