/*
 * Fills a catalogue with linked demo records of a film archive: accessions, reels, titles and the
 * holdings under them. AddDemoArchiveLevels does the work, with small helpers that build single
 * fields and with Store and StoreHoldings, which wrap the fields into a record and return its id.
 * Links are made from these ids, so a record has to be stored before another can name it; where
 * two records name each other, one is stored first without the link and once more with it.
 */
#include "server/serials/archive_levels.h"

#include <string>
#include <vector>

#include "server/acquisitions/depositor_saves.h"
#include "server/iso_record.h"

namespace halvex::server {

namespace {

// The archive's own leaders: a projected medium at accession, reel and title
// level (videos too); reel holdings (encoding level 1); a viewing copy
// (encoding level u).
constexpr const char* kFilmLeader = "00000ngm  22000005a 4500";
constexpr const char* kReelHoldingsLeader = "00000nx  a22000001n 4500";
constexpr const char* kViewingLeader = "00000nx   2200000un 4500";

TIsoField Cataloguing() { return {"040", DataField("  ", {{'a', "XrOmVD"}, {'b', "eng"}, {'c', "XrOmVD"}, {'e', "amim"}})}; }

// The level of a record is plain text in 351 $c, such as "Reel level."; the level cases further
// down vary just this field.
TIsoField Level(const std::string& text) { return {"351", DataField("  ", {{'c', text}})}; }

// A 787 to another level: "Accession" (nngc), "Reel" or "Title" (nngm).
TIsoField Link(const std::string& label, const std::string& title, int64_t id)
{
    // Any label other than "Accession" gets nngm, so a new kind of level needs a look here. The id
    // follows the prefix directly: 12 becomes "(XrOmVD)12".
    return {"787", DataField("1 ", {{'7', label == "Accession" ? "nngc" : "nngm"},
                                    {'g', label},
                                    {'t', title},
                                    {'w', "(XrOmVD)" + std::to_string(id)}})};
}

// An id of -1 is passed for a new record and the returned id is kept for links; passing an id
// returned earlier stores that record again. The 001 is "0" in both cases, since the id travels as
// an argument.
int64_t Store(TCatalogue& catalogue, int64_t id, const std::string& leader, std::vector<TIsoField> fields)
{
    TIsoRecord record;
    record.Leader = leader;
    record.Fields.push_back({"001", "0"});
    for (TIsoField& field : fields) record.Fields.push_back(std::move(field));
    return catalogue.StoreRecord(id, BuildIso(record));
}

// Holdings name their owner in 004, so the title or reel has to be stored first. They are stored
// as new ones each time, with -1.
int64_t StoreHoldings(TCatalogue& catalogue, const std::string& leader, int64_t owner, std::vector<TIsoField> fields)
{
    TIsoRecord record;
    record.Leader = leader;
    record.Fields.push_back({"001", "0"});
    record.Fields.push_back({"004", std::to_string(owner)});
    for (TIsoField& field : fields) record.Fields.push_back(std::move(field));
    return catalogue.StoreHoldings(-1, BuildIso(record));
}

}  // namespace

TDemoArchiveLevels AddDemoArchiveLevels(TCatalogue& catalogue)
{
    TDemoArchiveLevels demo;
    const std::string accessionTitle = "Kestrel Bay Film Society donation";
    const std::string title = "Kestrel Bay regatta";
    // Called twice with the same fixed fields, so the second record differs from the first only in
    // its links.
    const auto accession = [&](int64_t id, std::vector<TIsoField> links) {
        std::vector<TIsoField> fields = {
            {"008", "980514s1952    xxk                 m|"},
            Cataloguing(),
            {"245", DataField("00", {{'a', accessionTitle + "."}})},
            {"260", DataField("  ", {{'c', "[1952]."}})},
            {"300", DataField("  ", {{'a', "2 reels."}})},
            Level("Accession level."),
            {"541", DataField("  ", {{'c', "Purchased."}})},
            {"961", DataField("  ", {{'m', "DONATION"}})},
        };
        for (TIsoField& link : links) fields.push_back(std::move(link));
        return Store(catalogue, id, kFilmLeader, std::move(fields));
    };
    // No links yet, because the reels that the accession names have no ids at this point.
    demo.Accession = accession(-1, {});

    // Works like the accession lambda: the first call links the accession alone, the second adds
    // the title, which needs the reel's id itself. The 852 is pushed after the links to keep the
    // fields in tag order, 787 before 852.
    const auto filmReel = [&](int64_t id, std::vector<TIsoField> links) {
        std::vector<TIsoField> fields = {
            {"007", "mr c|||fm|zdc||||"},
            {"008", "980514s1952    xxk022            m|"},
            Cataloguing(),
            {"245", DataField("00", {{'a', title}, {'h', "[motion picture]."}})},
            {"300", DataField("  ", {{'a', "1 film reel [800] :"}, {'b', "Sound, Mono, Colour ;"}, {'c', "1000 ft can."}})},
            {"306", DataField("  ", {{'a', "002213"}})},
            Level("Reel level."),
        };
        for (TIsoField& link : links) fields.push_back(std::move(link));
        fields.push_back({"852", DataField("41", {{'a', "XrOmVD"}, {'b', "15000000"}, {'j', "POSN/35_/Vault A/1"}})});
        return Store(catalogue, id, kFilmLeader, std::move(fields));
    };
    demo.Reel = filmReel(-1, {Link("Accession", accessionTitle, demo.Accession)});
    // A video reel without an 852. It is tied to the accession only; the title below links to the
    // film reel and not to this one.
    demo.ReelWithoutLocation = Store(catalogue, -1, kFilmLeader,
                                     {{"007", "vf cb||os"},
                                      {"008", "980514s1952    xxk022            m|"},
                                      Cataloguing(),
                                      {"245", DataField("00", {{'a', title}, {'h', "[videorecording]."}})},
                                      {"300", DataField("  ", {{'a', "1 videocassette :"}, {'b', "Sound, Stereo, Colour."}})},
                                      Level("Reel level."),
                                      Link("Accession", accessionTitle, demo.Accession)});
    // The accession names its reels once they have numbers.
    accession(demo.Accession, {Link("Reel", title, demo.Reel), Link("Reel", title, demo.ReelWithoutLocation)});

    demo.Title = Store(catalogue, -1, kFilmLeader,
                       {{"008", "980514s1952    xxk022            m|"},
                        Cataloguing(),
                        {"245", DataField("00", {{'a', title + "."}})},
                        {"260", DataField("  ", {{'c', "1952."}})},
                        {"306", DataField("  ", {{'a', "002213"}})},
                        Level("Title level."),
                        {"520", DataField("  ", {{'a', "Yachts racing off the Kestrel Bay pier."}})},
                        Link("Reel", title, demo.Reel)});
    // The film reel carries the title.
    filmReel(demo.Reel, {Link("Accession", accessionTitle, demo.Accession), Link("Title", title, demo.Title)});

    // The holdings repeat the shelf mark of the reel's own 852, "POSN/35_/Vault A/1", so changing
    // one calls for changing the other.
    demo.ReelHoldings = StoreHoldings(
        catalogue, kReelHoldingsLeader, demo.Reel,
        {{"007", "mr c|||fm|zdc||||"},
         {"008", "9805140u    8   4001uueng0000000"},
         {"583", DataField("1 ", {{'a', "Condition assessed"}, {'c', "19980601"}, {'l', "General condition: Good"}})},
         {"852", DataField("41", {{'a', "XrOmVD"}, {'b', "15000000"}, {'c', "Vault A"}, {'j', "POSN/35_/Vault A/1"}})}});
    // The shelf mark ends in a slash, with no end number after it. AssignArchiveEndNumber reads
    // this as the prefix "V___/VHS/Viewing room" with number 0, so the first copy that asks there
    // gets 1.
    demo.ViewingHoldings = StoreHoldings(
        catalogue, kViewingLeader, demo.Title,
        {{"007", "vf ub||os"},
         {"008", "9805140u    8   4001uueng0000000"},
         {"852", DataField("41", {{'a', "XrOmVD"}, {'b', "15000000"}, {'j', "V___/VHS/Viewing room/"}})}});

    // The order of the level tests.
    demo.ReelAndAccession = Store(catalogue, -1, kFilmLeader,
                                  {Cataloguing(),
                                   {"245", DataField("00", {{'a', "Kestrel Bay lifeboat launch."}})},
                                   Level("Reel level. Accession level.")});
    // The first 351 holds no level at all and the second one does, so code that stops at the first
    // 351 finds none. The record before it has the opposite shape: one 351 that names two levels.
    demo.SecondTitle351 = Store(catalogue, -1, kFilmLeader,
                                {Cataloguing(),
                                 {"245", DataField("00", {{'a', "Kestrel Bay harbour works."}})},
                                 {"351", DataField("  ", {{'c', "Arranged by the donor."}})},
                                 Level("Title level.")});
    std::string levelOne = kFilmLeader;
    // Position 17 of the leader is the encoding level. The change is made in a copy and turns the
    // 5 of kFilmLeader into 1, while the 351 still says title level.
    levelOne[17] = '1';
    demo.TitleWithLevel1 = Store(catalogue, -1, levelOne,
                                 {Cataloguing(),
                                  {"245", DataField("00", {{'a', "Kestrel Bay carnival."}})},
                                  Level("Title level.")});

    // A deposit as the accession window saves it for its depositor.
    demo.Deposit = Store(catalogue, -1, kFilmLeader,
                         {{"007", "mr c|||d||||c||||||||||"},
                          {"007", "vf cb||||"},
                          {"008", "240309m19521958xxk                 ||| d"},
                          Cataloguing(),
                          {"245", DataField("00", {{'a', "Kestrel Bay regatta ;"},
                                                   {'b', "Kestrel Bay pier opening ; Kestrel Bay lifeboat day."}})},
                          {"260", DataField("  ", {{'c', "1952-1958."}})},
                          {"300", DataField("  ", {{'a', "3 reel(s)."}})},
                          {"340", DataField("  ", {{'a', "Film reel"}, {'b', "16mm"}})},
                          {"340", DataField("  ", {{'a', "Videocassette"}, {'i', "VHS"}})},
                          Level("Accession level."),
                          {"520", DataField("  ", {{'a', "3 title(s)"}, {'b', "Harbour events filmed by the society."}})},
                          {"533", DataField("  ", {{'n', "Copy required: Yes"}, {'n', "Copy issued: yes(note)."}})},
                          {"541", DataField("  ", {{'c', "Deposit."}})},
                          {"559", DataField("  ", {{'a', "To: Film archive"}, {'b', "Bay 4"}})},
                          {"960", DataField("  ", {{'q', "20240309"}})},
                          {"961", DataField("  ", {{'m', "DONATION"}})}});
    // The depositor is set by record id, so this has to follow the store. The deposit holds both
    // film and video, which is why its 007 and 340 fields come in pairs, and it has no 787 to any
    // reel or title.
    SetDepositor(catalogue, demo.Deposit, kDemoDepositor);

    // Two titles of the deposit without reels so far.
    const auto unlinkedTitle = [&](const std::string& text, const std::string& summary) {
        // No link field is written, so these titles stand alone. What ties them to the deposit is
        // wording: their names also appear in its 245 $b, and a change of one should be made in
        // the other.
        return Store(catalogue, -1, kFilmLeader,
                     {{"008", "980514s1955    xxk010            m|"},
                      Cataloguing(),
                      {"245", DataField("00", {{'a', text}})},
                      {"260", DataField("  ", {{'c', "1955."}})},
                      Level("Title level."),
                      {"520", DataField("  ", {{'a', summary}})}});
    };
    demo.PierOpeningTitle = unlinkedTitle("Kestrel Bay pier opening.", "The mayor opens the new pier.");
    demo.LifeboatDayTitle = unlinkedTitle("Kestrel Bay lifeboat day.", "The lifeboat crew shows its new boat.");

    // The link goes one way: this reel names the accession, but the accession is not stored again
    // and keeps listing the two earlier reels. It also has no title link, and its 852 starts with
    // a $3 that names the part.
    demo.ReelForHoldings = Store(
        catalogue, -1, kFilmLeader,
        {{"007", "mr b|||fm|zdc||||"},
         {"007", "vf cb||os"},
         {"008", "980514s1952    xxk022            m|"},
         Cataloguing(),
         {"245", DataField("00", {{'a', title + " (Fenwick print)"}, {'h', "[motion picture]."}})},
         {"300", DataField("  ", {{'a', "1 film reel [400] :"}, {'b', "Sound, Mono, Black and white."}})},
         Level("Reel level."),
         Link("Accession", accessionTitle, demo.Accession),
         {"852", DataField("41", {{'3', "Part 1"}, {'a', "XrOmVD"}, {'b', "15000000"}, {'j', "MSOP/16_/Vault B/2"}})}});
    // The copy belongs to the pier opening title, while 901 $a holds the id of the regatta's film
    // reel, so both must exist by now. Its shelf mark has three parts and no closing slash; that
    // too counts as number 0 for AssignArchiveEndNumber and leaves 1 as the next number of the
    // viewing room.
    demo.BoundViewingCopy = StoreHoldings(
        catalogue, kViewingLeader, demo.PierOpeningTitle,
        {{"007", "vf ub||os"},
         {"008", "2403092z    8   4001lu   0240309"},
         {"583", DataField("1 ", {{'a', "Condition reviewed"}, {'c', "Examined: 20240309"}, {'l', "Sound quality: Good"}})},
         {"843", DataField("  ", {{'e', "Running Time: 001000,"}, {'n', "Note: Bound with the regatta reel"}})},
         {"852", DataField("41", {{'a', "XrOmVD"}, {'b', "15000000"}, {'j', "V___/VHS/Viewing room"}})},
         {"901", DataField("  ", {{'a', std::to_string(demo.Reel)}, {'b', "39000000000777"}})}});
    return demo;
}

}  // namespace halvex::server
