#include "server/demo_data.h"

#include <cstdio>

#include "server/iso_record.h"

namespace halvex::server {
namespace {

const char* const kSubjects[] = {"Library science", "Cataloging", "Information retrieval", "Bibliography",
                                 "Archives"};
const char* const kAuthors[] = {"Lindqvist, Maja", "Okafor, Chidi", "Brandt, Helena", "Tanaka, Ren", "Ortiz, Lucia"};

}  // namespace

std::string GeneratedRecords(int count)
{
    std::string out;
    for (int n = 1; n <= count; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", n);
        const int year = 1950 + n % 70;
        TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"001", std::string("hxgen") + number});
        record.Fields.push_back({"008", "061215s" + std::to_string(year) + "    xx            000 0 eng d"});
        record.Fields.push_back({"100", DataField("1 ", {{'a', kAuthors[n % 5]}})});
        record.Fields.push_back({"245", DataField("10", {{'a', std::string("Generated title ") + number + " :"},
                                                         {'b', std::string(kGeneratedKeyword) + " paging sample."}})});
        record.Fields.push_back(
            {"260", DataField("  ", {{'a', "Halvex City :"}, {'b', "Demo Press,"}, {'c', std::to_string(year) + "."}})});
        record.Fields.push_back(
            {"500", DataField("  ", {{'a', "Generated record: synthetic demo data, not a real title."}})});
        record.Fields.push_back({"650", DataField(" 0", {{'a', kSubjects[n % 5]}, {'x', kGeneratedKeyword}})});
        out += BuildIso(record);
    }
    return out;
}

}  // namespace halvex::server
