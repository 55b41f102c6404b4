/*
 * Stores the records the title window is tried on: three authorities and one title that hangs on
 * an existing reel. Each is put together as a list of fields, encoded as ISO 2709 and stored as a
 * new record, and the numbers are returned to the caller. The archive levels must be added first,
 * because the title's 787 is built from the number of their reel.
 */
#include "server/serials/archive_title_work.h"

#include <string>
#include <vector>

#include "server/iso_record.h"

namespace halvex::server {

namespace {

// The "z" in leader/06 marks authority data, unlike the "g" of the film title below.
constexpr const char* kAuthorityLeader = "00000nz  a2200000n  4500";

// The fields are written in the order given, so callers list them by ascending tag. The 001 is "0"
// for every record; the number to use is the one StoreRecord returns.
int64_t Store(TCatalogue& catalogue, const std::string& leader, std::vector<TIsoField> fields)
{
    TIsoRecord record;
    record.Leader = leader;
    record.Fields.push_back({"001", "0"});
    for (TIsoField& field : fields) record.Fields.push_back(std::move(field));
    return catalogue.StoreRecord(-1, BuildIso(record));
}

// The tag of the heading decides the kind of authority: 150 a subject, 151 a place, 100 a person.
// The rest is the same for all three.
int64_t Authority(TCatalogue& catalogue, TIsoField heading)
{
    return Store(catalogue, kAuthorityLeader, {{"008", "980514n| acannaabn          |a aaa      "}, std::move(heading)});
}

}  // namespace

TDemoArchiveTitleWork AddDemoArchiveTitleWork(TCatalogue& catalogue, const TDemoArchiveLevels& levels)
{
    TDemoArchiveTitleWork demo;
    demo.SubjectAuthority = Authority(catalogue, {"150", DataField(" 0", {{'a', "Regattas"}, {'x', "Wales"}})});
    demo.PlaceAuthority = Authority(catalogue, {"151", DataField(" 0", {{'a', "Kestrel Bay (Wales)"}})});
    demo.PersonAuthority = Authority(
        catalogue, {"100", DataField("1 ", {{'a', "Howells, Jack"}, {'c', "Sir"}, {'d', "1913-1990"}})});

    const std::string ferry = "Kestrel Bay ferry";
    // Leader/17 is "5", as in the records of the archive levels. The 306 is hours, minutes and
    // seconds, so "001200" is twelve minutes. The second 653 ends in an empty $a, and the 659 "3W"
    // has no "3E" beside it, so readers of this record meet both an empty term and a name in one
    // language only.
    demo.Title = Store(
        catalogue, "00000ngm  22000005a 4500",
        {{"008", "980514s1958    xxk012            mu||| d"},
         {"040", DataField("  ", {{'a', "XrOmVD"}})},
         {"245", DataField("00", {{'a', ferry}, {'h', "[motion picture]."}})},
         {"260", DataField("  ", {{'a', "[S.l.] :"},
                                  {'b', "Gwynant Films :"},
                                  {'b', "Harbour Pictures [Distributor],"},
                                  {'c', "1958."}})},
         {"306", DataField("  ", {{'a', "001200"}})},
         {"351", DataField("  ", {{'c', "Title level."}})},
         {"500", DataField("  ", {{'a', "Sound film."}})},
         {"508", DataField("  ", {{'a', "Director: Jack Howells."}})},
         {"546", DataField("  ", {{'a', "In English."}})},
         {"650", DataField(" 0", {{'a', "Ferries"}})},
         {"653", DataField("  ", {{'a', "Kestrel Bay"}, {'a', "Harbour"}})},
         {"653", DataField("  ", {{'a', "Pier"}, {'a', ""}})},
         {"659", DataField("  ", {{'a', "Kestrel Bay"}, {'9', "1E"}})},
         {"659", DataField("  ", {{'a', "Bae Cudyll"}, {'9', "1W"}})},
         {"659", DataField("  ", {{'a', "Ynys Fach"}, {'9', "3W"}})},
         {"700", DataField("1 ", {{'a', "Thomas, Rachel"}, {'c', "Dame"}, {'d', "1905-1995"}, {'4', "prf"}})},
         {"787", DataField("1 ", {{'7', "nngm"},
                                  {'g', "Reel"},
                                  {'t', "Kestrel Bay regatta"},
                                  {'w', "(XrOmVD)" + std::to_string(levels.Reel)}})}});
    return demo;
}

}  // namespace halvex::server
