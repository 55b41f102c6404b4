/*
 * Builds demo MARC records in memory and returns them as one string of ISO 2709 records, ready for
 * a catalogue to load. Both generators work alike: a TIsoRecord gets its leader and its fields in
 * tag order, and BuildIso's result is appended to the output. No clock or random source is
 * involved, and fixed-length fields are joined from pieces whose widths must add up.
 */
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
        // Years cycle through 1950 to 2019: n = 1 gives 1951 and n = 70 wraps to 1950. The author
        // and subject tables are indexed by n % 5, so each needs at least five entries.
        const int year = 1950 + n % 70;
        TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"001", std::string("hxgen") + number});
        // The 008 must stay 40 characters long: 7 before the year, 4 for the year and 29 after it.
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

std::string IssnRegisterRecords()
{
    struct TSerial {
        char Category;
        const char *Issn, *Centre, *Country, *Place, *Language, *Medium;
        char Status, Frequency;
        const char *Title, *Publisher;
    };
    // Place and Language must be exactly three characters, blank-padded, or the 008 built below
    // shifts. The one split literal is needed because a hex escape takes in all hex digits that
    // follow: unsplit, \x89 would swallow the d of "ditions".
    static const TSerial kSerials[] = {
        {'4', "0345-0015", "SE", "SE", "sw ", "swe", "ta", 'c', 'm', "Nordisk tidskrift f\xC3\xB6r bibliotekarier",
         "Biblioteksf\xC3\xB6rlaget"},
        {'4', "1240-0025", "FR", "FR", "fr ", "fre", "cr", 'c', 'q', "Revue des biblioth\xC3\xA8ques num\xC3\xA9riques",
         "\xC3\x89" "ditions du Catalogue"},
        {'3', "1050-0035", "_0", "US", "xxu", "eng", "ta", 'd', 'q', "Library cataloguing quarterly",
         "Serials House"},
        {'5', "1241-0045", "FR", "FR", "fr ", "fre", "ta", 'd', 'a', "Bulletin des archives r\xC3\xA9gionales",
         "Archives de la R\xC3\xA9gion"},
        {'9', "2000-0055", "SE", "SE", "sw ", "swe", "cr", 'c', 'k', "Svensk tidskriftsdatabas", "Kungliga arkivet"},
        {'1', "1051-0065", "_0", "US", "xxu", "eng", "cb", 'u', '|', "Serials on chip", "Cartridge Press"},
    };
    std::string out;
    int n = 0;
    for (const TSerial& serial : kSerials) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", ++n);
        TIsoRecord record;
        record.Leader = std::string("00000na") + serial.Category + " a2200000 a 4500";
        // Counted from 0: date 00-05, status 06, years 07-14, place 15-17, frequency 18, sixteen
        // fixed characters 19-34, language 35-37 and two more to make 40. Status 'd' puts 2020 as
        // the end year.
        std::string fixed = "061215" + std::string(1, serial.Status) + "1998" + (serial.Status == 'd' ? "2020" : "9999") +
                            serial.Place + serial.Frequency + "r p       0    0" + serial.Language + " d";
        record.Fields.push_back({"001", std::string("hxissn") + number});
        // A medium starting with 't' keeps a two-character 007; the others are filled to 14: "cr",
        // a blank and eleven bars.
        record.Fields.push_back({"007", std::string(serial.Medium) + (serial.Medium[0] == 't' ? "" : " " + std::string(11, '|'))});
        record.Fields.push_back({"008", fixed});
        record.Fields.push_back({"022", DataField("0 ", {{'a', serial.Issn}, {'2', serial.Centre}})});
        record.Fields.push_back({"044", DataField("  ", {{'c', serial.Country}})});
        record.Fields.push_back({"245", DataField("00", {{'a', std::string(serial.Title) + "."}})});
        record.Fields.push_back({"260", DataField("  ", {{'b', serial.Publisher}, {'c', "1998-"}})});
        record.Fields.push_back({"500", DataField("  ", {{'a', "ISSN register demo record."}})});
        out += BuildIso(record);
    }
    return out;
}

}  // namespace halvex::server
